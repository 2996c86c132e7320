// Routines: waits, time scale, stopping, nesting and hosts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

namespace engine {
namespace {

class Host : public Behaviour {};

// GoogleTest builds a new fixture for each test, so no routine carries over. The members
// initialise in declaration order, which `scene` and `host` rely on: each is made from the one
// before.
class RoutineTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  Host& host = scene.Create("Host").AddComponent<Host>();
};

// Counts before it waits, so `n` is 1 as soon as the routine starts and afterwards 1 plus the
// number of resumes. `n` is held by reference and must outlive the routine; `wait` is called anew
// each round, giving a fresh awaiter.
Routine Count(int& n, WaitAwaiter (*wait)()) {
  for (;;) {
    ++n;
    co_await wait();
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitAndAZeroWaitResumesNextFrame) {
  int steps = 0;
  uint64_t frame_at_second = 0;
  // The lambda takes its state as parameters, not captures. The closure is a temporary that is
  // gone after this statement, while the coroutine lives on; captures would dangle after the first
  // wait, but parameters are kept in the coroutine's own frame.
  host.StartRoutine([](int& s, uint64_t& f) -> Routine {
    ++s;
    co_await Seconds(0);
    ++s;
    f = Time::frameCount();
  }(steps, frame_at_second));
  EXPECT_EQ(steps, 1);
  uint64_t start = Time::frameCount();
  h.Frame();
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(frame_at_second, start + 1);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  bool scaled = false, real = false;
  host.StartRoutine([](bool& done) -> Routine {
    co_await Seconds(1);
    done = true;
  }(scaled));
  host.StartRoutine([](bool& done) -> Routine {
    co_await RealSeconds(1);
    done = true;
  }(real));
  Time::SetTimeScale(0);
  // 1.5 s passes the real wait's 1 s, while scaled time stays at 0 and the scaled wait has its
  // full second still to go.
  h.Advance(1.5);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  EXPECT_FLOAT_EQ(Time::time(), 0);
  Time::SetTimeScale(1);
  // The scaled wait needs a whole second from here; the extra 0.05 keeps the check off the exact
  // boundary.
  h.Advance(1.05);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitsForSecondsConditionsAndEndOfFrame) {
  std::vector<std::string> order;
  bool flag = false;
  host.StartRoutine([](std::vector<std::string>& o, bool& f) -> Routine {
    co_await Until([&f] { return f; });
    o.push_back("until");
    co_await EndOfFrame();
    o.push_back("end-of-frame");
    co_await While([&f] { return f; });
    o.push_back("while");
  }(order, flag));
  h.Frames(3);
  EXPECT_TRUE(order.empty());
  flag = true;
  h.Frame();
  // Both entries come from one frame: the condition is met at the frame's routine point, and the
  // end-of-frame wait it then starts is served later in that same frame. The While wait holds, as
  // the flag is still true.
  EXPECT_EQ(order, (std::vector<std::string>{"until", "end-of-frame"}));
  flag = false;
  h.Frame();
  EXPECT_EQ(order.back(), "while");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  std::vector<int> seen;
  auto child = [](std::vector<int>& s) -> Routine {
    s.push_back(1);
    co_await Seconds(0.5);
    s.push_back(2);
  };
  // `make_child` is passed by value, so the coroutine keeps its own copy to call.
  host.StartRoutine([](std::vector<int>& s, auto make_child) -> Routine {
    s.push_back(0);
    co_await make_child(s);
    s.push_back(3);
  }(seen, child));
  // The child runs inside the StartRoutine call up to its own wait, so 1 is already there. The
  // parent's 3 has to wait for the child's 2.
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  h.Advance(0.6);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, StopsOnDeactivationDestructionAndRequest) {
  int a = 0, b = 0, c = 0;
  GameObject& other = scene.Create("Other");
  Host& other_host = other.AddComponent<Host>();
  host.StartRoutine(Count(a, NextFrame));
  RoutineHandle hb = host.StartRoutine(Count(b, NextFrame));
  other_host.StartRoutine(Count(c, NextFrame));
  h.Frames(2);
  // One run at the start plus one in each of two frames.
  EXPECT_EQ(a, 3);
  host.StopRoutine(hb);
  other.SetActive(false);
  h.Frames(2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 3);
  other.SetActive(true);  // does not come back
  h.Frame();
  EXPECT_EQ(c, 3);
  // `a` stood at 5 and gained one in the frame after the reactivation. The frame of the
  // destruction adds the last: 5 + 1 + 1 = 7.
  Object::Destroy(&host.gameObject());
  h.Frames(3);
  EXPECT_EQ(a, 7) << "runs in the frame it is destroyed, then never again";
  LogCapture log;
  other.SetActive(false);
  EXPECT_FALSE(other_host.StartRoutine(Count(c, NextFrame)))
      << "an inactive object cannot start routines";
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int n = 0;
  host.StartRoutine([](Host& self, int& count) -> Routine {
    for (;;) {
      // The stop returns into a body that is still running, and a coroutine may be destroyed only
      // while suspended. So the body goes on to its co_await and is never resumed from there,
      // leaving the count at 3.
      if (++count == 3) self.StopAllRoutines();
      co_await NextFrame();
    }
  }(host, n));
  h.Frames(10);
  EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, ARoutineStartedOnAnotherBehaviourLivesAsLongAsThatOne) {
  testing::HarnessOptions o;
  o.build_list = {{"A", [](Scene& s) { s.Create("Caller").AddComponent<Host>(); }},
                  {"B", [](Scene& s) { s.Create("Other").AddComponent<Host>(); }}};
  testing::Harness h2(o);
  h2.Boot();
  Host* keeper = nullptr;
  {
    Engine::BuildScope scope(h2.engine());
    GameObject& k = h2.engine().activeScene()->Create("Keeper");
    keeper = &k.AddComponent<Host>();
    // Without this the Single load below would take the keeper away with scene A, and the routine
    // with it.
    DontDestroyOnLoad(k);
  }
  bool done = false;
  // The caller's scene goes away while the routine, run on the kept host, waits.
  keeper->StartRoutine([](bool& d) -> Routine {
    co_await RealSeconds(1);
    d = true;
  }(done));
  h2.engine().LoadScene("B", LoadSceneMode::Single, false);
  // Long enough for the load to take effect and for the 1 s real-time wait to finish after it.
  h2.Advance(1.2);
  EXPECT_EQ(h2.ActiveSceneName(), "B");
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, FixedStepWaitsResumeAfterEachFixedStep) {
  int n = 0;
  host.StartRoutine(Count(n, FixedStep));
  h.Advance(0.2);  // 0.2 s at a 0.02 s step
  // 0.2 / 0.02 gives 10 steps, plus the run at the start makes 11. The tolerance of 1 allows for a
  // step that falls on the boundary.
  EXPECT_NEAR(n, 11, 1);
  Time::SetTimeScale(0);
  int before = n;
  h.Advance(0.5);
  EXPECT_EQ(n, before) << "no fixed steps at time scale 0";
}

// Count takes a function without arguments, so the timed waits are wrapped with their length
// fixed.
WaitAwaiter ScaledTenth() { return Seconds(0.1); }
WaitAwaiter RealTenth() { return RealSeconds(0.1); }

// A routine that waits on the same kind again and again wakes each time on
// that kind's clock, whether the routines at its point of the frame all wait
// on that kind or on several.
TEST_F(RoutineTest, RepeatedWaitsOfOneKindWakeOnTheirClockAloneOrMixed) {
  struct Case {
    const char* name;
    WaitAwaiter (*wait)();
    int runs;       // in 60 frames at half speed, counting the start
    int tolerance;  // timed waits may land a frame either side
  };
  // The figures take 60 frames as one real second, hence half a scaled second. Fixed steps: 0.5 /
  // 0.02 = 25, plus the start makes 26. Scaled tenths: 5 + 1 = 6. Real tenths: 10 + 1 = 11. Waits
  // by the frame ignore the scale: 60 + 1 = 61.
  const Case cases[] = {
      {"next frame", NextFrame, 61, 0}, {"end of frame", EndOfFrame, 61, 0},
      {"fixed step", FixedStep, 26, 1}, {"scaled tenth", ScaledTenth, 6, 1},
      {"real tenth", RealTenth, 11, 1},
  };
  auto run = [&](std::vector<const Case*> set) {
    // Sized once before any start, because each routine holds a reference to its element and a
    // reallocation would leave it dangling.
    std::vector<int> counts(set.size());
    for (size_t i = 0; i < set.size(); ++i) host.StartRoutine(Count(counts[i], set[i]->wait));
    Time::SetTimeScale(0.5);
    h.Frames(60);
    Time::SetTimeScale(1);
    // Ends the routines before `counts` leaves this function, as they still refer to it. The frame
    // that follows lets the scheduler drop their places before the next set starts.
    host.StopAllRoutines();
    h.Frame();
    return counts;
  };
  std::vector<const Case*> all;
  for (const Case& c : cases) {
    all.push_back(&c);
    EXPECT_NEAR(run({&c})[0], c.runs, c.tolerance) << c.name << " alone";
  }
  std::vector<int> mixed = run(all);
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_NEAR(mixed[i], all[i]->runs, all[i]->tolerance) << all[i]->name << " mixed";
}

// Routines waiting at the same point of the frame resume in the order they
// were started, whatever they waited on before and however often they move.
TEST_F(RoutineTest, RoutinesAtOnePointResumeInStartOrderAcrossKindsOfWait) {
  std::vector<std::string> order;
  // One of the three tests matches in each round, and the kinds rotate. In round 0 "a" waits on
  // the fixed step, "b" on the end of the frame and "c" on Seconds(0); in round 1 they take the
  // end of the frame, Seconds(0) and the fixed step.
  auto mover = [](std::vector<std::string>& o, const char* name, int kind) -> Routine {
    for (int i = 0;; ++i) {
      // Each round waits on a different kind, then all meet at the next frame.
      if ((i + kind) % 3 == 0) co_await FixedStep();
      if ((i + kind) % 3 == 1) co_await EndOfFrame();
      if ((i + kind) % 3 == 2) co_await Seconds(0);
      co_await NextFrame();
      o.push_back(name);
    }
  };
  host.StartRoutine(mover(order, "a", 0));
  host.StartRoutine(mover(order, "b", 1));
  host.StartRoutine(mover(order, "c", 2));
  for (int frame = 0; frame < 12; ++frame) {
    order.clear();
    h.Frame();
    // The names run alphabetically in start order, so sorting gives the expected order even for a
    // frame in which only some of the routines arrive.
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(order, sorted) << "frame " << frame;
  }
}

TEST_F(RoutineTest, AConditionMayStopOtherRoutinesAndItsOwn) {
  // The conditions are asked once as the wait starts (false), then each frame.
  int a = 0, b = 0, asked = 0;
  // Still empty when the first routine starts, which is why its condition leaves it alone the
  // first time it is asked. It is set by the second StartRoutine, before any frame runs.
  RoutineHandle hb;
  host.StartRoutine([](int& n, int& asked, RoutineHandle& other, Host& self) -> Routine {
    co_await Until([&] {
      if (asked++ == 0) return false;
      self.StopRoutine(other);  // the next routine, before its turn
      return true;
    });
    ++n;
  }(a, asked, hb, host));
  hb = host.StartRoutine(Count(b, NextFrame));
  h.Frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1) << "stopped before it was resumed";

  int c = 0, asked_c = 0;
  RoutineHandle self_handle;
  // The handle is assigned only once StartRoutine returns, after the first asking. The condition
  // therefore uses it from the second asking on.
  self_handle =
      host.StartRoutine([](int& n, int& asked, RoutineHandle& me, Host& owner) -> Routine {
        co_await While([&] {
          if (asked++ == 0) return true;
          owner.StopRoutine(me);
          // False would normally end a While wait and let `n` rise, so `c` staying 0 shows that
          // the stop wins over the condition's answer.
          return false;
        });
        ++n;
      }(c, asked_c, self_handle, host));
  h.Frames(3);
  EXPECT_EQ(c, 0) << "stopped by its own condition";
  // Once as the wait starts and once in the first frame; the other two frames no longer ask.
  EXPECT_EQ(asked_c, 2);
}

TEST_F(RoutineTest, ARoutineStartedInsideAnotherRunsAtOnceAndBothGoOn) {
  std::vector<std::string> order;
  auto inner = [](std::vector<std::string>& o) -> Routine {
    o.push_back("inner");
    co_await Seconds(0.1);
    o.push_back("inner again");
  };
  host.StartRoutine([](std::vector<std::string>& o, Host& self, auto make) -> Routine {
    for (int i = 0; i < 2; ++i) {
      o.push_back("outer");
      // Runs the inner routine up to its first wait while the outer one is still in its body, so
      // the inner one suspends first.
      if (i == 0) self.StartRoutine(make(o));
      co_await Seconds(0.1);
    }
    o.push_back("outer done");
  }(order, host, inner));
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
  // Both first waits end near 0.1 s, and the outer resumes first because it started first,
  // although it suspended last. Its second wait ends near 0.2 s, within the 0.25.
  h.Advance(0.25);
  EXPECT_EQ(order,
            (std::vector<std::string>{"outer", "inner", "outer", "inner again", "outer done"}));
}

}  // namespace
}  // namespace engine
