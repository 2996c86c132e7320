// Frames drawn with the software renderer, checked pixel by pixel.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"

namespace platform {
namespace {

using namespace engine;
using testing::Near;

// Its red, green and blue all lie strictly between 0 and 1, so it differs from the pure colours
// drawn over it.
const Color kBlue{0.1f, 0.2f, 0.6f, 1};

// Gives each test its own engine, scene and opened backend. Members are built in the order
// declared, so h must stay ahead of scene, which is created from it, and the backend is destroyed
// before the engine.
class HeadlessDraw : public ::testing::Test {
 protected:
  // A constructor cannot use the ASSERT macros, since they return, so a failed Open is only
  // recorded and the test body still runs.
  HeadlessDraw() { EXPECT_TRUE(backend.Open()); }
  // Changes to the scene show up only in the Pixels of a later call; a copy taken earlier stays as
  // it was.
  testing::Pixels Draw() { return testing::DrawFrame(h, backend); }
  // With a camera of half height 5, world (x, y) lands on pixel (50 + 10x, 50 + 10y), with y up.
  // The sample points in the tests follow from this.
  engine::testing::Harness h{testing::Screen(100, 100)};
  Scene& scene = h.engine().CreateScene("T");
  HeadlessBackend backend;
};

TEST_F(HeadlessDraw, SpritesOverTheBackgroundInSortingOrder) {
  testing::OrthoCamera(scene, 5, kBlue);  // 10 pixels a unit
  auto& red = scene.Create("Red").AddComponent<SpriteRenderer>();
  red.SetSprite(testing::Square("red", Color::Red()));
  auto& green = scene.Create("Green").AddComponent<SpriteRenderer>();
  green.SetSprite(testing::Square("green", Color::Green()));
  // Half a unit is 5 pixels, so green is centred on x 55 and partly covers red, centred on 50.
  // Pixel 47 is red alone, 52 lies in both and 58 is green alone.
  green.transform().SetPosition({0.5f, 0, 0});
  green.SetSortingOrder(1);
  auto p = Draw();
  ASSERT_EQ(p.width, 100);
  EXPECT_TRUE(Near(p.At(10, 10), kBlue));
  EXPECT_TRUE(Near(p.At(47, 50), Color::Red()));
  EXPECT_TRUE(Near(p.At(52, 50), Color::Green()));
  EXPECT_TRUE(Near(p.At(58, 50), Color::Green()));
  // Now below red's order, which was never set, so the shared pixel at 52 must change hands.
  green.SetSortingOrder(-1);
  p = Draw();
  EXPECT_TRUE(Near(p.At(52, 50), Color::Red()));
  // Tint and disabling.
  red.color = Color(1, 1, 1, 0.5f) * Color::Red();
  red.SetEnabled(false);
  p = Draw();
  EXPECT_TRUE(Near(p.At(47, 50), kBlue));
  // Only green is left to count. The figure is for the latest frame and does not add up over the
  // three draws.
  EXPECT_EQ(backend.stats().sprites, 1);
}

// Checks a circle's transparent corner, then a gradient before and after flipping.
TEST_F(HeadlessDraw, RoundSpritesLeaveTheirCornersClearAndFlipsMirror) {
  testing::OrthoCamera(scene, 5, kBlue);
  auto& dot = scene.Create("Dot").AddComponent<SpriteRenderer>();
  dot.SetSprite(testing::Square("dot", Color::White(), 100, SpriteRecipe::Shape::Circle));
  dot.transform().SetLocalScale({4, 4, 1});  // 40 pixels across
  auto& half = scene.Create("Half").AddComponent<SpriteRenderer>();
  SpriteRecipe r;
  r.width = r.height = 100;
  r.gradient = SpriteRecipe::Gradient::Horizontal;
  r.fill = Color::Black();
  r.fill2 = Color::Red();
  half.SetSprite(Sprite::Make("grad", r));
  // Centred on pixel (10, 10) and 10 pixels wide, so the samples at x 6 and 14 sit near its two
  // ends.
  half.transform().SetPosition({-4, -4, 0});
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(50, 50), Color::White()));
  // The circle has a radius of 20 pixels about (50, 50), and (31, 31) is about 27 away, though the
  // quad starts at 30.
  EXPECT_TRUE(Near(p.At(31, 31), kBlue));  // inside the quad, outside the circle
  float left = p.At(6, 10).r, right = p.At(14, 10).r;
  EXPECT_LT(left, right);
  // The gradient runs from black to red, so the left end is darker until the flip swaps the ends.
  half.flipX = true;
  p = Draw();
  EXPECT_GT(p.At(6, 10).r, p.At(14, 10).r);
}

