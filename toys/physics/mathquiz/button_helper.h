#pragma once
// The quiz's buttons: each listens to its own button while enabled; a button
// that removes its own listener answers again only after it has been
// disabled and enabled, which the panel changes do.
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace MenuTovane {
class MenuManager;
}

namespace Wren::MathGame {

class GameManager;

class ButtonHelper : public engine::Behaviour {
 public:
  virtual void OnClicked() {}
  // Stops listening at once.
  void RemoveListener();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The scene's game and menu manager, found on first use.
  GameManager* gameManager();
  MenuTovane::MenuManager* menuManager();
  engine::Button* button() const;
  // "OnClicked : " and the object's name.
  void LogClick() const;

 private:
  uint64_t listener_ = 0;
  engine::Ref<GameManager> game_manager_;
  engine::Ref<MenuTovane::MenuManager> menu_manager_;
};

// An answer: passes its label to the game.
class AnswerInGameButton : public ButtonHelper {
 public:
  void Awake() override;
  void OnClicked() override;

 private:
  engine::Ref<engine::Text> label_;
};

class PlayButton : public ButtonHelper {
 public:
  void OnClicked() override;
};

class ButtonSetting : public ButtonHelper {
 public:
  void OnClicked() override;
};

class ButtonCloseSetting : public ButtonHelper {
 public:
  void OnClicked() override;
};

class RateUsButton : public ButtonHelper {
 public:
  void OnClicked() override { LogClick(); }
};

class ButtonLeaderboard : public ButtonHelper {
 public:
  void OnClicked() override;
};

class ButtonShare : public ButtonHelper {
 public:
  std::string link;  // authored: the page the notices point to
  void OnClicked() override;
};

class ButtonFacebook : public ButtonHelper {};
class OpenMoreGames : public ButtonHelper {};

// Small behaviours of the quiz's scene.

// Sets each child's scale to 1 when enabled.
class AnimTitle : public engine::Behaviour {
 public:
  void OnEnable() override;
};

// Keeps its object upright: rotation reset when enabled and when disabled.
class FixRotationOnEnable : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Puts its rect back at its anchors when enabled (the time bar's fill).
class SliderFillArea : public engine::Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace Wren::MathGame
