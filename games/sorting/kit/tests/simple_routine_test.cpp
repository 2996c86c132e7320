/*
 * Checks the helper component that runs waits, delays and gradual changes over several frames and
 * then calls back. A test creates a helper, on its own object or on a given one, starts one
 * routine and steps frames of known length. The first step already runs inside the starting call,
 * so a change can report or finish before the next frame. With AutoDestruct the helper is removed
 * once its routine ends, and its object goes too if the helper made it.
 */
#include "games/sorting/kit/simple_routine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Game::SimpleRoutine;

HarnessOptions Step(double dt) {
  HarnessOptions o;
  o.frame_dt = dt;
  return o;
}

// A harness stepping `dt` per frame, with a scene and one frame run so the
// frame time is set before a routine starts.
struct Fixture {
  explicit Fixture(double dt = 0.1) : h(Step(dt)) {
    scene = &h.engine().CreateScene("T");
    h.Frame();
  }
  Harness h;
  engine::Scene* scene = nullptr;
};

TEST(SimpleRoutine, CreateMakesItsOwnObjectOrUsesTheGivenOne) {
  Fixture f;
  // Without a carrier the helper makes its own object, named after the class. The second argument
  // becomes AutoDestruct.
  SimpleRoutine* own = SimpleRoutine::Create(nullptr, true);
  EXPECT_TRUE(own->IsMineObject());
  EXPECT_EQ(own->gameObject().name(), "SimpleRoutine");
  EXPECT_TRUE(own->AutoDestruct);
  auto* color = GameColorSort::SimpleRoutineColorSort::Create(nullptr, false);
  EXPECT_EQ(color->gameObject().name(), "SimpleRoutineColorSort");
  EXPECT_FALSE(color->AutoDestruct);

  auto& go = f.scene->Create("Panel");
  SimpleRoutine* on_go = SimpleRoutine::Create(&go, false);
  EXPECT_FALSE(on_go->IsMineObject());
  EXPECT_EQ(&on_go->gameObject(), &go);
}

TEST(SimpleRoutine, WaitUntilWithATrueConditionFinishesAtOnceAndRemovesItsObject) {
  Fixture f;
  SimpleRoutine* helper = SimpleRoutine::Create(nullptr, true);
  // The reference empties when the object is destroyed, so it can still be tested when the helper
  // pointer can no longer be used.
  engine::Ref<engine::GameObject> object(helper->gameObject());
  int calls = 0;
  helper->WaitUntil([] { return true; }, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "within the starting call";
  f.h.Frame();
  EXPECT_FALSE(object) << "its own object goes with it";
}

TEST(SimpleRoutine, AutoDestructOnAGivenObjectRemovesOnlyTheHelper) {
  Fixture f;
  auto& go = f.scene->Create("Carrier");
  SimpleRoutine* helper = SimpleRoutine::Create(&go, true);
  engine::Ref<SimpleRoutine> helper_ref(helper);
  bool done = false;
  helper->Delay(0.25f, [&] { done = true; });
  // Two frames are 0.2 s, short of the 0.25 s delay. The third passes it, and the fourth leaves
  // time for the helper's removal.
  f.h.Frames(2);
  EXPECT_FALSE(done);
  f.h.Frames(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(helper_ref);
  EXPECT_TRUE(go.activeSelf());
  EXPECT_EQ(go.GetComponent<SimpleRoutine>(), nullptr);

  SimpleRoutine* kept = SimpleRoutine::Create(&go, false);
  engine::Ref<SimpleRoutine> kept_ref(kept);
  kept->Delay(0.1f, {});
  f.h.Frames(3);
  EXPECT_TRUE(kept_ref) << "without AutoDestruct the helper stays";
}

TEST(SimpleRoutine, DeactivatingTheCarrierEndsItsRoutinesWithoutCallbacks) {
  Fixture f;
  auto& go = f.scene->Create("Carrier");
  SimpleRoutine* helper = SimpleRoutine::Create(&go, true);
  bool done = false;
  helper->Delay(0.3f, [&] { done = true; });
  // Deactivation ends the wait for good: activating the object again does not resume it, though
  // the frames that follow add up to far more than 0.3 s.
  go.SetActive(false);
  f.h.Frames(10);
  go.SetActive(true);
  f.h.Frames(10);
  EXPECT_FALSE(done);
}

TEST(SimpleRoutine, MoveTowardsBetweenEqualNumbersOnlyFinishes) {
  Fixture f;
  std::vector<float> reports;
  int finished = 0;
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          5.f, 5.f, [&](float v) { reports.push_back(v); }, [&] { ++finished; }, 3.f);
  // Equal numbers give no report at all, unlike equal points, which report the end once. A caller
  // that needs the end value must set it itself.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(finished, 1);
}

TEST(SimpleRoutine, MoveTowardsAtConstantSpeedReportsEachFrameAndEndsExactly) {
  Fixture f;  // frames of 0.1 s
  std::vector<float> reports;
  // The starting call counts as frame 1 and the loop below steps frames 2 to 6. At speed 2 a frame
  // moves 0.2, so the reports are 0.2 in the call and 1.0 in frame 5, where the finish callback
  // runs as well. Frame 6 must add nothing.
  int finished_in_frame = 0, frame = 1;
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          0.f, 1.f, [&](float v) { reports.push_back(v); }, [&] { finished_in_frame = frame; },
          2.f);
  for (frame = 2; frame <= 6; ++frame) f.h.Frame();
  ASSERT_EQ(reports.size(), 5u);
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(reports[i], expected[i], 1e-5f);
  // Compared exactly, because the last report is the target itself and not a sum of rounded steps.
  EXPECT_EQ(reports[4], 1.f);
  EXPECT_EQ(finished_in_frame, 5);
}

