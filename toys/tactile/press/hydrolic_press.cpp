/*
 * Runs the press toy: a line of fruit units drifts along +x, and a button click plays the head's
 * stroke. Triggers on the head and on the end sensor decide what becomes of a fruit, which either
 * bursts or is taken off unharmed. In both cases a new unit joins behind the rearmost one before
 * the old one is removed, so the line always has a unit to measure from. The trigger code reaches
 * the press and the line through static instances, set in Awake and cleared in OnDestroy, and
 * checks them for null.
 */
#include "toys/tactile/press/hydrolic_press.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/random/random.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "shell/hub/scene_flow.h"

namespace toys::press {
namespace {

using engine::GameObject;
using engine::Transform;

// Tags are compared exactly, capitals included, so a unit body tagged "pineapple" would pass
// through both triggers unnoticed.
constexpr std::array<const char*, 9> kFruitTags = {
    "apple", "banana", "kiwi", "melon", "orange", "pear", "pineApple", "strawberry", "waterMelon"};

// Children of a fruit unit.
constexpr int kBody = 0, kParticles = 1, kJuice = 2, kPieces = 3, kOwnSound = 4;
// A new unit's place behind the rearmost one.
constexpr float kUnitSpacing = 1.5f;
// Together these last 0.8 s, the length of the authored stroke clip. The button comes back after
// the first 0.3 s, while the head is still down, so a quick second click restarts the stroke.
constexpr float kStrokeRest = 0.3f, kStrokeEnd = 0.5f;
constexpr float kJuiceSeconds = 0.5f;
// Counted from the hit, the new unit comes at 0.5 s and the burst one goes at 3.5 s. Until then
// the burst unit rides on with the line, about 4.2 units at the authored speed of 1.2.
constexpr float kReplaceAfterCrush = 0.5f, kHideAfterReplace = 3.0f;

// Null when the unit has too few children, which is how the optional parts are skipped.
GameObject* Child(Transform& t, int index) {
  return index < t.childCount() ? &t.GetChild(index)->gameObject() : nullptr;
}

}  // namespace

bool IsFruitTag(const std::string& tag) {
  for (const char* t : kFruitTags)
    if (tag == t) return true;
  return false;
}

// ---------------------------------------------------------------------------
// hydrolicPress

hydrolicPress::hydrolicPress() {
  adCountdown.form = shell::GameplayAdCountdown::Form::Timed;
  adCountdown.placement = "HydrolicPress_GamePlay";
}

void hydrolicPress::Awake() { instance = this; }

void hydrolicPress::OnDestroy() {
  // Clears the instance only if it is still this object, so a late destroy cannot wipe out a
  // successor that has already registered.
  if (instance.get() == this) instance = nullptr;
}

void hydrolicPress::Start() { StartRoutine(RunBelts()); }

// The tween is speed based, so the authored top belt covers 1.2 units at 1.2 per second and jumps
// back each second. That distance is two stripes, one dark and one light, so the jump does not
// show. A belt that is missing or has no positive speed stays still.
engine::Routine hydrolicPress::RunBelts() {
  auto loop = [this](GameObject* belt, float end_x) {
    if (!belt || beltSpeed <= 0) return;
    engine::Tween::LocalMoveX(belt->transform(), end_x, beltSpeed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
  };
  loop(topBelt.get(), topBeltEndX);
  loop(bottomBelt.get(), bottomBeltEndX);
  co_await engine::Seconds(1);
}

void hydrolicPress::Update() {
  adCountdown.Tick();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) loadNextScene();
}

void hydrolicPress::pressingFun(GameObject* obj) {
  engine::Log::Info("Pressing Fun");
  // The button is locked at once, before the routine starts its waits; a null `obj` still gets a
  // stroke.
  if (obj)
    if (auto* button = obj->GetComponent<engine::Button>()) button->SetInteractable(false);
  StartRoutine(Stroke(obj));
}

engine::Routine hydrolicPress::Stroke(engine::Ref<GameObject> obj) {
  if (presser)
    if (auto* animator = presser->GetComponent<engine::Animator>()) {
      // The scene authors the animator disabled so the head rests on load. Enabling it and then
      // rebinding plays the stroke from its start on each press.
      animator->SetEnabled(true);
      animator->Rebind();
    }
  co_await engine::Seconds(kStrokeRest);
  if (obj)
    if (auto* button = obj->GetComponent<engine::Button>()) button->SetInteractable(true);
  co_await engine::Seconds(kStrokeEnd);
}

void hydrolicPress::loadNextScene() { shell::LoadSceneOrGoHome("Menu", "hydrolicPress"); }

// ---------------------------------------------------------------------------
// ParallexingScript

void ParallexingScript::Awake() { instance = this; }

void ParallexingScript::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void ParallexingScript::Update() {
  // Only the grid moves. The units are its descendants, so their local positions and spacing stay
  // fixed while they travel.
  if (fruitsGrid)
    fruitsGrid->transform().Translate({speed * engine::Time::deltaTime(), 0, 0}, true);
}

GameObject* ParallexingScript::AddFruit() {
  if (fruitPrefabs.empty() || !fruitsCloneObject) {
    engine::Log::Error("ParallexingScript: no fruit templates or no parent for new fruit");
    return nullptr;
  }
  // Dead references go first, so that back() below is a live unit.
  std::erase_if(fruits, [](const engine::Ref<GameObject>& f) { return !f; });
  Transform& parent = fruitsCloneObject->transform();
  engine::Vector3 at{};
  // The rearmost unit's place is taken in the parent's space, where the new one is set. With the
  // authored line ending at local x -7.0, the first new unit lands at -8.5.
  if (!fruits.empty())
    at = parent.InverseTransformPoint(fruits.back()->transform().position());
  else
    engine::Log::Error(
        "ParallexingScript: no fruit left in the line; the new one starts at its origin");
  const engine::Prefab& prefab =
      fruitPrefabs[engine::Random::Range(0, static_cast<int>(fruitPrefabs.size()))];
  GameObject& unit = engine::Instantiate(prefab, &parent);
  unit.transform().SetLocalPosition({at.x - kUnitSpacing, at.y, at.z});
  unit.transform().SetLocalScale({1, 1, 1});
  fruits.emplace_back(&unit);
  Transform& t = unit.transform();
  // Sets the collider, mesh and splash to their unburst state, the same three things that Crush
  // changes.
  if (GameObject* body = Child(t, kBody)) {
    if (auto* box = body->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    if (auto* mesh = body->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
  }
  if (GameObject* juice = Child(t, kJuice)) juice->transform().SetLocalScale({0, 0, 0});
  unit.SetActive(true);
  return &unit;
}

void ParallexingScript::Recycle(GameObject* unit) {
  if (!unit) return;
  unit->SetActive(false);
  // Searches the whole line, since a burst unit may sit anywhere in it, and sweeps out dead
  // references on the way. The entry goes before the object is destroyed.
  std::erase_if(fruits, [unit](const engine::Ref<GameObject>& f) { return !f || f.get() == unit; });
  Destroy(unit);
}

// ---------------------------------------------------------------------------
// colliderScript

void colliderScript::OnTriggerEnter(engine::Collider& other) {
  GameObject& fruit = other.gameObject();
  // A unit is met once: its body's collider goes off at the first hit.
  if (!other.enabled() || !IsFruitTag(fruit.tag())) return;
  // The tag of the object carrying this script picks its role. Crush is a routine because it
  // waits; it runs on the head, so destroying the fruit unit does not end it.
  if (CompareTag("fruitDetection"))
    Detected(fruit);
  else if (CompareTag("machine"))
    StartRoutine(Crush(&fruit));
}

void colliderScript::Detected(GameObject& fruit) {
  if (auto* box = fruit.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  engine::Log::Info("On Collision Enter");
  Transform* unit = fruit.transform().parent();
  if (unit) unit->gameObject().SetActive(false);
  ParallexingScript* line = ParallexingScript::instance.get();
  if (!line) return;
  // Adding comes before recycling: if this unit is the last in the line, the new one can still
  // take its place from it.
  line->AddFruit();
  if (unit) line->Recycle(&unit->gameObject());
}

engine::Routine colliderScript::Crush(engine::Ref<GameObject> fruit) {
  if (!fruit) co_return;
  if (auto* box = fruit->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  hydrolicPress* press = hydrolicPress::instance.get();
  Transform* unit_t = fruit->transform().parent();
  // The raw unit_t is used only before the first wait. After it, the unit may be gone, so the
  // later steps go through this reference, which then reads as null.
  engine::Ref<GameObject> unit = unit_t ? &unit_t->gameObject() : nullptr;
  if (unit_t) {
    if (GameObject* pieces = Child(*unit_t, kPieces)) {
      pieces->SetActive(true);
      // Each piece draws its own upward impulse between 0 and the press's limit, so they scatter
      // unevenly. Without a press the limit is 0 and they just drop.
      float most = press ? press->explosionForce : 0.f;
      for (auto* body : pieces->GetComponentsInChildren<engine::Rigidbody2D>())
        body->AddForce({0, engine::Random::Range(0.f, most)}, engine::ForceMode2D::Impulse);
    }
    // Fewer than five children means no sound of its own, so a shared one is drawn at random. In
    // the other branch the count guarantees that Child is not null.
    if (unit_t->childCount() < kOwnSound + 1) {
      if (press && !press->fruitCrushingSounds.empty()) {
        const auto& sounds = press->fruitCrushingSounds;
        if (auto* s = sounds[engine::Random::Range(0, static_cast<int>(sounds.size()))].get())
          s->Play();
      }
    } else if (auto* own = Child(*unit_t, kOwnSound)->GetComponent<engine::AudioSource>()) {
      own->Play();
    }
  }
  // Only the renderer goes off here; the unit stays active so its pieces, particles and splash can
  // play out.
  if (auto* mesh = fruit->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  if (unit_t) {
    if (GameObject* particles = Child(*unit_t, kParticles))
      if (auto* ps = particles->GetComponent<engine::ParticleSystem>()) ps->Play();
    if (GameObject* juice = Child(*unit_t, kJuice)) {
      float to = press ? press->juiceSplashScale : 0.0015f;
      // The splash grows in x and y only and keeps its current z scale.
      engine::Vector3 s = juice->transform().localScale();
      engine::Tween::Scale(juice->transform(), {to, to, s.z}, kJuiceSeconds)
          .SetEase(engine::Ease::OutElastic);
    }
  }
  engine::Log::Info("On Collision Enter");
  co_await engine::Seconds(kReplaceAfterCrush);
  // The line is looked up afresh after each wait, because it may have been destroyed in the
  // meantime.
  if (ParallexingScript* line = ParallexingScript::instance.get()) line->AddFruit();
  co_await engine::Seconds(kHideAfterReplace);
  if (unit) {
    if (ParallexingScript* line = ParallexingScript::instance.get())
      line->Recycle(unit.get());
    else
      unit->SetActive(false);
  }
}

}  // namespace toys::press
