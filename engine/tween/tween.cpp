#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace tween_detail {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

double TweenCore::Span() const {
  if (loops < 0) return kInf;
  return static_cast<double>(duration) * static_cast<double>(loops);
}

float TweenCore::EaseValue(float t) const {
  if (ease == Ease::Custom) {
    if (!custom_ease) return t;
    if (t <= 0.f) return custom_ease(0.f);
    if (t >= 1.f) return custom_ease(1.f);
    return custom_ease(t);
  }
  if (ease == Ease::Unset && IsSequence()) return EvaluateEase(Ease::Linear, t);
  return EvaluateEase(ease, t, ease_params);
}

bool TweenCore::Fire(const std::function<void()>& fn) {
  if (killed) return false;
  if (fn) {
    std::function<void()> call = fn;  // the callback may replace itself
    call();
  }
  return !killed;
}

void TweenCore::MarkKilled() {
  if (killed) return;
  killed = true;
  playing = false;
  KillChildren();
}

bool TweenCore::EnsureStarted() {
  if (started) return true;
  if (TargetLost()) return false;
  if (!Startup()) return false;
  started = true;
  if (speed_based) {
    float speed = duration;
    float distance = Distance();
    duration = speed > 0.f ? distance / speed : 0.f;
    speed_based = false;
  }
  return true;
}

void TweenCore::Render(double e, bool at_end, bool at_start) {
  if (killed) return;
  if (TargetLost()) {  // stops silently: the setters must not touch a dead target
    MarkKilled();
    return;
  }
  if (!started) {
    if (e < delay && !at_end) {
      elapsed = e;
      return;
    }
    if (!EnsureStarted()) {
      MarkKilled();
      return;
    }
  }
  if (!start_fired) {
    start_fired = true;
    if (!Fire(on_start)) return;
  }
  double end = EndElapsed();
  if (!at_end && !at_start && dir > 0 && e >= end) at_end = true;
  if (at_end) e = end;
  elapsed = e;

  double p = std::max(0.0, e - static_cast<double>(delay));
  double d = duration;
  int loop = 0;
  double t = 1.0;
  if (at_start) {
    t = 0.0;
  } else if (at_end || d <= 0) {
    loop = loops > 0 ? loops - 1 : 0;
    t = 1.0;
    if (!at_end && d <= 0 && loops < 0) loop = 0;
  } else {
    double q = std::min(p / d, 1e9);
    loop = static_cast<int>(std::floor(q));
    t = std::clamp((p - loop * d) / d, 0.0, 1.0);
    if (loops > 0 && loop >= loops) {
      loop = loops - 1;
      t = 1.0;
    }
  }
  bool back_leg = loop_type == LoopType::Yoyo && (loop % 2) == 1;
  double lt = back_leg ? 1.0 - t : t;
  if (IsSequence()) {
    // The timeline keeps double precision unless it is eased.
    bool linear = ease == Ease::Unset || ease == Ease::Linear;
    double eased = linear ? lt : static_cast<double>(EaseValue(static_cast<float>(lt)));
    RenderTimeline(loop, eased * d);
    if (killed) return;
  } else {
    Apply(EaseValue(static_cast<float>(lt)), loop);
  }
  if (!Fire(on_update)) return;
  if (dir > 0) {
    int done = at_end ? std::max(loops, 1) : loop;
    while (completed_loops < done) {
      ++completed_loops;
      if (!Fire(on_step)) return;
    }
  } else {
    completed_loops = std::min(completed_loops, loop);
  }
  if (at_end) {
    complete = true;
    playing = false;
    if (!Fire(on_complete)) return;
    if (auto_kill && !killed) {
      MarkKilled();
      if (on_kill) on_kill();
    }
  } else if (at_start) {
    playing = false;
    Fire(on_rewind);
  }
}

// ---- Sequences --------------------------------------------------------------

