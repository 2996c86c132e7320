/*
 * Runs one round, from drawing a random number of knives to reloading the scene after the last one
 * strikes the board. A tap throws the current knife and blocks further throws; the knife's
 * collision raises OnHit, and GameMaster, which listens to one knife at a time, sticks that knife
 * to the board, shows the next and allows throwing again. The board turns on its own timers,
 * whatever the taps do. The knife count is drawn in Awake because both the icon row and the knife
 * spawning read it in Start.
 */
#include "toys/physics/knifehit/knife_hit.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"

namespace toys::knifehit {

using engine::Vector2;
using engine::Vector3;

namespace {
// A round holds this many knives: from kMinKnives to kMaxKnives inclusive.
constexpr int kMinKnives = 4;
constexpr int kMaxKnives = 8;
constexpr float kIconScale = 0.23f;
}  // namespace

// ---- KnifeController -----------------------------------------------------------

void KnifeController::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  if (!_collider) _collider = GetComponent<engine::BoxCollider2D>();
}

void KnifeController::Throw() {
  if (_rigidbody) _rigidbody->SetVelocity(Vector2{0, 1} * _speed);
}

// The collider goes off first so the flying knives cannot strike anything. Position is read before
// the knife leaves its parent, and the push runs from the world origin through that point: a knife
// at (0, 1.1) is pushed straight up with _forceMultiplier. A knife at the origin has no direction,
// so it gets the spin without a push.
void KnifeController::KnifeFlyAppart() {
  if (_collider) _collider->SetEnabled(false);
  if (!_rigidbody) return;
  _rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  Vector3 p = transform().position();
  transform().SetParent(nullptr);
  _rigidbody->SetMass(_mass);
  _rigidbody->AddTorque(_torque, engine::ForceMode2D::Impulse);
  Vector3 away = p.Magnitude() > 0.00001f ? p.Normalized() : Vector3::Zero();
  _rigidbody->AddForce(Vector2{away.x, away.y} * _forceMultiplier, engine::ForceMode2D::Force);
}

void KnifeController::KnifeBounce() {
  if (_collider) _collider->SetEnabled(false);
  if (!_rigidbody) return;
  _rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  _rigidbody->SetMass(_mass);
  _rigidbody->AddTorque(_torque, engine::ForceMode2D::Impulse);
}

void KnifeController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.transform) return;
  engine::Transform& other = *collision.transform;
  // An apple neither stops the knife nor plays the sound, so the throw carries on to the board.
  // OnHit is still raised for it, and the listener has to sort out what was touched.
  if (!other.CompareTag("Apple")) {
    if (GameMaster* master = GameMaster::Instance())
      if (master->hittingSound) master->hittingSound->Play();
    if (_rigidbody) _rigidbody->SetVelocity(Vector2::Zero());
  }
  OnHit.Invoke(other);
}

// ---- KnifesRemainController ----------------------------------------------------

void KnifesRemainController::Start() {
  engine::Transform* parent = knifesObject.get();
  if (!_knifeIcon) {
    if (KnifesNumber > 0) engine::Log::Error("KnifesRemainController: no knife icon template");
    return;
  }
  for (int i = 0; i < KnifesNumber; ++i) {
    engine::GameObject& icon = engine::Instantiate(_knifeIcon, parent);
    icon.transform().SetLocalScale({kIconScale, kIconScale, kIconScale});
    _knifesList.emplace_back(icon);
  }
}

// Darkens icons in the order they were created, one per throw. Alpha is kept, so a white icon with
// a shift of 0.5 becomes (0.5, 0.5, 0.5) at full opacity. Calls beyond the last icon do nothing.
void KnifesRemainController::KnifeThrown() {
  if (_currentKnifeIndex < 0 || _currentKnifeIndex >= static_cast<int>(_knifesList.size())) return;
  if (engine::GameObject* icon = _knifesList[_currentKnifeIndex].get()) {
    if (auto* image = icon->GetComponent<engine::Image>()) {
      engine::Color& c = image->color;
      c = {c.r - _colorShift, c.g - _colorShift, c.b - _colorShift, c.a};
    }
  }
  _currentKnifeIndex += 1;
}

// ---- TargetController -----------------------------------------------------------

void TargetController::Awake() {
  if (!_animation) _animation = GetComponent<engine::Animation>();
}

void TargetController::Start() {
  _timeToStop = engine::Random::Range(_minTimeToStop, _maxTimeToStop);
  _stopTimeVar = _stopTime;
  _speed = _rotationSpeed;
}

void TargetController::Turn(float speed) {
  float degrees = engine::Time::deltaTime() * speed * static_cast<float>(_direction);
  transform().Rotate(Vector3::Forward(), degrees);
}

