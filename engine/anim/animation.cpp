/*
 * Plays one clip at a time on a game object and drives both these players and the animators from a
 * single per-frame hook. Play picks a clip and rewinds the clock; each Advance then moves the
 * clock, fires the events passed over, poses the object and drops a finished clip. Components join
 * the system's lists when enabled and leave them when disabled or destroyed. Event handlers can
 * stop, restart or destroy the player in mid-step, so state is checked again after each one.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {

// ---- Animation --------------------------------------------------------------

void Animation::AddClip(AnimationClipPtr c) {
  if (c) clips.push_back(std::move(c));
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
  // The default clip wins over an entry in clips that has the same name.
  if (clip && clip->name == name) return clip;
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

bool Animation::Play() {
  if (!clip) return false;
  playing_ = clip;
  time_ = 0;
  fresh_ = true;
  return true;
}

bool Animation::Play(std::string_view name) {
  AnimationClipPtr c = GetClip(name);
  if (!c) {
    Log::Warningf("Animation.Play: no clip named '", name, "' on ", this->name());
    return false;
  }
  playing_ = std::move(c);
  time_ = 0;
  fresh_ = true;
  return true;
}

void Animation::Stop() { playing_.reset(); }

void Animation::Stop(std::string_view name) {
  if (playing_ && playing_->name == name) playing_.reset();
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ && playing_->name == name;
}

void Animation::Advance(double dt) {
  if (!playing_) return;
  // A second shared reference keeps the clip alive while its events are walked, even if a handler
  // calls Stop or Play.
  AnimationClipPtr c = playing_;
  double prev = time_;
  double now = prev + std::max(0.0, dt);
  bool fresh = fresh_;
  // Stored before the events fire, so a handler that restarts the same clip can be noticed: time_
  // is then 0 and no longer equals now.
  time_ = now;
  fresh_ = false;
  Ref<Animation> self(this);
  bool moved_on = false;
  c->ForEachEvent(prev, now, fresh, [&](const AnimationEvent& e) {
    gameObject().SendMessage(e.functionName, e.parameter, SendMessageOptions::DontRequireReceiver);
    // self comes first because the other members must not be read once a handler has destroyed
    // this component.
    if (self && playing_ == c && time_ == now) return true;
    moved_on = true;
    return false;
  });
  if (!self || moved_on) return;
  // Posing comes before the stop below, so a clip of length 1.0 that steps from 0.98 to 1.03 still
  // gets its final pose.
  c->Sample(gameObject(), c->ClipTime(now));
  if (self && playing_ == c && !c->loop && now >= c->length) playing_.reset();
}

void Animation::Start() {
  // A clip already started by an earlier Play call is left running.
  if (playAutomatically && clip && !playing_) Play();
}

void Animation::OnEnable() { gameObject().engine().GetService<AnimationSystem>().Add(this); }

void Animation::OnDisable() {
  if (auto* s = gameObject().engine().FindService<AnimationSystem>()) s->Remove(this);
}

void Animation::OnDestroy() {
  if (auto* s = gameObject().engine().FindService<AnimationSystem>()) s->Remove(this);
}

// ---- AnimationSystem --------------------------------------------------------

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Animators, [this] { Update(); });
}

// The hook captures this, so it must not outlive the system.
AnimationSystem::~AnimationSystem() { engine_.RemoveHook(hook_); }

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
    animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) {
  // The slot is nulled and not erased, because Remove can be called by an event handler while
  // Update is walking the list, and erasing would shift entries under its index.
  for (auto& p : animators_)
    if (p == a) {
      p = nullptr;
      dirty_ = true;
    }
}
void AnimationSystem::Add(Animation* a) {
  if (std::find(players_.begin(), players_.end(), a) == players_.end()) players_.push_back(a);
}
void AnimationSystem::Remove(Animation* a) {
  for (auto& p : players_)
    if (p == a) {
      p = nullptr;
      dirty_ = true;
    }
}

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                           [](Animator* a) { return a != nullptr; }));
}

void AnimationSystem::Update() {
  const TimeState& t = engine_.time();
  double scaled = t.frame_delta, unscaled = t.unscaledDeltaTime;
  // The count is taken once, so an animator added during the pass waits for the next frame.
  // Indexing survives the reallocation that such an addition may cause.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  for (size_t i = 0, n = players_.size(); i < n; ++i) {
    Animation* a = players_[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  // Empty slots are squeezed out only after both loops have finished with their indices.
  if (dirty_) {
    std::erase(animators_, nullptr);
    std::erase(players_, nullptr);
    dirty_ = false;
  }
}

}  // namespace engine