// Puts each kind in its own part of the screen and samples inside and just outside it, so that one
// cannot pass for another.
TEST_F(HeadlessDraw, MeshesLinesAndParticles) {
  auto& cam = testing::OrthoCamera(scene, 5, Color::Black());
  (void)cam;
  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  cube.transform().SetLocalScale({2, 2, 2});
  // The cube's centre falls on pixel (25, 75) and it is 20 pixels wide, so (25, 50) below it must
  // stay black.
  cube.transform().SetPosition({-2.5f, 2.5f, 0});
  // The unlit material goes on before the colour is set, so the colour lands on it. With no
  // shading the face is plain yellow without a light in the scene.
  cube.GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Make("Unlit/Color"));
  cube.GetComponent<MeshRenderer>()->material().SetColor(Color::Yellow());
  auto& line = scene.Create("Line").AddComponent<LineRenderer>();
  line.SetPositions({{-4, -2, 0}, {4, -2, 0}});
  // 0.4 units is 4 pixels, so the line covers y 28 to 32: pixel 30 is inside and 36 is clear.
  line.SetWidth(0.4f);
  line.SetColor(Color::Green());
  auto& ps = scene.Create("Sparks").AddComponent<ParticleSystem>();
  // With playback off, the one particle emitted by hand is the only one counted. No speed and no
  // shape keep it at the emitter, on pixel (75, 75).
  ps.main.playOnAwake = false;
  ps.main.startSpeed = 0;
  ps.main.startSize = 1.5f;
  ps.main.startColor = Color::Red();
  ps.shape.enabled = false;
  ps.transform().SetPosition({2.5f, 2.5f, 0});
  ps.Emit(1);
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(25, 75), Color::Yellow()));
  EXPECT_TRUE(Near(p.At(25, 50), Color::Black()));
  EXPECT_TRUE(Near(p.At(50, 30), Color::Green()));
  EXPECT_TRUE(Near(p.At(50, 36), Color::Black()));
  // Only a lower bound, so the test does not depend on the particle's exact shade at its centre.
  EXPECT_GT(p.At(75, 75).r, 0.5f);
  EXPECT_EQ(backend.stats().meshes, 1);
  EXPECT_EQ(backend.stats().lines, 1);
  EXPECT_EQ(backend.stats().particles, 1);
}

// Looks at the middle of a cube's front face, which the light meets head on, so its brightness
// equals the light's intensity.
TEST_F(HeadlessDraw, LitMeshesAreShadedByTheirLights) {
  auto& cam = testing::OrthoCamera(scene, 5, Color::Black());
  (void)cam;
  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  cube.transform().SetLocalScale({4, 4, 4});
  auto& light = scene.Create("Sun").AddComponent<Light>();
  light.transform().SetRotation(Quaternion::LookRotation({0, 0, 1}));  // shining into the screen
  // Ambient light would add to the face and hide the effect of halving the light.
  RenderSettings::SetAmbientLight(Color::Black());
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(50, 50), Color::White()));
  light.intensity = 0.5f;
  p = Draw();
  // Half the intensity reads back as half the value, so shading is linear in the stored channel.
  EXPECT_NEAR(p.At(50, 50).r, 0.5f, 0.02f);
  light.SetEnabled(false);  // no light: the default one lights it partly
  p = Draw();
  EXPECT_GT(p.At(50, 50).r, 0.2f);
}

TEST_F(HeadlessDraw, ACameraCanDrawIntoARenderTextureShownByAnother) {
  testing::OrthoCamera(scene, 5, Color::Black());
  auto rt = RenderTexture::Make(16, 16);
  auto& second = scene.Create("Second").AddComponent<Camera>();
  second.orthographic = true;
  second.clearFlags = CameraClearFlags::SolidColor;
  second.backgroundColor = Color::Green();
  second.targetTexture = rt;
  // Bit 8 alone limits this camera to layer 8. The quad is not put on that layer, so the texture
  // holds just the green background and is not drawn into itself.
  second.cullingMask = 1u << 8;
  second.depth = 5;  // drawn first anyway: it fills a texture
  GameObject& quad = Primitives::Create(scene, PrimitiveType::Quad);
  quad.transform().SetLocalScale({4, 4, 1});
  auto& mr = *quad.GetComponent<MeshRenderer>();
  mr.SetSharedMaterial(Material::Make("Unlit/Texture"));
  // Camera and material share the same texture, so the quad shows what the second camera drew.
  // Green at the centre in the first frame proves that the texture was filled before the quad was
  // drawn.
  mr.material().SetMainTexture(rt);
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(50, 50), Color::Green()));
  // The quad covers pixels 30 to 70, so this corner is the main camera's own background, untouched
  // by the green clear.
  EXPECT_TRUE(Near(p.At(10, 10), Color::Black()));
  EXPECT_EQ(backend.stats().cameras, 2);
}

