/*
 * Picks one pipe layout at random when the scene starts and reacts to presses on its pieces. A
 * press advances the piece's option, refreshes its correct flag and then has the manager check the
 * pieces of the layout in play, so the flag must be up to date before that check. The pieces reach
 * the manager through a static pointer that it sets in Awake and clears in OnDestroy.
 */
#include "toys/physics/pipes/pipe_puzzle.h"

#include <string>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/selectable.h"
#include "shell/hub/scene_flow.h"

namespace toys::pipes {

// ---- PipeChanger ------------------------------------------------------------------

void PipeChanger::Start() {
  Oid = engine::Random::Range(0, static_cast<int>(Options.size()));
  Show();
}

void PipeChanger::btnChange() {
  // With 4 options, 3 wraps to 0; with a single option the index stays 0 and the press still runs
  // the check.
  Oid = Oid + 1 >= static_cast<int>(Options.size()) ? 0 : Oid + 1;
  Show();
  if (PipeManager::instance) PipeManager::instance->btnCheck();
}

void PipeChanger::Show() {
  for (auto& o : Options)
    if (o) o->SetActive(false);
  if (Oid >= 0 && Oid < static_cast<int>(Options.size()) && Options[static_cast<size_t>(Oid)])
    Options[static_cast<size_t>(Oid)]->SetActive(true);
  correct = Oid == CorrectID;
}

// ---- PipeManager ------------------------------------------------------------------

PipeManager* PipeManager::instance = nullptr;

shell::GameplayAdCountdown PipeManager::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "PipePuzzle_GamePlay";
  return c;
}

void PipeManager::Awake() { instance = this; }

void PipeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PipeManager::Start() {
  // Four layouts are drawn, slots 1 to 4.
  layout = engine::Random::Range(1, 5);
  if (!slot(layout).Pipes) {
    engine::Log::Errorf("PipeManager: layout ", layout, " has no content; showing layout 1");
    layout = 1;
  }
  Slot& s = slot(layout);
  if (s.Pipes) s.Pipes->SetActive(true);
  Pipes = s.PipesL;
  WaterEffect = s.WaterEffectPipe;
}

void PipeManager::Update() { countdown.Tick(); }

void PipeManager::btnCheck() {
  for (auto& p : Pipes)
    if (p && !p->correct) return;
  // Locking keeps presses from running btnCheck again, which would schedule a second Reload within
  // the 3 s.
  for (auto& p : Pipes)
    if (p)
      if (auto* b = p->GetComponent<engine::Button>()) b->SetInteractable(false);
  if (WaterEffect) WaterEffect->SetActive(true);
  Invoke("Reload", [this] { Reload(); }, 3);
}

void PipeManager::Reload() {
  shell::LoadSceneWithOverlay(engine::SceneManager::GetActiveScene().buildIndex(), "PipeManager");
}

}  // namespace toys::pipes
