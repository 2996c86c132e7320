#pragma once
// The quiz's panel switcher: MENU, GAME and SETTING, each change a scale-out
// of the panel leaving and a scale-in of the panel coming, 0.2 s each, the
// second after a 0.2 s delay. It also eases the background back to its
// resting colour every frame.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class Image;
}

namespace MenuTovane {

class MenuManager : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::GameObject> MENU, GAME, SETTING;
  engine::Ref<engine::Image> BACKGROUND_BACK;
  engine::Color NORMAL_COLOR;
  float panelTime = 0.2f;
  float panelDelay = 0.2f;

  void GoToGame();
  void GoToMenu();
  void OpenSettings();
  void CloseSettings();
  // Scales the object from 0 to 1 over `time` after `delay`; it is shown at once.
  void GoIn(engine::Ref<engine::GameObject> obj, float time, float delay);
  // Scales the object from 1 to 0 over `time` after `delay`, then hides it.
  void GoOut(engine::Ref<engine::GameObject> obj, float time, float delay);
  // The "more games" button: nothing to open.
  void MoreGames() {}

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Switch(engine::Ref<engine::GameObject> out, engine::Ref<engine::GameObject> in);
  engine::Routine ScaleTo(engine::Ref<engine::GameObject> obj, float target, float time,
                          float delay, std::function<void()> end);
};

}  // namespace MenuTovane
