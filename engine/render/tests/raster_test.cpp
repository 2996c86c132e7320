// Sprite recipes turned into pixels.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/raster.h"

namespace engine {
namespace {

// Turns sprite recipes into pixel images and samples a few pixels whose colour or alpha follows
// from the geometry. Row 0 is the top of the image, as the gradient and highlight tests rely on.
// This helper fills in the common fields, and tests set the rest before rasterising. The last
// tests cover an image that cannot be loaded and the cache that keeps finished pixels per sprite.
SpriteRecipe Recipe(SpriteRecipe::Shape shape, int w = 64, int h = 64, Color fill = Color::Red()) {
  SpriteRecipe r;
  r.shape = shape;
  r.width = w;
  r.height = h;
  r.fill = fill;
  return r;
}

TEST(Raster, ShapesCoverTheirCentreAndLeaveTheCornersClear) {
  using S = SpriteRecipe::Shape;
  struct Row {
    S shape;
    bool corner_clear;
  };
  const Row rows[] = {{S::Rect, false},   {S::RoundedRect, true}, {S::Circle, true},
                      {S::Ellipse, true}, {S::Triangle, true},    {S::Capsule, true},
                      {S::Star, true},    {S::Polygon, true}};
  for (const Row& row : rows) {
    SpriteRecipe r = Recipe(row.shape);
    // Matters for the rounded rectangle: the centre of the corner pixel is about 16.3 from the
    // centre of the corner's arc, beyond the radius of 12, so it is clear.
    r.corner_radius = 12;
    PixelImage img = RasteriseSprite(r);
    SCOPED_TRACE(static_cast<int>(row.shape));
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 64);
    EXPECT_EQ(img.At(32, 34), Color(1, 0, 0, 1));
    // Compares two booleans, so the plain rectangle must have filled corners just as the other
    // shapes must have clear ones.
    EXPECT_EQ(img.At(0, 0).a == 0, row.corner_clear);
    EXPECT_EQ(img.At(63, 0).a == 0, row.corner_clear);
  }
}

TEST(Raster, CircleEdgesAreAntiAliasedAndRingsAreHollow) {
  PixelImage c = RasteriseSprite(Recipe(SpriteRecipe::Shape::Circle));
  // Along the diagonal the alpha rises from 0 to 1 through partial values.
  bool partial = false;
  // The circle has radius 32, so its edge crosses the diagonal near 32 - 22.6 = 9.4, well inside
  // this range.
  for (int x = 0; x < 16; ++x) {
    float a = c.At(x, x).a;
    partial |= a > 0.05f && a < 0.95f;
  }
  EXPECT_TRUE(partial);
  EXPECT_EQ(c.At(63, 63).a, 0);
  SpriteRecipe ring = Recipe(SpriteRecipe::Shape::Ring);
  // The hole has half the outer radius, 16 of 32. The pixel at (32, 8) is about 23.5 from the
  // centre and so lies in the band.
  ring.inner_ratio = 0.5f;
  PixelImage r = RasteriseSprite(ring);
  EXPECT_EQ(r.At(32, 32).a, 0);
  EXPECT_EQ(r.At(32, 8).a, 1);
}

TEST(Raster, GradientOutlineAndHighlight) {
  SpriteRecipe g = Recipe(SpriteRecipe::Shape::Rect, 10, 100, Color::White());
  g.gradient = SpriteRecipe::Gradient::Vertical;
  g.fill2 = Color::Black();
  PixelImage gi = RasteriseSprite(g);
  // The top starts with fill and the bottom ends with fill2. Two rows down is still within 5
  // percent of white, and the middle row is about half grey.
  EXPECT_GT(gi.At(5, 2).r, 0.95f);
  EXPECT_LT(gi.At(5, 97).r, 0.05f);
  EXPECT_NEAR(gi.At(5, 50).r, 0.5f, 0.02f);

  SpriteRecipe o = Recipe(SpriteRecipe::Shape::Rect, 40, 40, Color::White());
  o.outline = Color::Blue();
  o.outline_width = 4;
  PixelImage oi = RasteriseSprite(o);
  // One pixel from the left edge is within the outline of 4; the middle keeps the fill.
  EXPECT_EQ(oi.At(1, 20), Color::Blue());
  EXPECT_EQ(oi.At(20, 20), Color::White());

  SpriteRecipe h = Recipe(SpriteRecipe::Shape::Circle, 100, 100, Color(0.2f, 0.4f, 0.8f));
  h.highlight = true;
  PixelImage hi = RasteriseSprite(h);
  // The rim sample is about 46.5 from the centre of a circle of radius 50, so it is darkened fill
  // and not the transparent outside.
  Color centre = hi.At(50, 50), highlight = hi.At(34, 32), rim = hi.At(50, 96);
  EXPECT_GT(highlight.r + highlight.g + highlight.b,
            centre.r + centre.g + centre.b);  // lighter up-left
  EXPECT_LT(rim.b, centre.b);                 // darker rim
  EXPECT_EQ(centre.a, 1);
}

// The placeholder keeps the size asked for in the recipe, so callers still get a usable image.
TEST(Raster, AMissingImageIsALoggedErrorAndAMagentaPlaceholder) {
  LogCapture log;
  SpriteRecipe r = Recipe(SpriteRecipe::Shape::Image, 16, 8);
  r.image_path = "no/such/file.png";
  PixelImage img = RasteriseSprite(r);
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 8);
  EXPECT_EQ(img.At(3, 3), Color(1, 0, 1, 1));
  EXPECT_TRUE(log.Contains("no/such/file.png", LogLevel::Error));
}

TEST(Raster, ThePixelCacheMakesEachSpriteOnce) {
  SpritePixelCache cache;
  auto a = Sprite::Make("a", Recipe(SpriteRecipe::Shape::Circle));
  auto b = Sprite::Make("b", Recipe(SpriteRecipe::Shape::Rect));
  const PixelImage* first = &cache.Get(*a);
  // The same address means that the stored image was returned and not rasterised again. A
  // comparison of pixels could not tell the difference.
  EXPECT_EQ(&cache.Get(*a), first);
  cache.Get(*b);
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace engine
