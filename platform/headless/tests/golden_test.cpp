// A fixture scene drawn on the OpenGL device (Mesa's llvmpipe on SDL's
// offscreen driver) must match the committed image within a small
// per-channel tolerance; the parts that show one feature each are also
// checked on their own. Set CG_UPDATE_GOLDEN=1 to rewrite the image after an
// intended change.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/paths.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"
#include "engine/text/font.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"

namespace platform {
namespace {

using namespace engine;

struct Fixture {
  Camera* main = nullptr;
  Camera* corner = nullptr;  // post-processed
  SpriteRenderer* cut[3] = {};
  Vector3 cube, sphere, screen_quad;
  Text* rich = nullptr;
};

using testing::Recipe;

Fixture BuildFixture(Scene& scene) {
  testing::RegisterTestShaders();
  Engine::BuildScope scope(Engine::Current());
  Fixture fx;
  fx.main = &testing::OrthoCamera(scene, 8, Color::Hex(0xEAF2F8));

  // Sprites: a ball with a highlight, a panel with gradient and outline, a turned star.
  SpriteRecipe ball = Recipe(SpriteRecipe::Shape::Circle, 120, 120, Color::Hex(0xE74C3C));
  ball.highlight = true;
  auto& a = scene.Create("Ball").AddComponent<SpriteRenderer>();
  a.SetSprite(Sprite::Make("ball", ball));
  a.transform().SetPosition({-3.f, 6.5f, 0});
  SpriteRecipe panel = Recipe(SpriteRecipe::Shape::RoundedRect, 200, 120, Color::Hex(0x2ECC71));
  panel.corner_radius = 24;
  panel.fill2 = Color::Hex(0x1E8449);
  panel.gradient = SpriteRecipe::Gradient::Vertical;
  panel.outline = Color::Hex(0x145A32);
  panel.outline_width = 6;
  auto& b = scene.Create("Panel").AddComponent<SpriteRenderer>();
  b.SetSprite(Sprite::Make("panel", panel));
  b.transform().SetPosition({1.f, 6.5f, 0});
  b.SetSortingOrder(2);
  SpriteRecipe star = Recipe(SpriteRecipe::Shape::Star, 100, 100, Color::Hex(0xF1C40F));
  star.sides = 5;
  star.inner_ratio = 0.45f;
  auto& c = scene.Create("Star").AddComponent<SpriteRenderer>();
  c.SetSprite(Sprite::Make("star", star));
  c.transform().SetPosition({-0.2f, 5.7f, 0});
  c.transform().SetEulerAngles({0, 0, 15});
  c.SetSortingLayerName("Front");

  // A cut-off float hiding part of a sprite: 0, 0.5 and 1.
  SpriteRecipe bar = Recipe(SpriteRecipe::Shape::Rect, 150, 150, Color::Hex(0x8E44AD));
  bar.fill2 = Color::Hex(0x3498DB);
  bar.gradient = SpriteRecipe::Gradient::Vertical;
  SpritePtr bar_sprite = Sprite::Make("bar", bar);
  for (int i = 0; i < 3; ++i) {
    auto& s = scene.Create("Cut").AddComponent<SpriteRenderer>();
    s.SetSprite(bar_sprite);
    s.transform().SetPosition({-3.f + 3.f * i, 3.5f, 0});
    auto mat = Material::Make("Test/CutOff");
    mat->SetFloat("_CutOff", 0.5f * i);
    s.SetSharedMaterial(mat);
    fx.cut[i] = &s;
  }

  // A lit cube, a matcap sphere, and a quad showing what a second camera drew.
  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  fx.cube = {-3.f, 0.8f, 0};
  cube.transform().SetPosition(fx.cube);
  cube.transform().SetEulerAngles({30, 40, 0});
  cube.transform().SetLocalScale({1.8f, 1.8f, 1.8f});
  cube.GetComponent<MeshRenderer>()->material().SetColor(Color::Hex(0x3498DB));
  auto& sun = scene.Create("Sun").AddComponent<Light>();
  sun.transform().SetEulerAngles({50, -30, 0});

  GameObject& sphere = Primitives::Create(scene, PrimitiveType::Sphere);
  fx.sphere = {0, 0.8f, 0};
  sphere.transform().SetPosition(fx.sphere);
  sphere.transform().SetLocalScale({2.4f, 2.4f, 2.4f});
  auto matcap = Material::Make("Test/MatCap");
  SpriteRecipe cap = Recipe(SpriteRecipe::Shape::Rect, 64, 64, Color::Hex(0xFFF3C4));
  cap.fill2 = Color::Hex(0xB03A2E);
  cap.gradient = SpriteRecipe::Gradient::Radial;
  matcap->SetTexture("_MatCap", std::make_shared<Texture2D>(Sprite::Make("matcap", cap)));
  sphere.GetComponent<MeshRenderer>()->SetSharedMaterial(matcap);

  auto rt = RenderTexture::Make(32, 32);
  auto& second = scene.Create("Second").AddComponent<Camera>();
  second.orthographic = true;
  second.orthographicSize = 1;
  second.clearFlags = CameraClearFlags::SolidColor;
  second.backgroundColor = Color::Hex(0x27AE60);
  second.targetTexture = rt;
  second.cullingMask = 1u << 8;
  second.transform().SetPosition({50, 0, -10});
  auto& seen = scene.Create("Seen").AddComponent<SpriteRenderer>();
  seen.gameObject().SetLayer(8);
  seen.SetSprite(
      Sprite::Make("seen", Recipe(SpriteRecipe::Shape::Circle, 100, 100, Color::Hex(0xF39C12))));
  seen.transform().SetPosition({50, 0, 0});
  GameObject& quad = Primitives::Create(scene, PrimitiveType::Quad);
  fx.screen_quad = {3.f, 0.8f, 0};
  quad.transform().SetPosition(fx.screen_quad);
  quad.transform().SetLocalScale({2.2f, 2.2f, 1});
  auto& mr = *quad.GetComponent<MeshRenderer>();
  mr.SetSharedMaterial(Material::Make("Unlit/Texture"));
  mr.material().SetMainTexture(rt);

  auto& line = scene.Create("Spring").AddComponent<LineRenderer>();
  line.SetPositions({{-3.5f, -2.f, 0}, {-2.3f, -1.f, 0}, {-1.1f, -2.f, 0}, {0.1f, -1.f, 0}});
  line.startWidth = 0.25f;
  line.endWidth = 0.1f;
  line.startColor = Color::Hex(0x8E44AD);
  line.endColor = Color::Hex(0xE67E22);

  // A post-process pass: a camera in the bottom-right corner whose image is inverted.
  auto& corner = scene.Create("Corner").AddComponent<Camera>();
  corner.orthographic = true;
  corner.orthographicSize = 1;
  corner.rect = {0.62f, 0.22f, 0.34f, 0.16f};
  corner.depth = 1;
  corner.clearFlags = CameraClearFlags::SolidColor;
  corner.backgroundColor = Color::Hex(0xF5CBA7);
  corner.cullingMask = 1u << 9;
  corner.transform().SetPosition({-50, 0, -10});
  corner.postProcess.push_back(Material::Make("Test/Invert"));
  auto& dot = scene.Create("CornerDot").AddComponent<SpriteRenderer>();
  dot.gameObject().SetLayer(9);
  dot.SetSprite(Sprite::Make("corner-dot",
                             Recipe(SpriteRecipe::Shape::Circle, 100, 100, Color::Hex(0x1ABC9C))));
  dot.transform().SetPosition({-50, 0, 0});
  fx.corner = &corner;

  GameObject& canvas_go = scene.CreateUI("Canvas");
  canvas_go.AddComponent<Canvas>();  // 1080 x 1920 reference, scaled to the screen
  GameObject& ring = scene.CreateUI("Timer", &canvas_go.transform());
  ring.rectTransform()->SetAnchors({0, 0}, {0, 0});
  ring.rectTransform()->SetAnchoredPosition({260, 560});
  ring.rectTransform()->SetSizeDelta({300, 300});
  auto& img = ring.AddComponent<Image>();
  img.sprite = Sprite::Make("disc", Recipe(SpriteRecipe::Shape::Circle, 128, 128, Color::White()));
  img.color = Color::Hex(0x16A085);
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Radial360;
  img.SetFillAmount(0.7f);

  GameObject& title = scene.CreateUI("Title", &canvas_go.transform());
  title.rectTransform()->SetAnchors({0, 0}, {1, 0});
  title.rectTransform()->SetAnchoredPosition({0, 250});
  title.rectTransform()->SetSizeDelta({0, 140});
  auto& text = title.AddComponent<Text>();
  text.text = "Score 42";
  text.fontSize = 96;
  text.fontStyle = FontStyle::Bold;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::Hex(0x2C3E50);

  GameObject& rich = scene.CreateUI("Rich", &canvas_go.transform());
  rich.rectTransform()->SetAnchors({0, 0}, {1, 0});
  rich.rectTransform()->SetAnchoredPosition({0, 110});
  rich.rectTransform()->SetSizeDelta({0, 110});
  fx.rich = &rich.AddComponent<Text>();
  fx.rich->text = "<color=#E74C3C>Red</color> and <b>bold</b>";
  fx.rich->fontSize = 72;
  fx.rich->alignment = TextAnchor::MiddleCenter;
  fx.rich->color = Color::Hex(0x2C3E50);
  return fx;
}

std::string GoldenPath() {
  return engine::ContentPath("platform/headless/tests/golden/fixture_scene.png");
}

class Golden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.Open());
    fx = BuildFixture(scene);
    h.Frame();
    backend.Draw(h.engine());
    ASSERT_TRUE(backend.ReadPixels(frame.rgba, frame.width, frame.height));
  }
  Color At(Vector3 world) const {
    Vector3 s = fx.main->WorldToScreenPoint(world);
    return frame.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  engine::testing::Harness h{testing::Screen(270, 480)};
  Scene& scene = h.engine().CreateScene("Fixture");
  HeadlessBackend backend;
  Fixture fx;
  testing::Pixels frame;
};

