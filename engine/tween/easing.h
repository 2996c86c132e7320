#pragma once
// Easing functions: map a normalised time t in [0, 1] to an eased progress.
// Every ease gives exactly 0 at t = 0 and exactly 1 at t = 1; in between some
// overshoot (Back, Elastic) or flash back and forth (Flash).
#include <functional>

namespace engine {

enum class Ease {
  Unset,  // a tween with no ease set uses the default ease (OutQuad)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  Custom,  // a curve or function given with SetEase(curve)
};

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

// Shape parameters. Back eases read `overshoot`. Elastic eases read
// `amplitude` (at least 1) and `period` (0: 0.3, or 0.45 for InOutElastic).
// Flash eases read the integer part of `overshoot` as the number of times the
// value reaches the end (at least 1; it returns to the start in between) and
// shape each pass as the matching quadratic ease.
struct EaseParams {
  float overshoot = kDefaultOvershoot;
  float amplitude = 1.f;
  float period = 0.f;
};

// Every ease in declaration order, Linear to InOutFlash (for tables and tools).
const Ease* AllEases(int* count);
const char* EaseName(Ease ease);

// Eased progress for t (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

}  // namespace engine