class SequenceCore : public TweenCore {
 public:
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    int order;
  };

  bool IsSequence() const override { return true; }

  void Add(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    double length = tween ? tween->EndElapsed() : 0.0;
    entries_.push_back({at, std::move(tween), std::move(callback), next_order_++});
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    duration = static_cast<float>(std::max<double>(duration, at + length));
  }
  void Shift(double by) {
    for (Entry& e : entries_) e.at += by;
    duration = static_cast<float>(duration + by);
  }
  double last_start = 0;

  // `loop` and `pos` (timeline seconds within the loop) come from Render.
  void RenderTimeline(int loop, double pos) override {
    double d = duration;
    if (loop != cur_loop_) {
      bool prev_forward = !(loop_type == LoopType::Yoyo && cur_loop_ % 2 == 1);
      Pass(cur_pos_, prev_forward ? d : 0.0);
      if (killed) return;
      if (loop_type != LoopType::Yoyo) ResetChildren();
      cur_pos_ = (loop_type == LoopType::Yoyo && loop % 2 == 1) ? d : 0.0;
      cur_loop_ = loop;
      fresh_ = loop_type != LoopType::Yoyo || loop % 2 == 0;
    }
    Pass(cur_pos_, pos);
    cur_pos_ = pos;
  }

  void ResetChildren() override {
    // Latest first, so that the earliest start values win on a shared target.
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (!e.tween || e.tween->killed) continue;
      TweenCore& c = *e.tween;
      if (c.started && !c.TargetLost()) c.Apply(0.f, 0);
      c.complete = false;
      c.completed_loops = 0;
      c.elapsed = 0;
    }
    fresh_ = true;
  }

  void KillChildren() override {
    for (Entry& e : entries_)
      if (e.tween) e.tween->MarkKilled();
  }

 private:
  void Pass(double from, double to) {
    bool forward = to >= from;
    if (forward) {
      for (size_t i = 0; i < entries_.size() && !killed; ++i) Visit(entries_[i], from, to, true);
    } else {
      for (size_t i = entries_.size(); i-- > 0 && !killed;) Visit(entries_[i], from, to, false);
    }
    fresh_ = false;
  }

  void Visit(Entry& e, double from, double to, bool forward) {
    if (!e.tween) {
      if (!forward) return;
      bool hit = fresh_ ? (from <= e.at && e.at <= to) : (from < e.at && e.at <= to);
      if (hit && e.callback) {
        std::function<void()> fn = e.callback;
        fn();
      }
      return;
    }
    TweenCore& c = *e.tween;
    if (c.killed) return;
    if (c.TargetLost()) {
      c.MarkKilled();
      return;
    }
    double length = c.EndElapsed();
    if (forward) {
      if (to < e.at) return;
      if (c.complete) return;
      double local = to - e.at;
      c.Render(std::min(local, length), local >= length, false);
    } else {
      if (from < e.at && !c.started) return;
      double local = std::clamp(to - e.at, 0.0, length);
      c.complete = false;
      if (c.started) c.Render(local, false, false);
    }
  }

  std::vector<Entry> entries_;
  int next_order_ = 0;
  int cur_loop_ = 0;
  double cur_pos_ = 0;
  bool fresh_ = true;
};

// ---- Transform kinds --------------------------------------------------------

class RotateTween : public TweenCore {
 public:
  RotateTween(Transform* t, Vector3 euler, float seconds, RotateMode mode, bool local)
      : transform_(t), end_(euler), mode_(mode), local_(local) {
    duration = seconds;
  }
  bool Startup() override {
    Vector3 current = local_ ? transform_->localEulerAngles() : transform_->eulerAngles();
    Vector3 end = relative ? current + end_ : end_;
    if (mode_ == RotateMode::Fast && !relative) {
      end = {current.x + mathf::DeltaAngle(current.x, end.x),
             current.y + mathf::DeltaAngle(current.y, end.y),
             current.z + mathf::DeltaAngle(current.z, end.z)};
    }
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
    if (loop > 0 && loop_type == LoopType::Incremental)
      e += (end_ - start_) * static_cast<float>(loop);
    Quaternion q = Quaternion::Euler(e);
    if (local_)
      transform_->SetLocalRotation(q);
    else
      transform_->SetRotation(q);
  }
  float Distance() const override { return (end_ - start_).Magnitude(); }

