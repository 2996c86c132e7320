// The catch games' shared frame, on both games: the shared best score, the
// sound button and the listener pause, the screen kept awake while a scene
// runs, the game overs' interstitials, and the panel buttons' ways out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/settings_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "shell/hub/game_bar.h"
#include "toys/physics/catch/tests/catch_fixture.h"

namespace catchgames {
namespace {

using engine::AudioListener;
using engine::Prefs;
using engine::Screen;
using engine::SceneManager;
using engine::Time;

// What the tests that run on both games need to know of one. The placement is the name its
// game-over ad is reported under. The instance is a function because every load makes a new game
// object: call it after Open, and do not keep the pointer across a restart.
struct Game {
  const char* scene;
  const char* placement;
  std::function<CatchGame*()> instance;
};
const Game kGames[] = {
    {"GamePlaybasket", "GamePlayBasketGameOver", [] { return GamePlayBasket::Instance(); }},
    {"GamePlayFruit", "FruitCatchGameOver", [] { return GamePlayFruit::Instance(); }},
};

// Boots the shell with both games and both title menus, then lets a test open a scene under the
// overlay and act on it. Prefs, time scale, listener pause and sleep timeout are global and
// outlive a scene, so tests that loop over games set the ones they depend on.
class CatchFrame : public ::testing::Test {
 protected:
  CatchFrame() : h(testing::Options(testing::AllScenes())) { h.Boot(); }
  void Open(const std::string& scene) {
    // The order counts: the plain load replaces what is open, so the overlay has to be added after
    // it. The two frames are for the load and then for the scene's start.
    SceneManager::LoadScene(scene);
    SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
    h.Frames(2);
  }
  // Clicks a button with the mouse, as a player does (the click selects it).
  void Click(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(go, nullptr) << name;
    engine::Vector2 corners[4];
    engine::rect_utility::ScreenCorners(*go->rectTransform(), corners);
    // Corners 0 and 2 are opposite, so half their sum is the centre: (40, 1600) and (240, 1720)
    // give (140, 1660) for the sound button.
    h.harness().Tap((corners[0] + corners[2]) * 0.5f);
  }
  // The button must exist and have a text below it, as there is no null check. Among the fixture's
  // buttons only the sound button is made with a label.
  engine::Text& Label(const std::string& button) {
    return *engine::GameObject::Find(button)->GetComponentInChildren<engine::Text>();
  }
  shell::testing::ShellHarness h;
};

TEST_F(CatchFrame, TheBestScoreIsSharedAndAnEqualScoreIsNotWritten) {
  Open("GamePlaybasket");
  // The score is set directly, so the tests reach a game over without playing. The values 4, 7 and
  // 7 cover a first best, a better one from the other game and an equal one.
  GamePlayBasket::Instance()->ScoreValue = 4;
  GamePlayBasket::Instance()->GameOverFunc();
  EXPECT_EQ(Prefs::GetInt(kHighScoreKey), 4);
  GamePlayBasket::Instance()->Home();
  h.Frames(2);
  Open("GamePlayFruit");
  GamePlayFruit::Instance()->ScoreValue = 7;
  GamePlayFruit::Instance()->GameOverFunc();
  EXPECT_EQ(Prefs::GetInt(kHighScoreKey), 7);
  // The two games write their final score differently: capitals here, "Score : " in the bucket
  // catch.
  EXPECT_EQ(GamePlayFruit::Instance()->Score->text, "SCORE : 7");
  // Both title menus show the fruit catch's best.
  SceneManager::LoadScene("BucketTitle");
  h.Frames(2);
  EXPECT_EQ(engine::GameObject::Find("Best")->GetComponent<engine::Text>()->text, "7");
  SceneManager::LoadScene("FruitTitle");
  h.Frames(2);
  EXPECT_EQ(engine::GameObject::Find("Best")->GetComponent<engine::Text>()->text, "Score : 7");
  // A bucket game ending at 7 writes nothing.
  Open("GamePlaybasket");
  GamePlayBasket::Instance()->ScoreValue = 7;
  // Nothing may be pending beforehand, or the check after the game over could not tell a new write
  // from an old one.
  ASSERT_FALSE(Prefs::Bound()->HasPendingChanges());
  GamePlayBasket::Instance()->GameOverFunc();
  EXPECT_FALSE(Prefs::Bound()->HasPendingChanges());
  EXPECT_EQ(GamePlayBasket::Instance()->Score->text, "Score : 7");
}

TEST_F(CatchFrame, TheSoundButtonSwitchesAllSoundAndRemembersIt) {
  for (const Game& g : kGames) {
    SCOPED_TRACE(g.scene);
    // The round before leaves "Off" stored, so the key is removed to see the default for a player
    // who never chose: sound on.
    Prefs::DeleteKey(kAudioKey);
    Open(g.scene);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Label("SoundButton").text, kSoundOnLabel);
    // A click reads the pressed button's label.
    Click("SoundButton");
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Label("SoundButton").text, kSoundOffLabel);
    EXPECT_EQ(Prefs::GetString(kAudioKey), "Off");
    // This pointer is good for the two switches below but not past the next Open, which builds a
    // new button.
    auto* image = engine::GameObject::Find("SoundButton")->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite->name(), "SoundOffIcon");
    // A scripted press selects nothing: it goes by the stored setting.
    engine::EventSystem::Of(h.engine()).SetSelectedGameObject(nullptr);
    ASSERT_TRUE(h.harness().Press("SoundButton"));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Prefs::GetString(kAudioKey), "On");
    EXPECT_EQ(image->sprite->name(), "SoundOnIcon");
    // The setting holds for the next visit.
    ASSERT_TRUE(h.harness().Press("SoundButton"));
    // The fixture makes the new button with the "Sound On" label, so reading the off label proves
    // that the scene applied the stored setting when it started.
    Open(g.scene);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Label("SoundButton").text, kSoundOffLabel);
  }
}