TEST_F(Golden, TheFixtureSceneMatchesTheCommittedImage) {
  const char* update = std::getenv("CG_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(GoldenPath()).parent_path());
    ASSERT_TRUE(backend.Screenshot(GoldenPath()));
    GTEST_SKIP() << "golden image rewritten: " << GoldenPath();
  }
  int w = 0, hh = 0, n = 0;
  unsigned char* golden = stbi_load(GoldenPath().c_str(), &w, &hh, &n, 4);
  ASSERT_NE(golden, nullptr) << "no golden image at " << GoldenPath()
                             << "; run with CG_UPDATE_GOLDEN=1 to make it";
  ASSERT_EQ(w, frame.width);
  ASSERT_EQ(hh, frame.height);
  const int kTolerance = 6;
  int differing = 0, worst = 0;
  for (size_t i = 0; i < frame.rgba.size(); ++i) {
    int d = std::abs(static_cast<int>(frame.rgba[i]) - static_cast<int>(golden[i]));
    worst = std::max(worst, d);
    differing += d > kTolerance;
  }
  stbi_image_free(golden);
  if (differing > 0) {
    std::string actual =
        (std::filesystem::temp_directory_path() / "fixture_scene_actual.png").string();
    backend.Screenshot(actual);
    ADD_FAILURE() << differing << " channel values differ by more than " << kTolerance << " (worst "
                  << worst << "); this frame: " << actual;
  }
}

