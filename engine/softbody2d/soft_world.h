#pragma once
// A world of soft bodies and static outlines, stepped with a fixed amount of
// work: every step is split into the same number of substeps, each with the
// same number of constraint iterations, whatever the bodies do. Stepping is
// deterministic: the same bodies and the same calls give the same results.
//
// A substep moves the masses, satisfies springs and shape matching, then
// finds contacts: a mass of one body inside the outline of another (or, for
// static outlines, one whose path crossed it this substep, so nothing passes
// through a thin wall at any speed). Each contact names the mass on body A,
// the edge of body B and the point on that edge. The bodies' collision events
// are raised with the contacts, then every contact not flagged as ignored is
// answered: the mass is put back on the edge, with friction along it.
//
// A body whose masses all stay slow for a while falls asleep and is skipped
// until a force, a pose change, a touch from a moving body or a change to what
// it rests on wakes it. While asleep, its collision event is raised once a
// step with the contacts it fell asleep on, so "standing on the floor" holds.
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/softbody2d/soft_body.h"

namespace engine {

class SoftWorld {
 public:
  SoftWorld();
  ~SoftWorld();
  SoftWorld(const SoftWorld&) = delete;
  SoftWorld& operator=(const SoftWorld&) = delete;

  struct Settings {
    Vector2 gravity{0, -9.81f};
    int substeps = 10;         // 1..64
    int iterations = 1;        // constraint passes per substep, 1..16
    float sleepSpeed = 0.05f;  // a body whose masses all stay slower than this...
    float sleepTime = 0.5f;    // ...for this long goes to sleep
  } settings;

  // The world does not own its bodies. Adding or removing during a step
  // (from a collision handler) takes effect when the step ends.
  void Add(SoftBody& body);
  void Remove(SoftBody& body);
  int bodyCount() const;

  // One step of `dt` seconds (nothing for a step that is not positive).
  void Step(float dt);
  bool stepping() const { return stepping_; }
  uint64_t stepCount() const { return step_count_; }

  // Raised at the start of every step, before anything moves.
  Event<> stepStarting;
  // The contacts of the last collision pass (ignore flags as handlers left them).
  const std::vector<SoftContact>& lastContacts() const { return contacts_; }

  // Wakes the sleeping bodies that rest on `body` (done when a static
  // outline moves or leaves the world).
  void WakeBodiesTouching(const SoftBody& body);

 private:
  void DetectPair(SoftBody& a, SoftBody& b);
  void RaiseCollisionEvents();
  void RespondPositions();
  void RespondVelocities(float h);
  void DampContactNormals(float h);
  float InverseMassIn(const SoftBody& body, const SoftBody& other, int mass) const;
  void ReportResting();
  void ApplyPending();

  std::vector<SoftBody*> bodies_;
  std::vector<SoftBody*> pending_add_;
  std::vector<SoftBody*> active_;  // bodies moving in the current substep
  bool stepping_ = false;
  bool removed_during_step_ = false;
  uint64_t step_count_ = 0;
  float gravity_length_ = 0;
  std::vector<SoftContact> contacts_;
  std::vector<SoftContact*> event_list_;
  std::vector<float> contact_depths_;
};

}  // namespace engine
