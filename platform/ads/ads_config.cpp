/*
 * Turns the ads settings file into an AdsConfig, starting from built-in test values and
 * overwriting a field when the file holds a usable value for it. LoadAdsConfig fetches the text;
 * ParseAdsConfig checks it and walks the app, units and simulated_network sections. Each section
 * goes through a SectionReader, which logs a bad value, keeps the field as it was and remembers
 * the keys it was asked for. Because of that memory, the unknown-key check has to come after the
 * last read of a section. Problems are logged rather than returned, so callers get a complete
 * config even when nothing could be read.
 */
#include "platform/ads/ads_config.h"

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "engine/assets/file.h"
#include "engine/assets/json.h"
#include "engine/log/log.h"

namespace platform {
namespace {

using engine::JsonValue;
using engine::Log;

// The settings file is a few kilobytes; anything much larger is not one.
constexpr size_t kMaxAdsConfigBytes = 256 << 10;

// Reads one section of the file key by key; a bad value is reported and
// leaves the field as it was.
class SectionReader {
 public:
  // Keeps references to the section and the source name, so both must outlive the reader; only the
  // name is its own copy.
  SectionReader(const JsonValue& section, const std::string& source, std::string name)
      : section_(section), source_(source), name_(std::move(name)) {}

  void String(const char* key, std::string& out) {
    Read(key, [&](const JsonValue& v) {
      std::optional<std::string> text = v.Peek<std::string>();
      if (!text) return Fail(key, "is not a text");
      out = std::move(*text);
      return true;
    });
  }
  void Bool(const char* key, bool& out) {
    Read(key, [&](const JsonValue& v) {
      std::optional<bool> b = v.Peek<bool>();
      if (!b) return Fail(key, "is not true or false");
      out = *b;
      return true;
    });
  }
  // Both ends of the range are accepted. With 0 and 1 as limits, a fill rate of 1 is stored, while
  // 1.5 is logged as out of range [0, 1] and the field keeps its earlier value.
  void Number(const char* key, double& out, double min, double max) {
    Read(key, [&](const JsonValue& v) {
      std::optional<double> number = v.Peek<double>();
      if (!number) return Fail(key, "is not a number");
      double d = *number;
      // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
      // rejected too.
      if (!(d >= min && d <= max)) {
        return Fail(key, "is out of range [" + Num(min) + ", " + Num(max) + "]");
      }
      out = d;
      return true;
    });
  }
  void Micros(const char* key, int64_t& out) {
    Read(key, [&](const JsonValue& v) {
      std::optional<int64_t> micros = v.Peek<int64_t>();
      // Zero is allowed and stored; -1 is refused.
      if (!micros || *micros < 0) return Fail(key, "is not a whole number of at least 0");
      out = *micros;
      return true;
    });
  }
  void StringList(const char* key, std::vector<std::string>& out) {
    Read(key, [&](const JsonValue& v) {
      if (!v.isArray()) return Fail(key, "is not a list of texts");
      // Collected in a local list first, so one bad item leaves the whole of `out` unchanged
      // instead of half filled.
      std::vector<std::string> list;
      for (const JsonValue& item : v.items()) {
        std::optional<std::string> text = item.Peek<std::string>();
        if (!text) return Fail(key, "is not a list of texts");
        list.push_back(std::move(*text));
      }
      out = std::move(list);
      return true;
    });
  }
  // Keys present in the section that nothing read: likely typos.
  void WarnUnknownKeys() const {
    for (const std::string& key : section_.keys()) {
      // Keys that begin with an underscore are skipped, which leaves room for notes in the file:
      // "_note" stays silent, "bannerID" is reported.
      if (!known_.count(key) && key.rfind('_', 0) != 0) {
        Log::Warningf(source_, ": unknown key ", Log::Quote(name_ + "." + key), " ignored");
      }
    }
  }

 private:
  void Read(const char* key, const std::function<bool(const JsonValue&)>& read) {
    // Marked before the value is looked at, so a key with a bad value gets its error line but is
    // not reported as unknown as well.
    known_[key] = true;
    JsonValue v = section_[key];
    // An absent key is not an error. The handler's result is dropped here; it returns bool so that
    // it can report and leave in one statement through Fail.
    if (v.present()) read(v);
  }
  bool Fail(const char* key, const std::string& reason) {
    Log::Errorf(source_, ": \"", name_, ".", key, "\" ", reason, "; using the built-in value");
    return false;
  }
  // Stream formatting keeps the limits short in messages: 3600 prints as "3600", where
  // std::to_string would give "3600.000000".
  static std::string Num(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }

