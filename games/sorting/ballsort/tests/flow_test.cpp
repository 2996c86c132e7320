// The ball-sort game's scenes and flow, played through the shell's harness:
// the run-long services with scripted ads and recording analytics, the
// game's three authored scenes, and stand-ins for the hub's transition and
// overlay scenes at their build indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "games/sorting/ballsort/board.h"
#include "games/sorting/ballsort/content/ballsort_scenes.h"
#include "games/sorting/ballsort/game_manager.h"
#include "games/sorting/ballsort/in_game_ui.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace {

using engine::Prefs;
using engine::SceneManager;
using Game::LevelManager;
namespace content = ballsort::content;

// Entry i of this list gets build index i + 2, because two indices come before it. The empty
// entries pad the list until the transition scene lands on kHomeTransitionIndex: for an index of
// 10, padding would stop at 8 entries. The overlay follows directly, so its index has to be one
// higher. A scene added here uses up one padding entry and moves nothing behind the padding.
shell::testing::ShellHarnessOptions Options() {
  shell::testing::ShellHarnessOptions o;
  o.scenes.push_back({content::kSplashSceneName, content::BuildBallSortSplash});
  o.scenes.push_back({content::kMenuSceneName, content::BuildBallSortMenu});
  o.scenes.push_back({content::kPlaySceneName, content::BuildBallSortMain});
  while (o.scenes.size() + 2 < static_cast<size_t>(shell::kHomeTransitionIndex))
    o.scenes.push_back({"", {}});
  o.scenes.push_back({shell::kHomeTransitionName, {}});
  o.scenes.push_back({shell::kGameBarOverlayName, {}});
  return o;
}

class Flow : public ::testing::Test {
 protected:
  Flow() : h(Options()) {
    h.Boot();
    h.Frame();
  }
  // LevelCompleted is static and outlives the fixture, while a test's listener may capture its
  // local counter by reference. Removing the listeners here keeps a later test's win from calling
  // into a dead stack frame.
  ~Flow() override { LevelManager::LevelCompleted.RemoveAllListeners(); }

  bool Press(const std::string& name) { return h.harness().Press(name); }

  // Opens the menu as the hub does (the scene, then the overlay on top) and
  // answers the consent panel when it asks.
  void OpenMenu() {
    SceneManager::LoadScene(content::kMenuSceneName);
    // The overlay has to come second and additively; a plain scene load after it would drop it
    // again.
    SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
    h.Frame();
    if (Game::ConsentPanel* consent = Game::SharedUIManager::ConsentPanel();
        consent && consent->Showing()) {
      // A failed ASSERT in a helper leaves the helper and not the test, so the test's own checks
      // still run afterwards.
      ASSERT_TRUE(Press("ConsentYes"));
      h.Advance(0.5);
    }
  }

  // From the menu: Play, then the mode's button; waits for the play scene.
  void StartMode(const std::string& mode_button) {
    ASSERT_TRUE(Press("PlayButton"));
    h.Advance(0.5);
    // This proves that the button could be pressed, not that a level started. A refused mode
    // passes here as well, so callers check the active scene themselves.
    ASSERT_TRUE(Press(mode_button));
    h.Advance(1.0);
  }

  // Past the first-time tutorial panel, when it shows.
  void CloseTutorial() {
    // Press returns false when the button cannot be pressed, which here just means that no
    // tutorial panel is up, so the call is harmless on any level.
    if (Press("TutorialOk")) h.Advance(0.5);
  }

  // Needs a loaded play scene. The board is looked up on every call because Continue and Restart
  // bring in a new one; do not keep the reference across a scene load.
  LevelManager& Board() {
    LevelManager* board = LevelManager::Instance();
    EXPECT_NE(board, nullptr);
    return *board;
  }

  // Aims at slot 1, the second from the bottom, which is a position inside the tube even when the
  // tube holds no ball. The tap goes through the main camera and the input system, as a player's
  // would.
  void TapTube(int i) {
    Game::Holder* tube = Board().holders().at(static_cast<size_t>(i)).get();
    engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(tube->GetBallPosition(1));
    h.harness().Tap({screen.x, screen.y});
  }

  // Counts the loaded copies instead of asking whether one exists, so an overlay loaded twice
  // shows up as 2.
  int OverlayCount() {
    int n = 0;
    for (engine::Scene* s : h.engine().loadedScenes()) n += s->name() == shell::kGameBarOverlayName;
    return n;
  }

  // Matches the whole text and counts from the start of the run, so a level started and then
  // restarted gives 2.
  int Count(const std::string& text) {
    auto texts = h.analytics().Texts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }

