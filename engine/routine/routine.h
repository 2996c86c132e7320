#pragma once
// Routines: C++20 coroutines resumed by the frame loop.
//
//   Routine Blink() {
//     for (;;) { co_await Seconds(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the behaviour that started it (or the one it was
// started on) and stops when that object is destroyed or deactivated, or on
// StopRoutine / StopAllRoutines. A routine runs at once up to its first wait.
// A wait of zero (or shorter than a frame) resumes on the next frame.
//
// With g++ 12, await a nested routine by name rather than as a temporary
// made from lambda arguments (`auto r = Move(...); co_await r;`): the
// compiler destroys such temporaries twice when the routine is stopped
// while it waits.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;
class Engine;
struct RoutineTask;

enum class WaitKind : uint8_t {
  None,         // ready to run (just started)
  NextFrame,    // next frame's routine point
  Seconds,      // scaled time
  RealSeconds,  // unscaled time
  EndOfFrame,
  FixedStep,
  Until,  // predicate true
  While,  // predicate false
  Child,  // awaiting a nested routine (never resumed by the scheduler)
  Done,
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it at once and resumes the caller when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a wait reads of its engine: the frame's clocks and the count of
// routines waiting on each kind of wait (so empty passes are skipped).
struct RoutineClock {
  uint64_t frame = 0;
  double time = 0;
  double unscaled_time = 0;
  uint64_t fixed_steps = 0;
  int waiting[static_cast<int>(WaitKind::Done) + 1] = {};
};

// The awaitables. Each is a small value; only the condition waits hold a function.
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct ConditionAwaiter {
  WaitKind kind;  // Until or While
  std::function<bool()> predicate;
  bool await_ready() const;
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Seconds(double s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0}; }
inline ConditionAwaiter Until(std::function<bool()> p) { return {WaitKind::Until, std::move(p)}; }
inline ConditionAwaiter While(std::function<bool()> p) { return {WaitKind::While, std::move(p)}; }

// Handle to a started routine, for StopRoutine. Empty when it could not start.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// One running routine (a root coroutine and the chain it awaits).
struct RoutineTask {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  Engine* engine = nullptr;
  RoutineClock* clock = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  double wake_at = 0;
  uint64_t suspended_frame = 0;
  uint64_t suspended_fixed = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stop_requested = false;
  bool dead = false;
};

inline void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  RoutineClock& c = *task->clock;
  task->leaf = h;
  task->wait = kind;
  c.waiting[static_cast<int>(kind)]++;
  task->suspended_frame = c.frame;
  if (kind == WaitKind::Seconds)
    task->wake_at = c.time + amount;
  else if (kind == WaitKind::RealSeconds)
    task->wake_at = c.unscaled_time + amount;
  else if (kind == WaitKind::FixedStep)
    task->suspended_fixed = c.fixed_steps;
}

}  // namespace engine