// One branch runs per frame, giving a cycle: cruise until _timeToStop runs out, shed speed down to
// 0.1, rest for _stopTimeVar, then speed up to _rotationSpeed. Start enters it at the cruise.
// _speed stays at the full rate during the cruise so that the slowdown has a value to count down
// from.
void TargetController::Update() {
  const float dt = engine::Time::deltaTime();
  if (_IsSpeedUp) {
    _speed += _speedUpSpeed * dt;
    Turn(_speed);
    if (_speed >= _rotationSpeed) {
      _speed = _rotationSpeed;
      _IsSpeedUp = false;
    }
  } else if (_timeToStop > 0) {
    _timeToStop -= dt;
    Turn(_rotationSpeed);
  } else if (_speed > 0.1f) {
    _speed -= _slowdownSpeed * dt;
    Turn(_speed);
  } else if (_stopTimeVar > 0) {
    _stopTimeVar -= dt;
  } else {
    // The next cruise and rest are set here, before speeding up, because the speed-up branch hands
    // straight over to the cruise once it reaches full speed.
    _timeToStop = engine::Random::Range(_minTimeToStop, _maxTimeToStop);
    _stopTimeVar = _stopTime;
    _speed = _speedUpSpeed * dt;
    _IsSpeedUp = true;
    // The direction is drawn while the board is at rest, so a reversal never shows as a jerk.
    if (engine::Random::Value() <= _changeDirectionChance) _direction = -_direction;
    Turn(_speed);
  }
}

void TargetController::Play(const char* clip) {
  if (_animation) _animation->Play(clip);
}

void TargetController::TargetAppearance() { Play("TargetAppearance"); }
void TargetController::TargetHitImpact() { Play("TargetImpact"); }
void TargetController::KnifeHitImpact() { Play("TargetImpactMove"); }

// ---- GameMaster -----------------------------------------------------------------

shell::GameplayAdCountdown GameMaster::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::RoundsClearedAtAd;
  c.placement = "KnifeHit_GamePlay";
  c.counterKey = "KnifeHit";
  return c;
}

GameMaster::GameMaster() : unlock_(*this) {
  unlock_.kind = shell::UnlockFamily::KnifeHit();
  unlock_.placement = "UnlockKnife";
  unlock_.eventPrefix = "KnifeHit";
  unlock_.storeSelection = [](int i) { shell::DataController::SetKnifeBoardIndex(i); };
  // Runs when a board selection takes effect. The new board appears through the reload, where
  // Awake reads the stored index again.
  unlock_.apply = [this](int) {
    for (auto& icon : AdIcons)
      if (icon) icon->SetActive(false);
    Restart();
  };
}

void GameMaster::Awake() {
  // Range leaves out its upper bound for integers, hence the + 1: Range(4, 9) yields 4 to 8.
  _knifesRemain = engine::Random::Range(kMinKnives, kMaxKnives + 1);
  instance_ = this;
  _index = shell::DataController::KnifeBoardIndex();
  if (_index < 0 || _index >= static_cast<int>(targets.size())) {
    engine::Log::Errorf("GameMaster: the stored knife board ", _index, " is not one of the ",
                        targets.size(), " boards; board 0 is shown");
    _index = 0;
  }
  if (myTarget && !targets.empty()) {
    if (auto* r = myTarget->GetComponent<engine::SpriteRenderer>()) r->SetSprite(targets[_index]);
    // The board is drawn by two renderers, its own and its first child's, so both need the same
    // sprite. RoundEnd hides the same pair.
    if (engine::Transform* child = myTarget->transform().GetChild(0))
      if (auto* r = child->GetComponent<engine::SpriteRenderer>()) r->SetSprite(targets[_index]);
  }
  if (_impactEffect) {
    engine::GameObject& effect = engine::Instantiate(_impactEffect);
    _impactInstance = effect;
    _particles = effect.GetComponentInChildren<engine::ParticleSystem>(true);
  }
  // Must happen in Awake: the icon row builds its icons from this number in its Start.
  if (_knifesRemainController) _knifesRemainController->KnifesNumber = _knifesRemain;
  if (_target) _targetController = _target->GetComponent<TargetController>();
  unlock_.watchAdIcons = AdIcons;
}

void GameMaster::Start() {
  if (!_knifePrefab) {
    engine::Log::Error("GameMaster: no knife template");
  } else {
    for (int i = 0; i < _knifesRemain; ++i) {
      engine::GameObject& knife = engine::Instantiate(_knifePrefab);
      knife.SetActive(false);
      // The three lists are filled together, so one index names the same knife in each.
      _knifes.emplace_back(knife.transform());
      _knifesControllers.emplace_back(knife.GetComponent<KnifeController>());
      _knifesSpriteRenderers.emplace_back(knife.GetComponent<engine::SpriteRenderer>());
    }
  }
  if (!_knifes.empty()) {
    Subscribe(_currentKnifeIndex);
    if (_knifes[_currentKnifeIndex]) _knifes[_currentKnifeIndex]->gameObject().SetActive(true);
  }
  if (_playTargetAppearanceAnimation && _targetController) _targetController->TargetAppearance();
  unlock_.HideUnlockedIcons();
  if (tutorialHand && !engine::Prefs::HasKey(kTutorialKey)) tutorialHand->SetActive(true);
}