// Draws a half-filled bar with a label over it, with no camera in the scene, then fades both
// through their canvas.
TEST_F(HeadlessDraw, UiImagesFillAndTextsShow) {
  GameObject& canvas_go = scene.CreateUI("Canvas");
  auto& canvas = canvas_go.AddComponent<Canvas>();
  // One canvas unit is one pixel in this mode, so the sizes below can be read as screen pixels.
  canvas.scaleMode = ScaleMode::ConstantPixelSize;
  GameObject& bar = scene.CreateUI("Bar", &canvas_go.transform());
  bar.rectTransform()->Stretch();
  auto& img = bar.AddComponent<Image>();
  img.color = Color::Red();
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Horizontal;
  // The bar stretches over all 100 pixels, so half a fill ends at x 50, between the samples at 25
  // and 75.
  img.SetFillAmount(0.5f);
  GameObject& label = scene.CreateUI("Label", &canvas_go.transform());
  label.rectTransform()->SetSizeDelta({100, 40});
  // The offset is from the screen's centre, which puts the label at y 5 to 45, the rows counted
  // below and clear of the samples at y 80.
  label.rectTransform()->SetAnchoredPosition({0, -25});
  auto& text = label.AddComponent<Text>();
  text.text = "MM";
  text.fontSize = 30;
  text.color = Color::White();
  text.alignment = TextAnchor::MiddleCenter;
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(25, 80), Color::Red()));
  EXPECT_TRUE(Near(p.At(75, 80), Color::Black()));
  int white = 0;
  for (int y = 5; y < 45; ++y)
    for (int x = 0; x < 100; ++x) white += p.At(x, y).g > 0.8f;
  // Green tells ink from the bar, because red has none; only the white glyphs can pass 0.8.
  EXPECT_GT(white, 40);
  EXPECT_EQ(backend.stats().texts, 1);
  // A canvas group's alpha fades everything under it.
  canvas_go.AddComponent<CanvasGroup>().alpha = 0;
  p = Draw();
  EXPECT_TRUE(Near(p.At(25, 80), Color::Black()));
}

// A long list under a mask draws only what shows through it; a text whose
// box is off the screen but whose glyphs overflow into it still draws.
TEST_F(HeadlessDraw, UiOutsideTheScreenOrItsMaskIsNotDrawn) {
  GameObject& canvas_go = scene.CreateUI("Canvas");
  auto& canvas = canvas_go.AddComponent<Canvas>();
  canvas.scaleMode = ScaleMode::ConstantPixelSize;
  GameObject& view = scene.CreateUI("Viewport", &canvas_go.transform());
  view.rectTransform()->SetSizeDelta({100, 40});  // the middle band, y 30 to 70 (y up)
  view.AddComponent<RectMask>();
  for (int i = 0; i < 50; ++i) {  // rows 20 px tall, from y 60 downwards
    GameObject& row = scene.CreateUI("Row" + std::to_string(i), &view.transform());
    row.rectTransform()->SetSizeDelta({100, 20});
    // Row i is centred on y 60 - 20i, so row 2 spans 10 to 30, right under the mask's lower edge,
    // and row 49 lies at -920, far off the screen.
    row.rectTransform()->SetAnchoredPosition({0, 10.f - 20.f * i});
    row.AddComponent<Image>().color = i % 2 ? Color::Red() : kBlue;
  }
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(50, 60), kBlue)) << "row 0, y 50 to 70";
  EXPECT_TRUE(Near(p.At(50, 40), Color::Red())) << "row 1, y 30 to 50";
  EXPECT_TRUE(Near(p.At(50, 20), Color::Black())) << "row 2 is below the mask";
  // Rows 0 and 1 are the visible ones; the bound leaves room for one more, such as row 2, which
  // touches the mask's edge. Drawing the whole list would count 50.
  EXPECT_LE(backend.stats().uiItems, 3) << "rows below the mask and the screen are skipped";

  // A box just past the screen's right edge whose right-aligned text
  // overflows leftwards back into view.
  GameObject& label = scene.CreateUI("Label", &canvas_go.transform());
  label.rectTransform()->SetSizeDelta({10, 30});
  label.rectTransform()->SetAnchoredPosition({60, 35});  // x 105 to 115, y 70 to 100
  auto& text = label.AddComponent<Text>();
  text.text = "MMMMMMMM";
  text.fontSize = 20;
  text.color = Color::White();
  text.alignment = TextAnchor::MiddleRight;
  // The line may be wider than its 10 pixel box. Its right end stays at x 115, so it must run more
  // than 15 pixels leftwards to be seen.
  text.horizontalOverflow = HorizontalWrapMode::Overflow;
  p = Draw();
  int white = 0;
  for (int y = 70; y < 100; ++y)
    for (int x = 60; x < 100; ++x) white += p.At(x, y).g > 0.8f;
  EXPECT_GT(white, 20) << "the overflowing glyphs show";
}

