/*
 * Runs the shell on the engine's test harness with clients that a test controls. The constructor
 * turns the options into a build list, creates the harness and calls Install, which puts the
 * scripted and recording clients into the engine; Boot comes after that. StartAds and
 * FinishAllLoads then play the ad network's side by answering requests and running frames so the
 * services can react. AdManager is reached through its Instance, so the ad helpers need the
 * start-up scene to be running.
 */
#include "shell/testing/shell_harness.h"

#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/native_bridge.h"
#include "shell/service_config.h"

namespace shell::testing {

void BuildStartupServices(engine::Scene& scene, const StartupValues& values) {
  auto& services = scene.Create("Services");
  auto& ads = services.AddComponent<AdManager>();
  ads.adId = AdIds::Load();
  ads.testDeviceHashedId = AdIds::TestDeviceHashedId();
  ads.showDebugs = values.adsShowDebugs;
  services.AddComponent<DataController>();
  auto& analytics = services.AddComponent<AnalyticsManager>();
  analytics.showDebug = values.analyticsShowDebug;
  analytics.isTestBuild = values.analyticsTestBuild;
  scene.Create("AnalyticsInitializer").AddComponent<AnalyticsInitializer>().showDebugs =
      values.initializerShowDebugs;
  scene.Create("NativeBridge").AddComponent<Tarnwick::UseOfPrefListner>();
}

namespace {

engine::BuildList MakeBuildList(const ShellHarnessOptions& o) {
  engine::BuildList list;
  StartupValues values = o.startup;
  engine::SceneRecipe extra = o.startup_extra;
  // The values and the extra recipe are captured by copy because the recipe runs long after this
  // function has returned.
  list.push_back({"StartupScene", [values, extra](engine::Scene& scene) {
                    BuildStartupServices(scene, values);
                    if (extra) extra(scene);
                  }});
  list.push_back({"_MainMenu", o.main_menu});
  // With the two scenes above at indices 0 and 1, the first entry of o.scenes gets build index 2.
  for (const auto& entry : o.scenes) list.push_back(entry);
  return list;
}

}  // namespace

ShellHarness::ShellHarness(ShellHarnessOptions options) : options_(std::move(options)) {
  engine::testing::HarnessOptions ho;
  ho.seed = options_.seed;
  ho.frame_dt = options_.frame_dt;
  ho.data_dir = options_.data_dir;
  ho.screen_width = options_.screen_width;
  ho.screen_height = options_.screen_height;
  // Reads options_, not the parameter, which has already been moved from.
  ho.build_list = MakeBuildList(options_);
  harness_ = std::make_unique<engine::testing::Harness>(std::move(ho));
  Install();
}

// Members are destroyed in reverse order, which would release the fixture's client pointers before
// the harness. The explicit reset tears the engine down while they are still held.
ShellHarness::~ShellHarness() { harness_.reset(); }

void ShellHarness::Install() {
  engine::Engine& e = harness_->engine();
  // Only ads_client is set below; consent and network stay empty, so InstallServices takes both
  // from this same scripted client.
  ads_ = std::make_shared<platform::ScriptedAdClient>(FrameThreadPost(e));
  ads_->SetNetworkReachable(options_.network_reachable);
  analytics_ = std::make_shared<platform::RecordingAnalyticsClient>();
  startup_analytics_ = std::make_shared<platform::LoggingStartupAnalyticsClient>();
  // Cleared so that after a Restart exactly one of the two typed pointers is set, matching java_.
  recording_java_.reset();
  host_java_.reset();
  if (options_.host_java) {
    host_java_ = std::make_shared<platform::HostJavaStandIn>(harness_->dataDir());
    java_ = host_java_;
  } else {
    recording_java_ = std::make_shared<platform::RecordingJavaRegistry>();
    java_ = recording_java_;
  }
  ServiceConfig config;
  config.ads_client = ads_;
  config.analytics = analytics_;
  config.startup_analytics = startup_analytics_;
  config.java = java_;
  config.seed = options_.seed;
  PlatformServices& services = InstallServices(e, config);
  // The ids come from the configuration that InstallServices loaded, so tests and services use the
  // same ones.
  ids_ = services.adsConfig.ids;
}

void ShellHarness::Restart() {
  // Install must follow, since it takes the engine from the restarted harness. It replaces the
  // clients, so events recorded earlier are gone and references from ads() or analytics() must be
  // fetched again.
  harness_->Restart();
  Install();
}

bool ShellHarness::StartAds() {
  // The order matters: consent update, consent form, then client start. The frame after each
  // answer lets its queued callback run before the next answer is given.
  ads_->CompleteConsentUpdate();
  Frame();
  ads_->CompleteConsentForm();
  Frame();
  ads_->CompleteInitialize();
  Frame();
  // At the default 1/60 s frame this is about 21 frames, past the 18 that the 0.3 s wait takes.
  Advance(0.35);
  AdManager* manager = AdManager::Instance();
  return manager && manager->initialized();
}

std::vector<std::string> ShellHarness::SlotUnitIds() const {
  return {ids_.interstitialCustomId,   ids_.interstitialIdHf,
          ids_.interstitialIdMf,       ids_.interstitialIdLf,
          ids_.interstitialRewardHfId, ids_.interstitialRewardMfId,
          ids_.interstitialRewardLfId, ids_.rewardedHfId,
          ids_.rewardedMfId,           ids_.rewardedLfId};
}

void ShellHarness::FinishAllLoads(bool ok) {
  // A unit can have more than one load waiting, hence the inner loop. With ok false the same loads
  // are answered as failures.
  for (const std::string& unit : SlotUnitIds())
    while (ads_->PendingLoads(unit) > 0) ads_->FinishLoad(unit, ok);
  for (const auto& banner : ads_->Banners())
    if (!banner.loaded) ads_->FinishBannerLoad(banner.ad_unit_id, ok);
  // Delivers the answers to the services, so slots are up to date when this returns.
  Frame();
}

std::string ShellHarness::CloseShownAd() {
  AdManager* manager = AdManager::Instance();
  if (!ads_->ShownAdUnit() || !manager) return "";
  // Copied before the ad is closed, so nothing that runs on closing can change the placement
  // returned.
  std::string placement = manager->adLocation;
  ads_->CloseAd();
  Frame();
  FinishAllLoads();
  return placement;
}

std::vector<std::string> ShellHarness::DesignEvents() const {
  // Keeps the order of sending and repeats names sent more than once, so a test can check both
  // sequence and count.
  std::vector<std::string> out;
  for (const auto& e : analytics_->events())
    if (e.type == "design") out.push_back(e.name);
  return out;
}

}  // namespace shell::testing
