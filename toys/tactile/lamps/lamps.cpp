/*
 * Turns pointer presses into lamp behaviour: PointerDownHit casts a ray, and the desk lamp, the
 * button lamp and the jelly buttons each compare the hit object's name in their own Update, so
 * names given by the scenes are part of the logic. The desk lamp keeps its state in its day and
 * night flags and the animator's bools; the other two read it from whether the light's object is
 * active. LightGlow copies the light's colour in LateUpdate, after the frame's presses have been
 * handled.
 */
#include "toys/tactile/lamps/lamps.h"

#include <algorithm>
#include <array>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/time/time.h"

namespace toys::lamps {
namespace {

constexpr const char* kPlacement = "LampButton_GamePlay";

struct NamedColor {
  const char* name;
  engine::Color color;
};

// On a miss `out` is left untouched, so callers must test the result before using the colour.
bool Lookup(const std::array<NamedColor, 3>& table, const std::string& name, engine::Color& out) {
  for (const auto& e : table)
    if (name == e.name) {
      out = e.color;
      return true;
    }
  return false;
}

// A missing source or clip means silence, not an error.
void PlayOnce(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

// w = 1 marks a position, not a direction, for the shader.
engine::Vector4 Point(engine::Vector3 v) { return {v.x, v.y, v.z, 1}; }

}  // namespace

engine::Color ByteColor(float r, float g, float b, float a) {
  // For example, (255, 141, 147) becomes about (1, 0.553, 0.576), with alpha 1 by default.
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

bool ButtonLampColor(const std::string& name, engine::Color& out) {
  static const std::array<NamedColor, 3> kTable{{{"btn", ByteColor(255, 141, 147)},
                                                 {"btn2", ByteColor(255, 237, 129)},
                                                 {"btn3", ByteColor(255, 237, 129)}}};
  return Lookup(kTable, name, out);
}

bool JellyColor(const std::string& name, engine::Color& out) {
  static const std::array<NamedColor, 3> kTable{{{"btn", ByteColor(255, 141, 147)},
                                                 {"btn2", ByteColor(255, 237, 129)},
                                                 {"btn3", ByteColor(0, 122, 255)}}};
  return Lookup(kTable, name, out);
}

bool PointerDownHit(engine::Ray& ray, engine::RaycastHit& hit) {
  if (!engine::Input::GetMouseButtonDown(0)) return false;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  // Cleared before the cast so that a miss cannot leave the previous press's object behind.
  // Without a press or a main camera the function returns earlier, and `hit` keeps its old
  // contents; read it only after a true result.
  hit = {};
  return engine::Physics::Raycast(ray, hit) && hit.gameObject();
}

// ---- Desk lamp ----------------------------------------------------------------

lampbuttonlighreffects::lampbuttonlighreffects() {
  adCountdown.form = shell::GameplayAdCountdown::Form::Taps;
  adCountdown.placement = kPlacement;
  adCountdown.counterKey = "lampbuttonlighreffects";
}

void lampbuttonlighreffects::Update() {
  float t = std::clamp(time, 0.f, 1.f);
  if (l) {
    // Tap keeps day and night opposite, so one of these two blends runs each frame, and a tap
    // shows in the light on the next Update.
    if (day) l->color = engine::Color::Lerp(nightcolor, daycolor, t);
    if (night) l->color = engine::Color::Lerp(daycolor, nightcolor, t);
  }
  if (PointerDownHit(ray, hit) && hit.gameObject()->name() == "Touch") Tap();
  if (adCountdown.isLoadAd()) adCountdown.Tick();
}

void lampbuttonlighreffects::Tap() {
  adCountdown.CountEvent();
  engine::Log::Info("touch...");
  PlayOnce(ad2.get(), clip);
  if (!anim) return;
  // The else-if below matters: this branch sets "down", and a separate test would see it and raise
  // the head again within the same tap. If neither bool is set, the tap is counted and clicks but
  // changes no pose.
  if (anim->GetBool("up")) {
    if (panel) panel->SetActive(true);
    if (ad) ad->SetEnabled(true);
    night = true;
    day = false;
    anim->SetBool("down", true);
    anim->SetBool("up", false);
  } else if (anim->GetBool("down")) {
    PlayOnce(ad2.get(), clip);
    if (panel) panel->SetActive(false);
    if (ad) ad->SetEnabled(false);
    day = true;
    night = false;
    anim->SetBool("up", true);
    anim->SetBool("down", false);
  }
}

// ---- Button lamp --------------------------------------------------------------

scripforbuttonlamp::scripforbuttonlamp() {
  adCountdown.form = shell::GameplayAdCountdown::Form::Taps;
  adCountdown.placement = kPlacement;
  adCountdown.counterKey = "scripforbuttonlamp";
}

void scripforbuttonlamp::Awake() { instance = this; }

void scripforbuttonlamp::OnDestroy() {
  // Clears the shared reference only while it still points here, so destroying an older lamp does
  // not drop a newer one.
  if (instance.get() == this) instance = nullptr;
}

// The home path puts the run's own sleep setting back.
void scripforbuttonlamp::Start() { engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep); }

void scripforbuttonlamp::Update() {
  // Ticked before the press test, whose early return would otherwise skip the countdown on frames
  // without a press.
  if (adCountdown.isLoadAd()) adCountdown.Tick();
  if (!PointerDownHit(clickRay, hit)) return;
  const std::string& hit_name = hit.gameObject()->name();
  for (const char* button : {"btn", "btn2", "btn3"})
    if (hit_name == button) Switch(button);
}

void scripforbuttonlamp::Switch(const std::string& button) {
  PlayOnce(asource.get(), buttonlampsound);
  if (light) {
    // Any button turns a lit lamp off, whichever one lit it. From dark, "btn" lights it, "btn2"
    // puts it out, and "btn2" again lights it in its own colour.
    if (!light->activeSelf()) {
      engine::Color c;
      if (auto* l = light->GetComponent<engine::Light>(); l && ButtonLampColor(button, c))
        l->color = c;
      light->SetActive(true);
    } else {
      light->SetActive(false);
    }
  }
  adCountdown.CountEvent();
  if (button != "btn") engine::Log::Infof(button, " count ", adCountdown.adCount());
}

void LightGlow::LateUpdate() {
  auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (source && sprite) sprite->color = source->color.WithAlpha(alpha);
}

// ---- Jelly button -------------------------------------------------------------

void JellyClickReceiver::Start() {
  // A renderer assigned beforehand is kept.
  if (!modelRenderer) modelRenderer = gameObject().GetComponent<engine::MeshRenderer>();
}

void JellyClickReceiver::Update() {
  // Seconds since the last press, or since the start if there was none. It is added before the
  // press test, so the frame of a press sends exactly 0 to the shader.
  controlTime += engine::Time::deltaTime();
  if (PointerDownHit(clickRay, hit) && hit.gameObject()->name() == name) {
    if (lightpoint) {
      if (!lightpoint->activeSelf()) {
        if (auto* l = lightpoint->GetComponent<engine::Light>()) {
          l->intensity = onIntensity;
          engine::Color c;
          if (JellyColor(name, c)) l->color = c;
        }
        lightpoint->SetActive(true);
      } else {
        lightpoint->SetActive(false);
      }
    }
    PlayOnce(acource.get(), clip);
    controlTime = 0;
    if (modelRenderer) {
      engine::Material& m = modelRenderer->material();
      m.SetVector("_ModelOrigin", Point(modelRenderer->transform().position()));
      m.SetVector("_ImpactOrigin", Point(hit.point));
    }
  }
  // Sent each frame, not just on a press, because the ripple moves on with this value.
  if (modelRenderer) modelRenderer->material().SetFloat("_ControlTime", controlTime);
}

}  // namespace toys::lamps
