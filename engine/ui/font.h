#pragma once
// Text measuring for UI texts: DejaVu Sans (regular and bold) read with
// stb_truetype. Sizes are the font's em size in pixels, the same size the
// desktop backend opens its fonts at. When a font file is missing, widths
// fall back to an estimate (0.55 em per character) and an error is logged once.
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
// Number of code points.
int Utf8Length(std::string_view utf8);
// The first `count` code points of a UTF-8 string.
std::string Utf8Prefix(std::string_view utf8, int count);

// Width in pixels of one line (newlines are not interpreted).
float LineWidth(std::string_view utf8, float size, bool bold);
// Distance between baselines, and the parts above and below the baseline.
float LineHeight(float size, bool bold);
float Ascent(float size, bool bold);
float Descent(float size, bool bold);  // positive, below the baseline

// Splits at newlines, and when max_width > 0 also wraps at spaces (a word
// longer than the width is broken between characters).
std::vector<std::string> WrapLines(std::string_view utf8, float size, bool bold, float max_width);

}  // namespace engine::font
