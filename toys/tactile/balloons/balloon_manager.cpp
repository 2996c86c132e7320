/*
 * Spawns objects on a timer, moves each one by its own speed, and removes it once it leaves the
 * view or has been popped. The manager publishes itself in a static reference, through which the
 * objects read the speed slider and the _gameplay flag; without a manager they neither move nor
 * react to taps. An object samples the slider once in its Start, so a slider change affects later
 * spawns and leaves those in flight alone. A pop hides the picture at once but delays the
 * destruction, which leaves time for the sound, effect or shards.
 */
#include "toys/tactile/balloons/balloon_manager.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace toys::balloons {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A rising object whose anchored height passes this has left the screen.
constexpr float kRiseLimit = 1500;
// How long a popped object stays (its effect and sound play out).
constexpr float kPoppedLifetime = 2;

void PlayRandomClip(GameObject& go, const std::vector<engine::AudioClipPtr>& clips) {
  auto* source = go.GetComponent<engine::AudioSource>();
  if (!source || clips.empty()) return;
  // The integer range excludes its upper end, so the size is a valid bound; the empty check above
  // keeps the index in range.
  const engine::AudioClipPtr& clip =
      clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
  if (clip) source->PlayOneShot(clip);
}

float SpeedSliderValue() {
  BalloonManager* manager = BalloonManager::instance.get();
  engine::Slider* slider = manager ? manager->SpeedSlider.get() : nullptr;
  return slider ? slider->value() : 0.f;
}

bool Playing() {
  BalloonManager* manager = BalloonManager::instance.get();
  return manager && manager->_gameplay;
}

}  // namespace

// An exact, case-sensitive match: renaming either scene without changing this makes its objects
// rise.
bool IsFallingScene(const std::string& scene_name) {
  return scene_name == "BrickBreaker" || scene_name == "WoodSmasher";
}

bool IsPastView(const GameObject& go, bool below) {
  if (const engine::RectTransform* rect = go.rectTransform()) {
    engine::Rect r = rect->WorldRect();  // screen pixels on a screen-space canvas
    // The far edge is tested, the top one when leaving downwards, so a partly visible object still
    // counts as in view.
    return below ? r.yMax() < 0 : r.yMin() > static_cast<float>(engine::Screen::height());
  }
  auto* renderer = go.GetComponent<engine::Renderer>();
  engine::Camera* camera = engine::Camera::main();
  // With nothing to measure, the object counts as still in view and is kept.
  if (!renderer || !camera) return false;
  engine::Bounds b = renderer->bounds();
  // The view's edges are taken at the object's own depth, because under a perspective camera the
  // visible height grows with distance.
  float depth = camera->WorldToCameraPoint(go.transform().position()).z;
  float bottom = camera->ViewportToWorldPoint({0, 0, depth}).y;
  float top = camera->ViewportToWorldPoint({0, 1, depth}).y;
  return below ? b.max().y < bottom : b.min().y > top;
}

// ---------------------------------------------------------------------------
// BalloonManager

void BalloonManager::Awake() { instance = this; }

void BalloonManager::OnDestroy() {
  // A newer manager may already have replaced this one in Awake; clearing unconditionally would
  // then drop the live reference.
  if (instance.get() == this) instance = nullptr;
}

void BalloonManager::Start() {
  _gameplay = true;
  // The first spawn waits a full interval instead of coming on the first frame.
  _genTimer = val;
  adCountdown.form = shell::GameplayAdCountdown::Form::Timed;
  adCountdown.placement = eventString;
}

int BalloonManager::liveCount() const {
  int n = 0;
  // Entries whose object is gone stay in the list until the next Spawn prunes them, so they are
  // skipped here, as are objects already marked for destruction.
  for (const auto& ref : spawned_) n += ref && !ref->destroy_pending();
  return n;
}

