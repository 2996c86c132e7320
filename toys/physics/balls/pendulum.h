#pragma once
// The pendulum: DragTarget grabs a body under the pointer through a target
// joint (and runs the timed gameplay ad); Pendulum keeps the bob on a circle
// round its pivot by a computed force and draws the rod; pendulumstickline
// draws a coloured line between stick and ball; pendulumsoundforgame sounds
// when the bob hits a "crate"; Pendulum_Force pushes the bob sideways with
// the arrow keys.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::balls {

class DragTarget : public engine::Behaviour {
 public:
  int m_DragLayers = engine::Physics2D::AllLayers;
  float m_Damping = 1;    // the joint's damping ratio
  float m_Frequency = 5;  // its frequency
  engine::Ref<engine::TargetJoint2D> m_TargetJoint;
  // The timed gameplay ad (its pop-up, seconds and reset are authored).
  shell::GameplayAdCountdown countdown = MakeCountdown();

  void Update() override;

 private:
  static shell::GameplayAdCountdown MakeCountdown();
};

// The computed force holds the bob only in continuous time: stepped, the bob
// drifts outward every step (a fifth of the rod in the first four seconds of
// a swing, and on without end). So each step adds what the step needs on top:
// the bob keeps the along-the-circle part of its motion and ends the step at
// its rod length, the distance it stood from the pivot at start.
class Pendulum : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> joint;  // the pivot
  engine::Ref<engine::Rigidbody2D> _body;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  float rodLength = 0;  // the distance to the pivot at start

  void Start() override;
  void FixedUpdate() override;
  // The force that keeps a bob of unit mass at `bob` moving at `velocity` on
  // its circle round `pivot` under `gravity`.
  static engine::Vector2 HoldingForce(engine::Vector2 pivot, engine::Vector2 bob,
                                      engine::Vector2 velocity, engine::Vector2 gravity);
  // What a step of `dt` needs beyond the holding force for a bob of `mass`
  // moving at `velocity` under `gravity` to end the step `rod` from the pivot,
  // keeping the along-the-circle part of its motion.
  static engine::Vector2 RodCorrection(engine::Vector2 pivot, engine::Vector2 bob,
                                       engine::Vector2 velocity, engine::Vector2 gravity,
                                       float mass, float rod, float dt);
};

class pendulumstickline : public engine::Behaviour {
 public:
  engine::Ref<engine::LineRenderer> lr;
  float value = 0;  // the line's end above the ball
  engine::Color col = engine::Color::White();
  engine::Ref<engine::Transform> stickpoint, ballpoint;

  void Update() override;
};

class pendulumsoundforgame : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  engine::Ref<engine::AudioSource> asource;
  engine::AudioClipPtr clip;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class Pendulum_Force : public engine::Behaviour {
 public:
  float TangentForce = 1;
  engine::Ref<engine::Rigidbody2D> PivotBody;
  engine::Ref<engine::Rigidbody2D> BallBody;  // its own when unset

  void Awake() override;
  void Update() override;
};

}  // namespace toys::balls
