#pragma once
// Fills the slime's progress bar: while the slime is pressed, the
// controller's bar value rises by the frame time over `fillSeconds`, up to 1.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace slime {

class MeshDeformerInput;
class gamePlaySctipt;

class SlimeBarDriver : public engine::Behaviour {
 public:
  float fillSeconds = 20;
  engine::Ref<MeshDeformerInput> input;
  engine::Ref<gamePlaySctipt> controller;

  void Update() override;
};

}  // namespace slime
