/*
 * Runs a pop-it whose bubbles are separate objects. A press goes to ChangeImageState, which puts
 * the bubble down and raises the count on its support; when the count meets TotalBubbles, the
 * support's Wait routine turns the board and BringBubblesUp resets the bubbles. A bubble's own
 * IsPlay and the support's TouchDisabler together decide whether a press counts. DoSomething must
 * have set a bubble's animator before the support's Start, which copies that reference into its
 * list.
 */
#include "toys/tactile/popit/bubble_popit.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace toys {

namespace {
// True on a bubble's animator while the bubble is down. It also serves as the guard against
// counting a bubble twice.
constexpr const char* kIsPlay = "IsPlay";
// Only the presence of this key matters: the stored value is 0, and the check is HasKey.
constexpr const char* kTutorialKey = "tutorialFidget";

// Whether a y angle in degrees (0..360) is a turn of none.
bool IsUnturned(float y) { return std::fabs(y) < 0.01f || std::fabs(y - 360.f) < 0.01f; }
}  // namespace

// --- a bubble -------------------------------------------------------------

void MyTryOn3D::Start() {
  // Falls back to a search of the scene when no instance is registered yet.
  _gameManagerPopIt = GameManagerPopIt::Instance();
  if (!_gameManagerPopIt) _gameManagerPopIt = engine::FindObjectOfType<GameManagerPopIt>();
  // The shape's own support; a bubble outside any shape takes the scene's.
  myTrySupportOn3D = GetComponentInParent<MyTrySupportOn3D>();
  if (!myTrySupportOn3D) myTrySupportOn3D = engine::FindObjectOfType<MyTrySupportOn3D>();
}

// Run this before the support's Start, or the support stores a null animator and cannot bring this
// bubble up.
void MyTryOn3D::DoSomething() { SplashedImageAnim = GetComponent<engine::Animator>(); }

