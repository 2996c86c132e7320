// The pen, opened from the hub: presses on the pen lift and lower it (trail,
// clicks), a tap beside it does nothing, the 30th press arms the interstitial
// and the joystick's axis turns the pen without bound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/pen/content/pen_scene.h"
#include "toys/tactile/pen/penmovement.h"
#include "toys/tactile/pen/touchonoffpen.h"

namespace toys::pen {
namespace {

// Opens the pen's scene before each test and takes both behaviours from the one "Pen" object, so
// the tests can press it and read its state directly.
class PenRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_penWriting", content::kPenSceneName,
                                            {.toysTab = true, .fillAds = false}));
    auto* go = engine::GameObject::Find("Pen");
    ASSERT_NE(go, nullptr);
    pen = go->GetComponent<touchonoffpen>();
    move = go->GetComponent<Penmovement>();
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(move, nullptr);
  }

  // The screen point of the pen's barrel.
  engine::Vector2 PenOnScreen() {
    // The barrel is the target because the "Pen" object itself sits on the pivot, at the very end
    // of the collider box. The point is worked out anew for every tap, since lifting moves the
    // body.
    auto* barrel = engine::GameObject::Find("Barrel");
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(barrel->transform().position());
    return {s.x, s.y};
  }
  void TapPen() {
    h->harness().Tap(PenOnScreen());
    h->Frame();
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  touchonoffpen* pen = nullptr;
  Penmovement* move = nullptr;
};

// The pen starts lowered, so the first tap lifts it and plays `penoff`, and the second lowers it
// and plays `penon`.
TEST_F(PenRoom, PressesLiftAndLowerThePenSwitchingItsInkAndClicks) {
  ASSERT_TRUE(pen->tr->enabled()) << "the trail is on from the start";
  EXPECT_TRUE(pen->anim->GetBool("down"));
  int count = pen->adCount();
  int shots = pen->adsourc->oneShotCount();
  TapPen();
  EXPECT_TRUE(pen->anim->GetBool("up"));
  EXPECT_FALSE(pen->anim->GetBool("down"));
  EXPECT_FALSE(pen->tr->enabled());
  EXPECT_EQ(pen->adsourc->oneShotCount(), shots + 1);
  EXPECT_EQ(pen->adsourc->lastClipName(), pen->penoff->name());
  TapPen();
  EXPECT_TRUE(pen->anim->GetBool("down"));
  EXPECT_FALSE(pen->anim->GetBool("up"));
  EXPECT_TRUE(pen->tr->enabled());
  EXPECT_TRUE(pen->particle->activeSelf());
  EXPECT_EQ(pen->adsourc->oneShotCount(), shots + 2);
  EXPECT_EQ(pen->adsourc->lastClipName(), pen->penon->name());
  EXPECT_EQ(pen->adCount(), count + 2);

  // Beside the pen: nothing changes, nothing is counted.
  h->harness().Tap({5, 5});
  // The frame must run before the checks, or an unwanted reaction to the tap would go unseen.
  h->Frame();
  EXPECT_TRUE(pen->anim->GetBool("down"));
  EXPECT_EQ(pen->adCount(), count + 2);
}

TEST_F(PenRoom, TheThirtiethPressArmsTheInterstitialAndPressesWhileArmedAreNotCounted) {
  auto* popup = pen->adCountdown.commercialAdPopUp.get();
  ASSERT_NE(popup, nullptr);
  // The first round may begin at any count below 29; the second begins at zero, after the reset.
  for (int round = 0; round < 2; ++round) {
    while (pen->adCount() < 29) TapPen();
    EXPECT_FALSE(pen->isLoadAd());
    EXPECT_FALSE(popup->activeSelf());
    TapPen();
    EXPECT_TRUE(pen->isLoadAd()) << "round " << round;
    EXPECT_TRUE(popup->activeSelf());
    int armed = pen->adCount();
    TapPen();
    EXPECT_EQ(pen->adCount(), armed) << "taps while armed are not counted";
    // Runs just past the reset time, after which the pen must be disarmed with its count back at
    // zero.
    h->Advance(pen->adCountdown.resetTime + 0.5);
    EXPECT_FALSE(pen->isLoadAd());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(pen->adCount(), 0);
  }
}

TEST_F(PenRoom, TheJoystickHeldRightTurnsThePenPastAFullTurn) {
  // Time for 361 degrees plus half a second to spare. At the scene's 40 degrees per second this is
  // 9.525 seconds, or about 381 degrees.
  float seconds = 361.f / move->sensX + 0.5f;
  h->engine().inputInjector().SetAxis("Horizontal", 1);
  h->Advance(seconds);
  EXPECT_GT(move->rotationX, 360.f) << "the tilt is not bounded";
  EXPECT_NEAR(move->rotationY, 0, 1e-4);
  // The first axis is released so that only the vertical one acts from here on.
  h->engine().inputInjector().SetAxis("Horizontal", 0);
  h->engine().inputInjector().SetAxis("Vertical", -1);
  h->Advance(0.5);
  EXPECT_LT(move->rotationY, 0);
  engine::Vector3 e = move->transform().localEulerAngles();
  // The x angle is the negated `rotationY`: half a second at -1 gives about -20, hence an angle of
  // about 20. Both sides are brought into 0 to 360, so the check holds whichever equivalent angle
  // the transform reports.
  EXPECT_NEAR(std::fmod(e.x + 360.f, 360.f), std::fmod(-move->rotationY + 720.f, 360.f), 0.05f);
}

}  // namespace
}  // namespace toys::pen
