// The popping toys' spawner and their user-interface objects: the rate and
// speed sliders, the spawn timer, rising and falling objects leaving the
// screen, the cap on live objects, popping, and the scene's timed countdown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"
#include "shell/testing/shell_harness.h"
#include "toys/tactile/balloons/balloon_manager.h"
#include "toys/tactile/balloons/tests/pop_fixture.h"

namespace toys::balloons {
namespace {

using engine::Vector2;
using testing::BuildPopScene;
using testing::Live;
using testing::PopOptions;
using testing::PopScene;

// Read in the same units as PopOptions::points, so a test can compare an object's y with its spawn
// point directly. The object must have a rect transform.
float AnchoredY(const engine::Component& c) {
  return c.gameObject().rectTransform()->anchoredPosition().y;
}

// Googletest makes a new fixture for each test, so h and its engine start fresh. Tests that loop
// over cases build a further harness inside the loop for the same reason.
class SpawnerTest : public ::testing::Test {
 protected:
  PopScene Build(const std::string& scene_name, PopOptions o = {}) {
    engine::Scene& scene = h.engine().CreateScene(scene_name);
    return BuildPopScene(h.engine(), scene, o);
  }
  // Runs frames and returns when each new object of type T appeared (seconds).
  template <typename T>
  std::vector<double> SpawnTimes(double seconds) {
    std::vector<double> times;
    std::set<const T*> seen;
    // Objects present before the first frame go into seen and are not timed. Addresses stand for
    // identity, so the objects must stay alive through the run; the caller sets speed 0 and cap 0
    // for that.
    for (T* t : engine::FindObjectsOfType<T>(true)) seen.insert(t);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h.Frame();
      for (T* t : engine::FindObjectsOfType<T>(true))
        if (seen.insert(t).second) times.push_back(engine::Time::time());
    }
    return times;
  }
  engine::testing::Harness h;
};

TEST_F(SpawnerTest, TheRateSliderSetsTheIntervalAndThePercentageBelowAHundred) {
  PopOptions o;
  o.frequencyMax = 400;
  PopScene s = Build("BalloonPop", o);
  // The expected rows follow val = 2.03 - slider / 100 and percentage = slider / 2 + 1: slider 48
  // gives 1.55 and 25, slider 7 gives 1.96 and 4.5. They run in order on one scene, so 198 and 300
  // inherit the 99 written by 196, and 96 then shows that the text updates again.
  struct Case {
    float slider;
    float val;
    const char* text;  // as shown after the frame
  } cases[] = {
      {0, 2.03f, "1 %"},     {48, 1.55f, "25 %"},
      {196, 0.07f, "99 %"},  {198, 0.05f, "99 %"},  // exactly 100 %: the text keeps its last value
      {300, -0.97f, "99 %"},                        // above: the same
      {96, 1.07f, "49 %"},   {7, 1.96f, "4 %"},     // 4.5 rounds to the even 4
      {9, 1.94f, "6 %"},                            // 5.5 rounds to 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    s.frequency->SetValue(c.slider);
    h.Frame();
    EXPECT_NEAR(s.manager->val, c.val, 1e-5f);
    EXPECT_EQ(s.label->text, c.text);
  }
}

TEST_F(SpawnerTest, TheFirstSpawnWaitsTheAuthoredIntervalThenEachDrawnOne) {
  PopOptions o;
  o.frequency = 48;  // val 1.55 s: intervals drawn from [1.05, 2.05]
  o.speed = 0;       // they stay in view
  o.points = {{0, 0}};
  o.cap = 0;
  PopScene s = Build("BalloonPop", o);
  s.manager->val = 0.5f;  // the authored value, until the first frame computes it
  std::vector<double> times = SpawnTimes<BalloonPop>(40);
  // Even with the slowest draws, 15 spawns need 0.5 + 14 * 2.05 = 29.2 s, well inside the 40 s
  // run.
  ASSERT_GE(times.size(), 15u);
  EXPECT_NEAR(times[0], 0.5, 2.0 / 60);
  for (size_t i = 1; i < times.size(); ++i) {
    // Spawns happen on frames, so a gap can differ from its drawn interval by up to one frame of
    // 1/60 s; the extra half frame absorbs rounding.
    double gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 1.05 - 1.5 / 60) << i;
    EXPECT_LE(gap, 2.05 + 1.5 / 60) << i;
  }
}

