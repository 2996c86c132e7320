// Frame costs of the busiest touch toys: the popping toy at its spawn cap,
// the press's fruit line, and the paste ribbon rebuilt while it grows.
#include <benchmark/benchmark.h>

#include "engine/testing/harness.h"
#include "toys/tactile/balloons/balloon_manager.h"
#include "toys/tactile/balloons/content/balloons_scenes.h"
#include "toys/tactile/press/content/press_scene.h"
#include "toys/tactile/toothpaste/content/toothpaste_scene.h"
#include "toys/tactile/toothpaste/paste_ribbon.h"

namespace {

// One frame of "BalloonPop" with the dial at its fastest: the spawner at its
// cap of live balloons, every balloon rising, the canvas laid out and drawn
// headless.
void BM_BalloonPopFrameAtTheCap(benchmark::State& state) {
  engine::testing::HarnessOptions o;
  o.build_list = {{toys::balloons::content::kBalloonPop, toys::balloons::content::BuildBalloonPop}};
  engine::testing::Harness h(o);
  h.Boot();
  h.Advance(0.5);
  auto* m = toys::balloons::BalloonManager::instance.get();
  m->FrequencySlider->SetValue(m->FrequencySlider->maxValue());
  m->SpeedSlider->SetValue(m->SpeedSlider->minValue());
  h.Advance(8);
  state.counters["live"] = m->liveCount();
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_BalloonPopFrameAtTheCap)->Unit(benchmark::kMicrosecond);

// One frame of the press: the belts, nine fruit units riding into the sensor.
void BM_PressFrame(benchmark::State& state) {
  engine::testing::HarnessOptions o;
  o.build_list = {{toys::press::content::kSceneName, toys::press::content::BuildHydrolicPress}};
  engine::testing::Harness h(o);
  h.Boot();
  h.Advance(2);
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_PressFrame)->Unit(benchmark::kMicrosecond);

// The paste ribbon's strip at a share of its path (rebuilt on each frame the
// paste moves).
void BM_PasteRibbonStrip(benchmark::State& state) {
  std::vector<engine::Vector3> path;
  for (int i = 0; i < 25; ++i) path.push_back({0.3f * i, 0.05f * i * (i % 3), 0});
  float share = static_cast<float>(state.range(0)) / 100;
  for (auto _ : state)
    benchmark::DoNotOptimize(toys::toothpaste::PasteRibbon::Strip(
        path, share, 0.46f, engine::Color::White(), engine::Color::White()));
}
BENCHMARK(BM_PasteRibbonStrip)->Arg(10)->Arg(50)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
