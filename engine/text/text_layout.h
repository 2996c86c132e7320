#pragma once
// Text layout: UTF-8 text with optional rich text tags, broken into lines
// (at newlines, and at spaces to fit a width) and placed glyph by glyph with
// the font's advances and kerning. Measuring and drawing both read this, so a
// label is drawn exactly where it was measured.
//
// Rich text tags: <b>...</b> (bold), <color=#RRGGBB> or <color=#RRGGBBAA>
// ...</color>, and <size=N>...</size> (em size in the text's own units).
// Tags nest; a tag that is not one of these, or is malformed, is ordinary text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::text {

struct TextStyle {
  float size = 28;  // em size
  bool bold = false;
  bool rich = true;  // read rich text tags
  float lineSpacing = 1;
  float wrapWidth = 0;  // > 0: break lines at spaces to fit this width
};

// One run of text with one style, as the tags leave it.
struct TextRun {
  std::string text;
  float size = 0;
  bool bold = false;
  bool hasColor = false;
  Color color;
};
// Splits text at its tags (with rich off, the whole text is one run).
void ParseRichText(std::string_view utf8, const TextStyle& style, std::vector<TextRun>& out);
// The text without its tags.
std::string StripRichText(std::string_view utf8);

struct LaidGlyph {
  char32_t codepoint = 0;
  float x = 0;  // pen position on the line's baseline, from the line's left
  float size = 0;
  bool bold = false;
  bool hasColor = false;
  Color color;
};

struct LaidLine {
  uint32_t first = 0, count = 0;  // glyphs of the line
  float width = 0;                // pen position after the last glyph
  float height = 0;               // baseline to baseline, with line spacing
  float ascent = 0;               // of the line's largest size
  float descent = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidLine> lines;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
  void Clear() {
    glyphs.clear();
    lines.clear();
    width = height = 0;
  }
  // Line i's visible text (tags removed), as UTF-8.
  std::string LineText(size_t i) const;
};

// Lays out the text; `out` keeps its capacity, so a layout made again each
// frame allocates nothing once warm.
void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out);

}  // namespace engine::text
