#pragma once
// The ball-sort board: a row (or two rows) of tubes holding stacks of
// coloured balls. The player taps a tube to lift its top ball and taps
// another tube to drop it there; a ball goes only onto an empty tube or onto
// a ball of its own group in a tube that is not full. The level is won when
// every group stands in one tube of its own.
//
// LevelManager is the board controller (one per play scene), Holder one
// tube, Ball one ball. The board reads the level to play from the game
// manager's LoadGameData when it is created and raises the static
// LevelCompleted event once per won level.
#include <stack>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_singleton.h"
#include "games/sorting/kit/ball_sort_kit.h"

namespace Game {

class Holder;

class Ball : public engine::Behaviour {
 public:
  // Authored: the renderer of the ball, the picture (or tint) per group.
  engine::Ref<engine::SpriteRenderer> _renderer;
  std::vector<engine::SpritePtr> _groupSprites;
  std::vector<engine::Color> _groupColors;
  bool _useSprites = true;
  // Authored: a second renderer that carries a shape per group, so that
  // groups also differ by shape and not by colour alone.
  engine::Ref<engine::SpriteRenderer> _markRenderer;
  std::vector<engine::SpritePtr> _groupMarks;
  std::vector<engine::Color> _groupMarkColors;

  int GroupId() const { return _groupId; }
  // Sets the group and its look; a group without a picture keeps the look
  // and logs "No Color Found for Id".
  void SetGroupId(int value);

  // Flies through the points in order, replacing any unfinished flight. An
  // empty path does nothing.
  void Move(const std::vector<engine::Vector3>& targetPath);
  // One leg: an eased approach that ends exactly on the target.
  engine::Routine MoveBallEnumerator(engine::Vector3 target);
  engine::Routine MoveBallEnumerator(std::vector<engine::Vector3> targetPath);

  // True while a flight is running (for tests and tools).
  bool isMoving() const { return moving_ > 0; }

 private:
  int _groupId = 0;
  int moving_ = 0;
};

class Holder : public engine::Behaviour {
 public:
  // Authored.
  int _maxBalls = 4;
  float _ballRadius = 0.42f;
  engine::AudioClipPtr _popClip;
  engine::AudioClipPtr _putClip;

  virtual bool Initialized() const { return initialized_; }
  // Fills the tube once: the balls are placed in their slots, bottom first.
  virtual void Init(const std::vector<Ball*>& balls);

  bool IsFull() const { return static_cast<int>(_balls.size()) >= _maxBalls; }
  Ball* TopBall() const { return _balls.empty() ? nullptr : _balls.back().get(); }
  const std::vector<engine::Ref<Ball>>& Balls() const { return _balls; }
  Ball* PendingBall() const { return pending_ball_.get(); }

  bool IsPending() const { return _isPending; }
  // Lifts (true) or lowers (false) the top ball, with its sound.
  void SetIsPending(bool value);

  // The world point of slot i (slot 0 is the bottom).
  engine::Vector3 GetBallPosition(int index) const;
  // The hover point one slot above a full tube.
  engine::Vector3 PendingPoint() const;

  // Takes the top ball out without motion or sound; an error on an empty
  // tube (logged, nothing changes, null returned).
  Ball* RemoveTopBall();
  // Takes a ball from another tube: it flies above this tube and down into
  // its slot.
  void Move(Ball* ball);

  void PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const;

  // The tutorial hint marker (child 2 of the tube template).
  engine::GameObject* HintMarker() const;
  void ShowHint(bool on) const;

 private:
  std::vector<engine::Ref<Ball>> _balls;
  bool _isPending = false;
  bool initialized_ = false;
  engine::Ref<Ball> pending_ball_;
};

class LevelManager
    : public engine::SceneSingleton<LevelManager, engine::SingletonLifetime::Latest> {
 public:
  enum class State { None = 0, Playing = 1, Over = 2 };

  struct MoveData {
    engine::Ref<Holder> FromHolder;
    engine::Ref<Holder> ToHolder;
    engine::Ref<::Game::Ball> Ball;
    // In the tutorial: its step when the move's ball was lifted (-1 outside it).
    int TutorialStep = -1;
  };

  // Authored.
  float _minXDistanceBetweenHolders = 1.2f;
  engine::Ref<engine::Camera> _camera;
  engine::Prefab _holderPrefab;  // its root carries a Holder and a 2D collider
  engine::Prefab _ballPrefab;    // its root carries a Ball
  engine::AudioClipPtr _winClip;
  // The level the tutorial script was written for; the script gates taps
  // only on a board laid out exactly like it.
  std::vector<LevelColumn> _tutorialMap;

  // Raised once per won level.
  static inline engine::Event<> LevelCompleted;

  static constexpr const char* kTutorialKey = "BallSortTutorial";
  static constexpr int kTutorialSteps = 10;

  GameMode GetGameMode() const { return _gameMode; }
  const Level& GetLevel() const { return _level; }
  State CurrentState() const { return _currentState; }
  int TutorialIndex() const { return index; }
  bool TutorialPending() const;

  bool HaveUndo() const { return !_undoStack.empty(); }
  // Moves the last move's ball back. In the tutorial, the tutorial goes back to
  // the step the move began at and marks its tube again.
  void OnClickUndo();
  void OnClickHolder(Holder* holder);
  void MoveBallFromOneToAnother(Holder* fromHolder, Holder* toHolder);
  void CheckAndGameOver();
  void OverTheGame();
  void PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const;
  std::vector<engine::Vector2> PositionsForHolders(int count, float& expectWidth) const;
  void LoadLevel();

  const std::vector<engine::Ref<Holder>>& holders() const { return _holders; }
  // The tube under a screen point, or null.
  Holder* HolderAtScreenPoint(engine::Vector2 screen) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ChooseLevelForDirectStart();
  bool TutorialGate(Holder* holder);
  void ShowTutorialStep(int step);
  void SetHintMarkers(int count, int group) const;
  void HideHintMarkers() const;

  GameMode _gameMode = GameMode::Easy;
  Level _level;
  std::vector<engine::Ref<Holder>> _holders;
  std::stack<MoveData> _undoStack;
  State _currentState = State::None;
  int index = 0;
  int lift_step_ = -1;  // the tutorial step of the tap that lifted the pending ball
  bool tutorial_level_ = false;
};

// Plays a clip once at the main camera when the game's sound is on (through
// the camera's audio source when it has one).
void PlayAtCamera(const engine::AudioClipPtr& clip, float volume);

// The group of a tube's top ball, or -1 when it is empty.
int TopGroup(const Holder& holder);

// The hub's level counter of a mode, as stored.
int ReadLevelCounter(GameMode mode);
// Raises the counter to `next` (progress never goes back).
void RaiseLevelCounter(GameMode mode, int next);
// The level a mode resumes at: its counter, or 1 with a logged warning when
// the stored counter is below 1 (damaged progress; the hub seeds it to 1).
int StoredLevel(GameMode mode);

}  // namespace Game
