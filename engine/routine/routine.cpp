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

void RoutineScheduler::ScheduleSuspended() {
  RoutineSuspend& s = RoutineResume::suspended;
  if (!s.leaf) return;
  std::coroutine_handle<> leaf = std::exchange(s.leaf, {});
  SuspendChanged(s.task, leaf, s.kind, s.amount);
}

bool ConditionAwaiter::await_ready() const {
  if (kind == WaitKind::Until) return predicate && predicate();
  return !predicate || !predicate();
}

void ConditionAwaiter::Suspend(RoutineTask* task, std::coroutine_handle<> h) {
  if (!task) return;
  SuspendChanged(task, h, kind, 0);
  task->predicate = &predicate;  // this awaiter lives until the wait ends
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
  RoutineResume::expect = RoutineResume::kChanged;  // its first wait goes through the task
  started_.push_back(&task);
  task.leaf.resume();
  started_.pop_back();
  ScheduleSuspended();
  // A routine stopped meanwhile while a pass resumed it is ended by the pass.
  RoutineTask* pass_task = PassTask();
  RoutineResume::expect =
      pass_task && pass_task->stop_requested ? RoutineResume::kChanged : saved_expect;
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
  ReadyList& l = lists_[t.list];
  Entry& e = l.At(t.slot);
  --l.waiting[static_cast<int>(e.wait)];
  ++l.waiting[static_cast<int>(t.wait)];
  e.leaf = t.leaf;
  e.after = t.list == kFixed ? t.after_fixed : t.after_frame;
  e.wake_at = t.wake_at;
  e.wait = t.wait;
  e.real_time = t.real_time;
}

bool RoutineScheduler::IsRunning(const RoutineTask& task) const {
  if (&task == PassTask()) return true;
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
    if (&task == PassTask()) RoutineResume::expect = RoutineResume::kChanged;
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
  task.slot = static_cast<uint32_t>(l.tasks.size());
  // Not ready until its wait is written in (Sync), once it has suspended.
  const Entry e{task.leaf, kNever, 0, WaitKind::None, false};
  if (l.walking)
    l.incoming.push_back(e);
  else
    l.entries.push_back(e);
  l.tasks.push_back(&task);
  ++l.live;
  ++l.waiting[static_cast<int>(WaitKind::None)];
}

void RoutineScheduler::Remove(RoutineTask& task) {
  ReadyList& l = lists_[task.list];
  Entry& e = l.At(task.slot);
  --l.waiting[static_cast<int>(e.wait)];
  e.leaf = nullptr;
  e.after = kNever;  // a pass skips it on its first test
  e.wait = WaitKind::None;
  l.dirty = true;
  --l.live;
  task.list = -1;
}

