#pragma once
// A test fixture for the shell and for every room that calls its services:
// the engine harness with a scripted ads client, a recording analytics client
// and a recording Java registry installed, and a build list whose start-up
// scene holds the run-long services.
//
//   shell::testing::ShellHarness h;
//   h.Boot();                 // StartupScene: ads, analytics, progress store, bridge
//   h.StartAds();             // consent, client start, the 0.3 s wait: slots loading
//   h.FinishAllLoads();       // every slot and banner filled
//   AdManager::StartInterstitial("Test_Placement", 0);
//   h.Frame();
//   EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialCustomId);
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/scripted_ad_client.h"
#include "platform/analytics/analytics_client.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/bridge/host_java_stand_in.h"
#include "platform/bridge/java_registry.h"

namespace shell::testing {

// Values set on the start-up services (the authored scene sets them in the app).
struct StartupValues {
  bool adsShowDebugs = false;
  bool analyticsShowDebug = false;
  bool analyticsTestBuild = false;
  bool initializerShowDebugs = false;
};

// StartupScene of the fixture: the run-long services on their objects
// ("Services": AdManager, DataController, AnalyticsManager; "AnalyticsInitializer";
// "NativeBridge": the bridge driver).
void BuildStartupServices(engine::Scene& scene, const StartupValues& values);

struct ShellHarnessOptions {
  uint64_t seed = 1;
  double frame_dt = 1.0 / 60.0;
  std::string data_dir;  // empty: a fresh temporary folder
  int screen_width = 1080;
  int screen_height = 1920;
  bool network_reachable = true;
  // Use the persisted Java stand-in (preferences in the data folder) instead
  // of the recording registry.
  bool host_java = false;
  StartupValues startup;
  // Also built into StartupScene, after the services (e.g. the splash).
  engine::SceneRecipe startup_extra;
  // The hub's place in the list; an empty scene unless given.
  engine::SceneRecipe main_menu;
  // Further scenes, from build index 2 on.
  std::vector<engine::SceneEntry> scenes;
};

class ShellHarness {
 public:
  explicit ShellHarness(ShellHarnessOptions options = {});
  ~ShellHarness();

  engine::testing::Harness& harness() { return *harness_; }
  engine::Engine& engine() { return harness_->engine(); }

  platform::ScriptedAdClient& ads() { return *ads_; }
  platform::RecordingAnalyticsClient& analytics() { return *analytics_; }
  platform::LoggingStartupAnalyticsClient& startupAnalytics() { return *startup_analytics_; }
  // The Java registry in use (recording, or the persisted stand-in).
  platform::JavaClassRegistry& java() { return *java_; }
  platform::RecordingJavaRegistry* recordingJava() { return recording_java_.get(); }
  platform::HostJavaStandIn* hostJava() { return host_java_.get(); }
  // The ids the services were configured with.
  const platform::AdIds& ids() const { return ids_; }

  void Boot() { harness_->Boot(); }
  void Frame() { harness_->Frame(); }
  void Frames(int n) { harness_->Frames(n); }
  void Advance(double seconds) { harness_->Advance(seconds); }
  std::string ActiveSceneName() { return harness_->ActiveSceneName(); }
  // A new run on the same data folder with fresh clients (not booted).
  void Restart();

  // Answers the consent steps and the client start, then waits out the
  // 0.3 s before the slots are loaded; true when the ads service is running.
  bool StartAds();
  // Answers every pending full-screen load and banner load, then runs a frame.
  void FinishAllLoads(bool ok = true);
  // The ten full-screen unit ids in the service's loading order.
  std::vector<std::string> SlotUnitIds() const;
  // The placement of the full-screen ad on screen ("" when none). The ad is
  // closed and the slots are filled again, so a later request can show one.
  std::string CloseShownAd();
  // The analytics design events sent so far, by name.
  std::vector<std::string> DesignEvents() const;

 private:
  void Install();
  ShellHarnessOptions options_;
  std::unique_ptr<engine::testing::Harness> harness_;
  std::shared_ptr<platform::ScriptedAdClient> ads_;
  std::shared_ptr<platform::RecordingAnalyticsClient> analytics_;
  std::shared_ptr<platform::LoggingStartupAnalyticsClient> startup_analytics_;
  std::shared_ptr<platform::JavaClassRegistry> java_;
  std::shared_ptr<platform::RecordingJavaRegistry> recording_java_;
  std::shared_ptr<platform::HostJavaStandIn> host_java_;
  platform::AdIds ids_;
};

}  // namespace shell::testing
