// Text on the OpenGL device: a label is drawn where it was measured, with its
// last glyph whole, and glyphs next to each other never leave a seam (ink of
// one glyph is never wiped by its neighbour, and strokes meant to join do).
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"

namespace platform {
namespace {

using namespace engine;

class TextDraw : public ::testing::Test {
 protected:
  TextDraw() {
    EXPECT_TRUE(backend.Open());
    GameObject& canvas_go = scene.CreateUI("Canvas");
    canvas_go.AddComponent<Canvas>().scaleMode = ScaleMode::ConstantPixelSize;
    canvas = &canvas_go.transform();
  }
  // A label at screen pixels (x, y) of its bottom-left corner, `w` wide.
  Text& Label(const std::string& s, float x, float y, float w, float h, int size, bool bold,
              Transform* parent = nullptr) {
    GameObject& go = scene.CreateUI("Label", parent ? parent : canvas);
    RectTransform& rt = *go.rectTransform();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    Text& t = go.AddComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t.color = Color::Black();
    t.alignment = TextAnchor::MiddleLeft;
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    return t;
  }
  testing::Pixels Draw() { return testing::DrawFrame(h, backend); }
  // Ink (0 white .. 1 black) of a pixel on the white background.
  static float Ink(const testing::Pixels& p, int x, int y) { return 1.f - p.At(x, y).r; }
  static float TotalInk(const testing::Pixels& p) {
    float sum = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) sum += Ink(p, x, y);
    return sum;
  }
  // The ink of one glyph as the font rasterises it with the pen at `pen_x`
  // (on the atlas's quarter pixels).
  static float GlyphInk(char32_t cp, float size, bool bold, float pen_x) {
    font::GlyphBitmap g;
    font::RasteriseGlyph(cp, size, bold, text::GlyphAtlas::RasterShift(pen_x - std::floor(pen_x)),
                         g);
    float sum = 0;
    for (uint8_t c : g.coverage) sum += c / 255.f;
    return sum;
  }

