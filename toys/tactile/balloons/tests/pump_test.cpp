// The balloon pump, opened from the hub: growing and bursting by the size
// table, the pump button's rest, the burst count that arms the interstitial
// across the skin-change reloads, the tutorial hand, the skin unlock by
// rewarded ad and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particles.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"
#include "shell/hub/tests/hub_test_util.h"
#include "toys/tactile/balloons/balloon_pumping.h"

namespace toys::balloons {
namespace {

using engine::GameObject;
using engine::Vector3;

// Indexed by skin, as is kStep: the x scale at which a press bursts the balloon, and the amount a
// press adds below that. The fixture feeds both into the pump and the tests compute their
// expectations from them.
constexpr float kLimit[] = {0.3f,       0.15f,      0.13f,      0.17f,     0.11f,
                            0.1040807f, 0.1045771f, 0.1419134f, 0.1338913f};
constexpr float kStep[] = {0.07f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f};
// The z scale shared by all the balloons. Growth must leave it alone, and a burst must bring it
// back and not zero.
constexpr float kDepth = 0.8f;

// The pump scene for these tests: nine balloons, their blasts, the pump
// button with its animator, the skin buttons with badges and marks, the
// tutorial hand and the ad pop-up.
void BuildPumpFixture(engine::Scene& scene) {
  // Runs again on each load of the scene, so a reload gives new objects in their starting state
  // and a test must fetch its pointers afresh afterwards.
  GameObject& canvas = scene.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  GameObject& holder = scene.Create("Pump");
  auto& pump = holder.AddComponent<balloonPumping>();
  for (int i = 0; i < 9; ++i) {
    GameObject& b = scene.Create("Balloon" + std::to_string(i));
    // Starting two and a half steps below the limit makes the fourth full press the burst: skin 0
    // goes 0.125, 0.195, 0.265, 0.335 and then bursts against 0.3. The half step keeps these sizes
    // away from the limit, where rounding could decide the result.
    float start = kLimit[i] - 2.5f * kStep[i];
    // The y scale starts larger than x, so a mix-up of the two axes shows in the comparisons.
    b.transform().SetLocalScale({start, start * 1.2f, kDepth});
    b.SetActive(false);
    pump.balloons.push_back(&b);
    GameObject& blast = scene.Create("Blast" + std::to_string(i));
    auto& ps = blast.AddComponent<engine::ParticleSystem>();
    // With this off, isPlaying() after a press means that a burst started the particles.
    ps.main.playOnAwake = false;
    pump.balloonBlastParticles.push_back(&ps);
    pump.burstScale.push_back(kLimit[i]);
    pump.growStep.push_back(kStep[i]);

    GameObject& skin = scene.CreateUI("Skin" + std::to_string(i), &canvas.transform());
    skin.rectTransform()->SetAnchoredPosition({-400.f + 100 * i, -800});
    skin.AddComponent<engine::Image>();
    // The index is copied because the loop variable changes and then goes away; the pump is
    // captured by reference because the component outlives this function.
    skin.AddComponent<engine::Button>().onClick.AddPersistentListener(
        [&pump, i] { pump.ChangeBalloon(i); }, "ChangeBalloon");
    GameObject& badge = scene.CreateUI("AdIcon", &skin.transform());
    GameObject& mark = scene.CreateUI("Selected", &skin.transform());
    mark.SetActive(false);
    pump.AdIcons.push_back(&badge);
    pump.SelectedIcons.push_back(&mark);
  }
  pump.balloonFillingSound = &scene.Create("Filling").AddComponent<engine::AudioSource>();
  pump.balloonBlastSound = &scene.Create("Blast").AddComponent<engine::AudioSource>();
  for (auto* source : {pump.balloonFillingSound.get(), pump.balloonBlastSound.get()}) {
    source->SetPlayOnAwake(false);
    source->SetClip(engine::AudioClip::Create("sound", 1, engine::kAudioRate,
                                              std::vector<float>(engine::kAudioRate / 10, 0.1f)));
  }

  GameObject& button = scene.CreateUI("PumpButton", &canvas.transform());
  button.rectTransform()->SetSizeDelta({300, 300});
  button.AddComponent<engine::Image>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddLayer("Base").AddState("Press");
  auto& animator = button.AddComponent<engine::Animator>(controller);
  // Disabled at first, so the test can tell from the enabled flag that a press started the stroke.
  animator.SetEnabled(false);
  // The button passes its own object to the pump, which switches that button off for the rest
  // after a press.
  button.AddComponent<engine::Button>().onClick.AddPersistentListener(
      [&pump, &button] { pump.fillTheBalloon(&button); }, "fillTheBalloon");

  GameObject& hand = scene.CreateUI("TutorialHand", &canvas.transform());
  hand.SetActive(false);
  pump.tutorialHand = &hand;
  GameObject& popup = scene.CreateUI("AdPopUp", &canvas.transform());
  popup.SetActive(false);
  pump.adCountdown.commercialAdPopUp = &popup;
  // Short enough for a test to wait out: the interstitial is awaited for up to 6 s, one more than
  // this delay.
  pump.adCountdown.delayPopUpDisplay = 5;
  pump.adCountdown.resetTime = 5;
}

shell::EntryScene PumpEntry() {
  shell::EntryScene e;
  e.name = "BalloonPumping";
  // The recipe is a plain function that the hub can call for each load, which the skin-change
  // tests depend on.
  e.recipe = BuildPumpFixture;
  e.tab = shell::Tab::Toys;
  return e;
}

shell::hubtest::HubOptions PumpHub() {
  shell::hubtest::HubOptions o;
  o.entries = {PumpEntry()};
  return o;
}

class PumpTest : public ::testing::Test {
 protected:
  // The extra frames let the opened scene start up before a test looks at the pump; if no pump
  // registered itself, the assertion stops the test here and not at a null pointer later.
  void SetUp() override {
    hub.BootToHub();
    hub.OpenEntry("BalloonPumping");
    hub.Frames(2);
    ASSERT_NE(pump(), nullptr);
  }
  // Looked up on each call and not stored, because choosing a skin reloads the scene and replaces
  // the pump. The button and balloon helpers follow for the same reason.
  balloonPumping* pump() { return balloonPumping::Instance.get(); }
  GameObject& button() { return *hub.Find("PumpButton"); }
  GameObject& balloon(int i) { return *pump()->balloons[i]; }
  // One press on the selected balloon, found at its limit: a burst.
  void BurstOnce() {
    int b = pump()->_balloonIndex;
    // A grow tween still running would overwrite the scale set below, and the press might then
    // find the balloon under its limit.
    engine::Tween::Kill(&balloon(b).transform());
    Vector3 s = balloon(b).transform().localScale();
    // Exactly at the limit is enough for a burst. The y and z scales are kept, as the limit is
    // compared with x.
    balloon(b).transform().SetLocalScale({kLimit[b], s.y, s.z});
    ASSERT_TRUE(hub.Press("PumpButton"));
    // Longer than the quarter-second rest of the button, so the next press is accepted.
    hub.Advance(0.3);
  }
  shell::hubtest::HubHarness hub{PumpHub()};
};

// The cases sit close on both sides of the limits: skin 0 grows at 0.2999 and bursts at 0.30.
// Calling the pump directly, without the button press, keeps the button's rest from dropping a
// case.
TEST_F(PumpTest, APressGrowsTheBalloonBelowItsLimitAndBurstsItAtOrAboveIt) {
  struct Case {
    int id;
    float x;
    bool bursts;
  } cases[] = {
      {0, 0.23f, false},  {0, 0.2999f, false},   {0, 0.30f, true},      {0, 0.35f, true},
      {1, 0.149f, false}, {1, 0.15f, true},      {5, 0.1040f, false},   {5, 0.1040807f, true},
      {8, 0.13f, false},  {8, 0.1338913f, true}, {6, 0.1045771f, true}, {7, 0.12f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.x));
    pump()->_balloonIndex = c.id;
    engine::Transform& t = balloon(c.id).transform();
    engine::Tween::Kill(&t);
    // A y of 0.5 is above all the limits, so a pump that compared y would burst in the growing
    // cases too.
    t.SetLocalScale({c.x, 0.5f, kDepth});
    auto* blast = pump()->balloonBlastParticles[c.id].get();
    // Clears what an earlier case left playing, so the check below sees this press alone.
    blast->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // The sources keep counting through the loop, so each case compares with the count taken just
    // before its press.
    int blast_sounds = pump()->balloonBlastSound->playCount();
    int fill_sounds = pump()->balloonFillingSound->playCount();
    pump()->fillTheBalloon(&button());
    if (c.bursts) {
      EXPECT_TRUE(blast->isPlaying());
      EXPECT_EQ(pump()->balloonBlastSound->playCount(), blast_sounds + 1);
      // The test changed the index without storing it, so reading the stored selection after the
      // burst leads back to skin 0.
      EXPECT_EQ(pump()->_balloonIndex, 0) << "the stored selection again";
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(balloon(i).activeSelf(), i == 0) << i;
        EXPECT_EQ(balloon(i).transform().localScale(), pump()->balloonSizes[i]) << i;
      }
    } else {
      EXPECT_EQ(pump()->balloonFillingSound->playCount(), fill_sounds + 1);
      // The growth is a tween, so the new size can be checked only after it ends: 0.23 becomes
      // 0.30 for skin 0.
      hub.Advance(2.6);
      Vector3 s = t.localScale();
      EXPECT_NEAR(s.x, c.x + kStep[c.id], 1e-4f);
      EXPECT_NEAR(s.y, 0.5f + kStep[c.id], 1e-4f);
      EXPECT_EQ(s.z, kDepth);
    }
    hub.Advance(0.3);
  }
}

