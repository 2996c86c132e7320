/*
 * Runs the lawn from laying to regrowth. A routine lays the blades over several frames, and drags
 * are ignored until it is done. From then on drags move the head, the head's trigger reports
 * contacts that are counted as cut blades, and Update compares that count with the lawn's size.
 * When a lawn is finished, its hidden blades are shown again rather than created anew, so the
 * blade list and its size stay as they were laid.
 */
#include "toys/tactile/grass/taglia_erba.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics3d/collider.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "shell/room/room.h"

namespace toys {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

// The finite test also turns away NaN. A zero step must not pass: the loops in Celle would pile
// cells on one spot until the limit stopped them.
bool GrigliaPrato::Valid(float gap, float dist) {
  return std::isfinite(gap) && std::isfinite(dist) && gap > 0 && dist > 0;
}

std::vector<GrigliaPrato::Cella> GrigliaPrato::Celle(Vector3 alto_sx, Vector3 basso_dx, float gap,
                                                     float dist, int limite) {
  std::vector<Cella> celle;
  if (!Valid(gap, dist)) return celle;
  // Corners (0, 0) and (3, -2) with spacings of 1 give x 0, 1, 2 on z 0 and -1: six cells. The
  // steps are summed in float, so rounding can decide whether a cell that falls right on the far
  // edge is kept.
  for (float z = alto_sx.z; z > basso_dx.z; z -= gap)
    for (float x = alto_sx.x; x < basso_dx.x; x += dist) {
      if (static_cast<int>(celle.size()) >= limite) return celle;
      celle.push_back({x, z});
    }
  return celle;
}

TagliaErba::TagliaErba() {
  countdown.form = shell::GameplayAdCountdown::Form::RoundsClearedOnArming;
  countdown.placement = "GoFarming_GamePlay";
}

void TagliaErba::Start() {
  if (telecamera && posizioneCameraIniziale) {
    telecamera->SetPosition(posizioneCameraIniziale->position());
    telecamera->SetRotation(posizioneCameraIniziale->rotation());
  }
  GeneraPrato();
  _totalGames = 0;
}

void TagliaErba::GeneraPrato() {
  // Stops a layout still in progress, so that two routines never fill the blade list together.
  StopRoutine(layout_);
  layout_ = StartRoutine(Genera());
}

// Every early exit leaves inizializzato false and numeroFili 0, so drags stay ignored and the lawn
// cannot end.
engine::Routine TagliaErba::Genera() {
  inizializzato = false;
  fili.clear();
  numeroFili = 0;
  if (!GrigliaPrato::Valid(gapTraRighe, distanzaTraFili)) {
    engine::Log::Errorf("TagliaErba: row gap ", gapTraRighe, " and blade distance ",
                        distanzaTraFili, " must be positive; no lawn is laid");
    co_return;
  }
  if (!angoloAltoSx || !angoloBassoDx || !containerFili || !bladeTemplate) {
    engine::Log::Error("TagliaErba: lawn corners, blade container or blade template missing");
    co_return;
  }
  // Asks for one cell beyond the cap to tell a full lawn from an overfull one. With a cap of 30
  // and 120 cells it gets 31, warns and trims to 30.
  auto celle = GrigliaPrato::Celle(angoloAltoSx->position(), angoloBassoDx->position(),
                                   gapTraRighe, distanzaTraFili, maxFili + 1);
  if (static_cast<int>(celle.size()) > maxFili) {
    engine::Log::Warningf("TagliaErba: the lawn holds more than ", maxFili,
                          " blades; only that many are laid");
    celle.resize(maxFili);
  }
  numeroFili = static_cast<int>(celle.size());
  fili.resize(celle.size());
  const float y = containerFili->position().y;
  for (size_t i = 0; i < celle.size(); ++i) {
    // The jitter only adds, and uses the blade distance for z as well as x.
    Vector3 at{celle[i].x + engine::Random::Range(0.f, distanzaTraFili), y,
               celle[i].z + engine::Random::Range(0.f, distanzaTraFili)};
    engine::GameObject& filo = engine::Instantiate(bladeTemplate, at, Quaternion::Identity(),
                                                   containerFili.get());
    filo.transform().SetPosition(at);
    fili[i] = &filo;
    // Spreads the creation over frames: 120 blades pause after 50 and after 100, and end in the
    // third frame.
    if ((i + 1) % kBladesPerFrame == 0) co_await engine::NextFrame();
  }
  if (telecamera && posizioneCameraFinale) {
    engine::Tween::Move(*telecamera, posizioneCameraFinale->position(), 0.5f);
    engine::Tween::Rotate(*telecamera, posizioneCameraFinale->eulerAngles(), 0.5f);
  }
  inizializzato = true;
  co_await engine::NextFrame();
}

void TagliaErba::Muovi(const Tocco& tocco) {
  if (!inizializzato || !cesoie) return;
  cesoie->SetPosition(tocco.posizioneWorld);
  const float dt = Time::deltaTime();
  // Drag length sets the spin: 0.1 units in a frame of 1/60 s turn the wheels by about 33 degrees.
  const float spin = dt * 20000 * tocco.deltaWorld.Magnitude();
  for (auto& r : ruote)
    if (r) r->Rotate({spin, 0, 0}, true);
  if (!mesh) return;
  const float d = Vector3::Distance(mesh->position(), cesoie->position());
  if (d > kBodyFollowDistance) {
    Vector3 dir = (cesoie->position() - mesh->position()).Normalized();
    // The step grows with the gap, so the body hurries when far and slows when near. At a distance
    // of 6.5 and 1/60 s it moves about 0.42.
    mesh->SetPosition(mesh->position() + dir * (dt * (d / 13 * 5) * 10));
    if (altoparlante) altoparlante->SetVolume(volumeMassimo);
  }
}

void TagliaErba::Update() {
  const float dt = Time::deltaTime();
  timerUpdateScritta += dt;
  if (timerUpdateScritta >= intervalloUpdateScritta) {
    timerUpdateScritta = 0;
    if (scrittaPunti) {
      std::string shown = std::to_string(static_cast<int>(metriTagliati));
      if (scrittaPunti->text != shown) scrittaPunti->text = shown;
    }
  }
  if (altoparlante) {
    float pitch = altoparlante->pitch();
    // Falls by 1 per second, so the 1.4 set by a cut is back at 1 after 0.4 s.
    if (pitch >= 1) altoparlante->SetPitch(std::max(1.f, pitch - dt));
    float v = altoparlante->volume();
    // The clamp keeps a long frame from overshooting the minimum volume.
    altoparlante->SetVolume(v + (volumeMinimo - v) * std::clamp(dt, 0.f, 1.f));
  }
  if (mesh && cesoie) {
    Vector3 to = cesoie->position() - mesh->position();
    if (to.Magnitude() > kTurnDistance) {
      mesh->SetRotation(Quaternion::Slerp(mesh->rotation(), Quaternion::LookRotation(to),
                                          dt * damping * 2));
    }
  }
  // A lawn of no blades never ends.
  if (numeroFili > 0 && filiTagliati >= numeroFili) ResetPrato();
  if (countdown.isLoadAd()) countdown.Tick();
}

void TagliaErba::Taglia(engine::GameObject& filo) {
  // Only the lawn's blades are cut: the ground or the mower touching the head are not.
  if (!filo.activeSelf() || !containerFili || filo.transform().parent() != containerFili.get())
    return;
  // Counting comes before hiding, and the activeSelf test above turns away a blade that was
  // already cut.
  ++filiTagliati;
  Emetti(0);
  filo.SetActive(false);
}

void TagliaErba::Emetti(int) {
  if (particelleErba) particelleErba->Play();
  if (altoparlante) altoparlante->SetPitch(1.4f);
  // A thousand cuts make one shown point, as the score drops the fraction.
  metriTagliati += 0.001f;
}

void TagliaErba::ResetPrato() {
  countdown.CountEvent();
  // Cleared at once, not after the regrowth; otherwise Update would end the same lawn again on the
  // next frame.
  filiTagliati = 0;
  StopRoutine(regrowth_);
  regrowth_ = StartRoutine(Ricresci());
}

engine::Routine TagliaErba::Ricresci() {
  co_await engine::RealSeconds(0.5);
  if (containerFili) {
    Vector3 p = containerFili->position();
    // The container is lowered before the blades are shown, so they reappear low and rise with it.
    containerFili->SetPosition({p.x, -1.25f, p.z});
    for (auto& f : fili)
      if (f) f->SetActive(true);
    engine::Tween::MoveY(*containerFili, 0, 1);
  }
  // Reaches 2 on every second lawn, then starts over from 0.
  if (++_totalGames > 1) {
    if (maintenancePanel) maintenancePanel->SetActive(true);
    _totalGames = 0;
  }
}

void TagliaErba::Continue() {
  if (maintenancePanel) maintenancePanel->SetActive(false);
  shell::room::ShowInterstitial("GoFarming_ContinueBtn", 0);
}

void Cesoie::OnTriggerEnter(engine::Collider& other) {
  // Passes on whatever touched the head; Taglia decides whether it is a blade.
  if (scriptTagliaErba) scriptTagliaErba->Taglia(other.gameObject());
}

}  // namespace toys
