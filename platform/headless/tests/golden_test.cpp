// A small fixture scene drawn with the software renderer must match the
// committed image within a small per-channel tolerance. Set
// CG_UPDATE_GOLDEN=1 to rewrite the image after an intended change.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/paths.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"

namespace platform {
namespace {

using namespace engine;

// Places one sample of several kinds of drawable: sprites, a lit mesh, a line, a filled image and
// text. The camera's half height of 8 shows 16 units over the test's 320 pixels, so a unit is 20
// pixels and x runs from -4.5 to 4.5. A change here that shows by more than the tolerance needs
// the image rewritten.
void BuildFixture(Scene& scene) {
  Engine::BuildScope scope(Engine::Current());
  testing::OrthoCamera(scene, 8, Color::Hex(0xEAF2F8));

  SpriteRecipe ball;
  ball.shape = SpriteRecipe::Shape::Circle;
  ball.width = ball.height = 120;
  ball.fill = Color::Hex(0xE74C3C);
  ball.highlight = true;
  auto& a = scene.Create("Ball").AddComponent<SpriteRenderer>();
  a.SetSprite(Sprite::Make("ball", ball));
  a.transform().SetPosition({-2.2f, 4.5f, 0});

  SpriteRecipe panel;
  panel.shape = SpriteRecipe::Shape::RoundedRect;
  panel.width = 200;
  panel.height = 120;
  panel.corner_radius = 24;
  panel.fill = Color::Hex(0x2ECC71);
  panel.fill2 = Color::Hex(0x1E8449);
  panel.gradient = SpriteRecipe::Gradient::Vertical;
  panel.outline = Color::Hex(0x145A32);
  panel.outline_width = 6;
  auto& b = scene.Create("Panel").AddComponent<SpriteRenderer>();
  b.SetSprite(Sprite::Make("panel", panel));
  b.transform().SetPosition({1.8f, 4.5f, 0});
  // The panel is placed by an order number and the star below by a named layer, so the image
  // depends on both ways of sorting.
  b.SetSortingOrder(2);

  SpriteRecipe star;
  star.shape = SpriteRecipe::Shape::Star;
  star.width = star.height = 100;
  star.sides = 5;
  star.inner_ratio = 0.45f;
  star.fill = Color::Hex(0xF1C40F);
  auto& c = scene.Create("Star").AddComponent<SpriteRenderer>();
  c.SetSprite(Sprite::Make("star", star));
  c.transform().SetPosition({0.6f, 3.6f, 0});
  c.transform().SetEulerAngles({0, 0, 15});
  c.SetSortingLayerName("Front");

  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  cube.transform().SetPosition({-1.5f, 0, 0});
  // Turned about two axes, the cube shows three faces, each at its own angle to the sun.
  cube.transform().SetEulerAngles({30, 40, 0});
  cube.transform().SetLocalScale({2.2f, 2.2f, 2.2f});
  cube.GetComponent<MeshRenderer>()->material().SetColor(Color::Hex(0x3498DB));
  auto& sun = scene.Create("Sun").AddComponent<Light>();
  sun.transform().SetEulerAngles({50, -30, 0});

  auto& line = scene.Create("Spring").AddComponent<LineRenderer>();
  line.SetPositions({{0.8f, -1.5f, 0}, {1.6f, -0.5f, 0}, {2.4f, -1.5f, 0}, {3.2f, -0.5f, 0}});
  // The width tapers from 5 pixels to 2 at 20 pixels a unit, and the colour changes along the same
  // way.
  line.startWidth = 0.25f;
  line.endWidth = 0.1f;
  line.startColor = Color::Hex(0x8E44AD);
  line.endColor = Color::Hex(0xE67E22);

  GameObject& canvas_go = scene.CreateUI("Canvas");
  canvas_go.AddComponent<Canvas>();  // 1080 x 1920 reference, scaled to the screen
  GameObject& ring = scene.CreateUI("Timer", &canvas_go.transform());
  ring.rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  ring.rectTransform()->SetAnchoredPosition({0, 520});
  // At 180 pixels across, the 1080 wide reference shrinks by 6, so the 360 unit ring is 60 pixels
  // wide.
  ring.rectTransform()->SetSizeDelta({360, 360});
  auto& img = ring.AddComponent<Image>();
  SpriteRecipe disc;
  disc.shape = SpriteRecipe::Shape::Circle;
  disc.width = disc.height = 128;
  img.sprite = Sprite::Make("disc", disc);
  img.color = Color::Hex(0x16A085);
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Radial360;
  // A fill of 0.7 leaves a sector of 252 degrees out of 360.
  img.SetFillAmount(0.7f);

  GameObject& title = scene.CreateUI("Title", &canvas_go.transform());
  // The anchors span the parent's width, so a size delta of 0 in x means full width, while y is a
  // plain height of 160.
  title.rectTransform()->SetAnchors({0, 0}, {1, 0});
  title.rectTransform()->SetAnchoredPosition({0, 160});
  title.rectTransform()->SetSizeDelta({0, 160});
  auto& text = title.AddComponent<Text>();
  text.text = "Score 42";
  text.fontSize = 96;
  text.fontStyle = FontStyle::Bold;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::Hex(0x2C3E50);
}

std::string GoldenPath() {
  return engine::ContentPath("platform/headless/tests/golden/fixture_scene.png");
}

// Runs one frame of the engine, draws it and reads it back, then either rewrites the golden image
// or compares against it channel by channel.
TEST(Golden, TheFixtureSceneMatchesTheCommittedImage) {
  engine::testing::Harness h{testing::Screen(180, 320)};
  Scene& scene = h.engine().CreateScene("Fixture");
  BuildFixture(scene);
  HeadlessBackend backend;
  ASSERT_TRUE(backend.Open());
  h.Frame();
  backend.Draw(h.engine());
  testing::Pixels frame;
  ASSERT_TRUE(backend.ReadPixels(frame.rgba, frame.width, frame.height));

  const char* update = std::getenv("CG_UPDATE_GOLDEN");
  // getenv gives null for an unset variable, so that is tested before the string is built. Values
  // other than exactly 1 leave the image alone.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(GoldenPath()).parent_path());
    ASSERT_TRUE(backend.Screenshot(GoldenPath()));
    // The skip also leaves the test, so a fresh image is not compared with the frame it came from.
    GTEST_SKIP() << "golden image rewritten: " << GoldenPath();
  }
  int w = 0, hh = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, which matches the four channels in
  // frame.rgba; n receives the file's own channel count.
  unsigned char* golden = stbi_load(GoldenPath().c_str(), &w, &hh, &n, 4);
  ASSERT_NE(golden, nullptr) << "no golden image at " << GoldenPath()
                             << "; run with CG_UPDATE_GOLDEN=1 to make it";
  // Both sizes must match before the loop, because it indexes golden by the length of frame.rgba.
  ASSERT_EQ(w, frame.width);
  ASSERT_EQ(hh, frame.height);
  const int kTolerance = 6;
  int differing = 0, worst = 0;
  for (size_t i = 0; i < frame.rgba.size(); ++i) {
    int d = std::abs(static_cast<int>(frame.rgba[i]) - static_cast<int>(golden[i]));
    worst = std::max(worst, d);
    // A difference of 6 passes and 7 counts. Channels are counted rather than pixels, so one bad
    // pixel can add up to 4.
    differing += d > kTolerance;
  }
  stbi_image_free(golden);
  // One channel over the tolerance is enough to fail. The frame is then saved to the harness's
  // data directory for comparing by eye.
  if (differing > 0) {
    std::string actual = h.dataDir() + "/fixture_scene_actual.png";
    backend.Screenshot(actual);
    ADD_FAILURE() << differing << " channel values differ by more than " << kTolerance << " (worst "
                  << worst << "); this frame: " << actual;
  }
}

}  // namespace
}  // namespace platform
