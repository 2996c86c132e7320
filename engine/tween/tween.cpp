// Tweens: the timeline of one tween, handles, control by target and id, and the
// manager that runs them each frame. Sequences are in sequence.cpp, the kinds of
// tween and their factories in tween_factories.cpp.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace tween_detail {

namespace {
// Stands for the length of an endless tween, so arithmetic on spans needs no special case for it.
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// Playing time of all loops without the delay: a duration of 0.5 with 3 loops gives 1.5. A
// negative loop count means endless.
double TweenCore::Span() const {
  if (loops < 0) return kInf;
  return static_cast<double>(duration) * static_cast<double>(loops);
}

// Input to a custom ease is held to 0..1, but its result is not, so it may overshoot. An empty
// custom function acts as linear, and so does an unset ease on a sequence.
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

// Runs an optional callback and reports whether the tween survived it. Callers stop on false,
// because user code may have killed the tween in the middle of a step.
bool TweenCore::Fire(const std::function<void()>& fn) {
  if (killed) return false;
  if (fn) {
    std::function<void()> call = fn;  // the callback may replace itself
    call();
  }
  return !killed;
}

// Does not run on_kill; callers that want it must call it themselves. The flag is set before the
// children are killed, so a nested call returns at once.
void TweenCore::MarkKilled() {
  if (killed) return;
  killed = true;
  playing = false;
  KillChildren();
}

// Runs the start-up once. On false nothing is marked as started, and the caller is expected to
// kill the tween.
bool TweenCore::EnsureStarted() {
  if (started) return true;
  if (TargetLost()) return false;
  if (!Startup()) return false;
  started = true;
  // Until this point duration holds a speed. The distance is asked for only after Startup() has
  // succeeded: 10 units at a speed of 4 become 2.5 seconds. A speed of zero or less gives duration
  // 0, which Render treats as finished at once. Clearing the flag prevents a second conversion.
  if (speed_based) {
    float speed = duration;
    float distance = Distance();
    duration = speed > 0.f ? distance / speed : 0.f;
    speed_based = false;
  }
  return true;
}

// Puts the tween at elapsed time e, which includes the delay, then fires the callbacks due there.
// at_end and at_start force the exact end or start, whatever rounding did to e. Any callback may
// kill the tween, so each Fire result is checked before more state is touched.
void TweenCore::Render(double e, bool at_end, bool at_start) {
  if (killed) return;
  if (TargetLost()) {  // stops silently: the setters must not touch a dead target
    MarkKilled();
    return;
  }
  if (!started) {
    // During the delay only the time is recorded, so start values are not read yet. Forced
    // completion skips the wait.
    if (e < delay && !at_end) {
      elapsed = e;
      return;
    }
    if (!EnsureStarted()) {
      MarkKilled();
      return;
    }
  }
  // Kept apart from started because From() starts the tween early without running on_start, which
  // is still owed at the first render.
  if (!start_fired) {
    start_fired = true;
    if (!Fire(on_start)) return;
  }
  // The end is read after start-up because a speed-based tween gets its real duration there. Its
  // caller could not know that e was already past the end, so that is decided here.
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
    // Completion lands on the last loop, counted from zero, at full progress. With 2 yoyo loops
    // that is loop 1, whose reversed progress is 0, so the tween ends on its start value.
    loop = loops > 0 ? loops - 1 : 0;
    t = 1.0;
    if (!at_end && d <= 0 && loops < 0) loop = 0;
  } else {
    // With duration 2 and 5 seconds played, q is 2.5, giving loop 2 and t 0.5. The cap keeps the
    // cast within int range when the duration is tiny.
    double q = std::min(p / d, 1e9);
    loop = static_cast<int>(std::floor(q));
    t = std::clamp((p - loop * d) / d, 0.0, 1.0);
    // Division can round up to the loop count just before the end; this holds the tween on its
    // last loop instead of starting one too many.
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
    // The eased fraction becomes seconds within one loop of the timeline. Children run their own
    // callbacks in this call, so the sequence may be dead afterwards.
    RenderTimeline(loop, eased * d);
    if (killed) return;
  } else {
    Apply(EaseValue(static_cast<float>(lt)), loop);
  }
  if (!Fire(on_update)) return;
  // A long frame can cross several loops, and each one gets its own step callback: going from 0
  // completed loops to loop 3 fires three times. Playing backward only lowers the count, without
  // callbacks.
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
    // The state is settled before on_complete, so the callback already sees a finished tween.
    complete = true;
    playing = false;
    if (!Fire(on_complete)) return;
    if (auto_kill && !killed) {
      MarkKilled();
      // Called directly because Fire refuses to run anything once the tween is killed.
      if (on_kill) on_kill();
    }
  } else if (at_start) {
    // Reaching the start stops the tween but does not kill it, even with auto_kill set.
    playing = false;
    Fire(on_rewind);
  }
}

}  // namespace tween_detail

