/*
 * Runs the table's side of a deal: it puts priced toys down, keeps both totals, moves the slider
 * and brings up the result. A put-down stores the toy's index, signals the hand of the side in
 * turn, and half a second later ends that hand's action. SpawnToy reads the stored index and
 * isPlayerTurn to pick the toy, the spawn point and the total, so both must be right before it
 * runs.
 */
#include "toys/physics/toystrade/toys_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/toystrade/controllers.h"
#include "toys/physics/toystrade/hand_events.h"

namespace toystrade {

// The first match wins, so the order matters: totals of 12 and 2 give d = 10, which fails every
// test and falls through to target 0, panel 2.
DealRow ToysManager::RowFor(int d) {
  if (d < 0) return {1.0f, 0};
  if (d == 0) return {0.8f, 0};
  if (d <= 4) return {0.5f, 1};
  if (d <= 9) return {0.2f, 2};
  return {0.0f, 2};
}

void ToysManager::Awake() { instance_ = this; }

void ToysManager::Update() {
  if ((PlayerScore != 0 || OpponentScore != 0) && _dealSlider) {
    float target = RowFor(PlayerScore - OpponentScore).sliderTarget;
    _dealSlider->SetValue(engine::mathf::MoveTowards(_dealSlider->value(), target,
                                                     kSliderSpeed * engine::Time::deltaTime()));
  }
  if (isGameCompleted) {
    // Cleared before scheduling, so one completed deal queues one result; ShowResult reads the
    // totals when it fires, not here.
    isGameCompleted = false;
    Invoke("ShowResult", [this] { ShowResult(); }, kResultSeconds);
  }
}

void ToysManager::ShowResult() { ShowPanel(RowFor(PlayerScore - OpponentScore).panel); }

void ToysManager::ShowPanel(int panel) {
  if (panel >= 0 && panel < static_cast<int>(Panels.size()) && Panels[panel])
    Panels[panel]->SetActive(true);
}

void ToysManager::HideWalls() {
  if (Walls) Walls->SetActive(false);
}

void ToysManager::InstanitateToy(int index) {
  if (index < 0 || index >= static_cast<int>(_toys.size())) {
    engine::Log::Errorf("ToysManager: no toy ", index, " among ", _toys.size());
    return;
  }
  _toynum = index;
  if (isPlayerTurn) {
    if (auto* hand = PlayerHandAnimationEvents::instance()) hand->OnDropItem();
    Invoke("playerTurn", [] {
      if (auto* hand = PlayerHandAnimationEvents::instance()) hand->OnAnimationDone();
      if (auto* ai = AIController::Instance()) ai->isAiAddMore = false;
    }, kDropSeconds);
  } else {
    if (auto* hand = OpponentHandAnimationEvents::instance()) hand->OnDropItem();
    Invoke("OpponenetTurn", [] {
      if (auto* hand = OpponentHandAnimationEvents::instance()) hand->OnAnimationDone();
    }, kDropSeconds);
  }
}

void ToysManager::PutPlayerToy(int index) {
  // The pending "playerTurn" call doubles as the busy flag during a put-down, so this name must
  // match the one InstanitateToy schedules.
  if (!isPlayerTurn || IsInvoking("playerTurn")) return;
  InstanitateToy(index);
}

void ToysManager::SpawnToy() {
  if (_toynum < 0 || _toynum >= static_cast<int>(_toys.size())) return;
  const PlayerToys& toy = _toys[_toynum];
  engine::Transform* at = isPlayerTurn ? _spawnPoint.get() : _opponenetSpawnPoint.get();
  if (toy._toy && at)
    engine::Instantiate(toy._toy, at->position(), engine::Quaternion::Identity());
  int& score = isPlayerTurn ? PlayerScore : OpponentScore;
  score += toy.Price;
  if (engine::Text* text = (isPlayerTurn ? Player : Opponent).get())
    text->text = std::to_string(score);
}

void ToysManager::ReloadScene() { shell::LoadSceneWithOverlay(kSceneIndex, "ToysManager"); }

}  // namespace toystrade
