// The text engine: rich text tags, layout (measured as drawn, wrapped at
// spaces), and the glyph atlas.
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine::text {
namespace {

std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    out += "[" + r.text + (r.bold ? " b" : "") + " " + std::to_string(static_cast<int>(r.size));
    if (r.hasColor)
      out += " #" + std::to_string(static_cast<int>(r.color.r * 255 + 0.5f)) + "," +
             std::to_string(static_cast<int>(r.color.a * 255 + 0.5f));
    out += "]";
  }
  return out;
}

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
  struct Row {
    const char* text;
    const char* runs;
  };
  const Row rows[] = {
      {"plain", "[plain 20]"},
      {"a<b>bold</b>c", "[a 20][bold b 20][c 20]"},
      {"<color=#FF0000>red</color> and <color=#00000080>half</color>",
       "[red 20 #255,255][ and  20][half 20 #0,128]"},
      {"<size=40>big</size>small", "[big 40][small 20]"},
      {"<b><size=30>both</size></b>", "[both b 30]"},
      {"<b>open to the end", "[open to the end b 20]"},
      // Not tags: shown as they are.
      {"a < b > c", "[a < b > c 20]"},
      {"</b>x", "[</b>x 20]"},
      {"<color=red>x", "[<color=red>x 20]"},
      {"<color=#12345>x", "[<color=#12345>x 20]"},
      {"<size=-3>x", "[<size=-3>x 20]"},
      {"<size=12px>x", "[<size=12px>x 20]"},
      {"<i>x</i>", "[<i>x</i> 20]"},
      {"unclosed <b", "[unclosed <b 20]"},
  };
  TextStyle style;
  style.size = 20;
  std::vector<TextRun> runs;
  for (const Row& r : rows) {
    ParseRichText(r.text, style, runs);
    EXPECT_EQ(Describe(runs), r.runs) << r.text;
  }
  style.rich = false;
  ParseRichText("<b>x</b>", style, runs);
  EXPECT_EQ(Describe(runs), "[<b>x</b> 20]");
  EXPECT_EQ(StripRichText("<b>Level</b> <color=#FF0000>12</color>"), "Level 12");
}

TEST(TextLayout, GlyphsSitWhereTheFontMeasuresThem) {
  TextStyle style;
  style.size = 40;
  TextLayout l;
  Layout("Hello, world", style, l);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_NEAR(l.width, font::LineWidth("Hello, world", 40, false), 1e-3f);
  EXPECT_NEAR(l.height, font::LineHeight(40, false), 1e-4f);
  // Each glyph's pen is the width of what comes before it.
  ASSERT_EQ(l.glyphs.size(), 12u);
  EXPECT_FLOAT_EQ(l.glyphs[0].x, 0);
  EXPECT_NEAR(l.glyphs[7].x,
              font::LineWidth("Hello, w", 40, false) - font::Advance(U'w', 40, false), 1e-3f);
  // A bold span is measured bold.
  Layout("a<b>bb</b>", style, l);
  EXPECT_NEAR(l.width, font::LineWidth("a", 40, false) + font::LineWidth("bb", 40, true), 1e-3f);
  EXPECT_TRUE(l.glyphs[1].bold);
  EXPECT_FALSE(l.glyphs[0].bold);
  // A larger size makes its line taller.
  Layout("x<size=80>Y</size>\nx", style, l);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_NEAR(l.lines[0].height, font::LineHeight(80, false), 1e-3f);
  EXPECT_NEAR(l.lines[1].height, font::LineHeight(40, false), 1e-3f);
}

TEST(TextLayout, WrapsAtSpacesToTheWidthAndBreaksLongWords) {
  TextStyle style;
  style.size = 40;
  style.wrapWidth = 300;
  TextLayout l;
  Layout("one two three four five six seven", style, l);
  ASSERT_GT(l.lines.size(), 1u);
  std::string joined;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    EXPECT_LE(font::LineWidth(l.LineText(i), 40, false), 300.f) << l.LineText(i);
    EXPECT_NEAR(l.lines[i].width, font::LineWidth(l.LineText(i), 40, false), 1e-3f);
    joined += (i ? " " : "") + l.LineText(i);
  }
  EXPECT_EQ(joined, "one two three four five six seven");
  // Greedy: a line takes every word that fits.
  for (size_t i = 0; i + 1 < l.lines.size(); ++i) {
    std::string next_word = l.LineText(i + 1).substr(0, l.LineText(i + 1).find(' '));
    EXPECT_GT(font::LineWidth(l.LineText(i) + " " + next_word, 40, false), 300.f);
  }
  // A word wider than the line is broken between characters; newlines always break.
  Layout("Supercalifragilistic\n\nend", style, l);
  ASSERT_GE(l.lines.size(), 4u);
  EXPECT_EQ(l.LineText(l.lines.size() - 2), "");
  EXPECT_EQ(l.LineText(l.lines.size() - 1), "end");
  std::string word;
  for (size_t i = 0; i + 2 < l.lines.size(); ++i) word += l.LineText(i);
  EXPECT_EQ(word, "Supercalifragilistic");
  // The plain helper is the same layout.
  Layout("one two three four five six seven", style, l);
  std::vector<std::string> lines =
      font::WrapLines("one two three four five six seven", 40, false, 300);
  ASSERT_EQ(lines.size(), l.lines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], l.LineText(i));
  EXPECT_EQ(font::WrapLines("a\nb", 40, false, 0), (std::vector<std::string>{"a", "b"}));
}

TEST(GlyphAtlas, GlyphsAreRasterisedOnceAndTheAtlasStartsOverWhenFull) {
  GlyphAtlas atlas;
  const AtlasGlyph* a = atlas.Get(U'A', 40, false, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->w, 0);
  EXPECT_EQ(atlas.Get(U'A', 40, false, 0.1f), a);  // the same quarter pixel
  EXPECT_NE(atlas.Get(U'A', 40, false, 0.5f), a);  // another offset
  EXPECT_NE(atlas.Get(U'A', 40, true, 0), a);
  EXPECT_EQ(atlas.Get(U' ', 40, false, 0)->w, 0);  // nothing to draw
  // Coverage is in the page, with clear texels around it.
  const uint8_t* page = atlas.pagePixels(a->page);
  int inked = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      inked += page[(a->y + y) * GlyphAtlas::kPageSize + a->x + x] > 128;
  EXPECT_GT(inked, 50);
  EXPECT_EQ(page[(a->y - 1) * GlyphAtlas::kPageSize + a->x], 0);
  int x, y, w, h;
  EXPECT_TRUE(atlas.TakeDirty(a->page, x, y, w, h));
  EXPECT_FALSE(atlas.TakeDirty(a->page, x, y, w, h));
  // Big glyphs fill it: it reports full, and a reset makes room again.
  uint64_t gen = atlas.generation();
  const AtlasGlyph* g = nullptr;
  char32_t cp = U'A';
  for (int i = 0; i < 5000 && !atlas.full(); ++i)
    g = atlas.Get(cp + (i % 26), 200 + i / 26, false, 0);
  EXPECT_TRUE(atlas.full());
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(atlas.pageCount(), GlyphAtlas::kMaxPages);
  atlas.Reset();
  EXPECT_FALSE(atlas.full());
  EXPECT_NE(atlas.generation(), gen);
  EXPECT_NE(atlas.Get(U'A', 40, false, 0), nullptr);
  EXPECT_EQ(atlas.glyphCount(), 1u);
}

}  // namespace
}  // namespace engine::text
