#pragma once
// The pen: a press on the pen's own collider lowers it (ink trail on, the ink
// particles restarted, the pen-on click) or lifts it (trail off, pen-off
// click). Every press counts towards the "LampButton_GamePlay" interstitial
// (30 taps arm it); the count is the pen's own, kept for the run.
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/renderer.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::pen {

class touchonoffpen : public engine::Behaviour {
 public:
  touchonoffpen();

  engine::Ref<engine::Animator> anim;  // "up" / "down"
  engine::Ref<engine::TrailRenderer> tr;
  engine::Ref<engine::GameObject> particle;
  engine::Ref<engine::AudioSource> adsourc;
  engine::AudioClipPtr penon, penoff;
  engine::Ray ray;
  engine::RaycastHit hit;
  // The counted countdown; its pop-up and times are authored.
  shell::GameplayAdCountdown adCountdown;

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

  void Start() override;
  void Update() override;
  // One press on the pen.
  void Press();

 private:
  bool HitsPen() const;
};

}  // namespace toys::pen