void GameMaster::Update() { countdown.Tick(); }

void GameMaster::OnDestroy() {
  // On a reload the new scene's master may already have registered itself, and clearing without
  // this test would wipe out its entry.
  if (instance_.get() == this) instance_ = nullptr;
}

// There is a single slot for the listener id, so the previous knife has to be unsubscribed before
// the next is subscribed.
void GameMaster::Subscribe(int knife) {
  if (knife < 0 || knife >= static_cast<int>(_knifesControllers.size())) return;
  if (KnifeController* c = _knifesControllers[knife].get())
    hit_listener_ = c->OnHit.AddListener(*this, [this](engine::Transform& t) { OnKnifeHit(t); });
}

void GameMaster::Unsubscribe(int knife) {
  if (knife < 0 || knife >= static_cast<int>(_knifesControllers.size())) return;
  if (KnifeController* c = _knifesControllers[knife].get()) c->OnHit.RemoveListener(hit_listener_);
  hit_listener_ = 0;
}

void GameMaster::knifeHittingFun() {
  // Taps are counted before the throw checks, so a tap made while a knife is in flight counts too.
  // index goes 0, 1, 2, 3, and the fourth tap finds 3 and dismisses the hand. The key's presence
  // is what matters, so storing 0 is enough.
  if (!engine::Prefs::HasKey(kTutorialKey)) {
    if (index >= 3) {
      if (tutorialHand) tutorialHand->SetActive(false);
      engine::Prefs::SetInt(kTutorialKey, 0);
    }
    index += 1;
  }
  if (_knifesRemain <= 0 || !_isReady) return;
  if (_currentKnifeIndex >= static_cast<int>(_knifesControllers.size())) return;
  _isReady = false;
  if (KnifeController* knife = _knifesControllers[_currentKnifeIndex].get()) knife->Throw();
  if (_knifesRemainController) _knifesRemainController->KnifeThrown();
  // Counted at the throw rather than at the landing, so OnKnifeHit sees 0 exactly when the knife
  // that landed was the last.
  _knifesRemain -= 1;
}

// Relies on _currentKnifeIndex still naming the knife that hit, so it moves on after that knife is
// parented. The last knife takes the early return: it is not parented, the index stays, and
// _isReady remains false so nothing more can be thrown.
void GameMaster::OnKnifeHit(engine::Transform& hitTransform) {
  if (!hitTransform.CompareTag("Target")) return;
  Unsubscribe(_currentKnifeIndex);
  if (_knifesRemain == 0) {
    StartRoutine(RoundEnd());
    return;
  }
  if (engine::Transform* knife = _knifes[_currentKnifeIndex].get()) {
    knife->SetParent(_target.get(), true);
    // Without this, later knives would strike the ones already stuck in the board.
    if (auto* box = knife->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  }
  _currentKnifeIndex += 1;
  if (_currentKnifeIndex < static_cast<int>(_knifes.size())) {
    if (engine::Transform* next = _knifes[_currentKnifeIndex].get())
      next->gameObject().SetActive(true);
    Subscribe(_currentKnifeIndex);
  }
  if (_targetController) _targetController->TargetHitImpact();
  if (_impactInstance) _impactInstance->transform().SetPosition(hitTransform.position());
  if (_particles) _particles->Play();
  _isReady = true;
}

engine::Routine GameMaster::RoundEnd() {
  if (myTarget) {
    if (auto* r = myTarget->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
    if (engine::Transform* child = myTarget->transform().GetChild(0))
      if (auto* r = child->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
  }
  if (_index < static_cast<int>(destroyParticles.size()) && destroyParticles[_index])
    destroyParticles[_index]->Play();
  if (breakSound) breakSound->Play();
  for (auto& knife : _knifesControllers) {
    if (!knife) continue;
    knife->SetEnabled(true);
    knife->KnifeFlyAppart();
  }
  // Gives the break effect and the flying knives a second on screen before the reload removes
  // them.
  co_await engine::Seconds(1);
  Restart();
}

void GameMaster::Restart() {
  // Counted before the load, since the load replaces this object. The game bar overlay is added
  // only if the toy's scene could be loaded.
  countdown.CountEvent();
  if (shell::LoadSceneOrGoHome(kSceneName, "GameMaster"))
    engine::SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

void GameMaster::loadNextScene() { shell::LoadSceneOrGoHome("Menu", "GameMaster"); }

void GameMaster::ChangeKnifeBoard(int knifeIndex) {
  unlock_.Select(knifeIndex);
  // A negative remembered index means there is nothing to copy, and KnifeId keeps its value.
  if (unlock_.rememberedIndex >= 0) KnifeId = unlock_.rememberedIndex;
}

void GameMaster::UnlockKnife() { unlock_.OnReward(); }

}  // namespace toys::knifehit
