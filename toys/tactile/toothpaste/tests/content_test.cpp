// The authored tube, opened from the hub: one blend shape and one touch area
// per sector, the paste and shadow materials on their cut-off shaders, and a
// finger held on the tube squeezing paste out along the ribbon until the
// tube changes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"
#include "toys/tactile/base/kit/room_test.h"
#include "toys/tactile/toothpaste/content/toothpaste_scene.h"
#include "toys/tactile/toothpaste/paste_ribbon.h"
#include "toys/tactile/toothpaste/toothpaste.h"

namespace toys::toothpaste {
namespace {

using engine::GameObject;

class ToothpasteContent : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = kit::testing::OpenRoom(content::kSceneName);
    paste = Toothpaste::Instance.get();
    ASSERT_NE(paste, nullptr);
  }
  engine::Vector2 SectorOnScreen(int s) {
    GameObject* area = hub->Find("Sector" + std::to_string(s));
    EXPECT_NE(area, nullptr);
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(area->transform().position());
    return {p.x, p.y};
  }
  PasteRibbon* Ribbon(const char* name) {
    GameObject* go = hub->Find(name);
    return go ? go->GetComponent<PasteRibbon>() : nullptr;
  }
  std::unique_ptr<shell::hubtest::HubHarness> hub;
  Toothpaste* paste = nullptr;
};

TEST_F(ToothpasteContent, TheTubeHasAShapeAndATouchAreaPerSectorAndBothCutOffShaders) {
  ASSERT_EQ(paste->settori.size(), static_cast<size_t>(content::kSectors));
  ASSERT_TRUE(paste->_deformablemesh);
  EXPECT_EQ(paste->_deformablemesh->sharedMesh()->blendShapeCount(), content::kSectors);
  for (int s = 0; s < content::kSectors; ++s)
    EXPECT_NE(hub->Find("Sector" + std::to_string(s)), nullptr);
  EXPECT_EQ(paste->materialeDentifricio->shader(), content::kPasteShader);
  EXPECT_EQ(paste->materialeOmbra->shader(), content::kShadowShader);
  EXPECT_EQ(paste->materialeDentifricio->GetFloat("_CutOff"), 1);
  EXPECT_EQ(paste->materialeOmbra->GetFloat("_Cutoff"), 1);
  // Both shaders are registered and read their own cut-off's name.
  for (auto [shader, parameter] : {std::pair{content::kPasteShader, "uniform float _CutOff;"},
                                   std::pair{content::kShadowShader, "uniform float _Cutoff;"}}) {
    SCOPED_TRACE(shader);
    engine::ShaderLibrary::Entry entry;
    ASSERT_TRUE(engine::ShaderLibrary::Global().Find(shader, entry));
    std::string source, error;
    ASSERT_TRUE(engine::ShaderLibrary::ReadSource(entry, source, error)) << error;
    EXPECT_NE(source.find(parameter), std::string::npos);
  }
  ASSERT_NE(Ribbon("Paste"), nullptr);
  ASSERT_NE(Ribbon("PasteShadow"), nullptr);
  EXPECT_EQ(Ribbon("Paste")->shownShare(), 0);
}

TEST_F(ToothpasteContent, HoldingTheTubeSqueezesPasteOutAlongTheRibbonUntilTheTubeChanges) {
  auto& h = hub->shell().harness();
  // The sector at the nozzle pushes straight out.
  int last = content::kSectors - 1;
  h.PointerDown(SectorOnScreen(last));
  hub->Advance(1);
  EXPECT_LT(paste->settori[last], 100);
  EXPECT_GT(paste->pastaUscita, 0);
  EXPECT_GT(Ribbon("Paste")->shownShare(), 0);
  EXPECT_FLOAT_EQ(Ribbon("Paste")->shownShare(), Ribbon("PasteShadow")->shownShare());
  EXPECT_GT(paste->_deformablemesh->GetBlendShapeWeight(last), 0);
  h.PointerUp(SectorOnScreen(last));

  // Held sector by sector from the crimped end, the tube empties towards the
  // nozzle and is changed for a full one, the camera back in its place.
  float home_x = engine::Camera::main()->transform().position().x;
  for (int s = 0; s < content::kSectors && paste->adCount() == 0; ++s) {
    h.PointerDown(SectorOnScreen(s));
    h.RunUntil([&] { return paste->settori[s] == 0 || paste->adCount() > 0; }, 30);
    h.PointerUp(SectorOnScreen(s));
    hub->Frames(1);
  }
  EXPECT_EQ(paste->adCount(), 1);
  hub->Advance(1);
  EXPECT_FALSE(paste->isRecharging);
  EXPECT_LT(paste->pastaUscita, 20);
  EXPECT_LT(Ribbon("Paste")->shownShare(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Camera::main()->transform().position().x, home_x);
}

}  // namespace
}  // namespace toys::toothpaste
