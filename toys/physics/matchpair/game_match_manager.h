#pragma once
// Match-a-pair: the table's manager. It drags the toys with the first touch
// (one at a time, in the physics step), counts the pairs the box collects,
// shows the win panel and runs the timed gameplay-ad countdown until the win.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "shell/gameplay_ad_countdown.h"

namespace matchpair {

class GameMatchManager : public engine::Behaviour {
 public:
  static GameMatchManager* Instance() { return instance_.get(); }

  static constexpr const char* kDragTag = "DragableObject";
  // Distance from the camera at which a held toy follows the touch.
  static constexpr float kDragDepth = 25;
  static constexpr int kSceneIndex = 33;
  static constexpr const char* kNextPlacement = "MatchToys_NextBtn";
  static constexpr const char* kGameplayPlacement = "MathGame_GamePlay";

  // Authored.
  int MaxPairsToCollect = 0;
  engine::Ref<engine::GameObject> WinPanel;
  // The countdown's pop-up, seconds label and start values are authored;
  // its form and placement are set on creation.
  shell::GameplayAdCountdown countdown;

  // State.
  engine::Ref<engine::GameObject> heldToy;
  engine::RaycastHit _hit;
  engine::Vector3 _touchPos;
  int pairsCount = 0;
  bool isGameOver = false;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // Lets go of the held toy, if any.
  void DropHeldToy();
  // One pair removed by the box; the last one wins.
  void PairCollected();
  // The win panel's button: the scene again, with the overlay, and an interstitial.
  void Next();

 private:
  void Drag(engine::Vector2 screen);
  void FollowTouch(engine::Vector2 screen);

  // A touch that began or ended in a frame without a physics step, kept for
  // the next step so that no end is lost.
  bool pendingBegan_ = false, pendingEnded_ = false;
  uint64_t stepFrame_ = ~0ull;
  static inline engine::Ref<GameMatchManager> instance_;
};

}  // namespace matchpair