TEST_F(HeadlessDraw, TextInTheWorldAndImmediateControlsShow) {
  auto& cam = testing::OrthoCamera(scene, 5, Color::Black());
  auto& label = scene.Create("Label").AddComponent<TextMesh>();
  label.text = "HH";
  label.fontSize = 40;
  label.characterSize = 0.6f;  // 0.06 units a font pixel: 24 px on this screen
  label.color = Color::Green();
  label.anchor = TextMesh::Anchor::MiddleCenter;
  label.transform().SetPosition({0, 2.5f, 0});
  auto p = Draw();
  // Green ink around the label's anchor (screen 50, 75), none far from it.
  int near = 0, far = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      bool ink = p.At(x, y).g > 0.5f;
      // The window is x 21 to 79 and y 56 to 94, wide enough for the two letters, so ink outside
      // it means a wrong size or place.
      bool close = std::abs(x - 50) < 30 && std::abs(y - 75) < 20;
      (close ? near : far) += ink;
    }
  EXPECT_GT(near, 40);
  EXPECT_EQ(far, 0);
  EXPECT_EQ(backend.stats().texts, 1);
  (void)cam;
  // An immediate-mode button: its box and its dark label.
  struct Buttons : Behaviour {
    // Immediate controls last for one frame, so the button is asked for again in each Update. Its
    // rect counts y from the top: 60 to 90 there is 10 to 40 in the pixels read back.
    void Update() override { ImmediateGui::Button({10, 60, 80, 30}, "OK"); }
  };
  scene.Create("Gui").AddComponent<Buttons>();
  p = Draw();
  // About 0.71, which leaves the label's ink, under 0.4, easy to tell from the box.
  const float box = 200 / 255.f * 230 / 255.f;  // light grey, nearly opaque, over black
  EXPECT_TRUE(Near(p.At(12, 14), Color(box, box, box), 0.03f));
  int dark = 0;
  // Stays 2 pixels inside the box, since the black background around it would count as dark too.
  for (int y = 12; y < 38; ++y)
    for (int x = 12; x < 88; ++x) dark += p.At(x, y).r < 0.4f;
  EXPECT_GT(dark, 10);
}

// PNG loses nothing, so the file must give back exactly the bytes of the drawn frame, in the same
// row order.
TEST_F(HeadlessDraw, ScreenshotsRoundTripThroughPng) {
  testing::OrthoCamera(scene, 5, kBlue);
  auto& red = scene.Create("Red").AddComponent<SpriteRenderer>();
  red.SetSprite(testing::Square("red", Color::Red()));
  auto p = Draw();
  std::string path = h.dataDir() + "/shot.png";
  ASSERT_TRUE(backend.Screenshot(path));
  int w, hh, n;
  unsigned char* data = stbi_load(path.c_str(), &w, &hh, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(hh, 100);
  EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), data));
  stbi_image_free(data);
  LogCapture log;
  // The parent directory does not exist. The call must return false and log an error rather than
  // create the path.
  EXPECT_FALSE(backend.Screenshot(h.dataDir() + "/no/such/dir/x.png"));
  EXPECT_TRUE(log.Contains("cannot write", LogLevel::Error));
}

// Uses its own harness because the fixture's helper would draw a frame first. It also shows that
// an attached backend draws on the engine's frames without a call to Draw.
TEST(HeadlessBackendTest, ReadingBeforeAnyDrawIsAnErrorAndTheFrameFollowsTheScreen) {
  engine::testing::Harness h{testing::Screen(64, 48)};
  HeadlessBackend backend;
  ASSERT_TRUE(backend.Open());
  LogCapture log;
  std::vector<uint8_t> px;
  int w, hh;
  EXPECT_FALSE(backend.ReadPixels(px, w, hh));
  // Exactly one error, so a refused read is reported once and not at several levels.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  backend.Attach(h.engine());
  h.Frame();
  ASSERT_TRUE(backend.ReadPixels(px, w, hh));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(hh, 48);
  // The new width takes effect at the next frame; the backend is not reopened or told of it.
  h.engine().screen().width = 32;
  h.Frame();
  EXPECT_EQ(backend.width(), 32);
  backend.Detach();
}

}  // namespace
}  // namespace platform
