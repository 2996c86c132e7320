// The lamps, opened from the hub: the desk lamp's head switching day and
// night with its clicks, the button lamp's colours, the jelly buttons' lights
// and shader values, and the counted countdown to "LampButton_GamePlay".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/room/room.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/lamps/content/lamps_scenes.h"
#include "toys/tactile/lamps/lamps.h"

namespace toys::lamps {
namespace {

using engine::GameObject;

// Alpha is not compared, so a light whose colour differs only there still passes. The text in
// `what` names the step or button in the failure message.
void ExpectColor(engine::Color got, engine::Color want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-4) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4) << what;
}

// The harness is a member, so each test runs in a fresh shell. A test must call Open first,
// because the two lamps live in different scenes and the other helpers look up objects in the open
// one.
class LampRoom : public ::testing::Test {
 protected:
  void Open(const std::string& scene) {
    ASSERT_TRUE(shell::testing::OpenFromHub(*h, "Entry_" + scene, scene,
                                            {.toysTab = true, .fillAds = false}));
  }
  GameObject* Find(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  // Projects the object's world position to a screen point and taps there, so the press takes the
  // same route as a finger. The extra frame lets the components handle the tap before the caller
  // checks them.
  void TapOn(const char* name) {
    engine::Vector3 s =
        engine::Camera::main()->WorldToScreenPoint(Find(name)->transform().position());
    h->harness().Tap({s.x, s.y});
    h->Frame();
  }
  // A fixed point by the left edge, used by the tests as a press that lands on no button.
  void TapWall() {
    h->harness().Tap({30, 480});
    h->Frame();
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
};

TEST_F(LampRoom, TappingTheDeskLampHeadSwitchesNightAndDayWithItsClicks) {
  Open(content::kLampSceneName);
  auto* lamp = Find("DeskLamp")->GetComponent<lampbuttonlighreffects>();
  ASSERT_NE(lamp, nullptr);
  ASSERT_TRUE(lamp->anim->GetBool("up"));
  ExpectColor(lamp->l->color, lamp->daycolor, "opens in day");
  // Clicks and taps are checked as differences from these starting values, so the test does not
  // depend on either count being zero when the scene opens.
  int clicks = lamp->ad2->oneShotCount();
  int count = lamp->adCount();

  TapOn("Touch");  // up -> down: one click
  EXPECT_EQ(lamp->ad2->oneShotCount(), clicks + 1);
  EXPECT_TRUE(lamp->anim->GetBool("down"));
  EXPECT_FALSE(lamp->anim->GetBool("up"));
  EXPECT_TRUE(lamp->night);
  EXPECT_FALSE(lamp->day);
  EXPECT_TRUE(lamp->panel->activeSelf());
  EXPECT_TRUE(lamp->ad->enabled());
  ExpectColor(lamp->l->color, lamp->nightcolor, "night");

  TapOn("Touch");  // down -> up: two clicks
  // The total is three because the first press added one click and this one adds two.
  EXPECT_EQ(lamp->ad2->oneShotCount(), clicks + 3);
  EXPECT_TRUE(lamp->anim->GetBool("up"));
  EXPECT_FALSE(lamp->panel->activeSelf());
  EXPECT_FALSE(lamp->ad->enabled());
  ExpectColor(lamp->l->color, lamp->daycolor, "day again");
  // The count follows presses, not clicks: two taps add 2 although three clicks have sounded.
  EXPECT_EQ(lamp->adCount(), count + 2);

  // Only "Touch" counts: the wall, the desk and a jelly button do not.
  TapWall();
  TapOn("Desk");
  TapOn("btn");
  EXPECT_EQ(lamp->adCount(), count + 2);
  EXPECT_TRUE(lamp->anim->GetBool("up"));
}

// Each button is taken through a full cycle, off to on to off, so the next one starts with the
// room's lights as they were.
TEST_F(LampRoom, JellyButtonsSwitchTheirOwnLightsInTheirHuesAndFeedTheirShader) {
  Open(content::kLampSceneName);
  struct Case {
    const char* name;
    engine::Color color;
  };
  for (const Case& c : {Case{"btn", ByteColor(255, 141, 147)},
                        Case{"btn2", ByteColor(255, 237, 129)},
                        Case{"btn3", ByteColor(0, 122, 255)}}) {
    auto* jelly = Find(c.name)->GetComponent<JellyClickReceiver>();
    ASSERT_NE(jelly, nullptr);
    GameObject* light = jelly->lightpoint.get();
    ASSERT_FALSE(light->activeSelf());
    // Lets the shader clock run past 0.3 first. Without this wait, the check below 0.1 after the
    // press would pass even if the press had not restarted it.
    h->Advance(0.4);
    EXPECT_GT(jelly->controlTime, 0.3f);
    int clicks = jelly->acource->oneShotCount();
    TapOn(c.name);
    EXPECT_TRUE(light->activeSelf()) << c.name;
    ExpectColor(light->GetComponent<engine::Light>()->color, c.color, c.name);
    EXPECT_FLOAT_EQ(light->GetComponent<engine::Light>()->intensity, 1.f);
    EXPECT_LT(jelly->controlTime, 0.1f) << "restarted by the press";
    EXPECT_EQ(jelly->acource->oneShotCount(), clicks + 1);
    engine::Material& m = jelly->modelRenderer->material();
    EXPECT_EQ(m.shader(), content::kJellyShader);
    // The shader gets two positions: the button's own origin and the point where the press hit it.
    // Both are compared with the component's current values, in x and y.
    engine::Vector4 origin = m.GetVector("_ModelOrigin");
    engine::Vector3 at = jelly->transform().position();
    EXPECT_NEAR(origin.x, at.x, 1e-4);
    EXPECT_NEAR(origin.y, at.y, 1e-4);
    engine::Vector4 impact = m.GetVector("_ImpactOrigin");
    EXPECT_NEAR(impact.x, jelly->hit.point.x, 1e-4);
    EXPECT_NEAR(impact.y, jelly->hit.point.y, 1e-4);
    EXPECT_NEAR(m.GetFloat("_ControlTime"), jelly->controlTime, 1e-5);
    // The clock is well under way again before the second press, which must turn the light off
    // rather than restart it as lit.
    h->Advance(0.3);
    TapOn(c.name);
    EXPECT_FALSE(light->activeSelf()) << "a second press switches it off";
  }
  // A press on one jelly leaves the others' lights alone.
  TapOn("btn3");
  // All three lights are off after the loop, since every button was pressed twice. This single
  // press must therefore light btn3 and leave btn dark.
  EXPECT_TRUE(Find("btn3")->GetComponent<JellyClickReceiver>()->lightpoint->activeSelf());
  EXPECT_FALSE(Find("btn")->GetComponent<JellyClickReceiver>()->lightpoint->activeSelf());
}

TEST_F(LampRoom, TheButtonLampLightsInEachButtonsColourAndKeepsTheScreenAwake) {
  // Read before the scene opens, because opening it changes the setting; the last check compares
  // against this value.
  int run_sleep = engine::Screen::sleepTimeout();
  Open(content::kButtonLampSceneName);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
  auto* lamp = scripforbuttonlamp::instance.get();
  ASSERT_NE(lamp, nullptr);
  GameObject* light = lamp->light.get();
  struct Case {
    const char* name;
    engine::Color color;
  };
  int count = lamp->adCount();
  // Here btn2 and btn3 expect the same colour, unlike the jelly buttons, where btn3 has a hue of
  // its own.
  for (const Case& c : {Case{"btn", ByteColor(255, 141, 147)},
                        Case{"btn2", ByteColor(255, 237, 129)},
                        Case{"btn3", ByteColor(255, 237, 129)}}) {
    // One light serves all three buttons, so it must be off again before the next button is tried.
    ASSERT_FALSE(light->activeSelf());
    int clicks = lamp->asource->oneShotCount();
    TapOn(c.name);
    EXPECT_TRUE(light->activeSelf()) << c.name;
    ExpectColor(light->GetComponent<engine::Light>()->color, c.color, c.name);
    TapOn(c.name);
    EXPECT_FALSE(light->activeSelf()) << c.name;
    // Switching on and switching off each play one click.
    EXPECT_EQ(lamp->asource->oneShotCount(), clicks + 2);
  }
  // Three buttons pressed twice each give 6 counted taps.
  EXPECT_EQ(lamp->adCount(), count + 6);
  TapWall();
  TapOn("Bulb");
  EXPECT_EQ(lamp->adCount(), count + 6) << "a tap on no button is not counted";
  EXPECT_FALSE(light->activeSelf());

  shell::room::GoHome();
  // Going home takes some frames, so the test waits for the menu to become the active scene before
  // it reads the timeout.
  ASSERT_TRUE(h->harness().RunUntil(
      [&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 4));
  EXPECT_EQ(engine::Screen::sleepTimeout(), run_sleep) << "the home path restores it";
}

TEST_F(LampRoom, ThirtyTapsArmTheInterstitialEachLampWithItsOwnCount) {
  Open(content::kButtonLampSceneName);
  auto* lamp = scripforbuttonlamp::instance.get();
  ASSERT_NE(lamp, nullptr);
  GameObject* popup = lamp->adCountdown.commercialAdPopUp.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(lamp->adCountdown.placement, "LampButton_GamePlay");
  shell::GameplayAdCountdown pen;  // the pen's count, under the same placement
  pen.form = shell::GameplayAdCountdown::Form::Taps;
  pen.placement = "LampButton_GamePlay";
  pen.counterKey = "touchonoffpen";
  // Taken before any lamp tap, so the final check can show that a shared placement with a
  // different counter key keeps separate counts.
  int pen_count = pen.adCount();
  // The second round proves that the countdown can be armed again after its reset, starting from
  // zero.
  for (int round = 0; round < 2; ++round) {
    while (lamp->adCount() < 29) TapOn("btn");
    // At 29 taps nothing has happened yet; the next tap is the thirtieth. It goes to another
    // button, which shows that the buttons share one count.
    EXPECT_FALSE(lamp->isLoadAd());
    EXPECT_FALSE(popup->activeSelf());
    TapOn("btn2");
    EXPECT_TRUE(lamp->isLoadAd()) << "round " << round;
    EXPECT_TRUE(popup->activeSelf()) << "shown at once";
    // The count is read back after arming instead of being assumed, as the point here is only that
    // the next tap leaves it unchanged.
    int armed = lamp->adCount();
    TapOn("btn3");
    EXPECT_EQ(lamp->adCount(), armed) << "taps while armed are not counted";
    // Half a second beyond the reset time leaves room for the frame in which the reset happens.
    h->Advance(lamp->adCountdown.resetTime + 0.5);
    EXPECT_FALSE(lamp->isLoadAd());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(lamp->adCount(), 0);
  }
  EXPECT_EQ(pen.adCount(), pen_count) << "the lamp's taps are not the pen's";
}

}  // namespace
}  // namespace toys::lamps
