#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

// ---- Coroutine plumbing ---------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineResume::expect = RoutineResume::kChanged;
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->finished = true;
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
  if (task) task->leaf = handle_;
  RoutineResume::expect = RoutineResume::kChanged;
  return handle_;
}

void SuspendChanged(RoutineTask* task, std::coroutine_handle<> h, WaitKind kind, double amount) {
  if (!task) return;
  task->leaf = h;
  if (task->wait != kind) task->scheduler->ChangeWait(*task, kind);
  const RoutineClock& c = *task->clock;
  task->after_frame = c.frame;
  task->after_fixed = c.fixed_steps;
  task->real_time = kind == WaitKind::RealSeconds;
  task->wake_at = kind == WaitKind::Seconds       ? c.time + amount
                  : kind == WaitKind::RealSeconds ? c.unscaled_time + amount
                                                  : c.time;
  RoutineResume::expect = RoutineResume::kChanged;
}

bool ConditionAwaiter::await_ready() const {
  if (kind == WaitKind::Until) return predicate && predicate();
  return !predicate || !predicate();
}

void ConditionAwaiter::Suspend(RoutineTask* task, std::coroutine_handle<> h) {
  if (!task) return;
  SuspendChanged(task, h, kind, 0);
  task->predicate = std::move(predicate);  // this awaiter is not read again
}

// ---- The scheduler ----------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroy_pending()) {
    Log::Warningf("Routine couldn't be started because '", owner.name(),
                  "' is inactive or being destroyed");
    return {};
  }
  Routine::Handle h = routine.Release();
  RoutineTask& task = h.promise().own;
  task.id = next_id_++;
  task.owner = &owner;
  task.scheduler = this;
  task.clock = &clock;
  task.root = h;
  task.leaf = h;
  h.promise().task = &task;
  task.all_slot = static_cast<uint32_t>(all_.size());
  all_.push_back(&task);
  owner.routine_count_++;
  RoutineHandle handle{task.id};

  // It runs at once up to its first wait, maybe inside another routine.
  const uint8_t saved_expect = RoutineResume::expect;
  const RoutineClock* saved_clock = RoutineResume::clock;
  RoutineResume::expect = RoutineResume::kChanged;  // its first wait goes through the task
  RoutineResume::clock = &clock;
  started_.push_back(&task);
  task.leaf.resume();
  started_.pop_back();
  RoutineResume::clock = saved_clock;
  // A routine stopped meanwhile while a pass resumed it is ended by the pass.
  RoutineResume::expect =
      pass_task_ && pass_task_->stop_requested ? RoutineResume::kChanged : saved_expect;
  AfterChange(task);  // may end it
  return handle;
}

void RoutineScheduler::AfterChange(RoutineTask& task) {
  if (task.finished || task.stop_requested)
    Destroy(task);
  else
    Sync(task);
}

void RoutineScheduler::Sync(RoutineTask& t) {
  if (t.list < 0) return;
  Entry& e = lists_[t.list].entries[t.slot];
  e.leaf = t.leaf;
  e.after = t.list == kFixed ? t.after_fixed : t.after_frame;
  e.wake_at = t.wake_at;
  e.wait = t.wait;
  e.real_time = t.real_time;
}

bool RoutineScheduler::IsRunning(const RoutineTask& task) const {
  if (&task == pass_task_) return true;
  for (const RoutineTask* t : started_)
    if (t == &task) return true;
  return false;
}

void RoutineScheduler::Destroy(RoutineTask& task) {
  if (task.dead) return;
  if (IsRunning(task)) {
    if (task.stop_requested) return;
    // Ended once it returns; its owner may be gone by then.
    task.stop_requested = true;
    if (task.owner) task.owner->routine_count_--;
    task.owner = nullptr;
    if (&task == pass_task_) RoutineResume::expect = RoutineResume::kChanged;
    return;
  }
  task.dead = true;
  if (task.list >= 0) Remove(task);
  all_[task.all_slot] = nullptr;
  all_dirty_ = true;
  if (task.owner) task.owner->routine_count_--;
  task.owner = nullptr;
  std::coroutine_handle<> root = task.root;
  root.destroy();  // the task goes with its coroutine
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (RoutineTask* t : all_)
    if (t && t->id == handle.id) {
      Destroy(*t);
      return;
    }
}

void RoutineScheduler::StopAllOf(Behaviour& owner) {
  if (owner.routine_count_ == 0) return;
  for (size_t i = 0; i < all_.size(); ++i) {
    RoutineTask* t = all_[i];
    if (t && !t->dead && t->owner == &owner) Destroy(*t);
  }
}

void RoutineScheduler::DestroyAll() {
  std::vector<RoutineTask*> all;
  all.swap(all_);
  for (RoutineTask* t : all) {
    if (!t || t->dead) continue;
    t->dead = true;
    std::coroutine_handle<> root = t->root;
    root.destroy();
  }
  for (ReadyList& l : lists_) l = ReadyList{};
}