TEST(SimpleRoutine, MoveTowardsAsksTheSpeedFunctionWithTheCurrentValue) {
  Fixture f;
  std::vector<float> asked;
  std::vector<float> reports;
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          10.f, 0.f, [&](float v) { reports.push_back(v); }, {},
          sortkit::SpeedFunction([&](float v) {
            // Asked before a step, with the value reached so far: 10 gives speed 11 and a step of
            // 1.1, then 8.9 gives 9.9 and a step of 0.99.
            asked.push_back(v);
            return v + 1.f;  // faster while far away
          }));
  // The distance to -1 shrinks by a tenth per step, from 11 to below 1 after 23 steps, so sixty
  // frames are ample.
  f.h.Frames(60);
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], 10.f);
  EXPECT_NEAR(asked[1], 8.9f, 1e-5f);  // 10 - 11 * 0.1
  EXPECT_EQ(reports.back(), 0.f);
}

TEST(SimpleRoutine, MoveTowardsBetweenEqualPointsReportsTheEndAtOnce) {
  Fixture f;
  std::vector<engine::Vector3> reports;
  int finished = 0;
  engine::Vector3 p{1, 2, 3};
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          p, p, [&](engine::Vector3 v) { reports.push_back(v); }, [&] { ++finished; }, 4.f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], p);
  EXPECT_EQ(finished, 1);
}

TEST(SimpleRoutine, MoveTowardsBetweenPointsMovesAtTheGivenSpeed) {
  Fixture f;
  std::vector<engine::Vector3> reports;
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          engine::Vector3{0, 0, 0}, engine::Vector3{4, 0, 0},
          [&](engine::Vector3 v) { reports.push_back(v); }, {}, 10.f);
  // The four reports are 1, 2, 3 and 4; the remaining frames show that reports stop at the end
  // point.
  f.h.Frames(10);
  ASSERT_EQ(reports.size(), 4u);  // 1 unit per frame
  EXPECT_NEAR(reports[0].x, 1.f, 1e-5f);
  EXPECT_EQ(reports.back(), (engine::Vector3{4, 0, 0}));
}

TEST(SimpleRoutine, MoveTowardsBetweenRotationsEndsOnTheTarget) {
  Fixture f;
  engine::Quaternion last{};
  bool finished = false;
  engine::Quaternion target = engine::Quaternion::Euler({0, 0, 90});
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowards(
          engine::Quaternion{}, target, [&](engine::Quaternion q) { last = q; },
          [&] { finished = true; }, 2.5f);  // a quarter per frame
  // The speed is a share of the whole turn per second. The starting call covers 0.25 and two
  // frames bring it to 0.75, so the third frame completes the turn.
  f.h.Frames(2);
  EXPECT_FALSE(finished);
  f.h.Frames(1);
  EXPECT_TRUE(finished);
  EXPECT_NEAR(engine::Quaternion::Dot(last, target), 1.f, 1e-5f);
}

TEST(SimpleRoutine, MoveTowardsAngleTakesTheShortWay) {
  Fixture f;
  std::vector<float> reports;
  bool finished = false;
  SimpleRoutine::Create(nullptr, true)
      ->MoveTowardsAngle(
          10.f, 350.f, [&](float v) { reports.push_back(v); }, [&] { finished = true; },
          50.f);  // 5 degrees a frame
  f.h.Frames(20);
  ASSERT_TRUE(finished);
  ASSERT_GE(reports.size(), 3u);
  // The short way from 10 to 350 is 20 degrees downward, giving 5, 0, -5 and then the end. Reports
  // on the way are not wrapped into 0 to 360.
  EXPECT_NEAR(reports[0], 5.f, 1e-4f);
  EXPECT_NEAR(reports[1], 0.f, 1e-4f);
  EXPECT_LT(reports[2], 0.f) << "downward through 0";
  // The last report is left out: it is the target as given, 350, which is the same angle as -10
  // but a larger number.
  for (size_t i = 1; i + 1 < reports.size(); ++i) EXPECT_LT(reports[i], reports[i - 1]);
  EXPECT_EQ(reports.back(), 350.f);
  EXPECT_LE(reports.size(), 5u);  // 20 degrees the short way
}

