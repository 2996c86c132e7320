#pragma once
// The block puzzle's scene skeleton: the input lock, the screen stack and the back key, the
// pop-up animation of windows, the game controller and the small screen helpers.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "games/blockpuzzle/data/game_mode.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

// The input lock every button of the game passes through.
class InputManagerBlockPuzzle : public SingletonBlockPuzzle<InputManagerBlockPuzzle> {
 public:
  static inline bool isTouchAvailable = true;
  static inline engine::Event<> OnBackButtonPressedEvent;
  // The event system that delivers taps and drags (the engine's own).
  engine::EventSystem* eventSystem = nullptr;

  // Whether input was available on entry. When it was and `disableOnAvailable` is set, all
  // touch input goes off and comes back `delay` unscaled seconds later.
  bool canInput(float delay = 0.25f, bool disableOnAvailable = true);
  void DisableTouch();
  void DisableTouchForDelay(float delay);
  void EnableTouch();
  engine::Routine EnbaleTouchAfterDelay(float delay);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CancelPendingEnable();
  engine::RoutineHandle pending_enable_;
};

// The screens by name, the last being the top; the back key acts on the top.
class StackManagerBlockPuzzle : public SingletonBlockPuzzle<StackManagerBlockPuzzle> {
 public:
  std::vector<std::string> screenStack;

  engine::Ref<engine::GameObject> mainMenu, selectModeScreen, settingsScreen, selectLanguageScreen,
      pauseSceen, recueScreen, gameOverScreen, quitConfirmGameScreen, gamePlayScreen;
  // The screens made from templates, by resource path ("Prefabs/UIScreens/GamePlay").
  std::map<std::string, engine::Prefab, std::less<>> uiScreenTemplates;

  void Push(const std::string& screenName);
  void Pop(const std::string& screenName);
  std::string Peek() const;
  void ProcessBackButton(const std::string& currentScreen);
  // Makes "Prefabs/UIScreens/" + name on the interface canvas, opens it and returns it;
  // null (logged) when there is no such template.
  engine::GameObject* SpawnUIScreen(const std::string& name);
  void ActivateGamePlay();
  void DeactivateGamePlay();

  void Awake() override;
  void Update() override;

 private:
  engine::GameObject* MakeScreen(const std::string& resource, const std::string& name);
};

// Showing and hiding screens through the stack.
struct ExtentionMethodsBlockPuzzle {
  static void Activate(engine::GameObject* target);
  static void Deactivate(engine::GameObject* target);
};

// Opening and closing animation of a window.
class PopupAnimationBlockPuzzle : public engine::Behaviour {
 public:
  bool AnimateOnLoad = true;
  bool AnimateOnDestroy = true;
  bool UseBackgroundFadeEffect = true;
  engine::Ref<engine::Image> BlackLayImage;
  engine::Ref<engine::GameObject> WindowContent;
  engine::Ref<engine::Animator> PopupAnimator;
  engine::Ref<engine::Animator> BlackLayFadeAnimator;

  void OnWindowAdded();
  void ShowStartAnimation();
  void OnWindowRemove();
  void OnRemoveTransitionComplete();

  void Awake() override;

 private:
  engine::Routine ShowOnNextFrame();
};

struct GameModesInfo {
  std::string modeName;
  GameModeBlockPuzzle gameMode = GameModeBlockPuzzle::CLASSIC;
  int modeIndex = 0;
  bool isActive = true;
};

class GameInfoBlockPuzzle : public SingletonBlockPuzzle<GameInfoBlockPuzzle> {
 public:
  std::vector<GameModesInfo> gameModesInfo;
};

class GameControllerBlockPuzzle : public SingletonBlockPuzzle<GameControllerBlockPuzzle> {
 public:
  static inline GameModeBlockPuzzle gameMode = GameModeBlockPuzzle::CLASSIC;
  float screenAspect = 1.775f;
  engine::Ref<engine::Canvas> UICanvas;

  // No network client is wired into the game: the answer is always false.
  bool isInternetAvailable() const { return false; }
  // Ends the app 0.5 s later.
  void QuitGame();
  void QuitGameWithDelay();

  void Awake() override;
};

// Makes a tall screen's canvas match its width.
class CanvasScaleSetterBlockPuzzle : public engine::Behaviour {
 public:
  void Start() override;
};

class UIScreenBlockPuzzle : public engine::Behaviour {
 public:
  virtual void init() {}
  void Awake() override { init(); }
};

class GameModeDataBlockPuzzle : public engine::Behaviour {
 public:
  std::string GameModeName;
};

class iPhoneNotchSupport : public engine::Behaviour {};

// Plays the button click (when the audio manager allows it).
void PlayClick();
// The input lock of every button: canInput(0.25, true) of the scene's input manager.
bool CanInput();

}  // namespace blockpuzzle
