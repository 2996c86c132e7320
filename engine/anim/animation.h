#pragma once
// A single-clip player: clips by name, one playing at a time.
// Play(name) starts a clip from its beginning; a non-looping clip stops at
// its end (holding its last pose); a looping one goes on until Stop. Events
// fire as in the Animator.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

class Animation : public Behaviour {
 public:
  AnimationClipPtr clip;                // the default clip
  std::vector<AnimationClipPtr> clips;  // the clips it can play by name
  bool playAutomatically = true;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  void AddClip(AnimationClipPtr c);
  AnimationClipPtr GetClip(std::string_view name) const;
  // The default clip; false when there is none.
  bool Play();
  // False (with a logged warning) when no clip has that name.
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  double time() const { return time_; }

  void Advance(double dt);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AnimationClipPtr playing_;
  double time_ = 0;
  bool fresh_ = false;
};

// The per-engine list of animators and clip players, advanced in the
// Animators phase.
class AnimationSystem : public Service {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  void Update();
  size_t animatorCount() const;

 private:
  Engine& engine_;
  int hook_ = 0;
  std::vector<Animator*> animators_;
  std::vector<Animation*> players_;
  bool dirty_ = false;
};

}  // namespace engine
