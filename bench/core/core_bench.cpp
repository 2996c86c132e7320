// Engine overheads against raw loops: per-frame dispatch, routine resumes,
// and heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/settings_store.h"

namespace {

// Counting allocator: every operator new in the process is counted.
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// NOLINTNEXTLINE: paired with the malloc above
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

class Counter : public Behaviour {
 public:
  long ticks = 0;
  void Update() override { ++ticks; }
};

class Idle : public Behaviour {};

constexpr int kComponents = 10000;

void BM_UpdateDispatch(benchmark::State& state) {
  Engine e;
  Scene& s = e.CreateScene("Bench");
  for (int i = 0; i < kComponents; ++i) s.Create("C").AddComponent<Counter>();
  e.Frame(1.0 / 60);  // starts
  const TimeState& t = e.time();
  for (auto _ : state) {
    // Only the update phase: everything else in the frame is the same empty work.
    e.Frame(0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
  (void)t;
}
BENCHMARK(BM_UpdateDispatch);

void BM_RawVirtualLoop(benchmark::State& state) {
  // The same components, called straight through their virtual Update.
  Engine e;
  Scene& s = e.CreateScene("Bench");
  std::vector<Behaviour*> list;
  for (int i = 0; i < kComponents; ++i) list.push_back(&s.Create("C").AddComponent<Counter>());
  for (auto _ : state) {
    for (Behaviour* b : list) b->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RawVirtualLoop);

class Host : public Behaviour {};

Routine Forever(long& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

// The same on a timed wait: a wait of zero seconds is due again next frame,
// like the timer callbacks below.
Routine ForeverTimed(long& n) {
  for (;;) {
    ++n;
    co_await Seconds(0);
  }
}

// 1,000 routines resumed each frame against 1,000 std::function timer callbacks.
constexpr int kRoutines = 1000;

// An engine whose 1,000 routines wait for the next frame (or zero seconds),
// past their start; with two makers, every other routine is made by the second.
using MakeRoutine = Routine (*)(long&);
struct WaitingRoutines {
  Engine e;
  long n = 0;
  explicit WaitingRoutines(MakeRoutine make = Forever, MakeRoutine other = nullptr) {
    Host& h = e.CreateScene("Bench").Create("H").AddComponent<Host>();
    for (int i = 0; i < kRoutines; ++i) h.StartRoutine(other && i % 2 ? other(n) : make(n));
    e.Frame(1.0 / 60);
  }
};

void BM_RoutineResume(benchmark::State& state) {
  WaitingRoutines routines;
  Engine& e = routines.e;
  for (auto _ : state) {
    e.Frame(1.0 / 60);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResume);

void BM_EmptyFrame(benchmark::State& state) {
  Engine e;
  e.CreateScene("Bench");
  for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// 1,000 timer callbacks, each checked and called once a frame. The frame's
// loop is one function for every benchmark below (as the engine's frame is),
// so its speed does not hang on where each copy of it was placed.
class Timers {
 public:
  Timers() {
    for (int i = 0; i < kRoutines; ++i) timers_.push_back({0, [this] { ++calls_; }});
  }
  [[gnu::noinline]] void Frame() {
    now_ += 1.0 / 60;
    for (Timer& t : timers_)
      if (t.due <= now_) {
        t.fn();
        t.due = now_;
      }
  }

 private:
  struct Timer {
    double due;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
  double now_ = 0;
  long calls_ = 0;
};

void BM_TimerCallbacks(benchmark::State& state) {
  Timers timers;
  for (auto _ : state) {
    timers.Frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_TimerCallbacks);

// The two above in one run, in alternating batches of 50 frames so both see
// the same machine: a frame resuming 1,000 routines (the whole frame, with its
// fixed overhead of about one empty frame) against 1,000 timer callbacks, and
// their ratio.
void RoutinesAgainstTimers(benchmark::State& state, MakeRoutine make, MakeRoutine other = nullptr) {
  WaitingRoutines waiting(make, other);
  Engine& e = waiting.e;
  Timers timers;
  constexpr int kBatch = 50;
  using Clock = std::chrono::steady_clock;
  Clock::duration routines{}, callbacks{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      e.Frame(1.0 / 60);
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      timers.Frame();
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    routines += t1 - t0;
    callbacks += t2 - t1;
  }
  double frames = static_cast<double>(state.iterations()) * kBatch;
  double r = std::chrono::duration<double, std::nano>(routines).count() / frames;
  double c = std::chrono::duration<double, std::nano>(callbacks).count() / frames;
  state.counters["routines_ns"] = r;
  state.counters["callbacks_ns"] = c;
  state.counters["ratio"] = c > 0 ? r / c : 0;
}

void BM_RoutineAgainstTimer(benchmark::State& state) { RoutinesAgainstTimers(state, Forever); }
BENCHMARK(BM_RoutineAgainstTimer);

// The same with routines waiting zero seconds: each checks its wake time, as
// each timer checks its due time.
void BM_TimedRoutineAgainstTimer(benchmark::State& state) {
  RoutinesAgainstTimers(state, ForeverTimed);
}
BENCHMARK(BM_TimedRoutineAgainstTimer);

// Half of them waiting for the next frame, half zero seconds, interleaved.
void BM_MixedRoutineAgainstTimer(benchmark::State& state) {
  RoutinesAgainstTimers(state, Forever, ForeverTimed);
}
BENCHMARK(BM_MixedRoutineAgainstTimer);

// A settings write plus the frame's commit, on disk.
void BM_SettingsWriteAndCommit(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "cg-bench-prefs";
  std::filesystem::remove_all(dir);
  EngineOptions o;
  o.data_dir = dir.string();
  Engine e(o);
  e.CreateScene("Bench");
  int i = 0;
  for (auto _ : state) {
    Prefs::SetInt("score", ++i);
    e.Frame(1.0 / 60);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWriteAndCommit);

// Heap allocations in a steady frame: 1,000 idle components and 100 waiting routines.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Engine e;
  Scene& s = e.CreateScene("Bench");
  for (int i = 0; i < 1000; ++i) s.Create("Idle").AddComponent<Idle>();
  Host& h = s.Create("H").AddComponent<Host>();
  for (int i = 0; i < 100; ++i)
    h.StartRoutine([]() -> Routine {
      for (;;) co_await Seconds(1000);
    }());
  for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60);  // past the first frames
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    e.Frame(1.0 / 60);
    ++frames;
  }
  long allocs = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
