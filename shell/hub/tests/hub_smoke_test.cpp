// The shell's own scenes, as the app builds them, with the app's device
// stand-ins: start-up through the splash to the hub, the round trip through
// an entry, with nothing logged as an error.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/testing/harness.h"
#include "shell/content/scenes.h"
#include "shell/hub/main_menu.h"
#include "shell/hub/scene_flow.h"

namespace shell {
namespace {

TEST(HubSmoke, BootsThroughTheSplashToTheHubAndBackFromAnEntry) {
  engine::LogCapture log;
  EntryScene entry;
  entry.name = "KnifeHit";
  entry.recipe = [](engine::Scene& scene) { scene.Create("Stand-in"); };
  engine::testing::HarnessOptions o;
  o.build_list = content::MakeBuildList({entry});
  engine::testing::Harness h(o);
  h.Boot();  // the start-up scene installs the app's stand-in clients itself
  EXPECT_EQ(h.ActiveSceneName(), "StartupScene");
  h.Advance(3.9);
  EXPECT_EQ(h.ActiveSceneName(), "StartupScene");
  h.Advance(0.3);
  ASSERT_EQ(h.ActiveSceneName(), "_MainMenu");
  h.Advance(7);  // the tutorial hand comes and goes
  ASSERT_TRUE(h.Press("ToysBtn"));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("GameBtn"));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("Entry_KnifeHit"));
  h.Advance(1.6);
  ASSERT_EQ(h.ActiveSceneName(), "KnifeHit");
  ASSERT_TRUE(h.Press("SoundButton"));
  ASSERT_TRUE(h.Press("SoundButton"));
  ASSERT_TRUE(h.Press("btnOptions"));
  ASSERT_TRUE(h.Press("ResumeButton"));
  ASSERT_TRUE(h.Press("btnHome"));
  h.Advance(1.7);
  EXPECT_EQ(h.ActiveSceneName(), "_MainMenu");
  h.Advance(2);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace shell
