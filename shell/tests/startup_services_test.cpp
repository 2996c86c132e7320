/*
 * Checks that the startup services outlive scene changes and exist only once. Each test boots a
 * ShellHarness, loads a scene in Single mode, runs a frame and then looks at the singletons and
 * object counts. The second test first lets startup finish and empties the call logs, so what it
 * finds there afterwards comes from the second load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/native_bridge.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using testing::ShellHarness;

TEST(StartupServices, LiveAcrossSceneLoadsInTheKeptScene) {
  ShellHarness h;
  h.Boot();
  h.Frame();
  h.engine().LoadScene("_MainMenu", engine::LoadSceneMode::Single, false);
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), "_MainMenu");
  // ASSERT ends the test on a null pointer, since the lines below dereference all three.
  ASSERT_NE(AdManager::Instance(), nullptr);
  ASSERT_NE(AnalyticsManager::instance(), nullptr);
  ASSERT_NE(DataController::Instance(), nullptr);
  engine::Scene& kept = h.engine().keptScene();
  EXPECT_EQ(&AdManager::Instance()->gameObject().scene(), &kept);
  EXPECT_EQ(&AnalyticsManager::instance()->gameObject().scene(), &kept);
  EXPECT_EQ(&DataController::Instance()->gameObject().scene(), &kept);
  EXPECT_EQ(engine::CountObjectsOfType<Tarnwick::UseOfPrefListner>(), 1);
}

TEST(StartupServices, ASecondLoadOfTheStartupSceneMakesNoSecondServiceAndNoExtraReport) {
  ShellHarness h;
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  // Gives delayed startup work time to run before the logs are cleared, so it is not counted
  // against the reload.
  h.Advance(1.1);
  AdManager* ads = AdManager::Instance();
  AnalyticsManager* analytics = AnalyticsManager::instance();
  DataController* store = DataController::Instance();
  h.ads().ClearCalls();
  h.java().ClearCalls();
  h.analytics().Clear();
  // A marker value: startup code that ran again and wrote this key would replace the 9.
  engine::Prefs::SetInt("levelgumlark", 9);

  h.engine().LoadScene(0, engine::LoadSceneMode::Single, false);
  h.Frame();
  EXPECT_EQ(engine::CountObjectsOfType<AdManager>(), 1);
  EXPECT_EQ(engine::CountObjectsOfType<AnalyticsManager>(), 1);
  EXPECT_EQ(engine::CountObjectsOfType<DataController>(), 1);
  EXPECT_EQ(engine::CountObjectsOfType<AnalyticsInitializer>(), 1);
  EXPECT_EQ(engine::CountObjectsOfType<Tarnwick::UseOfPrefListner>(), 1);
  // The counts alone would also pass if a new object had replaced the old one, so the addresses
  // are compared too.
  EXPECT_EQ(AdManager::Instance(), ads);
  EXPECT_EQ(AnalyticsManager::instance(), analytics);
  EXPECT_EQ(DataController::Instance(), store);
  // The load itself is reported once; the copy reports nothing and registers nothing.
  EXPECT_EQ(
      h.java().CallTexts(),
      (std::vector<std::string>{
          "com.tarnwick.HostInitializer.CurrentLoadedScene(activity, StartupScene, -2, -2)"}));
  // Waits on, so that a late report from a second copy would show up as another call.
  h.Advance(1.5);
  EXPECT_EQ(h.java().CallTexts().size(), 1u);
  // No second consent flow, no second client start, no second analytics start.
  EXPECT_TRUE(h.ads().calls().empty());
  EXPECT_TRUE(h.analytics().Texts().empty());
  EXPECT_EQ(engine::Prefs::GetInt("levelgumlark"), 9);
  // The kept service still shows ads.
  AdManager::StartInterstitial("HomeBtn", 0);
  h.Frame();
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialCustomId);
}

}  // namespace
}  // namespace shell
