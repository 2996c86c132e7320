#pragma once
// The slime toy's controller: the progress bar filled while the screen is
// touched (with a completion effect once per skin), the vibration pattern of
// each skin, the skins (look, spring and damping) unlocked by rewarded ads,
// and the gameplay-ad countdown.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"

namespace slime {

// The vibration step of a skin: how long to vibrate and how long to wait.
struct VibrationStep {
  int64_t milliseconds = 0;
  float wait = 0;
};

class gamePlaySctipt : public engine::Behaviour {
 public:
  static inline engine::Ref<gamePlaySctipt> instance;

  // The step of skin `index`; false for an index with no pattern (outside 0-16).
  static bool VibrationFor(int index, VibrationStep& out);

  engine::Ref<engine::Image> slider;
  engine::Vector2 touchDeltaPosition;        // not read
  float touchSpeed = 0;                      // not read
  std::vector<engine::SpritePtr> levelBars;  // not read
  std::vector<int64_t> pattern;              // not read
  // The fill amount written to the bar while touching (the scene drives it).
  float sliderCurrentValue = 0;
  engine::MaterialPtr material;
  engine::MaterialPtr skyboxMaterial;
  std::vector<engine::TexturePtr> textures;
  std::vector<float> springForces;
  std::vector<float> dampingForces;
  bool isbarCompleted = false;
  engine::Ref<engine::ParticleSystem> completionParticles;
  int _textureIndex = 0;
  bool _isVibrate = false;
  std::vector<engine::Ref<engine::GameObject>> AdIcons;
  shell::GameplayAdCountdown countdown;
  int SlimId = 0;
  // How long the device's own vibration at the bar's completion lasts.
  int64_t completionVibrationMs = 400;

  gamePlaySctipt();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Skin buttons: a locked skin asks for a rewarded ad, an unlocked one is applied.
  void ChangeSlim(int slimIndex);
  // The reward of a locked skin: stores its flag and applies it.
  void UnlockSlim();
  // Skin, spring, damping and textures of skin `index`; re-arms the bar's effect.
  void applyTextureFun(int index);
  // The vibration switch.
  void btnVibrate();
  engine::Routine vibrateFun_IOS();

  int skinCount() const;

 private:
  engine::Routine VibrationRoutine();
  shell::RewardedItemUnlock unlock_;
};

// The slime scene's vibration switch.
class StressReducerManager : public engine::Behaviour {
 public:
  static inline engine::Ref<StressReducerManager> instance;
  engine::Ref<engine::GameObject> MotivationalPop;  // not read
  std::vector<std::string> MotiQoutes;              // not read
  bool _canVibrate = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace slime
