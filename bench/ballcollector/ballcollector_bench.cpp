// A frame of the ball collector's scene with about two hundred balls in the
// box, half of them called to their collectors: the pushes, the contacts, the
// called balls' flight and the collectors' counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "toys/physics/ballcollector/ball_collector.h"
#include "toys/physics/ballcollector/content/ballcollector_scene.h"

namespace {

using toys::ballcollector::Collector;
using toys::ballcollector::GameManager_BallBounce;

// Frames timed per set-up: the called balls reach their collectors in well
// under a second, so each set-up is timed over its first frames only.
constexpr int kFrames = 20;

void BM_CollectorFrame(benchmark::State& state) {
  int balls = 0, called = 0;
  for (auto _ : state) {
    engine::testing::Harness h;
    engine::Scene& scene = h.engine().CreateScene(toys::ballcollector::content::kSceneName);
    {
      engine::Engine::BuildScope build(h.engine());
      toys::ballcollector::content::BuildBallCollector(scene);
    }
    h.Frame();
    GameManager_BallBounce& game = *GameManager_BallBounce::instance();
    game.genBalls(50, "Left");
    game.genBalls(50, "Right");
    h.Advance(3);  // every ball has slid into the box
    balls = GameManager_BallBounce::CountBalls();
    called = 0;
    // Half the collectors (half the balls, on average) are tapped.
    for (size_t i = 0; i < game.GeneratedButtons.size(); i += 2) {
      auto* c = game.GeneratedButtons[i]->GetComponent<Collector>();
      c->max_value = 100000;
      called += static_cast<int>(engine::GameObject::FindGameObjectsWithTag(c->name()).size());
      c->Tap();
    }
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) h.Frame();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kFrames);
  }
  state.counters["balls"] = balls;
  state.counters["called"] = called;
}
BENCHMARK(BM_CollectorFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
