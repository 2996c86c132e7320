// The cost of one soft-body step (0.02 s) for a jelly of 40 masses (32 on the
// edge, 8 inside), in the situations a toy meets: flying free, bouncing in a
// box of floor and walls, held kinematic with an edge mass pulled far out,
// asleep on the floor, and a whole engine frame with the component's
// transform sync and the sprite-mesh link laying its mesh over the masses.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/softbody2d/softbody2d.h"
#include "engine/softbody2d/sprite_mesh_link.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;

SoftBodyDef Jelly40() {
  SoftBodyDef def;
  def.shape = ClosedShape::Circle(1.5f, 32);
  for (int i = 0; i < 8; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / 8;
    float r = i % 2 ? 0.9f : 0.45f;
    def.internal.push_back({r * std::cos(a), r * std::sin(a)});
  }
  def.ConnectInternal(3);
  def.canSleep = false;
  return def;
}

SoftBodyDef Box(Vector2 size) { return SoftBodyDef::Static(ClosedShape::Box(size)); }

void BM_SoftBodyStep_Free(benchmark::State& state) {
  SoftWorld world;
  world.settings.gravity = {};
  SoftBody body(Jelly40());
  world.Add(body);
  body.AddForceAtLocalPoint({200, 100}, {1.5f, 0});
  for (auto _ : state) world.Step(kStep);
  state.counters["masses"] = body.pointMassCount();
  state.counters["springs"] = body.springCount();
}
BENCHMARK(BM_SoftBodyStep_Free)->Unit(benchmark::kMicrosecond);

// Flung about a 12 x 8 box every second, so it is always hitting something
// or wobbling; counts the contacts of the last pass.
void BM_SoftBodyStep_InABox(benchmark::State& state) {
  SoftWorld world;
  SoftBody floor(Box({14, 1}), {0, -4.5f});
  SoftBody roof(Box({14, 1}), {0, 4.5f});
  SoftBody left(Box({1, 10}), {-6.5f, 0});
  SoftBody right(Box({1, 10}), {6.5f, 0});
  SoftBody body(Jelly40(), {0, -2});
  for (SoftBody* b : {&floor, &roof, &left, &right, &body}) world.Add(*b);
  int step = 0;
  long contacts = 0;
  for (auto _ : state) {
    if (step++ % 50 == 0) {
      float a = static_cast<float>(step) * 0.7f;
      Vector2 f = Vector2{std::cos(a), std::sin(a)} * 20000.f;
      body.AddForce(f);
      body.AddForceAtLocalPoint(f, body.baseShape().vertex(7));
    }
    world.Step(kStep);
    contacts += static_cast<long>(world.lastContacts().size());
  }
  state.counters["contacts/pass"] =
      benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftBodyStep_InABox)->Unit(benchmark::kMicrosecond);

// Held kinematic on the floor with edge mass 16 dragged 8 units out and set
// every step, as a pull does.
void BM_SoftBodyStep_Pulled(benchmark::State& state) {
  SoftWorld world;
  SoftBody floor(Box({40, 1}), {0, -4.5f});
  SoftBody body(Jelly40(), {0, -2.5f});
  world.Add(floor);
  world.Add(body);
  for (int i = 0; i < 50; ++i) world.Step(kStep);
  Vector2 hold = body.position();
  body.SetKinematic(true);
  body.pointMass(16).shapeMultiplier = 0;
  for (auto _ : state) {
    body.pointMass(16).position = hold + Vector2{-9.5f, 1};
    body.pointMass(16).velocity = {};
    body.SetPosition(hold);
    body.SetAwake(true);
    world.Step(kStep);
  }
}
BENCHMARK(BM_SoftBodyStep_Pulled)->Unit(benchmark::kMicrosecond);

// Resting on the floor until it falls asleep: a sleeping body is skipped, but
// its resting contacts are still reported to a listener every step.
void BM_SoftBodyStep_Asleep(benchmark::State& state) {
  SoftWorld world;
  SoftBody floor(Box({20, 1}), {0, -4.5f});
  SoftBodyDef def = Jelly40();
  def.canSleep = true;
  SoftBody body(def, {0, -2.5f});
  world.Add(floor);
  world.Add(body);
  int reports = 0;
  body.collision.AddListener([&](SoftContactList& list) { reports += list.size(); });
  for (int i = 0; i < 500 && body.awake(); ++i) world.Step(kStep);
  if (body.awake()) state.SkipWithError("the body did not fall asleep");
  for (auto _ : state) world.Step(kStep);
  benchmark::DoNotOptimize(reports);
}
BENCHMARK(BM_SoftBodyStep_Asleep)->Unit(benchmark::kMicrosecond);

// A whole engine frame of 0.02 s: one fixed step through the service (pose
// sync both ways), then the link's mesh update in LateUpdate.
void BM_EngineFrameWithLinkedJelly(benchmark::State& state) {
  EngineOptions options;
  Engine engine(options);
  Scene& scene = engine.CreateScene("Bench");
  GameObject* jelly = nullptr;
  {
    Engine::BuildScope scope(engine);
    GameObject& floor = scene.Create("Floor");
    floor.transform().SetPosition({0, -4.5f, 0});
    floor.AddComponent<SoftBody2D>().def = Box({14, 1});
    jelly = &scene.Create("Jelly");
    jelly->AddComponent<SoftBody2D>().def = Jelly40();
    SpriteRecipe recipe;
    jelly->AddComponent<SoftSpriteMeshLink>().sprites = {Sprite::Make("jelly", recipe)};
  }
  SoftBody& body = jelly->GetComponent<SoftBody2D>()->body();
  engine.Frame(kStep);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 50 == 0) body.AddForce({0, 9000});
    engine.Frame(kStep);
  }
}
BENCHMARK(BM_EngineFrameWithLinkedJelly)->Unit(benchmark::kMicrosecond);

}  // namespace
