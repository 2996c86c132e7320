/*
 * Turns clicks on the quiz's buttons into calls on its game and menu managers. ButtonHelper adds a
 * listener when enabled and takes it off when disabled; that listener calls the virtual OnClicked,
 * through which a derived button does its own work. The managers are looked up on first need and
 * then kept.
 */
#include "toys/physics/mathquiz/button_helper.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/menu_manager.h"

namespace Wren::MathGame {

using engine::Log;

engine::Button* ButtonHelper::button() const { return GetComponent<engine::Button>(); }

// Without a Button on the object nothing is added and listener_ stays 0, the value that means not
// listening.
void ButtonHelper::OnEnable() {
  if (auto* b = button()) listener_ = b->onClick.AddListener([this] { OnClicked(); });
}

void ButtonHelper::OnDisable() { RemoveListener(); }

// Clearing the handle makes a second call do nothing, as when a click has already dropped the
// listener and OnDisable runs afterwards.
void ButtonHelper::RemoveListener() {
  if (auto* b = button(); b && listener_) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

// A failed search is not remembered: the next call looks again, and callers must allow for null.
GameManager* ButtonHelper::gameManager() {
  if (!game_manager_) game_manager_ = engine::FindObjectOfType<GameManager>(true);
  return game_manager_.get();
}

MenuTovane::MenuManager* ButtonHelper::menuManager() {
  if (!menu_manager_) menu_manager_ = engine::FindObjectOfType<MenuTovane::MenuManager>(true);
  return menu_manager_.get();
}

void ButtonHelper::LogClick() const { Log::Infof("OnClicked : ", name()); }

void AnswerInGameButton::Awake() {
  if (auto* b = button())
    b->animationTriggers.highlightedTrigger =
        engine::Application::isMobilePlatform() ? "Normal" : "Highlighted";
}

// Hands over the Text object itself, not its string. With no label or no game the tap is ignored.
void AnswerInGameButton::OnClicked() {
  if (!label_) label_ = gameObject().GetComponentInChildren<engine::Text>(true);
  GameManager* game = gameManager();
  if (label_ && game) game->OnClicked(*label_);
}

void PlayButton::OnClicked() {
  LogClick();
  if (auto* menus = menuManager()) menus->GoToGame();
  RemoveListener();
}

void ButtonSetting::OnClicked() {
  LogClick();
  if (auto* menus = menuManager()) menus->OpenSettings();
  RemoveListener();
}

void ButtonCloseSetting::OnClicked() {
  LogClick();
  if (auto* menus = menuManager()) menus->CloseSettings();
  RemoveListener();
}

void ButtonLeaderboard::OnClicked() {
  Log::Info("MathGame: leaderboards need a game-services add-on");
}

void ButtonShare::OnClicked() {
  Log::Infof("MathGame: sharing a score needs a share add-on: ", link);
  Log::Infof("MathGame: sharing a picture needs a share add-on: ", link);
  Log::Infof("MathGame: sharing to a social network needs its add-on: ", link);
  RemoveListener();
}

void AnimTitle::OnEnable() {
  for (engine::Transform* child : transform().children())
    child->SetLocalScale(engine::Vector3::One());
}

void FixRotationOnEnable::OnEnable() { transform().SetRotation(engine::Quaternion::Identity()); }
void FixRotationOnEnable::OnDisable() { transform().SetRotation(engine::Quaternion::Identity()); }

void SliderFillArea::OnEnable() {
  if (auto* rect = gameObject().rectTransform()) rect->SetAnchoredPosition(engine::Vector2::Zero());
}

}  // namespace Wren::MathGame