TEST_F(SpawnerTest, AnIntervalAtOrBelowZeroSpawnsOnTheNextFrame) {
  PopOptions o;
  o.frequencyMax = 400;
  o.frequency = 300;  // val -0.97: every drawn interval is below 0
  o.speed = 0;
  o.points = {{0, 0}};
  o.cap = 0;
  PopScene s = Build("BalloonPop", o);
  // Set before the first frame because the authored value decides the first wait; frame 1 must
  // already show one object. Ten live objects at the end also show that cap 0 sets no limit.
  s.manager->val = -1;
  for (int frame = 1; frame <= 10; ++frame) {
    h.Frame();
    EXPECT_EQ(static_cast<int>(Live<BalloonPop>().size()), frame);
  }
}

TEST_F(SpawnerTest, ASpawnTakesATemplateAndAPointAtRandomAndSitsOnTheCanvas) {
  PopOptions o;
  o.speed = 0;
  o.points = {{-300, -200}, {0, 100}, {300, 400}};
  o.cap = 0;
  PopScene s = Build("BalloonPop", o);
  h.Frame();
  std::set<float> heights;
  // No frame runs after these spawns, so nothing has moved and heights compare exactly. The points
  // differ in y, which is enough to tell them apart. With 60 even draws, the chance of missing a
  // point is about 3 * (2/3)^60, or 8e-11.
  for (int i = 0; i < 60; ++i) s.manager->Spawn();
  for (BalloonPop* b : Live<BalloonPop>()) {
    EXPECT_EQ(b->transform().parent(), &s.canvas->transform());
    EXPECT_EQ(b->transform().localScale(), (engine::Vector3{1, 1, 1}));
    heights.insert(AnchoredY(*b));
  }
  EXPECT_EQ(heights, (std::set<float>{-200, 100, 400})) << "every point is drawn";
}

TEST_F(SpawnerTest, RisersMoveUpAtAboutTheSliderSpeedAndGoPastFifteenHundred) {
  PopOptions o;
  o.speed = 600;
  PopScene s = Build("BalloonPop", o);
  h.Frame();
  s.manager->Spawn();
  h.Frame();  // its start: the speed is drawn
  std::vector<BalloonPop*> live = Live<BalloonPop>();
  ASSERT_EQ(live.size(), 1u);
  // The Ref tests false once the object is destroyed, which the loop below relies on; a raw
  // pointer could not tell.
  engine::Ref<BalloonPop> b = live[0];
  float speed = b->speed;
  EXPECT_GE(speed, 599.5f);
  EXPECT_LE(speed, 600.5f);
  float y0 = AnchoredY(*b);
  h.Frames(30);
  EXPECT_NEAR(AnchoredY(*b) - y0, speed * 0.5f, 0.01f);
  // Keeps the height from before the frame that removes the object. Removal comes on the first
  // step past 1500, so this must lie within one step below it, about 600 / 60 = 10. The 20 s limit
  // ends the loop if removal never comes.
  float last = 0;
  int frames = 0;
  while (b && frames < 60 * 20) {
    last = AnchoredY(*b);
    h.Frame();
    ++frames;
  }
  EXPECT_FALSE(b) << "removed once past 1500";
  EXPECT_LE(last, 1500.f);
  EXPECT_GT(last, 1500.f - speed / 60 - 0.01f);
}

TEST_F(SpawnerTest, FallingScenesFallAtExactlyTheSliderSpeedAndLeaveBelowTheView) {
  for (const char* scene : {"BrickBreaker", "WoodSmasher"}) {
    SCOPED_TRACE(scene);
    engine::testing::Harness hh;
    PopOptions o;
    o.speed = 420;
    o.points = {{0, 1100}};  // above the view
    PopScene s = BuildPopScene(hh.engine(), hh.engine().CreateScene(scene), o);
    hh.Frame();
    s.manager->Spawn();
    hh.Frame();
    std::vector<BalloonPop*> live = Live<BalloonPop>();
    ASSERT_EQ(live.size(), 1u);
    engine::Ref<BalloonPop> b = live[0];
    // A riser's speed may lie 0.5 either side of the slider, but a faller must match it exactly,
    // so 60 frames move it down by 420.
    EXPECT_EQ(b->speed, 420.f);
    float y0 = AnchoredY(*b);
    hh.Frames(60);
    EXPECT_NEAR(y0 - AnchoredY(*b), 420.f, 0.01f);
    // Removed once its top edge is below the screen, not before.
    float top_when_last_seen = 0;
    int frames = 0;
    while (b && frames < 60 * 20) {
      // Measured before each frame, so the final value is from just before the removal. One step
      // is 420 / 60 = 7, so the top edge must by then be less than about 7 above the screen's
      // bottom at 0.
      engine::Rect r = b->gameObject().rectTransform()->WorldRect();
      EXPECT_GE(r.yMax(), 0.f);
      top_when_last_seen = r.yMax();
      hh.Frame();
      ++frames;
    }
    EXPECT_FALSE(b);
    EXPECT_LT(top_when_last_seen, 420.f / 60 + 0.01f);
  }
}

