#pragma once
// The slingshot jelly: the player grabs the soft body's edge, stretches it
// (its face turns angry past a pull of 2 units) and lets go; the body is
// flung away from the pull with a force that grows with the squared pull.
// One second after a release the body is made kinematic and drifts back
// towards the origin, until the next pull starts.
//
// The pull runs as a routine resumed after every physics step: the grabbed
// edge mass (and the masses loosened with it) follow the pointer while the
// body itself is held kinematic where it was grabbed.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/softbody2d/softbody2d.h"

namespace jelly {

enum class JumpState { WaitingForFirstJump = 0, AirJumping = 1, FirstJumpOccured = 2, Unable = 3 };

class PullAndRelease : public engine::Behaviour {
 public:
  engine::Ref<engine::SoftBody2D> body;  // from this object when it starts
  float force = 100;
  int numAdjacentPoints = 1;
  float rotateSpeed = 2;
  float adjacentDropoff = 1;
  bool rotate = true;
  float coneAngle = 90;        // degrees
  float pullBackDistance = 0;  // the squared pull length
  float maxPullBack = 10;
  bool adjacentPointsIgnoreCollision = false;
  bool requireGrounded = false;
  bool grounded = false;
  int numAirJumps = 2;
  int numAirJumpsPreformed = 0;
  JumpState jumpState = JumpState::Unable;
  // The grabbed edge mass and the loosened ones (mass indexes of the body),
  // and their shape multipliers before the grab, in the same order.
  std::vector<int> adjacentPointMasses;
  std::vector<float> oldMultipliers;
  int pointmass = -1;  // the grabbed edge mass
  bool pulling = false;
  engine::Vector2 mousePosInWorld;
  int pmIndex = -1;
  engine::Vector2 position;  // the body's position at the grab
  engine::SpritePtr eyeOpen, eyeClosed, lipssmile, lipsanger;
  std::vector<engine::Ref<engine::SpriteRenderer>> eyerender;
  engine::Ref<engine::SpriteRenderer> liprender;
  engine::Ref<engine::AudioSource> asource;  // the stretch sound, on while held
  engine::Ref<engine::AudioSource> source;   // plays `clip` on release
  engine::AudioClipPtr clip;
  engine::Ref<engine::SoftBody2D> jsb;  // made kinematic by the reset
  bool check = false;

  void GrabPointMass();
  void ReleasePointMass();
  void ReleaseBody(bool addForce);
  engine::Routine ProcessPull();
  void bodyresetposition();
  void ProcessCollisionEvent(engine::SoftContactList& collision);

  void Start() override;
  void Update() override;

 private:
  engine::SoftBody* Body() const;
  engine::Vector2 PointerWorld() const;
  // Adds a mass to the loosened list with a new multiplier, once.
  void Loosen(int index, float multiplier);
  // One step of a pull: returns whether the pointer lies on the body.
  bool PullStep(bool& inside);
};

// The Reset button: an immediate-mode button that loads the start-up scene
// (build index 0) in place. Its rectangle is in screen pixels, measured from
// the game bar's bottom edge.
class ResetButton : public engine::Behaviour {
 public:
  engine::Rect rect{10, 60, 75, 50};
  std::string label = "Reset";
  // The game bar's height on the 1080-wide reference canvas.
  float barHeight = 154;

  // The button's rectangle on this screen (pixels from the top-left).
  engine::Rect ScreenRect() const;
  void Update() override;
};

}  // namespace jelly