  const JsonValue& section_;
  const std::string& source_;
  std::string name_;
  std::map<std::string, bool> known_;
};

// Checks the form only: exactly 32 characters, each a hexadecimal digit in either case.
bool IsHashedDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::optional<JsonValue> Section(const JsonValue& root, const char* name,
                                 const std::string& source) {
  JsonValue section = root[name];
  // A missing section is normal and stays silent; one of the wrong kind is logged. Callers treat
  // both alike and keep the built-in values.
  if (!section.present()) return std::nullopt;
  if (!section.isObject()) {
    Log::Errorf(source, ": \"", name, "\" is not an object; using the built-in values");
    return std::nullopt;
  }
  return section;
}

// Ids are replaced one by one, so a file that names only some units leaves the others on their
// test ids. AdId is not read here because it belongs to the "app" section.
void ReadIds(const JsonValue& units, const std::string& source, AdIds& ids) {
  SectionReader r(units, source, "units");
  r.String("bannerHfId", ids.bannerHfId);
  r.String("bannerMfId", ids.bannerMfId);
  r.String("bannerId", ids.bannerId);
  r.String("rectBannerHfId", ids.rectBannerHfId);
  r.String("rectBannerMfId", ids.rectBannerMfId);
  r.String("rectBannerLfId", ids.rectBannerLfId);
  r.String("interstitialCustomId", ids.interstitialCustomId);
  r.String("interstitialIdHf", ids.interstitialIdHf);
  r.String("interstitialIdMf", ids.interstitialIdMf);
  r.String("interstitialIdLf", ids.interstitialIdLf);
  r.String("interstitialRewardHfId", ids.interstitialRewardHfId);
  r.String("interstitialRewardMfId", ids.interstitialRewardMfId);
  r.String("interstitialRewardLfId", ids.interstitialRewardLfId);
  r.String("rewardedHfId", ids.rewardedHfId);
  r.String("rewardedMfId", ids.rewardedMfId);
  r.String("rewardedLfId", ids.rewardedLfId);
  r.WarnUnknownKeys();
}

// The fields `seed` and `headless` are left out because the app sets them at run time; putting
// either in the file gives an unknown-key warning.
void ReadNetwork(const JsonValue& section, const std::string& source, SimulatedNetworkSettings& n) {
  // Upper limit for the times below, in seconds: one hour.
  constexpr double kLong = 3600;
  SectionReader r(section, source, "simulated_network");
  r.Bool("network_reachable", n.network_reachable);
  r.Bool("consent_form_required", n.consent_form_required);
  r.Number("answer_delay_seconds", n.answer_delay_seconds, 0, kLong);
  r.Number("consent_form_seconds", n.consent_form_seconds, 0, kLong);
  r.Number("load_delay_seconds", n.load_delay_seconds, 0, kLong);
  r.Number("load_delay_jitter_seconds", n.load_delay_jitter_seconds, 0, kLong);
  r.Number("interstitial_fill_rate", n.interstitial_fill_rate, 0, 1);
  r.Number("rewarded_fill_rate", n.rewarded_fill_rate, 0, 1);
  r.Number("rewarded_interstitial_fill_rate", n.rewarded_interstitial_fill_rate, 0, 1);
  r.Number("banner_fill_rate", n.banner_fill_rate, 0, 1);
  r.StringList("failing_unit_ids", n.failing_unit_ids);
  r.Number("headless_auto_close_seconds", n.headless_auto_close_seconds, 0, kLong);
  r.Number("reward_duration_seconds", n.reward_duration_seconds, 0, kLong);
  r.Bool("rewards_earned", n.rewards_earned);
  r.String("reward_type", n.reward_type);
  r.Number("reward_amount", n.reward_amount, 0, 1e9);
  r.String("currency_code", n.currency_code);
  r.Micros("interstitial_value_micros", n.interstitial_value_micros);
  r.Micros("rewarded_value_micros", n.rewarded_value_micros);
  r.Micros("rewarded_interstitial_value_micros", n.rewarded_interstitial_value_micros);
  r.Micros("banner_value_micros", n.banner_value_micros);
  r.WarnUnknownKeys();
}

}  // namespace

AdIds AdIds::TestValues() {
  AdIds ids;
  ids.AdId = "TEST-app-id";
  ids.bannerHfId = "TEST-banner-hf";
  ids.bannerMfId = "TEST-banner-mf";
  ids.bannerId = "TEST-banner";
  ids.rectBannerHfId = "TEST-rect-banner-hf";
  ids.rectBannerMfId = "TEST-rect-banner-mf";
  ids.rectBannerLfId = "TEST-rect-banner-lf";
  ids.interstitialCustomId = "TEST-interstitial-custom";
  ids.interstitialIdHf = "TEST-interstitial-hf";
  ids.interstitialIdMf = "TEST-interstitial-mf";
  ids.interstitialIdLf = "TEST-interstitial-lf";
  ids.interstitialRewardHfId = "TEST-rewarded-interstitial-hf";
  ids.interstitialRewardMfId = "TEST-rewarded-interstitial-mf";
  ids.interstitialRewardLfId = "TEST-rewarded-interstitial-lf";
  ids.rewardedHfId = "TEST-rewarded-hf";
  ids.rewardedMfId = "TEST-rewarded-mf";
  ids.rewardedLfId = "TEST-rewarded-lf";
  return ids;
}

std::string AdsConfigPath(const std::string& content_root, const std::string& override_path) {
  if (!override_path.empty()) return override_path;
  // The fallback must come before back(), which is undefined on an empty string. An empty root
  // gives "./platform/ads/config/ads.json"; "data" and "data/" both give
  // "data/platform/ads/config/ads.json".
  std::string root = content_root.empty() ? "." : content_root;
  if (root.back() != '/') root += '/';
  return root + "platform/ads/config/ads.json";
}

AdsConfig ParseAdsConfig(std::string_view text, const std::string& source) {
  AdsConfig config;
  std::optional<engine::JsonDocument> doc =
      engine::JsonDocument::Parse(text, source, {.quiet = true});
  if (!doc) {
    Log::Errorf(source, ": not valid JSON; using the built-in test values");
    return config;
  }
  JsonValue root = doc->root();
  if (!root.isObject()) {
    Log::Errorf(source, ": the top level is not an object; using the built-in test values");
    return config;
  }
  // The name appears in messages, so a bad flag is reported as "(top).test_values".
  SectionReader top(root, source, "(top)");
  top.Bool("test_values", config.test_values);

  if (std::optional<JsonValue> app = Section(root, "app", source)) {
    SectionReader r(*app, source, "app");
    r.String("AdId", config.ids.AdId);
    // Read into a copy so that a malformed id never reaches the config. The copy starts as the
    // built-in value, which passes the check below, so a missing key raises no error.
    std::string hashed = config.testDeviceHashedId;
    r.String("testDeviceHashedId", hashed);
    if (IsHashedDeviceId(hashed)) {
      config.testDeviceHashedId = hashed;
    } else {
      Log::Errorf(source, ": \"app.testDeviceHashedId\" is not 32 hexadecimal digits; using the ",
                  "built-in test value");
    }
    r.WarnUnknownKeys();
  }
  if (std::optional<JsonValue> units = Section(root, "units", source))
    ReadIds(*units, source, config.ids);
  if (std::optional<JsonValue> net = Section(root, "simulated_network", source)) {
    ReadNetwork(*net, source, config.network);
  }
  return config;
}

AdsConfig LoadAdsConfig(const std::string& path) {
  // The limit works out at 262144 bytes.
  engine::FileText file = engine::ReadFile(path, kMaxAdsConfigBytes, engine::OnFileError::Quiet);
  if (!file) {
    Log::Errorf(file.message, " (the ads settings file); using the built-in test values");
    return AdsConfig{};
  }
  AdsConfig config = ParseAdsConfig(file.text, path);
  // Reached only when the file could be read. A file without the flag counts as test values, since
  // the field starts as true.
  if (config.test_values) {
    Log::Infof(path, ": ads settings hold TEST values");
  }
  return config;
}

}  // namespace platform
