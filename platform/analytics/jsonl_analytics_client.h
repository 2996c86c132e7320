#pragma once
// An analytics client that writes every event it is sent as one JSON object
// per line to <data_dir>/analytics.jsonl, appending across runs:
//
//   {"time":12.5,"type":"progression","name":"_Game_Knife_L3","status":"Complete","status_code":2}
//   {"time":13.0,"type":"design","name":"Game_KnifeHit"}
//   {"time":20.1,"type":"ad_impression_revenue","name":"<ad-unit id>","format":"interstitial",
//    "currency":"USD","value_micros":8000,"precision":"estimated"}
//   {"time":0.0,"type":"initialize","name":"analytics"}
//
// `time` comes from the clock given at construction. Each line is written
// whole or not at all (a full disk cuts no line in half), and a file left
// ending inside a line gets its newline before the next event; calls from
// several threads are safe. A file that cannot be opened is a logged error and
// every event is dropped; an event that cannot be written is dropped, with one
// logged error until writing works again.
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/analytics_client.h"

namespace platform {

class JsonlAnalyticsClient : public AnalyticsClient {
 public:
  using Clock = std::function<double()>;
  JsonlAnalyticsClient(const std::string& data_dir, Clock clock);
  ~JsonlAnalyticsClient() override;

  void Initialize() override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
  void NewDesignEvent(const std::string& name) override;
  void AdImpressionRevenue(AdFormat format, const std::string& ad_unit_id,
                           const AdValue& value) override;

  const std::string& path() const;
  // Lines written by this client so far.
  long lines_written() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
