/*
 * Measures and rasterises text from two font files, one per weight, and converts between UTF-8 and
 * code points. The public functions get their Face from GetFace, which loads it on first use and
 * keeps it for the life of the program. Metrics are held in font units and scaled by size /
 * units_per_em at each call. When a face did not load, measuring uses fixed fractions of the size
 * and drawing yields empty bitmaps, so callers need no separate error path.
 */
#include "engine/text/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/assets/file.h"
#include "engine/log/log.h"
#include "engine/text/text_layout.h"

namespace engine::font {
namespace {

// At size 20, ten characters are estimated at 10 * 20 * 0.55 = 110 pixels.
constexpr float kFallbackAdvance = 0.55f;  // of the em size
// The line height is the sum of the other two, 0.93 + 0.24, so estimated lines have no extra gap.
constexpr float kFallbackAscent = 0.93f, kFallbackDescent = 0.24f, kFallbackLineHeight = 1.17f;

// info points into data's bytes, so data must not be changed or freed while the face is in use.
struct Face {
  bool loaded = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float units_per_em = 2048;
  int ascent = 0, descent = 0, line_gap = 0;
  std::array<int, 128> ascii{};  // advance widths in font units; -1 unknown
  std::unordered_map<char32_t, int> other;

  // Looks the width up once per code point and remembers it, in a flat array for ASCII and in a
  // map for the rest.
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

bool ReadFile(const char* path, std::vector<unsigned char>& out) {
  FileText file = engine::ReadFile(path, kMaxFontBytes, OnFileError::Quiet);
  // An empty file counts as unreadable, so the font parser is never handed a null or empty buffer.
  if (!file || file.text.empty()) return false;
  out.assign(file.text.begin(), file.text.end());
  return true;
}

// Each weight loads exactly once, even when several threads ask first at the same time. A failed
// load is not retried: loaded stays false and the error is logged once.
Face& GetFace(bool bold) {
  static Face faces[2];
  static std::once_flag once[2];
  int i = bold ? 1 : 0;
  std::call_once(once[i], [i] {
    Face& face = faces[i];
    // Zero is a valid advance, so the array must be filled with -1 before the first lookup.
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
    // Set last, so both early returns above leave the face marked as not loaded.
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

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A stray
    // continuation byte gives 0, and is replaced like a sequence cut off by the end of the string.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 82 AC starts as
    // 2, becomes 0x82, then 0x20AC.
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
    // Surrogates and values past 0x10FFFF are not characters. Only the lead byte is skipped, so
    // the bytes after it are examined again on their own.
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
  // The result is at least 1, which keeps the loops that step by it moving forward on malformed
  // input. i must be inside the string.
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + len > s.size()) return 1;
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

// Cuts only between sequences, so a multi-byte character is not split. A count of zero or less
// gives an empty string, and one past the end gives the whole text.
std::string Utf8Prefix(std::string_view s, int count) {
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) i += SeqLen(s, i);
  return std::string(s.substr(0, i));
}

// i must be less than s.size(), since s[i] is read without a check.
char32_t NextCodepoint(std::string_view s, size_t& i) {
  size_t len = SeqLen(s, i);
  unsigned char c = static_cast<unsigned char>(s[i]);
  char32_t cp;
  if (len == 1) {
    cp = c < 0x80 ? c : 0xFFFD;
  } else {
    cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  }
  i += len;
  return cp;
}

// The inverse of decoding: the value's range picks the length, and the bits go out six at a time
// from the top. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

float Advance(char32_t cp, float size, bool bold) {
  Face& face = GetFace(bold);
  if (!face.loaded) return size * kFallbackAdvance;
  // An advance of 1024 units in a 2048-unit em is 20 pixels at size 40.
  return static_cast<float>(face.Advance(cp)) * size / face.units_per_em;
}

float Kerning(char32_t left, char32_t right, float size, bool bold) {
  Face& face = GetFace(bold);
  if (!face.loaded) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         size / face.units_per_em;
}

void GlyphBox(char32_t cp, float size, bool bold, float shift_x, int& x0, int& y0, int& x1,
              int& y1) {
  // Cleared first, so a missing font or a size of zero or less gives an empty box.
  x0 = y0 = x1 = y1 = 0;
  Face& face = GetFace(bold);
  if (!face.loaded || size <= 0) return;
  float scale = size / face.units_per_em;
  stbtt_GetCodepointBitmapBoxSubpixel(&face.info, static_cast<int>(cp), scale, scale, shift_x, 0,
                                      &x0, &y0, &x1, &y1);
}

bool RasteriseGlyph(char32_t cp, float size, bool bold, float shift_x, GlyphBitmap& out) {
  out.width = out.height = out.x0 = out.y0 = 0;
  out.coverage.clear();
  Face& face = GetFace(bold);
  if (!face.loaded || size <= 0) return true;
  int x0, y0, x1, y1;
  GlyphBox(cp, size, bold, shift_x, x0, y0, x1, y1);
  // An empty box, as for a space, is a success with nothing to draw; out was already cleared
  // above.
  if (x1 <= x0 || y1 <= y0) return true;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.x0 = x0;
  out.y0 = y0;
  // Rows are packed with no gap, so the stride passed below is the width itself.
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  float scale = size / face.units_per_em;
  stbtt_MakeCodepointBitmapSubpixel(&face.info, out.coverage.data(), out.width, out.height,
                                    out.width, scale, scale, shift_x, 0, static_cast<int>(cp));
  // The rasteriser does not hint outlines to the pixel grid, so its edges
  // are softer than hinted text: a contrast curve on the coverage (1.5 about
  // half coverage) gives edges about as sharp, with the same weight.
  static const std::array<uint8_t, 256> curve = [] {
    std::array<uint8_t, 256> lut{};
    for (int i = 0; i < 256; ++i) {
      // Steepens coverage around the middle: 64 becomes 32, 128 stays 128 and 192 becomes 224.
      // Values that land outside 0..1 are clamped, so 42 and below become 0.
      float v = (static_cast<float>(i) / 255.f - 0.5f) * 1.5f + 0.5f;
      lut[i] = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    }
    return lut;
  }();
  for (uint8_t& c : out.coverage) c = curve[c];
  return true;
}

float LineWidth(std::string_view utf8, float size, bool bold) {
  Face& face = GetFace(bold);
  std::u32string cps = DecodeUtf8(utf8);
  if (!face.loaded) return static_cast<float>(cps.size()) * size * kFallbackAdvance;
  // Adds up in font units and scales once at the end. Kerning applies between neighbours only, so
  // the last character adds just its advance.
  float units = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    units += static_cast<float>(face.Advance(cps[i]));
    if (i + 1 < cps.size())
      units += static_cast<float>(stbtt_GetCodepointKernAdvance(
          &face.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])));
  }
  return units * size / face.units_per_em;
}

float LineHeight(float size, bool bold) {
  Face& face = GetFace(bold);
  if (!face.loaded) return size * kFallbackLineHeight;
  // descent is negative in font units, so subtracting it adds the part below the baseline.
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

// Uses the same layout as drawn text, so both break at the same places. Rich text is off, so tags
// are measured as ordinary characters.
std::vector<std::string> WrapLines(std::string_view utf8, float size, bool bold, float max_width) {
  text::TextStyle style;
  style.size = size;
  style.bold = bold;
  style.rich = false;
  style.wrapWidth = max_width;
  text::TextLayout layout;
  text::Layout(utf8, style, layout);
  std::vector<std::string> lines;
  lines.reserve(layout.lines.size());
  for (size_t i = 0; i < layout.lines.size(); ++i) lines.push_back(layout.LineText(i));
  return lines;
}

}  // namespace engine::font
