// The pop-it of bubble objects: presses take the bubbles down; the last one
// runs the completion (the board turns, the bubbles come up, the materials
// come back); presses count toward the tutorial hand.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "toys/tactile/popit/tests/popit_fixture.h"

namespace toys::popittest {
namespace {

class BubblePopIt : public PopItTest {
 protected:
  MyTrySupportOn3D& Support() { return *Shape(ObjectName(0))->GetComponent<MyTrySupportOn3D>(); }
  MyTryOn3D& Bubble(int i) { return *Support().MatRef[i]; }
  bool Down(int i) { return Bubble(i).SplashedImageAnim->GetBool("IsPlay"); }
  engine::Transform& Board() { return Support().objectToRotate->transform(); }
  void Press(int i) { TapAt(Bubble(i).transform().position()); }
  const engine::MaterialPtr& Material(int i) { return Bubble(i).ObjWithMat->sharedMaterial(); }
  const engine::MaterialPtr& Pressed(int i) {
    return manager->PressedMat[static_cast<int>(Bubble(i)._ballColors)];
  }
  const engine::MaterialPtr& Unpressed(int i) {
    return manager->OrgMat[static_cast<int>(Bubble(i)._ballColors)];
  }
  void PressAll() {
    for (int i = 0; i < kObjectBubbles; ++i) Press(i);
  }
};

TEST_F(BubblePopIt, TheLastBubbleTurnsTheBoardAndBringsEveryBubbleUpAfterALockedSecond) {
  Open();
  MyTrySupportOn3D& s = Support();
  ASSERT_EQ(static_cast<int>(s.MatRef.size()), kObjectBubbles);
  EXPECT_EQ(MyTrySupportOn3D::Instance(), &s) << "one bubble-object pop-it in the set is shown";
  for (int i = 0; i < kObjectBubbles - 1; ++i) {
    Press(i);
    EXPECT_TRUE(Down(i));
    EXPECT_EQ(Material(i), Pressed(i));
    EXPECT_EQ(s.RemainingBubbles, i + 1);
  }
  EXPECT_EQ(s.Audio->oneShotCount(), kObjectBubbles - 1);
  Press(kObjectBubbles - 1);
  EXPECT_EQ(s.RemainingBubbles, 0) << "counted afresh once all are down";
  const std::string done = s.audioClips[2]->name();
  EXPECT_EQ(s.Audio->oneShotCount(), kObjectBubbles + 1)
      << "the last press sound and the completion";

  // The first second: every bubble is down, so presses change nothing.
  h.Advance(0.5);
  Press(0);
  EXPECT_EQ(s.RemainingBubbles, 0);
  EXPECT_FALSE(s.TouchDisabler);
  EXPECT_NEAR(Board().localEulerAngles().y, 0, 0.01f);

  // The second second: locked while the board turns over and the bubbles come up.
  h.Advance(0.55);
  EXPECT_TRUE(s.TouchDisabler);
  for (int i = 0; i < kObjectBubbles; ++i) {
    EXPECT_FALSE(Down(i));
    EXPECT_EQ(Material(i), Unpressed(i));
    EXPECT_EQ(s.BubbleSplashedImagesAnimation[i]->delay, 0.2f) << "the board was flat";
    EXPECT_EQ(s.BubbleSplashedImagesAnimation[i]->duration, 0.2f);
  }
  Press(1);
  EXPECT_FALSE(Down(1)) << "touches are locked";
  h.Advance(0.7);
  EXPECT_NEAR(Board().localEulerAngles().y, 180, 0.5f);
  EXPECT_NEAR(Bubble(2).transform().localScale().x, 1, 1e-3f) << "the splash tween brought it up";

  h.Advance(0.4);
  EXPECT_FALSE(s.TouchDisabler);
  // The next round turns the board back, the splash waiting for it.
  PressAll();
  EXPECT_EQ(s.RemainingBubbles, 0);
  h.Advance(1.05);
  EXPECT_EQ(s.BubbleSplashedImagesAnimation[0]->delay, 0.6f) << "the board was turned";
  h.Advance(0.7);
  EXPECT_NEAR(Board().localEulerAngles().y, 0, 0.5f);
}

TEST_F(BubblePopIt, TheSixthPressOfTheRunHidesTheHandAndStoresTheTutorialKey) {
  MyTryOn3D::index = 0;
  Open();
  GameObject* hand = manager->Tutorialhand.get();
  EXPECT_TRUE(hand->activeSelf()) << "shown while the tutorial is not done";
  Press(0);
  Press(0);  // a bubble already down counts too
  Press(1);
  Press(2);
  Press(2);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FALSE(engine::Prefs::HasKey("tutorialFidget"));
  Press(1);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("tutorialFidget", -1), 0);
  EXPECT_EQ(MyTryOn3D::index, 6);
  Press(3);
  EXPECT_EQ(MyTryOn3D::index, 6) << "no longer counted once done";

  // A later visit keeps the hand away.
  engine::SceneManager::LoadScene(kPopItIndex, engine::LoadSceneMode::Single);
  h.Frames(2);
  EXPECT_FALSE(GameManagerPopIt::Instance()->Tutorialhand->activeSelf());
}

TEST_F(BubblePopIt, AShapeShownAgainStartsFreshAndAnOversizedCountIsClamped) {
  Values().totalBubbles = kObjectBubbles + 3;
  engine::LogCapture log;
  Open();
  MyTrySupportOn3D& s = Support();
  EXPECT_EQ(s.TotalBubbles, kObjectBubbles);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  PressAll();
  h.Advance(1.2);
  ASSERT_TRUE(s.TouchDisabler);
  // Hidden in the locked second: shown again, it is fresh and open.
  Shape(ObjectName(0))->SetActive(false);
  Shape(ObjectName(0))->SetActive(true);
  EXPECT_FALSE(s.TouchDisabler);
  Press(0);
  Press(1);
  Shape(ObjectName(0))->SetActive(false);
  Shape(ObjectName(0))->SetActive(true);
  EXPECT_EQ(s.RemainingBubbles, 0);
  for (int i = 0; i < kObjectBubbles; ++i) {
    EXPECT_FALSE(Down(i));
    EXPECT_EQ(Material(i), Unpressed(i));
  }
  PressAll();
  EXPECT_EQ(s.RemainingBubbles, 0) << "a full round again";
}

}  // namespace
}  // namespace toys::popittest
