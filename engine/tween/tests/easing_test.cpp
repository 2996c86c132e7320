// Easing functions: exact end points, known middles, parameters.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/tween/easing.h"

namespace engine {
namespace {

TEST(Easing, EveryEaseStartsExactlyAtZeroAndEndsExactlyAtOne) {
  int n = 0;
  const Ease* all = AllEases(&n);
  // Linear, ten families of In, Out and InOut, and four Flash eases make 35. Unset and Custom are
  // not in the table.
  ASSERT_EQ(n, 35);
  // The defaults, a set of large values, and one below the documented minimums: amplitude 0.5 is
  // under 1, and overshoot 0.5 has the integer part 0, fewer than one flash.
  const EaseParams params[] = {{}, {3.f, 2.f, 0.5f}, {0.5f, 0.5f, 0.1f}};
  for (int i = 0; i < n; ++i) {
    for (const EaseParams& p : params) {
      SCOPED_TRACE(EaseName(all[i]));
      EXPECT_EQ(EvaluateEase(all[i], 0.f, p), 0.f);
      EXPECT_EQ(EvaluateEase(all[i], 1.f, p), 1.f);
      // Outside [0, 1] the ends hold.
      EXPECT_EQ(EvaluateEase(all[i], -0.5f, p), 0.f);
      EXPECT_EQ(EvaluateEase(all[i], 1.5f, p), 1.f);
      // Close to the ends the curves are continuous with them.
      EXPECT_NEAR(EvaluateEase(all[i], 1e-4f, p), 0.f, 0.02f);
      EXPECT_NEAR(EvaluateEase(all[i], 1.f - 1e-4f, p), 1.f, 0.02f);
    }
  }
}

// The set drops duplicates, so a shared name would make it smaller than n.
TEST(Easing, NamesAreDistinct) {
  int n = 0;
  const Ease* all = AllEases(&n);
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) names.insert(EaseName(all[i]));
  EXPECT_EQ(static_cast<int>(names.size()), n);
}

struct Middle {
  Ease ease;
  float t;
  float expected;
};

// The expected values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InExpo at 0.5 is 2 to the power -5 = 0.03125.
TEST(Easing, KnownValuesInBetween) {
  const Middle cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutBounce, 1.f / 2.75f, 1.f},
      {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::Flash, 0.5f, 0.5f},
      {Ease::InFlash, 0.5f, 0.25f},       {Ease::OutFlash, 0.5f, 0.75f},
  };
  for (const Middle& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Easing, BackOvershootsByItsParameterAndElasticRingsPastTheEnd) {
  // OutBack's peak with overshoot s is above 1; a larger s overshoots more.
  float peak_default = 0, peak_big = 0;
  // Samples the inside of the range in steps of 0.01. The usual OutBack curve peaks at 1 + 4s^3 /
  // (27(s + 1)^2), which is about 1.1 for the default overshoot and 1.25 for 3.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.f;
    peak_default = std::max(peak_default, EvaluateEase(Ease::OutBack, t));
    peak_big = std::max(peak_big, EvaluateEase(Ease::OutBack, t, {3.f, 1.f, 0.f}));
  }
  EXPECT_NEAR(peak_default, 1.1f, 0.01f);  // the classic 10 % overshoot
  EXPECT_GT(peak_big, peak_default);
  // InBack dips below 0 first.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.f);
  // OutElastic passes 1 early on.
  EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.f);
}

TEST(Easing, FlashReachesTheEndOncePerFlashAndReturnsBetween) {
  // Three flashes need two returns between them, so each of the five passes takes 0.2 of the time.
  // The value is at the end at 0.2, 0.6 and 1, and back at the start at 0.4 and 0.8.
  EaseParams three{3.f, 1.f, 0.f};  // five passes: up, down, up, down, up
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.2f, three), 1.f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.4f, three), 0.f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.6f, three), 1.f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.8f, three), 0.f, 1e-5f);
  EXPECT_EQ(EvaluateEase(Ease::InOutFlash, 1.f, three), 1.f);
}

}  // namespace
}  // namespace engine
