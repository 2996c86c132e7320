// The blend-shape pop-it: presses push its bubbles in one at a time; the
// last bubble of a side flips it over and the side it left is made fresh;
// every third flip of the run arms the pop-it's gameplay interstitial.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "toys/tactile/popit/tests/popit_fixture.h"

namespace toys::popittest {
namespace {

// Runs its tests on shape 1 of the first set. Open leaves shape 0, the pop-it of bubble objects,
// on show, so OpenBlend has to select this one before a test can tap it.
class BlendPopIt : public PopItTest {
 protected:
  void OpenBlend() {
    Open();
    manager->SelectShape(BlendName(0));
    ASSERT_TRUE(Shape(BlendName(0))->activeSelf()) << "the second shape is free? no: it was locked";
  }
  // Looks the shape up through manager on every call, so after a scene reload it is right as soon
  // as manager has been fetched again. References taken before the reload are not.
  PopItController& Controller() { return *Shape(BlendName(0))->GetComponent<PopItController>(); }
  float Weight(int side, int bubble, int shape) {
    return Controller().NutsData[side].skinnedMeshRenderers[bubble]->GetBlendShapeWeight(shape);
  }
  // The base SetUp replaces Values() with defaults, so it has to run before freeShapes is set.
  // Both come before Open, because the scene reads the values while it is being built.
  void SetUp() override {
    PopItTest::SetUp();
    Values().freeShapes = {true, false};  // the blend-shape pop-it (shape 1) is free
  }
};

TEST_F(BlendPopIt, PressingEverySideZeroBubbleFlipsItAndLeavesSideOneUnpressedAndCurrent) {
  OpenBlend();
  PopItController& c = Controller();
  engine::Transform& t = c.transform();
  auto* source = c.PopItAudioSource.get();
  // No time is advanced between the taps: the count has to rise with the press itself, not when
  // the bubble's tween ends.
  for (int i = 0; i < kBlendBubbles; ++i) {
    TapAt(c.NutsData[0].skinnedMeshRenderers[i]->transform().position());
    EXPECT_EQ(c.blendIndexCount, i + 1);
  }
  EXPECT_EQ(source->oneShotCount(), kBlendBubbles) << "one press sound a bubble";
  // The first bubble has finished both tweens by now, while the flip begun by the last press is
  // still growing the shape.
  h.Advance(0.3);
  EXPECT_EQ(Weight(0, 0, 0), 100);
  EXPECT_EQ(Weight(0, 0, 1), 100) << "the press-in, then the settle";
  EXPECT_TRUE(c.isRotating);
  EXPECT_TRUE(c.NutsData[1].Nuts->activeSelf()) << "the back side shows for the turn";

  // Grow (0.5 s), turn (0.5 s), shrink back (0.5 s); the last press started it.
  h.Advance(0.2);
  EXPECT_NEAR(t.localScale().x, 1.2f, 0.02f);
  EXPECT_LT(t.localEulerAngles().y, 5.f);
  // 0.3 + 0.2 + 0.5 = 1.0 s after the last press: the turn has ended and the shrink has not yet
  // made headway, so the scale is still near 1.2.
  h.Advance(0.5);
  EXPECT_NEAR(t.localEulerAngles().y, 180, 1);
  EXPECT_NEAR(t.localScale().x, 1.2f, 0.02f);
  EXPECT_TRUE(c.isRotating);
  // Passes 1.5 s by a small margin (1.55 s), after which the side index, the count and the
  // visibility of both sides must have switched.
  h.Advance(0.55);
  EXPECT_NEAR(t.localScale().x, 1.f, 1e-4f);
  EXPECT_FALSE(c.isRotating);
  EXPECT_EQ(c.popitSideIndex, 1);
  EXPECT_EQ(c.blendIndexCount, 0);
  EXPECT_FALSE(c.NutsData[0].Nuts->activeSelf());
  EXPECT_TRUE(c.NutsData[1].Nuts->activeSelf());
  for (int i = 0; i < kBlendBubbles; ++i) {
    EXPECT_EQ(Weight(0, i, 0), 0);
    EXPECT_EQ(Weight(0, i, 1), 0);
    EXPECT_EQ(Weight(1, i, 0), 0);
  }
  EXPECT_EQ(PopItController::interAdShowCount(), 1);

  // The side now facing the camera takes presses and flips back.
  FlipOnce(c);
  EXPECT_EQ(c.popitSideIndex, 0);
  EXPECT_NEAR(t.localEulerAngles().y, 0, 1);
  EXPECT_EQ(PopItController::interAdShowCount(), 2);
}

TEST_F(BlendPopIt, PressesDuringTheFlipAndOnAPressedBubbleAreIgnoredAndNotCounted) {
  OpenBlend();
  PopItController& c = Controller();
  auto* source = c.PopItAudioSource.get();
  Vector3 first = c.NutsData[0].skinnedMeshRenderers[0]->transform().position();
  TapAt(first);
  h.Advance(0.1);
  TapAt(first);
  EXPECT_EQ(c.blendIndexCount, 1) << "a bubble at 100 does not count again";
  EXPECT_EQ(source->oneShotCount(), 1);

  // Starts at 1 because bubble 0 is already counted; these two presses bring the count to 3 and
  // start the flip.
  for (int i = 1; i < kBlendBubbles; ++i)
    TapAt(c.NutsData[0].skinnedMeshRenderers[i]->transform().position());
  ASSERT_TRUE(c.isRotating);
  // Mid-flip presses, through the event system and handed in directly.
  h.Advance(0.7);
  // At 0.7 s the shape is in the middle of its turn, so this tap may miss the bubble. The direct
  // call below needs no raycast and shows that the controller itself refuses the press.
  TapAt(c.NutsData[1].skinnedMeshRenderers[1]->transform().position());
  engine::PointerEventData e;
  e.pointerEnter = &c.NutsData[1].skinnedMeshRenderers[0]->gameObject();
  c.BlendNuts(&e);
  // The count stays at 3 during the flip and returns to 0 only when it ends.
  EXPECT_EQ(c.blendIndexCount, kBlendBubbles);
  EXPECT_EQ(source->oneShotCount(), kBlendBubbles);
  h.Advance(1);
  EXPECT_EQ(c.blendIndexCount, 0);
  // Zero weights after the flip show that the refused presses were dropped, not held back and
  // played later.
  EXPECT_EQ(Weight(1, 0, 0), 0);
  EXPECT_EQ(Weight(1, 1, 0), 0);

  // No event data, or data that is no pointer event, changes nothing.
  engine::BaseEventData plain;
  c.BlendNuts(nullptr);
  c.BlendNuts(&plain);
  EXPECT_EQ(c.blendIndexCount, 0);
}

TEST_F(BlendPopIt, ShowingAShapeLeftOnItsBackGivesSideZeroWithBothSidesUp) {
  OpenBlend();
  PopItController& c = Controller();
  FlipOnce(c);
  ASSERT_EQ(c.popitSideIndex, 1);
  // Leaves one bubble of side 1 pressed, so the next show has a side index, a count, a rotation
  // and weights to undo.
  TapAt(c.NutsData[1].skinnedMeshRenderers[0]->transform().position());
  ASSERT_EQ(c.blendIndexCount, 1);
  h.Advance(0.5);

  manager->SelectShape(ObjectName(0));
  EXPECT_FALSE(Shape(BlendName(0))->activeSelf());
  manager->SelectShape(BlendName(0));
  EXPECT_EQ(c.popitSideIndex, 0);
  EXPECT_EQ(c.blendIndexCount, 0);
  EXPECT_TRUE(c.NutsData[0].Nuts->activeSelf());
  // Side 1 is hidden as an object, yet its weights are checked below, since the press above left
  // one of its bubbles in.
  EXPECT_FALSE(c.NutsData[1].Nuts->activeSelf());
  EXPECT_EQ(c.transform().localRotation(), engine::Quaternion::Identity());
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kBlendBubbles; ++i) {
      EXPECT_EQ(Weight(side, i, 0), 0);
      EXPECT_EQ(Weight(side, i, 1), 0);
    }
  // Hidden mid-flip and shown again: fresh, and the cut flip is not counted.
  PressSide(c);
  h.Advance(0.6);
  manager->SelectShape(BlendName(0));
  // Outlasts the 0.9 s that the cut flip had left, so a tween still running would show up in the
  // scale, the rotation or the count.
  h.Advance(2);
  EXPECT_FALSE(c.isRotating);
  EXPECT_EQ(c.popitSideIndex, 0);
  EXPECT_EQ(c.transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(c.transform().localRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(PopItController::interAdShowCount(), 1);
  FlipOnce(c);
  EXPECT_EQ(c.popitSideIndex, 1);
}

TEST_F(BlendPopIt, TheThirdFlipOfTheRunArmsTheInterstitialAcrossASceneReload) {
  Values().delayPopUpDisplay = 4;
  Values().resetTime = 4;
  OpenBlend();
  FlipOnce(Controller());
  FlipOnce(Controller());
  EXPECT_EQ(PopItController::interAdShowCount(), 2);
  EXPECT_FALSE(PopItController::isInterAdShow());

  // The load replaces the manager and its shapes, so manager is fetched again below; the flip
  // count is static and stays at 2.
  engine::SceneManager::LoadScene(kPopItIndex, engine::LoadSceneMode::Single);
  h.Frames(2);
  manager = GameManagerPopIt::Instance();
  ASSERT_NE(manager, nullptr);
  manager->SelectShape(BlendName(0));
  EXPECT_EQ(PopItController::interAdShowCount(), 2) << "the count outlives the scene";
  GameObject* popup = manager->countdown.commercialAdPopUp.get();
  PressSide(Controller());
  // Just past the 1.5 s flip, so the armed state is seen before the countdown has had much time to
  // run.
  h.Advance(1.55);
  ASSERT_TRUE(PopItController::isInterAdShow());
  EXPECT_EQ(PopItController::interAdShowCount(), 3);
  h.Frame();
  EXPECT_TRUE(popup->activeSelf()) << "the pop-up shows while the count is 3";
  // Flips while armed are not counted.
  FlipOnce(Controller());
  // The flip above took 1.6 s of the 4 s delay, so the count must still be 3 and no ad may be up
  // yet.
  EXPECT_EQ(PopItController::interAdShowCount(), 3);
  EXPECT_EQ(TakeShownInterstitial(), "");

  ASSERT_TRUE(h.harness().RunUntil([&] { return h.ads().ShownAdUnit().has_value(); }, 4));
  EXPECT_EQ(TakeShownInterstitial(), "PopITFidget_GamePlay");
  EXPECT_EQ(PopItController::interAdShowCount(), 0);
  EXPECT_FALSE(PopItController::isInterAdShow());
  EXPECT_FALSE(popup->activeSelf());
  FlipOnce(Controller());
  EXPECT_EQ(PopItController::interAdShowCount(), 1);
}

}  // namespace
}  // namespace toys::popittest
