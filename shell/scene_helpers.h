#pragma once
// Small generic behaviours that authored scenes place on their objects.
// None is called by other code except through the scene (bound buttons,
// messages); none keeps state beyond its scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/scene_singleton.h"

namespace shell {

// Turns its object in its own space by (speed, speed, 0) degrees per second.
class AutoRotate : public engine::Behaviour {
 public:
  float m_Speed = 30;
  void Update() override;
};

// After 1 s, flips a behaviour's enabled state every period, forever.
class BehaviourEnableDisable : public engine::Behaviour {
 public:
  engine::Ref<engine::Behaviour> m_BehaviourComponent;
  float m_TogglePeriod = 1;
  void Start() override;

 private:
  engine::Routine Toggle();
};

// Shakes a transform around its position while shakeDuration is positive;
// setting shakeDuration from outside starts a shake.
class CameraShake : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> camTransform;
  float shakeDuration = 0;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;
  engine::Vector3 originalPos;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

// Keeps its object at the target's x and y + 4, at its own z.
class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  void Update() override;
};

// Shows one object of a list at a time; NextCamera moves on, wrapping.
class CameraSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> objects;
  // The name shown; a label is bound through onText.
  std::string text;
  std::function<void(const std::string&)> onText;
  int m_CurrentActiveObject = 0;
  void OnEnable() override;
  void NextCamera();

 private:
  void ShowName();
};

// Reads its rect transform's world position and the scroll delta each frame.
class CheckUIPosAndDelegate : public engine::Behaviour {
 public:
  engine::RectTransform* rectTf = nullptr;
  engine::Vector3 worldPos;
  engine::Vector2 scrollVal, scrollAccum;
  void Start() override;
  void Update() override;
};

// Turns its object about its own z axis by Speed degrees per second.
class MyRotator : public engine::Behaviour {
 public:
  float Speed = 0;
  void Update() override;
};

// Shows `canvas` exactly while the primary pointer is held.
class myScript : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> canvas;
  void Update() override;
};

// Spins by RotationOrientation degrees per second (times GlobalSpeedup) on
// top of InitialOrientation.
class PlanetRotate : public engine::Behaviour {
 public:
  static inline float GlobalSpeedup = 1;
  engine::Vector3 InitialOrientation, RotationOrientation, CurrentOrientation;
  void Update() override;
};

// A reference holder.
class PosGet : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ChildObj;
};

// A marker.
class EraserTool : public engine::Behaviour {};

// The watermark texts of a developer scene.
class MyGameManager
    : public engine::SceneSingleton<MyGameManager, engine::SingletonLifetime::Latest> {
 public:
  static MyGameManager* instance() { return Instance(); }
  engine::Ref<engine::GameObject> TrashPanel, WatermarkPanel;
  std::string WatermarkText, UserWatermarkText;
  void btnOkayWatermark();
};

}  // namespace shell
