// The authored grass-cutting scene, opened from the hub as in the app: the
// lawn is laid, a drag across it moves the mower and cuts what the head passes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/renderer.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/app_entries.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/grass/content/grass_scene.h"
#include "toys/tactile/grass/taglia_erba.h"

namespace toys::grass_content {
namespace {

class GrassContent : public ::testing::Test {
 protected:
  void OpenFromHub() {
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_GoFarming", kGrassSceneName,
                                            {.toysTab = true, .fillAds = false, .settle = 0}));
    toy = engine::FindObjectOfType<TagliaErba>();
    ASSERT_NE(toy, nullptr);
    ASSERT_TRUE(h->harness().RunUntil([&] { return toy->inizializzato; }, 3));
    h->Advance(0.6);
  }
  engine::Vector2 ScreenOf(float x, float z) {
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint({x, 0, z});
    return {p.x, p.y};
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  TagliaErba* toy = nullptr;
};

TEST_F(GrassContent, TheLawnIsLaidAndADragCutsTheBladesUnderTheHead) {
  engine::LogCapture log;
  OpenFromHub();
  EXPECT_GT(toy->numeroFili, 1300);
  EXPECT_LT(toy->numeroFili, 1700);
  EXPECT_EQ(toy->filiTagliati, 0);
  engine::Vector3 body = toy->mesh->position();
  h->harness().Drag(ScreenOf(-3, -3), ScreenOf(3, -3), 1.0);
  h->Frames(2);
  EXPECT_GT(toy->filiTagliati, 40);
  EXPECT_NE(toy->mesh->position(), body) << "the mower followed";
  EXPECT_NEAR(toy->cesoie->position().z, -3, 0.2f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// World text draws without depth, so it must come after the ground and the
// wide field behind it in the back-to-front order, or they paint over it.
TEST_F(GrassContent, TheScoreIsDrawnAfterTheGroundItStandsOver) {
  OpenFromHub();
  engine::DrawList list;
  list.Build(*engine::Camera::main(), h->engine().GetService<engine::RenderService>());
  int score = -1, ground = -1, field = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list.items()[i].renderer->gameObject().name();
    if (name == "ScrittaPunti") score = static_cast<int>(i);
    if (name == "Ground") ground = static_cast<int>(i);
    if (name == "Field") field = static_cast<int>(i);
  }
  ASSERT_GE(score, 0) << "the score is in view";
  ASSERT_GE(ground, 0);
  ASSERT_GE(field, 0);
  EXPECT_GT(score, ground);
  EXPECT_GT(score, field);
}

// On a phone narrower than 9:16 the camera widens its view, so every blade
// can still be reached with a finger.
TEST(GrassNarrowScreen, TheWholeLawnIsOnScreenAt9By20) {
  auto o = shell::testing::AppEntryOptions();
  o.screen_width = 864;
  o.screen_height = 1920;
  shell::testing::ShellHarness h(o);
  ASSERT_TRUE(shell::testing::OpenFromHub(h, "Entry_GoFarming", kGrassSceneName));
  auto* toy = engine::FindObjectOfType<TagliaErba>();
  ASSERT_TRUE(h.harness().RunUntil([&] { return toy->inizializzato; }, 3));
  h.Advance(0.6);
  engine::Camera* cam = engine::Camera::main();
  EXPECT_GT(cam->fieldOfView, 55.f);
  for (const engine::Transform* corner : {toy->angoloAltoSx.get(), toy->angoloBassoDx.get()}) {
    engine::Vector3 p = cam->WorldToScreenPoint(corner->position());
    EXPECT_GT(p.x, 0.f);
    EXPECT_LT(p.x, 864.f);
    EXPECT_GT(p.y, 0.f);
    EXPECT_LT(p.y, 1920.f);
  }
}

TEST_F(GrassContent, ContinueClosesTheMaintenancePanelAndTheBackKeyLeadsHome) {
  OpenFromHub();
  toy->maintenancePanel->SetActive(true);
  ASSERT_TRUE(h->harness().Press("ContinueButton"));
  h->Frame();
  EXPECT_FALSE(toy->maintenancePanel->activeSelf());
  h->harness().Back();
  ASSERT_TRUE(
      h->harness().RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
}

}  // namespace
}  // namespace toys::grass_content
