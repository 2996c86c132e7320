/*
 * Moves and times objects frame by frame: following a target, travelling along a curve, swinging,
 * sweeping an area force up and down, and hiding after a delay. The components are independent of
 * each other; each reads its starting pose or sets its timer when it starts or is enabled, and
 * works from that afterwards. Only Pendolo reaches outside, to the shared GestoreSuoni.
 */
#include "toys/tactile/base/motion.h"

#include <cmath>

#include "engine/time/time.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {

using engine::Vector3;

// --- Segui ----------------------------------------------------------------------

void Segui::Start() {
  if (!myTrans) myTrans = &transform();
  if (target) offset = myTrans->position() - target->position();
}

// Runs after the Update calls, so the target has normally made its move for this frame.
void Segui::LateUpdate() {
  if (!target || !myTrans) return;
  Vector3 goal = target->position() + offset;
  // A speed of 0 means no lag at all, not standing still.
  if (velocitaFollow == 0) {
    myTrans->SetPosition(goal);
    return;
  }
  // At speed 5 and a frame of 0.02 s it closes a tenth of the gap. The clamp stops a long frame
  // from overshooting the goal.
  float share = engine::mathf::Clamp01(engine::Time::deltaTime() * velocitaFollow);
  myTrans->SetPosition(Vector3::LerpUnclamped(myTrans->position(), goal, share));
}

// --- MuoviNuovo -----------------------------------------------------------------

void MuoviNuovo::Reset() {
  curva = engine::AnimationCurve{engine::Keyframe(0, 0), engine::Keyframe(1, 1)};
  curva.preWrapMode = engine::WrapMode::PingPong;
  curva.postWrapMode = engine::WrapMode::PingPong;
  timeIndipendent = true;
}

void MuoviNuovo::ReadEnds(bool start_too) {
  if (start_too) {
    posizioneIniziale =
        posizioneInizialeTrans ? posizioneInizialeTrans->position() : transform().position();
    posizioneFinaleVettore =
        posizioneFinale ? posizioneFinale->position() : posizioneIniziale + vettoreMovimento;
    return;
  }
  // Only ends given by a transform are read again. The object's own position cannot serve as the
  // start here, since Update is moving it.
  if (posizioneInizialeTrans) posizioneIniziale = posizioneInizialeTrans->position();
  if (posizioneFinale) posizioneFinaleVettore = posizioneFinale->position();
}

void MuoviNuovo::Start() {
  trans = &transform();
  ReadEnds(true);
}

void MuoviNuovo::Update() {
  tempo = timeIndipendent ? engine::Time::unscaledTime() : engine::Time::time();
  // With the curve from Reset, time runs back and forth: velocita 0.5 at 3 s gives 1.5, which
  // evaluates to 0.5. The result is not clamped, so a curve may overshoot the ends.
  t = curva.Evaluate(velocita * tempo);
  if (callbackAnimazione.hasBoundHandlers()) {
    // The fraction jumps back once per whole unit of curve time, say from 0.99 to 0.01, and that
    // jump raises the callback. With a negative speed fmod is negative and the jump goes upwards.
    currentKeyframe = std::fmod(tempo * velocita, 1.f);
    if ((velocita > 0 && currentKeyframe < oldKeyframe) ||
        (velocita < 0 && currentKeyframe > oldKeyframe))
      callbackAnimazione.Invoke();
    oldKeyframe = currentKeyframe;
  }
  if (aggiornaPosizioni) ReadEnds(false);
  if (trans)
    trans->SetPosition(posizioneIniziale + (posizioneFinaleVettore - posizioneIniziale) * t);
}

// --- Pendolo --------------------------------------------------------------------

void Pendolo::Start() {
  trans = &transform();
  angoloIniziale = trans->localEulerAngles().z;
}

void Pendolo::Update() {
  if (!trans) return;
  float s = std::sin(engine::Time::time() * velocita);
  Vector3 e = trans->localEulerAngles();
  trans->SetLocalEulerAngles({e.x, e.y, angoloIniziale + angolo * s});
  if (!suono) return;
  // True near both ends of the swing. The flag allows one sound per end and is cleared on the way
  // through the middle.
  if (std::fabs(s) > 0.9f) {
    if (!suonato) {
      if (GestoreSuoni* sounds = GestoreSuoni::Instance())
        sounds->Play(suono, 1, 0.1f, 0.3f, 0, true);
      suonato = true;
    }
  } else {
    suonato = false;
  }
}

// --- LavaLamp -------------------------------------------------------------------

void LavaLamp::Update() {
  engine::AreaEffector2D* e = areaEffector.get();
  if (!e) return;
  // The sign is set, not toggled, so further frames beyond the limit cannot turn the force round
  // again.
  e->forceMagnitude += engine::Time::deltaTime() * velocita * modSu;
  if (e->forceMagnitude > forzaMassima)
    modSu = -1;
  else if (e->forceMagnitude < -forzaMassima)
    modSu = 1;
}

// --- Deactivation ---------------------------------------------------------------

void Deactivation::OnEnable() {
  Invoke(
      "deactivate", [this] { deactivate(); }, kDelay);
}

// A call still pending from an earlier showing must not cut this one short.
void Deactivation::OnDisable() { CancelInvoke("deactivate"); }

// Switching the object off also runs OnDisable; the next showing starts a full delay.
void Deactivation::deactivate() { gameObject().SetActive(false); }

}  // namespace toys
