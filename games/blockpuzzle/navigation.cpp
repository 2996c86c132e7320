/*
 * Decides when input counts, which screen is on top and how screens open and close. Handlers ask
 * CanInput first, which locks touch briefly when it succeeds; screens then go through Activate and
 * Deactivate, which change the name stack along with what is shown. The back key passes the same
 * lock, and ProcessBackButton turns the top name into an action. Object names tie the two
 * together, so renaming a screen means changing its branch there too.
 */
#include "games/blockpuzzle/navigation.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "games/blockpuzzle/audio.h"
#include "shell/room/room.h"

namespace blockpuzzle {

using engine::GameObject;

void PlayClick() {
  if (auto* audio = AudioManagerBlockPuzzle::Instance()) audio->PlayButtonClickSound();
}

// More than a query: a true answer starts the lock, so call it once per tap, as a second call
// within 0.25 s gets false. It is also false when there is no input manager.
bool CanInput() {
  auto* input = InputManagerBlockPuzzle::Instance();
  return input && input->canInput(0.25f, true);
}

// ---- Input lock ------------------------------------------------------------------

void InputManagerBlockPuzzle::Awake() {
  if (!ClaimInstance()) return;
  eventSystem = &engine::EventSystem::Of(gameObject().engine());
  // A lock left by an earlier visit of the scene never carries into this one.
  isTouchAvailable = true;
  eventSystem->SetEnabled(true);
}

bool InputManagerBlockPuzzle::canInput(float delay, bool disableOnAvailable) {
  // Read before the lock is set, since DisableTouch clears the flag. With the default delay, a tap
  // at 0 s gets true, one at 0.1 s false and one at 0.3 s true again.
  bool available = isTouchAvailable;
  if (available && disableOnAvailable) DisableTouchForDelay(delay);
  return available;
}

void InputManagerBlockPuzzle::CancelPendingEnable() {
  if (pending_enable_) StopRoutine(pending_enable_);
  pending_enable_ = {};
}

void InputManagerBlockPuzzle::DisableTouch() {
  isTouchAvailable = false;
  if (eventSystem) eventSystem->SetEnabled(false);
  // Without this, the timer of an earlier delayed lock would end a lock that is meant to last
  // until EnableTouch.
  CancelPendingEnable();
}

// At most one timer waits, and a new call restarts the wait: calls at 0 s and 0.2 s with a delay
// of 0.25 bring touch back at 0.45 s.
void InputManagerBlockPuzzle::DisableTouchForDelay(float delay) {
  DisableTouch();
  pending_enable_ = StartRoutine(EnbaleTouchAfterDelay(delay));
}

void InputManagerBlockPuzzle::EnableTouch() {
  isTouchAvailable = true;
  if (eventSystem) eventSystem->SetEnabled(true);
}

engine::Routine InputManagerBlockPuzzle::EnbaleTouchAfterDelay(float delay) {
  // Counts real time, so touch returns even while game time is stopped.
  co_await engine::RealSeconds(delay);
  pending_enable_ = {};
  EnableTouch();
}

void InputManagerBlockPuzzle::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackButtonPressedEvent.Invoke();
}

void InputManagerBlockPuzzle::OnDestroy() {
  // The flag is shared by all instances, so a duplicate being destroyed must not lift the lock of
  // the live one.
  if (!IsInstance()) return;
  // Leaving the scene: the next scene gets its input back at once.
  isTouchAvailable = true;
  if (eventSystem) eventSystem->SetEnabled(true);
}

// ---- Screen stack ------------------------------------------------------------------

void StackManagerBlockPuzzle::Awake() {
  if (!ClaimInstance()) return;
  // The screens shown when the scene opens are the bottom of the stack.
  for (const auto* screen : {&mainMenu, &selectModeScreen, &settingsScreen, &selectLanguageScreen,
                             &pauseSceen, &gameOverScreen, &quitConfirmGameScreen}) {
    // The order of the list above decides the stack: if the main menu and the settings are both
    // open, the settings end up on top.
    if (GameObject* go = screen->get(); go && go->activeSelf()) Push(go->name());
  }
}

