// The motion components and the static helpers, mostly as tables.
#include "toys/tactile/base/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/physics2d/joints2d.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "toys/tactile/base/pellan_framework.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {
namespace {

using engine::Vector3;
// The frame length the expected values and tolerances below are worked out with.
constexpr double kFrame = 1.0 / 60.0;

TEST(PellanFramework, MapRemapsWithoutClampingAndRefusesAnEmptyRange) {
  // The rows cover a value inside the range, one beyond each end, a reversed source and a reversed
  // target. For the third, (-5 - 0) / 10 × 100 + 100 = 50; for the last, 0.25 × (-1 - 1) + 1 =
  // 0.5.
  struct Case {
    float v, min1, max1, min2, max2, expect;
  } cases[] = {{5, 0, 10, 0, 1, 0.5f},
               {15, 0, 10, 0, 1, 1.5f},
               {-5, 0, 10, 100, 200, 50},
               {2, 4, 0, 0, 1, 0.5f},
               {0.25f, 0, 1, 1, -1, 0.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PellanFramework::Map(c.v, c.min1, c.max1, c.min2, c.max2), c.expect);
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(PellanFramework::Map(3, 2, 2, 7, 9), 7);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(PellanFramework, AzzeraAsseZeroesTheNamedAxisOnly) {
  using A = PellanFramework::Asse;
  const Vector3 v{1, 2, 3};
  // The last two rows cast numbers that name no axis; they match no case of the switch, so the
  // vector comes back unchanged.
  struct Case {
    A axis;
    Vector3 expect;
  } cases[] = {{A::x, {0, 2, 3}},
               {A::y, {1, 0, 3}},
               {A::z, {1, 2, 0}},
               {static_cast<A>(3), {1, 2, 3}},
               {static_cast<A>(-1), {1, 2, 3}}};
  for (const Case& c : cases) EXPECT_EQ(PellanFramework::AzzeraAsse(v, c.axis), c.expect);
}

class MotionTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("Toy");
};

// The default curve runs 0 -> 1 -> 0 and its event fires once per cycle.
TEST_F(MotionTest, MuoviNuovoShuttlesAndSignalsOncePerCycleInBothDirections) {
  // A negative speed reads the curve at negative times, where the ping-pong before the first key
  // must mirror the motion and still raise the event.
  for (float speed : {0.5f, -0.5f}) {
    SCOPED_TRACE(speed);
    engine::testing::Harness hh;
    engine::GameObject& go = hh.engine().CreateScene("Toy").Create("Shuttle");
    go.transform().SetPosition({1, 0, 0});
    auto& move = go.AddComponent<MuoviNuovo>();
    move.vettoreMovimento = {4, 0, 0};
    move.velocita = speed;
    int events = 0;
    std::vector<double> at;
    move.callbackAnimazione.AddPersistentListener([&] {
      ++events;
      at.push_back(engine::Time::unscaledTime());
    });
    EXPECT_EQ(move.curva.preWrapMode, engine::WrapMode::PingPong);
    EXPECT_EQ(move.curva.postWrapMode, engine::WrapMode::PingPong);
    float lo = 10, hi = -10;
    // At a speed of 0.5 the product velocita × time grows by 1 every 2 s. Seven seconds reach 3.5,
    // so its fraction wraps at 2, 4 and 6 s: three events. Each event marks one leg, and a full
    // round trip takes two.
    for (int i = 0; i < 60 * 7; ++i) {  // 3.5 cycles of 2 s
      hh.Frame();
      lo = std::min(lo, go.transform().position().x);
      hi = std::max(hi, go.transform().position().x);
    }
    EXPECT_EQ(events, 3);
    // A wrap is noticed in the first frame after it, so each event may come up to one frame late.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 2.0 * (i + 1), kFrame + 1e-6);
    // The start position is x = 1 and the movement is 4, so the ends are 1 and 5.
    EXPECT_NEAR(lo, 1, 1e-3f);
    EXPECT_NEAR(hi, 5, 1e-3f);
  }
}

TEST_F(MotionTest, MuoviNuovoFollowsItsCurveBeyondTheEndsAndMovingEnds) {
  engine::GameObject& a = scene.Create("A");
  engine::GameObject& b = scene.Create("B");
  b.transform().SetPosition({10, 0, 0});
  engine::GameObject& go = scene.Create("Shuttle");
  auto& move = go.AddComponent<MuoviNuovo>();
  move.posizioneInizialeTrans = &a.transform();
  move.posizioneFinale = &b.transform();
  move.velocita = 1;
  move.timeIndipendent = false;
  move.curva = engine::AnimationCurve::Linear(0, -0.5f, 1, 1.5f);  // overshoots both ends
  move.curva.postWrapMode = engine::WrapMode::Clamp;
  h.Frame();
  // The curve climbs 2 per second from -0.5, so one frame in, it is -0.5 + 2/60, times the 10
  // units between the ends.
  EXPECT_NEAR(go.transform().position().x, 10 * (-0.5f + 2 * kFrame), 1e-3f);
  // More than 1 s in all, so the curve is past its last key and the clamp holds it at 1.5, which
  // gives 10 × 1.5 = 15.
  h.Advance(1.2);
  EXPECT_NEAR(go.transform().position().x, 15, 1e-3f) << "beyond the end point";
  // Ends read at start unless aggiornaPosizioni.
  b.transform().SetPosition({20, 0, 0});
  h.Frame();
  // B has moved, but the ends were read at start, so nothing changes until aggiornaPosizioni is
  // set; then 20 × 1.5 = 30.
  EXPECT_NEAR(go.transform().position().x, 15, 1e-3f);
  move.aggiornaPosizioni = true;
  h.Frame();
  EXPECT_NEAR(go.transform().position().x, 30, 1e-3f);
  a.transform().SetPosition({0, 4, 0});
  h.Frame();
  // Shows that the start is read again as well: y runs from 4 towards 0 and overshoots to -2.
  EXPECT_NEAR(go.transform().position().y, 4 - 4 * 1.5f, 1e-3f);
  // Scaled time: a paused game holds it still.
  engine::Time::SetTimeScale(0);
  // The clamped curve would hold the object still by itself. This one is still rising at the
  // current time, so only the stopped clock can explain a fixed position.
  move.curva = engine::AnimationCurve::Linear(0, 0, 10, 1);
  h.Frame();
  Vector3 held = go.transform().position();
  h.Advance(0.5);
  EXPECT_EQ(go.transform().position(), held);
}

TEST_F(MotionTest, PendoloSwingsAndTicksOnceNearEachEnd) {
  engine::GameObject& sounds = scene.Create("Sounds");
  auto& channel = sounds.AddComponent<engine::AudioSource>();
  channel.SetPlayOnAwake(false);
  // Placed in the scene beforehand, so the pendulum's ticks reach this channel and can be counted.
  sounds.AddComponent<GestoreSuoni>().canali = {&channel};
  engine::GameObject& go = scene.Create("Pendulum");
  go.transform().SetLocalEulerAngles({10, 0, 20});
  auto& swing = go.AddComponent<Pendolo>();
  swing.velocita = 3.14159265f;  // one swing a second (a period of 2 s)
  swing.angolo = 30;
  swing.suono = engine::AudioClip::Create("tick", 1, engine::kAudioRate,
                                          std::vector<float>(engine::kAudioRate / 50, 0.1f));
  float lo = 1000, hi = -1000;
  // sin(πt) peaks in size at 0.5, 1.5, 2.5 and 3.5 s. Each peak stays above 0.9 for several
  // frames, yet must tick only once, so four plays are expected.
  for (int i = 0; i < 60 * 4; ++i) {  // two periods: four ends
    h.Frame();
    float z = go.transform().localEulerAngles().z;
    // Angles read back from 0 to 360, so -10 appears as 350 and is brought back below zero before
    // the extremes are taken.
    if (z > 180) z -= 360;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
    // Only z may swing; the authored tilt of 10 about x has to survive every update.
    EXPECT_NEAR(go.transform().localEulerAngles().x, 10, 1e-3f);
  }
  EXPECT_EQ(channel.playCount(), 4);
  // The swing is centred on the authored 20, so 30 either way gives 50 and -10.
  EXPECT_NEAR(hi, 50, 0.05f);
  EXPECT_NEAR(lo, -10, 0.05f);
  EXPECT_FLOAT_EQ(channel.volume(), 0.3f);
}

TEST_F(MotionTest, PendoloWithoutAClipSwingsSilently) {
  engine::GameObject& go = scene.Create("Pendulum");
  auto& swing = go.AddComponent<Pendolo>();
  swing.velocita = 3;
  swing.angolo = 30;
  engine::LogCapture log;
  h.Advance(2);
  EXPECT_TRUE(log.lines().empty()) << "no sound channels were looked for";
  // Asking for the singleton would have created one, so a count of zero shows it was never
  // reached.
  EXPECT_EQ(engine::CountObjectsOfType<GestoreSuoni>(true), 0);
}

TEST_F(MotionTest, SeguiIsRigidAtSpeedZeroAndAtLargeSpeedsAndLagsInBetween) {
  struct Case {
    float speed;
    float lag_after_a_frame;  // of a 1-unit step of the target
  } cases[] = {{0, 0}, {1000, 0}, {60, 0}, {6, 0.9f}};
  // The share closed in a frame is speed / 60. Speed 6 closes 0.1 and leaves 0.9; 60 closes
  // exactly all; 1000 would be about 16.7 and is capped at 1, so it does not overshoot. Speed 0 is
  // the separate case that jumps at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::testing::Harness hh;
    engine::Scene& s = hh.engine().CreateScene("Toy");
    engine::GameObject& target = s.Create("Target");
    engine::GameObject& go = s.Create("Follower");
    go.transform().SetPosition({0, -2, 0});
    auto& follow = go.AddComponent<Segui>();
    follow.target = &target.transform();
    follow.velocitaFollow = c.speed;
    // This frame lets the follower record its offset. The target must not move before it, or the
    // offset would be measured from the new place.
    hh.Frame();
    EXPECT_EQ(follow.offset, (Vector3{0, -2, 0}));
    target.transform().SetPosition({1, 0, 0});
    hh.Frame();
    EXPECT_NEAR(1 - go.transform().position().x, c.lag_after_a_frame, 1e-4f);
    EXPECT_NEAR(go.transform().position().y, -2, 1e-4f);
    // Even at speed 6 the gap shrinks to 0.9 of itself each frame, so after 3 s, or 180 frames,
    // nothing measurable is left.
    hh.Advance(3);
    EXPECT_NEAR(go.transform().position().x, 1, 1e-3f);
  }
}

TEST_F(MotionTest, LavaLampRampsBetweenItsLimits) {
  engine::GameObject& go = scene.Create("Lamp");
  auto& effector = go.AddComponent<engine::AreaEffector2D>();
  auto& lamp = go.AddComponent<LavaLamp>();
  lamp.areaEffector = &effector;
  lamp.forzaMassima = 5;
  lamp.velocita = 10;
  float lo = 0, hi = 0;
  int turns = 0;
  float last_mod = lamp.modSu;
  for (int i = 0; i < 60 * 5; ++i) {
    h.Frame();
    lo = std::min(lo, effector.forceMagnitude);
    hi = std::max(hi, effector.forceMagnitude);
    // A turn shows as a change in modSu, which the component flips when the force has passed a
    // limit.
    if (lamp.modSu != last_mod) ++turns;
    last_mod = lamp.modSu;
    // At most one frame's step past a limit before it turns.
    EXPECT_LE(std::fabs(effector.forceMagnitude), 5 + 10 * kFrame + 1e-4f);
  }
  // The limit is passed before the turn, so the peak is expected beyond 5 and not at it.
  EXPECT_GT(hi, 5);
  EXPECT_LT(lo, -5);
  // At 10 a second the turns come at about 0.5, 1.5, 2.5, 3.5 and 4.5 s.
  EXPECT_EQ(turns, 5) << "up 0.5 s, then 1 s for each leg";
  lamp.areaEffector = nullptr;
  h.Frame();  // no effector: nothing to do
}

TEST_F(MotionTest, DeactivationHidesItsObjectOneAndAHalfSecondsAfterEachShowing) {
  engine::GameObject& go = scene.Create("Popup");
  go.AddComponent<Deactivation>();
  // 1.45 s and then 1.55 s bracket the 1.5 s delay from both sides.
  h.Advance(1.45);
  EXPECT_TRUE(go.activeSelf());
  h.Advance(0.1);
  EXPECT_FALSE(go.activeSelf());
  // Shown again: the full time again, even when hidden and shown in between.
  go.SetActive(true);
  h.Advance(1.0);
  go.SetActive(false);
  go.SetActive(true);
  h.Advance(1.0);
  // By now 2 s have passed since the first of these two showings, so its call would already have
  // hidden the object; hiding it must have cancelled that call.
  EXPECT_TRUE(go.activeSelf()) << "the earlier showing's call is gone";
  h.Advance(0.55);
  // 1.55 s after the last showing, its own call has run.
  EXPECT_FALSE(go.activeSelf());
  // Scaled time: paused, it waits.
  engine::Time::SetTimeScale(0);
  go.SetActive(true);
  // Twice the delay passes in real time, but none in scaled time, so the object stays shown.
  h.Advance(3);
  EXPECT_TRUE(go.activeSelf());
}

}  // namespace
}  // namespace toys
