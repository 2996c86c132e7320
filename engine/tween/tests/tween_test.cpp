// Tweens driven through the frame loop: end values, timing, time scale,
// loops, kills, targets and the order against routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// An empty component, needed only as an owner on which routines can be started.
class Host : public Behaviour {};

// The order of the members matters: each one is built from the one before it.
class TweenTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  GameObject& go = scene.Create("Mover");
  Transform& t = go.transform();

  // Runs frames until `seconds` of scaled time have passed since now.
  void Run(double seconds) {
    // Works on scaled time, so it must not be called at time scale 0, where the loop would not
    // end. The 1e-9 absorbs rounding in the summed frame times.
    double end = h.engine().time().time + seconds;
    while (h.engine().time().time + 1e-9 < end) h.Frame();
  }
};

TEST_F(TweenTest, MoveEndsExactlyOnTheTargetAndCompletesOnce) {
  int completes = 0;
  TweenHandle tw = Tween::Move(t, {3.3f, -1.7f, 0.1f}, 0.5f).OnComplete([&] { ++completes; });
  EXPECT_TRUE(tw.IsPlaying());
  Run(0.25);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_GT(t.position().x, 0.f);
  EXPECT_LT(t.position().x, 3.3f);
  Run(0.3);
  EXPECT_EQ(t.position(), Vector3(3.3f, -1.7f, 0.1f));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw.IsActive());
  // Further frames show that the completion callback does not run again.
  h.Frames(5);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  // Starts outside the range of the tween, so a setter that was never called would be noticed.
  float value = -1;
  Tween::Value(0.f, 1.f, 1.f, [&](float v) { value = v; });
  // Frames of 1/60 s: after 30 frames the tween is at 0.5 s.
  h.Frames(30);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; a linear ease would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, EveryEaseLandsOnTheEndValue) {
  int n = 0;
  const Ease* all = AllEases(&n);
  // Sized once up front and filled with a value outside the tweened range, so an ease that never
  // wrote its slot fails the check.
  std::vector<float> values(static_cast<size_t>(n), -100.f);
  // The callback captures i by value because it runs after the loop has ended.
  for (int i = 0; i < n; ++i)
    Tween::Value(3.f, 7.25f, 0.4f, [&values, i](float v) {
      values[static_cast<size_t>(i)] = v;
    }).SetEase(all[i]);
  Run(0.45);
  for (int i = 0; i < n; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], 7.25f) << EaseName(all[i]);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  GameObject& other = scene.Create("Other");
  Tween::MoveX(t, 10.f, 1.f).SetEase(Ease::Linear);
  Tween::MoveX(other.transform(), 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  // Six frames are 0.1 s on both clocks, so both objects have moved by 1 unit when scaled time
  // stops.
  h.Frames(6);
  float frozen_at = t.position().x;
  Time::SetTimeScale(0);
  h.Advance(0.5);
  EXPECT_EQ(t.position().x, frozen_at);
  // 0.1 s before the stop and 0.5 s after it make 0.6 of the way to 10.
  EXPECT_NEAR(other.transform().position().x, 6.f, 0.2f);
  h.Advance(0.6);
  EXPECT_EQ(other.transform().position().x, 10.f);
  EXPECT_EQ(t.position().x, frozen_at);
  Time::SetTimeScale(1);
  // The frozen tween still has 0.9 s to go and carries on from where it stopped.
  h.Advance(1.0);
  EXPECT_EQ(t.position().x, 10.f);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  GameObject& a = scene.Create("A");
  GameObject& b = scene.Create("B");
  int a_done = 0, b_done = 0, killed = 0;
  Tween::MoveY(a.transform(), 4.f, 1.f).OnComplete([&] { ++a_done; }).OnKill([&] { ++killed; });
  Tween::Scale(a.transform(), 2.f, 1.f).OnComplete([&] { ++a_done; });
  Tween::MoveY(b.transform(), 4.f, 1.f).OnComplete([&] { ++b_done; });
  h.Frames(10);
  float a_y = a.transform().position().y;

  // Both tweens of a are counted, but only the first has an OnKill callback, so killed ends at 1.
  // Without the second argument nothing completes.
  EXPECT_EQ(Tween::Kill(&a.transform()), 2);
  EXPECT_EQ(a_done, 0);
  EXPECT_EQ(killed, 1);
  h.Frames(10);
  EXPECT_EQ(a.transform().position().y, a_y);
  EXPECT_FALSE(Tween::IsTweening(&a.transform()));
  EXPECT_TRUE(Tween::IsTweening(&b.transform()));

  // Passing true completes the tween first: the end value is written and OnComplete runs.
  EXPECT_EQ(Tween::Kill(&b.transform(), true), 1);
  EXPECT_EQ(b_done, 1);
  EXPECT_EQ(b.transform().position().y, 4.f);
  EXPECT_EQ(Tween::Kill(&b.transform()), 0);
}