TEST(SimpleRoutine, LerpNormalizedPastOneEndsInAFewFramesOnExactlyOne) {
  Fixture f(1.0 / 60.0);
  std::vector<float> reports;
  bool finished = false;
  SimpleRoutine::Create(nullptr, true)
      ->LerpNormalized([&](float v) { reports.push_back(v); }, [&] { finished = true; }, 8.f, 0.f,
                       1.5f);
  // The target of 1.5 lies beyond 1, so the value crosses 1 instead of creeping up to it. The run
  // ends at that point and the last report is cut to exactly 1.
  f.h.Frames(12);
  EXPECT_TRUE(finished);
  ASSERT_FALSE(reports.empty());
  EXPECT_LE(reports.size(), 10u);
  EXPECT_EQ(reports.back(), 1.f);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i], reports[i - 1]);
}

TEST(SimpleRoutine, LerpNormalizedBelowOneRunsUntilStopped) {
  Fixture f;
  bool finished = false;
  SimpleRoutine* helper = SimpleRoutine::Create(nullptr, true);
  engine::Ref<engine::GameObject> object(helper->gameObject());
  float last = 0;
  helper->LerpNormalized([&](float v) { last = v; }, [&] { finished = true; }, 8.f, 0.f, 0.9f);
  // With a target of 0.9 the value cannot reach 1, which is the finish condition, so even 20 s do
  // not end the routine. Such a run has to be stopped by its owner.
  f.h.Frames(200);
  EXPECT_FALSE(finished);
  EXPECT_LT(last, 1.f);
  helper->StopRoutineManually();
  f.h.Frame();
  EXPECT_FALSE(finished) << "a manual stop calls back nothing";
  EXPECT_FALSE(object) << "and removes the helper";
}

TEST(SimpleRoutine, CallRoutineForEveryFrameCallsUntilTerminated) {
  Fixture f;
  int frames = 0;
  bool finished = false;
  SimpleRoutine::Create(nullptr, true)
      ->CallRoutineForEveryFrame([&] { return frames == 3; }, [&] { ++frames; },
                                 [&] { finished = true; });
  EXPECT_EQ(frames, 1) << "the first call comes at once";
  f.h.Frames(5);
  // The terminate test reads the counter that the frame callback raises, so the run ends after the
  // third call although five more frames pass.
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(finished);
}

TEST(SimpleRoutine, CallRoutineForEveryFrameWithoutATerminateTestFailsAtOnce) {
  Fixture f;
  engine::LogCapture log;
  int frames = 0;
  bool finished = false;
  SimpleRoutine::Create(nullptr, true)
      ->CallRoutineForEveryFrame(
          {}, [&] { ++frames; }, [&] { finished = true; });
  f.h.Frames(3);
  EXPECT_TRUE(log.Contains("the terminate action is required", engine::LogLevel::Error));
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(finished);
}

TEST(SimpleRoutine, DelayCountsScaledTime) {
  Fixture f;
  engine::Time::SetTimeScale(0.5f);
  bool done = false;
  SimpleRoutine::Create(nullptr, true)->Delay(0.5f, [&] { done = true; });
  // Nine frames of 0.1 s count as 0.05 s each at half speed. One more frame brings the total to
  // the 0.5 s of the delay.
  f.h.Advance(0.85);  // 0.45 scaled seconds
  EXPECT_FALSE(done);
  f.h.Advance(0.1);
  EXPECT_TRUE(done);
}

// Runs a routine on its own helper and notes the time its marks are reached.
engine::Routine Mark(double& at) {
  // The parameter is a reference used again after the wait, so the caller's variable must outlive
  // the routine.
  co_await engine::Seconds(0.2);
  at = engine::Time::time();
}

TEST(SimpleRoutine, MergeSequenceWaitsAfterEveryRoutineTheLastIncluded) {
  Fixture f(0.01);
  double first = -1, second = -1, completed = -1;
  double start = engine::Time::time();
  std::vector<engine::Routine> routines;
  // Both routines are created up front, but the second one's 0.2 s count from its turn in the
  // sequence. The marks fall at about 0.2 s and 0.9 s, and completion at 1.4 s.
  routines.push_back(Mark(first));
  routines.push_back(Mark(second));
  SimpleRoutine::Create(nullptr, true)
      ->Routine(SimpleRoutine::MergeSequence(
                    std::move(routines), [&] { completed = engine::Time::time(); }, 0.5f),
                {});
  f.h.Advance(3.0);
  // The tolerance is one and a half frames of 0.01 s, as a wait can end only on a frame.
  EXPECT_NEAR(first - start, 0.2, 0.015);
  EXPECT_NEAR(second - first, 0.7, 0.015) << "0.5 s after the first, then 0.2 s";
  EXPECT_NEAR(completed - second, 0.5, 0.015) << "the last one is followed by a wait too";
}

TEST(SimpleRoutine, RoutineRunsTheGivenRoutineThenCallsBack) {
  Fixture f;
  double at = -1;
  bool completed = false;
  SimpleRoutine::Create(nullptr, true)->Routine(Mark(at), [&] {
    completed = true;
    // The mark starts at -1, so a callback that came before the nested routine's end would fail
    // here.
    EXPECT_GE(at, 0) << "after the nested routine";
  });
  f.h.Advance(1.0);
  EXPECT_TRUE(completed);
}

}  // namespace
