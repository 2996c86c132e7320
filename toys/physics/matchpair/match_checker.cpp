/*
 * Runs the box as a chain of trigger events and delayed calls. An entering toy fills slot 0, joins
 * as the match in slot 1 or is pushed away; a match then leads through Update's glide to LerpEnded
 * and RemoveMatchObjects. The two slots are the shared state: a filled slot 1 means the pair is
 * settled, and only the removal empties it.
 */
#include "toys/physics/matchpair/match_checker.h"

#include <algorithm>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/time/time.h"
#include "toys/physics/matchpair/game_match_manager.h"

namespace matchpair {
namespace {

// The toy a collider belongs to: the object of its body, else its own; only
// objects with a pair id count as toys.
engine::GameObject* ToyOf(engine::Collider& collider) {
  engine::GameObject* go = &collider.gameObject();
  if (!go->GetComponent<ObjectsClassification>())
    if (engine::Rigidbody* body = collider.attachedRigidbody()) go = &body->gameObject();
  return go->GetComponent<ObjectsClassification>() ? go : nullptr;
}

void DropHeld() {
  if (GameMatchManager* manager = GameMatchManager::Instance()) manager->DropHeldToy();
}

}  // namespace

void MatchChecker::Start() {
  instance_ = this;
  ObjectsList = {};
}

// Compares the object itself, not its name, so a toy already in a slot that enters again changes
// nothing and does not restart the freeze.
bool MatchChecker::Holds(const engine::GameObject& toy) const {
  return std::any_of(ObjectsList.begin(), ObjectsList.end(),
                     [&](const auto& slot) { return slot.get() == &toy; });
}

void MatchChecker::Place(engine::GameObject& toy, const engine::Transform& anchor) {
  toy.transform().SetPosition(anchor.position());
  toy.transform().SetRotation(anchor.rotation());
}

void MatchChecker::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* toy = ToyOf(other);
  if (!toy || Holds(*toy)) return;
  if (!ObjectsList[0]) {
    istriggerEnter = true;
    // Without the drop, the next drag step would pull the toy off its anchor.
    DropHeld();
    ObjectsList[0] = toy;
    if (_leftpos) Place(*toy, *_leftpos);
  } else if (toy->GetComponent<ObjectsClassification>()->ObjectNum ==
             ObjectsList[0]->GetComponent<ObjectsClassification>()->ObjectNum) {
    istriggerEnter = true;
    DropHeld();
    ObjectsList[1] = toy;
    if (_rightPos) Place(*toy, *_rightPos);
    isLerp = true;
    if (CenterPos) {
      // This replaces the rotation the anchors gave.
      ObjectsList[0]->transform().SetRotation(CenterPos->rotation());
      toy->transform().SetRotation(CenterPos->rotation());
    }
    // The glide takes 0.3 s and the door wait 0.5 s, so the pair goes 0.8 s after the match, as
    // long as the freeze set here lasts.
    Invoke("LerpEnded", [this] { LerpEnded(); }, kGlideSeconds);
  } else if (auto* body = toy->GetComponent<engine::Rigidbody>()) {
    // A wrong toy is neither dropped nor stored, and the freeze flag is not set for it.
    body->AddForce(transform().up() * kPushForce);
  }
  Invoke("triggerFalse", [this] { triggerFalse(); }, kFreezeSeconds);
}

void MatchChecker::OnTriggerExit(engine::Collider& other) {
  // A matched pair is taken: the two toys pressed together into one spot
  // push each other about, and one pushed out must not cost the pair.
  if (ObjectsList[1]) return;
  const std::string& name = other.gameObject().name();
  for (auto& slot : ObjectsList)
    if (slot && slot->name() == name) slot = nullptr;
}

void MatchChecker::Update() {
  if (!isLerp || !CenterPos) return;
  float dt = engine::Time::deltaTime();
  // Each frame covers a share of the gap that is left: at dt 0.02 it is a fifth, so the glide
  // slows near the centre. The clamp stops a long frame from overshooting.
  float move = engine::mathf::Clamp01(dt * kGlideRate);
  float grow = engine::mathf::Clamp01(dt);
  for (auto& slot : ObjectsList) {
    if (!slot) continue;
    engine::Transform& t = slot->transform();
    t.SetPosition(engine::Vector3::Lerp(t.position(), CenterPos->position(), move));
    engine::Vector3 s = t.localScale();
    // Adds 3 per second to each axis, so a toy at scale 1 reaches about 1.9 in the 0.3 s glide.
    t.SetLocalScale(
        engine::Vector3::Lerp(s, s + engine::Vector3{kGrowth, kGrowth, kGrowth}, grow));
  }
}

void MatchChecker::triggerFalse() { istriggerEnter = false; }

void MatchChecker::LerpEnded() {
  if (_doorOpen) _doorOpen->SetTrigger("Open");
  isLerp = false;
  Invoke("RemoveMatchObjects", [this] { RemoveMatchObjects(); }, kDoorSeconds);
}

void MatchChecker::RemoveMatchObjects() {
  if (matchParticle) matchParticle->Play();
  if (ObjectsList[0]) ObjectsList[0]->SetActive(false);
  ObjectsList[0] = nullptr;
  // The count depends on slot 1, so one removal counts one pair. Both slots are empty before the
  // manager hears of it.
  if (ObjectsList[1]) {
    ObjectsList[1]->SetActive(false);
    ObjectsList[1] = nullptr;
    if (GameMatchManager* manager = GameMatchManager::Instance()) manager->PairCollected();
  }
}

}  // namespace matchpair
