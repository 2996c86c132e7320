/*
 * Checks the texts that the analytics service sends, its two start-up switches and how its
 * accessor follows the live component, and then the separate initializer of the second analytics
 * client. The harness swaps the real clients for recording ones, so a test calls the service and
 * compares the recorded texts. Options and replaced clients must be in place before Boot(),
 * because start-up is where they take effect.
 */
#include "shell/analytics_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "shell/platform_services.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using Texts = std::vector<std::string>;
using testing::ShellHarness;
using testing::ShellHarnessOptions;

TEST(AnalyticsManager, SendsProgressionTextsWithTheLeadingUnderscoreAndDesignEvents) {
  ShellHarness h;
  h.Boot();
  AnalyticsManager* analytics = AnalyticsManager::instance();
  ASSERT_NE(analytics, nullptr);
  // Boot has already sent "initialize", which would otherwise stand first in the list compared
  // below.
  h.analytics().Clear();
  analytics->LevelStart("Game_BubbleShooter", 12);
  analytics->LevelComplete("Game_Knife", 3);
  analytics->LevelFailed("Game_BubbleShooter", 7);
  analytics->CustomEvent("RateUsClick");
  // A progression text is an underscore, the game name, "_L" and the level, so "Game_Knife" at
  // level 3 becomes "_Game_Knife_L3". A design event is sent as given.
  EXPECT_EQ(
      h.analytics().Texts(),
      (Texts{"progression Start _Game_BubbleShooter_L12", "progression Complete _Game_Knife_L3",
             "progression Fail _Game_BubbleShooter_L7", "design RateUsClick"}));
}

TEST(AnalyticsManager, InitialisesTheClientWhenItStartsAndLivesAcrossLoads) {
  ShellHarness h;
  h.Boot();
  EXPECT_EQ(h.analytics().Texts(), (Texts{"initialize"}));
  AnalyticsManager* analytics = AnalyticsManager::instance();
  h.engine().LoadScene("_MainMenu", engine::LoadSceneMode::Single, false);
  h.Frame();
  EXPECT_EQ(AnalyticsManager::instance(), analytics);
}

// One combination of the two switches with the texts expected at the client and in the log.
struct SwitchCase {
  bool isTestBuild;
  bool showDebug;
  Texts sent;
  Texts logged;
};

// The test switch wins over the debug switch: with both on, nothing is sent or logged. The log
// echo leaves out the leading underscore of the sent text, "Fail_M_L7" against "_M_L7".
TEST(AnalyticsManager, TestSwitchSendsAndLogsNothingAndDebugSwitchEchoes) {
  const SwitchCase cases[] = {
      {true, true, {}, {}},
      {true, false, {}, {}},
      {false, true, {"progression Fail _M_L7", "design Game_Pond"}, {"Fail_M_L7", "Game_Pond"}},
      {false, false, {"progression Fail _M_L7", "design Game_Pond"}, {}},
  };
  for (const SwitchCase& c : cases) {
    ShellHarnessOptions o;
    o.startup.analyticsTestBuild = c.isTestBuild;
    o.startup.analyticsShowDebug = c.showDebug;
    ShellHarness h(o);
    h.Boot();
    h.analytics().Clear();
    // Capturing starts after Boot because the log lines are compared as a whole list and start-up
    // lines would spoil it.
    engine::LogCapture log;
    AnalyticsManager::instance()->LevelFailed("M", 7);
    AnalyticsManager::instance()->CustomEvent("Game_Pond");
    EXPECT_EQ(h.analytics().Texts(), c.sent) << c.isTestBuild << c.showDebug;
    Texts logged;
    for (const auto& line : log.lines()) logged.push_back(line.text);
    EXPECT_EQ(logged, c.logged) << c.isTestBuild << c.showDebug;
  }
}

TEST(AnalyticsManager, AccessorIsEmptyWithoutAServiceAndFindsALiveOne) {
  ShellHarness h;
  EXPECT_EQ(AnalyticsManager::instance(), nullptr);
  auto& scene = h.engine().CreateScene("T");
  AnalyticsManager* made = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    made = &scene.Create("A").AddComponent<AnalyticsManager>();
  }
  // The accessor finds a component made by hand in an ordinary scene, so it isn't tied to the
  // object that start-up creates.
  EXPECT_EQ(AnalyticsManager::instance(), made);
  engine::Object::Destroy(&made->gameObject());
  h.Frame();
  EXPECT_EQ(AnalyticsManager::instance(), nullptr);
}

TEST(AnalyticsInitializer, StartsTheSecondClientOnceAndLogsAFailedCheck) {
  {
    ShellHarnessOptions o;
    o.startup.initializerShowDebugs = true;
    ShellHarness h(o);
    // Here the capture must come before Boot, since the line looked for is written during
    // start-up.
    engine::LogCapture log;
    h.Boot();
    h.Frame();
    EXPECT_TRUE(h.startupAnalytics().started());
    EXPECT_EQ(h.startupAnalytics().checks(), 1);
    EXPECT_TRUE(log.Contains("<color=green>"));
    // A second start-up scene brings no second initializer.
    h.engine().LoadScene(0, engine::LoadSceneMode::Single, false);
    h.Frames(2);
    EXPECT_EQ(h.startupAnalytics().checks(), 1);
    EXPECT_EQ(engine::CountObjectsOfType<AnalyticsInitializer>(), 1);
  }
  {
    ShellHarness h;
    auto failing = std::make_shared<platform::LoggingStartupAnalyticsClient>(
        platform::DependencyStatus::UnavailableMissing);
    // The failing client replaces the harness's own before Boot. Swapped in later, it would miss
    // the dependency check.
    h.engine().GetService<shell::PlatformServices>().startupAnalytics = failing;
    engine::LogCapture log;
    h.Boot();
    EXPECT_FALSE(failing->started());
    EXPECT_TRUE(
        log.Contains(platform::DependencyStatusName(platform::DependencyStatus::UnavailableMissing),
                     engine::LogLevel::Error));
  }
}

}  // namespace
}  // namespace shell