// Child index 1 is the second child. Without it ObjWithMat becomes null and ApplyMaterial does
// nothing.
void MyTryOn3D::DoSome() {
  engine::Transform* child = transform().GetChild(1);
  ObjWithMat = child ? child->gameObject().GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

// The colour's number is the index, so `materials` must be in BallColors order.
void MyTryOn3D::ApplyMaterial(const std::vector<engine::MaterialPtr>& materials) {
  int colour = static_cast<int>(_ballColors);
  if (!ObjWithMat || colour < static_cast<int>(BallColors::Blue) ||
      colour > static_cast<int>(BallColors::Yellow) || colour >= static_cast<int>(materials.size()))
    return;
  ObjWithMat->SetSharedMaterial(materials[colour]);
}

void MyTryOn3D::ChangeImageState() {
  MyTrySupportOn3D* support = myTrySupportOn3D.get();
  engine::Animator* anim = SplashedImageAnim.get();
  if (support && anim && !anim->GetBool(kIsPlay) && !support->TouchDisabler) {
    anim->SetBool(kIsPlay, true);
    // Despite its name this counts up from 0, one for each bubble that goes down.
    support->RemainingBubbles += 1;
    if (support->Audio && !support->audioClips.empty() && support->audioClips[0])
      support->Audio->PlayOneShot(support->audioClips[0]);
    if (_gameManagerPopIt) ApplyMaterial(_gameManagerPopIt->PressedMat);
    // The count is cleared here, although Wait locks touches only a second later. In between,
    // bubbles that are down turn presses away by their IsPlay.
    if (support->RemainingBubbles == support->TotalBubbles) {
      support->StartRoutine(support->Wait());
      support->RemainingBubbles = 0;
    }
  }
  // Every press counts toward the tutorial, also on a bubble already down.
  if (!engine::Prefs::HasKey(kTutorialKey)) {
    // `index` is shared by all bubbles. Presses one to five see 0 to 4; the sixth sees 5, writes
    // the key and hides the hand.
    if (index > 4) {
      engine::Prefs::SetInt(kTutorialKey, 0);
      GameManagerPopIt* manager = GameManagerPopIt::Instance();
      if (manager && manager->Tutorialhand) manager->Tutorialhand->SetActive(false);
    }
    index += 1;
  }
}

// --- a shape's support ------------------------------------------------------

void MyTrySupportOn3D::Awake() {
  instance_ = this;
  _transform = &transform();
}

void MyTrySupportOn3D::OnDestroy() {
  // A support made later may have taken the slot, so only the current holder clears it.
  if (instance_.get() == this) instance_ = nullptr;
}

void MyTrySupportOn3D::Start() {
  std::vector<MyTryOn3D*> bubbles = gameObject().GetComponentsInChildren<MyTryOn3D>();
  // A total above the bubbles present could never be reached, and the completion would never run.
  if (TotalBubbles > static_cast<int>(bubbles.size())) {
    engine::Log::Errorf("MyTrySupportOn3D '", gameObject().name(), "': ", TotalBubbles,
                        " bubbles asked for, ", bubbles.size(), " present; counting those");
    TotalBubbles = static_cast<int>(bubbles.size());
  }
  if (TotalBubbles < 0) TotalBubbles = 0;
  for (int i = 0; i < TotalBubbles; ++i) {
    MyTryOn3D* bubble = bubbles[i];
    // The three lists run in parallel, one entry per bubble. A missing animator or tween is stored
    // as null to keep the indices aligned, so readers check each entry.
    MatRef.push_back(bubble);
    BubbleSplashedImages.push_back(bubble->SplashedImageAnim);
    BubbleSplashedImagesAnimation.push_back(
        bubble->gameObject().GetComponentInChildren<engine::TweenAnimation>(true));
  }
}

void MyTrySupportOn3D::OnEnable() {
  // The first enable comes before Start, while the lists are still empty.
  if (!started()) return;
  RemainingBubbles = 0;
  // A shape hidden in the middle of Wait would otherwise come back with its touches still locked.
  TouchDisabler = false;
  for (auto& anim : BubbleSplashedImages)
    if (anim) anim->SetBool(kIsPlay, false);
  GameManagerPopIt* manager = GameManagerPopIt::Instance();
  for (auto& bubble : MatRef)
    if (bubble && manager) bubble->ApplyMaterial(manager->OrgMat);
}

// Does not look at RemainingBubbles or clear it, unlike the path through ChangeImageState.
void MyTrySupportOn3D::ResetImage() { StartRoutine(Wait()); }

void MyTrySupportOn3D::BringBubblesUp(float splashDelay) {
  GameManagerPopIt* manager = GameManagerPopIt::Instance();
  for (size_t i = 0; i < MatRef.size(); ++i) {
    if (i < BubbleSplashedImages.size() && BubbleSplashedImages[i])
      BubbleSplashedImages[i]->SetBool(kIsPlay, false);
    if (i < BubbleSplashedImagesAnimation.size() && BubbleSplashedImagesAnimation[i]) {
      engine::TweenAnimation& splash = *BubbleSplashedImagesAnimation[i];
      splash.Rebuild(splashDelay, 0.2f);
      splash.PlayForward();
    }
    if (MatRef[i] && manager) MatRef[i]->ApplyMaterial(manager->OrgMat);
  }
}

// Timeline: the sound at once, the turn and the splash after one second, touches open again after
// two. Touches are locked only during the second half.
engine::Routine MyTrySupportOn3D::Wait() {
  if (Audio && audioClips.size() > 2 && audioClips[2]) Audio->PlayOneShot(audioClips[2]);
  co_await engine::Seconds(1);
  TouchDisabler = true;
  engine::TweenAnimation* turn = objectToRotate.get();
  // The angle is read from the object the tween moves: its target if one is set, otherwise its own
  // transform.
  engine::Transform* board =
      turn ? (turn->target ? turn->target.get() : &turn->transform()) : nullptr;
  if (turn) {
    // The direction comes from the board's present angle and not from a flag, so completions
    // alternate between turning over and turning back.
    if (IsUnturned(board->localEulerAngles().y))
      turn->PlayForward();
    else
      turn->PlayBackward();
  }
  // The splash waits for the board when it turns back.
  bool turned = board && !IsUnturned(board->localEulerAngles().y);
  BringBubblesUp(turned ? 0.6f : 0.2f);
  co_await engine::Seconds(1);
  TouchDisabler = false;
}

}  // namespace toys
