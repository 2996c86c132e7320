/*
 * Checks how the ads configuration is read: where its path comes from, what the shipped values
 * are, and what is left standing when the JSON is absent, broken or only partly filled in.
 * LoadAdsConfig starts from a path, ParseAdsConfig from text already in memory. Bad input gives no
 * error result to the caller; it shows as a log line and a built-in value kept in the returned
 * config, so the reading tests create a LogCapture before the call and look at both.
 */
#include "platform/ads/ads_config.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/paths.h"
#include "engine/log/log.h"

namespace platform {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Gives pointers into `ids`, so the result is usable only while that object lives. Unit ids are
// listed by hand: one added to AdIds but not here escapes the prefix and uniqueness checks below.
std::vector<const std::string*> AllUnitIds(const AdIds& ids) {
  return {&ids.bannerHfId,
          &ids.bannerMfId,
          &ids.bannerId,
          &ids.rectBannerHfId,
          &ids.rectBannerMfId,
          &ids.rectBannerLfId,
          &ids.interstitialCustomId,
          &ids.interstitialIdHf,
          &ids.interstitialIdMf,
          &ids.interstitialIdLf,
          &ids.interstitialRewardHfId,
          &ids.interstitialRewardMfId,
          &ids.interstitialRewardLfId,
          &ids.rewardedHfId,
          &ids.rewardedMfId,
          &ids.rewardedLfId};
}

TEST(AdsConfig, ShippedFileHoldsMarkedTestValuesAndReadsCleanly) {
  LogCapture log;
  AdsConfig config = LoadAdsConfig(AdsConfigPath(engine::ContentRoot()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_TRUE(config.test_values);
  // The notice is logged neither as a warning nor as an error, or the two zero counts above would
  // not hold.
  EXPECT_TRUE(log.Contains("TEST values"));
  EXPECT_EQ(config.ids, AdIds::TestValues());
  std::set<std::string> distinct;
  for (const std::string* id : AllUnitIds(config.ids)) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(id->rfind("TEST-", 0), 0u) << *id;
    distinct.insert(*id);
  }
  // A set drops duplicates, so 16 entries prove that no two units share an id.
  EXPECT_EQ(distinct.size(), 16u);
  EXPECT_EQ(config.ids.AdId.rfind("TEST-", 0), 0u);
  ASSERT_EQ(config.testDeviceHashedId.size(), 32u);
  // isxdigit is undefined for negative values other than EOF, hence the cast from a possibly
  // signed char.
  for (char c : config.testDeviceHashedId)
    EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)));
  // The shipped behaviour is the built-in one.
  SimulatedNetworkSettings defaults;
  EXPECT_EQ(config.network.load_delay_seconds, defaults.load_delay_seconds);
  EXPECT_EQ(config.network.reward_duration_seconds, defaults.reward_duration_seconds);
  EXPECT_EQ(config.network.headless_auto_close_seconds, defaults.headless_auto_close_seconds);
}

TEST(AdsConfig, PathComesFromTheContentRootOrTheOverride) {
  EXPECT_EQ(AdsConfigPath("root"), "root/platform/ads/config/ads.json");
  EXPECT_EQ(AdsConfigPath("root/"), "root/platform/ads/config/ads.json");
  // An empty root falls back to the current directory, and an empty override counts as no
  // override.
  EXPECT_EQ(AdsConfigPath("", ""), "./platform/ads/config/ads.json");
  // An override replaces the whole path; the root is not put in front of it.
  EXPECT_EQ(AdsConfigPath("root", "elsewhere/my_ads.json"), "elsewhere/my_ads.json");
}

TEST(AdsConfig, MissingFileIsALoggedErrorAndGivesTheTestValues) {
  LogCapture log;
  std::string path = (std::filesystem::temp_directory_path() / "no_such_dir_x" / "ads.json");
  AdsConfig config = LoadAdsConfig(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(path, LogLevel::Error));
  EXPECT_EQ(config.ids, AdIds::TestValues());
  EXPECT_TRUE(config.test_values);
}

