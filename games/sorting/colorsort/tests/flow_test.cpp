// The liquid game from the hub: menu, mode choice, play, completion, skips
// by rewarded ad, the end of a mode, and the ways home.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "games/sorting/colorsort/game_ui_color_sort.h"
#include "games/sorting/colorsort/menu_color_sort.h"
#include "games/sorting/colorsort/tests/colorsort_test_util.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/game_bar.h"

namespace colorsort::test {
namespace {

using fennix::GameManagerColorSort;
using GameColorSort::LevelCompletePanelColorSort;
using GameColorSort::ResourceManagerColorSort;
using GameColorSort::SharedUIManagerColorSort;
using shell::DataController;

bool OverlayLoaded() {
  return engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex) != nullptr;
}

std::string TextOf(const std::string& name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<none>";
}

class Flow : public ::testing::Test {
 protected:
  // Start-up, the hub, and the hub's colour-sort entry.
  void OpenFromHub(bool boot = true) {
    if (boot) h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 6));
    h.Frames(2);
    ASSERT_TRUE(h.Press("Entry_WaterSorting"));
    ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kMenuScene; }, 4));
    h.Advance(0.5);
  }

  // The play button, then a mode button; waits for the play scene.
  void StartMode(const std::string& button) {
    ASSERT_TRUE(h.Press("PlayButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Press(button));
    ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kPlayScene; }, 3));
    h.Advance(0.5);
  }

  // The interstitial on screen, closed; "" when none was shown.
  std::string CloseShownAd() {
    if (!h.shell().ads().ShownAdUnit()) return "";
    std::string placement = shell::AdManager::Instance()->adLocation;
    h.shell().ads().CloseAd();
    h.Frames(2);
    h.shell().FinishAllLoads();
    return placement;
  }

  ColorSortHarness h{true};
};

TEST_F(Flow, FromTheHubThroughAWonLevelToTheNext) {
  OpenFromHub();
  EXPECT_TRUE(OverlayLoaded());
  StartMode("EasyButton");
  EXPECT_EQ(GameManagerColorSort::LoadGameData.Level.no, 1);
  EXPECT_EQ(TextOf("LevelText"), " LEVEL 1");
  EXPECT_TRUE(GameColorSort::GamePlayPanelColorSort::Instance()->txtTutorial->activeSelf());
  EXPECT_TRUE(h.RunUntil(OverlayLoaded, 2.5));
  h.Advance(0.2);  // the overlay hides its options screen 0.1 s after it starts
  auto texts = h.shell().analytics().Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "progression Start _Game_ColorSorting_Easy_L1"),
            texts.end());

  // Easy level 1, poured to its end by taps.
  WinCounter wins;
  for (auto [from, to] : {std::pair{0, 3}, {2, 3}, {1, 2}, {1, 0}}) h.Pour(from, to);
  EXPECT_EQ(wins.count, 1);
  EXPECT_EQ(ResourceManagerColorSort::GetCompletedLevel(GameColorSort::GameModeColorSort::Easy), 1);
  EXPECT_EQ(DataController::LevelColorSortEasy(), 2);

  // The win effect, the panel, and an interstitial a second later.
  ASSERT_TRUE(
      h.RunUntil([] { return engine::GameObject::Find("LevelCompletePanel") != nullptr; }, 2));
  EXPECT_EQ(TextOf("LevelNumber"), " Level 1");
  h.Advance(1.5);
  EXPECT_EQ(CloseShownAd(), GameColorSort::UIManagerColorSort::kInterstitialPlacement);
  EXPECT_NE(TextOf("Toast"), "");

  ASSERT_TRUE(h.Press("ContinueButton"));
  ASSERT_TRUE(h.RunUntil([] { return TextOf("LevelText") == " LEVEL 2"; }, 3));
  EXPECT_FALSE(GameColorSort::GamePlayPanelColorSort::Instance()->txtTutorial->activeSelf());
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Playing);
}

TEST_F(Flow, ASkipNeedsTheRewardAndMovesLevelAndCounterTogether) {
  OpenFromHub();
  StartMode("NormalButton");
  ASSERT_EQ(h.Board()->Level.no, 1);

  // The ad closed before its reward: nothing changes.
  ASSERT_TRUE(h.Press("SkipButton"));
  h.Frames(2);
  ASSERT_TRUE(h.shell().ads().ShownAdUnit().has_value());
  CloseShownAd();
  h.Advance(1.0);
  EXPECT_EQ(h.Board()->Level.no, 1);
  EXPECT_EQ(DataController::LevelColorSortNormal(), 1);
  EXPECT_EQ(ResourceManagerColorSort::GetCompletedLevel(GameColorSort::GameModeColorSort::Normal),
            0);

  // Earned: the level counts as completed and the next one starts.
  ASSERT_TRUE(h.Press("SkipButton"));
  h.Frames(2);
  ASSERT_TRUE(h.shell().ads().EarnReward());
  CloseShownAd();
  ASSERT_TRUE(h.RunUntil([&] { return h.Board() && h.Board()->Level.no == 2; }, 3));
  EXPECT_EQ(ResourceManagerColorSort::GetCompletedLevel(GameColorSort::GameModeColorSort::Normal),
            1);
  EXPECT_EQ(DataController::LevelColorSortNormal(), 2);

  // The next visit resumes after the skipped level.
  ASSERT_TRUE(h.Press("MenuButton"));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("PauseMenuButton"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
  h.Frames(2);
  ASSERT_TRUE(h.Press("Entry_WaterSorting"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kMenuScene; }, 4));
  h.Advance(0.5);
  StartMode("NormalButton");
  EXPECT_EQ(h.Board()->Level.no, 2);
}

