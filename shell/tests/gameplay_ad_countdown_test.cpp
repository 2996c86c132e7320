/*
 * Checks the countdown that warns of an interstitial with a pop-up and then asks for it. The Timed
 * form runs from the start, while the counted forms stand still until enough events have armed
 * them. A small controller ticks the countdown once per frame, and the fixture's frames of 0.1 s
 * turn frame counts into seconds. When the count ends the pop-up closes, the count restarts and
 * the ads service shows the ad one frame later.
 */
#include "shell/gameplay_ad_countdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using testing::ShellHarness;
using testing::ShellHarnessOptions;
using Form = GameplayAdCountdown::Form;

// An entry's controller: ticks the countdown every frame it is enabled.
class CountdownController : public engine::Behaviour {
 public:
  GameplayAdCountdown countdown;
  std::vector<std::string> texts;
  void Update() override {
    countdown.Tick();
    // Recorded after the tick, so texts.back() is what the player would read in the frame just
    // run.
    texts.push_back(countdown.secondsCountText);
  }
};

int Shows(const platform::ScriptedAdClient& ads) {
  int n = 0;
  // The comparison gives 0 or 1, which is added to the count.
  for (const auto& c : ads.calls()) n += c.method == "Show";
  return n;
}

class CountdownTest : public ::testing::Test {
 protected:
  // frame_dt 0.1 s keeps the arithmetic readable.
  CountdownTest() : h(Options()) {}
  static ShellHarnessOptions Options() {
    ShellHarnessOptions o;
    o.frame_dt = 0.1;
    return o;
  }
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    h.ads().ClearCalls();
  }
  // The fields are set inside the build scope, so the countdown is complete before its first tick.
  // The pop-up begins inactive, and popUp points to the one made by the latest call.
  CountdownController& Make(Form form, float start, float reset) {
    auto& scene = h.engine().CreateScene("Entry");
    engine::Engine::BuildScope scope(h.engine());
    popUp = &scene.Create("CommercialAdPopUp");
    popUp->SetActive(false);
    auto& c = scene.Create("Controller").AddComponent<CountdownController>();
    c.countdown.form = form;
    c.countdown.placement = "WaterRipple_GamePlay";
    c.countdown.commercialAdPopUp = popUp;
    c.countdown.delayPopUpDisplay = start;
    c.countdown.resetTime = reset;
    return c;
  }
  ShellHarness h;
  engine::GameObject* popUp = nullptr;
};

// A half goes to the even neighbour: 5.5 becomes 6 but 4.5 becomes 4. A value just below zero
// reads "0s" without a minus sign.
TEST(CountdownText, RoundsHalvesToTheEvenInteger) {
  const std::pair<float, const char*> cases[] = {{5.5f, "6s"}, {4.5f, "4s"},  {0.3f, "0s"},
                                                 {10, "10s"},  {9.6f, "10s"}, {-0.2f, "0s"}};
  for (auto [v, text] : cases) EXPECT_EQ(GameplayAdCountdown::SecondsText(v), text) << v;
}

TEST_F(CountdownTest, TimedWarnsInTheLastSixSecondsAsksAtZeroAndRestarts) {
  auto& c = Make(Form::Timed, 10, 20);
  h.Frame();  // Start runs
  h.Frame();  // first tick: 9.9
  EXPECT_EQ(c.texts.back(), "10s");
  // Run until the value first drops to 6 or below.
  while (c.countdown.delayPopUpDisplay > 6.001f) {
    EXPECT_FALSE(popUp->activeSelf()) << c.countdown.delayPopUpDisplay;
    h.Frame();
  }
  EXPECT_TRUE(popUp->activeSelf());
  // The margins of 0.001 and 0.0001 absorb the rounding error of taking 0.1 off a float again and
  // again. The loop stops with one tick left, so the next frame is the one that reaches zero.
  while (c.countdown.delayPopUpDisplay <= 6.001f && c.countdown.delayPopUpDisplay > 0.1001f) {
    h.Frame();
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_EQ(Shows(h.ads()), 0);
  }
  h.Frame();  // reaches 0: the ad is asked for in this frame, the count restarts
  EXPECT_FLOAT_EQ(c.countdown.delayPopUpDisplay, 20);
  EXPECT_FALSE(popUp->activeSelf());
  h.Frame();  // the routine shows on the next frame
  EXPECT_EQ(Shows(h.ads()), 1);
  EXPECT_EQ(AdManager::Instance()->adLocation, "WaterRipple_GamePlay");
  EXPECT_EQ(c.texts.back(), "20s");  // 19.9 rounded
}

TEST_F(CountdownTest, TimedFrameJumpingOverTheWindowNeverShowsThePopUp) {
  auto& c = Make(Form::Timed, 6.2f, 30);
  h.Frame();
  c.countdown.delayPopUpDisplay = 6.2f;
  engine::Time::SetTimeScale(23);  // one frame of 0.1 s lowers the count by 2.3
  h.Frame();
  // 6.2 - 2.3 = 3.9. The pop-up is opened by a tick that lands close to 6 and not by every value
  // below it, so a long frame can pass the moment by.
  EXPECT_NEAR(c.countdown.delayPopUpDisplay, 3.9f, 1e-4);
  EXPECT_FALSE(popUp->activeSelf());
}