 private:
  Transform* transform_;
  Vector3 start_{}, end_;
  RotateMode mode_;
  bool local_;
};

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
    for (Vector3 w : waypoints_) pts.push_back(relative ? p0 + w : w);
    if (from) std::reverse(pts.begin(), pts.end());
    samples_.clear();
    if (type_ == PathType::CatmullRom && pts.size() > 2) {
      constexpr int kPerLeg = 16;
      size_t n = pts.size();
      for (size_t i = 0; i + 1 < n; ++i) {
        Vector3 a = i > 0 ? pts[i - 1] : pts[i];
        Vector3 b = pts[i], c = pts[i + 1];
        Vector3 d = i + 2 < n ? pts[i + 2] : pts[i + 1];
        for (int k = 0; k < kPerLeg; ++k) {
          float s = static_cast<float>(k) / kPerLeg, s2 = s * s, s3 = s2 * s;
          samples_.push_back((b * 2.f + (c - a) * s + (a * 2.f - b * 5.f + c * 4.f - d) * s2 +
                              (b * 3.f - a - c * 3.f + d) * s3) *
                             0.5f);
        }
      }
      samples_.push_back(pts.back());
    } else {
      samples_ = pts;
    }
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
  Vector3 At(float t) const {
    if (samples_.empty()) return {};
    if (t <= 0.f || samples_.size() == 1) return samples_.front();
    if (t >= 1.f) return samples_.back();
    float total = lengths_.back();
    if (total <= 0.f) return samples_.back();
    float want = t * total;
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), want);
    size_t i = static_cast<size_t>(it - lengths_.begin());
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

TweenManager& Manager() { return Engine::Current().GetService<TweenManager>(); }

TweenHandle On(Object& target, std::shared_ptr<TweenCore> core) {
  core->target.Reset(&target);
  core->target_ptr = &target;
  core->has_target = true;
  return Tween::Add(std::move(core));
}

template <typename T, typename G, typename S>
std::shared_ptr<TweenCore> Make(G getter, S setter, T to, float duration) {
  return std::make_shared<tween_detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                       std::function<void(T)>(std::move(setter)),
                                                       to, duration);
}

double CurrentElapsed(const TweenCore& c) {
  if (!c.playing || !c.manager || c.parent) return c.elapsed;
  double now = c.manager->Clock(c.unscaled);
  double e = c.anchor_elapsed + c.dir * (now - c.anchor_clock);
  double end = c.started ? c.EndElapsed() : std::numeric_limits<double>::infinity();
  return std::clamp(e, 0.0, end);
}

void Reanchor(TweenCore& c, double elapsed) {
  c.anchor_elapsed = elapsed;
  c.anchor_clock = c.manager ? c.manager->Clock(c.unscaled) : 0.0;
}

void CompleteCore(TweenCore& c) {
  if (c.killed || c.loops < 0 || c.parent) return;
  c.dir = 1;
  c.Render(c.started ? c.EndElapsed() : c.delay + c.Span(), true, false);
}

void KillCore(TweenCore& c, bool complete) {
  if (c.killed) return;
  if (complete && !c.complete) CompleteCore(c);
  if (c.killed) return;
  c.MarkKilled();
  if (c.on_kill) {
    std::function<void()> fn = c.on_kill;
    fn();
  }
}

void PauseCore(TweenCore& c) {
  if (c.parent || !c.playing) return;
  c.anchor_elapsed = CurrentElapsed(c);
  c.playing = false;
}

void PlayCore(TweenCore& c) {
  if (c.parent || c.playing || c.killed) return;
  if (c.dir > 0 && c.complete) return;
  Reanchor(c, c.anchor_elapsed);
  c.playing = true;
}

}  // namespace

