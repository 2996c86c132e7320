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
// again stays where it is: only its wake time is written back.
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
  struct Entry {
    std::coroutine_handle<> leaf;  // null where one left
    uint64_t after;  // frame waits: ready in a later frame; fixed waits: after more steps
    double wake_at;
    WaitKind wait;
    bool real_time;
  };
  struct ReadyList {
    std::vector<Entry> entries;       // start order
    std::vector<RoutineTask*> tasks;  // beside each entry its routine
    int live = 0;
    uint64_t max_id = 0;
    bool dirty = false;     // holds empty places
    bool unsorted = false;  // one came back that started before the last
  };

  // Resumes the routine at place `i` of list `l` (a pass) and writes back its
  // next wait; `after` is what the same kind of wait records.
  void ResumeAt(ReadyList& l, size_t i, uint64_t after) {
    RoutineTask* t = l.tasks[i];
    const uint8_t w = static_cast<uint8_t>(l.entries[i].wait);
    pass_task_ = t;
    RoutineResume::expect = w;
    l.entries[i].leaf.resume();
    if (RoutineResume::expect == w) {
      Entry& e = l.entries[i];  // the list may have grown meanwhile
      e.after = after;
      if (w == static_cast<uint8_t>(WaitKind::Seconds) ||
          w == static_cast<uint8_t>(WaitKind::RealSeconds))
        e.wake_at = RoutineResume::wake_at;
    } else {
      pass_task_ = nullptr;  // it has returned
      AfterChange(*t);
    }
  }
  // A routine that ended, was stopped while running, or changed its wait.
  void AfterChange(RoutineTask& task);
  // Copies a routine's wait into its place in its list.
  void Sync(RoutineTask& task);
  void Destroy(RoutineTask& task);
  bool IsRunning(const RoutineTask& task) const;
  void Append(int8_t list, RoutineTask& task);
  void Remove(RoutineTask& task);
  void Prepare(ReadyList& list);
  static bool ConditionHolds(RoutineTask& task);

  ReadyList lists_[kLists];
  std::vector<RoutineTask*> all_;  // every running routine, in start order; null where one ended
  bool all_dirty_ = false;
  uint64_t next_id_ = 1;
  RoutineTask* pass_task_ = nullptr;   // the routine a pass is resuming
  std::vector<RoutineTask*> started_;  // routines running their start, innermost last
};

}  // namespace engine
