#pragma once
// The balloon pump: each press of the pump button inflates the selected
// balloon a step; the press that finds it at its size limit bursts it, and it
// shows again at its first size. Nine skins, all but the first unlocked by a
// rewarded ad; choosing one reloads the scene. Every third burst arms the
// countdown to the "BalloonPumping_GamePlay" interstitial, counted across
// those reloads.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"

namespace toys::balloons {

class balloonPumping : public engine::Behaviour {
 public:
  balloonPumping();

  // The pump of the loaded scene (set on creation).
  static inline engine::Ref<balloonPumping> Instance;

  // Authored: the balloons by id (only the selected one shown), their burst
  // effects, and per id the local x scale at which a press bursts it and the
  // step a press adds to x and y.
  std::vector<engine::Ref<engine::GameObject>> balloons;
  std::vector<engine::Ref<engine::ParticleSystem>> balloonBlastParticles;
  std::vector<float> burstScale;
  std::vector<float> growStep;
  engine::Ref<engine::AudioSource> balloonFillingSound, balloonBlastSound;
  // Per id: the watch-ad badge of a locked skin's button and the selection mark.
  std::vector<engine::Ref<engine::GameObject>> AdIcons, SelectedIcons;
  engine::Ref<engine::GameObject> tutorialHand;
  // The counted countdown (bursts); its pop-up, seconds label and times are authored.
  shell::GameplayAdCountdown adCountdown;
  // The skin unlock by rewarded ad.
  shell::RewardedItemUnlock unlock{*this};

  // Each balloon's local scale as authored, captured on creation.
  std::vector<engine::Vector3> balloonSizes;
  int _balloonIndex = 0;
  int index = 0;  // pump presses counted for the tutorial
  // The skin waiting for its rewarded ad.
  int BalloonId() const { return unlock.rememberedIndex; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The pump button's click; `obj` is the button's own object.
  void fillTheBalloon(engine::GameObject* obj);
  // The skin buttons' click (id 0 to 8).
  void ChangeBalloon(int balloonIndex);
  // The reward of the skin's rewarded ad.
  void UnlockBaloon();
  // Counts one burst towards the interstitial.
  void LoadAdGamePlay();
  // The back key: the scene "Menu" (not in this build, so the player goes home).
  void loadNextScene();

  bool isLoadAd() const { return adCountdown.isLoadAd(); }
  int adCount() const { return adCountdown.adCount(); }

 private:
  // Re-enables the pump button after 0.25 s.
  engine::Routine fun(engine::Ref<engine::GameObject> obj);
  void Burst(int b);
  // The selected skin from the progress store (0 when it names no balloon).
  int StoredBalloon() const;
  bool ValidBalloon(int id) const;
  void ApplySkin(int id);
};

}  // namespace toys::balloons
