/*
 * Keeps analytics calls in memory so that they can be compared as plain text. Each override fills
 * in an event and hands it to Add, the one place that appends; readers get copies taken under the
 * same mutex, so a result stays valid while further events arrive or Clear runs.
 */
#include "platform/analytics/recording_analytics_client.h"

namespace platform {

std::string AnalyticsEvent::ToString() const {
  if (type == "progression") return type + " " + ProgressionStatusName(status) + " " + name;
  if (type == "ad_impression_revenue") {
    return type + " " + AdFormatName(format) + " " + name + " " +
           std::to_string(value.value_micros) + " " + value.currency_code;
  }
  if (type == "initialize") return type;
  return type + " " + name;
}

void RecordingAnalyticsClient::Add(AnalyticsEvent e) {
  std::lock_guard<std::mutex> l(mu_);
  events_.push_back(std::move(e));
}

// The empty braces override the struct's defaults: `status` becomes 0, which is no named
// ProgressionStatus, so read it only on progression events.
void RecordingAnalyticsClient::Initialize() { Add({"initialize", "", {}, {}, {}}); }

void RecordingAnalyticsClient::NewProgressionEvent(ProgressionStatus status,
                                                   const std::string& progression) {
  Add({"progression", progression, status, {}, {}});
}

void RecordingAnalyticsClient::NewDesignEvent(const std::string& name) {
  Add({"design", name, {}, {}, {}});
}

void RecordingAnalyticsClient::AdImpressionRevenue(AdFormat format, const std::string& ad_unit_id,
                                                   const AdValue& value) {
  Add({"ad_impression_revenue", ad_unit_id, {}, format, value});
}

std::vector<AnalyticsEvent> RecordingAnalyticsClient::events() const {
  std::lock_guard<std::mutex> l(mu_);
  return events_;
}

std::vector<std::string> RecordingAnalyticsClient::Texts() const {
  std::vector<std::string> out;
  // events() locks and copies once, and the texts are then built from that copy without the lock.
  for (const auto& e : events()) out.push_back(e.ToString());
  return out;
}

void RecordingAnalyticsClient::Clear() {
  std::lock_guard<std::mutex> l(mu_);
  events_.clear();
}

}  // namespace platform
