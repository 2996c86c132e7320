/*
 * Builds the ads, analytics and Java clients for one engine and stores them in its
 * PlatformServices. InstallServices drives the rest: it loads the ads configuration, passes it to
 * MakeAdsClient, hooks up the simulated network's tick if there is one, then fills in the
 * remaining clients. Clients supplied in the config take precedence over the ones made here. The
 * closures created here hold plain pointers into the engine, so the engine must outlive them.
 */
#include "shell/service_config.h"

#include "engine/assets/paths.h"
#include "engine/log/log.h"
#include "platform/analytics/jsonl_analytics_client.h"
#include "platform/bridge/host_java_stand_in.h"

namespace shell {
namespace {

// Runs in the Animators phase after every other hook, so the simulated
// network's answers are queued before the frame-thread queue drains.
constexpr int kAdsTickOrder = 1000000;

}  // namespace

platform::PostFunction FrameThreadPost(engine::Engine& engine) {
  engine::FrameQueue* queue = &engine.queue();
  return [queue](std::function<void()> fn) { queue->Post(std::move(fn)); };
}

platform::AdsConfig LoadAdsConfiguration(const ServiceConfig& config) {
  // A configuration given in memory wins outright, and neither the content root nor the override
  // path is looked at.
  if (config.ads_config) return *config.ads_config;
  std::string root = config.content_root.empty() ? engine::ContentRoot() : config.content_root;
  return platform::LoadAdsConfig(platform::AdsConfigPath(root, config.ads_config_path));
}

AdsClientSet MakeAdsClient(engine::Engine& engine, const ServiceConfig& config,
                           const platform::AdsConfig& ads_config) {
  AdsClientSet set;
  // The casts yield null when the supplied client does not implement the interface, so such a
  // client needs consent and network set in the config as well. A null simulated means that no
  // tick is registered.
  if (config.ads_client) {
    set.client = config.ads_client;
    set.consent = config.consent
                      ? config.consent
                      : std::dynamic_pointer_cast<platform::ConsentService>(config.ads_client);
    set.network = config.network
                      ? config.network
                      : std::dynamic_pointer_cast<platform::NetworkReachability>(config.ads_client);
    set.simulated = std::dynamic_pointer_cast<platform::SimulatedAdNetwork>(config.ads_client);
    return set;
  }
  platform::SimulatedNetworkSettings settings = ads_config.network;
  // The run's seed and headless flag overwrite whatever the ads configuration holds for them; its
  // other network settings are kept.
  settings.seed = config.seed;
  settings.headless = config.headless;
  engine::Engine* e = &engine;
  auto network = std::make_shared<platform::SimulatedAdNetwork>(
      settings, [e] { return e->clock(); }, FrameThreadPost(engine));
  set.client = network;
  set.consent = config.consent ? config.consent : network;
  set.network = config.network ? config.network : network;
  set.simulated = network;
  return set;
}

PlatformServices& InstallServices(engine::Engine& engine, ServiceConfig config) {
  PlatformServices& services = engine.GetService<PlatformServices>();
  // One client already present is enough to refuse the whole call, so a second config is never
  // partly mixed in with the first.
  if (services.adsClient || services.analytics || services.java) {
    engine::Log::Error(
        "InstallServices: the shell's clients are already installed; kept as they are");
    return services;
  }
  std::string data_dir = config.data_dir.empty() ? engine.options().data_dir : config.data_dir;

  // Loaded even when the caller brings its own ads client, because the services also expose this
  // configuration, including the ad unit ids.
  services.adsConfig = LoadAdsConfiguration(config);
  AdsClientSet ads = MakeAdsClient(engine, config, services.adsConfig);
  services.adsClient = ads.client;
  services.consent = ads.consent;
  services.network = ads.network;
  if (ads.simulated) {
    // The hook holds only a weak pointer, so it does not keep the network alive; once the network
    // is gone the tick does nothing.
    std::weak_ptr<platform::SimulatedAdNetwork> weak = ads.simulated;
    services.tickHook = engine.AddHook(
        engine::Phase::Animators,
        [weak] {
          if (auto network = weak.lock()) network->Tick();
        },
        kAdsTickOrder);
  }

  if (config.analytics) {
    services.analytics = config.analytics;
  } else {
    engine::Engine* e = &engine;
    // The clock is read through the engine at each call, not captured once as a value.
    services.analytics =
        std::make_shared<platform::JsonlAnalyticsClient>(data_dir, [e] { return e->clock(); });
  }
  services.startupAnalytics = config.startup_analytics
                                  ? config.startup_analytics
                                  : std::make_shared<platform::LoggingStartupAnalyticsClient>();
  services.java = config.java ? config.java : std::make_shared<platform::HostJavaStandIn>(data_dir);
  return services;
}

}  // namespace shell