using tween_detail::TweenCore;

namespace {

TweenManager& Manager() { return Engine::Current().GetService<TweenManager>(); }

// Time is derived from an anchor, not summed per frame, so frame errors don't build up. Anchored
// at 1.0 on clock 10 and playing backward, clock 10.4 gives 0.6. Paused tweens and children of a
// sequence report their stored time. Before the start there is no upper limit, since duration may
// still be a speed.
double CurrentElapsed(const TweenCore& c) {
  if (!c.playing || !c.manager || c.parent) return c.elapsed;
  double now = c.manager->Clock(c.unscaled);
  double e = c.anchor_elapsed + c.dir * (now - c.anchor_clock);
  double end = c.started ? c.EndElapsed() : std::numeric_limits<double>::infinity();
  return std::clamp(e, 0.0, end);
}

// Makes the given elapsed time correspond to the present clock reading. Needed whenever direction,
// clock or play state changes, or the next frame would jump.
void Reanchor(TweenCore& c, double elapsed) {
  c.anchor_elapsed = elapsed;
  c.anchor_clock = c.manager ? c.manager->Clock(c.unscaled) : 0.0;
}

// Endless tweens have no end to go to, and children are driven by their sequence. Direction is set
// forward because Render counts finished loops only that way. The time passed for an unstarted
// tween is provisional: at_end makes Render recompute it after start-up.
void CompleteCore(TweenCore& c) {
  if (c.killed || c.loops < 0 || c.parent) return;
  c.dir = 1;
  c.Render(c.started ? c.EndElapsed() : c.delay + c.Span(), true, false);
}

void KillCore(TweenCore& c, bool complete) {
  if (c.killed) return;
  if (complete && !c.complete) CompleteCore(c);
  // Completing may have auto-killed the tween and run on_kill already; this keeps it from running
  // twice.
  if (c.killed) return;
  c.MarkKilled();
  if (c.on_kill) {
    std::function<void()> fn = c.on_kill;
    fn();
  }
}

void PauseCore(TweenCore& c) {
  if (c.parent || !c.playing) return;
  // Must come before playing is cleared, because CurrentElapsed follows the clock only while the
  // tween plays.
  c.anchor_elapsed = CurrentElapsed(c);
  c.playing = false;
}

void PlayCore(TweenCore& c) {
  if (c.parent || c.playing || c.killed) return;
  if (c.dir > 0 && c.complete) return;
  // Only the clock side of the anchor moves, so paused time doesn't count: paused at 0.8 and
  // resumed on clock 9, the tween continues from 0.8 there.
  Reanchor(c, c.anchor_elapsed);
  c.playing = true;
}

}  // namespace

// ---- TweenHandle ------------------------------------------------------------

#define CG_CORE_OR_RETURN(ret)                 \
  std::shared_ptr<TweenCore> c = core_.lock(); \
  if (!c || c->killed) return ret