  shell::testing::ShellHarness h;
};

// The ten taps that solve the tutorial level (Easy level 1), by tube.
constexpr int kTutorialTaps[10] = {0, 1, 0, 2, 3, 2, 0, 1, 0, 3};

TEST_F(Flow, APlayedLevelIsWonOnceAndTheModeResumesAtTheNextLevel) {
  int completions = 0;
  LevelManager::LevelCompleted.AddListener([&] { ++completions; });
  OpenMenu();
  EXPECT_EQ(Game::UIManager::IsFirstTime(), true);
  StartMode("EasyButton");
  ASSERT_EQ(h.ActiveSceneName(), content::kPlaySceneName);
  EXPECT_EQ(Board().GetLevel().no, 1);
  EXPECT_EQ(Count("progression Start _Game_BallSorting_Easy_L1"), 1);
  // Starting a mode ends the first time; no win is needed for it, as no ball has been moved yet.
  EXPECT_FALSE(Game::UIManager::IsFirstTime());
  CloseTutorial();

  // The taps pair up into five moves: 0 to 1, 0 to 2, 3 to 2, 0 to 1 and 0 to 3. No waiting is
  // needed between them, since the board takes taps while a ball is still in flight.
  for (int tube : kTutorialTaps) TapTube(tube);
  EXPECT_EQ(completions, 1);
  // The counter names the level to play next and the record the highest level completed, so
  // winning level 1 stores 2 and 1.
  EXPECT_EQ(Prefs::GetInt("levelballsorteasy", 0), 2);
  EXPECT_EQ(Prefs::GetInt("Easy_Level_Complete", 0), 1);
  EXPECT_EQ(Count("progression Complete _Game_BallSorting_Easy_L1"), 1);

  // The completion sequence, then Continue opens level 2 with the overlay back on top.
  h.Advance(1.0);
  ASSERT_TRUE(Press("ContinueButton"));
  h.Advance(1.0);
  EXPECT_EQ(Board().GetLevel().no, 2);
  EXPECT_EQ(Count("progression Start _Game_BallSorting_Easy_L2"), 1);
  // Waits past the overlay's delayed return, so that a second copy would be counted too.
  h.Advance(2.0);
  EXPECT_EQ(OverlayCount(), 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(Flow, ASkipAdvancesOnlyWhenTheRewardIsEarnedAndTheNextVisitResumesAfterIt) {
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  Prefs::SetInt("levelballsortnormal", 5);
  OpenMenu();
  StartMode("NormalButton");
  CloseTutorial();
  ASSERT_EQ(Board().GetLevel().no, 5);

  ASSERT_TRUE(Press("SkipButton"));
  ASSERT_TRUE(h.ads().ShownAdUnit().has_value());
  // Closing the ad without a reward must leave the board, the counter and the record as they were.
  h.ads().CloseAd();  // closed before the reward
  h.Advance(1.0);
  EXPECT_EQ(Board().GetLevel().no, 5);
  EXPECT_EQ(Prefs::GetInt("levelballsortnormal", 0), 5);
  EXPECT_EQ(Prefs::GetInt("Normal_Level_Complete", 0), 0);

  // The first ad has been used up, so pending loads are finished to give the second Skip an ad to
  // show.
  h.FinishAllLoads();
  ASSERT_TRUE(Press("SkipButton"));
  ASSERT_TRUE(h.ads().ShownAdUnit().has_value());
  h.ads().EarnReward();
  h.ads().CloseAd();
  h.Advance(1.0);
  // A skipped level counts as completed: the record rises from 0 to 5 and the counter from 5 to 6,
  // just as a win would store them.
  EXPECT_EQ(Prefs::GetInt("Normal_Level_Complete", 0), 5);
  EXPECT_EQ(Prefs::GetInt("levelballsortnormal", 0), 6);
  EXPECT_EQ(Board().GetLevel().no, 6);

  // Home, and back through the hub: the mode opens at the level after the skipped one.
  shell::btnHome::GoHome();
  h.Advance(0.5);
  OpenMenu();
  StartMode("NormalButton");
  EXPECT_EQ(Board().GetLevel().no, 6);
}

struct CounterCase {
  int counter;
  bool starts;  // a level is started
  // Here -1 stands for the mode's last level, whose number the test takes from the size of the
  // level list. The cases that start nothing carry an unused 0.
  int level;    // the level started
};

class ModeButton : public Flow, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(ModeButton, StartsTheCounterLevelAndNeverAnEmptyBoard) {
  const CounterCase c = GetParam();
  Prefs::SetInt("levelballsorthard", c.counter);
  OpenMenu();
  // The level store comes with the menu scene, so the levels can be asked for only after OpenMenu.
  const int last = static_cast<int>(Game::ResourceManager::GetLevels(Game::GameMode::Hard).size());
  ASSERT_GT(last, 0);
  StartMode("HardButton");
  if (c.starts) {
    ASSERT_EQ(h.ActiveSceneName(), content::kPlaySceneName);
    EXPECT_EQ(Board().GetLevel().no, c.level == -1 ? last : c.level);
    EXPECT_FALSE(Board().holders().empty());
    return;
  }
  // Every level done: the end-of-mode message, and the menu stays.
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  Game::PopUpPanel* popup = Game::SharedUIManager::PopUpPanel();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Showing());
  EXPECT_EQ(popup->MViewModel().Title, "Congratulations!");
  ASSERT_TRUE(Press("PopUpButton0"));
  h.Advance(0.5);
  EXPECT_FALSE(popup->Showing());
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);
}

