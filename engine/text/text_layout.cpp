/*
 * Turns UTF-8 text with optional tags into styled runs, plain text or placed lines. Walk is the
 * one reader: it decodes the text, lets ReadTag change a StyleStack, and hands each remaining
 * character with its current style to a callback. Layout collects those characters as glyphs, cuts
 * them at newlines, and gives each paragraph to Builder, which wraps it and appends lines to the
 * output. RangeWidth and AddLine both add up Step, so the width tested when wrapping is the width
 * the placed line gets.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/text/font.h"

namespace engine::text {
namespace {

// Limits open sizes and open colors separately. An opening tag past the limit is refused and stays
// in the text; bold is only a counter, so it has no limit.
constexpr int kMaxNesting = 16;

// The styles the tags have opened, innermost last.
struct StyleStack {
  // Entries below the matching depth are live, and closing a tag only lowers that depth. Each kind
  // has its own depth, so tags of different kinds may close in any order.
  float sizes[kMaxNesting];
  Color colors[kMaxNesting];
  int size_depth = 0, color_depth = 0, bold_depth = 0;
};

// Leaves `out` untouched on failure. Six digits keep the alpha of 255 set below: "FF8000" gives 1,
// 0.502, 0, 1.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned byte = 0;
    auto [p, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, byte, 16);
    // from_chars reports success after one digit of "1G", so the end pointer must also show that
    // both characters were used.
    if (ec != std::errc() || p != hex.data() + i * 2 + 2) return false;
    v[i] = byte;
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

// Reads a tag at s[i] ('<'); on a known, well-formed tag applies it to the
// stack, sets `end` past the '>' and returns true.
bool ReadTag(std::string_view s, size_t i, StyleStack& st, size_t& end) {
  // Takes the nearest '>', even across another '<'. In "a < b <b>c" the first '<' yields " b <b",
  // which is no tag; Walk emits that '<' as text, moves on, and still finds the real <b>.
  size_t close = s.find('>', i);
  if (close == std::string_view::npos) return false;
  std::string_view tag = s.substr(i + 1, close - i - 1);
  // Set before the tag is known to be good, so the caller may use it only when the result is true.
  end = close + 1;
  if (tag == "b") {
    ++st.bold_depth;
    return true;
  }
  if (tag == "/b") {
    // A closing tag with nothing open is ordinary text, which also keeps the depth from going
    // below zero.
    if (st.bold_depth == 0) return false;
    --st.bold_depth;
    return true;
  }
  if (tag == "/color") {
    if (st.color_depth == 0) return false;
    --st.color_depth;
    return true;
  }
  if (tag == "/size") {
    if (st.size_depth == 0) return false;
    --st.size_depth;
    return true;
  }
  if (tag.starts_with("color=#")) {
    Color c;
    if (st.color_depth >= kMaxNesting || !ParseHexColor(tag.substr(7), c)) return false;
    st.colors[st.color_depth++] = c;
    return true;
  }
  if (tag.starts_with("size=")) {
    std::string_view num = tag.substr(5);
    float v = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    // The end pointer check refuses trailing text such as "20px". from_chars can read "nan" and
    // "inf": the negated comparison catches the first, the upper bound the second.
    if (ec != std::errc() || p != num.data() + num.size() || !(v > 0) || v > 4096 ||
        st.size_depth >= kMaxNesting)
      return false;
    st.sizes[st.size_depth++] = v;
    return true;
  }
  return false;
}

// Walks the text, calling emit(codepoint, size, bold, has_color, color) for
// every character that is not part of a tag.
template <typename Emit>
void Walk(std::string_view s, const TextStyle& style, Emit emit) {
  StyleStack st;
  size_t i = 0;
  while (i < s.size()) {
    if (style.rich && s[i] == '<') {
      size_t end;
      if (ReadTag(s, i, st, end)) {
        i = end;
        continue;
      }
    }
    // NextCodepoint must move i forward, as the loop has no other step for ordinary characters.
    char32_t cp = font::NextCodepoint(s, i);
    // The innermost size replaces the outer one instead of scaling it: <size=40> inside <size=20>
    // gives 40.
    float size = st.size_depth ? st.sizes[st.size_depth - 1] : style.size;
    bool bold = style.bold || st.bold_depth > 0;
    bool has_color = st.color_depth > 0;
    emit(cp, size, bold, has_color, has_color ? st.colors[st.color_depth - 1] : Color{});
  }
}

float KernBetween(const LaidGlyph& a, const LaidGlyph& b) {
  // Pairs that differ in size or weight get no kerning, since the lookup takes a single size and
  // weight.
  if (a.size != b.size || a.bold != b.bold) return 0;
  return font::Kerning(a.codepoint, b.codepoint, b.size, b.bold);
}

// Advance of glyph i plus its kerning with glyph i+1 inside [.., end).
float Step(const std::vector<LaidGlyph>& g, size_t i, size_t end) {
  float w = font::Advance(g[i].codepoint, g[i].size, g[i].bold);
  // The last glyph before `end` gets no kerning, so a line's width does not depend on the
  // character that starts the next line.
  if (i + 1 < end) w += KernBetween(g[i], g[i + 1]);
  return w;
}

// Width of glyphs [a, b) as one line.
float RangeWidth(const std::vector<LaidGlyph>& g, size_t a, size_t b) {
  float w = 0;
  for (size_t i = a; i < b; ++i) w += Step(g, i, b);
  return w;
}

// Keeps references to the glyphs, style and output, so all three must outlive it. It only appends;
// Layout clears the output first.
class Builder {
 public:
  Builder(const std::vector<LaidGlyph>& items, const TextStyle& style, TextLayout& out)
      : items_(items), style_(style), out_(out) {}

  // Appends items [a, b) as one line.
  void AddLine(size_t a, size_t b) {
    LaidLine line;
    line.first = static_cast<uint32_t>(out_.glyphs.size());
    float pen = 0, size = 0;
    bool bold = style_.bold;
    for (size_t i = a; i < b; ++i) {
      LaidGlyph g = items_[i];
      g.x = pen;
      pen += Step(items_, i, b);
      // The strict comparison lets the first glyph of the largest size decide whether bold metrics
      // are used for the line.
      if (g.size > size) {
        size = g.size;
        bold = g.bold;
      }
      out_.glyphs.push_back(g);
    }
    // A blank line has no glyphs to measure, so it takes the style's size and still gets a height.
    if (size <= 0) size = style_.size;
    line.count = static_cast<uint32_t>(b - a);
    line.width = pen;
    line.height = font::LineHeight(size, bold) * style_.lineSpacing;
    line.ascent = font::Ascent(size, bold);
    line.descent = font::Descent(size, bold);
    out_.lines.push_back(line);
    out_.width = std::max(out_.width, pen);
    out_.height += line.height;
  }

  // One paragraph (no newline inside), wrapped greedily at spaces.
  void Paragraph(size_t a, size_t b) {
    float max = style_.wrapWidth;
    if (max <= 0 || RangeWidth(items_, a, b) <= max) {
      AddLine(a, b);
      return;
    }
    bool open = false;  // a line [ls, le) is being filled
    size_t ls = a, le = a;
    size_t i = a;
    // Each pass takes one word and either extends the open line or ends it. With glyphs 10 wide,
    // no kerning and a limit of 100, "aaaa bbbb cccc" grows to [0, 9) at width 90; adding the
    // third word would make 140, so [0, 9) is added and [10, 14) opens. The space at 9 belongs to
    // neither line.
    while (true) {
      size_t sp = i;
      while (sp < b && items_[sp].codepoint != U' ') ++sp;
      size_t ws = i, we = sp;  // the word
      bool fits = false;
      if (!open) {
        fits = RangeWidth(items_, ws, we) <= max || ws == we;
        if (fits) {
          ls = ws;
          le = we;
          open = true;
        }
      } else {
        // The line, the space before the word, and the word.
        fits = RangeWidth(items_, ls, we) <= max;
        // `le` moves only when the word fits, so the space before a refused word is left out of
        // the finished line.
        if (fits) le = we;
      }
      if (!fits) {
        if (open && RangeWidth(items_, ws, we) <= max) {
          AddLine(ls, le);
          ls = ws;
          le = we;
        } else {
          // The word alone is too wide: break it between characters.
          if (open) AddLine(ls, le);
          size_t cs = ws;
          for (size_t k = ws; k < we; ++k) {
            // `k > cs` puts at least one glyph on each line, even one wider than the limit. At 10
            // per glyph and a limit of 35, an eight-letter word gives [0, 3) and [3, 6).
            if (k > cs && RangeWidth(items_, cs, k + 1) > max) {
              AddLine(cs, k);
              cs = k;
            }
          }
          // The tail of a broken word, [6, 8) in that case, stays open so the next word can join
          // it.
          ls = cs;
          le = we;
        }
        open = true;
      }
      if (sp >= b) break;
      i = sp + 1;
    }
    AddLine(ls, le);
  }

 private:
  const std::vector<LaidGlyph>& items_;
  const TextStyle& style_;
  TextLayout& out_;
};

}  // namespace

void ParseRichText(std::string_view utf8, const TextStyle& style, std::vector<TextRun>& out) {
  out.clear();
  Walk(utf8, style, [&](char32_t cp, float size, bool bold, bool has_color, Color color) {
    // Runs split on a change of style, not at tags, so "a<b></b>b" stays one run. Empty text gives
    // no runs.
    if (out.empty() || out.back().size != size || out.back().bold != bold ||
        out.back().hasColor != has_color || (has_color && !(out.back().color == color))) {
      TextRun run;
      run.size = size;
      run.bold = bold;
      run.hasColor = has_color;
      run.color = color;
      out.push_back(std::move(run));
    }
    font::AppendUtf8(out.back().text, cp);
  });
}

std::string StripRichText(std::string_view utf8) {
  std::string out;
  // The default style has rich on, which is what makes Walk drop the tags.
  TextStyle style;
  Walk(utf8, style, [&](char32_t cp, float, bool, bool, Color) { font::AppendUtf8(out, cp); });
  return out;
}

std::string TextLayout::LineText(size_t i) const {
  std::string out;
  // An index past the last line gives an empty string.
  if (i >= lines.size()) return out;
  const LaidLine& l = lines[i];
  for (uint32_t k = l.first; k < l.first + l.count; ++k) font::AppendUtf8(out, glyphs[k].codepoint);
  return out;
}

void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) {
  out.Clear();
  // One buffer per thread, cleared on each call but keeping its capacity; Builder refers to it
  // only until Layout returns.
  static thread_local std::vector<LaidGlyph> items;
  items.clear();
  Walk(utf8, style, [&](char32_t cp, float size, bool bold, bool has_color, Color color) {
    LaidGlyph g;
    g.codepoint = cp;
    g.size = size;
    g.bold = bold;
    g.hasColor = has_color;
    g.color = color;
    items.push_back(g);
  });
  Builder builder(items, style, out);
  size_t start = 0;
  // Running up to and including size() closes the last paragraph. Empty text therefore gives one
  // blank line, and "a\n" gives two lines.
  for (size_t i = 0; i <= items.size(); ++i) {
    if (i == items.size() || items[i].codepoint == U'\n') {
      builder.Paragraph(start, i);
      start = i + 1;
    }
  }
}

}  // namespace engine::text
