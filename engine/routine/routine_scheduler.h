#pragma once
// The engine's routine scheduler (private to the engine's code; behaviours
// use Behaviour::StartRoutine and the awaitables of routine.h).
//
// Routines wait in one ready list per point of the frame that resumes them:
// the fixed step, the frame's routine point (next frame, seconds, real
// seconds, conditions) and the end of the frame. Each list keeps its routines
// in start order, so routines resume in the order they were started, and
// holds what decides whether each is ready, so a pass reads the list and
// touches only the routines it resumes. A routine that waits on the same kind
// again stays where it is: only its wake time is written back (its place needs
// no other write: a pass visits each place once, so it cannot come round again
// in the pass that resumed it).
//
// What a resume costs is kept to the coroutine's own jump and little more: a
// pass walks its places by address (places taken meanwhile wait aside until
// it ends), a list whose routines all wait on one kind is walked with that
// kind's test only, and a routine's way out (routine.h, await_transform)
// writes what it waits on and makes no call.
#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The clocks waits read; the frame loop sets them.
  RoutineClock clock;

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(Behaviour& owner);
  // Ends every routine (the engine going away).
  void DestroyAll();

  // The frame's resume points.
  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();
  // Drops the places of ended routines (end of the frame).
  void Compact();

  // A routine's wait changed kind: it moves to that kind's list.
  void ChangeWait(RoutineTask& task, WaitKind kind);

 private:
  enum List : int8_t { kFixed, kFrame, kEnd, kLists };
  static constexpr uint64_t kNever = ~uint64_t{0};
  static constexpr int kWaitKinds = static_cast<int>(WaitKind::While) + 1;
  struct Entry {
    std::coroutine_handle<> leaf;  // null where one left
    // Frame waits: ready in a later frame; fixed waits: after more steps.
    // kNever where one left or it has not suspended yet.
    uint64_t after;
    double wake_at;
    WaitKind wait;
    bool real_time;
  };
  struct ReadyList {
    std::vector<Entry> entries;  // start order
    // Places taken while a pass walks the list, which keeps `entries` where
    // they are; they join `entries` as the pass ends. A place's slot counts
    // on from the end of `entries`.
    std::vector<Entry> incoming;
    // Beside each place (entries, then incoming) the routine that has (or
    // last had) it; a pass reads it only for a routine it resumes.
    std::vector<RoutineTask*> tasks;
    int live = 0;
    int waiting[kWaitKinds] = {};  // live places by kind of wait
    uint64_t max_id = 0;
    bool dirty = false;     // holds empty places
    bool unsorted = false;  // one came back that started before the last
    bool walking = false;   // a pass is walking it
    Entry& At(uint32_t slot) {
      return slot < entries.size() ? entries[slot] : incoming[slot - entries.size()];
    }
  };

  // Resumes the routine at place `e` of list `l` (a pass), which waits on
  // `wait`, the kind RoutineResume::expect holds. A routine that waits on the
  // same kind again leaves only its wake time (timed waits, which the caller
  // writes back); anything else goes through its task (Changed), and returns
  // false.
  bool ResumeAt(ReadyList& l, Entry* e, uint8_t wait) {
    pass_place_ = e;
    e->leaf.resume();
    if (RoutineResume::expect == wait) [[likely]]
      return true;
    Changed(l, e);
    RoutineResume::expect = wait;
    return false;
  }
  // The routine at place `e` of `l` ended, was stopped, or changed its wait
  // while a pass resumed it.
  void Changed(ReadyList& l, Entry* e);
  // A pass over list `l` starts (after Prepare) or ends.
  void BeginPass(List list);
  void EndPass(List list);
  // The frame's pass over its list: every place waiting on `kKind`, or mixed.
  template <WaitKind kKind>
  void ResumeFrameAll(ReadyList& l);
  void ResumeFrameMixed(ReadyList& l);
  // Schedules the wait a resumed routine left in RoutineResume::suspended, if any.
  static void ScheduleSuspended();
  // A routine that ended, was stopped while running, or changed its wait.
  void AfterChange(RoutineTask& task);
  // Copies a routine's wait into its place in its list.
  void Sync(RoutineTask& task);
  void Destroy(RoutineTask& task);
  RoutineTask* PassTask() const {
    if (!pass_place_) return nullptr;
    const ReadyList& l = lists_[pass_list_];
    return l.tasks[static_cast<size_t>(pass_place_ - l.entries.data())];
  }
  bool IsRunning(const RoutineTask& task) const;
  void Append(int8_t list, RoutineTask& task);
  void Remove(RoutineTask& task);
  void Prepare(ReadyList& list);
  static bool ConditionHolds(RoutineTask& task);

  ReadyList lists_[kLists];
  std::vector<RoutineTask*> all_;  // every running routine, in start order; null where one ended
  bool all_dirty_ = false;
  uint64_t next_id_ = 1;
  // The routine a pass is resuming (or asking its condition): its place in
  // the entries of list `pass_list_`; null when none.
  List pass_list_ = kFrame;
  const Entry* pass_place_ = nullptr;
  std::vector<RoutineTask*> started_;  // routines running their start, innermost last
};

}  // namespace engine