// Counters below 1 fall back to level 1. The pair 150 and 151 sits on either side of the end of
// the Hard list and has to be changed together with the number of Hard levels.
INSTANTIATE_TEST_SUITE_P(Counters, ModeButton,
                         ::testing::Values(CounterCase{1, true, 1}, CounterCase{0, true, 1},
                                           CounterCase{-3, true, 1}, CounterCase{150, true, -1},
                                           CounterCase{151, false, 0}, CounterCase{9999, false, 0}),
                         [](const ::testing::TestParamInfo<CounterCase>& info) {
                           int c = info.param.counter;
                           // Test names may not contain a minus sign, so -3 becomes CounterMinus3.
                           return (c < 0 ? "CounterMinus" : "Counter") +
                                  std::to_string(c < 0 ? -c : c);
                         });

TEST_F(Flow, TheMenuGreetsANewPlayerUntilTheFirstWin) {
  OpenMenu();
  engine::GameObject* hint = engine::GameObject::Find("NewPlayerHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeSelf());
  ASSERT_TRUE(Press("HintOk"));
  EXPECT_FALSE(hint->activeSelf());

  // The stored value is 0, so the hint has to go by the presence of the key and not by a nonzero
  // value.
  Prefs::SetInt(LevelManager::kTutorialKey, 0);  // as the first win stores it
  shell::btnHome::GoHome();
  h.Advance(0.5);
  OpenMenu();
  hint = engine::GameObject::Find("NewPlayerHint");
  EXPECT_EQ(hint, nullptr) << "the hint is inactive, so not found";
}

TEST_F(Flow, ThePlaySceneOpenedWithoutAChosenLevelPlaysTheModesCurrentLevel) {
  Prefs::SetInt("levelballsorteasy", 3);
  // LoadGameData is static and may still hold the level of an earlier test. Once it is cleared,
  // the board has to find its level from the stored counter, here Easy's 3.
  MyGame::GameManager::LoadGameData = {};
  SceneManager::LoadScene(content::kPlaySceneName);
  h.Frame();
  EXPECT_EQ(Board().GetLevel().no, 3);
  EXPECT_FALSE(Board().holders().empty());
  EXPECT_EQ(Board().CurrentState(), LevelManager::State::Playing);
}

TEST_F(Flow, LeavingThroughHomeDestroysTheKeptManagersAndTheNextVisitMakesThemAgain) {
  OpenMenu();
  StartMode("EasyButton");
  ASSERT_NE(MyGame::GameManager::Instance(), nullptr);
  ASSERT_NE(Game::ResourceManager::Instance(), nullptr);
  ASSERT_NE(Game::SharedUIManager::Instance(), nullptr);

  shell::btnHome::GoHome();
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), shell::kHomeTransitionName);
  EXPECT_EQ(MyGame::GameManager::Instance(), nullptr);
  EXPECT_EQ(Game::ResourceManager::Instance(), nullptr);
  EXPECT_EQ(Game::SharedUIManager::Instance(), nullptr);
  // A null Instance does not prove that the object is gone, so the objects are looked up by name
  // as well.
  for (const char* name : {"GameManager", "ResourceManager", "SharedUIManager"})
    EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name;

  // Loaded directly, because OpenMenu would answer the consent panel that is checked below. The
  // panel asks again although the first visit answered it, since the new managers start afresh.
  SceneManager::LoadScene(content::kMenuSceneName);
  h.Frame();
  EXPECT_NE(Game::ResourceManager::Instance(), nullptr);
  EXPECT_FALSE(Game::ResourceManager::GetLevels(Game::GameMode::Easy).empty());
  ASSERT_NE(Game::SharedUIManager::ConsentPanel(), nullptr);
  EXPECT_TRUE(Game::SharedUIManager::ConsentPanel()->Showing());
}

