/*
 * Gives the status enums their texts, ties ads' paid events to an analytics client, and implements
 * the startup client that answers with a fixed status. A subscription leaves a handler in the ad's
 * `on_paid`; each payment then passes through a weak handle to the virtual AdImpressionRevenue, so
 * the concrete client decides how it is kept. The startup client guards its flag and counter with
 * one mutex and releases it before calling out.
 */
#include "platform/analytics/analytics_client.h"

#include "engine/log/log.h"

namespace platform {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enum, such as one cast from 0.
  return "Unknown";
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

// `self_` owns just a small cell holding `this`, not the client, and nothing else keeps it, so
// destroying the client expires the weak copies in ad handlers.
AnalyticsClient::AnalyticsClient() : self_(std::make_shared<AnalyticsClient*>(this)) {}
AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::SubscribeAdImpressionRevenue(FullScreenAd& ad,
                                                   const std::string& ad_unit_id) {
  std::weak_ptr<AnalyticsClient*> self = self_;
  // Read now, so that the handler needs no reference to the ad.
  AdFormat format = ad.format();
  ad.on_paid.Add([self, format, ad_unit_id](const AdValue& value) {
    if (auto client = self.lock()) (*client)->AdImpressionRevenue(format, ad_unit_id, value);
  });
}

void AnalyticsClient::SubscribeAdImpressionRevenue(BannerView& banner,
                                                   const std::string& ad_unit_id) {
  std::weak_ptr<AnalyticsClient*> self = self_;
  banner.on_paid.Add([self, ad_unit_id](const AdValue& value) {
    if (auto client = self.lock()) {
      (*client)->AdImpressionRevenue(AdFormat::Banner, ad_unit_id, value);
    }
  });
}

void LoggingStartupAnalyticsClient::CheckAndFixDependencies(
    std::function<void(DependencyStatus)> on_done) {
  {
    std::lock_guard<std::mutex> l(mu_);
    checks_++;
  }
  // Called with `mu_` free: a callback that calls Start() or checks() would otherwise deadlock.
  if (on_done) on_done(status_);
}

void LoggingStartupAnalyticsClient::Start() {
  {
    std::lock_guard<std::mutex> l(mu_);
    if (started_) return;
    started_ = true;
  }
  engine::Log::Info("startup analytics client: default app instance created");
}

bool LoggingStartupAnalyticsClient::started() const {
  std::lock_guard<std::mutex> l(mu_);
  return started_;
}

int LoggingStartupAnalyticsClient::checks() const {
  std::lock_guard<std::mutex> l(mu_);
  return checks_;
}

}  // namespace platform
