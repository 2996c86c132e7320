// The authored trade as the app has it: at its build index, opened from the
// hub, a deal made with the buttons to its sweep and result panel, and a deal
// cancelled.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/toystrade/content/toystrade_scene.h"
#include "toys/physics/toystrade/controllers.h"
#include "toys/physics/toystrade/hand_events.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace toystrade {
namespace {

using engine::GameObject;

class ToysTradeContent : public ::testing::Test {
 protected:
  ToysTradeContent() : h(Options()) {}
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.build_list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
    o.screen_width = 540;
    o.screen_height = 960;
    return o;
  }
  void OpenFromHub() {
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
    h.Advance(7);
    ASSERT_TRUE(h.Press("ToysBtn"));
    h.Advance(0.6);
    ASSERT_TRUE(h.Press("Entry_ToysTrade"));
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == content::kSceneName; }, 3));
    h.Advance(0.6);
  }
  ToysManager& M() { return *ToysManager::Instance(); }
  int ShownPanel() {
    for (int i = 0; i < 3; ++i)
      if (M().Panels[i]->activeSelf()) return i;
    return -1;
  }
  // The toys on the table (tagged, above it and within its sides).
  int ToysOnTable() {
    int n = 0;
    h.engine().ForEachObject(
        [&](GameObject& go) {
          if (!go.CompareTag(pullhand::kToyTag)) return true;
          engine::Vector3 at = go.transform().position();
          n += at.y > -0.5f && at.x > -4.6f && at.x < 4.6f;
          return true;
        },
        false);
    return n;
  }

  engine::testing::Harness h;
};

TEST_F(ToysTradeContent, TheTradeStandsAtItsBuildIndex) {
  engine::BuildList list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  ASSERT_GT(list.size(), static_cast<size_t>(ToysManager::kSceneIndex));
  EXPECT_EQ(list[ToysManager::kSceneIndex].name, content::kSceneName);
}

TEST_F(ToysTradeContent, ADealMadeWithTheButtonsIsSweptAndItsPanelShows) {
  OpenFromHub();
  EXPECT_NE(h.engine().GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);
  ASSERT_TRUE(h.Press("ToyRocket"));
  h.Advance(0.2);
  EXPECT_EQ(M().PlayerScore, 5);
  // The computer, behind, answers with a toy of its own and gives the turn back.
  ASSERT_TRUE(h.RunUntil([&] { return M().OpponentScore > 0 && M().isPlayerTurn; }, 3));
  h.Advance(0.3);
  EXPECT_EQ(ToysOnTable(), 2);
  int d = M().PlayerScore - M().OpponentScore;
  ASSERT_TRUE(h.Press("AcceptButton"));
  // The player's gesture, the computer's acceptance, the sweep, the row's panel.
  ASSERT_TRUE(h.RunUntil([&] { return ShownPanel() >= 0; }, 5));
  EXPECT_EQ(ShownPanel(), ToysManager::RowFor(d).panel);
  EXPECT_TRUE(AIController::Instance()->isAiAccepted);
  EXPECT_FALSE(M().Walls->activeSelf());
  h.Advance(2.5);
  EXPECT_EQ(ToysOnTable(), 0) << "swept off the table";

  ASSERT_TRUE(h.Press("NewDealButton"));
  ASSERT_TRUE(h.RunUntil([&] { return ToysManager::Instance() && ShownPanel() < 0; }, 3));
  EXPECT_EQ(M().PlayerScore, 0);
}

TEST_F(ToysTradeContent, ACancelledDealShowsTheLastPanelAtOnce) {
  OpenFromHub();
  ASSERT_TRUE(h.Press("ToyBall"));
  ASSERT_TRUE(h.RunUntil([&] { return M().OpponentScore > 0 && M().isPlayerTurn; }, 3));
  h.Advance(0.3);
  ASSERT_TRUE(h.Press("CancelButton"));
  ASSERT_TRUE(h.RunUntil([&] { return ShownPanel() >= 0; }, 3));
  EXPECT_EQ(ShownPanel(), 2);
}

}  // namespace
}  // namespace toystrade
