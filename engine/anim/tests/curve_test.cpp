// Keyframe curves: interpolation, automatic tangents and wrap modes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/curve.h"

namespace engine {
namespace {

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsTheEndsOutsideThem) {
  AnimationCurve c = AnimationCurve::Smooth({{0.f, 2.f}, {0.2f, -2.f}, {0.5f, 5.f}});
  // Times outside the keys give the nearest end's value, infinity included. NaN lies on neither
  // side and gives the first key's value.
  EXPECT_EQ(c.Evaluate(0.f), 2.f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), -2.f);
  EXPECT_EQ(c.Evaluate(0.5f), 5.f);
  EXPECT_EQ(c.Evaluate(-3.f), 2.f);
  EXPECT_EQ(c.Evaluate(9.f), 5.f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), 5.f);
  EXPECT_EQ(c.Evaluate(std::nanf("")), 2.f);
}

TEST(AnimationCurve, AutomaticTangentsAreFlatAtTheEndsAndSmoothInTheMiddle) {
  // The middle tangent joins the outer keys: (4 - 0) / (2 - 0) = 2.
  AnimationCurve c = AnimationCurve::Smooth({{0.f, 0.f}, {1.f, 1.f}, {2.f, 4.f}});
  EXPECT_EQ(c[0].outTangent, 0.f);
  EXPECT_EQ(c[2].inTangent, 0.f);
  EXPECT_FLOAT_EQ(c[1].inTangent, 2.f);  // slope between the neighbours
  EXPECT_FLOAT_EQ(c[1].outTangent, 2.f);
  // Flat start: the first steps barely move; smooth middle: no kink.
  EXPECT_LT(c.Evaluate(0.01f), 0.001f);
  // Slopes measured just before and just after the middle key; a kink there would make them
  // differ.
  float left = (c.Evaluate(1.f) - c.Evaluate(0.999f)) / 0.001f;
  float right = (c.Evaluate(1.001f) - c.Evaluate(1.f)) / 0.001f;
  EXPECT_NEAR(left, right, 0.05f);
}

TEST(AnimationCurve, HelperShapes) {
  // The arguments are start time, start value, end time and end value: from 1 to 5 over 2 s, so
  // 0.5 s gives 2.
  AnimationCurve line = AnimationCurve::Linear(0.f, 1.f, 2.f, 5.f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 4.f);
  AnimationCurve flat = AnimationCurve::Constant(0.f, 1.f, 3.f);
  EXPECT_EQ(flat.Evaluate(0.37f), 3.f);
  AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  // A step takes effect exactly at its key's time, and the old value holds until then.
  AnimationCurve steps = AnimationCurve::Stepped({{0.f, 1.f}, {0.5f, 2.f}, {1.f, 3.f}});
  EXPECT_EQ(steps.Evaluate(0.49f), 1.f);
  EXPECT_EQ(steps.Evaluate(0.5f), 2.f);
  EXPECT_EQ(steps.Evaluate(0.99f), 2.f);
  // An empty curve gives 0; a single key gives its value at any time.
  EXPECT_EQ(AnimationCurve().Evaluate(1.f), 0.f);
  EXPECT_EQ(AnimationCurve({Keyframe(0.3f, 7.f)}).Evaluate(-1.f), 7.f);
}

TEST(AnimationCurve, WrapModesLoopAndPingPong) {
  AnimationCurve c = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  c.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(3.75f), 0.75f, 1e-5f);
  c.postWrapMode = WrapMode::PingPong;
  // The second pass runs backwards, so 1.25 reads 2 - 1.25 = 0.75. The third runs forwards again
  // and 2.25 reads 0.25.
  EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
  c.preWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);
  c.preWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, AddingAndRemovingKeys) {
  AnimationCurve c;
  // AddKey returns the index where the key lands in time order, so an earlier key added later also
  // gets 0.
  EXPECT_EQ(c.AddKey(1.f, 10.f), 0);
  EXPECT_EQ(c.AddKey(0.f, 0.f), 0);
  EXPECT_EQ(c.AddKey(0.5f, 8.f), 1);
  EXPECT_EQ(c.AddKey(0.5f, 1.f), -1);  // a key already stands there
  EXPECT_EQ(c.length(), 3);
  // (10 - 0) / (1 - 0) = 10: the key's own value of 8 plays no part.
  EXPECT_FLOAT_EQ(c[1].outTangent, 10.f);
  c.RemoveKey(1);
  // An index past the end is ignored.
  c.RemoveKey(7);
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c.Evaluate(1.f), 10.f);
}

}  // namespace
}  // namespace engine
