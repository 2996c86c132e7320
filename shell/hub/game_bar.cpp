/*
 * Drives the controls that lie over a running entry: leaving it, muting it, pausing it and
 * restyling the bar. The controls do not know the entry directly; they read the active scene's
 * name and choose special cases or a skin from it. They meet in shared engine state, namely the
 * listener's volume and the time scale, which the way home resets to 1 whatever the options panel
 * left there.
 */
#include "shell/hub/game_bar.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "shell/ad_manager.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/scene_flow.h"

namespace shell {

using engine::GameObject;

// --- home ---------------------------------------------------------------------

void btnHome::GoHome(HomeAd ad) {
  // Read before any load is requested, because both the ad and the ball-sort cases depend on the
  // scene being left.
  const std::string active = engine::SceneManager::GetActiveScene().name();
  if (ad == HomeAd::Alternating && active != kMainMenuSceneName) {
    if (AdManager* ads = AdManager::Instance()) ads->Show_InterstitialAdAlter("HomeBtn", 0);
  }
  if (active == "BallSortMenu" || active == "BallSortMain") {
    for (const char* name : {"ResourceManager", "GameManager", "SharedUIManager"})
      if (GameObject* kept = GameObject::Find(name)) engine::Object::Destroy(kept);
  }
  // Comes before the load so that an entry left while paused at time scale 0 does not carry the
  // pause into the transition.
  RestoreRunStartState();
  engine::SceneManager::LoadScene(kHomeTransitionIndex, engine::LoadSceneMode::Single);
  // Entries can also go home without the bar on top, so the overlay is unloaded only when it is
  // there.
  if (engine::SceneManager::GetSceneByBuildIndex(kGameBarOverlayIndex))
    engine::SceneManager::UnloadSceneAsync(kGameBarOverlayIndex);
}

// --- sound --------------------------------------------------------------------

void VolumeManager::Start() {
  // Takes over the current listener volume instead of the field's default of 1, so a bar that
  // starts while the sound is muted stays muted and shows the off icon.
  _v = engine::AudioListener::volume();
  ShowIcons();
}

// Any volume the entry sets on the listener lasts until the next update at most.
void VolumeManager::Update() { engine::AudioListener::SetVolume(_v); }

void VolumeManager::BtnSound() {
  // A plain on/off switch: a volume of 0.4 goes to 0 on the first press and to 1 on the second, so
  // a partial level is not brought back.
  _v = _v != 0 ? 0.f : 1.f;
  ShowIcons();
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void VolumeManager::ShowIcons() {
  engine::Transform& t = transform();
  bool on = _v != 0;
  if (engine::Transform* icon_on = t.GetChild(0)) icon_on->gameObject().SetActive(on);
  if (engine::Transform* icon_off = t.GetChild(1)) icon_off->gameObject().SetActive(!on);
}

// --- options ------------------------------------------------------------------

void OptionsPanel::Start() {
  GameObject* screen = OptionsScreen.get();
  if (!screen) {
    engine::Log::Error("OptionsPanel: no options screen is set");
    return;
  }
  // Invisible while it is still active, until setOff hides it for good.
  if (!screen->GetComponent<engine::CanvasGroup>())
    screen->AddComponent<engine::CanvasGroup>().alpha = 0;
  // The screen stays active for 0.1 seconds before setOff deactivates it.
  Invoke(
      "setOff", [this] { setOff(); }, 0.1f);
}

void OptionsPanel::setOff() {
  GameObject* screen = OptionsScreen.get();
  if (!screen) return;
  screen->SetActive(false);
  // Full opacity is put back only after the screen is inactive, so it does not flash now but is
  // visible when btnOptions next activates it.
  if (auto* group = screen->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

namespace {

// The spinner's input: its circle colliders and the behaviours on the
// spinning object that are not physics (its spin component).
void SetSpinnerInput(GameObject& top, bool on) {
  // Works by exclusion: a component that is a behaviour and not filtered out below is switched, so
  // a new kind of behaviour on the object counts as input by default.
  for (auto& c : top.components()) {
    auto* b = dynamic_cast<engine::Behaviour*>(c.get());
    if (!b) continue;
    // The body, its joints and its other colliders are not input.
    auto* collider = dynamic_cast<engine::Collider2D*>(b);
    if (collider && !dynamic_cast<engine::CircleCollider2D*>(b)) continue;
    if (dynamic_cast<engine::Rigidbody2D*>(b) || dynamic_cast<engine::Joint2D*>(b) ||
        dynamic_cast<engine::AreaEffector2D*>(b))
      continue;
    b->SetEnabled(on);
  }
}

}  // namespace

void OptionsPanel::btnOptions() {
  GameObject* screen = OptionsScreen.get();
  if (!screen) return;
  // The state before the press. True means this press closes the panel, so `open` doubles as the
  // value for "input on" and "time running" below.
  bool open = screen->activeSelf();
  if (engine::SceneManager::GetActiveScene().name() == "FidgetSpinner") {
    GameObject* top = GameObject::Find("RotateableTop");
    if (!top) engine::Log::Error("OptionsPanel: the fidget spinner has no 'RotateableTop'");
    // The spinner's time scale is left alone, so it can keep turning behind the panel while it
    // ignores touches.
    if (top) SetSpinnerInput(*top, open);
    screen->SetActive(!open);
    return;
  }
  engine::Time::SetTimeScale(open ? 1.f : 0.f);
  screen->SetActive(!open);
}

// --- skins --------------------------------------------------------------------

const BarSkin* btnManager::SkinFor(const std::string& scene) const {
  // The first skin that lists the scene wins, so the order of `skins` matters when a name appears
  // twice.
  for (const BarSkin& skin : skins)
    if (std::find(skin.scenes.begin(), skin.scenes.end(), scene) != skin.scenes.end()) return &skin;
  return nullptr;
}

void btnManager::Start() {
  if (const BarSkin* skin = SkinFor(engine::SceneManager::GetActiveScene().name())) Apply(*skin);
}

void btnManager::Apply(const BarSkin& skin) {
  if (skin.topColor && _Topbanner) _Topbanner->color = *skin.topColor;
  if (_banner) _banner->color = skin.lowerColor;
  if (homeBtn) {
    if (auto* image = homeBtn->GetComponent<engine::Image>()) image->sprite = skin.home;
  }
  if (soundBtn) {
    engine::Transform& t = soundBtn->transform();
    // On before off, the same child order that VolumeManager::ShowIcons uses.
    const engine::SpritePtr* sprites[2] = {&skin.soundOn, &skin.soundOff};
    for (int i = 0; i < 2; ++i) {
      engine::Transform* child = t.GetChild(i);
      if (!child) continue;
      if (auto* image = child->gameObject().GetComponent<engine::Image>())
        image->sprite = *sprites[i];
    }
  }
}

}  // namespace shell