TEST(AdsConfig, ReadsValuesFromAnOverrideFile) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir =
      std::filesystem::temp_directory_path() / ("ads_config_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = (dir / "ads.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(path) << R"({
    "test_values": false,
    "app": {"AdId": "app-1", "testDeviceHashedId": "abcdef0123456789ABCDEF0123456789"},
    "units": {"bannerHfId": "b-hf", "rewardedLfId": ""},
    "simulated_network": {"interstitial_fill_rate": 0.25, "failing_unit_ids": ["x", "y"],
                          "rewards_earned": false, "banner_value_micros": 9}
  })";
  LogCapture log;
  AdsConfig config = LoadAdsConfig(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(config.test_values);
  EXPECT_EQ(config.ids.AdId, "app-1");
  EXPECT_EQ(config.testDeviceHashedId, "abcdef0123456789ABCDEF0123456789");
  EXPECT_EQ(config.ids.bannerHfId, "b-hf");
  EXPECT_EQ(config.ids.rewardedLfId, "");  // an empty choice is allowed
  // A key that the file leaves out keeps its test value, even with test_values set to false.
  EXPECT_EQ(config.ids.bannerMfId, AdIds::TestValues().bannerMfId);
  EXPECT_DOUBLE_EQ(config.network.interstitial_fill_rate, 0.25);
  EXPECT_EQ(config.network.failing_unit_ids, (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(config.network.rewards_earned);
  EXPECT_EQ(config.network.banner_value_micros, 9);
  std::filesystem::remove_all(dir);
}

TEST(AdsConfig, BadContentIsReportedAndKeepsTheBuiltInValue) {
  struct Case {
    const char* name;
    const char* text;
    const char* error_names;  // text the error line must contain
    bool rest_read;           // the good value beside the bad one is read
  };
  // Each row holds one fault. Where the JSON can still be walked, a good AdId stands beside the
  // fault and must be read: the short hashed id is refused while AdId in the same section is kept.
  // A list is refused as a whole, so ["a", 1] leaves the default list and not one holding "a".
  const Case cases[] = {
      {"not JSON", "{\"units\": ", "not valid JSON", false},
      {"empty file", "", "not valid JSON", false},
      {"top level not an object", "[1, 2]", "top level is not an object", false},
      {"section not an object", R"({"units": "x", "app": {"AdId": "good"}})",
       "\"units\" is not an object", true},
      {"id of the wrong kind", R"({"units": {"bannerId": 5}, "app": {"AdId": "good"}})",
       "units.bannerId", true},
      {"hashed id too short", R"({"app": {"AdId": "good", "testDeviceHashedId": "abc"}})",
       "testDeviceHashedId", true},
      {"hashed id not hexadecimal",
       R"({"app": {"AdId": "good", "testDeviceHashedId": "zz000000000000000000000000000000"}})",
       "testDeviceHashedId", true},
      {"fill rate out of range",
       R"({"simulated_network": {"banner_fill_rate": 1.5}, "app": {"AdId": "good"}})",
       "simulated_network.banner_fill_rate", true},
      {"negative delay",
       R"({"simulated_network": {"load_delay_seconds": -1}, "app": {"AdId": "good"}})",
       "simulated_network.load_delay_seconds", true},
      {"list with a number",
       R"({"simulated_network": {"failing_unit_ids": ["a", 1]}, "app": {"AdId": "good"}})",
       "simulated_network.failing_unit_ids", true},
      {"negative micros",
       R"({"simulated_network": {"rewarded_value_micros": -5}, "app": {"AdId": "good"}})",
       "simulated_network.rewarded_value_micros", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    AdsConfig config = ParseAdsConfig(c.text, "some/ads.json");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("some/ads.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains(c.error_names, LogLevel::Error));
    AdsConfig defaults;
    EXPECT_EQ(config.testDeviceHashedId, defaults.testDeviceHashedId);
    EXPECT_EQ(config.ids.bannerId, defaults.ids.bannerId);
    EXPECT_EQ(config.network.banner_fill_rate, defaults.network.banner_fill_rate);
    EXPECT_EQ(config.network.load_delay_seconds, defaults.network.load_delay_seconds);
    EXPECT_EQ(config.network.failing_unit_ids, defaults.network.failing_unit_ids);
    EXPECT_EQ(config.network.rewarded_value_micros, defaults.network.rewarded_value_micros);
    EXPECT_EQ(config.ids.AdId, c.rest_read ? "good" : defaults.ids.AdId);
  }
}

TEST(AdsConfig, UnknownKeysAreWarnedAbout) {
  LogCapture log;
  // bannerHfid differs from bannerHfId only in the case of one letter, so keys are matched
  // case-sensitively; the key with a leading underscore is passed over without a warning.
  ParseAdsConfig(R"({"units": {"bannerHfid": "typo", "_note": "fine"}})", "a.json");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("units.bannerHfid", LogLevel::Warning));
  EXPECT_FALSE(log.Contains("_note"));
  // However long, a key is quoted as a short prefix.
  log.Clear();
  // The key is 1,048,576 characters long, yet the whole log line must stay under 200.
  ParseAdsConfig(R"({"units": {")" + std::string(1 << 20, 'k') + R"(": 1}})", "a.json");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_LT(log.lines()[0].text.size(), 200u);
  EXPECT_TRUE(log.Contains("unknown key \"units.kkk", LogLevel::Warning));
}

}  // namespace
}  // namespace platform
