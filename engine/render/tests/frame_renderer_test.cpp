// The frame renderer on the null device: passes in order, packets batched by
// state in drawing order, frames that did not change left undrawn, and
// device textures kept only while what they show exists.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/render_service.h"
#include "engine/render/shader_library.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

testing::HarnessOptions Screen(int w, int h) {
  testing::HarnessOptions o;
  o.screen_width = w;
  o.screen_height = h;
  return o;
}

SpritePtr Square(const char* name, Color c) {
  SpriteRecipe r;
  r.width = r.height = 32;
  r.fill = c;
  return Sprite::Make(name, r);
}

class FrameRendererTest : public ::testing::Test {
 protected:
  FrameRendererTest() {
    cam = &scene.Create("Cam").AddComponent<Camera>();
    cam->orthographic = true;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->transform().SetPosition({0, 0, -10});
  }
  SpriteRenderer& Add(const char* name, SpritePtr sprite, int order = 0) {
    auto& sr = scene.Create(name).AddComponent<SpriteRenderer>();
    sr.SetSprite(std::move(sprite));
    sr.SetSortingOrder(order);
    return sr;
  }
  bool Draw() {
    h.Frame();
    return renderer.Draw(h.engine(), 100, 100);
  }
  // Packets of the camera's pass (the first after the frame's clear).
  const std::vector<RenderPacket>& CameraPackets() { return device.passes().at(1).packets; }

  testing::Harness h{Screen(100, 100)};
  Scene& scene = h.engine().CreateScene("T");
  Camera* cam = nullptr;
  NullDevice device;
  FrameRenderer renderer{device};
};

TEST_F(FrameRendererTest, SpritesOfOneAtlasAreOnePacketUntilAnotherStateComesBetween) {
  SpritePtr red = Square("red", Color::Red()), blue = Square("blue", Color::Blue());
  for (int i = 0; i < 10; ++i) Add("S", i % 2 ? red : blue, i);
  ASSERT_TRUE(Draw());
  ASSERT_EQ(CameraPackets().size(), 1u);  // both sprites live in one atlas page
  EXPECT_EQ(CameraPackets()[0].indexCount, 60u);
  EXPECT_EQ(renderer.stats().sprites, 10);
  // A sprite with another program, in the middle of the order, splits the run.
  Add("Mid", red, 4).SetSharedMaterial(Material::Make("Unlit/Color"));
  ShaderLibrary::Global().RegisterSource("Model/Plain", "");
  auto& authored = Add("Authored", red, 5);
  authored.SetSharedMaterial(Material::Make("Model/Plain"));
  ASSERT_TRUE(Draw());
  const auto& p = CameraPackets();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].shader, &authored.sharedMaterial()->shader());
  EXPECT_EQ(p[1].material, authored.sharedMaterial().get());
  EXPECT_EQ(p[0].indexCount + p[2].indexCount, 66u);  // the built-in ones on either side
  ShaderLibrary::Global().Unregister("Model/Plain");
}

TEST_F(FrameRendererTest, PassesRunFromRenderTexturesThroughPostProcessToTheOverlays) {
  auto rt = RenderTexture::Make(8, 8);
  auto& second = scene.Create("Second").AddComponent<Camera>();
  second.targetTexture = rt;
  second.depth = 10;  // by depth it would come last; it fills a texture, so it goes first
  cam->postProcess.push_back(Material::Make("Unlit/Texture"));
  cam->postProcess.push_back(Material::Make("Unlit/Texture"));
  ASSERT_TRUE(Draw());
  const auto& passes = device.passes();
  // Clear, the texture's camera, the main camera into an intermediate, two copies.
  ASSERT_EQ(passes.size(), 5u);
  EXPECT_TRUE(passes[0].spec.clearColor);
  EXPECT_EQ(passes[0].spec.target, 0u);
  EXPECT_NE(passes[1].spec.target, 0u);
  EXPECT_NE(passes[2].spec.target, 0u);
  EXPECT_NE(passes[2].spec.target, passes[1].spec.target);
  EXPECT_NE(passes[3].spec.target, 0u);
  EXPECT_EQ(passes[4].spec.target, 0u);  // the last copy lands on the frame
  EXPECT_EQ(passes[4].packets.at(0).texture, device.TargetTexture(passes[3].spec.target));
  EXPECT_EQ(renderer.stats().cameras, 2);
}

