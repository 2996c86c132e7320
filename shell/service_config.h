#pragma once
// Wiring of the device clients for a run of the app.
//
//   shell::ServiceConfig config;
//   config.headless = options.headless;
//   config.seed = options.seed;
//   shell::InstallServices(engine, config);   // before the start-up scene loads
//   engine.LoadSceneNow(0, engine::LoadSceneMode::Single);
//
// Every client that the config leaves empty is made here: the simulated ad
// network (ticked once per frame before the frame-thread queue runs), the
// analytics client writing <data_dir>/analytics.jsonl, the logging second
// analytics client and the Java stand-in keeping its preferences in the data
// folder. A test passes its own clients instead.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "platform/ads/ads_client.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/analytics/analytics_client.h"
#include "platform/bridge/java_registry.h"
#include "shell/platform_services.h"

namespace shell {

struct ServiceConfig {
  // Folder for analytics.jsonl and java_prefs.json; empty: the engine's data folder.
  std::string data_dir;
  // Root under which platform/ads/config/ads.json is found; empty: the source root.
  std::string content_root;
  // Another ads settings file (a release build's), if any.
  std::string ads_config_path;
  // The ads configuration itself, in place of reading the file.
  std::optional<platform::AdsConfig> ads_config;
  bool headless = true;
  uint64_t seed = 1;

  // Clients provided by the caller; empty ones are made by InstallServices.
  // A client that is also a consent service and a network reachability (as
  // the scripted and simulated ones are) serves all three when the other two
  // are left empty.
  std::shared_ptr<platform::AdsClient> ads_client;
  std::shared_ptr<platform::ConsentService> consent;
  std::shared_ptr<platform::NetworkReachability> network;
  std::shared_ptr<platform::AnalyticsClient> analytics;
  std::shared_ptr<platform::StartupAnalyticsClient> startup_analytics;
  std::shared_ptr<platform::JavaClassRegistry> java;
};

// The ads client of a run and the two services that come with it.
struct AdsClientSet {
  std::shared_ptr<platform::AdsClient> client;
  std::shared_ptr<platform::ConsentService> consent;
  std::shared_ptr<platform::NetworkReachability> network;
  // Set when the client is the simulated network (it needs Tick every frame).
  std::shared_ptr<platform::SimulatedAdNetwork> simulated;
};

// The post function that hands a closure to the engine's frame-thread queue.
platform::PostFunction FrameThreadPost(engine::Engine& engine);

// The client the config provides, or a simulated ad network on the engine's
// unscaled clock with the configured network settings.
AdsClientSet MakeAdsClient(engine::Engine& engine, const ServiceConfig& config,
                           const platform::AdsConfig& ads_config);

// Reads the ads configuration of the config (the given one, the override
// file or the default file).
platform::AdsConfig LoadAdsConfiguration(const ServiceConfig& config);

// Installs every client into the engine's PlatformServices and registers the
// simulated network's tick. Call once per engine, before the start-up scene.
PlatformServices& InstallServices(engine::Engine& engine, ServiceConfig config);

}  // namespace shell