// ---- TweenHandle ------------------------------------------------------------

#define CG_CORE_OR_RETURN(ret)                 \
  std::shared_ptr<TweenCore> c = core_.lock(); \
  if (!c || c->killed) return ret

TweenHandle& TweenHandle::SetEase(Ease ease) {
  CG_CORE_OR_RETURN(*this);
  c->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot_or_amplitude) {
  CG_CORE_OR_RETURN(*this);
  c->ease = ease;
  if (ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic)
    c->ease_params.amplitude = overshoot_or_amplitude;
  else
    c->ease_params.overshoot = overshoot_or_amplitude;
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
  CG_CORE_OR_RETURN(*this);
  c->ease = ease;
  c->ease_params.amplitude = amplitude;
  c->ease_params.overshoot = amplitude;
  c->ease_params.period = period;
  return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  CG_CORE_OR_RETURN(*this);
  float start = curve.startTime(), span = curve.endTime() - curve.startTime();
  c->ease = Ease::Custom;
  c->custom_ease = [curve, start, span](float t) {
    return curve.Evaluate(span > 0.f ? start + t * span : start + t);
  };
  return *this;
}
TweenHandle& TweenHandle::SetEase(std::function<float(float)> ease) {
  CG_CORE_OR_RETURN(*this);
  c->ease = Ease::Custom;
  c->custom_ease = std::move(ease);
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  CG_CORE_OR_RETURN(*this);
  if (!c->started) c->delay = std::max(0.f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  CG_CORE_OR_RETURN(*this);
  if (c->started) return *this;
  c->loops = loops < 0 ? -1 : std::max(loops, 1);
  c->loop_type = type;
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  CG_CORE_OR_RETURN(*this);
  if (c->unscaled == unscaled) return *this;
  double e = CurrentElapsed(*c);
  c->unscaled = unscaled;
  if (!c->parent) Reanchor(*c, e);
  return *this;
}
TweenHandle& TweenHandle::SetId(std::string id) {
  CG_CORE_OR_RETURN(*this);
  c->id = std::move(id);
  c->has_id = true;
  return *this;
}
TweenHandle& TweenHandle::SetTarget(Object* target) {
  CG_CORE_OR_RETURN(*this);
  c->target.Reset(target);
  c->target_ptr = target;
  c->has_target = target != nullptr;
  return *this;
}
TweenHandle& TweenHandle::SetLink(Object* owner) {
  CG_CORE_OR_RETURN(*this);
  c->link.Reset(owner);
  c->has_link = owner != nullptr;
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  CG_CORE_OR_RETURN(*this);
  if (!c->started) c->relative = relative;
  return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speed_based) {
  CG_CORE_OR_RETURN(*this);
  if (!c->started) c->speed_based = speed_based;
  return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool auto_kill) {
  CG_CORE_OR_RETURN(*this);
  c->auto_kill = auto_kill;
  return *this;
}
TweenHandle& TweenHandle::From() {
  CG_CORE_OR_RETURN(*this);
  if (c->started || c->IsSequence()) return *this;
  c->from = true;
  if (!c->EnsureStarted()) {
    c->MarkKilled();
    return *this;
  }
  c->Apply(0.f, 0);
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_start = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_update = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_step = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_complete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnRewind(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_rewind = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  CG_CORE_OR_RETURN(*this);
  c->on_kill = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  CG_CORE_OR_RETURN();
  if (c->parent) return;  // a sequence's child lives and dies with it
  KillCore(*c, complete);
}
void TweenHandle::Complete() {
  CG_CORE_OR_RETURN();
  CompleteCore(*c);
}
void TweenHandle::Pause() {
  CG_CORE_OR_RETURN();
  PauseCore(*c);
}
void TweenHandle::Play() {
  CG_CORE_OR_RETURN();
  PlayCore(*c);
}
void TweenHandle::PlayForward() {
  CG_CORE_OR_RETURN();
  if (c->parent || c->complete) return;
  double e = CurrentElapsed(*c);
  c->dir = 1;
  Reanchor(*c, e);
  c->playing = true;
}
void TweenHandle::PlayBackward() {
  CG_CORE_OR_RETURN();
  if (c->parent) return;
  double e = c->complete ? c->EndElapsed() : CurrentElapsed(*c);
  c->complete = false;
  c->dir = -1;
  Reanchor(*c, e);
  c->playing = c->started;
}
void TweenHandle::Restart(bool include_delay) {
  CG_CORE_OR_RETURN();
  if (c->parent) return;
  if (c->started && !c->TargetLost()) {
    if (c->IsSequence())
      c->ResetChildren();
    else
      c->Apply(0.f, 0);
  }
  c->dir = 1;
  c->complete = false;
  c->completed_loops = 0;
  double e = include_delay || !c->started ? 0.0 : c->delay;
  c->elapsed = e;
  Reanchor(*c, e);
  c->playing = true;
}
void TweenHandle::Rewind() {
  CG_CORE_OR_RETURN();
  if (c->parent) return;
  Restart(true);
  c->playing = false;
  c->anchor_elapsed = 0;
}

bool TweenHandle::IsActive() const {
  auto c = core_.lock();
  return c && !c->killed;
}
bool TweenHandle::IsPlaying() const {
  auto c = core_.lock();
  if (!c || c->killed || c->complete) return false;
  for (TweenCore* p = c.get(); p; p = p->parent)
    if (!p->playing || p->killed) return false;
  return true;
}
bool TweenHandle::IsComplete() const {
  auto c = core_.lock();
  return c && c->complete;
}
bool TweenHandle::IsBackwards() const {
  auto c = core_.lock();
  return c && c->dir < 0;
}
float TweenHandle::Duration(bool include_loops) const {
  auto c = core_.lock();
  if (!c) return 0.f;
  if (!include_loops) return c->duration;
  return c->loops < 0 ? -1.f : c->duration * static_cast<float>(c->loops);
}
float TweenHandle::Elapsed(bool include_loops) const {
  auto c = core_.lock();
  if (!c) return 0.f;
  double p = std::max(0.0, CurrentElapsed(*c) - c->delay);
  if (!include_loops && c->duration > 0) p = std::fmod(p, static_cast<double>(c->duration));
  return static_cast<float>(p);
}
int TweenHandle::CompletedLoops() const {
  auto c = core_.lock();
  return c ? c->completed_loops : 0;
}
float TweenHandle::Delay() const {
  auto c = core_.lock();
  return c ? c->delay : 0.f;
}
const std::string* TweenHandle::id() const {
  auto c = core_.lock();
  return c && c->has_id ? &c->id : nullptr;
}

// ---- SequenceHandle ---------------------------------------------------------

namespace {
tween_detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
  if (!c || c->killed || !c->IsSequence()) return nullptr;
  return static_cast<tween_detail::SequenceCore*>(c.get());
}

std::shared_ptr<TweenCore> Adopt(TweenCore& seq, const TweenHandle& tween) {
  std::shared_ptr<TweenCore> child = tween.core();
  if (!child || child->killed) {
    Log::Error("Sequence: the tween to add is no longer active");
    return nullptr;
  }
  if (child->parent || child.get() == &seq) {
    Log::Error("Sequence: the tween to add already belongs to a sequence");
    return nullptr;
  }
  if (child->loops < 0) {
    Log::Warning("Sequence: endless loops inside a sequence play once");
    child->loops = 1;
  }
  if (child->speed_based && !child->started) {
    Log::Warning("Sequence: a speed-based tween inside a sequence uses its speed as a duration");
    child->speed_based = false;
  }
  child->parent = &seq;
  child->auto_kill = false;  // it lives as long as the sequence (loops replay it)
  child->playing = true;
  child->dir = 1;
  child->anchor_elapsed = 0;
  if (child->manager) child->manager->Detach(*child);
  return child;
}
}  // namespace

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    double at = s->duration;
    s->last_start = at;
    s->Add(at, std::move(child), nullptr);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) s->Add(s->last_start, std::move(child), nullptr);
  return *this;
}
SequenceHandle& SequenceHandle::Prepend(TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    s->Shift(child->EndElapsed());
    s->last_start = 0;
    s->Add(0, std::move(child), nullptr);
  }
  return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle tween) {
  auto* s = AsSequence(core_.lock());
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) s->Add(std::max(0.f, at), std::move(child), nullptr);
  return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Add(s->duration, nullptr, std::move(fn));
  return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Add(std::max(0.f, at), nullptr, std::move(fn));
  return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  auto* s = AsSequence(core_.lock());
  if (s) s->duration += std::max(0.f, seconds);
  return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  auto* s = AsSequence(core_.lock());
  if (s) s->Shift(std::max(0.f, seconds));
  return *this;
}

