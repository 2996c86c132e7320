/*
 * Turns each analytics call into a JSON object and appends it to one file as a line. The public
 * methods only build the event's own fields; Write adds the time, serializes and appends under a
 * mutex that also covers the line count and the failure flag. The constructor sets the path and
 * clock and opens the file, so events can be sent as soon as it returns, even before Initialize.
 */
#include "platform/analytics/jsonl_analytics_client.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/line_file.h"
#include "engine/log/log.h"

namespace platform {

// Keys keep their insertion order, so every line starts with time, type, name.
using json = nlohmann::ordered_json;

struct JsonlAnalyticsClient::Impl {
  std::string path;
  Clock clock;
  std::mutex mu;
  engine::LineFile out;
  bool failing = false;  // the last write failed (logged once until one succeeds again)
  long lines = 0;

  void Open() {
    std::error_code ec;
    std::filesystem::path p(path);
    // With `ec` given, a folder that cannot be created does not throw; the open below fails
    // instead and is logged.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (!out.Open(path)) {
      // Saved first, because building the log message may change errno.
      int err = errno;
      engine::Log::Errorf(path, ": cannot open the file (", std::strerror(err),
                          "); analytics events are dropped");
    }
  }

  // Braced pairs such as {{"type", "design"}, {"name", name}} arrive as an object, since each
  // inner list is a string key and a value.
  void Write(json line) {
    // Asked before locking, so the clock never runs under `mu`; lines from different threads may
    // thus be slightly out of time order.
    double t = clock ? clock() : 0.0;
    std::lock_guard<std::mutex> l(mu);
    if (!out.isOpen()) return;
    // `time` goes in first and update() appends the event's keys behind it, which gives the line
    // its key order.
    json full = {{"time", t}};
    full.update(line);
    // Texts from callers may hold broken UTF-8; replace such bytes rather than
    // lose the event. A line that cannot be written (a full disk) is left out whole.
    if (!out.Append(full.dump(-1, ' ', false, json::error_handler_t::replace))) {
      int err = errno;
      // Two failures in a row log one error; a success in between clears the flag, so the second
      // is logged too.
      if (!failing)
        engine::Log::Errorf(path, ": cannot write to the file (", std::strerror(err),
                            "); analytics events are dropped until it can be written again");
      failing = true;
      return;
    }
    failing = false;
    lines++;
  }
};

JsonlAnalyticsClient::JsonlAnalyticsClient(const std::string& data_dir, Clock clock)
    : impl_(std::make_unique<Impl>()) {
  impl_->path =
      (std::filesystem::path(data_dir.empty() ? "." : data_dir) / "analytics.jsonl").string();
  impl_->clock = std::move(clock);
  impl_->Open();
}

JsonlAnalyticsClient::~JsonlAnalyticsClient() = default;

void JsonlAnalyticsClient::Initialize() {
  impl_->Write({{"type", "initialize"}, {"name", "analytics"}});
}

void JsonlAnalyticsClient::NewProgressionEvent(ProgressionStatus status,
                                               const std::string& progression) {
  impl_->Write({{"type", "progression"},
                {"name", progression},
                {"status", ProgressionStatusName(status)},
                {"status_code", static_cast<int>(status)}});
}

void JsonlAnalyticsClient::NewDesignEvent(const std::string& name) {
  impl_->Write({{"type", "design"}, {"name", name}});
}

void JsonlAnalyticsClient::AdImpressionRevenue(AdFormat format, const std::string& ad_unit_id,
                                               const AdValue& value) {
  impl_->Write({{"type", "ad_impression_revenue"},
                {"name", ad_unit_id},
                {"format", AdFormatName(format)},
                {"currency", value.currency_code},
                {"value_micros", value.value_micros},
                {"precision", AdValuePrecisionName(value.precision)}});
}

// Needs no lock: the path is not changed after construction.
const std::string& JsonlAnalyticsClient::path() const { return impl_->path; }

long JsonlAnalyticsClient::lines_written() const {
  std::lock_guard<std::mutex> l(impl_->mu);
  return impl_->lines;
}

}  // namespace platform
