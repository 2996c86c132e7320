#pragma once
// The pipe puzzle: one of the scene's layouts is shown; each piece is a
// button cycling through its variants (PipeChanger); once every piece shows
// its correct variant the buttons lock, the water shows and the scene starts
// again 3 s later with its overlay (PipeManager).
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::pipes {

class PipeChanger : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> Options;
  int Oid = 0;
  int CorrectID = 0;
  bool correct = false;

  void Start() override;
  void btnChange();

 private:
  void Show();
};

class PipeManager : public engine::Behaviour {
 public:
  static constexpr int kSlots = 12;
  // Layout slot k (1 to 12): its root (authored inactive), its pieces and its
  // water effect (authored inactive). Slot k is at index k - 1.
  struct Slot {
    engine::Ref<engine::GameObject> Pipes;
    std::vector<engine::Ref<PipeChanger>> PipesL;
    engine::Ref<engine::GameObject> WaterEffectPipe;
  };
  std::array<Slot, kSlots> slots;
  Slot& slot(int k) { return slots[static_cast<size_t>(k - 1)]; }

  // The layout in play.
  std::vector<engine::Ref<PipeChanger>> Pipes;
  engine::Ref<engine::GameObject> WaterEffect;
  int layout = 0;  // the slot in play

  shell::GameplayAdCountdown countdown = MakeCountdown();

  static PipeManager* instance;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void btnCheck();

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  void Reload();
};

}  // namespace toys::pipes
