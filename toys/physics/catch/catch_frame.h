#pragma once
// The catch games' shared frame: both games (the bucket catch and the fruit
// catch) and their title menus keep the screen awake and follow the stored
// "Audio" setting while their scene runs, share the best score under
// "HighScore", and have the same Pause, Resume, Home, Restart, Quit and sound
// buttons. What differs between the two games is data (CatchRules).
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace catchgames {

inline constexpr const char* kHighScoreKey = "HighScore";
inline constexpr const char* kAudioKey = "Audio";
inline constexpr const char* kSoundOnLabel = "Sound On";
inline constexpr const char* kSoundOffLabel = "Sound Off";

// Whether the stored "Audio" setting is "On" (its default).
bool AudioOn();

// `count` different indexes drawn uniformly from 0 to n - 1, in the order
// drawn (none when n < count).
std::vector<int> DrawDistinct(int count, int n);

// A scene of a catch game: its sound button, and the listener pause and the
// screen's sleep timeout it sets while it runs. When the scene closes, by any
// way out, the pause is cleared and the sleep timeout found at open put back.
class CatchScene : public engine::Behaviour {
 public:
  // Authored: the sound button (its image, and a label among its children)
  // and its two looks.
  engine::Ref<engine::GameObject> SoundButton;
  engine::SpritePtr On, Off;

  // The sound button: reads the label of the button just pressed (the
  // event system's selected object; the stored setting when none is
  // selected) and switches all sound the other way.
  void AudioControler();

  void OnDestroy() override;

 protected:
  // Keeps the screen awake, sets the time scale to 1 and applies "Audio".
  void OpenScene();
  // The sound button's look and label, and the listener's pause.
  void ShowSound(bool on);

 private:
  bool open_ = false;
  int foundSleepTimeout_ = 0;
};

// What differs between the two games.
struct CatchRules {
  std::string sceneName;  // Restart loads it
  bool restartAddsOverlay = false;
  std::string tutorialKey;
  std::string scorePrefixInPlay;
  std::string scorePrefixGameOver;
  std::string gameOverPlacement;
};

// The shared frame of the two games.
class CatchGame : public CatchScene {
 public:
  // Authored.
  engine::Ref<engine::GameObject> GameOver;
  engine::Ref<engine::Text> Score, ScoreInGame;
  engine::Ref<engine::GameObject> tutorialHand;

  int ScoreValue = 0;

  // Buttons.
  void Pause();
  void Resume();
  void Home();
  void Restart();
  void Quit();

  // Ends the game once: the score, the frozen scene and its panel, the best
  // score, the banner and every other game over's interstitial.
  void GameOverFunc();
  bool gameIsOver() const { return over_; }

 protected:
  explicit CatchGame(const CatchRules& rules, int& gameOverCount)
      : rules_(rules), gameOverCount_(gameOverCount) {}
  const CatchRules& rules() const { return rules_; }

  // The scene's start: the frame's steps around the game's first spawning.
  void StartGame();
  virtual void StartSpawning() = 0;
  // A game's own steps at game over (before the shared ones).
  virtual void OnGameOver() {}
  // Adds one to the score and shows it.
  void AddScore();
  // Stores the tutorial key and hides the hint.
  void TutorialSeen();

 private:
  const CatchRules& rules_;
  int& gameOverCount_;
  bool over_ = false;
};

// The title menus' shared part: the best score, the sound button, Play and Quit.
class CatchTitleMenu : public CatchScene {
 public:
  // Authored.
  engine::Ref<engine::Text> HighScoreText;

  void Start() override;
  // Play leads to the hub.
  void Play();
  void Quit();

 protected:
  explicit CatchTitleMenu(std::string highScorePrefix)
      : highScorePrefix_(std::move(highScorePrefix)) {}

 private:
  std::string highScorePrefix_;
};

// The bucket catch's title menu.
class Manager : public CatchTitleMenu {
 public:
  Manager() : CatchTitleMenu("") {}
};

// The fruit catch's title menu.
class ManagerFruit : public CatchTitleMenu {
 public:
  ManagerFruit() : CatchTitleMenu("Score : ") {}
};

}  // namespace catchgames