TEST_F(Flow, WinningTheLastLevelOfAModeCongratulatesAndLeadsToTheHub) {
  const int last = 150;
  Prefs::SetInt("levelballsorteasy", last);
  OpenMenu();
  StartMode("EasyButton");
  CloseTutorial();
  ASSERT_EQ(Board().GetLevel().no, last);
  // Guards the fixed 150: if Easy gains levels, the test stops here instead of failing later at
  // the message.
  ASSERT_FALSE(Game::ResourceManager::HasLevel(Game::GameMode::Easy, last + 1));
  // Calling the win directly saves solving level 150. The counter then stands at 151, past the
  // end, the same state in which a mode button refuses to start.
  Board().OverTheGame();  // the win, as the last move makes it
  EXPECT_EQ(Prefs::GetInt("levelballsorteasy", 0), last + 1);
  h.Advance(1.0);
  ASSERT_TRUE(Press("ContinueButton"));
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), content::kPlaySceneName);
  Game::PopUpPanel* popup = Game::SharedUIManager::PopUpPanel();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->MViewModel().Message, "You have successfully Completed this Game Mode");
  // In the menu this button just closes the message; after the last win it also leaves the play
  // scene for the hub, which destroys the kept managers.
  ASSERT_TRUE(Press("PopUpButton0"));
  h.Frames(3);
  EXPECT_EQ(h.ActiveSceneName(), shell::kHomeTransitionName);
  EXPECT_EQ(Game::ResourceManager::Instance(), nullptr);
}

// A mode whose level file gave no levels says the levels could not be loaded and starts
// nothing; a stored counter below 1 starts the mode at level 1, with a warning.
TEST_F(Flow, AModeWithoutLevelsSaysSoAndACounterBelowOneStartsAtLevelOne) {
  engine::LogCapture log;
  {
    // The game's level store, with Easy's file missing.
    engine::Scene& scene = h.engine().CreateScene("Store");
    engine::Engine::BuildScope scope(h.engine());
    auto& store = scene.Create("ResourceManager").AddComponent<Game::ResourceManager>();
    // Entry 0 is Easy's file. The path is set inside the build scope, before the store loads its
    // levels. As this store exists before the menu opens, it stays the one in use, and the other
    // modes keep their own files.
    store._modeLvlAssets[0] = h.harness().dataDir() + "/missing-Easy.json";
  }
  h.Frame();
  ASSERT_FALSE(Game::ResourceManager::LevelsLoaded(Game::GameMode::Easy));
  EXPECT_TRUE(log.Contains("missing-Easy.json", engine::LogLevel::Error));
  OpenMenu();
  StartMode("EasyButton");
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);
  Game::PopUpPanel* popup = Game::SharedUIManager::PopUpPanel();
  ASSERT_TRUE(popup && popup->Showing());
  EXPECT_EQ(popup->MViewModel().Title, sortkit::kLevelsNotLoadedTitle);
  EXPECT_EQ(popup->MViewModel().Message, sortkit::kLevelsNotLoadedMessage);
  EXPECT_EQ(Count("progression Start _Game_BallSorting_Easy_L1"), 0);
  ASSERT_TRUE(Press("PopUpButton0"));
  h.Advance(0.5);
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);

  Prefs::SetInt("levelballsortnormal", -4);
  // The mode panel is still open behind the closed message, so the button is pressed directly
  // instead of through StartMode, which would press Play first.
  ASSERT_TRUE(Press("NormalButton"));
  h.Advance(1.0);
  ASSERT_EQ(h.ActiveSceneName(), content::kPlaySceneName);
  EXPECT_EQ(Board().GetLevel().no, 1);
  EXPECT_TRUE(
      log.Contains("level counter -4 of mode Normal is below 1", engine::LogLevel::Warning));
}

