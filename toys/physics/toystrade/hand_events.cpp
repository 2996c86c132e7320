/*
 * Moves the trade forward whenever a hand's gesture ends. Clip events arrive as messages, Awake
 * maps them to methods, and each side's OnAnimationDone switches the shared isPlayerTurn flag and
 * clears its own hand's bools. The player's version also lets the computer answer. A cancelled
 * deal, or one both sides accepted, hides the walls and starts the sweep.
 */
#include "toys/physics/toystrade/hand_events.h"

#include "engine/anim/animator.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "toys/physics/toystrade/controllers.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace toystrade {
namespace {

bool BothAccepted() {
  PlayerController* player = PlayerController::Instance();
  AIController* ai = AIController::Instance();
  return player && ai && player->isPlayerAccept && ai->isAiAccepted;
}

}  // namespace

void HandAnimationEvents::Awake() {
  // The strings must match the event names in the gesture clips. A derived Awake has to call this
  // one, or its hand reacts to no event.
  OnMessage("OnPlayTapEffect", [this](const std::any&) { OnPlayTapEffect(); });
  OnMessage("OnAnimationDone", [this](const std::any&) { OnAnimationDone(); });
  OnMessage("OnDropItem", [this](const std::any&) { OnDropItem(); });
}

void HandAnimationEvents::PlayClip(int index) {
  if (_audioSource && index < static_cast<int>(_clips.size()) && _clips[index])
    _audioSource->PlayOneShot(_clips[index]);
}

void HandAnimationEvents::OnDropItem() {
  if (ToysManager* manager = ToysManager::Instance()) manager->SpawnToy();
  PlayClip(kDropClip);
}

void HandAnimationEvents::OnPlayTapEffect() {
  if (_tapEffect) _tapEffect->Play();
  PlayClip(kTapClip);
}

void HandAnimationEvents::ResetGesture(engine::Animator* hand) {
  if (!hand) return;
  hand->SetBool(hand::kChooseMiddle, false);
  hand->SetBool(hand::kChooseLeft, false);
  hand->SetBool(hand::kChooseRight, false);
  hand->SetBool(hand::kAddToBoard, false);
}

void PlayerHandAnimationEvents::Awake() {
  HandAnimationEvents::Awake();
  instance_ = this;
}

void PlayerHandAnimationEvents::OnAnimationDone() {
  ToysManager* manager = ToysManager::Instance();
  PlayerController* player = PlayerController::Instance();
  AIController* ai = AIController::Instance();
  if (!manager || !player) return;
  // Has to come before the computer's answer, because opponentTurn returns at once while this is
  // true.
  manager->isPlayerTurn = false;
  ResetGesture(player->_playerHand.get());
  if (ai) {
    if (player->isAddMore)
      ai->addMoreObject();
    else
      ai->opponentTurn();
  }
  if (player->IsDealCancel) {
    manager->HideWalls();
    player->SweepEvery(hand::kSweep);
    manager->ShowPanel(2);
  }
  // Checked after the computer has answered: its Accept sets the flag immediately, so the deal can
  // close in this same call, while its More has already cleared the player's acceptance.
  if (BothAccepted()) {
    manager->HideWalls();
    player->SweepFirst(hand::kSweepAll);
    manager->isGameCompleted = true;
  }
}

void OpponentHandAnimationEvents::Awake() {
  HandAnimationEvents::Awake();
  instance_ = this;
}

void OpponentHandAnimationEvents::OnAnimationDone() {
  ToysManager* manager = ToysManager::Instance();
  if (!manager) return;
  manager->isPlayerTurn = true;
  if (AIController* ai = AIController::Instance()) ResetGesture(ai->_AiHand.get());
  if (BothAccepted()) {
    manager->HideWalls();
    if (PlayerController* player = PlayerController::Instance())
      player->SweepFirst(hand::kSweepAll);
  }
}

void pullhand::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kToyTag)) return;
  // MakeSweepHand leaves the hand unrotated, so its right is +x, the way it travels.
  if (engine::Rigidbody* body = other.attachedRigidbody())
    body->AddForce(transform().right() * kPushForce);
}

}  // namespace toystrade