void BalloonManager::Spawn() {
  if (BalloonPrefabs.empty() || BalloonPos.empty()) {
    // Spawn is retried on every timer expiry, so the flag keeps the error to a single log entry.
    if (!warned_empty_)
      engine::Log::Errorf("BalloonManager on '", gameObject().name(),
                          "': no templates or no spawn points; nothing is spawned");
    warned_empty_ = true;
    return;
  }
  const engine::Prefab& prefab =
      BalloonPrefabs[engine::Random::Range(0, static_cast<int>(BalloonPrefabs.size()))];
  GameObject* point =
      BalloonPos[engine::Random::Range(0, static_cast<int>(BalloonPos.size()))].get();
  if (!point) return;
  GameObject& go = engine::Instantiate(prefab);
  if (engine::RectTransform* rect = go.rectTransform()) {
    if (GameObject* canvas = GameObject::Find("Canvas"))
      go.transform().SetParent(&canvas->transform(), true);
    // Reparenting with the world pose kept can alter the local scale, so it is reset; the anchored
    // position is relative to the parent and therefore set after the move.
    go.transform().SetLocalScale({1, 1, 1});
    if (const engine::RectTransform* at = point->rectTransform())
      rect->SetAnchoredPosition(at->anchoredPosition());
  } else {
    go.transform().SetPosition(point->transform().position());
    go.SetName("Hero");
    go.SetActive(true);
  }
  std::erase_if(spawned_, [](const engine::Ref<GameObject>& r) { return !r; });
  spawned_.emplace_back(&go);
}

void BalloonManager::Update() {
  if (_gameplay) {
    _genTimer -= engine::Time::deltaTime();
    if (_genTimer < 0) {
      if (maxLiveObjects <= 0 || liveCount() < maxLiveObjects) Spawn();
      // The timer restarts even when the cap blocked the spawn, so skipped spawns do not pile up.
      // It uses the val of the previous frame, and a slider change leaves the running wait as it
      // is.
      _genTimer = engine::Random::Range(val - 0.5f, val + 0.5f);
    }
    adCountdown.Tick();
  }
  if (FrequencySlider) {
    // A higher slider value shortens the interval: 98 gives f = 1, val = 1.05 s and p = 50, shown
    // as "50 %". From p = 100 upwards the text keeps its last value.
    float f = (FrequencySlider->value() + 2) / 100;
    val = 2.05f - f;
    float p = f / 200 * 100 * 100;
    if (p < 100 && ValText)
      ValText->text = std::to_string(static_cast<long>(std::nearbyint(p))) + " %";
  }
}

// ---------------------------------------------------------------------------
// BalloonPop

void BalloonPop::Start() {
  _pop = false;
  falling_ = IsFallingScene(engine::SceneManager::GetActiveScene().name());
  speed = SpeedSliderValue();
  // The spread can turn a slow riser around: a slider at 0.2 and a draw of -0.4 give -0.2, so it
  // sinks. Fallers all keep the slider's exact speed.
  if (!falling_) speed += engine::Random::Range(-0.5f, 0.5f);
}

void BalloonPop::Update() {
  if (!Playing()) return;
  float step = speed * engine::Time::deltaTime() * (falling_ ? -1.f : 1.f);
  if (engine::RectTransform* rect = gameObject().rectTransform()) {
    // Canvas units, so the pace is the same at any window size.
    rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, step});
    if (rect->anchoredPosition().y > kRiseLimit) {
      Destroy(&gameObject());
      return;
    }
  } else {
    transform().Translate({0, step, 0}, true);
  }
  // Risers leave through the top by the height test; anything moving the
  // other way (or a faller in either direction) once it is out of view.
  bool leaving = falling_ ? step != 0 : step < 0;
  if (leaving && IsPastView(gameObject(), step < 0)) Destroy(&gameObject());
}