TEST_F(Flow, RestartReloadsTheLevelAtOnceAndTheOverlayComesBackTwoSecondsLater) {
  OpenMenu();
  StartMode("EasyButton");
  CloseTutorial();
  // Lets the overlay of the first start arrive, so that its absence after the restart is the
  // restart's doing.
  h.Advance(2.5);
  ASSERT_EQ(OverlayCount(), 1);
  TapTube(0);
  TapTube(1);
  ASSERT_TRUE(Board().HaveUndo());

  ASSERT_TRUE(Press("RestartButton"));
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), content::kPlaySceneName);
  EXPECT_EQ(Board().GetLevel().no, 1);
  EXPECT_FALSE(Board().HaveUndo());
  EXPECT_EQ(Board().TutorialIndex(), 0);
  EXPECT_FALSE(Game::SharedUIManager::LoadingPanel()->Showing());
  EXPECT_EQ(OverlayCount(), 0);
  EXPECT_EQ(Count("progression Start _Game_BallSorting_Easy_L1"), 2);
  // The two waits bracket the two-second delay: no overlay after about 1.8 s, one after about 2.2
  // s.
  h.Advance(1.8);
  EXPECT_EQ(OverlayCount(), 0);
  h.Advance(0.4);
  EXPECT_EQ(OverlayCount(), 1);
}

TEST_F(Flow, TheBarsMenuButtonAsksFirstAndYesReturnsToTheMenuWithTheOverlay) {
  OpenMenu();
  StartMode("EasyButton");
  CloseTutorial();
  ASSERT_TRUE(Press("MenuButton"));
  Game::PopUpPanel* popup = Game::SharedUIManager::PopUpPanel();
  ASSERT_TRUE(popup->Showing());
  EXPECT_EQ(popup->MViewModel().Title, "Exit?");
  ASSERT_TRUE(Press("PopUpButton0"));  // No
  h.Advance(0.5);
  EXPECT_EQ(h.ActiveSceneName(), content::kPlaySceneName);

  ASSERT_TRUE(Press("MenuButton"));
  ASSERT_TRUE(Press("PopUpButton1"));  // Yes
  h.Advance(1.5);
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);
  EXPECT_EQ(OverlayCount(), 1);
}

TEST_F(Flow, TheUndoButtonIsActiveExactlyWhileThereIsAMoveToUndo) {
  OpenMenu();
  StartMode("EasyButton");
  CloseTutorial();
  auto* bar = Game::GamePlayPanel::Instance();
  ASSERT_NE(bar, nullptr);
  // The button's state is checked after a frame has run on the new board, and again after the undo
  // below.
  h.Frame();
  EXPECT_FALSE(bar->_undoBtn->interactable());
  EXPECT_FALSE(Press("UndoButton"));
  TapTube(0);
  TapTube(1);
  EXPECT_TRUE(bar->_undoBtn->interactable());
  EXPECT_TRUE(Press("UndoButton"));
  h.Frame();
  EXPECT_FALSE(bar->_undoBtn->interactable());
  EXPECT_EQ(bar->_lvlTxt->text, "Level 1");
}

TEST_F(Flow, TheSplashOpensTheMenuOnceTheConsentPanelIsAnswered) {
  SceneManager::LoadScene(content::kSplashSceneName);
  h.Advance(1.0);
  EXPECT_EQ(h.ActiveSceneName(), content::kSplashSceneName);
  // Refusing consent opens the menu just as agreeing does; what the splash waits for is an answer.
  ASSERT_TRUE(Press("ConsentNo"));
  h.Advance(1.0);
  EXPECT_EQ(h.ActiveSceneName(), content::kMenuSceneName);
  // The managers of the splash are the kept ones; the menu's copies removed themselves.
  int managers = 0;
  for (auto* m : engine::FindObjectsOfType<MyGame::GameManager>(true)) managers += m != nullptr;
  EXPECT_EQ(managers, 1);
}

TEST_F(Flow, EveryOtherCompletionOfTheRunAsksForAnInterstitial) {
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  // The count is static and carries over from test to test. Starting from 0 makes the first and
  // third completions ask and the second one not.
  Game::LevelCompletePanel::adcountInterad = 0;
  OpenMenu();
  StartMode("EasyButton");
  CloseTutorial();
  std::vector<bool> asked;
  for (int completion = 1; completion <= 3; ++completion) {
    h.ads().ClearCalls();
    // A board can be won once, so each round relies on the Continue below to bring a new board,
    // going through levels 1, 2 and 3.
    Board().OverTheGame();
    h.Advance(2.5);  // the panel shows, and the interstitial's 1 s wait passes
    asked.push_back(h.ads().ShownAdUnit().has_value());
    if (asked.back()) {
      // The ad is closed before Continue is pressed, and the next one is loaded so that the third
      // completion has an ad to show.
      h.ads().CloseAd();
      h.FinishAllLoads();
    }
    ASSERT_TRUE(Press("ContinueButton"));
    h.Advance(1.0);
  }
  EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));
}

}  // namespace
