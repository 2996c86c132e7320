/*
 * Runs the 3D physics through a real engine harness and checks contact reports, ray queries and
 * collider edits. A test builds objects in a World, attaches a Recorder where reports matter,
 * advances simulated time and then reads the shared log. The expected values follow from plain
 * geometry and free fall, with tolerances for the solver and the step size. Shapes are built
 * lazily, so a collider change shows up at the next step, ray query or bounds call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;

struct Report {
  std::string who, what, other, other_tag;
  uint64_t step;
};

// Writes each contact callback it receives to the shared log. The log pointer must be set before
// the first contact, because Note uses it unchecked; World::Watch does that.
class Recorder : public Behaviour, public Contact3DHandler {
 public:
  std::vector<Report>* log = nullptr;
  std::function<void(const std::string&, Collider&)> react;
  Collision last;
  void OnCollisionEnter(const Collision& c) override { Note("collision-enter", *c.collider, &c); }
  void OnCollisionStay(const Collision& c) override { Note("collision-stay", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Note("collision-exit", *c.collider, &c); }
  void OnTriggerEnter(Collider& o) override { Note("trigger-enter", o, nullptr); }
  void OnTriggerStay(Collider& o) override { Note("trigger-stay", o, nullptr); }
  void OnTriggerExit(Collider& o) override { Note("trigger-exit", o, nullptr); }

 private:
  // The collision is copied to last before react runs, so a reaction can read the details of the
  // event that triggered it. The report is also logged first, which keeps it even when react
  // destroys the object.
  void Note(const std::string& what, Collider& other, const Collision* c) {
    if (c) last = *c;
    log->push_back({name(), what, other.name(), other.tag(), Physics::world().stepCount()});
    if (react) react(what, other);
  }
};

struct World {
  // Declared before the harness so that it is destroyed after it: recorders hold a pointer to this
  // log and may still report while the engine shuts down.
  std::vector<Report> log;
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& Make(const std::string& name, Vector3 p, Transform* parent = nullptr) {
    GameObject& go = scene.Create(name, parent);
    go.transform().SetPosition(p);
    return go;
  }
  Recorder& Watch(GameObject& go) {
    auto& r = go.AddComponent<Recorder>();
    r.log = &log;
    return r;
  }
  int Count(const std::string& who, const std::string& what) const {
    int n = 0;
    for (auto& e : log) n += e.who == who && e.what == what;
    return n;
  }
  // Collapses runs of the same event, so enter, stay, stay, stay, exit becomes enter, stay, exit.
  // The tests can then compare the order without knowing how many steps the contact lasted.
  std::vector<std::string> Sequence(const std::string& who) const {
    std::vector<std::string> out;
    for (auto& e : log)
      if (e.who == who && (out.empty() || out.back() != e.what)) out.push_back(e.what);
    return out;
  }
};

// The zone spans y -0.5 to 0.5. The ball has radius 0.25, so it first touches with its centre at
// 0.75, after a fall of 2.25 units or about 0.68 s. Two seconds are enough to fall right through,
// since a trigger does not slow it.
TEST(Physics3D, BodyPassingThroughATriggerVolumeRaisesEnterAndExit) {
  World w;
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  GameObject& zone = w.Make("zone", {0, 0, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.SetSize({4, 1, 4});
  box.SetIsTrigger(true);
  zone.SetTag("coin");
  GameObject& ball = w.Make("ball", {0, 3, 0});
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  w.Watch(zone);
  w.Watch(ball);
  w.h.Advance(2);
  std::vector<std::string> expected{"trigger-enter", "trigger-stay", "trigger-exit"};
  EXPECT_EQ(w.Sequence("ball"), expected);
  EXPECT_EQ(w.Sequence("zone"), expected);
  EXPECT_EQ(w.Count("ball", "trigger-enter"), 1);
  EXPECT_EQ(w.Count("ball", "trigger-exit"), 1);
  // Both sides log the tag of the opposite object: the ball sees "coin", the zone sees the ball's
  // default tag.
  for (auto& e : w.log) EXPECT_EQ(e.other_tag, e.who == "ball" ? "coin" : "Untagged");
  EXPECT_LT(ball.transform().position().y, -2.f);
}

// The ground's top is at y = 0 and the capsule's lower end starts at 2 - 0.885 = 1.115. It lands
// at about sqrt(2 * 9.81 * 1.115) = 4.7 units per second, which is why a relative velocity above 3
// is expected, and comes to rest with its centre at 0.885.
TEST(Physics3D, CollisionEnterStayExitWithTheOtherTagOnBothSides) {
  World w;
  GameObject& ground = w.Make("ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  ground.SetTag("road");
  GameObject& player = w.Make("player", {0, 2, 0});
  auto& rb = player.AddComponent<Rigidbody>();
  player.AddComponent<CapsuleCollider>().SetHeight(1.77f);
  player.SetTag("Player");
  Recorder& r = w.Watch(player);
  w.Watch(ground);
  Collision enter;
  // Keeps the enter event apart, because the stay events that follow overwrite last.
  r.react = [&](const std::string& what, Collider&) {
    if (what == "collision-enter") enter = r.last;
  };
  w.h.Advance(2);
  EXPECT_EQ(w.Count("player", "collision-enter"), 1);
  EXPECT_EQ(w.Count("ground", "collision-enter"), 1);
  EXPECT_GT(w.Count("player", "collision-stay"), 10);
  ASSERT_NE(enter.gameObject, nullptr);
  EXPECT_TRUE(enter.gameObject->CompareTag("road"));
  EXPECT_GT(enter.relativeVelocity.y, 3.f);  // the ground came at the falling player
  ASSERT_GE(enter.contactCount(), 1);
  EXPECT_GT(enter.GetContact(0).normal.y, 0.9f);
  EXPECT_NEAR(player.transform().position().y, 1.77f / 2, 0.05f);
  // A jump: up and away ends the contact.
  rb.SetVelocity({0, 15, 0});
  // At 15 units per second the player is still about 4 units up after 0.3 s, so the exit is the
  // last thing logged and no second landing interferes.
  w.h.Advance(0.3);
  EXPECT_EQ(w.Sequence("player").back(), "collision-exit");
  EXPECT_EQ(w.Sequence("ground").back(), "collision-exit");
}

// The top of the head starts at 1.2 + 0.2 = 1.4 and climbs 2 * 0.6 = 1.2 to about 2.6, just past
// the underside of the post at 2.5. The report must reach both the collider's own object and the
// object that carries the Rigidbody.
TEST(Physics3D, ChildColliderContactsReachTheBodyObject) {
  World w;
  GameObject& post = w.Make("post", {0, 3, 0});
  auto& trig = post.AddComponent<BoxCollider>();
  trig.SetIsTrigger(true);
  GameObject& body = w.Make("body", {0, 0, 0});
  auto& rb = body.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  body.AddComponent<CapsuleCollider>();
  GameObject& head = w.Make("head", {0, 1.2f, 0}, &body.transform());
  head.AddComponent<SphereCollider>().SetRadius(0.2f);
  w.Watch(body);
  w.Watch(head);
  rb.SetVelocity({0, 2, 0});
  w.h.Advance(0.6);  // the head reaches the post first
  EXPECT_GE(w.Count("head", "trigger-enter"), 1);
  EXPECT_GE(w.Count("body", "trigger-enter"), 1);
  EXPECT_NEAR(head.transform().position().y, body.transform().position().y + 1.2f, 1e-3f);
}

TEST(Physics3D, KinematicTriggerMovedByCodeMeetsADynamicBody) {
  World w;
  GameObject& sensor = w.Make("sensor", {10, 0, 0});
  sensor.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& box = sensor.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  GameObject& ball = w.Make("ball", {0, 0, 0});
  ball.AddComponent<Rigidbody>().SetUseGravity(false);
  ball.AddComponent<SphereCollider>();
  w.Watch(sensor);
  w.h.Frames(5);
  EXPECT_TRUE(w.log.empty());
  // Moves the Transform directly, without a Rigidbody call; the next step has to notice the change
  // and carry the trigger's Bullet object along.
  sensor.transform().SetPosition({0.3f, 0, 0});
  w.h.Frames(5);
  EXPECT_EQ(w.Count("sensor", "trigger-enter"), 1);
  sensor.transform().SetPosition({10, 0, 0});
  w.h.Frames(5);
  EXPECT_EQ(w.Count("sensor", "trigger-exit"), 1);
}

// The coin overlaps the zone from the start and destroys itself on its first report. It must get
// no stay afterwards, while the zone still gets its matching exit.
TEST(Physics3D, DestroyingInAHandlerIsSafeAndYieldsTheExit) {
  World w;
  GameObject& zone = w.Make("zone", {0, 0, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.SetSize({4, 2, 4});
  box.SetIsTrigger(true);
  GameObject& coin = w.Make("coin", {0, 0, 0});
  coin.AddComponent<Rigidbody>().SetUseGravity(false);
  coin.AddComponent<SphereCollider>();
  Recorder& c = w.Watch(coin);
  w.Watch(zone);
  c.react = [&](const std::string& what, Collider&) {
    if (what == "trigger-enter") Object::Destroy(&coin);
  };
  w.h.Advance(0.5);
  EXPECT_EQ(GameObject::Find("coin"), nullptr);
  EXPECT_EQ(w.Count("coin", "trigger-enter"), 1);
  EXPECT_EQ(w.Count("coin", "trigger-stay"), 0);
  EXPECT_EQ(w.Count("zone", "trigger-exit"), 1);
}

// The near faces along the ray lie at 0.8 for the trigger and at 1.5, 3.5 and 5.5 for the boxes,
// which gives the expected order. Only box1 is on layer 8.
TEST(Physics3D, RaysSortByDistanceAndRespectMasksAndTriggers) {
  World w;
  LayerMask::SetLayerName(8, "Blocks");
  for (int i = 0; i < 3; ++i) {
    GameObject& go = w.Make("box" + std::to_string(i), {0, 0, 2.f + 2 * i});
    go.AddComponent<BoxCollider>();
    if (i == 1) go.SetLayer(8);
  }
  GameObject& t = w.Make("trigger", {0, 0, 1});
  auto& tc = t.AddComponent<SphereCollider>();
  tc.SetRadius(0.2f);
  tc.SetIsTrigger(true);
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  auto all = Physics::RaycastAll(ray);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider->name(), "trigger");
  EXPECT_TRUE(all[0].triggerFlag);
  EXPECT_EQ(all[1].collider->name(), "box0");
  EXPECT_NEAR(all[1].distance, 1.5f, 0.02f);
  EXPECT_NEAR(all[1].normal.z, -1.f, 1e-3f);
  EXPECT_EQ(all[3].collider->name(), "box2");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->name(), "box0");
  EXPECT_EQ(hit.gameObject()->name(), "box0");
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100, LayerMask::GetMask({"Blocks"})));
  EXPECT_EQ(hit.collider->name(), "box1");
  // The range of 0.5 ends before box0's face at 1.5, and the trigger is ignored.
  EXPECT_FALSE(
      Physics::Raycast(ray, hit, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  // The next query names no trigger mode, so it follows this world setting and box0 becomes the
  // nearest hit.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider->name(), "box0");
}

// Scaling a collider's object in place (no move) resizes its shape for the
// next query: a static box, a box on a kinematic body, a box on a child.
TEST(Physics3D, AColliderScaledInPlaceIsResizedForRays) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    World w;
    GameObject& root = w.Make("root", {0, 0, 0});
    GameObject& go = kind == 2 ? w.Make("box", {0, 0, 0}, &root.transform()) : root;
    if (kind > 0) root.AddComponent<Rigidbody>().SetIsKinematic(true);
    go.AddComponent<BoxCollider>();
    w.h.Frame();
    RaycastHit hit;
    // Passes at x = 1.5, outside a unit box that ends at 0.5. At scale 4 the box reaches 2 on each
    // side, so the ray meets its face at z = -2 after 3 units.
    Ray beside{{1.5f, 0, -5}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(beside, hit));
    go.transform().SetLocalScale({4, 4, 4});
    w.h.Frame();
    ASSERT_TRUE(Physics::Raycast(beside, hit));
    EXPECT_NEAR(hit.distance, 3.f, 0.02f);
    go.transform().SetLocalScale({1, 1, 1});
    w.h.Frame();
    EXPECT_FALSE(Physics::Raycast(beside, hit));
  }
}

TEST(Physics3D, CapsuleEditedAtRunTimeAndBodySettings) {
  World w;
  GameObject& player = w.Make("player", {0, 0, 0});
  auto& rb = player.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& cap = player.AddComponent<CapsuleCollider>();
  cap.SetCenter({0, -0.08f, 0});
  cap.SetRadius(0.46f);
  cap.SetHeight(1.77f);
  w.h.Frame();
  EXPECT_NEAR(cap.bounds().size().y, 1.77f, 0.02f);
  EXPECT_NEAR(cap.bounds().center.y, -0.08f, 0.01f);
  RaycastHit hit;
  // The capsule's top is at -0.08 + 0.885 = 0.805, just above the ray at 0.75. After the edit
  // below it is at -0.45 + 0.5 = 0.05, and the same ray misses without a frame in between.
  EXPECT_TRUE(Physics::Raycast({0, 0.75f, -5}, {0, 0, 1}, hit));
  cap.SetCenter({0, -0.45f, 0});
  cap.SetHeight(1);
  EXPECT_FALSE(Physics::Raycast({0, 0.75f, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(cap.bounds().size().y, 1.f, 0.02f);
  rb.SetVelocity({1, 0, 0});
  // With rotation frozen, this impulse must leave no spin behind.
  rb.AddTorque({0, 10, 0}, ForceMode::Impulse);
  w.h.Advance(1);
  EXPECT_NEAR(player.transform().position().x, 1.f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(player.transform().rotation(), Quaternion::Identity()), 0.f, 0.01f);
  Physics::SetGravity({0, -40, 0});
  rb.SetUseGravity(true);
  // Gravity of -40 for 0.2 s gives about -8, well past the limit of -5.
  w.h.Advance(0.2);
  EXPECT_LT(rb.velocity().y, -5.f);
}

TEST(Physics3D, StaticMeshColliderStopsABody) {
  World w;
  GameObject& floor = w.Make("floor", {0, 0, 0});
  // Two triangles form a 10 by 10 quad at y = 0, wound so that their normals point up toward the
  // falling ball.
  floor.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                             {0, 2, 1, 0, 3, 2});
  GameObject& ball = w.Make("ball", {0, 2, 0});
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>();
  w.Watch(ball);
  w.h.Advance(2);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.06f);
  EXPECT_EQ(w.Count("ball", "collision-enter"), 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "floor");
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
}

}  // namespace
}  // namespace engine