// ---- Factories --------------------------------------------------------------

TweenHandle Tween::Add(std::shared_ptr<TweenCore> core) { return Manager().Add(std::move(core)); }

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
  return On(t, std::make_shared<tween_detail::RotateTween>(&t, euler, duration, mode, false));
}
TweenHandle Tween::LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  return On(t, std::make_shared<tween_detail::RotateTween>(&t, euler, duration, mode, true));
}
TweenHandle Tween::Path(Transform& t, std::vector<Vector3> waypoints, float duration,
                        PathType type) {
  return On(t, std::make_shared<tween_detail::PathTween>(&t, std::move(waypoints), duration, type,
                                                         false));
}
TweenHandle Tween::LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                             PathType type) {
  return On(
      t, std::make_shared<tween_detail::PathTween>(&t, std::move(waypoints), duration, type, true));
}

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
TweenHandle Tween::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                           Color to, float duration) {
  return Add(Make<Color>(std::move(getter), std::move(setter), to, duration));
}
TweenHandle Tween::Value(float from, float to, float duration,
                         std::function<void(float)> on_value) {
  return Add(Make<float>([from] { return from; }, std::move(on_value), to, duration));
}
TweenHandle Tween::Value(int from, int to, float duration, std::function<void(int)> on_value) {
  return Add(Make<int>([from] { return from; }, std::move(on_value), to, duration));
}
TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  auto core = std::make_shared<TweenCore>();
  core->delay = std::max(0.f, delay);
  core->unscaled = unscaled;
  core->ease = Ease::Linear;
  core->on_complete = std::move(fn);
  return Add(std::move(core));
}
SequenceHandle Tween::Sequence() {
  return SequenceHandle(Manager().Add(std::make_shared<tween_detail::SequenceCore>()).core());
}