TEST_F(CountdownTest, TimedStandsStillAtTimeScaleZero) {
  auto& c = Make(Form::Timed, 5, 5);
  h.Frame();
  // Read after the first frame, so whatever that frame did to the count isn't mistaken for
  // movement at scale zero.
  float before = c.countdown.delayPopUpDisplay;
  engine::Time::SetTimeScale(0);
  h.Advance(10);
  EXPECT_FLOAT_EQ(c.countdown.delayPopUpDisplay, before);
  EXPECT_EQ(Shows(h.ads()), 0);
}

// What one counted form should do when the event that reaches its threshold arrives, and in the
// ticks after it.
struct CountedCase {
  Form form;
  int threshold;
  bool popUpAtArming;     // the pop-up is shown by the arming event itself
  bool popUpDuringTicks;  // the ticks show it
  int countAfterArming;
};

// The forms differ in when the counter goes back to zero: RoundsClearedOnArming clears it as it
// arms, the other three keep it until the ad is asked for. After the ad all four are disarmed with
// a count of 0.
TEST_F(CountdownTest, CountedFormsArmOnTheirThresholdThenCountDownWithThePopUp) {
  const CountedCase cases[] = {
      {Form::RoundsClearedOnArming, 3, true, true, 0},
      {Form::RoundsClearedAtAd, 3, false, true, 3},
      {Form::Taps, 30, true, true, 30},
      {Form::PopItFlips, 3, false, true, 3},
  };
  int shows = 0;
  for (const CountedCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.form));
    auto& c = Make(k.form, 1, 1);
    // Counts are shared by key, so each form gets its own, or events left by one case could arm
    // the next too early.
    c.countdown.counterKey = "Entry" + std::to_string(static_cast<int>(k.form));
    h.Frame();
    h.Frames(20);  // not armed: no tick
    EXPECT_FLOAT_EQ(c.countdown.delayPopUpDisplay, 1);
    // Runs threshold - 1 times, 2 events for a threshold of 3, so the single event after it is the
    // one that arms.
    for (int i = 1; i < k.threshold; ++i) c.countdown.CountEvent();
    EXPECT_FALSE(c.countdown.isLoadAd());
    c.countdown.CountEvent();  // the threshold arms it
    EXPECT_TRUE(c.countdown.isLoadAd());
    EXPECT_EQ(popUp->activeSelf(), k.popUpAtArming);
    EXPECT_EQ(c.countdown.adCount(), k.countAfterArming);
    c.countdown.CountEvent();  // ignored while armed
    EXPECT_EQ(c.countdown.adCount(), k.countAfterArming);
    h.Frame();
    EXPECT_EQ(popUp->activeSelf(), k.popUpDuringTicks);
    h.Advance(1.0);
    EXPECT_FALSE(c.countdown.isLoadAd());
    EXPECT_EQ(c.countdown.adCount(), 0);
    EXPECT_FALSE(popUp->activeSelf());
    h.Frame();
    // The call record isn't cleared between cases, so the expected number of shows grows by one
    // with each.
    EXPECT_EQ(Shows(h.ads()), ++shows);
    h.ads().CloseAd();
    h.Frame();
    engine::Object::Destroy(&c.gameObject());
    h.Frame();
  }
}

TEST_F(CountdownTest, SharedCountsOutliveTheirSceneInstanceFlagsDoNot) {
  for (Form form : {Form::RoundsClearedAtAd, Form::Taps}) {
    auto& first = Make(form, 5, 5);
    first.countdown.counterKey = "Shared";
    // Thirty events reach both thresholds, 3 and 30, and those past the third are ignored by the
    // form that is already armed.
    for (int i = 0; i < 30; ++i) first.countdown.CountEvent();
    ASSERT_TRUE(first.countdown.isLoadAd());
    engine::Object::Destroy(&first.gameObject());
    h.Frame();
    auto& again = Make(form, 5, 5);
    again.countdown.counterKey = "Shared";
    // Both forms find their count again under the same key, but only RoundsClearedAtAd comes back
    // armed. For Taps the armed state belongs to the instance and is lost with the scene.
    EXPECT_EQ(again.countdown.isLoadAd(), form == Form::RoundsClearedAtAd);
    EXPECT_GT(again.countdown.adCount(), 0);
    engine::Object::Destroy(&again.gameObject());
    h.Frame();
  }
}

TEST(CountdownWithoutAds, RestartsWithoutAskingWhenThereIsNoAdsService) {
  ShellHarnessOptions o;
  o.frame_dt = 0.1;
  ShellHarness h(o);  // not booted: no ads service
  auto& scene = h.engine().CreateScene("Entry");
  CountdownController* c = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    c = &scene.Create("Controller").AddComponent<CountdownController>();
    c->countdown.delayPopUpDisplay = 0.5f;
    c->countdown.resetTime = 3;
  }
  h.Advance(0.75);
  // Five ticks of 0.1 bring 0.5 to zero, the count restarts at 3, and two more ticks leave 2.8.
  // The restart thus doesn't depend on an ad being shown.
  EXPECT_NEAR(c->countdown.delayPopUpDisplay, 2.8f, 1e-3);
}

}  // namespace
}  // namespace shell
