/*
 * Maps progress from 0 to 1 onto easing curves. EvaluateEase is the way in: it settles both ends
 * itself, so Raw and its helpers see only values strictly between 0 and 1, and their formulas rely
 * on that. Raw computes most curves in place and passes the elastic, bounce and flash families to
 * helpers. Back and elastic curves can leave the 0 to 1 range on the way. Nothing here keeps
 * state, so a result depends only on the arguments.
 */
#include "engine/tween/easing.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four parabolas of equal steepness that meet at 1. The later ones bottom out at 0.75, 0.9375 and
// 0.984375, so each dip is a quarter as deep as the one before. At t = 0.5 the second arc gives
// 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Elastic(Ease ease, float t, const EaseParams& p) {
  // A period of zero or less selects the default, which is longer for the two-sided curve.
  float period = p.period > 0 ? p.period : (ease == Ease::InOutElastic ? 0.45f : 0.3f);
  float amplitude = p.amplitude;
  float s;
  // asin needs 1 / amplitude to be at most 1, so smaller amplitudes are raised to 1. A quarter
  // period is then what the asin formula would give.
  if (amplitude < 1.f) {
    amplitude = 1.f;
    s = period / 4.f;
  } else {
    // This shift makes the sine equal -1 / amplitude where its argument is -s, so the amplitude
    // cancels out: OutElastic starts at 0 and InElastic ends at 1 for any amplitude.
    s = period / kTwoPi * std::asin(1.f / amplitude);
  }
  switch (ease) {
    case Ease::InElastic: {
      float u = t - 1.f;
      return -(amplitude * std::pow(2.f, 10.f * u) * std::sin((u - s) * kTwoPi / period));
    }
    case Ease::OutElastic:
      return amplitude * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / period) + 1.f;
    default: {
      // u runs from -1 to 1, and both halves reach 0.5 at u = 0, so the curve has no jump in the
      // middle.
      float u = t * 2.f - 1.f;
      if (u < 0)
        return -0.5f * amplitude * std::pow(2.f, 10.f * u) * std::sin((u - s) * kTwoPi / period);
      return amplitude * std::pow(2.f, -10.f * u) * std::sin((u - s) * kTwoPi / period) * 0.5f +
             1.f;
    }
  }
}

// One pass of a flash: the quadratic shape matching the ease.
float FlashPass(Ease ease, float t) {
  // Each shape goes from 0 to 1, which lets Flash join rising and falling passes without a gap.
  // Plain Flash takes the linear default.
  switch (ease) {
    case Ease::InFlash:
      return t * t;
    case Ease::OutFlash:
      return t * (2.f - t);
    case Ease::InOutFlash:
      return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    default:
      return t;
  }
}

float Flash(Ease ease, float t, const EaseParams& p) {
  // Flashes reuse overshoot as their count, dropping the fraction; anything below 1 means one
  // flash.
  int flashes = p.overshoot >= 1.f ? static_cast<int>(p.overshoot) : 1;
  if (flashes > 1000) flashes = 1000;
  // The count is odd, so the last pass rises and ends at 1. Three flashes make 5 passes: t = 0.25
  // gives x = 1.25, a quarter of the way down the second pass, so a linear flash returns 0.75.
  int passes = flashes * 2 - 1;  // up, down, ..., up
  float x = t * static_cast<float>(passes);
  int pass = static_cast<int>(x);
  // Rounding in the product can reach `passes` even though t is below 1.
  if (pass >= passes) return 1.f;
  float local = FlashPass(ease, x - static_cast<float>(pass));
  return pass % 2 == 0 ? local : 1.f - local;
}

float Raw(Ease ease, float t, const EaseParams& p) {
  switch (ease) {
    case Ease::Unset:
      // The recursion ends only as long as kDefaultEase is not itself Unset.
      return Raw(kDefaultEase, t, p);
    case Ease::Custom:
    // The arguments carry no curve for Custom, so it comes out linear here.
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.f - t);
    case Ease::InOutQuad:
      // The halves mirror each other around 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.f;
      // u runs from -1 to 0 and an odd power keeps its sign, so the cube is added to 1. The even
      // power in OutQuart is positive and is subtracted instead.
      return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u + 1.f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.f;
      return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      // The factor 8 brings this half to 0.5 at t = 0.5, as 4 does for the cubic and 16 for the
      // quintic.
      if (t < 0.5f) return 8.f * t * t * t * t;
      float u = t - 1.f;
      return 1.f - 8.f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.f;
      return u * u * u * u * u + 1.f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.f * t * t * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u * u * u + 1.f;
    }
    case Ease::InExpo:
      // Near t = 0 this is about 0.001, not 0; the exact start comes from EvaluateEase.
      return std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
      return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
    case Ease::InCirc:
      // The root needs t to be at most 1, which EvaluateEase ensures.
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: {
      float u = t - 1.f;
      return std::sqrt(1.f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
      float u = 2.f * t - 2.f;
      return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return Elastic(ease, t, p);
    case Ease::InBack: {
      float s = p.overshoot;
      // Negative until t passes s / (s + 1), which is the pull back before the start. OutBack
      // mirrors it and runs past 1 instead.
      return t * t * ((s + 1.f) * t - s);
    }
    case Ease::OutBack: {
      float s = p.overshoot, u = t - 1.f;
      return u * u * ((s + 1.f) * u + s) + 1.f;
    }
    case Ease::InOutBack: {
      // Both halves must use the same enlarged s; it cancels at the midpoint, where each gives
      // 0.5.
      float s = p.overshoot * 1.525f;
      float u = t * 2.f;
      if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
      u -= 2.f;
      return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::InBounce:
      // The same bounce turned around in both time and value.
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height, the first one reversed.
      if (t < 0.5f) return 0.5f * (1.f - OutBounce(1.f - 2.f * t));
      return 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return Flash(ease, t, p);
  }
  // Reached only by a value that matches no enumerator, which is treated as linear.
  return t;
}

// The selectable curves, without Unset and Custom. A new ease needs an entry here as well as cases
// in Raw and EaseName.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,     Ease::InFlash,    Ease::OutFlash,   Ease::InOutFlash,
};

}  // namespace

// Returns a pointer to static data that the caller must not free; `count` is written without a
// null check.
const Ease* AllEases(int* count) {
  *count = static_cast<int>(sizeof(kAll) / sizeof(kAll[0]));
  return kAll;
}

// Returns string literals, valid for the whole run and spelled like the enumerators. A value
// outside the enum gives "?".
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Unset:
      return "Unset";
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
    case Ease::Flash:
      return "Flash";
    case Ease::InFlash:
      return "InFlash";
    case Ease::OutFlash:
      return "OutFlash";
    case Ease::InOutFlash:
      return "InOutFlash";
    case Ease::Custom:
      return "Custom";
  }
  return "?";
}

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
  if (!(t > 0.f)) return 0.f;  // also NaN
  // Returns exactly 1 at and past the end whatever the curve, so rounding or overshoot can't leave
  // the final value slightly off.
  if (t >= 1.f) return 1.f;
  return Raw(ease, t, params);
}

}  // namespace engine
