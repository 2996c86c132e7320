#pragma once
// The two analytics clients the shell talks to.
//
// `AnalyticsClient` takes progression events (a level started, completed or
// failed), design events (named happenings) and the ads' impression revenue.
// `StartupAnalyticsClient` is only checked and started at launch.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ads_client.h"

namespace platform {

// Numbered as the analytics client numbers them.
enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
// "Start", "Complete", "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsClient {
 public:
  AnalyticsClient();
  virtual ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  virtual void Initialize() = 0;
  // `progression` is the whole progression text, e.g. "_Game_BubbleShooter_L12".
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
  virtual void NewDesignEvent(const std::string& name) = 0;
  // One payment for an impression of an ad of the unit.
  virtual void AdImpressionRevenue(AdFormat format, const std::string& ad_unit_id,
                                   const AdValue& value) = 0;

  // Subscribes a loaded ad or a banner view for impression-revenue reporting:
  // each of its paid events is reported through AdImpressionRevenue. Called
  // on the frame thread. A subscription outliving this client does nothing.
  void SubscribeAdImpressionRevenue(FullScreenAd& ad, const std::string& ad_unit_id);
  void SubscribeAdImpressionRevenue(BannerView& banner, const std::string& ad_unit_id);

 private:
  std::shared_ptr<AnalyticsClient*> self_;
};

// Result of the second client's dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class StartupAnalyticsClient {
 public:
  virtual ~StartupAnalyticsClient() = default;
  // Checks (and fixes what it can of) the client's dependencies. The answer
  // may come on any thread: the caller touches only this client and the log.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> on_done) = 0;
  // Fetches the client's default app instance, which starts the client.
  virtual void Start() = 0;
  virtual bool started() const = 0;
};

// The second client on this platform: its check answers at once, on the
// calling thread, with the status it was made with; starting it is logged.
class LoggingStartupAnalyticsClient : public StartupAnalyticsClient {
 public:
  explicit LoggingStartupAnalyticsClient(DependencyStatus status = DependencyStatus::Available)
      : status_(status) {}
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> on_done) override;
  void Start() override;
  bool started() const override;
  int checks() const;

 private:
  DependencyStatus status_;
  mutable std::mutex mu_;
  bool started_ = false;
  int checks_ = 0;
};

}  // namespace platform