TEST_F(TweenTest, KillAllAndKillById) {
  GameObject& a = scene.Create("A");
  int done = 0;
  Tween::MoveX(a.transform(), 1.f, 1.f).SetId("slide").OnComplete([&] { ++done; });
  Tween::MoveY(a.transform(), 1.f, 1.f).SetId("slide");
  Tween::Value(0, 10, 1.f, [](int) {}).SetId("count");
  h.Frame();
  EXPECT_EQ(Tween::ActiveCount(), 3);
  // Two tweens share the id and both jump to their ends; done is 1 because only the first has a
  // callback.
  EXPECT_EQ(Tween::KillById("slide", true), 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a.transform().position(), Vector3(1, 1, 0));
  Tween::Move(t, {5, 5, 5}, 1.f);
  // The two left are the "count" value tween and the move just started.
  EXPECT_EQ(Tween::KillAll(), 2);
  h.Frame();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Tween::PlayingCount(), 0);
}

// A routine that starts row moves and waits as long as they take, as a turn
// step does: every completion must be seen before the routine resumes.
Routine MoveAndWait(std::vector<Transform*> rows, float time, std::vector<std::string>& log) {
  for (Transform* row : rows) {
    // The callback holds a reference to log, so the log must outlive the tweens. The row pointer
    // is copied because the loop variable changes.
    Tween::MoveY(*row, row->position().y - 1.f, time)
        .SetEase(Ease::InOutSine)
        .OnComplete([&log, row] { log.push_back("done " + row->gameObject().name()); });
  }
  // Waits exactly as long as the tweens last, so the order of the log depends on which side is
  // served first in a frame.
  co_await Seconds(time);
  log.push_back("resumed");
}

TEST_F(TweenTest, CompletionsRunBeforeARoutineWaitingTheSameTime) {
  Host& host = scene.Create("Host").AddComponent<Host>();
  std::vector<Transform*> rows = {&scene.Create("r0").transform(), &scene.Create("r1").transform()};
  // Most of these are whole numbers of 1/60 s frames, such as 0.2 s for 12, where rounding could
  // tip either side into the next frame; 0.37 s falls between two frames.
  for (float time : {0.2f, 0.25f, 0.37f, 1.f / 3.f, 0.5f, 0.1f}) {
    SCOPED_TRACE(time);
    std::vector<std::string> log;
    // Also from a frame that is not on a tidy boundary.
    h.engine().Frame(0.0123);
    host.StartRoutine(MoveAndWait(rows, time, log));
    // The limit of 100 frames keeps a missing entry from hanging the test. Waiting for all three
    // entries also means the routine is done with log before it goes out of scope.
    for (int i = 0; i < 100 && log.size() < 3; ++i) h.Frame();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "done r0");
    EXPECT_EQ(log[1], "done r1");
    EXPECT_EQ(log[2], "resumed");
  }
}

TEST_F(TweenTest, ACompletionAndTheRoutineItRacesLandOnTheSameFrame) {
  Host& host = scene.Create("Host").AddComponent<Host>();
  uint64_t completed_frame = 0, resumed_frame = 0;
  // The routine gets its variables as parameters, not captures: captures live in the lambda
  // object, a temporary that is gone when the routine resumes. The references point at the fixture
  // and the test's locals, which last longer.
  host.StartRoutine([](Transform& tr, uint64_t& c, uint64_t& r) -> Routine {
    Tween::MoveX(tr, 1.f, 0.2f).OnComplete([&c] { c = Time::frameCount(); });
    co_await Seconds(0.2f);
    r = Time::frameCount();
  }(t, completed_frame, resumed_frame));
  h.Advance(0.5);
  // Rules out that both counters are still 0, which would pass the comparison below.
  EXPECT_NE(completed_frame, 0u);
  EXPECT_EQ(completed_frame, resumed_frame);
}

// One loop setting with the position it must end on and the number of finished loops it must
// report.
struct LoopCase {
  LoopType type;
  int loops;
  float expected_end;
  int expected_steps;
};

