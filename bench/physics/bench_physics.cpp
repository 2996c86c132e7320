// Stepping cost: the 2D wrapper against the same world in raw Box2D, and a 3D
// scene of many trigger volumes with one moving capsule.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"

namespace {

using namespace engine;

constexpr int kBodies = 500;
constexpr float kStep = 1.f / 60.f;
// Used as the fixed iteration count of each benchmark here: 600 steps of 1/60 s are 10 s of
// simulated time. The world changes from step to step, so the average cost depends on this number,
// and runs compare only when they share it.
constexpr int kSteps = 600;

// The pile: 25 columns x 20 rows of alternating circles and boxes over a box
// container 16 wide.
Vector2 Slot(int i) { return {-7.2f + 0.6f * (i % 25), 1.f + 0.6f * (i / 25)}; }
// With 25 columns, an odd number, parity alternates up the columns as well as along the rows: body
// 0 is a circle, and body 25, right above it, is a box.
bool IsCircle(int i) { return i % 2 == 0; }

struct Wall {
  Vector2 center, half;
};
// Centres and half extents: the floor's top is at y = 0, and the side walls' inner faces are at x
// = -9 + 1 = -8 and 9 - 1 = 8.
constexpr Wall kWalls[3] = {{{0, -1}, {9, 1}}, {{-9, 8}, {1, 10}}, {{9, 8}, {1, 10}}};

void BM_Pile2D_RawBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  for (const Wall& w : kWalls) {
    b2BodyDef def;
    def.position.Set(w.center.x, w.center.y);
    b2PolygonShape box;
    box.SetAsBox(w.half.x, w.half.y);
    world.CreateBody(&def)->CreateFixture(&box, 0);
  }
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Matches NeverSleep in the wrapper's pile; sleeping bodies would drop out of the step and
    // make the settled pile look cheaper.
    def.allowSleep = false;
    def.position.Set(Slot(i).x, Slot(i).y);
    b2Body* b = world.CreateBody(&def);
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    // Both shapes can live on the stack because CreateFixture clones the one it is given.
    b2CircleShape c;
    c.m_radius = 0.25f;
    b2PolygonShape p;
    p.SetAsBox(0.25f, 0.25f);
    fd.shape = IsCircle(i) ? static_cast<b2Shape*>(&c) : &p;
    b->CreateFixture(&fd);
  }
  for (auto _ : state) world.Step(kStep, 8, 3);
  // Box2D keeps a contact as soon as two fixtures' enlarged bounds overlap, so this can exceed the
  // number of touching pairs.
  state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_Pile2D_RawBox2D)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

class Listener : public Behaviour, public Contact2DHandler {
 public:
  int events = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++events; }
  void OnCollisionStay2D(const Collision2D&) override { ++events; }
  void OnCollisionExit2D(const Collision2D&) override { ++events; }
};

void Pile2DWrapper(benchmark::State& state, bool handlers) {
  Engine engine;
  Scene& scene = engine.CreateScene("Bench");
  for (const Wall& w : kWalls) {
    GameObject& go = scene.Create("wall");
    go.transform().SetPosition(w.center);
    // SetSize gets the full size, so the half extents are doubled: the floor is 18 x 2.
    go.AddComponent<BoxCollider2D>().SetSize(w.half * 2);
  }
  for (int i = 0; i < kBodies; ++i) {
    GameObject& go = scene.Create("body");
    go.transform().SetPosition(Slot(i));
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    // The masses that density 1 gives the raw bodies: pi * 0.25 * 0.25, about 0.196, for a circle
    // and 0.5 * 0.5 = 0.25 for a box.
    rb.SetMass(IsCircle(i) ? kPi * 0.25f * 0.25f : 0.25f);
    if (IsCircle(i))
      go.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    else
      go.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    if (handlers) go.AddComponent<Listener>();
  }
  auto& world = engine.GetService<Physics2DWorld>();
  // Steps the physics world directly rather than through Engine::Frame, so the rest of the frame
  // stays out of the comparison with raw Box2D.
  for (auto _ : state) world.Simulate(kStep);
  state.counters["pairs"] = world.contactPairCount();
}
void BM_Pile2D_Wrapper(benchmark::State& state) { Pile2DWrapper(state, false); }
void BM_Pile2D_WrapperWithHandlers(benchmark::State& state) { Pile2DWrapper(state, true); }
BENCHMARK(BM_Pile2D_Wrapper)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pile2D_WrapperWithHandlers)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

class TriggerCounter : public Behaviour, public Contact3DHandler {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

// 300 trigger boxes along a track; one capsule body runs through them.
void BM_Triggers3D_MovingCapsule(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("Bench");
  for (int i = 0; i < 300; ++i) {
    GameObject& go = scene.Create("coin");
    // Three lanes, a row every 2 units: box 4 is at x = 0, z = 2, and the last row is at z = 198.
    go.transform().SetPosition({-2.5f + 2.5f * (i % 3), 1, 2.f * (i / 3)});
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize({0.8f, 0.8f, 0.8f});
    box.SetIsTrigger(true);
  }
  GameObject& player = scene.Create("player");
  player.transform().SetPosition({0, 1, -2});
  auto& rb = player.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  player.AddComponent<CapsuleCollider>().SetHeight(1.77f);
  auto& counter = player.AddComponent<TriggerCounter>();
  // A step moves it 15 / 60 = 0.25, less than a box's depth of 0.8, so it cannot jump over one.
  // Unslowed, 600 steps cover 150 units, ending before the last row.
  rb.SetVelocity({0, 0, 15});
  auto& world = engine.GetService<PhysicsWorld>();
  for (auto _ : state) world.Simulate(kStep);
  state.counters["enters"] = counter.enters;
}
BENCHMARK(BM_Triggers3D_MovingCapsule)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
