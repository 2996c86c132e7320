/*
 * Runs the first-time help: it picks a screen for the current mode, animates a hand showing how to
 * drag a shape, and reports when a mode's screen closes. StartHelp either spawns a mode screen or
 * falls through to ShowBasicHelp, whose overlay stays until StopHelp removes it. The two kinds of
 * help are remembered under separate preference keys, the mode's on showing and the basic one on
 * stopping. While the basic help is up, isHelpOnScreen is set on the game component sharing this
 * object.
 */
#include "games/blockpuzzle/help.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

using engine::GameObject;
using engine::Transform;
using engine::Tween;

namespace {

GameModeBlockPuzzle Mode() { return GameControllerBlockPuzzle::gameMode; }

}  // namespace

// ---- In-game help ---------------------------------------------------------------------------

void InGameHelpBlockPuzzle::StartHelp() {
  const GameModeBlockPuzzle mode = Mode();
  const char* screen = nullptr;
  switch (mode) {
    // The clock is paused before the screen appears, so reading the help costs no playing time.
    case GameModeBlockPuzzle::TIMED:
      if (auto* game = GetComponent<GamePlayBlockPuzzle>(); game && game->timeSlider)
        game->timeSlider->PauseTimer();
      screen = "Help-TimeMode";
      break;
    case GameModeBlockPuzzle::BLAST:
      screen = "Help-Bomb-Mode";
      break;
    case GameModeBlockPuzzle::ADVANCE:
      screen = "Help-Advance-Mode";
      break;
    // These modes have no screen of their own; returning here skips both the spawn and the mode's
    // preference below, so screen is never null when used.
    case GameModeBlockPuzzle::CLASSIC:
    case GameModeBlockPuzzle::CHALLENGE:
      ShowBasicHelp();
      return;
  }
  if (auto* stack = StackManagerBlockPuzzle::Instance()) stack->SpawnUIScreen(screen);
  engine::Prefs::SetInt("isHelpShown_" + std::string(ModeName(mode)), 1);
}

void InGameHelpBlockPuzzle::ShowBasicHelp() {
  auto* stack = StackManagerBlockPuzzle::Instance();
  GameObject* help = stack ? stack->SpawnUIScreen("Help-Classic") : nullptr;
  if (!help) return;
  Transform& t = help->transform();
  t.SetParent(&transform(), false);
  t.SetAsLastSibling();
  t.SetLocalScale({1, 1, 1});
  if (auto* rect = help->rectTransform()) {
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
  }
  // Kept so that StopHelp can find this overlay again; it stays unset when the spawn fails.
  helpObject = help;
  if (auto* game = GetComponent<GamePlayBlockPuzzle>()) game->isHelpOnScreen = true;
  help->SetActive(true);
}

void InGameHelpBlockPuzzle::StopHelp() {
  // A substring match, so a name with something added, such as "Help-Classic(Clone)", still
  // counts. If no such overlay is alive, the basic help is not marked as shown.
  if (GameObject* help = helpObject.get();
      help && help->name().find("Help-Classic") != std::string::npos) {
    // Copied before Destroy, because the stack entry is popped by name afterwards.
    std::string name = help->name();
    engine::Object::Destroy(help);
    if (auto* stack = StackManagerBlockPuzzle::Existing()) stack->Pop(name);
    engine::Prefs::SetInt("isBasicHelpShown", 1);
  }
  helpObject = nullptr;
  if (auto* game = GetComponent<GamePlayBlockPuzzle>()) game->isHelpOnScreen = false;
  // The component removes itself last, once the flag on its sibling is cleared.
  engine::Object::Destroy(this);
}

// ---- Basic help's hand -----------------------------------------------------------------------

void HelpClassicBlockPuzzle::Start() {
  if (fadeGroup)
    if (auto* group = fadeGroup->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  if (handImage) handImage->gameObject().SetActive(false);
  Invoke(
      "StartHelp", [this] { StartHelp(); }, 1.0f);
}

void HelpClassicBlockPuzzle::StartHelp() {
  auto* spawner = BlockShapeSpawner::Existing();
  auto* game = GamePlayBlockPuzzle::Existing();
  float scale = 1;
  if (auto* canvas = GetComponentInParent<engine::Canvas>()) scale = canvas->scaleFactor();
  if (spawner && !spawner->ShapeContainers.empty() && spawner->ShapeContainers[0]) {
    Transform* first = spawner->ShapeContainers[0].get();
    engine::Vector3 p = first->position();
    // handOffset is scaled by the canvas factor to match world positions: an offset of 10 at scale
    // 2 moves the hand 20.
    firstPosition = {p.x + handOffset.x * scale, p.y + handOffset.y * scale};
    // The offered shape shows above the help's veil.
    if (ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(first)) {
      auto* canvas = shape->GetComponent<engine::Canvas>();
      if (!canvas) canvas = &shape->gameObject().AddComponent<engine::Canvas>();
      canvas->overrideSorting = true;
      canvas->sortingOrder = 3;
    }
  }
  if (game)
    if (Transform* board = game->transform().Find("Game-Content")) {
      engine::Vector3 p = board->position();
      secondPosition = {p.x, p.y};
    }
  if (handImage) {
    handImage->gameObject().SetActive(true);
    handImage->SetPosition({firstPosition.x, firstPosition.y, 0});
  }
  if (fadeGroup)
    if (auto* group = fadeGroup->GetComponent<engine::CanvasGroup>()) {
      // The tween can outlive the group, so both lambdas hold a Ref and test it instead of
      // capturing the raw pointer.
      engine::Ref<engine::CanvasGroup> g(group);
      Tween::To<float>([g] { return g ? g->alpha : 1.0f; },
                       [g](float a) {
                         if (g) g->alpha = a;
                       },
                       1.0f, 0.5f)
          .SetTarget(&gameObject());
    }
  StartRoutine(AnimateInLoop());
}

engine::Routine HelpClassicBlockPuzzle::AnimateInLoop() {
  // Lets the half-second fade-in finish before the hand starts its cycle.
  co_await engine::Seconds(0.5);
  while (handImage) {
    Transform& hand = *handImage;
    hand.SetPosition({firstPosition.x, firstPosition.y, 0});
    co_await engine::Seconds(1.0);
    // The hand may have gone during the wait, so it is tested again before the reference is used.
    if (!handImage) co_return;
    Tween::Move(hand, {secondPosition.x, secondPosition.y, 0}, 1.0f).SetTarget(&gameObject());
    // Covers the one-second move plus a one-second rest at the board; a full cycle takes 1 + 2 +
    // 0.5 = 3.5 seconds.
    co_await engine::Seconds(2.0);
    if (!handImage) co_return;
    Tween::Move(hand, {firstPosition.x, firstPosition.y, 0}, 0.5f).SetTarget(&gameObject());
    co_await engine::Seconds(0.5);
  }
}

// ---- Mode help screen ------------------------------------------------------------------------

void HelpPopupBlockPuzzle::OnCloseButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void HelpPopupBlockPuzzle::OnDisable() {
  // Closed by the player, not taken down with the scene.
  if (gameObject().destroy_pending() || gameObject().engine().quit_requested()) return;
  // A game that has already ended is not told, so closing the help cannot set it going again.
  if (auto* game = GamePlayBlockPuzzle::Existing(); game && !game->gameEnded())
    game->OnHelpPopupClosed();
}

}  // namespace blockpuzzle
