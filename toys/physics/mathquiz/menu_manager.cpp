/*
 * Every panel change goes through Switch, which starts two ScaleTo routines, one shrinking the old
 * panel and one growing the new. ScaleTo activates its object before it waits, and the callback
 * passed by GoOut or GoIn settles the final scale and whether the object stays active. Update
 * tints the background independently of this.
 */
#include "toys/physics/mathquiz/menu_manager.h"

#include "engine/core/math.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/ad_manager.h"

namespace MenuTovane {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

void MenuManager::Awake() {
  // The scene opens on MENU: no game runs behind it.
  if (GAME) GAME->SetActive(false);
  if (SETTING) SETTING->SetActive(false);
}

void MenuManager::Start() {
  if (auto* ads = shell::AdManager::Instance()) ads->ShowBanner();
}

void MenuManager::Update() {
  if (!BACKGROUND_BACK) return;
  // t reaches 1 a second after startup; from then on each frame sets NORMAL_COLOR outright.
  float t = engine::mathf::Clamp01(engine::Time::realtimeSinceStartup());
  BACKGROUND_BACK->color = engine::Color::Lerp(BACKGROUND_BACK->color, NORMAL_COLOR, t);
}

void MenuManager::Switch(Ref<GameObject> out, Ref<GameObject> in) {
  GoOut(out, panelTime, 0);
  // With both times at 0.2 s the new panel starts to grow as the old one vanishes, but it is
  // already active at scale 0 during the delay.
  GoIn(in, panelTime, panelDelay);
}

void MenuManager::GoToGame() { Switch(MENU, GAME); }
void MenuManager::GoToMenu() { Switch(GAME, MENU); }
void MenuManager::OpenSettings() { Switch(MENU, SETTING); }
void MenuManager::CloseSettings() { Switch(SETTING, MENU); }

void MenuManager::GoOut(Ref<GameObject> obj, float time, float delay) {
  if (!obj) return;
  obj->transform().SetLocalScale(Vector3::One());
  StartRoutine(ScaleTo(obj, 0, time, delay, [obj] {
    if (!obj) return;
    obj->transform().SetLocalScale(Vector3::Zero());
    obj->SetActive(false);
  }));
}

void MenuManager::GoIn(Ref<GameObject> obj, float time, float delay) {
  if (!obj) return;
  obj->transform().SetLocalScale(Vector3::Zero());
  StartRoutine(ScaleTo(obj, 1, time, delay, [obj] {
    if (!obj) return;
    obj->transform().SetLocalScale(Vector3::One());
    obj->SetActive(true);
  }));
}

engine::Routine MenuManager::ScaleTo(Ref<GameObject> obj, float target, float time, float delay,
                                     std::function<void()> end) {
  obj->SetActive(true);
  co_await engine::Seconds(delay);
  // The object may be gone after a wait, so it is tested again before use; in that case end is not
  // called.
  if (!obj) co_return;
  Vector3 remembered = obj->transform().localScale();
  Vector3 goal{target, target, target};
  float remaining = time;
  for (;;) {
    remaining -= engine::Time::deltaTime();
    float w = time > 0 ? engine::mathf::Clamp01(remaining / time) : 0;
    // w runs from 1 down to 0: with 0.05 s left of 0.2 it is 0.25, so a growing panel stands at
    // scale 0.75.
    obj->transform().SetLocalScale(Vector3::Lerp(goal, remembered, w));
    if (remaining <= 0) break;
    co_await engine::NextFrame();
    if (!obj) co_return;
  }
  end();
}

}  // namespace MenuTovane
