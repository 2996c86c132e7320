// Materials: parameters, keywords, and shared versus own copies.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Covers what a material stores and who sees a change to it. Named values and keywords are written
// and read back. Two renderers given one shared material show that editing through a renderer
// first gives it a copy of its own. The last tests cover settings reached through static calls and
// the pixels of textures made in code.
TEST(Material, ParametersAndKeywords) {
  Material m("Custom/Slime");
  m.SetFloat("_CutOff", 0.25f);
  m.SetVector("_ImpactOrigin", {1, 2, 3, 0});
  m.SetColor(Color::Red());
  auto tex = std::make_shared<Texture2D>(4, 4);
  m.SetTexture("_MatCap", tex);
  m.EnableKeyword("_EMISSION");
  EXPECT_FLOAT_EQ(m.GetFloat("_CutOff"), 0.25f);
  // Reading a name that was not set gives zero and is not an error; HasProperty tells a missing
  // value from a stored zero.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.f);
  EXPECT_EQ(m.GetVector("_ImpactOrigin"), (Vector4{1, 2, 3, 0}));
  EXPECT_EQ(m.color(), Color::Red());
  EXPECT_EQ(m.GetTexture("_MatCap"), tex);
  EXPECT_TRUE(m.HasProperty("_MatCap"));
  EXPECT_FALSE(m.HasProperty("_ControlTime"));
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(m.unlit());
  EXPECT_TRUE(Material("Unlit/Color").unlit());
}

TEST(Material, ARendererCopiesItsSharedMaterialOnFirstEdit) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  auto shared = Material::Make();
  auto& a = *Primitives::Create(scene, PrimitiveType::Cube).GetComponent<MeshRenderer>();
  auto& b = *Primitives::Create(scene, PrimitiveType::Cube).GetComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  // The first call to material() copies the shared material and puts the copy in its place on this
  // renderer. That is why sharedMaterial() of a turns green below, while b keeps the white one.
  a.material().SetColor(Color::Green());
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(a.sharedMaterial()->color(), Color::Green());
  EXPECT_EQ(b.sharedMaterial(), shared);
  Material* own = &a.material();
  EXPECT_EQ(&a.material(), own);  // copied once
  // b has not asked for its own copy, so later edits of the shared material still reach it.
  shared->SetFloat("_ControlTime", 2);
  EXPECT_FLOAT_EQ(b.sharedMaterial()->GetFloat("_ControlTime"), 2);
}

TEST(Material, QualityAndLightingSettingsBelongToTheEngine) {
  testing::Harness h;
  QualitySettings::SetAntiAliasing(4);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  // 3 is not kept as a sample count and comes back as 2, whereas 4 above is kept.
  QualitySettings::SetAntiAliasing(3);
  EXPECT_EQ(QualitySettings::antiAliasing(), 2);
  RenderSettings::SetAmbientLight(Color::Gray());
  EXPECT_EQ(RenderSettings::ambientLight(), Color::Gray());
}

// Coordinates outside the 3 x 2 texture are harmless: a write is ignored and a read gives the
// clear colour. Pixels inside that were not written stay white.
TEST(Material, CodeMadeTexturesKeepTheirPixels) {
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color::Red());
  t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  t.SetPixel(5, 5, Color::Green());  // outside: ignored
  EXPECT_EQ(t.GetPixel(0, 0), Color::Red());
  // The tolerance leaves room for rounding when the alpha is stored.
  EXPECT_NEAR(t.GetPixel(2, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(t.GetPixel(1, 1), Color::White());
  EXPECT_EQ(t.GetPixel(9, 9), Color::Clear());
}

}  // namespace
}  // namespace engine