TEST_F(PumpTest, ABurstPutsEveryBalloonBackAtItsCapturedSizeNeverFlat) {
  ASSERT_EQ(pump()->balloonSizes.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pump()->balloonSizes[i].z, kDepth);
  // Grow a little first, with the tween still running at the burst.
  ASSERT_TRUE(hub.Press("PumpButton"));
  hub.Advance(0.3);
  BurstOnce();
  for (int i = 0; i < 9; ++i) {
    Vector3 s = balloon(i).transform().localScale();
    EXPECT_EQ(s, pump()->balloonSizes[i]) << i;
    EXPECT_EQ(s.z, kDepth) << i;
  }
  // Waits past the length of a grow tween, so one that survived the burst would have moved the
  // scale by now.
  hub.Advance(3);
  EXPECT_EQ(balloon(0).transform().localScale(), pump()->balloonSizes[0]) << "no tween left";
}

TEST_F(PumpTest, APressWithinAQuarterSecondOfTheLastIsNotTaken) {
  float x0 = balloon(0).transform().localScale().x;
  ASSERT_TRUE(hub.Press("PumpButton"));
  EXPECT_FALSE(button().GetComponent<engine::Button>()->interactable());
  EXPECT_TRUE(button().GetComponent<engine::Animator>()->enabled()) << "the stroke plays";
  hub.Frames(1);
  EXPECT_FALSE(hub.Press("PumpButton"));
  hub.Advance(0.2);
  EXPECT_FALSE(hub.Press("PumpButton"));
  hub.Advance(0.06);
  EXPECT_TRUE(button().GetComponent<engine::Button>()->interactable());
  hub.Advance(2.6);
  // Refused presses must leave no trace, so the balloon ends one step up, from 0.125 to 0.195, and
  // the fill sound has played once.
  EXPECT_NEAR(balloon(0).transform().localScale().x, x0 + kStep[0], 1e-4f) << "one step";
  EXPECT_EQ(pump()->balloonFillingSound->playCount(), 1);
}

