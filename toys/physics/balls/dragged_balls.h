#pragma once
// Dragged and tilt balls. DragRigidBody2D, on the camera, lets every finger
// grab a ball and pull it through a hinge joint on a handle of its own; a
// radial slider sets how many of twelve extra balls are present. BallPhysics
// turns the device's tilt into the 2D gravity and sounds on contact; it acts
// only under the scene's gameplay flag.
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::balls {

// The resource path of the grab-handle template (a body and a hinge joint).
inline constexpr const char* kDragPrefabPath = "DragRigidbody2DPrefab";

class DragRigidBody2D : public engine::Behaviour {
 public:
  // One per held finger.
  struct DragInfo {
    engine::Ref<engine::Transform> draggedTransform;
    engine::Ref<engine::Rigidbody2D> draggedRigidbody;
    engine::Ref<engine::HingeJoint2D> draggedJoint;  // on the handle
    engine::Vector3 localPickOffset;                 // the grab point in the object's space
    engine::RigidbodyConstraints2D oldConstraints = engine::RigidbodyConstraints2D::None;
  };

  // Authored.
  int draggableLayers = engine::Physics2D::AllLayers;
  float dragDamping = 10;  // divides the pull speed
  bool freezeRotation = false;
  bool snapToCenter = true;
  float snapSpeed = 3;
  engine::Ref<engine::Rigidbody2D> relativeToRigidbody;
  engine::Ref<engine::RadialSlider> SliderBalls;
  std::vector<engine::Ref<engine::GameObject>> ExtraBalls;  // 0 to 12; 1 to 12 are switched
  engine::Ref<engine::Text> txtInfo;
  // The timed gameplay ad (its pop-up, seconds and reset are authored).
  shell::GameplayAdCountdown countdown = MakeCountdown();

  // Loaded at start from kDragPrefabPath (none when that is no template).
  const engine::Prefab* dragPrefab = nullptr;
  // The held fingers, by finger id.
  std::map<int, DragInfo> drags;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Applies the slider's value.
  void btnSlider();
  // The extra-ball switch for a slider value.
  void ApplySliderValue(float value);
  // A slider value as the switch reads it: truncated toward zero; a value
  // that is not finite or lies beyond the integers reads as the smallest one.
  static int SliderInteger(float value);

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  void Grab(const engine::Touch& touch);
  void Release(int finger);
};

class BallPhysics : public engine::Behaviour,
                    public engine::Contact2DHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  static constexpr float kTiltGravity = 100;  // gravity per g of tilt
  bool _dragging = false;                     // the pointer holds this ball

  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace toys::balls
