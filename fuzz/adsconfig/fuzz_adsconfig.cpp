// Feeds arbitrary text to the ads settings reader. Whatever comes in, the
// reader must return a configuration whose values all lie in the ranges the
// simulated network relies on, and every error line must name the file.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/named_errors.h"
#include "platform/ads/ads_config.h"

namespace {

const std::string kSource = "fuzz-ads.json";

bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamedErrors::Begin(kSource);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::AdsConfig config = platform::ParseAdsConfig(text, kSource);
  NamedErrors::Check();

  const std::string& hashed = config.testDeviceHashedId;
  if (hashed.size() != 32) __builtin_trap();
  for (char c : hashed) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) __builtin_trap();
  }

  const platform::SimulatedNetworkSettings& n = config.network;
  for (double seconds :
       {n.answer_delay_seconds, n.consent_form_seconds, n.load_delay_seconds,
        n.load_delay_jitter_seconds, n.headless_auto_close_seconds, n.reward_duration_seconds}) {
    if (!InRange(seconds, 0, 3600)) __builtin_trap();
  }
  for (double rate : {n.interstitial_fill_rate, n.rewarded_fill_rate,
                      n.rewarded_interstitial_fill_rate, n.banner_fill_rate}) {
    if (!InRange(rate, 0, 1)) __builtin_trap();
  }
  if (!InRange(n.reward_amount, 0, 1e9)) __builtin_trap();
  for (int64_t micros : {n.interstitial_value_micros, n.rewarded_value_micros,
                         n.rewarded_interstitial_value_micros, n.banner_value_micros}) {
    if (micros < 0) __builtin_trap();
  }
  // Values set by the app, never by the file.
  if (n.seed != 1 || !n.headless) __builtin_trap();
  return 0;
}