TEST_F(TweenTest, LoopsEndOnTheirEndValues) {
  // Each loop moves from 0 to 2. Yoyo ends at 0 after an even number of loops and at 2 after an
  // odd number, while Incremental adds up to 3 * 2 = 6.
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 2.f, 3},
      {LoopType::Yoyo, 2, 0.f, 2},
      {LoopType::Yoyo, 3, 2.f, 3},
      {LoopType::Incremental, 3, 6.f, 3},
  };
  for (const LoopCase& c : cases) {
    // Packs the case into one number: the tens are the loop type and the units the loop count.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    GameObject& o = scene.Create("L");
    int steps = 0, done = 0;
    Tween::LocalMoveX(o.transform(), 2.f, 0.3f)
        .SetLoops(c.loops, c.type)
        .SetEase(Ease::InQuad)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    // Stops 0.05 s before the last loop ends, to show that completion does not come early; the
    // next run goes 0.05 s past it.
    Run(0.3 * c.loops - 0.05);
    EXPECT_EQ(done, 0);
    Run(0.1);
    EXPECT_EQ(o.transform().localPosition().x, c.expected_end);
    EXPECT_EQ(steps, c.expected_steps);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, YoyoMidwayGoesBackAndEndlessLoopsNeverComplete) {
  int done = 0;
  TweenHandle tw = Tween::LocalMoveX(t, 1.f, 0.5f)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Yoyo)
                       .OnComplete([&] { ++done; });
  // The first 0.5 s loop goes to 1, and half of the second brings it back to 0.5.
  Run(0.75);  // halfway back
  EXPECT_NEAR(t.localPosition().x, 0.5f, 0.02f);
  Run(100);
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_EQ(done, 0);
  // 100.75 s hold 201 loops of 0.5 s; the bound leaves room for rounding.
  EXPECT_GE(tw.CompletedLoops(), 199);
  tw.Complete();  // no end to go to
  EXPECT_TRUE(tw.IsPlaying());
}

TEST_F(TweenTest, SpeedBasedRestartLoopsCoverTheDistanceAtTheSpeed) {
  t.SetPosition({0, 0, 0});
  int steps = 0;
  Tween::Move(t, {0, 4, 0}, 8.f)  // 8 units per second: 0.5 s per loop
      .SetSpeedBased()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .OnStepComplete([&] { ++steps; });
  Run(0.25);
  EXPECT_NEAR(t.position().y, 2.f, 0.15f);
  Run(1.0);
  // At 1.25 s two loops of 0.5 s are done and the third is halfway.
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
  t.SetPosition({0, 0, 0});
  int started = 0;
  Tween::MoveX(t, 10.f, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear).OnStart([&] { ++started; });
  Run(0.2);
  EXPECT_EQ(started, 0);
  t.SetPosition({5, 0, 0});  // moved during the delay
  Run(0.15);
  EXPECT_EQ(started, 1);
  // The delay ended 0.05 s ago, a tenth of the duration, so a start at 5 gives about 5.5. A start
  // value read when the tween was created would give about 1.
  EXPECT_GE(t.position().x, 5.f);
  EXPECT_LT(t.position().x, 6.f);
  Run(0.5);
  EXPECT_EQ(t.position().x, 10.f);
}