// A name already on the stack keeps its place, so a screen activated twice needs a single Pop.
void StackManagerBlockPuzzle::Push(const std::string& screenName) {
  for (const std::string& s : screenStack)
    if (s == screenName) return;
  screenStack.push_back(screenName);
}

void StackManagerBlockPuzzle::Pop(const std::string& screenName) {
  std::erase(screenStack, screenName);
}

std::string StackManagerBlockPuzzle::Peek() const {
  return screenStack.empty() ? std::string() : screenStack.back();
}

void StackManagerBlockPuzzle::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  auto* input = InputManagerBlockPuzzle::Instance();
  // The back key shares the lock with the buttons, so a press right after a tap is ignored, and
  // one accepted press takes one step.
  if (input && input->canInput(0.25f, true) && !screenStack.empty()) ProcessBackButton(Peek());
}

// Most screens simply close. The game opens the pause screen instead, and the main screen asks
// before quitting. A name without a branch here does nothing.
void StackManagerBlockPuzzle::ProcessBackButton(const std::string& currentScreen) {
  using E = ExtentionMethodsBlockPuzzle;
  if (currentScreen == "Quit-Confirm-Game") {
    E::Deactivate(quitConfirmGameScreen.get());
  } else if (currentScreen == "SelectMode") {
    E::Deactivate(selectModeScreen.get());
  } else if (currentScreen == "GamePlay") {
    E::Activate(pauseSceen.get());
  } else if (currentScreen == "Settings") {
    E::Deactivate(settingsScreen.get());
  } else if (currentScreen == "MainScreen") {
    E::Activate(quitConfirmGameScreen.get());
  } else if (currentScreen == "GameOver") {
    E::Deactivate(gameOverScreen.get());
    E::Activate(mainMenu.get());
  } else if (currentScreen == "Paused") {
    E::Deactivate(pauseSceen.get());
  } else if (currentScreen == "SelectLanguage") {
    E::Deactivate(selectLanguageScreen.get());
  }
}

GameObject* StackManagerBlockPuzzle::MakeScreen(const std::string& resource,
                                                const std::string& name) {
  auto it = uiScreenTemplates.find(resource);
  if (it == uiScreenTemplates.end() || !it->second) {
    engine::Log::Errorf("screen template \"", resource, "\" does not exist");
    return nullptr;
  }
  auto* controller = GameControllerBlockPuzzle::Instance();
  engine::Transform* parent =
      controller && controller->UICanvas ? &controller->UICanvas->transform() : nullptr;
  GameObject& go = engine::Instantiate(it->second, parent);
  // Must come before Activate, which pushes the object's name onto the stack; ProcessBackButton
  // later compares that name.
  go.SetName(name);
  go.transform().SetLocalScale({1, 1, 1});
  if (auto* rect = go.rectTransform()) {
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
  } else {
    go.transform().SetLocalPosition({0, 0, 0});
  }
  ExtentionMethodsBlockPuzzle::Activate(&go);
  return &go;
}

GameObject* StackManagerBlockPuzzle::SpawnUIScreen(const std::string& name) {
  return MakeScreen("Prefabs/UIScreens/" + name, name);
}

void StackManagerBlockPuzzle::ActivateGamePlay() {
  // Keeps a running game: a new screen is made only after DeactivateGamePlay has let go of the old
  // one.
  if (gamePlayScreen) return;
  gamePlayScreen = MakeScreen("Prefabs/UIScreens/GamePlay", "GamePlay");
}

void StackManagerBlockPuzzle::DeactivateGamePlay() {
  if (GameObject* go = gamePlayScreen.get()) engine::Object::Destroy(go);
  // The object itself goes at the end of the frame. Clearing the reference now lets
  // ActivateGamePlay build a new game within the same frame.
  gamePlayScreen = nullptr;
}

void ExtentionMethodsBlockPuzzle::Activate(GameObject* target) {
  if (!target) return;
  target->SetActive(true);
  target->transform().SetAsLastSibling();
  if (auto* popup = target->GetComponent<PopupAnimationBlockPuzzle>()) popup->OnWindowAdded();
  if (auto* stack = StackManagerBlockPuzzle::Instance()) stack->Push(target->name());
}