TEST_F(Flow, ACounterPastTheLastLevelOpensNoBoard) {
  h.Boot();
  DataController::SetLevelColorSortHard(10000);
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 6));
  h.Frames(2);
  ASSERT_TRUE(h.Press("Entry_WaterSorting"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kMenuScene; }, 4));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("PlayButton"));
  h.Advance(0.5);
  EXPECT_EQ(TextOf("LevelLine"), "Level 1");  // Easy's line comes first
  ASSERT_TRUE(h.Press("HardButton"));
  h.Advance(1.0);
  EXPECT_EQ(h.Active(), content::kMenuScene);
  EXPECT_EQ(LevelManagerColorSort::Instance(), nullptr);
  auto* popup = SharedUIManagerColorSort::PopUpPanel();
  ASSERT_TRUE(popup && popup->Showing());
  EXPECT_EQ(popup->MViewModel().Title, "Congratulations!");
  ASSERT_TRUE(h.Press("PopUpButton"));
  h.Advance(0.5);
  EXPECT_FALSE(popup->Showing());
  EXPECT_EQ(h.Active(), content::kMenuScene);
}

// A mode whose level file gave no levels: its line and the pop-up say the levels could not be
// loaded, and nothing starts.
TEST_F(Flow, AModeWithoutLevelsSaysTheyCouldNotBeLoadedAndStartsNothing) {
  engine::LogCapture log;
  h.Boot();
  {
    engine::Engine& e = h.harness().engine();
    engine::Scene& scene = e.CreateScene("Store");
    engine::Engine::BuildScope scope(e);
    auto& store = scene.Create("ResourceManager").AddComponent<ResourceManagerColorSort>();
    store._modeLvlAssets[3] = h.harness().dataDir() + "/missing-Expert.json";
  }
  OpenFromHub(false);
  ASSERT_TRUE(h.Press("PlayButton"));
  h.Advance(0.5);
  auto* panel = engine::GameObject::Find("GameModePanel")
                    ->GetComponent<MainMenuColorSort::GameModePanelColorSort>();
  ASSERT_TRUE(panel && panel->_modeLevelTxt[3]);
  EXPECT_EQ(panel->_modeLevelTxt[3]->text, "Not loaded");
  EXPECT_EQ(panel->_modeLevelTxt[0]->text, "Level 1");
  ASSERT_TRUE(h.Press("ExpertButton"));
  h.Advance(1.0);
  EXPECT_EQ(h.Active(), content::kMenuScene);
  auto* popup = SharedUIManagerColorSort::PopUpPanel();
  ASSERT_TRUE(popup && popup->Showing());
  EXPECT_EQ(popup->MViewModel().Title, sortkit::kLevelsNotLoadedTitle);
  EXPECT_EQ(popup->MViewModel().Message, sortkit::kLevelsNotLoadedMessage);
  EXPECT_TRUE(log.Contains("missing-Expert.json", engine::LogLevel::Error));
}

