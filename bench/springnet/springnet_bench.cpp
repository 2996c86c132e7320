// The sandbox's net at the settings panel's maxima, 60 columns by 40 rows
// (2,400 nodes, 9,302 springs, 2,301 quads), hanging and swinging:
// - a whole engine frame of 0.02 s (one physics step: every spring's force
//   and every node's step; then every spring's line and every quad's mesh);
// - the physics step alone (the springs' forces, then the nodes' steps);
// - the drawing updates alone (lines and quads).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/ui/event_system.h"
#include "toys/tactile/springnet/content/springnet_scene.h"
#include "toys/tactile/springnet/net.h"
#include "toys/tactile/springnet/ui_manager.h"

namespace {

using namespace springnet;

struct Net {
  Net() : h(Options()) {
    engine::EventSystem::Of(h.engine());
    engine::Scene& scene = h.engine().CreateScene(content::kSceneName);
    {
      engine::Engine::BuildScope build(h.engine());
      content::BuildMassSpring(scene);
    }
    h.Frame();
    manager = engine::FindObjectOfType<GameManager2>();
    auto* ui = engine::FindObjectOfType<UIManager>();
    ui->horizontalNodes->SetValue(60);
    ui->verticalNodes->SetValue(40);
    ui->updateSettings();
    h.Advance(3);  // past the first second, and swinging
  }
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.frame_dt = 0.02;
    return o;
  }
  engine::testing::Harness h;
  GameManager2* manager = nullptr;
};

void Counters(benchmark::State& state, const GameManager2& m) {
  state.counters["nodes"] = m.nodeCount();
  state.counters["springs"] = static_cast<double>(m.springs.size());
  state.counters["quads"] = static_cast<double>(m.quads.size());
}

void BM_NetFrame(benchmark::State& state) {
  Net net;
  for (auto _ : state) net.h.Frame();
  Counters(state, *net.manager);
}
BENCHMARK(BM_NetFrame)->Unit(benchmark::kMillisecond);

void BM_NetPhysicsStep(benchmark::State& state) {
  Net net;
  for (auto _ : state) {
    for (auto& s : net.manager->springs) s->ApplyForces();
    for (auto& row : net.manager->nodeMatrix)
      for (auto& n : row) n->Step(0.02f);
  }
  Counters(state, *net.manager);
}
BENCHMARK(BM_NetPhysicsStep)->Unit(benchmark::kMillisecond);

void BM_NetLinesAndQuads(benchmark::State& state) {
  Net net;
  for (auto _ : state) {
    for (auto& s : net.manager->springs) s->DrawLine();
    for (auto& q : net.manager->quads) q->UpdateMesh();
  }
  Counters(state, *net.manager);
}
BENCHMARK(BM_NetLinesAndQuads)->Unit(benchmark::kMillisecond);

}  // namespace