// The count must outlive the pump object, since the reload between the second and third burst
// creates a new one. Reaching three arms the countdown, and the count stays at 3 until the ad has
// been shown, then starts again from zero.
TEST_F(PumpTest, TheThirdBurstArmsTheCountdownAcrossTheSkinChangeReload) {
  BurstOnce();
  BurstOnce();
  EXPECT_EQ(pump()->adCount(), 2);
  EXPECT_FALSE(pump()->isLoadAd());
  // Choosing a skin reloads the scene; the count lives on.
  pump()->ChangeBalloon(0);
  hub.Frames(2);
  ASSERT_NE(pump(), nullptr);
  EXPECT_EQ(pump()->adCount(), 2);
  // Fetched after the reload, because the pop-up of the first scene is gone with it.
  engine::GameObject* popup = pump()->adCountdown.commercialAdPopUp.get();
  BurstOnce();
  EXPECT_TRUE(pump()->isLoadAd());
  EXPECT_TRUE(popup->activeSelf()) << "shown by the tick";
  // Bursts while armed are not counted.
  BurstOnce();
  BurstOnce();
  EXPECT_EQ(pump()->adCount(), 3);
  // Three bursts at 0.3 s each take about one second, well short of the 5 s delay, so no ad may be
  // up yet.
  EXPECT_FALSE(hub.shell().ads().ShownAdUnit().has_value());
  hub.shell().harness().RunUntil([&] { return hub.shell().ads().ShownAdUnit().has_value(); }, 6);
  EXPECT_EQ(hub.TakeShownInterstitial(), "BalloonPumping_GamePlay");
  // Showing the interstitial ends the armed state and hides the pop-up, so the following burst
  // counts as the first of a new round.
  EXPECT_FALSE(pump()->isLoadAd());
  EXPECT_EQ(pump()->adCount(), 0);
  EXPECT_FALSE(popup->activeSelf());
  BurstOnce();
  EXPECT_EQ(pump()->adCount(), 1);
}

