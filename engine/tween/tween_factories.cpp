// The tweens of transforms, colours and plain values, and delayed calls.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace engine {
namespace tween_detail {

// Blends Euler angles component by component and converts the result to a quaternion on each
// Apply. The transform is held as a plain pointer; the tracked reference that tells when it is
// gone is the base's `target`, set by On.
class RotateTween : public TweenCore {
 public:
  RotateTween(Transform* t, Vector3 euler, float seconds, RotateMode mode, bool local)
      : transform_(t), end_(euler), mode_(mode), local_(local) {
    duration = seconds;
  }
  bool Startup() override {
    Vector3 current = local_ ? transform_->localEulerAngles() : transform_->eulerAngles();
    Vector3 end = relative ? current + end_ : end_;
    // Fast mode moves each end angle to the nearest equivalent turn: from 350 to 10 the delta is
    // 20, so the end becomes 370 and the object turns 20 degrees, not 340 back. Relative turns
    // skip this, so a relative 720 stays two full turns.
    if (mode_ == RotateMode::Fast && !relative) {
      end = {current.x + mathf::DeltaAngle(current.x, end.x),
             current.y + mathf::DeltaAngle(current.y, end.y),
             current.z + mathf::DeltaAngle(current.z, end.z)};
    }
    // The swap comes after the end is adjusted, so the shorter way round holds in this direction
    // too.
    if (from) {
      start_ = end;
      end_ = current;
    } else {
      start_ = current;
      end_ = end;
    }
    return true;
  }
  void Apply(float eased, int loop) override {
    Vector3 e = Blend(start_, end_, eased);
    // Each finished loop adds the whole change again: from 0 to 90, loop 2 at half progress gives
    // 45 + 180 = 225.
    if (loop > 0 && loop_type == LoopType::Incremental)
      e += (end_ - start_) * static_cast<float>(loop);
    Quaternion q = Quaternion::Euler(e);
    if (local_)
      transform_->SetLocalRotation(q);
    else
      transform_->SetRotation(q);
  }
  // Meaningful only after Startup has set both ends; measured in Euler degrees across the three
  // axes.
  float Distance() const override { return (end_ - start_).Magnitude(); }

 private:
  Transform* transform_;
  Vector3 start_{}, end_;
  RotateMode mode_;
  bool local_;
};

// Startup flattens the path into sample points with running lengths, and Apply looks positions up
// by distance travelled. Equal steps of eased progress therefore cover equal distance, however
// unevenly the waypoints are spaced.
class PathTween : public TweenCore {
 public:
  PathTween(Transform* t, std::vector<Vector3> waypoints, float seconds, PathType type, bool local)
      : transform_(t), waypoints_(std::move(waypoints)), type_(type), local_(local) {
    duration = seconds;
  }
  bool Startup() override {
    Vector3 p0 = local_ ? transform_->localPosition() : transform_->position();
    std::vector<Vector3> pts;
    pts.push_back(p0);
    // Relative waypoints are offsets from the starting position, not from the previous waypoint:
    // from x = 1, offsets 2 and 5 give 3 and 6.
    for (Vector3 w : waypoints_) pts.push_back(relative ? p0 + w : w);
    // Reversing makes the object begin at the last waypoint and end where it stood.
    if (from) std::reverse(pts.begin(), pts.end());
    samples_.clear();
    // Two points have no neighbours to bend the curve, so they stay a straight line.
    if (type_ == PathType::CatmullRom && pts.size() > 2) {
      constexpr int kPerLeg = 16;
      size_t n = pts.size();
      for (size_t i = 0; i + 1 < n; ++i) {
        // The leg runs from b to c, with a and d shaping its tangents. The first and last legs
        // lack an outer neighbour and repeat their own end point instead.
        Vector3 a = i > 0 ? pts[i - 1] : pts[i];
        Vector3 b = pts[i], c = pts[i + 1];
        Vector3 d = i + 2 < n ? pts[i + 2] : pts[i + 1];
        for (int k = 0; k < kPerLeg; ++k) {
          float s = static_cast<float>(k) / kPerLeg, s2 = s * s, s3 = s2 * s;
          // At s = 0 this yields b, and at s = 1 it would yield c, so the curve passes through the
          // waypoints and the legs join.
          samples_.push_back((b * 2.f + (c - a) * s + (a * 2.f - b * 5.f + c * 4.f - d) * s2 +
                              (b * 3.f - a - c * 3.f + d) * s3) *
                             0.5f);
        }
      }
      // Each leg stops at 15/16, leaving its end to the next leg, so the final point is added
      // here. Four points give 3 * 16 + 1 = 49 samples.
      samples_.push_back(pts.back());
    } else {
      samples_ = pts;
    }
    // Entry i is the distance along the path to sample i, starting at 0; the table never
    // decreases, which the binary search in At relies on.
    lengths_.assign(samples_.size(), 0.f);
    for (size_t i = 1; i < samples_.size(); ++i)
      lengths_[i] = lengths_[i - 1] + Vector3::Distance(samples_[i - 1], samples_[i]);
    return true;
  }
  void Apply(float eased, int) override {
    Vector3 p = At(eased);
    if (local_)
      transform_->SetLocalPosition(p);
    else
      transform_->SetPosition(p);
  }
  float Distance() const override { return lengths_.empty() ? 0.f : lengths_.back(); }

