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
// Routines waiting at the same point of the frame resume in the order they
// were started. A routine awaits the waits below and other routines; awaiting
// anything else does not compile.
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
class RoutineScheduler;

enum class WaitKind : uint8_t {
  None,         // not waiting yet
  NextFrame,    // next frame's routine point
  Seconds,      // scaled time
  RealSeconds,  // unscaled time
  EndOfFrame,
  FixedStep,
  Until,  // predicate true
  While,  // predicate false
};

// What a wait reads of its engine: the frame's clocks.
struct RoutineClock {
  uint64_t frame = 0;
  double time = 0;
  double unscaled_time = 0;
  uint64_t fixed_steps = 0;
};

// One running routine: its outermost coroutine and the chain it awaits. It
// lives in the promise of the outermost coroutine, so a running routine is
// one heap object (its coroutine frame).
struct RoutineTask {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  const RoutineClock* clock = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;    // the innermost suspended coroutine
  WaitKind wait = WaitKind::None;  // the wait it is scheduled for
  bool real_time = false;          // wake_at is in unscaled time
  bool finished = false;
  bool stop_requested = false;
  bool dead = false;
  int8_t list = -1;       // the scheduler's ready list it is in, or -1
  uint32_t slot = 0;      // its place in that list
  uint32_t all_slot = 0;  // its place among all routines
  // Ready in a later frame than `after_frame` once the (real) time reaches
  // `wake_at` (frame waits), or after more fixed steps than `after_fixed`.
  uint64_t after_frame = 0;
  uint64_t after_fixed = 0;
  double wake_at = 0;
  // Until and While: the condition, held by the routine's awaiter while it waits.
  const std::function<bool()>* predicate = nullptr;
};

// A wait on the clocks that goes through the task: left by the routine as it
// suspends, scheduled by whoever resumed it once the resume returns.
struct RoutineSuspend {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> leaf;  // null when none is left
  WaitKind kind = WaitKind::None;
  double amount = 0;
};

// The routine being resumed, as its waits see it. A routine that waits on the
// same kind of wait as before (the common case) only leaves how long (timed
// waits) here, and the scheduler's pass writes its wake time; anything else
// (another kind, a nested routine starting or ending, the end) goes through
// the task and marks the resume as changed.
struct RoutineResume {
  static constexpr uint8_t kChanged = 0xFF;
  static inline uint8_t expect = kChanged;  // the wait kind the running routine had
  static inline double amount = 0;          // its timed wait, when of the same kind
  static inline RoutineSuspend suspended;   // a wait of another kind, not yet scheduled
};

// Schedules a wait of another kind than before, or outside a scheduler pass (routine.cpp).
void SuspendChanged(RoutineTask* task, std::coroutine_handle<> h, WaitKind kind, double amount);

// A wait on the frame's clocks: its kind and, for the timed kinds, how long.
// The routine's promise reads it as the routine suspends (await_transform).
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
};

struct ConditionAwaiter {
  WaitKind kind;  // Until or While
  std::function<bool()> predicate;
  bool await_ready() const;
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> h) {
    Suspend(h.promise().task, h);
  }
  void await_resume() const noexcept {}
  void Suspend(RoutineTask* task, std::coroutine_handle<> h);
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    RoutineTask own;  // the task, when this is the outermost coroutine of a started routine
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

    // A routine awaits the engine's waits and other routines, nothing else:
    // the scheduler resumes only what it knows.
    //
    // A wait on the clocks is read here, just before the routine suspends,
    // and what it awaits is empty (no second copy of the wait in the
    // coroutine frame). A wait of the kind the routine had only leaves how
    // long for the scheduler; any other is left in RoutineResume::suspended,
    // so a routine waiting on the clocks makes no call on its way out.
    std::suspend_always await_transform(WaitAwaiter w) noexcept {
      if (static_cast<uint8_t>(w.kind) == RoutineResume::expect) {
        if (w.kind == WaitKind::Seconds || w.kind == WaitKind::RealSeconds)
          RoutineResume::amount = w.amount;
      } else {
        RoutineResume::expect = RoutineResume::kChanged;
        RoutineResume::suspended = {task, std::coroutine_handle<promise_type>::from_promise(*this),
                                    w.kind, w.amount};
      }
      return {};
    }
    // (By value: g++ 12 copies an awaiter that await_transform returns by reference.)
    ConditionAwaiter await_transform(ConditionAwaiter c) noexcept { return c; }
    struct Nested;
    Nested await_transform(Routine& r) noexcept;
    Nested await_transform(Routine&& r) noexcept;  // lives to the end of the co_await
    template <typename T>
    void await_transform(T&&) = delete;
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
  friend struct promise_type::Nested;
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaiting a nested routine, named (`auto r = Child(); co_await r;`) or not.
struct Routine::promise_type::Nested {
  Routine& routine;
  bool await_ready() const noexcept { return routine.await_ready(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    return routine.await_suspend(parent);
  }
  void await_resume() noexcept {}
};
inline Routine::promise_type::Nested Routine::promise_type::await_transform(Routine& r) noexcept {
  return {r};
}
inline Routine::promise_type::Nested Routine::promise_type::await_transform(Routine&& r) noexcept {
  return {r};
}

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

}  // namespace engine