TEST_F(TweenTest, RelativeFromAndCompleteJumpToTheirValues) {
  t.SetLocalPosition({1, 1, 0});
  Tween::LocalMoveY(t, 2.f, 0.2f).SetRelative();
  Run(0.25);
  // The relative end adds to the start: 1 + 2 = 3.
  EXPECT_EQ(t.localPosition().y, 3.f);

  // From: jumps to the given value at once and comes back to the current one.
  t.SetLocalScale({1, 1, 1});
  Tween::Scale(t, 0.f, 0.2f).From();
  // Checked before any frame runs, since From must apply its value at once.
  EXPECT_EQ(t.localScale(), Vector3(0, 0, 0));
  Run(0.25);
  EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));

  int done = 0;
  TweenHandle tw = Tween::LocalMoveX(t, -4.f, 5.f).SetDelay(1.f).OnComplete([&] { ++done; });
  // Called while the 1 s delay is still running: the tween skips the delay and the motion, writes
  // its end value and completes.
  tw.Complete();
  EXPECT_EQ(t.localPosition().x, -4.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumesWithTheTimeLeft) {
  TweenHandle tw = Tween::LocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear);
  Run(0.5);
  tw.Pause();
  float held = t.localPosition().x;
  EXPECT_FALSE(tw.IsPlaying());
  // Much longer than the tween itself, so time counted during the pause would finish it at once
  // after Play.
  Run(2.0);
  EXPECT_EQ(t.localPosition().x, held);
  tw.Play();
  Run(0.3);
  // 0.5 s before the pause and 0.3 s after it.
  EXPECT_NEAR(t.localPosition().x, 0.8f, 0.03f);
  Run(0.25);
  EXPECT_EQ(t.localPosition().x, 1.f);
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnBeyond360) {
  t.SetLocalEulerAngles({0, 0, 350});
  Tween::LocalRotate(t, {0, 0, 10}, 0.4f).SetEase(Ease::Linear);
  Run(0.2);
  // Halfway along the short way is 0 degrees, not 180.
  EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Identity()), 1.f);
  Run(0.25);
  EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0, 0, 10)), 0.01f);

  GameObject& spinner = scene.Create("Spinner");
  Transform& s = spinner.transform();
  float max_angle = 0;
  // A relative rotation keeps the full -720 degrees and does not take the short way, which would
  // be no turn at all. Angle gives at most 180, so the largest value seen shows whether the turn
  // passed the far side.
  Tween::LocalRotate(s, {0, 0, -720}, 1.f).SetRelative().SetEase(Ease::Linear).OnUpdate([&] {
    max_angle = std::max(max_angle, Quaternion::Angle(s.localRotation(), Quaternion::Identity()));
  });
  h.Frames(9);  // 0.15 s in: 108 degrees
  EXPECT_NEAR(Quaternion::Angle(s.localRotation(), Quaternion::Identity()), 108.f, 0.5f);
  Run(1.0);
  EXPECT_GT(max_angle, 175.f);  // it went all the way round
  EXPECT_LT(Quaternion::Angle(s.localRotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(TweenTest, PathsRunThroughTheirWaypoints) {
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(static_cast<int>(type));
    t.SetPosition({0, 0, 0});
    bool passed_corner = false;
    // The path starts at the current position, so it has two legs of equal length and the corner
    // falls at half time. OnUpdate looks at every frame for a position close to it.
    Tween::Path(t, {{2, 0, 0}, {2, 2, 0}}, 1.f, type).SetEase(Ease::Linear).OnUpdate([&] {
      if (Vector3::Distance(t.position(), {2, 0, 0}) < 0.1f) passed_corner = true;
    });
    Run(0.5);
    EXPECT_NEAR(Vector3::Distance(t.position(), {2, 0, 0}), 0.f, 0.2f);
    Run(0.55);
    EXPECT_EQ(t.position(), Vector3(2, 2, 0));
    EXPECT_TRUE(passed_corner);
  }
}

TEST_F(TweenTest, IntegerValueTweenStepsUpToItsEnd) {
  std::vector<int> seen;
  Tween::Value(0, 1000, 0.5f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Run(0.6);
  // Stops the test here if nothing was written, because back() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1000);
  // Equal neighbours are allowed; only a step backward is an error.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(TweenTest, GetterSetterTweensOfColoursAndFades) {
  Color c{1, 0, 0, 1};
  Tween::ColorTo([&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0.5f}, 0.3f);
  Run(0.35);
  EXPECT_EQ(c, Color(0, 0, 1, 0.5f));
  // Fades the colour the first tween left behind; its blue must survive because only alpha
  // changes.
  Tween::Fade([&] { return c; }, [&](Color v) { c = v; }, 0.f, 0.3f);
  Run(0.35);
  EXPECT_EQ(c, Color(0, 0, 1, 0));
  Vector2 v2{};
  Tween::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3, 4}, 0.2f);
  Run(0.25);
  EXPECT_EQ(v2, Vector2(3, 4));
}

TEST_F(TweenTest, AnchoredPositionOfARectTransform) {
  GameObject& ui = scene.CreateUI("Panel");
  RectTransform& r = *ui.rectTransform();
  // Two tweens run at once on the x and y of one position. Each must keep its hands off the other
  // axis, or one of the two end values would be lost.
  Tween::AnchorPosY(r, 150.f, 0.25f).SetEase(Ease::InOutFlash);
  Tween::AnchorPosX(r, -40.f, 0.25f);
  Run(0.3);
  EXPECT_EQ(r.anchoredPosition(), Vector2(-40, 150));
  Tween::AnchorPos(r, {0, 0}, 0.3f).SetEase(Ease::OutBack);
  Run(0.35);
  EXPECT_EQ(r.anchoredPosition(), Vector2(0, 0));
}

