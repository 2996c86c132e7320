#pragma once
// The stretch ball: one finger pulls it out like dough, two fingers stretch
// it between them; let go far enough, it flies like a slingshot toward and
// past its rest point, then comes back. Its skins (a resting and a stretched
// look each) are unlocked by rewarded ads.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"
#include "toys/tactile/base/touchable.h"

namespace stretchball {

// One skin of the ball.
struct TextureDataStretch {
  engine::TexturePtr NormalTexture;             // resting look
  engine::TexturePtr DeformAbleTexture;         // stretched look
  engine::Ref<engine::GameObject> adIcons;      // watch-ad badge (optional)
  engine::Ref<engine::GameObject> selectedImg;  // selection mark
};

class StretchBall : public engine::Behaviour {
 public:
  static inline engine::Ref<StretchBall> instance;
  // The scene the skin change reloads.
  static constexpr int kSceneBuildIndex = 30;

  engine::Ref<engine::Transform> palla;  // not read
  engine::Ref<engine::Transform> pallaContainer;
  engine::Ref<engine::Transform> centro;
  engine::Ref<engine::SkinnedMeshRenderer> meshPalla;
  engine::MaterialPtr materiale;
  engine::TexturePtr textureSpaventata, textureDorme;  // not read
  std::vector<TextureDataStretch> _textureData;
  engine::Ref<engine::AudioSource> myAudio;
  float velocitaAllungamento = 0;  // not read
  float potenzaFrizione = 2;
  float maxVelocita = 20;
  float distanzaRitorno = 1;
  float maxTimerRitorno = 0.5f;
  float timerRitorno = 0;
  bool isFliyng = false;
  float allungamento = 0;
  engine::Rigidbody* pallaContainerRigid = nullptr;
  bool isDeforming = false;
  bool toccoOn_0 = false, toccoOn_1 = false;
  engine::Vector3 _posizioneTocco1, _posizioneTocco2;
  int _currentIndex = 0;
  shell::GameplayAdCountdown countdown;
  int unlockStretchIndex = 0;

  StretchBall();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The ball's recognisers' handlers (one per finger, World mode).
  void EntraTocco(const toys::Tocco& tocco);
  void Deforma(const toys::Tocco& tocco);
  void EsciTocco(const toys::Tocco& tocco);
  // Skin buttons.
  void GenerateStretchBall(int shapeIndex);
  // The reward of a locked skin: stores its flag and selects it.
  void UnlockStretchBall();

  // The launch speed for a stretch (capped at maxVelocita).
  float LaunchSpeed(float stretch) const;

 private:
  void Launch(engine::Vector3 from);
  void TurnToward(engine::Transform& carrier, engine::Vector3 point);
  void ShowMark(int index);
  void SetBlend(int shape, float weight);
  float Blend(int shape) const;
  shell::RewardedItemUnlock unlock_;
};

}  // namespace stretchball
