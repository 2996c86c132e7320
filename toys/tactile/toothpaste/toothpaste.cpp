/*
 * Moves paste along a row of sectors and out of the last one. PremiTubo takes an amount from the
 * held sector by frame time and hands it to GonfiaSettore, or straight to EsciPasta from the last
 * sector. EsciPasta adds it up, sets both cut-offs and near the end starts FineTubo, which waits
 * and then lets ResetTubo refill the sectors. Update only copies the sectors to the blend shapes
 * and ticks the countdown. Start must have run first, because EsciPasta divides by the pastaDentro
 * it sets.
 */
#include "toys/tactile/toothpaste/toothpaste.h"

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/mesh.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::toothpaste {
namespace {

constexpr float kFull = 100;
// The tube is done once less than this is left in it.
constexpr float kLeftAtEnd = 10;

}  // namespace

Toothpaste::Toothpaste() {
  adCountdown.form = shell::GameplayAdCountdown::Form::RoundsClearedOnArming;
  adCountdown.placement = "ToothPaste_GamePlay";
}

void Toothpaste::Awake() { Instance = this; }

void Toothpaste::OnDestroy() {
  // A newer tube may already have taken Instance, and its reference must stay.
  if (Instance.get() == this) Instance = nullptr;
}

void Toothpaste::SetCutOffs(float value) {
  if (materialeDentifricio) materialeDentifricio->SetFloat("_CutOff", value);
  if (materialeOmbra) materialeOmbra->SetFloat("_Cutoff", value);
}

void Toothpaste::Start() {
  SetCutOffs(1);
  float sectors = static_cast<float>(settori.size());
  pastaDentro = settori.empty() ? 0.f : settori[0] * sectors;
  // With 10 or less as the full amount, the first paste out would already end the tube.
  if (pastaDentro <= kLeftAtEnd) {
    engine::Log::Errorf("Toothpaste: a full tube would hold ", pastaDentro, " of paste; taking ",
                        kFull, " a sector");
    pastaDentro = kFull * sectors;
  }
  if (!mesh.empty()) _deformablemesh = mesh[0];
  if (!_deformablemesh || !_deformablemesh->sharedMesh()) {
    engine::Log::Error("Toothpaste: no tube mesh to squeeze");
  } else if (_deformablemesh->sharedMesh()->blendShapeCount() < static_cast<int>(settori.size())) {
    engine::Log::Errorf("Toothpaste: the tube has ",
                        _deformablemesh->sharedMesh()->blendShapeCount(), " blend shapes for ",
                        settori.size(), " sectors");
  }
  if (telecamera) home_x_ = telecamera->position().x;
}

void Toothpaste::Update() {
  if (engine::SkinnedMeshRenderer* tube = _deformablemesh.get()) {
    int shapes = tube->sharedMesh() ? tube->sharedMesh()->blendShapeCount() : 0;
    for (int i = 0; i < static_cast<int>(settori.size()) && i < shapes; ++i)
      tube->SetBlendShapeWeight(i, kFull - settori[i]);
  }
  adCountdown.Tick();
}

void Toothpaste::PremiTubo(int settorePremuto) {
  int last = static_cast<int>(settori.size()) - 1;
  if (settorePremuto < 0 || settorePremuto > last) {
    engine::Log::Errorf("Toothpaste: no sector ", settorePremuto, " to squeeze");
    return;
  }
  float& sector = settori[settorePremuto];
  float before = sector;
  if (sector > 0) sector -= engine::Time::deltaTime() * velocitaSgonfio;
  if (sector < 0) sector = 0;
  // What really left the sector, not the step asked for: 0.5 with a step of 1 gives 0.5.
  float moved = before > 0 ? before - sector : 0.f;
  if (settorePremuto == last)
    EsciPasta(moved);
  else
    GonfiaSettore(settorePremuto + 1, moved);
}

void Toothpaste::GonfiaSettore(int settoreDaGonfiare, float quantita) {
  for (int i = settoreDaGonfiare; i >= 0 && i < static_cast<int>(settori.size()); ++i) {
    // The whole amount goes into one sector, with no split at the top: 99.5 plus 1 becomes 100.5.
    if (settori[i] < kFull) {
      settori[i] += quantita;
      return;
    }
  }
  EsciPasta(quantita);
}

void Toothpaste::EsciPasta(float quantita) {
  pastaUscita += quantita;
  SetCutOffs(1 - pastaUscita / pastaDentro);
  if (pastaUscita > pastaDentro - kLeftAtEnd && !isRecharging) StartRoutine(FineTubo());
}

engine::Routine Toothpaste::FineTubo() {
  // Set before the first wait, so paste squeezed out during the swing cannot start a second
  // change.
  isRecharging = true;
  if (telecamera) engine::Tween::MoveX(*telecamera, home_x_ + swingDistance, swingSeconds);
  co_await engine::RealSeconds(swingSeconds);
  ResetTubo();
  if (telecamera) {
    // The outward tween may still be running in this frame and would pull the camera away from the
    // jump below.
    engine::Tween::Kill(telecamera.get());
    engine::Vector3 p = telecamera->position();
    telecamera->SetPosition({home_x_ - swingDistance, p.y, p.z});
    engine::Tween::MoveX(*telecamera, home_x_, swingSeconds);
  }
  // Cleared once the return swing has started, not when it ends.
  isRecharging = false;
}

void Toothpaste::ResetTubo() {
  adCountdown.CountEvent();
  for (float& s : settori) s = kFull;
  pastaUscita = 0;
  SetCutOffs(1);
}

void Toothpaste::Suona() {
  if (suoni.empty()) return;
  GestoreSuoni* sounds = GestoreSuoni::Instance();
  if (!sounds) return;
  const engine::AudioClipPtr& clip =
      suoni[engine::Random::Range(0, static_cast<int>(suoni.size()))];
  sounds->Play(clip, 1, 0.1f, 0.3f, 0, true);
}

}  // namespace toys::toothpaste
