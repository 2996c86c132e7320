// The effect components: collision sounds, hold-on-object events, timed
// sounds, the invisible touch target, trigger events and the drag threshold.
#include "toys/tactile/base/effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "toys/tactile/base/tests/toy_test_util.h"
#include "toys/tactile/base/trigger_callback.h"

namespace toys {
namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

// A clip of constant 0.1 samples, seconds × kAudioRate of them.
engine::AudioClipPtr Clip(const char* name, float seconds = 0.05f) {
  return engine::AudioClip::Create(
      name, 1, engine::kAudioRate,
      std::vector<float>(static_cast<size_t>(seconds * engine::kAudioRate), 0.1f));
}

// The harness is declared before the scene because members are built in order and the scene comes
// from its engine.
class EffectsTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("Toy");
};

TEST_F(EffectsTest, SuonoOnCollisionPlaysARandomSourceOnHardHitsOnly) {
  engine::GameObject& go = scene.Create("Ball");
  auto& sounds = go.AddComponent<SuonoOnCollision>();
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& holder = scene.Create("Source" + std::to_string(i));
    auto& s = holder.AddComponent<engine::AudioSource>();
    // With play on awake off, the play counts below come from collisions alone.
    s.SetPlayOnAwake(false);
    s.SetClip(Clip("hit"));
    sources.push_back(&s);
    sounds.AudioSources.push_back(&s);
  }
  sounds.suoni = {Clip("a"), Clip("b"), Clip("c")};
  sounds.sogliaRumore = 2;
  engine::LogCapture log;
  h.Frame();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  engine::Collision soft, hard;
  // A speed of 2 equals sogliaRumore, which pins the comparison as strict.
  soft.relativeVelocity = {0, -2, 0};  // not above the threshold
  hard.relativeVelocity = {0, -2.5f, 0};
  sounds.OnCollisionEnter(soft);
  int total = 0;
  for (auto* s : sources) total += s->playCount();
  EXPECT_EQ(total, 0);
  // Sixty hits over three sources average 20 each, so requiring more than 5 leaves ample room for
  // chance, while the total of 60 shows that each hit plays exactly one source.
  for (int i = 0; i < 60; ++i) sounds.OnCollisionEnter(hard);
  total = 0;
  for (auto* s : sources) {
    EXPECT_GT(s->playCount(), 5) << "every index is drawn";
    total += s->playCount();
  }
  EXPECT_EQ(total, 60);
}

TEST_F(EffectsTest, SuonoOnCollisionWithTooFewSourcesIsALoggedErrorAndTheRestPlayNothing) {
  engine::GameObject& go = scene.Create("Ball");
  auto& sounds = go.AddComponent<SuonoOnCollision>();
  auto& only = go.AddComponent<engine::AudioSource>();
  only.SetPlayOnAwake(false);
  only.SetClip(Clip("hit"));
  sounds.AudioSources = {&only};
  sounds.suoni = {Clip("a"), Clip("b"), Clip("c"), Clip("d")};
  engine::LogCapture log;
  h.Frame();
  // Four clips against one source give a single error in the first frame, not one for each missing
  // source.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  engine::Collision hard;
  hard.relativeVelocity = {5, 0, 0};
  // The index is drawn over the four clips, so about 20 of the 80 hits should reach the only
  // source. The bounds of 5 and 40 allow for chance and would still catch a draw limited to the
  // sources that exist, which would give 80.
  for (int i = 0; i < 80; ++i) sounds.OnCollisionEnter(hard);
  EXPECT_GT(only.playCount(), 5);
  EXPECT_LT(only.playCount(), 40) << "indices 1 to 3 have no source";
  // No clips at all: nothing is drawn.
  sounds.suoni.clear();
  int before = only.playCount();
  sounds.OnCollisionEnter(hard);
  EXPECT_EQ(only.playCount(), before);
}