TEST_F(CatchFrame, WithSoundOffTheHubIsHeardAgainAfterEveryWayOut) {
  for (const Game& g : kGames)
    for (bool overlayHome : {false, true}) {
      SCOPED_TRACE(std::string(g.scene) + (overlayHome ? " by the overlay's home" : " by Home"));
      Prefs::SetString(kAudioKey, "Off");
      // Set before the scene opens, because the way out has to put back the value that was in
      // force on entry.
      Screen::SetSleepTimeout(Screen::SystemSetting);
      Open(g.scene);
      EXPECT_TRUE(AudioListener::pause());
      EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
      if (overlayHome)
        shell::btnHome::GoHome();
      else
        g.instance()->Home();
      // Two seconds leave room for both ways out; Home alone needs no more than two frames, as
      // other tests here show.
      h.Advance(2);
      EXPECT_EQ(h.ActiveSceneName(), shell::kMainMenuSceneName);
      EXPECT_FALSE(AudioListener::pause());
      EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
    }
}

TEST_F(CatchFrame, ARestartSetsPauseAndSleepAgainFromTheSetting) {
  Prefs::SetString(kAudioKey, "Off");
  // A plain number shows that the earlier value itself comes back and not a default. It also
  // covers the restart: if the second start took NeverSleep for the earlier value, leaving by Home
  // would not give 120.
  Screen::SetSleepTimeout(120);
  for (const Game& g : kGames) {
    SCOPED_TRACE(g.scene);
    Open(g.scene);
    g.instance()->Restart();
    h.Frames(2);
    EXPECT_EQ(h.ActiveSceneName(), g.scene);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    g.instance()->Home();
    h.Frames(2);
    EXPECT_EQ(Screen::sleepTimeout(), 120);
  }
}

