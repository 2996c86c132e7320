#pragma once
// An analytics client for tests: keeps every call as an event, in order.
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/analytics_client.h"

namespace platform {

struct AnalyticsEvent {
  std::string type;  // "initialize", "progression", "design", "ad_impression_revenue"
  std::string name;  // progression text, design event name or ad-unit id
  ProgressionStatus status = ProgressionStatus::Start;  // progression events
  AdFormat format = AdFormat::Interstitial;             // revenue events
  AdValue value;                                        // revenue events
  // "progression Fail _Game_BubbleShooter_L7", "design RateUsClick",
  // "ad_impression_revenue banner unit-a 400 USD", "initialize".
  std::string ToString() const;
};

class RecordingAnalyticsClient : public AnalyticsClient {
 public:
  void Initialize() override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
  void NewDesignEvent(const std::string& name) override;
  void AdImpressionRevenue(AdFormat format, const std::string& ad_unit_id,
                           const AdValue& value) override;

  std::vector<AnalyticsEvent> events() const;
  std::vector<std::string> Texts() const;
  void Clear();

 private:
  void Add(AnalyticsEvent e);
  mutable std::mutex mu_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