void BalloonPop::btnPop() {
  if (!Playing()) return;
  _pop = true;
  if (GameObject* effect = PopEffect.get()) {
    if (falling_) {
      if (GameObject* canvas = GameObject::Find("Canvas")) {
        // Keeping the world pose leaves the effect where the tap happened, while this object goes
        // on falling because Update does not check _pop.
        effect->transform().SetParent(&canvas->transform(), true);
        // Out of this object now, so it goes with it.
        Destroy(effect, kPoppedLifetime);
      }
    }
    effect->SetActive(true);
  }
  // Only the image is switched off; the object stays active so that its sound source can play the
  // clip.
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(false);
  PlayRandomClip(gameObject(), PopClips);
  Destroy(&gameObject(), kPoppedLifetime);
}

// ---------------------------------------------------------------------------
// BulbScript

void BulbScript::Start() {
  upliftModifer = -0.3f;
  // Whole numbers from 250 to 349, drawn once per bulb, so its shards share one strength. Values
  // set on the component beforehand for this and the uplift are overwritten.
  force = static_cast<float>(engine::Random::Range(250, 350));
  _pop = false;
  speed = SpeedSliderValue() + engine::Random::Range(-0.5f, 0.5f);
}

void BulbScript::FixedUpdate() {
  // Unlike BalloonPop, a burst bulb stops moving and is no longer tested against the view, so it
  // stays for its full popped lifetime.
  if (!Playing() || _pop) return;
  float step = -speed * engine::Time::deltaTime();
  transform().Translate({0, step, 0}, true);
  if (const engine::RectTransform* rect = gameObject().rectTransform();
      rect && rect->anchoredPosition().y > kRiseLimit) {
    Destroy(&gameObject());
    return;
  }
  // A negative speed makes the bulb rise, so the edge to test follows the sign of the step.
  if (step != 0 && IsPastView(gameObject(), step < 0)) Destroy(&gameObject());
}

void BulbScript::OnPointerDown(engine::PointerEventData&) { Press(); }

void BulbScript::Press() {
  if (!Playing()) return;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // The renderer is disabled by the first press, so this check also makes a second press do
  // nothing and the burst happens once.
  if (!renderer || !renderer->enabled()) return;
  _pop = true;
  renderer->SetEnabled(false);
  PlayRandomClip(gameObject(), PopClips);
  // Taken once, so all shards are thrown from the same centre.
  Vector3 at = transform().position();
  for (const auto& shard : BulbChilds) {
    if (!shard) continue;
    shard->SetActive(true);
    if (auto* body = shard->GetComponent<engine::Rigidbody2D>())
      AddExplosionForce(*body, force, at, 2, upliftModifer);
  }
  Destroy(&gameObject(), kPoppedLifetime);
}

BulbScript::ExplosionForces BulbScript::ExplosionForcesAt(Vector3 bodyPosition,
                                                          float explosionForce,
                                                          Vector3 explosionPosition,
                                                          float explosionRadius,
                                                          float upliftModifier) {
  Vector3 d = bodyPosition - explosionPosition;
  float dist = d.Magnitude();
  // With force 300, radius 2 and a body 0.5 to the right, wearoff is 0.75 and the push (225, 0).
  // At distance 3 it is -0.5, which reverses the push. The radius must not be zero.
  float wearoff = 1 - dist / explosionRadius;
  // A body at the centre has no direction; the zero vector avoids dividing by zero and leaves it
  // with the lift alone.
  Vector3 dir = dist > 0.00001f ? d / dist : Vector3{};
  ExplosionForces out;
  out.push = Vector2{dir.x, dir.y} * (explosionForce * wearoff);
  if (upliftModifier != 0)
    out.uplift = Vector2{0, 1} * (explosionForce * (1 - upliftModifier / explosionRadius));
  return out;
}

void BulbScript::AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                                   Vector3 explosionPosition, float explosionRadius,
                                   float upliftModifier) {
  ExplosionForces f = ExplosionForcesAt(body.transform().position(), explosionForce,
                                        explosionPosition, explosionRadius, upliftModifier);
  body.AddForce(f.push);
  if (upliftModifier != 0) body.AddForce(f.uplift);
}

}  // namespace toys::balloons
