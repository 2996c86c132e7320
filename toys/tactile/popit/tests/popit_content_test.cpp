// The authored pop-it scene, opened from the hub as in the app: each set's
// shapes and pickers, presses reaching the 3D bubbles through the camera's
// raycaster, and the scene's own home button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/popit/bubble_popit.h"
#include "toys/tactile/popit/content/popit_catalog.h"
#include "toys/tactile/popit/content/popit_scene.h"
#include "toys/tactile/popit/game_manager_popit.h"
#include "toys/tactile/popit/popit_controller.h"

namespace toys::popit_content {
namespace {

using shell::DataController;

// Drives the authored scene the way a player does: from a hub button into the scene, then by
// picker buttons, taps and the ways home. Each test has to call OpenFromHub first, as that is what
// sets manager.
class PopItContent : public ::testing::Test {
 protected:
  // From the hub's Toys tab, the button of a set.
  void OpenFromHub(const std::string& button) {
    // Ads are left unfilled here; a test that needs them ready starts and loads them itself
    // afterwards.
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, button, kPopItSceneName,
                                            {.toysTab = true, .fillAds = false, .settle = 0.6}));
    manager = GameManagerPopIt::Instance();
    ASSERT_NE(manager, nullptr);
  }

  // Gives the one visible shape of the current set, or null when none is. It looks at
  // activeInHierarchy, so a shape under a hidden parent does not count, and a second visible shape
  // fails the test.
  engine::GameObject* Shown() {
    engine::GameObject* shown = nullptr;
    for (auto& shape : manager->CurrentSet()->Shapes) {
      if (!shape->activeInHierarchy()) continue;
      EXPECT_EQ(shown, nullptr) << "two shapes shown";
      shown = shape.get();
    }
    return shown;
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  GameManagerPopIt* manager = nullptr;
};

TEST_F(PopItContent, EachHubButtonShowsItsSetAndEveryPickerButtonShowsAShapeOfIt) {
  struct Case {
    const char* button;
    int set;
    const char* type;
  };
  const Case cases[] = {{"Entry_PopItAnimals", 0, "_Animals_"},
                        {"Entry_PopitVessels", 1, "_Vessels_"},
                        {"Entry_PopitFood", 2, "_Food_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Made before the scene opens, so the error count at the end of the round covers building the
    // scene as well as every picker press.
    engine::LogCapture log;
    OpenFromHub(c.button);
    // Has to hold before going on, because the same number indexes PopItSets() for the expected
    // shapes.
    ASSERT_EQ(manager->popItGameindex, c.set);
    EXPECT_EQ(manager->type, c.type);
    const SetDef& def = PopItSets()[c.set];
    PopItGamesData* set = manager->CurrentSet();
    ASSERT_EQ(set->Shapes.size(), def.shapes.size());
    // One badge fewer than there are shapes, as the first shape has none: a set of three shapes
    // would have two.
    EXPECT_EQ(set->ADImages.size(), def.shapes.size() - 1);
    EXPECT_TRUE(set->popItParent->activeSelf());
    EXPECT_TRUE(set->SelectionScrollView->activeInHierarchy());
    for (size_t s = 0; s < manager->popItGamesData.size(); ++s) {
      if (static_cast<int>(s) == c.set) continue;
      EXPECT_FALSE(manager->popItGamesData[s].SelectionScrollView->activeSelf());
    }
    EXPECT_EQ(Shown(), set->Shapes[0].get());

    // Both kinds in every set.
    bool blend = false, objects = false;
    for (auto& shape : set->Shapes) {
      blend |= shape->GetComponent<PopItController>() != nullptr;
      objects |= shape->GetComponent<MyTrySupportOn3D>() != nullptr;
    }
    EXPECT_TRUE(blend && objects);

    // Every picker button, once its shape is open, shows the shape of its name.
    for (const ShapeDef& shape : def.shapes) DataController::Instance()->SetUnlockPopIt(shape.name);
    for (const ShapeDef& shape : def.shapes) {
      ASSERT_TRUE(h->harness().Press(ShapeButtonName(shape.name))) << shape.name;
      h->Frame();
      ASSERT_NE(Shown(), nullptr) << shape.name;
      EXPECT_EQ(Shown()->name(), shape.name);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Starts the app afresh, so the next set is again opened from the hub and not from inside this
    // scene. It leaves manager stale until OpenFromHub sets it again.
    h->Restart();
  }
}

TEST_F(PopItContent, ATapOnABlendBubbleReachesItThroughTheCamerasRaycaster) {
  OpenFromHub("Entry_PopItAnimals");
  const std::string blend = PopItSets()[0].shapes[1].name;  // the cat, free in the scene
  ASSERT_TRUE(h->harness().Press(ShapeButtonName(blend)));
  h->Frame();
  auto* popit = Shown()->GetComponent<PopItController>();
  ASSERT_NE(popit, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const auto& bubbles = popit->NutsData[0].skinnedMeshRenderers;
  // The loop below indexes bubbles 0 and 1, so the side must have at least two.
  ASSERT_GE(bubbles.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The bubble's world position is turned into a screen point and tapped there, so the press has
    // to find the bubble's collider through the camera.
    engine::Vector3 at = cam->WorldToScreenPoint(bubbles[i]->transform().position());
    h->harness().Tap({at.x, at.y});
    // Long enough for both the press-in and the settle to reach 100. Two bubbles do not complete a
    // larger side, and the count is checked after each.
    h->Advance(0.4);
    EXPECT_EQ(popit->blendIndexCount, i + 1);
    EXPECT_FLOAT_EQ(bubbles[i]->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(bubbles[i]->GetBlendShapeWeight(1), 100);
  }
}

TEST_F(PopItContent, ATapOnAnObjectBubbleTakesItDown) {
  // Relies on the first shape of this set, the one shown on entry, being a pop-it of bubble
  // objects; the assertion below stops the test if it is not.
  OpenFromHub("Entry_PopitFood");
  auto* support = Shown()->GetComponent<MyTrySupportOn3D>();
  ASSERT_NE(support, nullptr);
  ASSERT_FALSE(support->MatRef.empty());
  engine::Camera* cam = engine::Camera::main();
  engine::Vector3 at = cam->WorldToScreenPoint(support->MatRef[0]->transform().position());
  h->harness().Tap({at.x, at.y});
  h->Advance(0.3);
  EXPECT_EQ(support->RemainingBubbles, 1);
  // IsPlay on the bubble's animator is its down state, so it must be true once the tap is handled.
  EXPECT_TRUE(support->BubbleSplashedImages[0]->GetBool("IsPlay"));
}

TEST_F(PopItContent, TheScenesHomeButtonLeadsToTheHubWithNoAd) {
  OpenFromHub("Entry_PopitVessels");
  // Ads are started and loaded before the button is pressed, so the absence of one at the end is
  // not merely due to an empty slot.
  h->StartAds();
  h->FinishAllLoads();
  ASSERT_TRUE(h->harness().Press("PopItHomeButton"));
  // Leaving goes through a transition, so the test waits up to 4 s for the hub to become the
  // active scene.
  ASSERT_TRUE(
      h->harness().RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
  EXPECT_FALSE(h->ads().ShownAdUnit().has_value());
}

TEST_F(PopItContent, TheBackKeyLeadsHome) {
  OpenFromHub("Entry_PopitFood");
  h->harness().Back();
  ASSERT_TRUE(
      h->harness().RunUntil([&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
}

}  // namespace
}  // namespace toys::popit_content