// As in the other setters, the lock from the macro keeps the core alive for the whole call, and an
// inactive handle is returned unchanged so chains still work.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  CG_CORE_OR_RETURN(*this);
  c->ease = ease;
  return *this;
}
// The single number goes to amplitude for the elastic eases and to overshoot for the rest; the
// other parameters keep their values.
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
  // Stored in both places so the value counts whichever parameter the chosen ease reads.
  c->ease_params.overshoot = amplitude;
  c->ease_params.period = period;
  return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  CG_CORE_OR_RETURN(*this);
  float start = curve.startTime(), span = curve.endTime() - curve.startTime();
  c->ease = Ease::Custom;
  // Progress 0..1 is stretched over the key range: with keys from 2 to 6, t 0.25 reads the curve
  // at 3. The curve is captured by copy, so the caller's may go away.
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
  // Any negative count is stored as -1, and 0 becomes a single play.
  c->loops = loops < 0 ? -1 : std::max(loops, 1);
  c->loop_type = type;
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  CG_CORE_OR_RETURN(*this);
  if (c->unscaled == unscaled) return *this;
  // Elapsed time is read on the old clock and anchored again on the new one. The two clocks can
  // differ widely, and mixing them would make the tween jump.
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
  // The raw pointer is for matching in calls such as Kill(target). Those also test target itself,
  // so an address alone is not enough for a match.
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
// Starts the tween right away, so delay, loops, relative and speed-based settings must be made
// before this call; later ones are ignored. Sequences are left alone.
TweenHandle& TweenHandle::From() {
  CG_CORE_OR_RETURN(*this);
  if (c->started || c->IsSequence()) return *this;
  c->from = true;
  if (!c->EnsureStarted()) {
    c->MarkKilled();
    return *this;
  }
  // Shows the first value now instead of at the next frame.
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
// Runs on an explicit kill and on auto-kill, but not when the target is lost or start-up fails.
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
  // Read before dir changes, because the formula in CurrentElapsed depends on the direction.
  double e = CurrentElapsed(*c);
  c->dir = 1;
  Reanchor(*c, e);
  c->playing = true;
}
void TweenHandle::PlayBackward() {
  CG_CORE_OR_RETURN();
  if (c->parent) return;
  // A finished tween that was kept alive plays back from its exact end.
  double e = c->complete ? c->EndElapsed() : CurrentElapsed(*c);
  c->complete = false;
  c->dir = -1;
  Reanchor(*c, e);
  // A tween that hasn't started has no progress to play back, so it stays stopped.
  c->playing = c->started;
}
// Puts the first values back at once, without reading start values again. on_start doesn't run a
// second time, since start_fired is left set.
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
  // Skipping the delay means starting with it already elapsed: a delay of 0.5 gives elapsed 0.5
  // and no playing time. A tween that hasn't started waits out its delay either way.
  double e = include_delay || !c->started ? 0.0 : c->delay;
  c->elapsed = e;
  Reanchor(*c, e);
  c->playing = true;
}
// Borrows the reset from Restart, then stops the clock again. on_rewind isn't run here; it belongs
// to playing backward to the start.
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
  // A child counts as playing only if every sequence around it is playing too.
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
  // Before a speed-based tween starts, the stored duration is still its speed.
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
// The pointer leads into the core, which the handle doesn't keep alive, so use it at once and
// don't store it.
const std::string* TweenHandle::id() const {
  auto c = core_.lock();
  return c && c->has_id ? &c->id : nullptr;
}

// ---- Control by target and id ---------------------------------------------

TweenHandle Tween::Add(std::shared_ptr<TweenCore> core) { return Manager().Add(std::move(core)); }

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
// Counts matches with an action that does nothing. Unless playing_only is set, paused tweens and
// finished ones kept alive count as well.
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
  // The hook captures this, so it must go before the members do.
  engine_.RemoveHook(hook_);
  // A core can outlive the list if someone holds a shared pointer to it; the clock helpers check
  // for a null manager.
  for (auto& c : tweens_) c->manager = nullptr;
}

double TweenManager::Clock(bool unscaled) const {
  const TimeState& t = engine_.time();
  return unscaled ? t.unscaledTime : t.time;
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenCore> core) {
  core->manager = this;
  // Time zero is the moment of adding, not the first update.
  core->anchor_elapsed = 0;
  core->anchor_clock = Clock(core->unscaled);
  tweens_.push_back(core);
  return TweenHandle(core);
}

void TweenManager::Detach(TweenCore& core) {
  // Only marked here, because this may happen while Update is walking the list; Compact removes it
  // later.
  core.detached = true;
  dirty_ = true;
}

// Both clocks are read once so all tweens in a pass see the same moment. updating_ is a depth
// count: callbacks could lead to a nested update, and only the outermost may compact the list,
// which keeps indices and raw pointers valid.
void TweenManager::Update() {
  ++updating_;
  const TimeState& time = engine_.time();
  double scaled = time.time, unscaled = time.unscaledTime;
  // Tweens added by callbacks during the pass lie beyond this count and first run in the next one.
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
      // An unstarted speed-based tween has no known end yet; Render checks for it after start-up.
      double end = (c->speed_based && !c->started) ? std::numeric_limits<double>::infinity()
                                                   : c->EndElapsed();
      // The end is compared as a clock time, not as elapsed time. Anchored at 0.2 on clock 10 with
      // end 1.2, the tween finishes at clock 11. For a fresh tween this is creation time plus
      // length, the same sum as a wait begun at that moment, so rounding doesn't split them across
      // frames.
      bool at_end = std::isfinite(end) && now >= c->anchor_clock + (end - c->anchor_elapsed);
      c->Render(at_end ? end : c->anchor_elapsed + (now - c->anchor_clock), at_end, false);
    } else {
      // Backward play stops at the end of the delay: from 2.0 on clock 10 with delay 0.5, it
      // arrives at clock 11.5. The minimum covers a tween still inside its delay, which is at its
      // start already.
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

// Walks by index and checks the size each time, because kill callbacks may add tweens and move the
// list's storage. The shared pointer copy keeps the current one alive. Dead entries stay until the
// next Update compacts them.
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
    // The action may finish an auto-killed tween, which then has to be swept out.
    if (c->killed) dirty_ = true;
  }
  return count;
}

// Skips entries that are dead or detached but not yet compacted; paused tweens still count.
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
