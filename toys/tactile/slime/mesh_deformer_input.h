#pragma once
// The slime's input: while the pointer is held, a ray from the main camera
// through it presses the slime's mesh where it hits, with particles at the
// press and the squelch sound playing.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"

namespace slime {

class MeshDeformerInput : public engine::Behaviour {
 public:
  float force = 10;
  float forceOffset = 0.1f;
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<engine::AudioSource> slimeSound;
  bool isFingerMoving = false;
  engine::Vector2 touchDeltaPosition;  // not read

  // Whether this frame's ray pressed a deformable object.
  bool pressedThisFrame() const { return pressed_; }

  void Update() override;

 private:
  bool pressed_ = false;
};

}  // namespace slime
