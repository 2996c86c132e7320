/*
 * Runs the cutting loop as a chain of delayed calls around two indices that count down together,
 * one for the slice to drop and one for the board's next place. A press drops a slice and
 * schedules the board move; when the places run out, cutting is locked, a new vegetable replaces
 * the old one, and a last delayed call unlocks it. Awake has to create the first vegetable and
 * choose its table before Start derives the indices from it.
 */
#include "toys/tactile/cutter/gravityscale.h"

#include <string>

#include "engine/log/log.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/tween/tween.h"
#include "shell/ad_manager.h"

namespace toys::cutter {
namespace {

using engine::GameObject;

constexpr const char* kTutorialKey = "TutorialKnifecut";
constexpr const char* kCutState = "KNIFE2ANIUM";
// A cucumber's slice count; any other count is taken for a carrot.
constexpr int kCucumberSlices = 18;
constexpr int kCarrotFirstCut = 15;
constexpr float kNextStep = 0.00002f;  // the next frame
constexpr float kToNextVegetable = 0.2f, kToCutting = 0.8f;
constexpr int kTutorialPresses = 5;

}  // namespace

gravityscale::gravityscale() {
  adCountdown.form = shell::GameplayAdCountdown::Form::RoundsClearedOnArming;
  adCountdown.placement = "CutterVeg_GamePlay";
}

// Returns null without a board or templates, so callers must check before using the result.
GameObject* gravityscale::NewVegetable() {
  if (!plane || carrotprefab.empty()) {
    engine::Log::Error("gravityscale: no board or no vegetable templates");
    return nullptr;
  }
  const engine::Prefab& prefab =
      carrotprefab[engine::Random::Range(0, static_cast<int>(carrotprefab.size()))];
  return &engine::Instantiate(prefab, &plane->transform());
}

void gravityscale::UseTable(GameObject& vegetable, bool carrot) {
  vegetable.transform().SetLocalPosition(carrot ? instantiatedPosition_Carrot
                                                : instantiatedPosition);
  positionsForKnife = carrot ? poitioofknifeforcarrot : poitioofknifeforcucumber;
}

void gravityscale::Awake() {
  if (GameObject* veg = NewVegetable()) UseTable(*veg, veg->CompareTag("carrot"));
}

void gravityscale::Start() {
  engine::Physics::SetGravity({0, gravityValue, 0});
  if (plane && plane->transform().childCount() > 0) {
    GameObject& first = plane->transform().GetChild(0)->gameObject();
    // Indices are zero-based: 18 slices start at 17, any other count at 15.
    no = indexno =
        first.transform().childCount() == kCucumberSlices ? kCucumberSlices - 1 : kCarrotFirstCut;
    carr = &first;
  }
  BoundIndices();
  if (!engine::Prefs::HasKey(kTutorialKey) && tutorialHand) tutorialHand->SetActive(true);
  if (shell::AdManager* ads = shell::AdManager::Instance()) ads->ShowBanner();
}

void gravityscale::Update() { adCountdown.Tick(); }

// Needs the current vegetable and its table in place. With no slices or no positions the index
// becomes -1, which the cut and the board move both reject.
void gravityscale::BoundIndices() {
  int slices = carr ? carr->transform().childCount() : 0;
  if (no > slices - 1) {
    engine::Log::Errorf("gravityscale: the vegetable has ", slices, " slices, not ", no + 1,
                        "; cutting from its last");
    no = slices - 1;
  }
  int positions = static_cast<int>(positionsForKnife.size());
  if (indexno > positions - 1) {
    engine::Log::Errorf("gravityscale: the board has ", positions, " positions, not ", indexno + 1,
                        "; moving through those it has");
    indexno = positions - 1;
  }
}

void gravityscale::startCuttingFun() {
  if (check) {
    if (asource && clip) asource->PlayOneShot(clip);
    // Starts halfway through the state: in a 0.6 s clip that is 0.3 s in.
    if (knife) knife->Play(kCutState, 0, 0.5f);
    if (carr && no >= 0 && no < carr->transform().childCount()) {
      // The cut slice remains a child of the vegetable, so the child count and the lower indices
      // stay valid for later cuts.
      GameObject& slice = carr->transform().GetChild(no)->gameObject();
      auto& body = slice.AddComponent<engine::Rigidbody>();
      randomno = engine::Random::Range(0, 3);
      const engine::Vector3 pushes[] = {{0, 0, thrust}, {thrust, 0, thrust}, {thrust, 0, 0}};
      body.AddForce(pushes[randomno], engine::ForceMode::Impulse);
    }
    --no;
    Invoke(
        "plane_pos", [this] { plane_pos(); }, kNextStep);
  }
  if (!engine::Prefs::HasKey(kTutorialKey)) {
    // Tested before the increment: five presses bring the count to 5, and the sixth stores the key
    // and hides the hand. Presses made while cutting is locked count too.
    if (index > kTutorialPresses - 1) {
      engine::Prefs::SetInt(kTutorialKey, 0);
      if (tutorialHand) tutorialHand->SetActive(false);
    }
    ++index;
  }
}

void gravityscale::MoveBoard(int position) {
  if (!plane || position < 0 || position >= static_cast<int>(positionsForKnife.size())) return;
  engine::Tween::Move(plane->transform(), positionsForKnife[position], time);
}

void gravityscale::plane_pos() {
  // For a carrot starting at 15, the first 14 cuts move the board to places 15 down to 2. The next
  // cut drops slice 1 and finds the index at 1, so slice 0 is left over and the vegetable is
  // replaced.
  if (indexno < 2) {
    check = false;
    Invoke(
        "delay", [this] { delay(); }, kToNextVegetable);
    return;
  }
  MoveBoard(indexno);
  --indexno;
}

void gravityscale::delay() {
  adCountdown.CountEvent();
  // Runs before the table is switched, so the board returns to its starting place by the old
  // vegetable's table.
  MoveBoard(indexno);
  --indexno;
  // Taken before the new vegetable is created under the same board, while child 0 is still the
  // finished one.
  GameObject* old = plane && plane->transform().childCount() > 0
                        ? &plane->transform().GetChild(0)->gameObject()
                        : nullptr;
  GameObject* fresh = NewVegetable();
  if (fresh) {
    no = indexno = fresh->transform().childCount() - 1;
    if (old) Destroy(old);
    engine::Log::Info(std::to_string(no) + "..........no");
    UseTable(*fresh, no != kCucumberSlices - 1);
    carr = fresh;
    // Comes after the table and the vegetable are set, because it measures the indices against
    // both.
    BoundIndices();
  }
  // Cutting stays locked for about a second in all, 0.2 s before the swap and 0.8 s after it.
  Invoke(
      "checktrue", [this] { checktrue(); }, kToCutting);
}

void gravityscale::checktrue() { check = true; }

}  // namespace toys::cutter