void RoutineScheduler::Prepare(ReadyList& l) {
  if (!l.dirty && !l.unsorted) return;
  size_t w = 0;
  for (size_t r = 0; r < l.entries.size(); ++r) {
    if (!l.entries[r].leaf) continue;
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
  bool p = t.predicate && *t.predicate && (*t.predicate)();
  return t.wait == WaitKind::Until ? p : !p;
}

void RoutineScheduler::Changed(ReadyList& l, Entry* e) {
  RoutineTask* t = l.tasks[static_cast<size_t>(e - l.entries.data())];
  pass_place_ = nullptr;  // it has returned
  ScheduleSuspended();
  AfterChange(*t);
}

void RoutineScheduler::BeginPass(List list) {
  pass_list_ = list;
  lists_[list].walking = true;
}

void RoutineScheduler::EndPass(List list) {
  ReadyList& l = lists_[list];
  pass_place_ = nullptr;
  RoutineResume::expect = RoutineResume::kChanged;
  l.walking = false;
  if (l.incoming.empty()) return;
  l.entries.insert(l.entries.end(), l.incoming.begin(), l.incoming.end());
  l.incoming.clear();
}

// Routines added to a list while a pass walks it wait for its next pass; a
// routine resumed in a pass is not resumed again in that pass (it keeps its
// place, or leaves the list). A routine's place changes its kind of wait only
// once the pass has resumed it, so a list whose routines all wait on one kind
// as the pass starts holds only that kind in the places the pass visits. The
// places a pass walks stay where they are meanwhile (new ones go to
// `incoming`), so it walks them by address.
void RoutineScheduler::ResumeFixedStep() {
  ReadyList& l = lists_[kFixed];
  if (l.live == 0) return;
  Prepare(l);
  BeginPass(kFixed);
  constexpr uint8_t kWait = static_cast<uint8_t>(WaitKind::FixedStep);
  RoutineResume::expect = kWait;
  const uint64_t steps = clock.fixed_steps;
  for (Entry *e = l.entries.data(), *end = e + l.entries.size(); e != end; ++e)
    if (steps > e->after) ResumeAt(l, e, kWait);
  EndPass(kFixed);
}

template <WaitKind kKind>
void RoutineScheduler::ResumeFrameAll(ReadyList& l) {
  constexpr bool kTimed = kKind != WaitKind::NextFrame;
  constexpr uint8_t kWait = static_cast<uint8_t>(kKind);
  const uint64_t frame = clock.frame;
  // (Read from the clock, which keeps still, rather than held across each resume.)
  const double& now = kKind == WaitKind::RealSeconds ? clock.unscaled_time : clock.time;
  RoutineResume::expect = kWait;
  for (Entry *e = l.entries.data(), *end = e + l.entries.size(); e != end; ++e) {
    if (frame <= e->after) continue;  // not yet, or an empty place
    if (kTimed && now < e->wake_at) continue;
    if (ResumeAt(l, e, kWait) && kTimed) e->wake_at = now + RoutineResume::amount;
  }
}

void RoutineScheduler::ResumeFrameMixed(ReadyList& l) {
  const uint64_t frame = clock.frame;
  const double now[2] = {clock.time, clock.unscaled_time};
  for (Entry *e = l.entries.data(), *end = e + l.entries.size(); e != end; ++e) {
    if (frame <= e->after) continue;  // not yet, or an empty place
    const WaitKind wait = e->wait;
    const bool timed = wait == WaitKind::Seconds || wait == WaitKind::RealSeconds;
    if (timed) {
      if (now[e->real_time] < e->wake_at) continue;
    } else if (wait != WaitKind::NextFrame) {
      // Asking its condition counts as running the routine: a condition that
      // stops its own routine ends it once it has returned.
      RoutineTask* t = l.tasks[static_cast<size_t>(e - l.entries.data())];
      pass_place_ = e;
      bool holds = ConditionHolds(*t);
      pass_place_ = nullptr;
      if (t->stop_requested) {
        Destroy(*t);
        continue;
      }
      if (!holds) continue;
    }
    RoutineResume::expect = static_cast<uint8_t>(wait);
    if (ResumeAt(l, e, static_cast<uint8_t>(wait)) && timed)
      e->wake_at = now[e->real_time] + RoutineResume::amount;
  }
}

void RoutineScheduler::ResumeFrame() {
  ReadyList& l = lists_[kFrame];
  if (l.live == 0) return;
  Prepare(l);
  BeginPass(kFrame);
  // All waiting on one kind (the common case): that kind's checks only.
  auto all = [&](WaitKind k) { return l.waiting[static_cast<int>(k)] == l.live; };
  if (all(WaitKind::NextFrame))
    ResumeFrameAll<WaitKind::NextFrame>(l);
  else if (all(WaitKind::Seconds))
    ResumeFrameAll<WaitKind::Seconds>(l);
  else if (all(WaitKind::RealSeconds))
    ResumeFrameAll<WaitKind::RealSeconds>(l);
  else
    ResumeFrameMixed(l);
  EndPass(kFrame);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ReadyList& l = lists_[kEnd];
  if (l.live == 0) return;
  Prepare(l);
  BeginPass(kEnd);
  constexpr uint8_t kWait = static_cast<uint8_t>(WaitKind::EndOfFrame);
  RoutineResume::expect = kWait;
  for (Entry *e = l.entries.data(), *end = e + l.entries.size(); e != end; ++e)
    if (e->leaf) ResumeAt(l, e, kWait);
  EndPass(kEnd);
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
