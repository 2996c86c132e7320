#pragma once
// Toys trade: the two sides' choices. The player's three buttons, and the
// computer's fixed rule for answering each player action.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace toystrade {

class ToysManager;

// The hands' animator parameters.
namespace hand {
inline constexpr const char* kChooseMiddle = "ChooseMiddle";
inline constexpr const char* kChooseLeft = "ChooseLeft";
inline constexpr const char* kChooseRight = "ChooseRight";
inline constexpr const char* kAddToBoard = "AddToBoard";
inline constexpr const char* kSweep = "Sweep";
inline constexpr const char* kSweepAll = "SweepAll";
}  // namespace hand

class PlayerController : public engine::Behaviour {
 public:
  static PlayerController* Instance() { return instance_.get(); }

  // Authored.
  engine::Ref<engine::Animator> _playerHand;
  std::vector<engine::Ref<engine::Animator>> _sweepHand;

  bool isAddMore = false;
  bool IsDealCancel = false;
  bool isPlayerAccept = false;

  void Awake() override;
  // The player's buttons.
  void MoreBtn();
  void CancelBtn();
  void AcceptBtn();
  // Sets a bool on every sweeping hand, or on the first one.
  void SweepEvery(const char* parameter);
  void SweepFirst(const char* parameter);

 private:
  static inline engine::Ref<PlayerController> instance_;
};

class AIController : public engine::Behaviour {
 public:
  static AIController* Instance() { return instance_.get(); }

  // Seconds after the computer adds a toy at the player's request until the
  // request is cleared.
  static constexpr float kAddMoreSeconds = 1;

  // Authored.
  engine::Ref<engine::Animator> _AiHand;

  int toyIndex = 0;
  int firstTurn = 0;  // 1 once the computer has added a toy
  engine::Ref<ToysManager> gameManager;
  bool isAiAddMore = false;
  bool isAiAccepted = false;

  void Awake() override;
  void Start() override;

  // The computer's answer to the player's action.
  void opponentTurn();
  void AddOrAccept();
  void More();
  void Accept();
  void Cancel();
  void addMoreObject();

 private:
  static inline engine::Ref<AIController> instance_;
};

}  // namespace toystrade
