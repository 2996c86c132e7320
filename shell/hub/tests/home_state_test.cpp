// The home path puts back the process-wide engine state an entry changed, so
// neither the hub nor the next entry inherits it.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/light.h"
#include "engine/time/time.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/tests/hub_test_util.h"

namespace shell::hubtest {
namespace {

// An entry that changes every shared value as it starts, as the catch games,
// the lamp, the fish pond, the cutter and the tilt balls each do one of them.
class StateChanger : public engine::Behaviour {
 public:
  void Start() override {
    engine::AudioListener::SetPause(true);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    engine::QualitySettings::SetAntiAliasing(4);
    engine::Physics2D::SetGravity({0, 3});
    engine::Physics::SetGravity({1, 2, 3});
    engine::Time::SetTimeScale(0.5f);
  }
};

void BuildChanger(engine::Scene& scene) {
  BuildFixtureEntry(scene);
  scene.Create("Changer").AddComponent<StateChanger>();
}

HubOptions Entries() {
  HubOptions o;
  o.entries = {Fixture("Firework", BuildChanger), Fixture("KnifeHit")};
  return o;
}

// What the hub and any later entry must see: the start values, with the
// hub's own 2D gravity.
void ExpectStartValues(const SharedEngineState& start, const char* where) {
  SCOPED_TRACE(where);
  SharedEngineState now = SharedEngineState::Read();
  EXPECT_FALSE(now.listenerPause);
  EXPECT_EQ(now.listenerPause, start.listenerPause);
  EXPECT_EQ(now.sleepTimeout, start.sleepTimeout);
  EXPECT_EQ(now.antiAliasing, start.antiAliasing);
  EXPECT_EQ(now.gravity3D, start.gravity3D);
  EXPECT_EQ(now.gravity2D, (engine::Vector2{0, -9.8f})) << "the hub's reset";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

void ExpectChanged(const SharedEngineState& start) {
  SharedEngineState now = SharedEngineState::Read();
  ASSERT_NE(now, start);
  EXPECT_TRUE(now.listenerPause);
  EXPECT_EQ(now.antiAliasing, 4);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST(HomeState, TheRunRemembersItsStartValuesBeforeAnyEntry) {
  HubHarness h(Entries());
  h.BootToHub();
  const SharedEngineState* start = RunStartState(h.engine());
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->listenerPause);
  EXPECT_EQ(start->sleepTimeout, engine::Screen::SystemSetting);
  EXPECT_EQ(start->antiAliasing, 0);
  EXPECT_EQ(start->gravity3D, (engine::Vector3{0, -9.81f, 0}));
  EXPECT_EQ(start->gravity2D, (engine::Vector2{0, -9.81f}));
  // Remembered once: a later call keeps the first values.
  engine::QualitySettings::SetAntiAliasing(8);
  RememberRunStartState(h.engine());
  EXPECT_EQ(RunStartState(h.engine())->antiAliasing, 0);
}

// Both ways home: the overlay's home button, and the fallback of a load of a
// scene that is not in the build.
TEST(HomeState, EveryWayHomeLeavesTheHubAndTheNextEntryWithTheStartValues) {
  struct Way {
    const char* name;
    void (*go)(HubHarness&);
  } ways[] = {
      {"the home button", [](HubHarness& h) { h.GoHome(); }},
      {"an unknown scene's fallback",
       [](HubHarness& h) {
         EXPECT_FALSE(LoadSceneOrGoHome("NoSuchScene", "HomeState"));
         h.Frames(1);
         EXPECT_EQ(h.Active(), kHomeTransitionName);
         h.Advance(1.6);
         ASSERT_EQ(h.Active(), kMainMenuSceneName);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    HubHarness h(Entries());
    h.BootToHub();
    const SharedEngineState start = *RunStartState(h.engine());
    h.OpenEntry("Firework");
    h.Frames(2);
    ExpectChanged(start);
    way.go(h);
    ExpectStartValues(start, "hub");
    h.OpenEntry("KnifeHit");
    ExpectStartValues(start, "next entry");
  }
}

}  // namespace
}  // namespace shell::hubtest