TEST_F(Golden, ACutOffFloatHidesTheSpriteAboveIt) {
  const Color bg = Color::Hex(0xEAF2F8);
  const float half = 0.75f;  // of the 1.5-unit sprite
  struct Row {
    int sprite;
    bool low_shown, high_shown;
  };
  for (const Row& r : {Row{0, false, false}, Row{1, true, false}, Row{2, true, true}}) {
    Vector3 p = fx.cut[r.sprite]->transform().position();
    Color low = At(p + Vector3{0, -half * 0.5f, 0}), high = At(p + Vector3{0, half * 0.5f, 0});
    EXPECT_EQ(!testing::Near(low, bg), r.low_shown) << "cut-off " << 0.5f * r.sprite;
    EXPECT_EQ(!testing::Near(high, bg), r.high_shown) << "cut-off " << 0.5f * r.sprite;
  }
}

TEST_F(Golden, TheMatcapColoursTheSphereByItsNormal) {
  // Facing the camera: the middle of the cap (light); at the rim: its edge (dark red).
  Color middle = At(fx.sphere);
  Color rim = At(fx.sphere + Vector3{1.1f, 0, 0});
  EXPECT_TRUE(testing::Near(middle, Color::Hex(0xFFF3C4), 0.08f)) << middle.r << " " << middle.g;
  EXPECT_GT(rim.r, rim.g + 0.2f);
  EXPECT_LT(rim.g, 0.5f);
}

TEST_F(Golden, AQuadShowsWhatTheSecondCameraDrewIntoItsTexture) {
  EXPECT_TRUE(testing::Near(At(fx.screen_quad), Color::Hex(0xF39C12), 0.03f));  // the dot
  EXPECT_TRUE(testing::Near(At(fx.screen_quad + Vector3{0.95f, 0.95f, 0}), Color::Hex(0x27AE60),
                            0.03f));  // its background
}

TEST_F(Golden, ThePostProcessPassInvertsTheCornerCamerasImage) {
  Rect r = fx.corner->pixelRect();
  Color edge = frame.At(static_cast<int>(r.x + 3), static_cast<int>(r.y + 3));
  Color middle =
      frame.At(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  Color bg = Color::Hex(0xF5CBA7), dot = Color::Hex(0x1ABC9C);
  EXPECT_TRUE(testing::Near(edge, {1 - bg.r, 1 - bg.g, 1 - bg.b}, 0.03f));
  EXPECT_TRUE(testing::Near(middle, {1 - dot.r, 1 - dot.g, 1 - dot.b}, 0.03f));
}

TEST_F(Golden, RichTextDrawsAColourSpanAndABoldSpan) {
  // The label's lower band: reddish pixels on the left (the colour span),
  // dark ones to the right; the bold word is wider than it would be plain.
  int red = 0, dark = 0;
  Vector2 corners[4];
  rect_utility::ScreenCorners(*fx.rich->rectTransform(), corners);
  int y0 = static_cast<int>(corners[0].y), y1 = static_cast<int>(corners[1].y);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < frame.width; ++x) {
      Color c = frame.At(x, y);
      if (c.r > 0.7f && c.g < 0.5f && c.b < 0.5f) ++red;
      if (c.r < 0.35f && c.g < 0.4f && c.b < 0.45f) ++dark;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(dark, 40);
  EXPECT_GT(font::LineWidth("bold", 72, true), font::LineWidth("bold", 72, false));
  EXPECT_NEAR(fx.rich->preferredWidth(),
              font::LineWidth("Red and ", 72, false) + font::LineWidth("bold", 72, true), 1.f);
}

}  // namespace
}  // namespace platform
