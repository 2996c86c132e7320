/*
 * Turns each side's decision into an animator bool, which starts the hand's gesture, and a flag,
 * which is read when a gesture ends. The player's decisions come from buttons, the computer's from
 * comparing the two totals. The controllers reach each other through static instances set in
 * Awake, and each side's request for more withdraws the other's acceptance.
 */
#include "toys/physics/toystrade/controllers.h"

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace toystrade {
namespace {

void SetHand(engine::Animator* hand, const char* parameter) {
  if (hand) hand->SetBool(parameter, true);
}

}  // namespace

void PlayerController::Awake() { instance_ = this; }

// Ignored outside the player's turn and while isAiAddMore is set.
void PlayerController::MoreBtn() {
  ToysManager* manager = ToysManager::Instance();
  AIController* ai = AIController::Instance();
  if (!manager || !manager->isPlayerTurn || (ai && ai->isAiAddMore)) return;
  SetHand(_playerHand.get(), hand::kChooseMiddle);
  isAddMore = true;
  if (ai) {
    ai->isAiAccepted = false;
    // A new request: the clear still pending from the computer's last toy
    // belongs to an earlier one.
    ai->CancelInvoke("IsAddMoreFalse");
  }
}

// The deal ends only when the gesture does, in PlayerHandAnimationEvents::OnAnimationDone.
void PlayerController::CancelBtn() {
  SetHand(_playerHand.get(), hand::kChooseLeft);
  IsDealCancel = true;
}

void PlayerController::AcceptBtn() {
  isPlayerAccept = true;
  SetHand(_playerHand.get(), hand::kChooseRight);
}

void PlayerController::SweepEvery(const char* parameter) {
  for (auto& sweep : _sweepHand) SetHand(sweep.get(), parameter);
}

void PlayerController::SweepFirst(const char* parameter) {
  if (!_sweepHand.empty()) SetHand(_sweepHand.front().get(), parameter);
}

void AIController::Awake() { instance_ = this; }

void AIController::Start() { gameManager = ToysManager::Instance(); }

void AIController::opponentTurn() {
  ToysManager* m = gameManager.get();
  PlayerController* player = PlayerController::Instance();
  if (!m || !player || m->isPlayerTurn) return;
  if (player->isPlayerAccept || player->isAddMore || player->IsDealCancel) {
    AddOrAccept();
    return;
  }
  // Positive when the player's total is higher. 5 against 3 gives 2: the computer adds a toy if it
  // has not added one yet, otherwise it accepts. 3 against 5 gives -2 and a toss. A difference of
  // 0, or of -5 and below, asks for more.
  int d = m->PlayerScore - m->OpponentScore;
  if (d >= 1) {
    if (firstTurn == 1)
      Accept();
    else
      addMoreObject();
  } else if (d >= -4 && d <= -1) {
    int toss = engine::Random::Range(0, 2);
    engine::Log::Infof(toss);
    if (toss == 1)
      More();
    else
      Accept();
  } else {
    More();
  }
}

void AIController::AddOrAccept() {
  ToysManager* m = gameManager.get();
  PlayerController* player = PlayerController::Instance();
  if (!m || !player) return;
  bool open = m->OpponentScore > 0 && !player->isAddMore && !player->IsDealCancel && !isAiAccepted;
  if (!open) return;
  // A tie is enough to accept; 4 against 5 asks for more.
  if (m->PlayerScore >= m->OpponentScore)
    Accept();
  else
    More();
}

void AIController::Accept() {
  SetHand(_AiHand.get(), hand::kChooseLeft);
  isAiAccepted = true;
}

void AIController::More() {
  SetHand(_AiHand.get(), hand::kChooseMiddle);
  isAiAddMore = true;
  if (PlayerController* player = PlayerController::Instance()) player->isPlayerAccept = false;
}

void AIController::Cancel() { SetHand(_AiHand.get(), hand::kChooseRight); }

void AIController::addMoreObject() {
  firstTurn = 1;
  ToysManager* m = gameManager.get();
  if (!m) return;
  toyIndex = engine::Random::Range(0, static_cast<int>(m->_toys.size()));
  m->InstanitateToy(toyIndex);
  // MoreBtn cancels this call by its name, so the two strings must stay equal.
  Invoke("IsAddMoreFalse", [] {
    if (PlayerController* player = PlayerController::Instance()) player->isAddMore = false;
  }, kAddMoreSeconds);
}

}  // namespace toystrade
