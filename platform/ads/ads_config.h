#pragma once
// The ads configuration: ad-unit ids, the app id, the hashed test-device id
// and the behaviour of the simulated ad network, read from one settings file
// at start (config/ads.json under this folder by default).
//
// Built-in values are test values only: they are what a run gets when the file
// is missing or broken, and they never reach a real ad network.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The ad-unit ids the ads service reads, one per slot and banner choice.
struct AdIds {
  std::string AdId;  // the app's own id; not read by the ads service

  std::string bannerHfId, bannerMfId, bannerId;
  std::string rectBannerHfId, rectBannerMfId, rectBannerLfId;
  std::string interstitialCustomId, interstitialIdHf, interstitialIdMf, interstitialIdLf;
  std::string interstitialRewardHfId, interstitialRewardMfId, interstitialRewardLfId;
  std::string rewardedHfId, rewardedMfId, rewardedLfId;

  // Obviously fake test ids; every one starts with "TEST-".
  static AdIds TestValues();
  bool operator==(const AdIds&) const = default;
};

// How the simulated ad network behaves. Times are seconds of the engine's
// unscaled clock.
struct SimulatedNetworkSettings {
  bool network_reachable = true;
  bool consent_form_required = true;
  double answer_delay_seconds = 0.3;       // consent update, form load, client start
  double consent_form_seconds = 1.0;       // the form is on screen, then accepted
  double load_delay_seconds = 1.0;         // an ad load answers after this ...
  double load_delay_jitter_seconds = 0.5;  // ... plus up to this much more
  double interstitial_fill_rate = 1.0;     // 0..1, chance that a load fills
  double rewarded_fill_rate = 1.0;
  double rewarded_interstitial_fill_rate = 1.0;
  double banner_fill_rate = 1.0;
  std::vector<std::string> failing_unit_ids;  // loads of these units always fail
  double headless_auto_close_seconds = 6.0;   // headless runs close a shown ad after this
  double reward_duration_seconds = 5.0;       // a rewarded ad pays once it has run this long
  bool rewards_earned = true;                 // false: rewarded ads never pay
  std::string reward_type = "coins";
  double reward_amount = 1;
  std::string currency_code = "USD";
  int64_t interstitial_value_micros = 8000;
  int64_t rewarded_value_micros = 15000;
  int64_t rewarded_interstitial_value_micros = 12000;
  int64_t banner_value_micros = 400;

  // Set by the app at run time, not read from the file.
  uint64_t seed = 1;     // the run's seed: fill rolls and delay jitter
  bool headless = true;  // false on the desktop: only the close button closes an ad
};

struct AdsConfig {
  AdIds ids = AdIds::TestValues();
  // Hashed id of the test device for the consent debug settings: 32 hex digits.
  std::string testDeviceHashedId = std::string(32, '0');
  // The file holds the test values (its "test_values" flag).
  bool test_values = true;
  SimulatedNetworkSettings network;
};

// The settings file: `override_path` when it is not empty, otherwise
// platform/ads/config/ads.json under `content_root`.
std::string AdsConfigPath(const std::string& content_root, const std::string& override_path = "");

// Reads the file. A missing or unreadable file, malformed JSON or a value of
// the wrong kind is a logged error naming the file and the reason; what cannot
// be read keeps its built-in value.
AdsConfig LoadAdsConfig(const std::string& path);
// The same from text already in memory; `source` names it in error lines.
AdsConfig ParseAdsConfig(std::string_view text, const std::string& source);

}  // namespace platform