TEST_F(EffectsTest, SimpleOnKeepRaisesWhileThePointerIsHeldOnItsObject) {
  testing::MakeCamera(scene);
  engine::GameObject& box = testing::MakeBox(scene, "Box", {0, 0, 0}, 2);
  testing::MakeBox(scene, "Other", {0, 3, 0}, 1);
  auto& keep = box.AddComponent<SimpleOnKeep>();
  int raised = 0;
  keep.onKeep.AddPersistentListener([&] { ++raised; });
  struct Case {
    const char* name;
    bool touch;
    Vector2 at;  // viewport
    // The held cases expect frames_held + 1 calls, because the release frame still counts as held.
    int frames_held;
    int expect;
  } cases[] = {{"the mouse held on it", false, {0.5f, 0.5f}, 5, 5 + 1},
               {"a touch held on it", true, {0.5f, 0.5f}, 5, 5 + 1},
               {"held elsewhere", false, {0.9f, 0.5f}, 5, 0},
               {"held on another object", true, {0.5f, 0.8f}, 5, 0}};
  auto& in = h.engine().inputInjector();
  // Keeps the mouse from also acting as a touch, so the mouse and touch rows each test their own
  // input.
  engine::Input::SetMouseDrivesTouch(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raised = 0;
    Vector2 p = testing::Screen(c.at);
    if (c.touch)
      in.TouchDown(0, p);
    else {
      in.MouseMove(p);
      in.MouseButton(0, true);
    }
    h.Frames(c.frames_held);
    if (c.touch)
      in.TouchUp(0, p);
    else
      in.MouseButton(0, false);
    // Three frames rather than one: the first is the release, and the other two would expose calls
    // that go on after it.
    h.Frames(3);  // the release frame counts; then nothing is held
    EXPECT_EQ(raised, c.expect);
  }
  // Nothing held, even with the object at the screen's corner.
  box.transform().SetPosition({-2.8f, -5, 0});
  raised = 0;
  h.Frames(5);
  EXPECT_EQ(raised, 0);
}