TEST_F(CatchFrame, EachGamesFirstGameOverAsksForAnAdAndItsSecondDoesNot) {
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  for (const Game& g : kGames) {
    SCOPED_TRACE(g.scene);
    // Rounds 1 and 3 show an ad and round 2 does not, so it is every other game over. The counts
    // are separate: with a shared one the fruit catch's first game over would be the fourth and
    // stay without an ad.
    for (int round = 1; round <= 3; ++round) {
      Open(g.scene);
      g.instance()->GameOverFunc();
      EXPECT_EQ(Time::timeScale(), 0);
      EXPECT_TRUE(g.instance()->GameOver->activeSelf());
      // The ad comes about one second after the game over: none at 0.9, one by 1.1. The time scale
      // is 0 meanwhile, so the wait cannot depend on scaled time. CloseShownAd gives an empty
      // string when no ad is up.
      h.Advance(0.9);
      EXPECT_EQ(h.CloseShownAd(), "") << round;
      h.Advance(0.2);
      EXPECT_EQ(h.CloseShownAd(), round == 2 ? "" : g.placement) << round;
      g.instance()->Home();
      h.Frames(2);
    }
  }
  EXPECT_EQ(GamePlayBasket::adcountBasket, 3);
  EXPECT_EQ(GamePlayFruit::adcountFruit, 3);
}

TEST_F(CatchFrame, PauseFreezesAndSilencesAndResumeFollowsTheSetting) {
  for (const char* audio : {"On", "Off"}) {
    SCOPED_TRACE(audio);
    Prefs::SetString(kAudioKey, audio);
    Open("GamePlaybasket");
    GamePlayBasket::Instance()->Pause();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause());
    GamePlayBasket::Instance()->Resume();
    EXPECT_EQ(Time::timeScale(), 1);
    // Resume does not simply turn sound on: with "Off" stored the listener stays paused although
    // time runs again.
    EXPECT_EQ(AudioListener::pause(), std::string(audio) == "Off");
    // Home from the pause panel: the hub runs at full speed.
    GamePlayBasket::Instance()->Pause();
    GamePlayBasket::Instance()->Home();
    h.Frames(2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(h.ActiveSceneName(), shell::kMainMenuSceneName);
  }
}

TEST_F(CatchFrame, TheBucketRestartBringsTheOverlayAndTheFruitRestartsKeeperDoes) {
  Open("GamePlaybasket");
  GamePlayBasket::Instance()->Restart();
  // A single frame is enough because the bucket catch's restart asks for the overlay itself,
  // without a keeper's delay.
  h.Frames(1);
  EXPECT_TRUE(h.engine().IsSceneLoaded(shell::kGameBarOverlayIndex));
  Open("GamePlayFruit");
  GamePlayFruit::Instance()->Restart();
  h.Frames(2);
  EXPECT_EQ(h.ActiveSceneName(), "GamePlayFruit");
  // Open had loaded the overlay, so its absence shows that the restart replaced everything. The
  // keeper has not acted after two frames and has within the next 0.6 seconds.
  EXPECT_FALSE(h.engine().IsSceneLoaded(shell::kGameBarOverlayIndex));
  h.Advance(0.6);
  EXPECT_TRUE(h.engine().IsSceneLoaded(shell::kGameBarOverlayIndex));
}

TEST_F(CatchFrame, TheTitleMenusKeepTheScreenAwakeAndPlayLeadsToTheHub) {
  Prefs::SetInt(kHighScoreKey, 12);
  Prefs::SetString(kAudioKey, "Off");
  // Stopped time, as a game over leaves it, so that the check for 1 below shows the menu sets it
  // running.
  Time::SetTimeScale(0);
  SceneManager::LoadScene("FruitTitle");
  h.Frames(2);
  auto* menu = engine::FindObjectOfType<ManagerFruit>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->HighScoreText->text, "Score : 12");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(Label("SoundButton").text, kSoundOffLabel);
  Click("SoundButton");
  EXPECT_EQ(Prefs::GetString(kAudioKey), "On");
  menu->Play();
  h.Frames(2);
  EXPECT_EQ(h.ActiveSceneName(), shell::kMainMenuSceneName);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(CatchFrame, QuitEndsTheApp) {
  Open("GamePlayFruit");
  GamePlayFruit::Instance()->Quit();
  h.Frame();
  // After one frame the request may still be waiting or the engine may already have stopped; both
  // count as quitting.
  EXPECT_TRUE(h.engine().quit_requested() || h.engine().stopped());
}

}  // namespace
}  // namespace catchgames