// The name leaves the stack at once, even while a pop-up is still playing its closing animation,
// so the back key already acts on the screen below.
void ExtentionMethodsBlockPuzzle::Deactivate(GameObject* target) {
  if (!target) return;
  if (auto* popup = target->GetComponent<PopupAnimationBlockPuzzle>())
    popup->OnWindowRemove();
  else
    target->SetActive(false);
  if (auto* stack = StackManagerBlockPuzzle::Instance()) stack->Pop(target->name());
}

// ---- Pop-up animation ----------------------------------------------------------------

void PopupAnimationBlockPuzzle::Awake() {
  if (WindowContent) PopupAnimator = WindowContent->GetComponent<engine::Animator>();
  if (BlackLayImage) BlackLayFadeAnimator = BlackLayImage->GetComponent<engine::Animator>();
  if (!BlackLayImage || !BlackLayFadeAnimator) UseBackgroundFadeEffect = false;
  // With nothing to animate, both switches go off, and OnWindowRemove then hides the window
  // immediately instead of waiting. This also skips the background fade.
  if (!WindowContent || !PopupAnimator) AnimateOnLoad = AnimateOnDestroy = false;
}

void PopupAnimationBlockPuzzle::OnWindowAdded() {
  // Reopened while closing: the pending hide would close it again.
  CancelInvoke("OnRemoveTransitionComplete");
  StartRoutine(ShowOnNextFrame());
}

engine::Routine PopupAnimationBlockPuzzle::ShowOnNextFrame() {
  co_await engine::NextFrame();
  ShowStartAnimation();
}

void PopupAnimationBlockPuzzle::ShowStartAnimation() {
  if (!AnimateOnLoad) return;
  if (PopupAnimator) PopupAnimator->SetTrigger("Open");
  if (UseBackgroundFadeEffect && BlackLayFadeAnimator) BlackLayFadeAnimator->SetTrigger("FadeIn");
}

void PopupAnimationBlockPuzzle::OnWindowRemove() {
  if (!AnimateOnDestroy) {
    gameObject().SetActive(false);
    return;
  }
  if (PopupAnimator) PopupAnimator->SetTrigger("Close");
  if (UseBackgroundFadeEffect && BlackLayFadeAnimator) BlackLayFadeAnimator->SetTrigger("FadeOut");
  // The window stays active for 0.2 s so that the closing animation can be seen; a longer clip
  // would be cut off.
  Invoke(
      "OnRemoveTransitionComplete", [this] { OnRemoveTransitionComplete(); }, 0.2f);
}

void PopupAnimationBlockPuzzle::OnRemoveTransitionComplete() { gameObject().SetActive(false); }

// ---- Game controller -------------------------------------------------------------------

void GameControllerBlockPuzzle::Awake() {
  if (!ClaimInstance()) return;
  const engine::ScreenState& screen = gameObject().engine().screen();
  // The cast keeps the fraction: 1920 by 1080 gives about 1.78, where integer division would give
  // 1. A zero width leaves the default aspect.
  if (screen.width > 0) screenAspect = static_cast<float>(screen.height) / screen.width;
  shell::room::ShowTopBanner();
}

void GameControllerBlockPuzzle::QuitGame() {
  Invoke(
      "QuitGameWithDelay", [this] { QuitGameWithDelay(); }, 0.5f);
}

void GameControllerBlockPuzzle::QuitGameWithDelay() { engine::Application::Quit(); }

// Runs in Start because the controller sets screenAspect in its Awake. A 2400 by 1080 screen,
// about 2.22, matches the width; a 1920 by 1080 one keeps its canvas setting.
void CanvasScaleSetterBlockPuzzle::Start() {
  auto* controller = GameControllerBlockPuzzle::Instance();
  auto* canvas = GetComponent<engine::Canvas>();
  if (controller && canvas && controller->screenAspect > 1.86f) canvas->matchWidthOrHeight = 0;
}

}  // namespace blockpuzzle
