// What the OpenGL device adds to the drawing model: multisampling, authored
// shaders (their errors, keywords and parameters), a camera's replacement
// shader, and steady frames that make no textures.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"
#include "platform/render_gl/gl_device.h"

namespace platform {
namespace {

using namespace engine;
using testing::Near;

class GlEffects : public ::testing::Test {
 protected:
  GlEffects() {
    testing::RegisterTestShaders();
    EXPECT_TRUE(backend.Open());
  }
  testing::Pixels Draw() { return testing::DrawFrame(h, backend); }
  engine::testing::Harness h{testing::Screen(100, 100)};
  Scene& scene = h.engine().CreateScene("T");
  HeadlessBackend backend;
};

TEST_F(GlEffects, MultisamplingGivesEdgesIntermediatePixelsFromTheNextFrame) {
  testing::OrthoCamera(scene, 5, Color::Black());
  GameObject& cube = Primitives::Create(scene, PrimitiveType::Cube);
  cube.transform().SetLocalScale({5, 5, 5});
  cube.transform().SetEulerAngles({0, 0, 20});  // edges across pixels
  cube.GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Make("Unlit/Color"));
  auto grey_edges = [](const testing::Pixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        float v = p.At(x, y).r;
        n += v > 0.1f && v < 0.9f;
      }
    return n;
  };
  EXPECT_EQ(grey_edges(Draw()), 0);  // geometry edges are hard without it
  QualitySettings::SetAntiAliasing(4);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  auto p = Draw();
  EXPECT_GT(grey_edges(p), 60);
  EXPECT_TRUE(Near(p.At(50, 50), Color::White()));
  QualitySettings::SetAntiAliasing(0);
  EXPECT_EQ(grey_edges(Draw()), 0);
}

TEST_F(GlEffects, AShaderThatDoesNotCompileIsLoggedWithItsLineAndDrawsTheErrorColour) {
  testing::OrthoCamera(scene, 5, Color::Black());
  auto& sr = scene.Create("Broken").AddComponent<SpriteRenderer>();
  sr.SetSprite(testing::Square("white", Color::White()));
  sr.SetSharedMaterial(Material::Make("Test/Broken"));
  LogCapture log;
  auto p = Draw();
  EXPECT_TRUE(log.Contains("platform/headless/tests/content/broken.glsl:10:", LogLevel::Error))
      << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_TRUE(Near(p.At(50, 50), Color{1, 0, 1}));
  // The frame loop goes on, and the failure is reported once.
  log.Clear();
  h.Frames(3);
  p = Draw();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(Near(p.At(50, 50), Color{1, 0, 1}));
  // So does a material naming a shader nobody registered.
  sr.SetSharedMaterial(Material::Make("Nobody/Wrote"));
  p = Draw();
  EXPECT_TRUE(log.Contains("no shader named \"Nobody/Wrote\"", LogLevel::Error));
  EXPECT_TRUE(Near(p.At(50, 50), Color{1, 0, 1}));
  // And one registered from a file that is not there.
  ShaderLibrary::Global().Register("Test/Gone", "platform/headless/tests/content/gone.glsl");
  sr.SetSharedMaterial(Material::Make("Test/Gone"));
  p = Draw();
  EXPECT_TRUE(log.Contains("tests/content/gone.glsl: does not exist", LogLevel::Error));
  EXPECT_TRUE(Near(p.At(50, 50), Color{1, 0, 1}));
  ShaderLibrary::Global().Unregister("Test/Gone");
}

TEST_F(GlEffects, KeywordsAreDefinesAndParametersAreUniforms) {
  ShaderLibrary::Global().RegisterSource("Test/Keyword", R"(
#ifdef VERTEX
void main() { gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0); }
#endif
#ifdef FRAGMENT
uniform vec4 _Tint;
uniform float _Level;
out vec4 color;
void main() {
#ifdef SHOW_RED
  color = vec4(1.0, 0.0, 0.0, 1.0);
#else
  color = vec4(_Tint.rgb * _Level, 1.0);
#endif
}
#endif
)");
  testing::OrthoCamera(scene, 5, Color::Black());
  auto& sr = scene.Create("S").AddComponent<SpriteRenderer>();
  sr.SetSprite(testing::Square("white", Color::White()));
  auto mat = Material::Make("Test/Keyword");
  mat->SetColor("_Tint", Color::Green());
  mat->SetFloat("_Level", 0.5f);
  sr.SetSharedMaterial(mat);
  EXPECT_TRUE(Near(Draw().At(50, 50), {0, 0.5f, 0}));
  mat->EnableKeyword("SHOW_RED");
  EXPECT_TRUE(Near(Draw().At(50, 50), Color::Red()));
  mat->DisableKeyword("SHOW_RED");
  mat->SetFloat("_Level", 1);
  EXPECT_TRUE(Near(Draw().At(50, 50), Color::Green()));
}

