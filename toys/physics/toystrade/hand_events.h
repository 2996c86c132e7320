#pragma once
// Toys trade: the hands. Each hand's animations call OnPlayTapEffect when the
// finger taps and OnAnimationDone when the gesture ends (clip events sent to
// the hand's object); the end of a player action hands the turn to the
// computer, the end of a computer action gives it back. The sweeping hands
// push the toys off the table.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/particles.h"

namespace toystrade {

// What both hands do; each side's end of an action is its own.
class HandAnimationEvents : public engine::Behaviour {
 public:
  static constexpr int kTapClip = 0;
  static constexpr int kDropClip = 1;

  // Authored.
  engine::Ref<engine::ParticleSystem> _tapEffect;
  engine::Ref<engine::AudioSource> _audioSource;
  std::vector<engine::AudioClipPtr> _clips;

  void Awake() override;
  // A toy put down by this hand: spawned, with the drop sound.
  void OnDropItem();
  void OnPlayTapEffect();
  virtual void OnAnimationDone() = 0;

 protected:
  // Clears the gesture parameters of the hand's animator once a gesture has ended.
  static void ResetGesture(engine::Animator* hand);

 private:
  void PlayClip(int index);
};

class PlayerHandAnimationEvents : public HandAnimationEvents {
 public:
  static PlayerHandAnimationEvents* instance() { return instance_.get(); }
  void Awake() override;
  // The end of every player action.
  void OnAnimationDone() override;

 private:
  static inline engine::Ref<PlayerHandAnimationEvents> instance_;
};

class OpponentHandAnimationEvents : public HandAnimationEvents {
 public:
  static OpponentHandAnimationEvents* instance() { return instance_.get(); }
  void Awake() override;
  // The end of every computer action.
  void OnAnimationDone() override;

 private:
  static inline engine::Ref<OpponentHandAnimationEvents> instance_;
};

// On each sweeping hand's trigger: pushes the toys it meets along its right.
class pullhand : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  static constexpr const char* kToyTag = "Objects";
  static constexpr float kPushForce = 1000;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace toystrade
