#pragma once
// Test pieces kept in the app's scenes that no hub entry opens: a cube
// chasing the pointer across a 3D floor, a door and a fridge that change
// look when the player walks into them, and a 2D homing missile.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/scene/scene.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace shell {

// A navigation agent reduced to what the prototypes need: it walks its
// object in a straight line over the floor plane (x, z; its height is kept)
// toward the destination, at `speed` units per second, stopping within
// `stoppingDistance`. There is no path finding around obstacles.
class NavigationAgent : public engine::Behaviour {
 public:
  float speed = 3.5f;
  float stoppingDistance = 0;
  // A stopped agent keeps its destination and stands still.
  bool isStopped = false;

  void SetDestination(engine::Vector3 destination);
  engine::Vector3 destination() const { return destination_; }
  bool hasPath() const { return has_path_; }
  // Horizontal distance left to the destination (0 without one).
  float remainingDistance() const;
  void Update() override;

 private:
  engine::Vector3 destination_;
  bool has_path_ = false;
};

// A cube that chases the pointer over the floor and eats "grass".
class cubechase : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  engine::Ref<NavigationAgent> agent;
  std::vector<engine::Prefab> grassprefab;
  engine::Vector3 vec;
  engine::Ref<engine::AudioSource> audiosource;
  engine::Ref<engine::ParticleSystem> ps;
  bool check = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // Stops the particle effect (bound in the scene).
  void offpr();
};

// The player's own collider: tagged "Player", named "Mesh", with an enabled
// box collider.
bool IsPlayerMesh(const engine::Collider& other);

// A door with three looks; the player walking in moves it on a look, and on
// the last step its handle breaks loose.
class DoorScript : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  engine::Ref<engine::GameObject> Mesh1, Mesh2, Mesh3;
  void OnTriggerEnter(engine::Collider& other) override;
};

// A fridge with three looks; once on the last, further visits knock its
// doors loose, the bottom one first.
class FridgeController : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  engine::Ref<engine::GameObject> Mesh1, Mesh2, Mesh3;
  void OnTriggerEnter(engine::Collider& other) override;
};

// A 2D missile that steers toward the player and blasts on its first hit.
class HomingMissile : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Rigidbody2D> rb;
  float Speed = 2;
  float RotateSpeed = 200;
  bool _blasted = false;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace shell
