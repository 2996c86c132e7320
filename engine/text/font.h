#pragma once
// The one font library of the text engine: DejaVu Sans (regular and bold)
// read with stb_truetype, for measuring and for rasterising glyphs, so what is
// measured is what is drawn. Sizes are the font's em size in pixels. When a
// font file is missing, widths fall back to an estimate (0.55 em per
// character), glyphs draw as nothing, and an error is logged once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::font {

// Where the font files live (the system's DejaVu folder).
const char* FilePath(bool bold);
// Whether the font file could be read.
bool Available(bool bold);

// Code points of a UTF-8 string; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// Decodes one code point at s[i] and advances i (a malformed byte reads as
// U+FFFD and advances by one).
char32_t NextCodepoint(std::string_view s, size_t& i);
// Number of code points.
int Utf8Length(std::string_view utf8);
// The first `count` code points of a UTF-8 string.
std::string Utf8Prefix(std::string_view utf8, int count);
// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Width in pixels of one line (newlines are not interpreted).
float LineWidth(std::string_view utf8, float size, bool bold);
// Distance between baselines, and the parts above and below the baseline.
float LineHeight(float size, bool bold);
float Ascent(float size, bool bold);
float Descent(float size, bool bold);  // positive, below the baseline

// One glyph's advance, and the kerning between two glyphs, at `size`.
float Advance(char32_t cp, float size, bool bold);
float Kerning(char32_t left, char32_t right, float size, bool bold);

// A glyph's coverage bitmap (one byte a pixel, rows top first). x0, y0 place
// its top-left pixel relative to the pen on the baseline (y down); the pen
// sits `shift_x` pixels (0..1) right of a whole pixel.
struct GlyphBitmap {
  int width = 0, height = 0;
  int x0 = 0, y0 = 0;
  std::vector<uint8_t> coverage;
};
// Whitespace and a missing font give an empty bitmap (and true).
bool RasteriseGlyph(char32_t cp, float size, bool bold, float shift_x, GlyphBitmap& out);
// The box RasteriseGlyph would fill, without rasterising.
void GlyphBox(char32_t cp, float size, bool bold, float shift_x, int& x0, int& y0, int& x1,
              int& y1);

// Splits at newlines, and when max_width > 0 also wraps at spaces (a word
// longer than the width is broken between characters).
std::vector<std::string> WrapLines(std::string_view utf8, float size, bool bold, float max_width);

}  // namespace engine::font