TEST_F(GlEffects, AReplacementShaderDrawsTheCamerasObjectsIntoAMask) {
  // A second camera renders one layer with the mask shader into a texture,
  // which a quad then shows: white where the object is, black around it.
  testing::OrthoCamera(scene, 5, Color::Blue());
  auto mask = RenderTexture::Make(20, 20);
  auto& mask_cam = scene.Create("Mask Camera").AddComponent<Camera>();
  mask_cam.orthographic = true;
  mask_cam.orthographicSize = 5;
  mask_cam.clearFlags = CameraClearFlags::SolidColor;
  mask_cam.backgroundColor = Color::Black();
  mask_cam.targetTexture = mask;
  mask_cam.cullingMask = 1u << 4;
  mask_cam.SetReplacementShader("Test/Mask");
  mask_cam.transform().SetPosition({100, 0, -10});
  auto& masked = scene.Create("Masked").AddComponent<SpriteRenderer>();
  masked.gameObject().SetLayer(4);
  masked.SetSprite(testing::Square("red", Color::Red()));
  masked.transform().SetPosition({100, 0, 0});
  masked.transform().SetLocalScale({5, 5, 1});  // half the mask camera's view
  GameObject& quad = Primitives::Create(scene, PrimitiveType::Quad);
  quad.transform().SetLocalScale({10, 10, 1});
  auto& mr = *quad.GetComponent<MeshRenderer>();
  mr.SetSharedMaterial(Material::Make("Unlit/Texture"));
  mr.material().SetMainTexture(mask);
  auto p = Draw();
  EXPECT_TRUE(Near(p.At(50, 50), Color::White(), 0.05f));  // the red sprite, as mask
  EXPECT_TRUE(Near(p.At(5, 5), Color::Black(), 0.05f));
  // With a tag, only objects whose shader carries it are replaced.
  mask_cam.SetReplacementShader("Test/Mask", "Mask");
  p = Draw();
  EXPECT_TRUE(Near(p.At(50, 50), Color::Red(), 0.05f));
}

TEST_F(GlEffects, ASteadyFrameMakesNoTextureAndAnUnchangedOneIsNotDrawnAgain) {
  testing::OrthoCamera(scene, 5, Color::Black());
  auto& sr = scene.Create("S").AddComponent<SpriteRenderer>();
  sr.SetSprite(testing::Square("red", Color::Red()));
  GameObject& canvas_go = scene.CreateUI("Canvas");
  canvas_go.AddComponent<Canvas>();
  GameObject& label = scene.CreateUI("Label", &canvas_go.transform());
  label.rectTransform()->SetSizeDelta({600, 200});
  Text& text = label.AddComponent<Text>();
  text.text = "Score 10";
  Draw();
  GlDevice& device = *backend.device();
  Draw();
  EXPECT_EQ(device.stats().texturesCreated, 0);
  EXPECT_TRUE(backend.stats().skipped);
  text.text = "Score 12";  // a new glyph goes into the atlas: an upload, not a texture
  Draw();
  EXPECT_FALSE(backend.stats().skipped);
  EXPECT_EQ(device.stats().texturesCreated, 0);
  EXPECT_GT(device.stats().textureUploads, 0);
  Draw();
  EXPECT_TRUE(backend.stats().skipped);
  sr.transform().SetPosition({1, 0, 0});
  auto p = Draw();
  EXPECT_FALSE(backend.stats().skipped);
  EXPECT_TRUE(Near(p.At(55, 50), Color::Red()));
}

}  // namespace
}  // namespace platform