 private:
  // Finds the point at fraction t of the total length. With lengths 0, 3, 7 and t = 0.5, the
  // wanted distance is 3.5, which falls in the last segment at (3.5 - 3) / 4 = 0.125. Progress
  // outside 0 to 1 is held at the path's ends, so an overshooting ease does not leave the path.
  Vector3 At(float t) const {
    if (samples_.empty()) return {};
    if (t <= 0.f || samples_.size() == 1) return samples_.front();
    if (t >= 1.f) return samples_.back();
    float total = lengths_.back();
    // All samples coincide, so there is no length to divide by.
    if (total <= 0.f) return samples_.back();
    float want = t * total;
    // Picks the first length strictly greater than the wanted distance. As the first entry is 0
    // and the distance is positive, i is at least 1 and i - 1 is valid; zero-length segments from
    // repeated points are passed over.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), want);
    size_t i = static_cast<size_t>(it - lengths_.begin());
    // Rounding can bring the wanted distance up to the total when t is just under 1, and then no
    // entry is greater.
    if (i >= samples_.size()) return samples_.back();
    float seg = lengths_[i] - lengths_[i - 1];
    float u = seg > 0.f ? (want - lengths_[i - 1]) / seg : 1.f;
    return Vector3::LerpUnclamped(samples_[i - 1], samples_[i], u);
  }
  Transform* transform_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  bool local_;
  std::vector<Vector3> samples_;
  std::vector<float> lengths_;
};

}  // namespace tween_detail

using tween_detail::TweenCore;

namespace {

// Records the target before handing the tween over. `has_target` lets TargetLost tell a target
// that has gone from a tween that never had one.
TweenHandle On(Object& target, std::shared_ptr<TweenCore> core) {
  core->target.Reset(&target);
  core->target_ptr = &target;
  core->has_target = true;
  return Tween::Add(std::move(core));
}

// The getter is only stored here; ValueTween calls it in Startup, so a delayed tween begins from
// the value at that time, not at creation.
template <typename T, typename G, typename S>
std::shared_ptr<TweenCore> Make(G getter, S setter, T to, float duration) {
  return std::make_shared<tween_detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                       std::function<void(T)>(std::move(setter)),
                                                       to, duration);
}

}  // namespace

