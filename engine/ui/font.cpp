/*
 * Measures UTF-8 text in pixels and breaks it into lines that fit a width, using stb_truetype for
 * the font metrics. The regular and bold faces are loaded separately, each on the first call that
 * needs it, and stay in static storage. The measuring calls then scale font units by size over
 * units per em, or multiply the size by fixed fractions when the face did not load. Wrapping is
 * built on the width measurement, so both follow the same path.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/assets/file.h"
#include "engine/log/log.h"

namespace engine::font {
namespace {

// With no face, ten characters at size 20 measure 10 * 20 * 0.55 = 110 pixels, whatever the
// characters are.
constexpr float kFallbackAdvance = 0.55f;  // of the em size
constexpr float kFallbackAscent = 0.93f, kFallbackDescent = 0.24f, kFallbackLineHeight = 1.17f;

// info keeps a pointer into data instead of a copy, so data must stay unchanged for as long as
// info is used.
struct Face {
  bool loaded = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float units_per_em = 2048;
  int ascent = 0, descent = 0, line_gap = 0;
  std::array<int, 128> ascii{};  // advance widths in font units; -1 unknown
  std::unordered_map<char32_t, int> other;

  // Widths are cached in font units, so one entry serves every text size. A code point the font
  // lacks gets the advance of the font's missing-glyph shape, and that is cached too.
  int Advance(char32_t cp) {
    if (cp < 128 && ascii[cp] >= 0) return ascii[cp];
    if (cp >= 128) {
      auto it = other.find(cp);
      if (it != other.end()) return it->second;
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &lsb);
    if (cp < 128)
      ascii[cp] = adv;
    else
      other.emplace(cp, adv);
    return adv;
  }
};

// Font files are well under this; a larger one is not read.
constexpr size_t kMaxFontBytes = 64 << 20;

// An empty file counts as a failure, so the font parser is not handed an empty buffer.
bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  FileText file = engine::ReadFile(path, kMaxFontBytes, OnFileError::Quiet);
  if (!file || file.text.empty()) return false;
  out.assign(file.text.begin(), file.text.end());
  return true;
}

// Each weight has its own once flag, so a missing bold file leaves the regular face usable. A
// failed load also completes the flag: it is logged once and not tried again.
Face& GetFace(bool bold) {
  static Face faces[2];
  static std::once_flag once[2];
  int i = bold ? 1 : 0;
  std::call_once(once[i], [i] {
    Face& face = faces[i];
    // Must be done before any lookup: the array starts as zeros, which Advance would take for
    // known widths of zero.
    face.ascii.fill(-1);
    const char* path = FilePath(i == 1);
    if (!ReadFile(path, face.data)) {
      Log::Errorf("font ", path, ": cannot be read; text widths are estimated");
      return;
    }
    int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
      Log::Errorf("font ", path, ": not a TrueType font; text widths are estimated");
      face.data.clear();
      return;
    }
    // Scale for 1 px em tells the units per em.
    face.units_per_em = 1.f / stbtt_ScaleForMappingEmToPixels(&face.info, 1.f);
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.line_gap);
    // Set last, after the metrics are filled in; both failure paths return with it still false,
    // which selects the estimates.
    face.loaded = true;
  });
  return faces[i];
}

}  // namespace

const char* FilePath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool Available(bool bold) { return GetFace(bold).loaded; }

// Each bad byte becomes one U+FFFD and decoding resumes at the very next byte, so valid text after
// it survives. For example the bytes E2 82 41 give U+FFFD, U+FFFD, 'A'.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte keeps only its payload bits, and each continuation byte adds six more: C3 A9
    // gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not characters, even when their bytes are well
    // formed.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {
// Byte length of the UTF-8 sequence starting at s[i] (1 for a malformed byte).
size_t SeqLen(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + len > s.size()) return 1;
  // A broken sequence counts as one byte, so a step never swallows the valid character that
  // interrupts it.
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 1;
  return len;
}
}  // namespace

int Utf8Length(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i += SeqLen(s, i)) ++n;
  return n;
}

// Cuts only between sequences, never inside one. A count of zero or less gives an empty string,
// and one past the end gives the whole text.
std::string Utf8Prefix(std::string_view s, int count) {
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) i += SeqLen(s, i);
  return std::string(s.substr(0, i));
}

// Sums advances and the kerning of each neighbouring pair in font units, then scales once: 1024
// units at size 16 with 2048 units per em is 8 pixels. Newlines are not treated specially, so
// callers split the text first.
float LineWidth(std::string_view utf8, float size, bool bold) {
  Face& face = GetFace(bold);
  std::u32string cps = DecodeUtf8(utf8);
  if (!face.loaded) return static_cast<float>(cps.size()) * size * kFallbackAdvance;
  float units = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    units += static_cast<float>(face.Advance(cps[i]));
    if (i + 1 < cps.size())
      units += static_cast<float>(stbtt_GetCodepointKernAdvance(
          &face.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])));
  }
  return units * size / face.units_per_em;
}

// The font's descent is normally negative, below the baseline, so subtracting it adds to the
// height.
float LineHeight(float size, bool bold) {
  Face& face = GetFace(bold);
  if (!face.loaded) return size * kFallbackLineHeight;
  return static_cast<float>(face.ascent - face.descent + face.line_gap) * size / face.units_per_em;
}

float Ascent(float size, bool bold) {
  Face& face = GetFace(bold);
  return face.loaded ? static_cast<float>(face.ascent) * size / face.units_per_em
                     : size * kFallbackAscent;
}

float Descent(float size, bool bold) {
  Face& face = GetFace(bold);
  return face.loaded ? static_cast<float>(-face.descent) * size / face.units_per_em
                     : size * kFallbackDescent;
}

// Paragraphs end at each newline and wrap on their own. The result has at least one line: empty
// text gives one empty line, and a trailing newline adds another. A max_width of zero or less
// turns wrapping off.
std::vector<std::string> WrapLines(std::string_view utf8, float size, bool bold, float max_width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = utf8.find('\n', start);
    std::string_view para =
        utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (max_width <= 0 || LineWidth(para, size, bold) <= max_width) {
      lines.emplace_back(para);
    } else {
      // Greedy word wrap.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string_view word =
            para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        // The whole candidate is measured again each time, so the joining space and kerning count.
        // With room for five estimated characters, "aa bb cc" becomes "aa bb" and "cc". The space
        // at a break is dropped.
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (LineWidth(candidate, size, bold) <= max_width || (line.empty() && word.empty())) {
          line = std::move(candidate);
        } else if (!line.empty() && LineWidth(word, size, bold) <= max_width) {
          lines.push_back(std::move(line));
          line = std::string(word);
        } else {
          // The word alone is too wide: break it between characters.
          if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
          }
          size_t k = 0;
          while (k < word.size()) {
            size_t len = SeqLen(word, k);
            std::string next = line + std::string(word.substr(k, len));
            // A line takes at least one character even if that alone is too wide; without the
            // empty check, blank lines would be emitted. With room for three characters,
            // "abcdefgh" gives "abc" and "def", and "gh" stays in line for the next word to join.
            if (!line.empty() && LineWidth(next, size, bold) > max_width) {
              lines.push_back(std::move(line));
              line = std::string(word.substr(k, len));
            } else {
              line = std::move(next);
            }
            k += len;
          }
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      lines.push_back(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine::font