int Tween::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return Manager().Kill([target](const TweenCore& c) { return c.target_ptr == target && c.target; },
                        complete);
}
int Tween::KillById(std::string_view id, bool complete) {
  return Manager().Kill([id](const TweenCore& c) { return c.has_id && c.id == id; }, complete);
}
int Tween::KillAll(bool complete) {
  return Manager().Kill([](const TweenCore&) { return true; }, complete);
}
int Tween::Complete(const Object* target) {
  if (!target) return 0;
  return Manager().ForEach(
      [target](const TweenCore& c) { return c.target_ptr == target && c.target && !c.complete; },
      [](TweenCore& c) { CompleteCore(c); });
}
int Tween::CompleteById(std::string_view id) {
  return Manager().ForEach(
      [id](const TweenCore& c) { return c.has_id && c.id == id && !c.complete; },
      [](TweenCore& c) { CompleteCore(c); });
}
int Tween::Pause(const Object* target) {
  if (!target) return 0;
  return Manager().ForEach(
      [target](const TweenCore& c) { return c.target_ptr == target && c.target && c.playing; },
      PauseCore);
}
int Tween::Play(const Object* target) {
  if (!target) return 0;
  return Manager().ForEach(
      [target](const TweenCore& c) {
        return c.target_ptr == target && c.target && !c.playing && !c.complete;
      },
      PlayCore);
}
int Tween::PauseAll() {
  return Manager().ForEach([](const TweenCore& c) { return c.playing; }, PauseCore);
}
int Tween::PlayAll() {
  return Manager().ForEach([](const TweenCore& c) { return !c.playing && !c.complete; }, PlayCore);
}
bool Tween::IsTweening(const Object* target, bool playing_only) {
  if (!target) return false;
  return Manager().ForEach(
             [target, playing_only](const TweenCore& c) {
               return c.target_ptr == target && c.target && (!playing_only || c.playing);
             },
             [](TweenCore&) {}) > 0;
}
int Tween::ActiveCount() { return Manager().activeCount(); }
int Tween::PlayingCount() { return Manager().playingCount(); }

