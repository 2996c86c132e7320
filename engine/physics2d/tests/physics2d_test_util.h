/*
 * Gives the 2D physics tests one-call scene building and a log of contact events. A Recorder on an
 * object turns each hook it gets into a Report in a vector supplied by the test, which several
 * recorders can share; Count and Sequence then read that vector back. The builders return the new
 * object so a test can go on adding components to it.
 */
#pragma once
// Helpers shared by the 2D physics tests.
#include <string>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"

namespace engine::test2d {

struct Report {
  std::string who;    // receiving object
  std::string what;   // "collision-enter", "trigger-exit", ...
  std::string other;  // the other collider's object
  // The world raises its count before it dispatches, so events of the first step carry 1.
  uint64_t step;      // world step count when it arrived
};

// Records every contact hook it receives.
class Recorder : public Behaviour, public Contact2DHandler {
 public:
  // Borrowed, so it must outlive the last hook; null turns recording off.
  std::vector<Report>* log = nullptr;
  // Runs after the report is stored, so the log keeps the event whatever the reaction does.
  std::function<void(const std::string& what, Collider2D& other)> react;
  // A copy of the latest collision; trigger hooks leave it alone.
  Collision2D last;

  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("collision-enter", *c.collider, &c);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note("collision-stay", *c.collider, &c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("collision-exit", *c.collider, &c); }
  void OnTriggerEnter2D(Collider2D& o) override { Note("trigger-enter", o, nullptr); }
  void OnTriggerStay2D(Collider2D& o) override { Note("trigger-stay", o, nullptr); }
  void OnTriggerExit2D(Collider2D& o) override { Note("trigger-exit", o, nullptr); }

 private:
  void Note(const std::string& what, Collider2D& other, const Collision2D* c) {
    if (c) last = *c;
    if (log) log->push_back({name(), what, other.name(), Physics2D::world().stepCount()});
    if (react) react(what, other);
  }
};

inline int Count(const std::vector<Report>& log, const std::string& who, const std::string& what) {
  int n = 0;
  for (auto& e : log)
    if (e.who == who && e.what == what) ++n;
  return n;
}

// Kinds seen by one object, in order, with repeats of "stay" folded.
inline std::vector<std::string> Sequence(const std::vector<Report>& log, const std::string& who) {
  // Neighbouring repeats of any kind collapse: enter, stay, stay, exit gives three entries, and
  // two enters in a row from different colliders give one.
  std::vector<std::string> out;
  for (auto& e : log)
    if (e.who == who && (out.empty() || out.back() != e.what)) out.push_back(e.what);
  return out;
}

inline GameObject& Make(Scene& scene, const std::string& name, Vector2 pos,
                        Transform* parent = nullptr) {
  GameObject& go = scene.Create(name, parent);
  go.transform().SetPosition({pos.x, pos.y, 0});
  return go;
}

// With the defaults the centre at y = -1 and the height of 2 put the top surface at y = 0. There
// is no rigidbody, so the world gives the collider a static body of its own.
inline GameObject& Ground(Scene& scene, const std::string& name = "ground", Vector2 pos = {0, -1},
                          Vector2 size = {20, 2}) {
  GameObject& go = Make(scene, name, pos);
  go.AddComponent<BoxCollider2D>().SetSize(size);
  return go;
}

inline GameObject& Ball(Scene& scene, const std::string& name, Vector2 pos, float radius = 0.5f) {
  GameObject& go = Make(scene, name, pos);
  go.AddComponent<Rigidbody2D>();
  go.AddComponent<CircleCollider2D>().SetRadius(radius);
  return go;
}

}  // namespace engine::test2d
