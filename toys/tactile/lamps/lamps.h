#pragma once
// The lamp toys.
//
// lampbuttonlighreffects: a desk lamp whose head ("Touch") is tapped down
// (night colour, panel shown, hum on) and up again (day colour).
// scripforbuttonlamp: three buttons "btn", "btn2", "btn3" switching one
// light on in a colour of their own, or off.
// JellyClickReceiver: a jelly button switching its own light; its shader
// ripples from the touch point ("_ModelOrigin", "_ImpactOrigin",
// "_ControlTime").
//
// The desk lamp's and the button lamp's taps count towards the
// "LampButton_GamePlay" interstitial (30 taps arm it), each its own count,
// kept for the run. Colours are authored as bytes and shown on the light's
// 0..1 scale.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::lamps {

// A colour given as bytes (0..255 per channel), on the light's 0..1 scale.
engine::Color ByteColor(float r, float g, float b, float a = 255);
// The button lamp's light colour per button name; false for another name.
bool ButtonLampColor(const std::string& name, engine::Color& out);
// The jelly button's light colour per button name; false for another name.
bool JellyColor(const std::string& name, engine::Color& out);

// Casts the main camera's ray through the pointer when the primary button
// went down this frame; true with `hit` filled when it hit a collider.
bool PointerDownHit(engine::Ray& ray, engine::RaycastHit& hit);

class lampbuttonlighreffects : public engine::Behaviour {
 public:
  lampbuttonlighreffects();

  engine::Ref<engine::Animator> anim;  // "up" / "down"
  engine::Color daycolor = engine::Color::White(), nightcolor = engine::Color::White();
  engine::Ref<engine::Light> l;
  float time = 1;
  bool day = true, night = false;
  engine::Ref<engine::AudioSource> ad;   // enabled while the lamp is down
  engine::Ref<engine::AudioSource> ad2;  // the click
  engine::AudioClipPtr clip;
  engine::Ref<engine::GameObject> panel;
  engine::Ray ray;
  engine::RaycastHit hit;
  shell::GameplayAdCountdown adCountdown;

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

  void Update() override;

 private:
  void Tap();
};

class scripforbuttonlamp : public engine::Behaviour {
 public:
  scripforbuttonlamp();

  static inline engine::Ref<scripforbuttonlamp> instance;

  engine::RaycastHit hit;
  engine::Ray clickRay;
  engine::Ref<engine::AudioSource> asource;
  engine::AudioClipPtr buttonlampsound;
  engine::Ref<engine::GameObject> light;  // carries the Light the buttons switch
  shell::GameplayAdCountdown adCountdown;

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Switch(const std::string& button);
};

// A sprite glowing in a light's colour (the bulb's halo), kept in step with
// it each frame at its own strength `alpha`.
class LightGlow : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> source;
  float alpha = 0.5f;
  void LateUpdate() override;
};

class JellyClickReceiver : public engine::Behaviour {
 public:
  engine::RaycastHit hit;
  engine::Ray clickRay;
  std::string name;  // the object a press must hit
  engine::Ref<engine::GameObject> lightpoint;
  engine::Ref<engine::AudioSource> acource;
  engine::AudioClipPtr clip;
  engine::Ref<engine::Renderer> modelRenderer;  // taken at start
  engine::Ref<engine::Animator> anmatr;         // not used
  float controlTime = 0;
  // The light's intensity when a press switches it on.
  float onIntensity = 1;

  void Start() override;
  void Update() override;
};

}  // namespace toys::lamps
