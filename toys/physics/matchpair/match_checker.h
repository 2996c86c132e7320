#pragma once
// Match-a-pair: the box. The first toy that enters waits at the left anchor;
// a toy with the same pair id joins it at the right anchor, the two glide to
// the centre and grow, the door opens and both vanish, counted as a pair. A
// toy with another id is pushed back out.
#include <array>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/particles.h"

namespace matchpair {

// The pair id of a toy; the two toys of a pair carry the same number.
class ObjectsClassification : public engine::Behaviour {
 public:
  int ObjectNum = 0;
};

class MatchChecker : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  static MatchChecker* instance() { return instance_.get(); }

  // Rules of the box.
  static constexpr float kPushForce = 1500;
  static constexpr float kFreezeSeconds = 0.8f;
  static constexpr float kGlideSeconds = 0.3f;
  static constexpr float kDoorSeconds = 0.5f;
  static constexpr float kGlideRate = 10;
  static constexpr float kGrowth = 3;

  // Slot 0: the waiting toy; slot 1: its match.
  std::array<engine::Ref<engine::GameObject>, 2> ObjectsList;
  // Authored anchors, effect and door.
  engine::Ref<engine::Transform> _leftpos, _rightPos, CenterPos;
  engine::Ref<engine::ParticleSystem> matchParticle;
  engine::Ref<engine::Animator> _doorOpen;
  // A toy has just entered: dragging is frozen while set.
  bool istriggerEnter = false;
  // The pair is gliding together.
  bool isLerp = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The delayed steps, by name.
  void triggerFalse();
  void LerpEnded();
  void RemoveMatchObjects();

 private:
  void Place(engine::GameObject& toy, const engine::Transform& anchor);
  bool Holds(const engine::GameObject& toy) const;

  static inline engine::Ref<MatchChecker> instance_;
};

}  // namespace matchpair