TweenHandle Tween::Move(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return On(t, Make<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); },
                             to, duration));
}
TweenHandle Tween::LocalMove(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return On(t, Make<Vector3>([p] { return p->localPosition(); },
                             [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration));
}

namespace {
// Tweens one axis by rewriting the whole vector. The setter reads the current position afresh on
// each write, so tweens on X and Y can run together without undoing each other.
template <int Axis, bool Local>
TweenHandle MoveAxis(Transform& t, float to, float duration) {
  Transform* p = &t;
  auto get = [p] {
    Vector3 v = Local ? p->localPosition() : p->position();
    return Axis == 0 ? v.x : Axis == 1 ? v.y : v.z;
  };
  auto set = [p](float f) {
    Vector3 v = Local ? p->localPosition() : p->position();
    (Axis == 0 ? v.x : Axis == 1 ? v.y : v.z) = f;
    if (Local)
      p->SetLocalPosition(v);
    else
      p->SetPosition(v);
  };
  return On(t, Make<float>(get, set, to, duration));
}
// Reads the scale again before each write, as MoveAxis does, to keep the other two axes.
template <int Axis>
TweenHandle ScaleAxis(Transform& t, float to, float duration) {
  Transform* p = &t;
  auto get = [p] {
    Vector3 v = p->localScale();
    return Axis == 0 ? v.x : Axis == 1 ? v.y : v.z;
  };
  auto set = [p](float f) {
    Vector3 v = p->localScale();
    (Axis == 0 ? v.x : Axis == 1 ? v.y : v.z) = f;
    p->SetLocalScale(v);
  };
  return On(t, Make<float>(get, set, to, duration));
}
// Anchored positions have two axes: 0 is x, anything else y.
template <int Axis>
TweenHandle AnchorAxis(RectTransform& t, float to, float duration) {
  RectTransform* p = &t;
  auto get = [p] { return Axis == 0 ? p->anchoredPosition().x : p->anchoredPosition().y; };
  auto set = [p](float f) {
    Vector2 v = p->anchoredPosition();
    (Axis == 0 ? v.x : v.y) = f;
    p->SetAnchoredPosition(v);
  };
  return On(t, Make<float>(get, set, to, duration));
}
}  // namespace

TweenHandle Tween::MoveX(Transform& t, float to, float d) { return MoveAxis<0, false>(t, to, d); }
TweenHandle Tween::MoveY(Transform& t, float to, float d) { return MoveAxis<1, false>(t, to, d); }
TweenHandle Tween::MoveZ(Transform& t, float to, float d) { return MoveAxis<2, false>(t, to, d); }
TweenHandle Tween::LocalMoveX(Transform& t, float to, float d) {
  return MoveAxis<0, true>(t, to, d);
}
TweenHandle Tween::LocalMoveY(Transform& t, float to, float d) {
  return MoveAxis<1, true>(t, to, d);
}
TweenHandle Tween::LocalMoveZ(Transform& t, float to, float d) {
  return MoveAxis<2, true>(t, to, d);
}
TweenHandle Tween::ScaleX(Transform& t, float to, float d) { return ScaleAxis<0>(t, to, d); }
TweenHandle Tween::ScaleY(Transform& t, float to, float d) { return ScaleAxis<1>(t, to, d); }
TweenHandle Tween::ScaleZ(Transform& t, float to, float d) { return ScaleAxis<2>(t, to, d); }
TweenHandle Tween::AnchorPosX(RectTransform& t, float to, float d) {
  return AnchorAxis<0>(t, to, d);
}
TweenHandle Tween::AnchorPosY(RectTransform& t, float to, float d) {
  return AnchorAxis<1>(t, to, d);
}

TweenHandle Tween::AnchorPos(RectTransform& t, Vector2 to, float duration) {
  RectTransform* p = &t;
  return On(t, Make<Vector2>([p] { return p->anchoredPosition(); },
                             [p](Vector2 v) { p->SetAnchoredPosition(v); }, to, duration));
}
TweenHandle Tween::Scale(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return On(t, Make<Vector3>([p] { return p->localScale(); },
                             [p](Vector3 v) { p->SetLocalScale(v); }, to, duration));
}
TweenHandle Tween::Scale(Transform& t, float to, float duration) {
  return Scale(t, Vector3{to, to, to}, duration);
}
TweenHandle Tween::Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  // The last argument picks world or local space for both the reading in Startup and the writing
  // in Apply.
  return On(t, std::make_shared<tween_detail::RotateTween>(&t, euler, duration, mode, false));
}
TweenHandle Tween::LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  return On(t, std::make_shared<tween_detail::RotateTween>(&t, euler, duration, mode, true));
}
TweenHandle Tween::Path(Transform& t, std::vector<Vector3> waypoints, float duration,
                        PathType type) {
  // Waypoints need not include the current position; Startup puts it first.
  return On(t, std::make_shared<tween_detail::PathTween>(&t, std::move(waypoints), duration, type,
                                                         false));
}
TweenHandle Tween::LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                             PathType type) {
  return On(
      t, std::make_shared<tween_detail::PathTween>(&t, std::move(waypoints), duration, type, true));
}

// Tweens alpha alone. Each write fetches the current colour first, so red, green and blue changes
// made during the fade survive. No target is attached; a caller that wants one sets it on the
// handle, as TweenAnimation does.
TweenHandle Tween::Fade(std::function<Color()> getter, std::function<void(Color)> setter,
                        float to_alpha, float duration) {
  auto get = [getter] { return getter ? getter().a : 0.f; };
  auto set = [getter, setter](float a) {
    if (!getter || !setter) return;
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return Add(Make<float>(get, set, to_alpha, duration));
}
// Blends all four channels and writes them together, so it overrides alpha as well, unlike Fade.
TweenHandle Tween::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                           Color to, float duration) {
  return Add(Make<Color>(std::move(getter), std::move(setter), to, duration));
}
// The start is a captured constant, so nothing is read back from the caller. If the tween is made
// relative, `to` counts from it: 2 and 3 end at 5.
TweenHandle Tween::Value(float from, float to, float duration,
                         std::function<void(float)> on_value) {
  return Add(Make<float>([from] { return from; }, std::move(on_value), to, duration));
}
// Steps are rounded to whole numbers: from 0 to 10, progress 0.26 gives 2.6 and passes 3.
TweenHandle Tween::Value(int from, int to, float duration, std::function<void(int)> on_value) {
  return Add(Make<int>([from] { return from; }, std::move(on_value), to, duration));
}
// Uses a bare TweenCore, whose Apply does nothing and whose duration stays 0, so the delay is its
// entire length and `fn` is its completion callback. Negative delays count as 0.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  auto core = std::make_shared<TweenCore>();
  core->delay = std::max(0.f, delay);
  core->unscaled = unscaled;
  core->ease = Ease::Linear;
  core->on_complete = std::move(fn);
  return Add(std::move(core));
}

}  // namespace engine