// ---- TweenManager -----------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
  engine_.RemoveHook(hook_);
  for (auto& c : tweens_) c->manager = nullptr;
}

double TweenManager::Clock(bool unscaled) const {
  const TimeState& t = engine_.time();
  return unscaled ? t.unscaledTime : t.time;
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenCore> core) {
  core->manager = this;
  core->anchor_elapsed = 0;
  core->anchor_clock = Clock(core->unscaled);
  tweens_.push_back(core);
  return TweenHandle(core);
}

void TweenManager::Detach(TweenCore& core) {
  core.detached = true;
  dirty_ = true;
}

void TweenManager::Update() {
  ++updating_;
  const TimeState& time = engine_.time();
  double scaled = time.time, unscaled = time.unscaledTime;
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = tweens_[i].get();
    if (c->killed || c->detached) {
      dirty_ = true;
      continue;
    }
    if (!c->playing) continue;
    if (c->TargetLost()) {
      c->MarkKilled();
      dirty_ = true;
      continue;
    }
    double now = c->unscaled ? unscaled : scaled;
    if (c->dir > 0) {
      double end = (c->speed_based && !c->started) ? std::numeric_limits<double>::infinity()
                                                   : c->EndElapsed();
      bool at_end = std::isfinite(end) && now >= c->anchor_clock + (end - c->anchor_elapsed);
      c->Render(at_end ? end : c->anchor_elapsed + (now - c->anchor_clock), at_end, false);
    } else {
      double goal = std::min<double>(c->delay, c->anchor_elapsed);
      bool at_start = now >= c->anchor_clock + (c->anchor_elapsed - goal);
      c->Render(at_start ? goal : c->anchor_elapsed - (now - c->anchor_clock), false, at_start);
    }
    if (c->killed) dirty_ = true;
  }
  --updating_;
  if (dirty_ && updating_ == 0) Compact();
}

void TweenManager::Compact() {
  std::erase_if(tweens_,
                [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->detached; });
  dirty_ = false;
}

int TweenManager::Kill(const std::function<bool(const TweenCore&)>& match, bool complete) {
  int count = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<TweenCore> c = tweens_[i];
    if (c->killed || c->detached || !match(*c)) continue;
    ++count;
    KillCore(*c, complete);
    dirty_ = true;
  }
  return count;
}

int TweenManager::ForEach(const std::function<bool(const TweenCore&)>& match,
                          const std::function<void(TweenCore&)>& fn) {
  int count = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<TweenCore> c = tweens_[i];
    if (c->killed || c->detached || !match(*c)) continue;
    ++count;
    fn(*c);
    if (c->killed) dirty_ = true;
  }
  return count;
}

int TweenManager::activeCount() const {
  int n = 0;
  for (auto& c : tweens_) n += !c->killed && !c->detached;
  return n;
}
int TweenManager::playingCount() const {
  int n = 0;
  for (auto& c : tweens_) n += !c->killed && !c->detached && c->playing && !c->complete;
  return n;
}

}  // namespace engine
