#pragma once
// The fish pond. FishManager adds fish at the spawn points one by one, drops
// the scare object under the finger on each press and runs the timed
// gameplay ad; FishController steers one fish toward its target and darts off
// when scared; ScaryObjectManager keeps the scare object alive for a moment
// and scares what it meets; ScreenClickRipple sends a water ripple across the
// screen on each release, through the camera's post-process.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::fishpond {

class FishController : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static constexpr float kCalmSpeed = 1, kCalmTurn = 100;
  static constexpr float kScaredSpeed = 5, kScaredTurn = 300;
  static constexpr float kCalmDownDelay = 2;

  float _moveSpeed = kCalmSpeed;  // along the fish's up direction
  float _turnSpeed = kCalmTurn;   // degrees per second per unit of steering
  std::vector<engine::Ref<engine::GameObject>> Targets;
  engine::Ref<engine::Transform> _myTarget;
  engine::Ref<engine::Rigidbody2D> rb;

  void Start() override;
  void Update() override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // A new target, at full speed.
  void Scare();
  // Back to the calm speeds.
  void CalmDown();

 private:
  void PickTarget();
};

class ScaryObjectManager : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static constexpr float kActiveSeconds = 1.25f;
  float _activeTimer = kActiveSeconds;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class FishManager : public engine::Behaviour {
 public:
  float FishGenTime = 3;
  std::vector<engine::Ref<engine::Transform>> FishPos;
  std::vector<engine::Prefab> FishPrefab;
  float _tempFishGenTime = 0;
  // The scare object of the scene (authored inactive).
  engine::Ref<engine::GameObject> ScaryObjectPrefab;
  // Live fish at most; at the cap the timer restarts without a fish (0: no cap).
  int maxFish = 0;
  shell::GameplayAdCountdown countdown = MakeCountdown();

  void Start() override;
  void Update() override;
  int liveFish() const;

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  void Spawn();
  void PlaceScare();
  std::vector<engine::Ref<engine::GameObject>> fish_;
};

class ScreenClickRipple : public engine::Behaviour {
 public:
  enum class ERippleType { Ripple1 = 0, Ripple2 = 1, Ripple3 = 2 };
  struct Ripple1 {
    float Spread = 0.3f, Amplitude = 0.8f, Gap = 0.1f;
  };
  struct Ripple2 {
    float StrengthInit = 0.03f, StrengthDecay = 0.0002f, Spread = 0.3f, Frequence = 24,
          Velocity = 16;
  };
  struct Ripple3 {
    float Frequence = 60, Speed = 30, Strength = 1, WaveWidth = 0.3f, Spread = 0.3f;
  };
  struct RippleClick {
    float MouseX = 0.5f, MouseY = 0.5f, Progress = 1, Strength = 0;
  };
  static constexpr float kProgressPerFrame = 0.01f;
  static constexpr int kMapSize = 128, kMapMargin = 10;
  // The shader that shows the mask texture on its quad.
  static constexpr const char* kInternalMapShader = "Custom/RippleMaskMap";

  engine::Ref<engine::GameObject> Hand;
  std::array<engine::MaterialPtr, 3> m_Mat;
  engine::Ref<engine::Camera> m_Camera;
  ERippleType m_RippleType = ERippleType::Ripple1;
  std::string m_RippleMaskName = "TransparentFX";
  std::string m_SdrRippleMask;  // the mask shader's name
  bool m_EnableMaskObjects = false;
  bool m_ShowInternalMaps = false;
  bool m_AntiAliasing = false;
  engine::Ref<engine::AudioSource> AS;
  std::vector<engine::AudioClipPtr> Clips;
  Ripple1 m_Ripple1;
  Ripple2 m_Ripple2;
  Ripple3 m_Ripple3;
  std::array<RippleClick, 3> m_RippleClick;
  int m_CurrentRippleClick = 0;
  engine::Ref<engine::Camera> m_RTCam;
  engine::RenderTexturePtr m_RTRippleMask;
  // The quad showing the mask texture at the screen's bottom-left (made at start).
  engine::Ref<engine::GameObject> m_InternalMap;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Release();
  void UpdateMask();
  void WriteMaterials();
  void ShowInternalMap();
};

}  // namespace toys::fishpond
