#include "engine/routine/routine.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/log/log.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) {
      p.task->leaf = p.continuation;
      p.task->wait = WaitKind::None;
    }
    return p.continuation;
  }
  if (p.task) p.task->wait = WaitKind::Done;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("A routine stopped on an exception: ", e.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  handle_.promise().task = task;
  handle_.promise().continuation = parent;
  if (task) {
    task->leaf = handle_;
    task->wait = WaitKind::Child;
  }
  return handle_;
}

bool ConditionAwaiter::await_ready() const {
  if (kind == WaitKind::Until) return predicate && predicate();
  return !predicate || !predicate();
}

void ConditionAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->leaf = h;
  task->wait = kind;
  task->clock->waiting[static_cast<int>(kind)]++;
  task->suspended_frame = task->clock->frame;
  task->predicate = predicate;
}

RoutineHandle Engine::Impl::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroy_pending()) {
    Log::Warningf("Routine couldn't be started because '", owner.name(),
                  "' is inactive or being destroyed");
    return {};
  }
  auto* task = new RoutineTask;
  task->id = next_routine_id_++;
  task->owner = &owner;
  task->engine = &self;
  task->clock = &routine_clock_;
  task->root = routine.Release();
  task->root.promise().task = task;
  task->leaf = task->root;
  routines_.push_back(task);
  owner.routine_count_++;
  RoutineHandle handle{task->id};
  Resume(*task);
  return handle;
}

void Engine::Impl::Resume(RoutineTask& task) {
  task.running = true;
  LeaveWait(task);
  RoutineTask* prev = current_task_;
  current_task_ = &task;
  task.leaf.resume();
  current_task_ = prev;
  task.running = false;
  if (task.stop_requested || task.wait == WaitKind::Done) DestroyTask(&task);
}

void Engine::Impl::DestroyTask(RoutineTask* task) {
  if (task->dead) return;
  if (task->running) {
    task->stop_requested = true;
    return;
  }
  task->dead = true;
  LeaveWait(*task);
  task->root.destroy();
  task->root = {};
  task->predicate = nullptr;
  if (task->owner) task->owner->routine_count_--;
  task->owner = nullptr;
  routines_dirty_ = true;
}

void Engine::Impl::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (RoutineTask* t : routines_)
    if (t->id == handle.id && !t->dead) {
      DestroyTask(t);
      return;
    }
}

void Engine::Impl::StopRoutinesOf(Behaviour& owner) {
  if (owner.routine_count_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineTask* t = routines_[i];
    if (!t->dead && t->owner == &owner) DestroyTask(t);
  }
}

void Engine::Impl::LeaveWait(RoutineTask& task) {
  if (task.wait != WaitKind::None && task.wait != WaitKind::Child && task.wait != WaitKind::Done)
    routine_clock_.waiting[static_cast<int>(task.wait)]--;
  task.wait = WaitKind::None;
}

void Engine::Impl::ResumeRoutines(uint32_t mask) {
  int waiting = 0;
  for (int k = 0; k < kWaitKinds; ++k)
    if (mask & (1u << k)) waiting += routine_clock_.waiting[k];
  if (waiting == 0) return;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = routines_[i];
    if (t->dead || t->running || !(mask & (1u << static_cast<int>(t->wait)))) continue;
    bool ready = false;
    bool later_frame = routine_clock_.frame > t->suspended_frame;
    switch (t->wait) {
      case WaitKind::NextFrame:
        ready = later_frame;
        break;
      case WaitKind::Seconds:
        ready = later_frame && routine_clock_.time >= t->wake_at;
        break;
      case WaitKind::RealSeconds:
        ready = later_frame && routine_clock_.unscaled_time >= t->wake_at;
        break;
      case WaitKind::Until:
        ready = later_frame && t->predicate && t->predicate();
        break;
      case WaitKind::While:
        ready = later_frame && (!t->predicate || !t->predicate());
        break;
      case WaitKind::EndOfFrame:
        ready = true;
        break;
      case WaitKind::FixedStep:
        ready = routine_clock_.fixed_steps > t->suspended_fixed;
        break;
      default:
        break;
    }
    if (ready && !t->dead) Resume(*t);
  }
}

void Engine::Impl::DestroyAllRoutines() {
  for (RoutineTask* t : routines_) {
    if (t->root) t->root.destroy();
    delete t;
  }
  routines_.clear();
}

void Engine::Impl::CompactRoutines() {
  if (!routines_dirty_) return;
  routines_dirty_ = false;
  std::erase_if(routines_, [](RoutineTask* t) {
    if (!t->dead) return false;
    delete t;
    return true;
  });
}

}  // namespace engine
