#pragma once
// The toys' small motion components: follow a target (Segui), move between
// two positions along a curve (MuoviNuovo), swing like a pendulum with a tick
// (Pendolo), ramp an area effector's force back and forth (LavaLamp) and hide
// an object a while after it is shown (Deactivation). Frame time is scaled
// unless said otherwise.
#include "engine/anim/curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/joints2d.h"
#include "engine/ui/ui_event.h"

namespace toys {

// Keeps its place relative to a target, after every frame's updates: at
// once with velocitaFollow 0, otherwise closing the frame time ×
// velocitaFollow share of the gap (at most all of it).
class Segui : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float velocitaFollow = 0;
  engine::Vector3 offset;  // own position - the target's, taken at start
  engine::Ref<engine::Transform> myTrans;

  void Start() override;
  void LateUpdate() override;
};

// Places its object at start + (end - start) × curva(velocita × time), time
// unscaled when timeIndipendent. The curve's default runs 0 to 1 and back
// (keys (0, 0) and (1, 1), ping-pong on both sides). callbackAnimazione is
// raised once per cycle of velocita × time, where its fraction wraps.
class MuoviNuovo : public engine::Behaviour {
 public:
  MuoviNuovo() { Reset(); }

  engine::Vector3 vettoreMovimento;  // the end relative to the start, without posizioneFinale
  float velocita = 0;
  bool timeIndipendent = true;
  engine::AnimationCurve curva;
  bool aggiornaPosizioni = false;  // re-read the end transforms every frame
  engine::Ref<engine::Transform> posizioneFinale;
  engine::Ref<engine::Transform> posizioneInizialeTrans;
  engine::AuthoredEvent<> callbackAnimazione;
  float tempo = 0;
  engine::Ref<engine::Transform> trans;
  engine::Vector3 posizioneIniziale, posizioneFinaleVettore;
  float t = 0;
  float tempoPausa = 0;  // not read
  float currentKeyframe = 0, oldKeyframe = 0;

  // The component's default values: the curve (0, 0)-(1, 1), ping-pong.
  void Reset();
  void Start() override;
  void Update() override;

 private:
  void ReadEnds(bool start_too);
};

// Swings its local z angle: angoloIniziale + angolo × sin(time × velocita).
// With a clip it ticks once near each end of the swing (|sin| > 0.9) through
// channel 0 of GestoreSuoni.
class Pendolo : public engine::Behaviour {
 public:
  float velocita = 0;
  float angolo = 0;
  engine::AudioClipPtr suono;
  engine::Ref<engine::Transform> trans;
  float angoloIniziale = 0;
  bool suonato = false;

  void Start() override;
  void Update() override;
};

// Ramps the effector's force magnitude by frame time × velocita, turning
// back once it passes ±forzaMassima.
class LavaLamp : public engine::Behaviour {
 public:
  engine::Ref<engine::AreaEffector2D> areaEffector;
  float forzaMassima = 0;
  float velocita = 0;
  float modSu = 1;

  void Update() override;
};

// Hides its object 1.5 s (scaled) after each time it is shown.
class Deactivation : public engine::Behaviour {
 public:
  static constexpr float kDelay = 1.5f;
  void OnEnable() override;
  void OnDisable() override;
  void deactivate();
};

}  // namespace toys