TEST_F(SpawnerTest, AnObjectMovingAwayFromTheViewOnTheOtherSideIsKept) {
  // A riser spawned below the view stays until it rises in; a faller
  // pushed upwards (negative speed) is removed above the view.
  PopOptions o;
  o.speed = 100;
  PopScene s = Build("BalloonPop", o);
  h.Frame();
  s.manager->Spawn();
  h.Frames(2);
  ASSERT_EQ(Live<BalloonPop>().size(), 1u);

  engine::testing::Harness hh;
  PopOptions f;
  f.points = {{0, 900}};
  PopScene fs = BuildPopScene(hh.engine(), hh.engine().CreateScene("WoodSmasher"), f);
  hh.Frame();
  fs.manager->Spawn();
  hh.Frame();
  engine::Ref<BalloonPop> b = Live<BalloonPop>()[0];
  // The sign turns the fall into a rise: 2 s at -300 lifts it by about 600 from a height near 900.
  b->speed = -300;
  hh.Advance(2);
  EXPECT_FALSE(b) << "gone above the view";
}

TEST_F(SpawnerTest, TheLiveCountStaysBoundedAtTheSlidersExtremes) {
  struct Case {
    const char* scene;
    float frequency, speed;
    bool bulbs;
  } cases[] = {
      {"BalloonPop", 196, 0, false},      {"BalloonPop", 196, 1000, false},
      {"BalloonPop", 0, 0, false},        {"WoodSmasher", 196, 0, false},
      {"BrickBreaker", 196, 1000, false}, {"BulbSmash", 196, 0, true},
      {"BulbSmash", 196, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.frequency) + " " +
                 std::to_string(c.speed));
    engine::testing::HarnessOptions ho;
    // A fixed seed makes the random draws repeat from run to run.
    ho.seed = 7;
    engine::testing::Harness hh(ho);
    PopOptions o;
    o.frequency = c.frequency;
    o.speed = c.speed;
    // At slider 196 val is only 0.07, so spawns come fast, and at speed 0 objects do not travel
    // out of view. The cap then has to hold the count by itself.
    o.cap = 25;
    if (IsFallingScene(c.scene)) o.points = {{-300, 1100}, {300, 1100}};
    if (c.bulbs) {
      o.templates = {testing::BulbTemplate()};
      o.worldPoints = true;
      o.points = {{-1.5f, 5.6f}, {1.5f, 5.6f}};
    }
    PopScene s = BuildPopScene(hh.engine(), hh.engine().CreateScene(c.scene), o);
    engine::LogCapture log;
    int most = 0;
    // 7200 frames are two minutes at 60 a second. The count is read after every frame to catch
    // short peaks, not just the final state.
    for (int i = 0; i < 60 * 120; ++i) {
      hh.Frame();
      most = std::max(most, s.manager->liveCount());
    }
    EXPECT_LE(most, 25);
    EXPECT_LE(hh.engine().objectCount(), 400u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }
}

TEST_F(SpawnerTest, APopHidesTheImagePlaysAClipAndRemovesItTwoSecondsLater) {
  PopOptions o;
  o.speed = 100;
  o.points = {{0, 0}};
  PopScene s = Build("BalloonPop", o);
  h.Frame();
  s.manager->Spawn();
  h.Frame();
  engine::Ref<BalloonPop> b = Live<BalloonPop>()[0];
  engine::Ref<engine::GameObject> effect = b->PopEffect;
  // A tap at its centre clicks its button.
  engine::Rect r = b->gameObject().rectTransform()->WorldRect();
  // The rectangle is read just before the tap because the balloon keeps moving. Going through the
  // button also covers its link to the pop.
  h.Tap(r.center());
  h.Frame();
  EXPECT_TRUE(b->_pop);
  EXPECT_FALSE(b->GetComponent<engine::Image>()->enabled());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(b->GetComponent<engine::AudioSource>()->oneShotCount(), 1);
  float y = AnchoredY(*b);
  h.Advance(1.5);
  ASSERT_TRUE(b);
  EXPECT_GT(AnchoredY(*b), y + 100) << "a popped balloon keeps moving";
  // 1.5 + 0.6 = 2.1 s, just past the 2 s removal delay. The effect must go too, although it is
  // checked through its own Ref.
  h.Advance(0.6);
  EXPECT_FALSE(b);
  EXPECT_FALSE(effect);
}

