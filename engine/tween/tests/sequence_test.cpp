// Sequences: placement of tweens and callbacks on one timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  Transform& a = scene.Create("A").transform();
  Transform& b = scene.Create("B").transform();
  std::vector<std::string> log;

  // Runs whole frames until the scaled time has passed. The small tolerance keeps rounding in the
  // summed frame times from adding one more frame.
  void Run(double seconds) {
    double end = h.engine().time().time + seconds;
    while (h.engine().time().time + 1e-9 < end) h.Frame();
  }
  // The text is captured by value because the callback runs long after this call returns.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(SequenceTest, CallbacksAndTweensRunInTimelineOrder) {
  SequenceHandle seq = Tween::Sequence();
  // The timeline is: a from 0 to 0.2, "after a" at 0.2, b from 0.2 to 0.4, the joined move from
  // 0.2 to 0.3, a gap up to 0.5 and "end" at 0.5. The last callback goes to 0.1 although it is
  // added last.
  seq.Append(Tween::MoveX(a, 1.f, 0.2f).OnStart(Note("a start")).OnComplete(Note("a done")))
      .AppendCallback(Note("after a"))
      .Append(Tween::MoveX(b, 1.f, 0.2f).OnStart(Note("b start")).OnComplete(Note("b done")))
      .Join(Tween::MoveY(b, 1.f, 0.1f).OnComplete(Note("join done")))
      .AppendInterval(0.1f)
      .AppendCallback(Note("end"))
      .InsertCallback(0.1f, Note("at 0.1"));
  seq.OnComplete(Note("sequence done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  Run(0.6);
  // "a done" and "after a" both fall at 0.2; entries that share a time react in the order in which
  // they were added or placed.
  const std::vector<std::string> expected = {"a start", "at 0.1",  "a done",
                                             "after a", "b start", "join done",
                                             "b done",  "end",     "sequence done"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(a.position().x, 1.f);
  EXPECT_EQ(b.position(), Vector3(1, 1, 0));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, TimingOfAppendInsertAndPrependInterval) {
  SequenceHandle seq = Tween::Sequence();
  seq.Append(Tween::ScaleX(a, 2.f, 0.2f))
      .Insert(0.0f, Tween::MoveY(a, 3.f, 0.4f).SetEase(Ease::Linear))
      .PrependInterval(0.3f);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
  Run(0.25);
  EXPECT_EQ(a.localScale().x, 1.f);
  EXPECT_EQ(a.position().y, 0.f);
  Run(0.25);  // 0.2 s into the tweens
  EXPECT_EQ(a.localScale().x, 2.f);
  EXPECT_NEAR(a.position().y, 1.5f, 0.1f);
  Run(0.25);
  EXPECT_EQ(a.position().y, 3.f);
}

TEST_F(SequenceTest, ChainedScalesReturnToTheStartAndLoopTheirCallbacks) {
  int pulses = 0;
  SequenceHandle seq = Tween::Sequence();
  seq.Append(Tween::Scale(a, 1.25f, 0.05f).SetEase(Ease::OutCubic))
      .Append(Tween::Scale(a, 1.f, 0.05f).SetEase(Ease::OutCubic))
      .AppendCallback([&] { ++pulses; })
      .SetLoops(3, LoopType::Restart);
  // One loop takes 0.1 s. The callback sits at the very end of the loop, so only the first loop
  // has run it by now, and the scale is still on its way from 1.25 down to 1.
  Run(0.175);  // inside the second half of the second loop
  EXPECT_EQ(pulses, 1);
  EXPECT_GT(a.localScale().x, 1.f);
  Run(0.2);
  EXPECT_EQ(pulses, 3);
  EXPECT_EQ(a.localScale(), Vector3(1, 1, 1));
}

TEST_F(SequenceTest, KillingASequenceStopsItsChildrenAndTheChildrenDoNotRunAlone) {
  // Starts as a tween of its own; Append then takes it over, so it no longer moves before its
  // place at 0.5 s.
  TweenHandle child = Tween::MoveX(a, 5.f, 1.f);
  SequenceHandle seq = Tween::Sequence();
  seq.AppendInterval(0.5f).Append(child);
  Run(0.3);
  EXPECT_EQ(a.position().x, 0.f);  // waits its turn on the timeline
  EXPECT_EQ(Tween::Kill(&a), 0);   // a sequence's child is not killed on its own
  // Now at 0.8 s, which is 0.3 s into the child.
  Run(0.5);
  float x = a.position().x;
  EXPECT_GT(x, 0.f);
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  Run(0.5);
  EXPECT_EQ(a.position().x, x);
}

TEST_F(SequenceTest, ADestroyedChildTargetIsSkippedAndTheRestGoesOn) {
  GameObject& doomed = scene.Create("Doomed");
  SequenceHandle seq = Tween::Sequence();
  seq.Append(Tween::MoveX(doomed.transform(), 3.f, 0.3f))
      .Join(Tween::MoveX(a, 3.f, 0.3f))
      .AppendCallback(Note("end"));
  Run(0.1);
  // Both tweens are about a third done here. Losing one target must not stop the joined tween or
  // the callback at 0.3 s.
  Object::Destroy(&doomed);
  Run(0.4);
  EXPECT_EQ(a.position().x, 3.f);
  EXPECT_EQ(log, std::vector<std::string>{"end"});
}

TEST_F(SequenceTest, CompleteRunsTheRemainingTimelineAtOnce) {
  SequenceHandle seq = Tween::Sequence();
  seq.Append(Tween::MoveX(a, 1.f, 1.f))
      .AppendCallback(Note("mid"))
      .Append(Tween::MoveX(b, 2.f, 1.f));
  seq.OnComplete(Note("done"));
  Run(0.2);
  // Called at 0.2 s of a 2 s timeline: the callback at 1 s and the whole second move are still
  // ahead.
  seq.Complete();
  EXPECT_EQ(a.position().x, 1.f);
  EXPECT_EQ(b.position().x, 2.f);
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "done"}));
}

TEST_F(SequenceTest, AnUnscaledSequenceRunsAtTimeScaleZero) {
  SequenceHandle seq = Tween::Sequence();
  seq.Append(Tween::MoveX(a, 1.f, 0.2f)).AppendCallback(Note("done")).SetUpdate(true);
  Time::SetTimeScale(0);
  // Advance is used because Run waits for scaled time, which stands still at time scale 0, and
  // would never return.
  h.Advance(0.3);
  EXPECT_EQ(a.position().x, 1.f);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace engine