TEST_F(PumpTest, TheTutorialHandGoesOnTheFifthPressForGood) {
  GameObject* hand = hub.Find("TutorialHand");
  EXPECT_TRUE(hand->activeSelf());
  for (int press = 1; press <= 4; ++press) {
    ASSERT_TRUE(hub.Press("PumpButton"));
    hub.Advance(0.3);
    EXPECT_TRUE(hand->activeSelf()) << press;
    // Nothing is stored before the fifth press, so leaving the scene earlier would not mark the
    // tutorial as done.
    EXPECT_FALSE(engine::Prefs::HasKey("TutorialBallon"));
  }
  ASSERT_TRUE(hub.Press("PumpButton"));
  EXPECT_FALSE(hand->activeSelf());
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs::GetInt("TutorialBallon", -1), 0);
  // The fixture builds a new hand on reload, so it stays hidden because of the stored value and
  // not because of the old object's state.
  pump()->ChangeBalloon(0);
  hub.Frames(2);
  EXPECT_FALSE(hub.Find("TutorialHand")->activeSelf());
}

// The choice goes through two stages: a press records the wanted skin in BalloonId() while the
// stored selection stays 0, and the earned reward then unlocks it, stores it and reloads the
// scene.
TEST_F(PumpTest, ALockedSkinAsksForARewardedAdAndTheRewardSelectsItInAFreshScene) {
  hub.shell().analytics().Clear();
  for (int i = 1; i < 9; ++i) EXPECT_TRUE(pump()->AdIcons[i]->activeSelf()) << i;
  EXPECT_FALSE(pump()->AdIcons[0]->activeSelf());
  EXPECT_TRUE(pump()->SelectedIcons[0]->activeSelf());
  // This reference turns false once its pump is destroyed, which is how the test tells a reload
  // from the same scene still running.
  engine::Ref<balloonPumping> before = pump();
  ASSERT_TRUE(hub.Press("Skin3"));
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockBallon");
  EXPECT_EQ(hub.shell().ads().ShownAdUnit(), hub.shell().ids().rewardedHfId);
  EXPECT_EQ(pump()->BalloonId(), 3);
  hub.Frames(2);
  EXPECT_EQ(pump(), before.get()) << "nothing else until the reward";
  EXPECT_EQ(shell::DataController::BalloonPumping(), 0);

  // The reward is earned before the ad closes; the scene is checked after both and a few frames
  // for the load.
  hub.shell().ads().EarnReward();
  hub.shell().ads().CloseAd();
  hub.Frames(3);
  EXPECT_FALSE(before) << "the scene was loaded again";
  ASSERT_NE(pump(), nullptr);
  EXPECT_TRUE(shell::DataController::GetUnlockBalloonPumping(3));
  EXPECT_EQ(shell::DataController::BalloonPumping(), 3);
  // The game bar is a scene of its own, so the reload has to bring it back while the pump scene
  // stays the active one.
  EXPECT_NE(hub.engine().GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);
  EXPECT_EQ(hub.Active(), "BalloonPumping");
  auto events = hub.shell().DesignEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "BalloonPump3"), events.end());
  EXPECT_EQ(pump()->_balloonIndex, 3);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(balloon(i).activeSelf(), i == 3) << i;
  EXPECT_FALSE(pump()->AdIcons[3]->activeSelf());
  EXPECT_TRUE(pump()->SelectedIcons[3]->activeSelf());
  EXPECT_FALSE(pump()->SelectedIcons[0]->activeSelf());
}