TEST_F(SpawnerTest, AFallingObjectsEffectStaysWhereItPoppedAndGoesWithIt) {
  PopOptions o;
  o.speed = 100;
  o.points = {{0, 300}};
  PopScene s = Build("BrickBreaker", o);
  h.Frame();
  s.manager->Spawn();
  h.Frame();
  engine::Ref<BalloonPop> b = Live<BalloonPop>()[0];
  engine::Ref<engine::GameObject> effect = b->PopEffect;
  b->btnPop();
  // Under the canvas the effect no longer inherits the object's fall, so its position can be
  // compared exactly a second later.
  EXPECT_EQ(effect->transform().parent(), &s.canvas->transform());
  engine::Vector3 at = effect->transform().position();
  h.Advance(1);
  EXPECT_EQ(effect->transform().position(), at);
  h.Advance(1.1);
  EXPECT_FALSE(b);
  EXPECT_FALSE(effect);
}

TEST_F(SpawnerTest, NothingMovesSpawnsOrPopsBeforeTheSpawnerStarts) {
  PopOptions o;
  o.points = {{0, 0}};
  PopScene s = Build("BalloonPop", o);
  // A stray object made before the spawner's first frame.
  h.Frame();
  // The first frame has already started the spawner, so the flag is cleared by hand. A direct
  // Spawn still creates an object, but movement, the timer and btnPop must all respect the flag.
  s.manager->_gameplay = false;
  s.manager->Spawn();
  h.Frame();
  engine::Ref<BalloonPop> b = Live<BalloonPop>()[0];
  float y = AnchoredY(*b);
  h.Advance(3);
  EXPECT_EQ(AnchoredY(*b), y);
  EXPECT_EQ(Live<BalloonPop>().size(), 1u);
  b->btnPop();
  EXPECT_FALSE(b->_pop);
}

TEST_F(SpawnerTest, ASceneWithoutTemplatesOrPointsLogsOnceAndSpawnsNothing) {
  PopOptions o;
  o.templates.clear();
  o.frequencyMax = 400;
  o.frequency = 300;
  Build("BalloonPop", o);
  engine::LogCapture log;
  h.Advance(3);  // the first spawn is due after the authored 1 s, then every frame
  // About 120 more frames follow the first attempt, each with a spawn due, and none of them may
  // add another error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(engine::CountObjectsOfType<BalloonPop>(), 0);
}

TEST(SpawnerCountdown, TheScenesTimedCountdownAsksForItsPlacement) {
  shell::testing::ShellHarness h;
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  // Loads finish before the countdown runs, so an ad is ready when it is asked for.
  h.FinishAllLoads();
  engine::Scene& scene = h.engine().CreateScene("BulbSmash");
  ASSERT_TRUE(h.engine().SetActiveScene(&scene));
  PopOptions o;
  o.cap = 1;
  PopScene s = BuildPopScene(h.engine(), scene, o);
  engine::GameObject* popup = nullptr;
  {
    engine::Engine::BuildScope build(h.engine());
    popup = &scene.CreateUI("AdPopUp", &s.canvas->transform());
    popup->SetActive(false);
  }
  s.manager->adCountdown.commercialAdPopUp = popup;
  // After 2.5 s, 8 - 2.5 = 5.5 s are left, which is inside the last 6, so the popup shows. After 6
  // more, 8.5 s have passed: the ad is up and the popup hidden. The 30 s reset keeps the next
  // round out of the test.
  s.manager->adCountdown.delayPopUpDisplay = 8;
  s.manager->adCountdown.resetTime = 30;
  h.Advance(2.5);
  EXPECT_TRUE(popup->activeSelf()) << "inside the last 6 s";
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
  h.Advance(6);
  ASSERT_TRUE(h.ads().ShownAdUnit().has_value());
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "BulbSmash_GamePlay");
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
}  // namespace toys::balloons