TEST_F(EffectsTest, SoundPlayTimePlaysAfterItsWaitOnceOrRepeating) {
  struct Case {
    const char* name;
    bool playOnAwake, loopCheck;
    float waitTime, loopWaitTime;
    // In the last row the gap between plays is loopWaitTime from the very first one: 0, 1.5, 3.
    // The waitTime of 0.5 does not show up in the expected times.
    std::vector<double> plays;  // seconds, within a frame
    bool removed;
  } cases[] = {
      {"once after its wait", false, false, 1, 0, {1.0}, true},
      {"at once on start", true, false, 1, 0, {0.0}, true},
      {"then every loopWaitTime", false, true, 0.5f, 1, {0.5, 1.5, 2.5, 3.5}, false},
      {"at once, then every loopWaitTime after the wait",
       true,
       true,
       0.5f,
       1.5f,
       {0.0, 1.5, 3.0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own harness, so its clock starts from zero and no earlier timer is still
    // running.
    engine::testing::Harness hh;
    engine::GameObject& go = hh.engine().CreateScene("Toy").Create("Timer");
    auto& source = go.AddComponent<engine::AudioSource>();
    auto& timed = go.AddComponent<SoundPlayTime>();
    timed.playOnAwake = c.playOnAwake;
    timed.loopCheck = c.loopCheck;
    timed.waitTime = c.waitTime;
    timed.loopWaitTime = c.loopWaitTime;
    timed.sound01 = Clip("chime");
    std::vector<double> plays;
    int seen = 0;
    // 230 frames are about 3.83 s: past the latest expected play at 3.5 s with its tolerance, and
    // short of the following one at 4.5 s in both looping rows.
    for (int i = 0; i < 60 * 4 - 10; ++i) {
      hh.Frame();
      // The component plays through one-shots, so a rise in that counter marks the frame in which
      // it played.
      if (source.oneShotCount() > seen) {
        seen = source.oneShotCount();
        plays.push_back(engine::Time::time() - 1.0 / 60);  // the first frame is at 1/60
      }
    }
    // A mismatch must stop the test here, since the loop below indexes both lists by the same i.
    ASSERT_EQ(plays.size(), c.plays.size());
    // Within a frame per play: the frame times add up to each wait.
    for (size_t i = 0; i < plays.size(); ++i)
      EXPECT_NEAR(plays[i], c.plays[i], (i + 1) / 60.0 + 1e-4);
    // A timer that plays once removes its component afterwards, while a looping one stays.
    EXPECT_EQ(go.GetComponent<SoundPlayTime>() == nullptr, c.removed);
    // The component's playOnAwake is carried over to the source, whichever value it has.
    EXPECT_EQ(source.playOnAwake(), c.playOnAwake);
  }
}

TEST_F(EffectsTest, SoundPlayTimeWithoutASourceIsALoggedError) {
  engine::GameObject& go = scene.Create("Timer");
  go.AddComponent<SoundPlayTime>().sound01 = Clip("chime");
  engine::LogCapture log;
  h.Advance(1.5);
  // Exactly one error over the whole 1.5 s, so the failure is not repeated every frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EffectsTest, NonDrawingImageCatchesThePointerAndDrawsNothing) {
  engine::GameObject& canvas = scene.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& target = scene.CreateUI("Target", &canvas.transform());
  target.rectTransform()->SetSizeDelta({400, 400});
  auto& image = target.AddComponent<NonDrawingImage>();
  // The image draws nothing yet must still be hit by the pointer, which the two pointer positions
  // below check: one on the target, one off it.
  EXPECT_FALSE(image.drawsSomething());
  h.PointerMove({540, 960});
  h.Frame();
  EXPECT_TRUE(engine::EventSystem::current().IsPointerOverControl(-1));
  h.PointerMove({10, 10});
  h.Frame();
  EXPECT_FALSE(engine::EventSystem::current().IsPointerOverControl(-1));
}

TEST_F(EffectsTest, TriggerCallbackRaisesTheOtherCollidersTag) {
  engine::GameObject& zone = scene.Create("Zone");
  zone.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  auto& callbacks = zone.AddComponent<TriggerCallback>();
  std::vector<std::string> log;
  callbacks.callbackEnter.AddPersistentListener(
      [&](const std::string& t) { log.push_back("enter:" + t); });
  callbacks.callbackExit.AddPersistentListener(
      [&](const std::string& t) { log.push_back("exit:" + t); });
  int stays = 0;
  engine::GameObject& ball = scene.Create("Ball");
  ball.SetTag("Ball");
  ball.transform().SetPosition({0, 3, 0});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
  auto& body = ball.AddComponent<engine::Rigidbody>();
  // Without gravity the ball keeps its 4 units a second, so its position follows directly from the
  // time.
  body.SetUseGravity(false);
  body.SetVelocity({0, -4, 0});
  // After 0.9 s the ball has fallen 3.6 units, from y = 3 to about -0.6, and should still be
  // touching the zone.
  h.Advance(0.9);
  // Added only now, with the ball already inside, so it counts just the stay events between here
  // and the exit.
  callbacks.callbackStay.AddPersistentListener([&](const std::string&) { ++stays; });
  // Another 1.2 s takes the ball to about y = -5.4, well clear of the zone, so the exit must have
  // been raised.
  h.Advance(1.2);
  // The tag reported is the ball's and not the zone's, and each crossing is raised once.
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
  EXPECT_GT(stays, 0);
}

TEST_F(EffectsTest, DragThresholdFollowsTheScreenDensityRoundedHalfToEven) {
  engine::GameObject& go = scene.Create("EventSystem");
  auto& adapt = go.AddComponent<AdaptingEventSystemDragThreshold>();  // no event system yet
  engine::EventSystem& events = engine::EventSystem::current();
  adapt.eventSystem = &events;
  // The expected pixels are dpi × 8 / 100. 160 gives 12.8 and so 13; the halves go to the even
  // side: 156.25 gives 12.5 and so 12, 168.75 gives 13.5 and so 14, and 131.25 gives 10.5 and so
  // 10.
  struct Case {
    float dpi;
    int pixels;
  } cases[] = {{100, 8},      {160, 13},     {50, 4},  {156.25f, 12},
               {168.75f, 14}, {131.25f, 10}, {400, 32}};
  for (const Case& c : cases) {
    adapt.UpdatePixelDrag(c.dpi);
    EXPECT_EQ(events.pixelDragThreshold, c.pixels) << c.dpi;
  }
  engine::LogCapture log;
  // A density of 0 cannot scale anything, so the threshold falls back to the unscaled drag and one
  // warning is logged.
  adapt.UpdatePixelDrag(0);
  EXPECT_EQ(events.pixelDragThreshold, 8) << "the reference drag";
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(EffectsTest, DragThresholdRunsOnCreationAndWarnsWithoutAnEventSystem) {
  // Set before any component is made, because the density is read on creation.
  h.engine().screen().dpi = 320;
  engine::EventSystem& events = engine::EventSystem::current();
  events.pixelDragThreshold = 10;
  {
    engine::LogCapture log;
    scene.Create("NoEvents").AddComponent<AdaptingEventSystemDragThreshold>();
    EXPECT_TRUE(
        log.Contains("Trying to set pixel drag for adapting to screen dpi, but there is "
                     "no event system assigned to the script",
                     LogLevel::Warning));
    // Had the density been applied, 8 × 320 / 100 = 25.6 would have given 26, so 10 proves nothing
    // was written.
    EXPECT_EQ(events.pixelDragThreshold, 10) << "unchanged";
  }
  // Authored in a scene with its event system (values set before it wakes).
  h.engine().SetBuildList(
      {{"WithEvents", [](engine::Scene& s) {
          auto& a = s.Create("Events").AddComponent<AdaptingEventSystemDragThreshold>();
          a.Reset();
          a.referencePixelDrag = 10;
        }}});
  h.engine().LoadSceneNow(0, engine::LoadSceneMode::Single);
  // The authored drag of 10 at 320 dpi gives 10 × 320 / 100 = 32.
  EXPECT_EQ(events.pixelDragThreshold, 32);
  auto* made = engine::FindObjectOfType<AdaptingEventSystemDragThreshold>();
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->dpi, 320);
}

}  // namespace
}  // namespace toys
