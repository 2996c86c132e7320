#pragma once
// The hydraulic press: fruit rides a conveyor (ParallexingScript) under a
// press head; the press button (hydrolicPress) brings the head down, and a
// fruit the head meets bursts into pieces with juice, particles and a sound
// (colliderScript on the head). Fruit that passes the press unharmed meets
// the sensor past it (colliderScript on the sensor) and is recycled at the
// back of the line.
//
// A fruit unit is a template with children by index: 0 the fruit body (a box
// collider, a mesh renderer, tagged with the fruit's name), 1 a particle
// system, 2 a juice splash (scaled 0 until the burst), 3 a group of pieces
// with 2D bodies, 4 (optional) its own crushing sound. The fruit body, the
// sensor and the head meet as 3D triggers.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::press {

// The nine fruit tags.
bool IsFruitTag(const std::string& tag);

class hydrolicPress : public engine::Behaviour {
 public:
  hydrolicPress();
  static inline engine::Ref<hydrolicPress> instance;

  // Authored: the belt images (each slides to its end x at beltSpeed and
  // starts over, for ever), the press head with its stroke animator, the
  // crushing sounds of units without their own, and the pieces' impulse.
  engine::Ref<engine::GameObject> topBelt, bottomBelt;
  float topBeltEndX = 0, bottomBeltEndX = 0, beltSpeed = 0;
  engine::Ref<engine::GameObject> presser;
  std::vector<engine::Ref<engine::AudioSource>> fruitCrushingSounds;
  float explosionForce = 0;
  // The local x and y scale a juice splash grows to.
  float juiceSplashScale = 0.0015f;
  // The timed countdown to "HydrolicPress_GamePlay"; pop-up, label and times authored.
  shell::GameplayAdCountdown adCountdown;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The press button's click; `obj` is the button.
  void pressingFun(engine::GameObject* obj);
  // The back key: the scene "Menu" (not in this build, so the player goes home).
  void loadNextScene();

 private:
  engine::Routine RunBelts();
  engine::Routine Stroke(engine::Ref<engine::GameObject> obj);
};

class ParallexingScript : public engine::Behaviour {
 public:
  static inline engine::Ref<ParallexingScript> instance;

  // Authored: what moves along the belt, the units in line order (the last
  // is the rearmost; only live units), the unit templates and the parent of
  // new units.
  engine::Ref<engine::GameObject> fruitsGrid;
  std::vector<engine::Ref<engine::GameObject>> fruits;
  std::vector<engine::Prefab> fruitPrefabs;
  engine::Ref<engine::GameObject> fruitsCloneObject;
  float speed = 0;  // world units per second along +x

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // A new unit from a random template, 1.5 behind the rearmost one.
  engine::GameObject* AddFruit();
  // A unit done with: hidden, dropped from the line and destroyed.
  void Recycle(engine::GameObject* unit);
};

// On the sensor past the press (tag "fruitDetection") or on the press head
// (tag "machine"): acts when a fruit body enters its trigger.
class colliderScript : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Detected(engine::GameObject& fruit);
  engine::Routine Crush(engine::Ref<engine::GameObject> fruit);
};

}  // namespace toys::press