  engine::testing::Harness h{testing::Screen(400, 120)};
  Scene& scene = h.engine().CreateScene("T");
  HeadlessBackend backend;
  Transform* canvas = nullptr;
  Camera& cam = testing::OrthoCamera(scene, 5, Color::White());
};

TEST_F(TextDraw, ATightlyMaskedLabelShowsItsLastGlyphWhole) {
  // The label's rect is exactly as wide as the label measures, and a mask
  // clips to it: what is drawn must be what was measured.
  const std::string word = "level";
  const int size = 40;
  float width = font::LineWidth(word, size, false);
  GameObject& mask = scene.CreateUI("Mask", canvas);
  mask.rectTransform()->SetAnchors({0, 0}, {0, 0});
  mask.rectTransform()->SetPivot({0, 0});
  mask.rectTransform()->SetAnchoredPosition({20.3f, 30});
  mask.rectTransform()->SetSizeDelta({width, 60});
  mask.AddComponent<RectMask>();
  Label(word, 0, 0, width, 60, size, false, &mask.transform());
  auto masked = Draw();
  mask.GetComponent<RectMask>()->SetEnabled(false);
  auto open = Draw();
  // The last glyph's columns: its ink box from the pen where layout puts it.
  float pen = 20.3f + (width - font::Advance(U'l', size, false));
  int x0, y0, x1, y1;
  font::GlyphBox(U'l', size, false, pen - std::floor(pen), x0, y0, x1, y1);
  int left = static_cast<int>(std::floor(pen)) + x0, right = static_cast<int>(std::floor(pen)) + x1;
  float ink_masked = 0, ink_open = 0;
  for (int x = left; x < right; ++x)
    for (int y = 0; y < masked.height; ++y) {
      ink_masked += Ink(masked, x, y);
      ink_open += Ink(open, x, y);
    }
  // The whole l, where the layout put it, and the mask cut none of it.
  EXPECT_NEAR(ink_open, GlyphInk(U'l', size, false, pen), 1.f);
  EXPECT_NEAR(ink_masked, ink_open, 0.5f) << "the mask cut the last glyph";
  // Nothing of the label lies right of its measured width.
  float beyond = 0;
  for (int x = static_cast<int>(std::ceil(20.3f + width)) + 1; x < open.width; ++x)
    for (int y = 0; y < open.height; ++y) beyond += Ink(open, x, y);
  EXPECT_LT(beyond, 0.5f);
}

TEST_F(TextDraw, OverlappingGlyphsAreBlendedOverEachOther) {
  // Box-drawing strokes overlap their neighbours by a little, and "f" hangs
  // over the next glyph. Drawn together, every pixel is each glyph's own ink
  // blended over the others': none wipes (or boxes in) a neighbour.
  for (bool bold : {false, true}) {
    const std::string run = "f\xE2\x94\x80\xE2\x94\x80j";
    Text& whole = Label(run, 10.25f, 30, 380, 60, 56, bold);
    auto composed = Draw();
    whole.text.clear();
    text::TextStyle style;
    style.size = 56;
    style.bold = bold;
    text::TextLayout layout;
    text::Layout(run, style, layout);
    std::vector<testing::Pixels> alone;
    for (const text::LaidGlyph& g : layout.glyphs) {
      std::string glyph;
      font::AppendUtf8(glyph, g.codepoint);
      Text& one = Label(glyph, 10.25f + g.x, 30, 100, 60, 56, bold);
      alone.push_back(Draw());
      one.text.clear();
      // Each glyph alone is its own ink and nothing else (no box around it).
      EXPECT_NEAR(TotalInk(alone.back()), GlyphInk(g.codepoint, 56, bold, 10.25f + g.x), 1.5f);
    }
    float worst = 0, overlap = 0;
    int worst_x = -1;
    for (int y = 0; y < composed.height; ++y)
      for (int x = 0; x < composed.width; ++x) {
        float clear = 1;
        int inked = 0;
        for (const auto& a : alone) {
          clear *= 1 - Ink(a, x, y);
          inked += Ink(a, x, y) > 0.05f;
        }
        overlap += inked > 1;
        float d = std::fabs((1 - clear) - Ink(composed, x, y));
        if (d > worst) {
          worst = d;
          worst_x = x;
        }
      }
    EXPECT_GE(overlap, 3) << "the glyphs should overlap somewhere";
    EXPECT_LT(worst, 4 / 255.f) << (bold ? "bold" : "regular") << ": off at x " << worst_x;
  }
}

TEST_F(TextDraw, AJoinedRunOfGlyphsHasNoSeam) {
  // Box-drawing lines are made to join: along the stroke's middle row no
  // column may be lighter than the stroke itself.
  const std::string run =
      "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";
  for (int size : {28, 40, 57}) {
    for (Text* t : canvas->gameObject().GetComponentsInChildren<Text>()) t->text.clear();
    Label(run, 12.4f, 30, 380, 60, size, false);
    auto p = Draw();
    // The darkest row is the stroke's middle.
    int row = 0;
    float best = 0;
    for (int y = 0; y < p.height; ++y) {
      float sum = 0;
      for (int x = 0; x < p.width; ++x) sum += Ink(p, x, y);
      if (sum > best) {
        best = sum;
        row = y;
      }
    }
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
      if (Ink(p, x, row) > 0.5f) {
        if (first < 0) first = x;
        last = x;
      }
    ASSERT_GT(last - first, size * 2) << size;
    float full = Ink(p, (first + last) / 2, row), lightest = 1;
    for (int x = first + 2; x <= last - 2; ++x) lightest = std::min(lightest, Ink(p, x, row));
    EXPECT_GT(lightest, full - 0.1f) << "a seam at size " << size;
  }
}

}  // namespace
}  // namespace platform