// Uses its own hub because the PumpTest fixture boots with ads on. Without an ad there can be no
// reward, so the unlock, the stored selection and the event log must all stay as they were.
TEST(PumpWithoutAds, ALockedSkinWithNoAdReadyChangesNothing) {
  shell::hubtest::HubHarness hub{PumpHub()};
  hub.BootToHub(/*with_ads=*/false);
  hub.OpenEntry("BalloonPumping");
  hub.Frames(2);
  engine::Ref<balloonPumping> before = balloonPumping::Instance;
  ASSERT_TRUE(before);
  hub.shell().analytics().Clear();
  ASSERT_TRUE(hub.Press("Skin4"));
  hub.Frames(3);
  EXPECT_TRUE(before) << "no reload";
  EXPECT_FALSE(shell::DataController::GetUnlockBalloonPumping(4));
  EXPECT_EQ(shell::DataController::BalloonPumping(), 0);
  EXPECT_TRUE(hub.shell().DesignEvents().empty());
}

TEST_F(PumpTest, ChoosingAnUnlockedSkinStartsTheBalloonAgainAtItsFirstSize) {
  ASSERT_TRUE(hub.Press("PumpButton"));
  // Lets the balloon grow fully first, so that its return to the first size can be told from never
  // having changed.
  hub.Advance(2.6);
  EXPECT_GT(balloon(0).transform().localScale().x, pump()->balloonSizes[0].x);
  hub.shell().analytics().Clear();
  ASSERT_TRUE(hub.Press("Skin0"));
  hub.Frames(2);
  EXPECT_EQ(balloon(0).transform().localScale(), pump()->balloonSizes[0]);
  // Comparing the whole list also shows that the choice logs one event and no other.
  EXPECT_EQ(hub.shell().DesignEvents(), (std::vector<std::string>{"BalloonPump0"}));
}

// Loading the missing scene logs an error and falls back to the home transition, which needs about
// another second and a half before the main menu is active.
TEST_F(PumpTest, TheBackKeyAsksForMenuWhichIsNotBuiltSoThePlayerGoesHome) {
  engine::LogCapture log;
  hub.shell().harness().Back();
  hub.Frames(2);
  EXPECT_TRUE(log.Contains("'Menu' is not in the build", engine::LogLevel::Error));
  EXPECT_EQ(hub.Active(), shell::kHomeTransitionName);
  hub.Advance(1.6);
  EXPECT_EQ(hub.Active(), shell::kMainMenuSceneName);
}

TEST_F(PumpTest, AStoredSelectionNamingNoBalloonIsLoggedAndTheFirstIsShown) {
  // This key holds the selected skin, and the fixture has balloons 0 to 8, so 42 is out of range.
  engine::Prefs::SetInt("UnlockBalloonPumping", 42);
  engine::LogCapture log;
  BurstOnce();  // the burst reads the selection again
  EXPECT_EQ(pump()->_balloonIndex, 0);
  EXPECT_TRUE(balloon(0).activeSelf());
  // One read of the bad value gives one error. The reload adds a second, so falling back to the
  // first balloon does not overwrite the stored 42.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  engine::SceneManager::LoadScene("BalloonPumping");
  hub.Frames(2);
  EXPECT_EQ(pump()->_balloonIndex, 0);
  EXPECT_TRUE(balloon(0).activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace toys::balloons