void RoutineScheduler::ChangeWait(RoutineTask& task, WaitKind kind) {
  int8_t to = kind == WaitKind::None         ? int8_t{-1}
              : kind == WaitKind::FixedStep  ? int8_t{kFixed}
              : kind == WaitKind::EndOfFrame ? int8_t{kEnd}
                                             : int8_t{kFrame};
  if (to != task.list) {
    if (task.list >= 0) Remove(task);
    if (to >= 0) Append(to, task);
  }
  task.wait = kind;
}

void RoutineScheduler::Append(int8_t list, RoutineTask& task) {
  ReadyList& l = lists_[list];
  if (task.id < l.max_id)
    l.unsorted = true;
  else
    l.max_id = task.id;
  task.list = list;
  task.slot = static_cast<uint32_t>(l.entries.size());
  // Not ready until its wait is written in (Sync), once it has suspended.
  l.entries.push_back({task.leaf, ~uint64_t{0}, 0, WaitKind::None, false});
  l.tasks.push_back(&task);
  ++l.live;
}

void RoutineScheduler::Remove(RoutineTask& task) {
  ReadyList& l = lists_[task.list];
  l.entries[task.slot].leaf = nullptr;
  l.tasks[task.slot] = nullptr;
  l.dirty = true;
  --l.live;
  task.list = -1;
}

void RoutineScheduler::Prepare(ReadyList& l) {
  if (!l.dirty && !l.unsorted) return;
  size_t w = 0;
  for (size_t r = 0; r < l.tasks.size(); ++r) {
    if (!l.tasks[r]) continue;
    l.tasks[w] = l.tasks[r];
    l.entries[w] = l.entries[r];
    ++w;
  }
  l.tasks.resize(w);
  l.entries.resize(w);
  if (l.unsorted) {
    std::vector<size_t> order(w);
    for (size_t i = 0; i < w; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return l.tasks[a]->id < l.tasks[b]->id; });
    std::vector<Entry> entries(w);
    std::vector<RoutineTask*> tasks(w);
    for (size_t i = 0; i < w; ++i) {
      entries[i] = l.entries[order[i]];
      tasks[i] = l.tasks[order[i]];
    }
    l.entries.swap(entries);
    l.tasks.swap(tasks);
  }
  for (size_t i = 0; i < w; ++i) l.tasks[i]->slot = static_cast<uint32_t>(i);
  l.max_id = w == 0 ? 0 : l.tasks.back()->id;
  l.dirty = l.unsorted = false;
}

bool RoutineScheduler::ConditionHolds(RoutineTask& t) {
  bool p = t.predicate && t.predicate();
  return t.wait == WaitKind::Until ? p : !p;
}

// Routines added to a list while it is being resumed wait for its next pass;
// a routine resumed in a pass is not resumed again in that pass (it keeps its
// place, or leaves the list).
void RoutineScheduler::ResumeFixedStep() {
  ReadyList& l = lists_[kFixed];
  if (l.live == 0) return;
  Prepare(l);
  RoutineResume::clock = &clock;
  const uint64_t steps = clock.fixed_steps;
  const size_t n = l.entries.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = l.entries[i];
    if (e.leaf && steps > e.after) ResumeAt(l, i, steps);
  }
  pass_task_ = nullptr;
}

void RoutineScheduler::ResumeFrame() {
  ReadyList& l = lists_[kFrame];
  if (l.live == 0) return;
  Prepare(l);
  RoutineResume::clock = &clock;
  const uint64_t frame = clock.frame;
  const double now[2] = {clock.time, clock.unscaled_time};
  const size_t n = l.entries.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = l.entries[i];
    if (!e.leaf || frame <= e.after) continue;
    if (e.wait != WaitKind::NextFrame) {
      if (e.wait == WaitKind::Seconds || e.wait == WaitKind::RealSeconds) {
        if (now[e.real_time] < e.wake_at) continue;
      } else {
        // Asking its condition counts as running the routine: a condition that
        // stops its own routine ends it once it has returned.
        RoutineTask* t = l.tasks[i];
        pass_task_ = t;
        bool holds = ConditionHolds(*t);
        pass_task_ = nullptr;
        if (t->stop_requested) {
          Destroy(*t);
          continue;
        }
        if (!holds) continue;
      }
    }
    ResumeAt(l, i, frame);
  }
  pass_task_ = nullptr;
}

void RoutineScheduler::ResumeEndOfFrame() {
  ReadyList& l = lists_[kEnd];
  if (l.live == 0) return;
  Prepare(l);
  RoutineResume::clock = &clock;
  const size_t n = l.entries.size();
  for (size_t i = 0; i < n; ++i)
    if (l.entries[i].leaf) ResumeAt(l, i, 0);
  pass_task_ = nullptr;
}

void RoutineScheduler::Compact() {
  for (ReadyList& l : lists_)
    if (l.dirty) Prepare(l);
  if (!all_dirty_) return;
  all_dirty_ = false;
  std::erase(all_, nullptr);
  for (size_t i = 0; i < all_.size(); ++i) all_[i]->all_slot = static_cast<uint32_t>(i);
}

}  // namespace engine