TEST_F(Flow, TheLastLevelOfAModeEndsWithTheMessageAndLeadsHome) {
  OpenFromHub();
  const int count = static_cast<int>(
      ResourceManagerColorSort::GetLevels(GameColorSort::GameModeColorSort::Easy).size());
  ASSERT_GT(count, 0);
  DataController::SetLevelColorSortEasy(count);
  StartMode("EasyButton");
  ASSERT_EQ(h.Board()->Level.no, count);
  // Skipped by a reward: no level follows, so the end-of-mode message.
  GameColorSort::GamePlayPanelColorSort::Instance()->SkipLevelDone();
  h.Advance(0.5);
  auto* popup = SharedUIManagerColorSort::PopUpPanel();
  ASSERT_TRUE(popup && popup->Showing());
  EXPECT_EQ(popup->MViewModel().Message, "You have successfully completed this Game Mode");
  EXPECT_EQ(DataController::LevelColorSortEasy(), count + 1);
  ASSERT_TRUE(h.Press("PopUpButton"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
}

TEST_F(Flow, GoingHomeKeepsTheGamesManagers) {
  OpenFromHub();
  StartMode("EasyButton");
  auto* manager = GameManagerColorSort::Instance();
  auto* store = ResourceManagerColorSort::Instance();
  auto* panels = SharedUIManagerColorSort::Instance();
  ASSERT_TRUE(manager && store && panels);
  // Home (through the pause panel) before the overlay's 2 s are up.
  ASSERT_FALSE(OverlayLoaded());
  ASSERT_TRUE(h.Press("MenuButton"));
  h.Advance(0.3);
  ASSERT_TRUE(h.Press("PauseMenuButton"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
  h.Advance(2.5);
  EXPECT_FALSE(OverlayLoaded());  // the late overlay add was not made over the hub
  EXPECT_EQ(GameManagerColorSort::Instance(), manager);
  EXPECT_EQ(ResourceManagerColorSort::Instance(), store);
  EXPECT_EQ(SharedUIManagerColorSort::Instance(), panels);
  for (const char* name : {"GameManagerColorSort", "ResourceManagerColorSort",
                           "SharedUIManagerColorSort", "AudioManagerColorSort"})
    EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;

  // A second visit keeps the same ones; the scene's own copies remove themselves.
  ASSERT_TRUE(h.Press("Entry_WaterSorting"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kMenuScene; }, 4));
  h.Frames(3);
  EXPECT_EQ(GameManagerColorSort::Instance(), manager);
  EXPECT_EQ(engine::FindObjectsOfType<GameManagerColorSort>(true).size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<ResourceManagerColorSort>(true).size(), 1u);

  // The overlay's own home button from the play scene keeps them too.
  StartMode("EasyButton");
  ASSERT_TRUE(h.RunUntil(OverlayLoaded, 2.5));
  h.Advance(0.2);
  ASSERT_TRUE(h.Press("btnHome"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
  h.Frames(2);
  EXPECT_EQ(GameManagerColorSort::Instance(), manager);
  EXPECT_EQ(ResourceManagerColorSort::Instance(), store);
  EXPECT_EQ(SharedUIManagerColorSort::Instance(), panels);
}

TEST_F(Flow, RestartReloadsTheLevelAtOnce) {
  OpenFromHub();
  StartMode("EasyButton");
  h.Pour(0, 3);
  h.shell().analytics().Clear();
  ASSERT_TRUE(h.Press("RestartButton"));
  h.Frames(2);
  ASSERT_EQ(h.Active(), content::kPlayScene);
  EXPECT_EQ(h.Board()->Level.no, 1);
  EXPECT_EQ(Layers(*h.Tube(3)).size(), 0u);  // the pour is undone by the reload
  EXPECT_FALSE(OverlayLoaded());
  EXPECT_TRUE(h.RunUntil(OverlayLoaded, 2.5));
  auto texts = h.shell().analytics().Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "progression Start _Game_ColorSorting_Easy_L1"),
            1);
}

TEST_F(Flow, PausePanelLeadsHomeAndClosesBehindItself) {
  OpenFromHub();
  StartMode("EasyButton");
  ASSERT_TRUE(h.Press("MenuButton"));
  h.Advance(0.5);
  auto* pause = SharedUIManagerColorSort::PausePanel();
  ASSERT_TRUE(pause && pause->Showing());
  // Closing leaves the game as it was.
  ASSERT_TRUE(h.Press("ResumeButton"));
  h.Advance(0.5);
  EXPECT_FALSE(pause->Showing());
  EXPECT_EQ(h.Active(), content::kPlayScene);

  ASSERT_TRUE(h.Press("MenuButton"));
  h.Advance(0.5);
  engine::LogCapture logs;
  ASSERT_TRUE(h.Press("PauseMenuButton"));
  EXPECT_TRUE(logs.Contains("Go to menu"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
  EXPECT_FALSE(pause->Showing());
  EXPECT_FALSE(logs.Contains("not in the build"));

  // A pause panel left open when the overlay's home button is used is closed too.
  ASSERT_TRUE(h.Press("Entry_WaterSorting"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == content::kMenuScene; }, 4));
  h.Advance(0.5);
  StartMode("EasyButton");
  pause->Show(false);
  shell::btnHome::GoHome();
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 5));
  EXPECT_FALSE(pause->Showing());
}

TEST_F(Flow, LevelCompleteMainMenuGoesToTheHub) {
  OpenFromHub();
  StartMode("EasyButton");
  h.Board()->OverTheGame();
  ASSERT_TRUE(
      h.RunUntil([] { return engine::GameObject::Find("LevelCompletePanel") != nullptr; }, 2));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("MainMenuButton"));
  ASSERT_TRUE(h.RunUntil([&] { return h.Active() == shell::kMainMenuSceneName; }, 3));
}

}  // namespace
}  // namespace colorsort::test