TEST_F(TweenTest, CustomCurveEase) {
  AnimationCurve curve = AnimationCurve::Smooth({{0.f, 0.f}, {0.5f, 1.5f}, {1.f, 1.f}});
  float peak = 0, last = 0;
  Tween::Value(0.f, 2.f, 0.5f, [&](float v) {
    peak = std::max(peak, v);
    last = v;
  }).SetEase(curve);
  Run(0.55);
  // The change is 2, so the curve's highest key at 1.5 corresponds to a value of 3.
  EXPECT_GT(peak, 2.9f);  // the curve overshoots to 1.5 × the change
  EXPECT_EQ(last, 2.f);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensSilently) {
  GameObject& doomed = scene.Create("Doomed");
  int callbacks = 0;
  Tween::Move(doomed.transform(), {5, 5, 5}, 0.5f).OnUpdate([&] { ++callbacks; });
  float value = 0;
  // A tween made from plain accessors does not know any object, so SetTarget ties it to one. The
  // value tween below is tied by SetLink instead, and the move above has its transform.
  Tween::To<float>([&] { return value; },
                   [&](float v) {
                     value = v;
                     ++callbacks;
                   },
                   1.f, 0.5f)
      .SetTarget(&doomed);
  TweenHandle linked = Tween::Value(0.f, 1.f, 0.5f, [&](float) { ++callbacks; }).SetLink(&doomed);
  h.Frames(3);
  Object::Destroy(&doomed);
  h.Frame();  // destroyed at the end of this frame
  // Read after the frame that destroys the object, so callbacks up to that point are allowed.
  int seen = callbacks;
  h.Advance(1.0);
  EXPECT_EQ(callbacks, seen);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Completing a started tween whose target is already gone writes nothing.
  GameObject& gone = scene.Create("Gone");
  TweenHandle tw = Tween::MoveX(gone.transform(), 3.f, 1.f);
  h.Frames(2);
  // Destroyed at once, with no frame in between, so Complete is the first call to meet the lost
  // target.
  Object::DestroyImmediate(&gone);
  tw.Complete();
  EXPECT_FALSE(tw.IsActive());
  // Handles to dead tweens are harmless.
  linked.SetEase(Ease::OutBounce).Kill(true);
  linked.Complete();
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  GameObject& a = scene.Create("A");
  int chained = 0;
  // Kills everything from inside a completion, this tween included, and then starts a new tween on
  // the same transform. The new one must survive the KillAll before it.
  Tween::MoveX(a.transform(), 1.f, 0.1f).OnComplete([&] {
    Tween::KillAll();
    Tween::MoveX(a.transform(), 2.f, 0.1f).OnComplete([&] { ++chained; });
  });
  // Kills itself from its own update callback.
  Tween::MoveY(t, 1.f, 0.1f).OnUpdate([&] { Tween::Kill(&t); });
  Run(0.3);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(a.transform().position().x, 2.f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayOnItsClock) {
  int scaled = 0, unscaled = 0;
  Tween::DelayedCall(0.5f, [&] { ++scaled; });
  // The last argument puts this call on the unscaled clock, so it still runs while the time scale
  // is 0.
  Tween::DelayedCall(
      0.5f, [&] { ++unscaled; }, true);
  Time::SetTimeScale(0);
  h.Advance(1.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  Time::SetTimeScale(1);
  // The scaled call has not used up any of its 0.5 s yet, so it needs this full run.
  h.Advance(0.6);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, BackwardAndRestartWithoutAutoKill) {
  t.SetLocalPosition({0, 0, 0});
  int rewinds = 0;
  // Without auto-kill the tween stays active at its end, which PlayBackward and Restart below rely
  // on.
  TweenHandle tw = Tween::LocalMoveX(t, 4.f, 0.4f).SetAutoKill(false).OnRewind([&] { ++rewinds; });
  Run(0.45);
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_TRUE(tw.IsActive());
  tw.PlayBackward();
  Run(0.45);
  EXPECT_EQ(t.localPosition().x, 0.f);
  // Reaching the start by playing backward counts as a rewind, once.
  EXPECT_EQ(rewinds, 1);
  tw.Restart();
  Run(0.45);
  EXPECT_EQ(t.localPosition().x, 4.f);
}

}  // namespace
}  // namespace engine
