/*
 * Scenes open with OpenScene, which takes over the sleep timeout, time scale and listener pause;
 * OnDestroy gives back the timeout and clears the pause. Games wrap this in StartGame and run
 * until GameOverFunc freezes them, with the buttons changing time scale and pause in between. The
 * stored sound setting decides the pause when a scene opens or a game resumes.
 */
#include "toys/physics/catch/catch_frame.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "shell/ad_manager.h"
#include "shell/hub/scene_flow.h"

namespace catchgames {

using engine::Prefs;

bool AudioOn() { return Prefs::GetString(kAudioKey, "On") == "On"; }

std::vector<int> DrawDistinct(int count, int n) {
  std::vector<int> out;
  if (n < count) return out;
  // A repeat is thrown away and drawn again: 2, 2, 0, 3 gives {2, 0, 3}. The check above matters
  // because with n below count this loop could never end.
  while (static_cast<int>(out.size()) < count) {
    int c = engine::Random::Range(0, n);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

void CatchScene::OpenScene() {
  // Only the first open records the timeout; a second would record NeverSleep, and OnDestroy would
  // then restore that.
  if (!open_) foundSleepTimeout_ = engine::Screen::sleepTimeout();
  open_ = true;
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  engine::Time::SetTimeScale(1);
  ShowSound(AudioOn());
}

void CatchScene::OnDestroy() {
  if (!open_) return;
  engine::AudioListener::SetPause(false);
  engine::Screen::SetSleepTimeout(foundSleepTimeout_);
}

void CatchScene::ShowSound(bool on) {
  engine::AudioListener::SetPause(!on);
  if (!SoundButton) return;
  if (auto* image = SoundButton->GetComponent<engine::Image>()) image->sprite = on ? On : Off;
  if (auto* label = SoundButton->GetComponentInChildren<engine::Text>(true))
    label->text = on ? kSoundOnLabel : kSoundOffLabel;
}

void CatchScene::AudioControler() {
  std::string label = AudioOn() ? kSoundOnLabel : kSoundOffLabel;
  if (engine::GameObject* selected =
          engine::EventSystem::Of(gameObject().engine()).currentSelectedGameObject())
    if (auto* text = selected->GetComponentInChildren<engine::Text>(true)) label = text->text;
  // Decided before ShowSound rewrites the label: "Sound On" turns sound off and stores "Off",
  // while any other text turns it on.
  bool turnOff = label == kSoundOnLabel;
  ShowSound(!turnOff);
  Prefs::SetString(kAudioKey, turnOff ? "Off" : "On");
}

void CatchGame::StartGame() {
  OpenScene();
  StartSpawning();
  if (tutorialHand) tutorialHand->SetActive(!Prefs::HasKey(rules_.tutorialKey));
  if (shell::AdManager* ads = shell::AdManager::Instance()) ads->ShowBanner();
}

void CatchGame::AddScore() {
  ScoreValue += 1;
  if (ScoreInGame) ScoreInGame->text = rules_.scorePrefixInPlay + std::to_string(ScoreValue);
}

void CatchGame::TutorialSeen() {
  // The stored value doesn't matter; StartGame only tests that the key exists.
  Prefs::SetInt(rules_.tutorialKey, 0);
  if (tutorialHand) tutorialHand->SetActive(false);
}

void CatchGame::Pause() {
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
}

void CatchGame::Resume() {
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(!AudioOn());
}

void CatchGame::Home() {
  engine::Time::SetTimeScale(1);
  shell::LoadSceneOrGoHome(shell::kMainMenuSceneName, "CatchGame::Home");
}

void CatchGame::Restart() {
  // After a game over the time scale is still 0 here; OpenScene in the reloaded scene sets it back
  // to 1.
  if (rules_.restartAddsOverlay)
    shell::LoadSceneWithOverlay(rules_.sceneName, "CatchGame::Restart");
  else
    shell::LoadSceneOrGoHome(rules_.sceneName, "CatchGame::Restart");
}

void CatchGame::Quit() { engine::Application::Quit(); }

void CatchGame::GameOverFunc() {
  if (over_) return;
  over_ = true;
  OnGameOver();
  if (Score) Score->text = rules_.scorePrefixGameOver + std::to_string(ScoreValue);
  engine::Time::SetTimeScale(0);
  if (GameOver) GameOver->SetActive(true);
  if (Prefs::GetInt(kHighScoreKey, 0) < ScoreValue) Prefs::SetInt(kHighScoreKey, ScoreValue);
  shell::AdManager* ads = shell::AdManager::Instance();
  if (ads) ads->ShowBanner();
  // The count is read before it is raised, so 0 asks for an interstitial, 1 skips it and 2 asks
  // again. It is held by reference outside this object, and so carries on across restarts.
  if (gameOverCount_ % 2 == 0) shell::AdManager::StartInterstitial(rules_.gameOverPlacement, 1);
  gameOverCount_ += 1;
}

void CatchTitleMenu::Start() {
  OpenScene();
  if (HighScoreText)
    HighScoreText->text = highScorePrefix_ + std::to_string(Prefs::GetInt(kHighScoreKey, 0));
}

void CatchTitleMenu::Play() {
  shell::LoadSceneOrGoHome(shell::kMainMenuIndex, "CatchTitleMenu::Play");
}

void CatchTitleMenu::Quit() { engine::Application::Quit(); }

}  // namespace catchgames