TEST_F(FrameRendererTest, AnUnchangedFrameIsNotDrawnAgain) {
  auto& s = Add("S", Square("s", Color::Red()));
  auto mat = Material::Make("Sprites/Default");
  s.SetSharedMaterial(mat);
  ASSERT_TRUE(Draw());
  EXPECT_FALSE(Draw());
  EXPECT_FALSE(Draw());
  EXPECT_EQ(device.frames(), 1);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  auto code_made = std::make_shared<Texture2D>(2, 2);
  auto quad_mat = Material::Make("Unlit/Texture");
  quad_mat->SetMainTexture(code_made);
  GameObject& quad = Primitives::Create(scene, PrimitiveType::Quad);
  quad.GetComponent<MeshRenderer>()->SetSharedMaterial(quad_mat);
  ASSERT_TRUE(Draw());
  const Change changes[] = {
      {"a move",
       [&] {
         s.transform().SetPosition({0.5f, 0, 0});
       }},
      {"a tint", [&] { mat->SetColor(Color::Green()); }},
      {"pixels of a texture",
       [&] {
         code_made->SetPixel(0, 0, Color::Blue());
         code_made->Apply();
       }},
      {"the background", [&] { cam->backgroundColor = Color::Black(); }},
      {"anti-aliasing", [&] { QualitySettings::SetAntiAliasing(2); }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_TRUE(Draw()) << c.what;
    EXPECT_FALSE(Draw()) << c.what;
  }
  EXPECT_EQ(device.samples(), 2);
  // Forced, and at another size, it draws.
  h.Frame();
  EXPECT_TRUE(renderer.Draw(h.engine(), 100, 100, true));
  h.Frame();
  EXPECT_TRUE(renderer.Draw(h.engine(), 50, 100));
}

TEST_F(FrameRendererTest, TexturesAreMadeOnceAndDroppedWhenTheirSpritesAreGone) {
  // Scenes that make fresh sprites each time (a gradient per build) must not
  // grow the atlas or the device's textures without bound.
  for (int round = 0; round < 40; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 20; ++i) {
      SpriteRecipe r;
      r.width = r.height = 128;
      r.fill = Color(round / 40.f, i / 20.f, 0.5f);
      auto& sr = Add("S", Sprite::Make("s", r));
      made.push_back(&sr.gameObject());
    }
    Draw();
    for (GameObject* go : made) h.engine().Destroy(go, 0);
    for (int k = 0; k < 30; ++k) Draw();
    EXPECT_LE(renderer.resources().atlasPages(), FrameResources::kAtlasPages);
  }
  // Within a few seconds of frames, what is gone is dropped, and the atlas
  // pages it held are let go.
  for (int k = 0; k < 302; ++k) Draw();
  EXPECT_EQ(renderer.resources().atlasSprites(), 0u);
  EXPECT_EQ(renderer.resources().atlasPages(), 0);
  EXPECT_EQ(device.liveTextures(), 0);
  // A steady frame makes no texture.
  Add("S", Square("kept", Color::Red()));
  Draw();
  h.Frame();
  renderer.Draw(h.engine(), 100, 100, true);
  EXPECT_EQ(device.stats().texturesCreated, 0);
}

TEST_F(FrameRendererTest, AShaderNobodyRegisteredIsReportedOnceAndDrawnInTheErrorColour) {
  auto& s = Add("S", Square("s", Color::Red()));
  s.SetSharedMaterial(Material::Make("Nobody/Wrote"));
  LogCapture log;
  Draw();
  Draw();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(CameraPackets().at(0).builtin, BuiltinProgram::Error);
  // A replacement shader with a tag replaces only what carries the tag.
  ShaderLibrary::Global().RegisterSource("Model/Tagged", "", {{"Mask", "On"}});
  s.SetSharedMaterial(Material::Make("Model/Tagged"));
  cam->SetReplacementShader("Unlit/Color", "Mask");
  auto& plain = Add("Plain", Square("p", Color::Blue()), 1);
  (void)plain;
  Draw();
  const auto& p = CameraPackets();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].shader, nullptr);  // replaced: a built-in program
  EXPECT_EQ(p[1].builtin, BuiltinProgram::Sprite);
  ShaderLibrary::Global().Unregister("Model/Tagged");
}

}  // namespace
}  // namespace engine
