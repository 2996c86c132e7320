// The pop-it scene's start, shape choice, unlocks and way home.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "shell/data_controller.h"
#include "toys/tactile/popit/tests/popit_fixture.h"

namespace toys::popittest {
namespace {

using shell::DataController;

// Loads the pop-it scene in the shell harness and checks the set and shape it starts with, the
// unlocks kept in DataController, the ads asked for and the events sent. Authored Values are set
// before the scene loads, and time moves only by Frame, Frames and Advance, so each expectation
// holds at a known moment. The first test builds its own harness for each row; the others work
// through the fixture's h and manager after Open.
class PopItScene : public PopItTest {};

// The hub's choice gives the set and its text; any other value keeps the
// scene's own. The first shape is stored open and named in the event.
TEST_F(PopItScene, TheHubsChoiceGivesTheSetItsTypeAndTheStartEvent) {
  // The authored set is 1 in each row, so the Vessels row and the fallback rows expect the same
  // set and only the type text tells them apart. "popit food" differs from "Popit Food" in case
  // alone and falls back, which pins a case-sensitive match.
  struct Case {
    const char* stored;
    int set;
    const char* type;
  } cases[] = {{"PopIt Animals", 0, "_Animals_"},
               {"Popit Vessels", 1, "_Vessels_"},
               {"Popit Food", 2, "_Food_"},
               {"popit food", 1, "_Authored_"},
               {"", 1, "_Authored_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Values().authoredSet = 1;
    shell::testing::ShellHarness run(PopItOptions());
    run.Boot();
    run.Frames(2);
    // The choice goes in after boot but before the load, because the scene picks its set while it
    // starts.
    DataController::SetPopItType(c.stored);
    engine::SceneManager::LoadScene(kPopItIndex, engine::LoadSceneMode::Single);
    run.Frames(2);
    GameManagerPopIt* m = GameManagerPopIt::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->popItGameindex, c.set);
    EXPECT_EQ(m->type, c.type);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(m->popItGamesData[s].popItParent->activeSelf(), s == c.set);
      EXPECT_EQ(m->popItGamesData[s].SelectionScrollView->activeSelf(), s == c.set);
    }
    EXPECT_EQ(m->PopItname, ObjectName(c.set));
    EXPECT_TRUE(DataController::Instance()->GetUnlockPopIt(ObjectName(c.set)));
    EXPECT_TRUE(m->popItGamesData[c.set].Shapes[0]->activeSelf());
    EXPECT_FALSE(m->popItGamesData[c.set].Shapes[1]->activeSelf());
    // The type text brings its own underscores, so the Vessels row gives "PopitType__Vessels_" and
    // then the object name. Comparing the whole list also rules out a second event.
    EXPECT_EQ(run.DesignEvents(),
              (std::vector<std::string>{std::string("PopitType_") + c.type + ObjectName(c.set)}));
  }
}

TEST_F(PopItScene, AShapeMarkedFreeIsStoredOpenForGoodAndLosesItsBadge) {
  // Index 0 of these flags and of ADImages belongs to BlendName and index 1 to ThirdName; the
  // shape that is open from the start is not counted.
  Values().freeShapes = {false, true};
  Open("Popit Vessels");
  PopItGamesData& set = *manager->CurrentSet();
  EXPECT_TRUE(DataController::Instance()->GetUnlockPopIt(ThirdName(1)));
  EXPECT_FALSE(DataController::Instance()->GetUnlockPopIt(BlendName(1)));
  EXPECT_TRUE(set.ADImages[0]->activeSelf());
  EXPECT_FALSE(set.ADImages[1]->activeSelf());
  EXPECT_FALSE(DataController::Instance()->GetUnlockPopIt(ThirdName(0))) << "only the shown set";

  // Still open on a later visit where the scene no longer marks it free.
  Values().freeShapes = {false, false};
  engine::SceneManager::LoadScene(kPopItIndex, engine::LoadSceneMode::Single);
  h.Frames(2);
  // A Single load replaces the scene, so the manager from the first visit must not be used again.
  manager = GameManagerPopIt::Instance();
  EXPECT_FALSE(manager->CurrentSet()->ADImages[1]->activeSelf());
  manager->SelectShape(ThirdName(1));
  EXPECT_TRUE(Shape(ThirdName(1))->activeSelf());
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
}

TEST_F(PopItScene, ALockedShapeAsksForTheRewardedAdAndTheRewardSelectsItALittleLater) {
  Open();
  // Drops the start event, so the empty check at the end sees only what the selection sends.
  h.analytics().Clear();
  manager->SelectShape(BlendName(0));
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockPopit");
  EXPECT_TRUE(Shape(ObjectName(0))->activeSelf()) << "nothing changes before the reward";
  EXPECT_FALSE(Shape(BlendName(0))->activeSelf());

  h.ads().EarnReward();
  h.Frame();
  EXPECT_FALSE(DataController::Instance()->GetUnlockPopIt(BlendName(0)));
  // The two steps bracket the delay: still locked 0.25 s after the reward frame, open by 0.35 s.
  h.Advance(0.25);
  EXPECT_FALSE(Shape(BlendName(0))->activeSelf());
  h.Advance(0.1);
  EXPECT_TRUE(DataController::Instance()->GetUnlockPopIt(BlendName(0)));
  EXPECT_TRUE(Shape(BlendName(0))->activeSelf());
  EXPECT_FALSE(Shape(ObjectName(0))->activeSelf());
  EXPECT_FALSE(manager->CurrentSet()->ADImages[0]->activeSelf());
  EXPECT_TRUE(manager->CurrentSet()->ADImages[1]->activeSelf());
  EXPECT_TRUE(h.DesignEvents().empty()) << "no event on selection";
}

TEST_F(PopItScene, AnAdClosedEarlyLeavesTheShapeLocked) {
  Open();
  manager->SelectShape(ThirdName(0));
  h.ads().CloseAd();
  // Longer than the delay after a reward, so a late unlock would show here.
  h.Advance(0.5);
  EXPECT_FALSE(DataController::Instance()->GetUnlockPopIt(ThirdName(0)));
  EXPECT_TRUE(Shape(ObjectName(0))->activeSelf());
}

TEST_F(PopItScene, AShapeNameOfNoShapeHidesEveryShapeWithALoggedError) {
  Open();
  engine::LogCapture log;
  // "Nothing" is stored as unlocked and "Unknown" is not, so both the open and the locked path
  // must end in the error.
  DataController::Instance()->SetUnlockPopIt("Nothing");
  for (const char* name : {"Nothing", "Unknown"}) {
    manager->SelectShape(name);
    for (auto& shape : manager->CurrentSet()->Shapes) EXPECT_FALSE(shape->activeSelf());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  h.Frame();
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value()) << "no ad for a shape that does not exist";
  manager->SelectShape(ObjectName(0));
  EXPECT_TRUE(Shape(ObjectName(0))->activeSelf());
}

TEST_F(PopItScene, HomeLeadsThroughTheTransitionToTheHubWithNoInterstitial) {
  Open();
  manager->Home();
  // One frame is enough to reach the transition scene; the hub follows within the 1.6 s below.
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), shell::kHomeTransitionName);
  EXPECT_EQ(h.engine().GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
  h.Advance(1.6);
  EXPECT_EQ(h.ActiveSceneName(), shell::kMainMenuSceneName);
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
}

}  // namespace
}  // namespace toys::popittest
