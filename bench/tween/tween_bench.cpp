// Tween and animator frame costs: many running tweens against a raw loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace {
// Counts calls to the replaced operator new below, from the engine and the benchmark library
// alike. Relaxed order is enough because only the total matters.
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the global operator new for the whole program; the default array form forwards here, so
// vectors and arrays are counted too. malloc(0) may return null, which would look like a failure,
// so an empty request asks for one byte.
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory came from malloc above, so both delete forms must hand it back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Holds n movers and raw pointers to their transforms, which are usable only while the engine
// member and its scene live.
struct MoverScene {
  Engine engine;
  std::vector<Transform*> transforms;
  explicit MoverScene(int n) {
    Scene& scene = engine.CreateScene("Bench");
    for (int i = 0; i < n; ++i) transforms.push_back(&scene.Create("Mover").transform());
  }
};

// A frame with n endless move tweens running (whole Engine::Frame).
void BM_TweenFrameMoves(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  MoverScene s(n);
  // Durations run from 1.0 to 1.6 s in steps of 0.1, so the tweens drift apart and do not all turn
  // round in the same frame.
  for (int i = 0; i < n; ++i)
    Tween::Move(*s.transforms[static_cast<size_t>(i)], {static_cast<float>(i % 10), 5, 0},
                1.f + (i % 7) * 0.1f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  // One untimed frame first, so start-up work for the new tweens stays out of the measurement.
  s.engine.Frame(kFrame);
  for (auto _ : state) s.engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same motion written as a raw loop (the floor for the tween frame).
void BM_RawMoveLoop(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  MoverScene s(n);
  std::vector<Vector3> from(static_cast<size_t>(n)), to(static_cast<size_t>(n));
  std::vector<float> duration(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    to[static_cast<size_t>(i)] = {static_cast<float>(i % 10), 5, 0};
    duration[static_cast<size_t>(i)] = 1.f + (i % 7) * 0.1f;
  }
  double time = 0;
  for (auto _ : state) {
    time += kFrame;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
      // Folds the clock into a there-and-back position. With a duration of 1.2 at time 1.8,
      // fmod(1.8, 2.4) / 1.2 = 1.5, which the next line turns into 2 - 1.5 = 0.5, halfway on the
      // return leg.
      double p = std::fmod(time, 2.0 * duration[i]) / duration[i];
      float t = static_cast<float>(p > 1 ? 2 - p : p);
      float e = EvaluateEase(Ease::InOutSine, t);
      s.transforms[i]->SetPosition(Vector3::LerpUnclamped(from[i], to[i], e));
    }
    // Makes the compiler treat the written positions as observed, so the loop cannot be optimized
    // away.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawMoveLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

// An empty frame, for the fixed cost the tween frame includes.
void BM_EmptyFrame(benchmark::State& state) {
  // Keeps the same 1,000 movers as the tween benchmarks, so that subtracting this result leaves
  // the cost of the tweens and not of the objects.
  MoverScene s(1000);
  s.engine.Frame(kFrame);
  for (auto _ : state) s.engine.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Making 1,000 move tweens and running them to completion in one frame.
void BM_CreateAndCompleteMoves(benchmark::State& state) {
  MoverScene s(1000);
  s.engine.Frame(kFrame);
  for (auto _ : state) {
    // 0.01 s is shorter than the frame of about 0.0167 s, so a single Frame call is enough to
    // carry each tween past its end.
    for (Transform* t : s.transforms) Tween::Move(*t, {1, 2, 3}, 0.01f);
    s.engine.Frame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateAndCompleteMoves)->Unit(benchmark::kMicrosecond);

// Allocations in a steady frame with 1,000 running tweens.
void BM_SteadyTweenFrameAllocations(benchmark::State& state) {
  MoverScene s(1000);
  for (Transform* t : s.transforms) Tween::Move(*t, {3, 3, 3}, 2.f).SetLoops(-1, LoopType::Yoyo);
  s.engine.Frame(kFrame);
  // Read after the warm-up frame, so creating the scene and the tweens does not count towards the
  // per-frame figure.
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    s.engine.Frame(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyTweenFrameAllocations)->Unit(benchmark::kMicrosecond);

// A frame advancing 1,000 animators, each in a looping state with two curves
// and an event.
void BM_AnimatorFrame(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.CreateScene("Bench");
  auto clip = std::make_shared<AnimationClip>("bob", 1.f, true);
  clip->AddCurve("", AnimProperty::LocalPositionY,
                 AnimationCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 0}}))
      .AddCurve("", AnimProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 2))
      .AddEvent(0.5f, "Bob");
  // All 1,000 animators share this controller and its clip; parameters and playback times are kept
  // per animator.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddTrigger("go");
  AnimatorLayer& layer = controller->AddLayer("Base");
  layer.AddState("Idle", clip).AddState("Other", clip);
  // Nothing here sets "go", so the animators stay in Idle, yet each frame still pays for testing
  // the transition's condition.
  layer.AddTransition({"Idle", "Other", {{ConditionMode::If, "go"}}});
  {
    Engine::BuildScope scope(engine);
    for (int i = 0; i < 1000; ++i) scene.Create("Anim").AddComponent<Animator>(controller);
  }
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
