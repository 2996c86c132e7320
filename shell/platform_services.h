#pragma once
// The device clients the shell's services talk to, held per engine.
//
// The app (or a test) installs them once, before the start-up scene loads
// (see service_config.h). Behaviours reach them through
// engine.GetService<PlatformServices>(); a client that was not installed is
// empty and the service that needs it stays idle.
#include <memory>

#include "engine/core/engine.h"
#include "platform/ads/ads_client.h"
#include "platform/ads/ads_config.h"
#include "platform/analytics/analytics_client.h"
#include "platform/bridge/java_registry.h"

namespace shell {

class PlatformServices : public engine::Service {
 public:
  explicit PlatformServices(engine::Engine& engine) : engine_(engine) {}
  ~PlatformServices() override;

  engine::Engine& engine() const { return engine_; }

  // Ads client, its consent service and the network reachability.
  std::shared_ptr<platform::AdsClient> adsClient;
  std::shared_ptr<platform::ConsentService> consent;
  std::shared_ptr<platform::NetworkReachability> network;
  // The ads configuration (unit ids and the hashed test-device id).
  platform::AdsConfig adsConfig;

  // The analytics client that takes events and ad revenue, and the second
  // client that is only started.
  std::shared_ptr<platform::AnalyticsClient> analytics;
  std::shared_ptr<platform::StartupAnalyticsClient> startupAnalytics;

  // The Java side of the app.
  std::shared_ptr<platform::JavaClassRegistry> java;

  // A hook registered for the clients (removed when the clients go).
  int tickHook = 0;

 private:
  engine::Engine& engine_;
};

}  // namespace shell
