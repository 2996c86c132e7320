/*
 * Turns the authored fields into one live tween and passes playback calls on to its handle. Build
 * picks the factory for the kind, then puts the shared settings and events on the result. Start
 * and most playback calls go through EnsureBuilt, which builds at most once, so fields changed
 * afterwards take effect only through Rebuild.
 */
#include "engine/tween/tween_animation.h"

#include "engine/log/log.h"

namespace engine {

TweenHandle TweenAnimation::Build() {
  Transform* t = target ? target.get() : &transform();
  TweenHandle h;
  switch (kind) {
    case Kind::Move:
      // The tween reads its start value from the property when it starts, so writing the start
      // value here is what makes it begin there.
      if (useFrom) t->SetPosition(from);
      h = Tween::Move(*t, to, duration);
      break;
    case Kind::LocalMove:
      if (useFrom) t->SetLocalPosition(from);
      h = Tween::LocalMove(*t, to, duration);
      break;
    case Kind::AnchorPos: {
      auto* rect = t->is_rect() ? static_cast<RectTransform*>(t) : nullptr;
      if (!rect) {
        Log::Errorf("TweenAnimation: ", name(), " has no rect transform to move");
        return {};
      }
      if (useFrom) rect->SetAnchoredPosition(from);
      h = Tween::AnchorPos(*rect, to, duration);
      break;
    }
    case Kind::Rotate:
      if (useFrom) t->SetEulerAngles(from);
      h = Tween::Rotate(*t, to, duration, rotateMode);
      break;
    case Kind::LocalRotate:
      if (useFrom) t->SetLocalEulerAngles(from);
      h = Tween::LocalRotate(*t, to, duration, rotateMode);
      break;
    case Kind::Scale:
      if (useFrom) t->SetLocalScale(from);
      h = Tween::Scale(*t, to, duration);
      break;
    case Kind::Color:
    case Kind::Fade:
      if (!colorGetter || !colorSetter) {
        Log::Errorf("TweenAnimation: ", name(), " has no colour to tween");
        return {};
      }
      if (useFrom) {
        // A fade replaces only the alpha and keeps the red, green and blue read now.
        if (kind == Kind::Color)
          colorSetter(fromColor);
        else
          colorSetter(colorGetter().WithAlpha(fromFloat));
      }
      h = kind == Kind::Color ? Tween::ColorTo(colorGetter, colorSetter, toColor, duration)
                              : Tween::Fade(colorGetter, colorSetter, toFloat, duration);
      // The colour factories attach no target, unlike the transform ones, so this component stands
      // in as the target.
      h.SetTarget(this);
      break;
    case Kind::Value: {
      if (!floatSetter) {
        Log::Errorf("TweenAnimation: ", name(), " has no value to tween");
        return {};
      }
      std::function<float()> get = floatGetter;
      float start = useFrom ? fromFloat : 0.f;
      // A constant getter fixes the start: `fromFloat` with `useFrom`, else 0 when no getter was
      // given.
      if (useFrom || !get) get = [start] { return start; };
      h = Tween::To<float>(get, floatSetter, toFloat, duration);
      h.SetTarget(this);
      break;
    }
  }
  h.SetLink(this)
      .SetDelay(delay)
      .SetEase(ease)
      .SetLoops(loops, loopType)
      .SetRelative(relative)
      .SetSpeedBased(speedBased)
      .SetUpdate(ignoreTimeScale)
      .SetAutoKill(autoKill)
      .OnStart([this] { onStart.Invoke(); })
      .OnComplete([this] { onComplete.Invoke(); })
      .OnRewind([this] { onRewind.Invoke(); });
  if (!id.empty()) h.SetId(id);
  if (!autoPlay) h.Pause();
  return h;
}

void TweenAnimation::EnsureBuilt() {
  if (built_) return;
  // Set even if Build returns an empty handle, so a failed build is not tried again until Rebuild.
  built_ = true;
  tween_ = Build();
}

void TweenAnimation::Start() { EnsureBuilt(); }

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Rebuild() {
  // Replacing the handle alone would leave the old tween running against the same property.
  tween_.Kill();
  // Keeps a later Start from building a second tween when Rebuild came first.
  built_ = true;
  tween_ = Build();
}

void TweenAnimation::Rebuild(float new_delay, float new_duration) {
  delay = new_delay;
  duration = new_duration;
  Rebuild();
}

void TweenAnimation::PlayForward() {
  EnsureBuilt();
  tween_.PlayForward();
}

void TweenAnimation::PlayBackward() {
  EnsureBuilt();
  tween_.PlayBackward();
}

void TweenAnimation::Play() {
  EnsureBuilt();
  tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
  EnsureBuilt();
  tween_.Restart();
}

void TweenAnimation::Complete() {
  EnsureBuilt();
  tween_.Complete();
}

void TweenAnimation::Kill() { tween_.Kill(); }

}  // namespace engine
