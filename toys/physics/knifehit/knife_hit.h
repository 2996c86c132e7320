#pragma once
// The knife-throwing toy: a board turns at the top of the screen with its own
// rhythm; each tap throws the next knife straight up; knives that reach the
// board stick in it and turn with it. When a round's last knife lands the
// board breaks, the knives fly apart and the scene is loaded again.
//
// GameMaster is the scene's controller (static accessor Instance());
// KnifeController sits on each knife, KnifesRemainController shows the row of
// knives left, TargetController turns the board and plays its animations.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"

namespace toys::knifehit {

// The scene's name; a round ends by loading it again.
inline constexpr const char* kSceneName = "KnifeHit";
// The settings key whose presence means the tutorial hand has been dismissed.
inline constexpr const char* kTutorialKey = "TutorialKnifeHit";

class KnifeController : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  // Authored.
  float _speed = 0;  // units per second
  float _mass = 1;
  float _torque = 0;
  float _forceMultiplier = 0;
  // The knife's kinematic body and box collider (its own when unset).
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  engine::Ref<engine::BoxCollider2D> _collider;
  // Raised with the transform the knife touched.
  engine::Event<engine::Transform&> OnHit;

  void Awake() override;
  void Throw();
  // Lets the knife fall free and flies it away from the world origin.
  void KnifeFlyAppart();
  // Lets the knife fall free with a spin (offered; not used by the scene flow).
  void KnifeBounce();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class KnifesRemainController : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::Transform> knifesObject;  // parent of the icons
  engine::Prefab _knifeIcon;                    // an icon with an Image
  float _colorShift = 0;                        // darkening of one thrown knife's icon

  int _currentKnifeIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> _knifesList;
  int KnifesNumber = 0;  // set by the controller before Start

  void Start() override;
  void KnifeThrown();
};

class TargetController : public engine::Behaviour {
 public:
  // Authored.
  float _rotationSpeed = 0;  // degrees per second
  float _changeDirectionChance = 0;
  float _minTimeToStop = 0, _maxTimeToStop = 0;
  float _stopTime = 0;
  float _slowdownSpeed = 0, _speedUpSpeed = 0;  // degrees per second per second
  engine::Ref<engine::Animation> _animation;    // its own when unset

  float _timeToStop = 0, _stopTimeVar = 0, _speed = 0;
  int _direction = 1;
  bool _IsSpeedUp = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void TargetAppearance();
  void TargetHitImpact();
  void KnifeHitImpact();

 private:
  void Turn(float speed);
  void Play(const char* clip);
};

class GameMaster : public engine::Behaviour {
 public:
  static GameMaster* Instance() { return instance_.get(); }

  // Authored.
  std::vector<engine::SpritePtr> targets;  // one per board index
  engine::Ref<engine::GameObject> myTarget;
  std::vector<engine::Ref<engine::ParticleSystem>> destroyParticles;  // one per board index
  engine::Ref<engine::AudioSource> hittingSound, breakSound;
  engine::Prefab _knifePrefab;
  engine::Ref<engine::Transform> _target;
  engine::Prefab _impactEffect;
  engine::Ref<KnifesRemainController> _knifesRemainController;
  bool _playTargetAppearanceAnimation = false;
  std::vector<engine::Ref<engine::GameObject>> AdIcons;  // one per board index
  engine::Ref<engine::GameObject> tutorialHand;
  // The counted gameplay ad (its pop-up, seconds and reset are authored).
  shell::GameplayAdCountdown countdown = MakeCountdown();

  // The round.
  int _knifesRemain = 0;
  int _currentKnifeIndex = 0;
  bool _isReady = true;
  engine::Ref<engine::ParticleSystem> _particles;
  engine::Ref<engine::GameObject> _impactInstance;
  engine::Ref<TargetController> _targetController;
  std::vector<engine::Ref<KnifeController>> _knifesControllers;
  std::vector<engine::Ref<engine::Transform>> _knifes;
  std::vector<engine::Ref<engine::SpriteRenderer>> _knifesSpriteRenderers;
  int _index = 0;
  int index = 0;  // taps counted toward hiding the tutorial hand
  int KnifeId = 0;

  GameMaster();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Bound to the full-screen tap area.
  void knifeHittingFun();
  // Bound to the board buttons.
  void ChangeKnifeBoard(int knifeIndex);
  void UnlockKnife();
  void Restart();
  // For an authored back button.
  void loadNextScene();
  void OnKnifeHit(engine::Transform& hitTransform);

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  engine::Routine RoundEnd();
  void Subscribe(int knife);
  void Unsubscribe(int knife);

  shell::RewardedItemUnlock unlock_;
  engine::Event<engine::Transform&>::Id hit_listener_ = 0;
  static inline engine::Ref<GameMaster> instance_;
};

}  // namespace toys::knifehit
