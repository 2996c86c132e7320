#pragma once
// The ads client and its consent service, as the shell's ads service sees them.
//
// Threading contract: a client works on threads of its own, but it delivers
// every answer and every ad event through the `PostFunction` it was given at
// construction. The shell wires that function to the engine's frame-thread
// queue, so every callback and every event handler below runs on the frame
// thread. Calls into a client (loads, shows, queries) are made on the frame
// thread as well. Event handlers of an ad are set and read on the frame thread
// only; a client never touches them from its own thread.
//
// An ad that was destroyed, or whose last shared owner let it go, receives no
// further events; answers already queued for it are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Hands a closure to the frame thread.
using PostFunction = std::function<void(std::function<void()>)>;

// An error reported by the client or the consent service.
struct AdError {
  int code = 0;
  std::string message;
  std::string domain;
  // "code_message_domain": the three parts joined by "_".
  std::string Joined() const;
};
using AdErrorCallback = std::function<void(std::optional<AdError>)>;

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
const char* AdValuePrecisionName(AdValuePrecision precision);

// What one impression earned: micro-units of the currency (1e-6).
struct AdValue {
  std::string currency_code;
  int64_t value_micros = 0;
  AdValuePrecision precision = AdValuePrecision::Unknown;
};

// The reward that a rewarded or rewarded-interstitial ad grants.
struct Reward {
  std::string type;
  double amount = 0;
};

// An ad request; the shell always sends an empty one.
struct AdRequest {
  std::vector<std::string> keywords;
};

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner };
const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", ...

enum class BannerPosition { Top, Bottom };
const char* BannerPositionName(BannerPosition position);

// The size of a banner view in density-independent pixels.
struct AdSize {
  enum class Kind { Banner, MediumRectangle, AnchoredAdaptive };
  Kind kind = Kind::Banner;
  int width = 320;
  int height = 50;

  static AdSize Standard() { return {Kind::Banner, 320, 50}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  // The adaptive anchored banner for the current orientation at the given
  // width (the full screen width); its height follows the width.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
  bool operator==(const AdSize&) const = default;
};

// Status of the client's start, one entry per mediated network adapter.
struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
};
struct InitializationStatus {
  std::vector<AdapterStatus> adapters;
};

// A multicast event: handlers are added and called on the frame thread.
// Calling iterates over a copy, so handlers may add or remove handlers.
template <typename... A>
class AdEvent {
 public:
  using Handler = std::function<void(A...)>;
  int Add(Handler handler) {
    handlers_.emplace_back(++last_id_, std::move(handler));
    return last_id_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  void operator()(A... args) const {
    auto copy = handlers_;
    for (auto& [id, handler] : copy) {
      if (handler) handler(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int last_id_ = 0;
};

class AdBackend;

// A loaded full-screen ad (interstitial, rewarded or rewarded interstitial).
// Made by a client and handed over in a load callback.
class FullScreenAd {
 public:
  FullScreenAd(std::weak_ptr<AdBackend> backend, uint64_t id, AdFormat format,
               std::string ad_unit_id);
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  uint64_t id() const { return id_; }
  AdFormat format() const { return format_; }
  const std::string& ad_unit_id() const { return ad_unit_id_; }

  // True while the ad is loaded, not yet shown and not destroyed.
  bool CanShowAd() const;
  // Releases the ad; no event reaches it afterwards.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  std::string GetResponseInfo() const;

  AdEvent<const AdValue&> on_paid;
  AdEvent<> on_impression_recorded;
  AdEvent<> on_clicked;
  AdEvent<> on_full_screen_content_opened;
  AdEvent<> on_full_screen_content_closed;
  AdEvent<const AdError&> on_failed_to_open_full_screen_content;

 protected:
  void ShowWithReward(bool rewarded);
  std::shared_ptr<AdBackend> backend() const { return backend_.lock(); }

 private:
  friend class AdClientCore;
  std::weak_ptr<AdBackend> backend_;
  uint64_t id_;
  AdFormat format_;
  std::string ad_unit_id_;
  bool destroyed_ = false;

 protected:
  std::function<void(const Reward&)> reward_callback_;
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::weak_ptr<AdBackend> backend, uint64_t id, std::string ad_unit_id)
      : FullScreenAd(std::move(backend), id, AdFormat::Interstitial, std::move(ad_unit_id)) {}
  void Show();
};

// Base of the two formats that grant a reward: `Show` takes the earned-reward
// callback, which the client calls (through the post function) at most once
// per show. Each Show binds its own callback, so ask CanShowAd() first: a
// Show of an ad already on screen fails but still rebinds the callback.
class RewardingAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void Show(std::function<void(const Reward&)> on_user_earned_reward);
};

class RewardedAd : public RewardingAd {
 public:
  RewardedAd(std::weak_ptr<AdBackend> backend, uint64_t id, std::string ad_unit_id)
      : RewardingAd(std::move(backend), id, AdFormat::Rewarded, std::move(ad_unit_id)) {}
};

class RewardedInterstitialAd : public RewardingAd {
 public:
  RewardedInterstitialAd(std::weak_ptr<AdBackend> backend, uint64_t id, std::string ad_unit_id)
      : RewardingAd(std::move(backend), id, AdFormat::RewardedInterstitial, std::move(ad_unit_id)) {
  }
};

// A banner view: created by the client with a unit id, size and position.
// It starts hidden from nothing; `LoadAd` asks for an ad, `Show` and `Hide`
// change its visibility.
class BannerView {
 public:
  BannerView(std::weak_ptr<AdBackend> backend, uint64_t id, std::string ad_unit_id, AdSize size,
             BannerPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  uint64_t id() const { return id_; }
  const std::string& ad_unit_id() const { return ad_unit_id_; }
  AdSize size() const { return size_; }
  BannerPosition position() const { return position_; }

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool destroyed() const { return destroyed_; }
  std::string GetResponseInfo() const;

  AdEvent<> on_loaded;
  AdEvent<const AdError&> on_load_failed;
  AdEvent<> on_full_screen_content_opened;
  AdEvent<> on_full_screen_content_closed;
  AdEvent<const AdValue&> on_paid;

 private:
  friend class AdClientCore;
  std::weak_ptr<AdBackend> backend_;
  uint64_t id_;
  std::string ad_unit_id_;
  AdSize size_;
  BannerPosition position_;
  bool destroyed_ = false;
};

// What an ad object asks of the client that made it. Implemented by clients;
// called on the frame thread.
class AdBackend {
 public:
  virtual ~AdBackend() = default;
  virtual bool CanShowAd(uint64_t ad) = 0;
  virtual void ShowAd(uint64_t ad, bool rewarded) = 0;
  virtual void DestroyAd(uint64_t ad) = 0;
  virtual std::string AdResponseInfo(uint64_t ad) = 0;
  virtual void LoadBanner(uint64_t banner, const AdRequest& request) = 0;
  virtual void ShowBanner(uint64_t banner) = 0;
  virtual void HideBanner(uint64_t banner) = 0;
  virtual void DestroyBanner(uint64_t banner) = 0;
  virtual std::string BannerResponseInfo(uint64_t banner) = 0;
  // The last owner let the object go without destroying it first.
  virtual void ReleaseAd(uint64_t ad) { DestroyAd(ad); }
  virtual void ReleaseBanner(uint64_t banner) { DestroyBanner(banner); }
};

template <typename Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

// The ads client. Every callback arrives through the post function.
class AdsClient {
 public:
  virtual ~AdsClient() = default;
  // Starts the client; `on_complete` gets the adapters' status.
  virtual void Initialize(std::function<void(const InitializationStatus&)> on_complete) = 0;
  // Loads one ad of the unit: the callback gets the ad and no error, or no
  // ad and the error.
  virtual void LoadInterstitialAd(const std::string& ad_unit_id, const AdRequest& request,
                                  LoadCallback<InterstitialAd> on_done) = 0;
  virtual void LoadRewardedAd(const std::string& ad_unit_id, const AdRequest& request,
                              LoadCallback<RewardedAd> on_done) = 0;
  virtual void LoadRewardedInterstitialAd(const std::string& ad_unit_id, const AdRequest& request,
                                          LoadCallback<RewardedInterstitialAd> on_done) = 0;
  // A new banner view for the unit; it loads nothing until `LoadAd`.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& ad_unit_id, AdSize size,
                                                       BannerPosition position) = 0;
};

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debug_geography = DebugGeography::Disabled;
  // Hashed ids (32 hexadecimal digits) of devices that get the debug settings.
  std::vector<std::string> test_device_hashed_ids;
};

struct ConsentRequestParameters {
  bool tag_for_under_age_of_consent = false;
  ConsentDebugSettings consent_debug_settings;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

// The consent service. Callbacks arrive through the post function with no
// error on success.
class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                 AdErrorCallback on_done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual bool CanRequestAds() const = 0;
  virtual void LoadConsentForm(AdErrorCallback on_done) = 0;
  virtual void ShowConsentForm(AdErrorCallback on_done) = 0;
  // Loads and shows the form when the status requires it; otherwise answers
  // at once with no error.
  virtual void LoadAndShowConsentFormIfRequired(AdErrorCallback on_done) = 0;
};

// Whether the device has a network connection.
class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool IsNetworkReachable() const = 0;
};

// A reachability that answers what it was told.
class FixedNetworkReachability : public NetworkReachability {
 public:
  explicit FixedNetworkReachability(bool reachable = true) : reachable_(reachable) {}
  bool IsNetworkReachable() const override { return reachable_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }

 private:
  bool reachable_;
};

// Shared plumbing of client implementations: posts their answers and events so that they run on the
// frame thread and only while the ad is alive and not destroyed.
class AdClientCore {
 public:
  explicit AdClientCore(PostFunction post);

  // Posts `fn` to run with the ad, if it is still alive and not destroyed.
  void PostToAd(const std::weak_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fn) {
    Post(ForAd(ad, std::move(fn)));
  }
  void PostToBanner(const std::weak_ptr<BannerView>& banner, std::function<void(BannerView&)> fn) {
    Post(ForBanner(banner, std::move(fn)));
  }
  // Posts a plain closure.
  void Post(std::function<void()> fn);

  // The closures that PostToAd and PostToBanner post, for clients that
  // collect them first and post them later.
  static std::function<void()> ForAd(std::weak_ptr<FullScreenAd> ad,
                                     std::function<void(FullScreenAd&)> fn);
  static std::function<void()> ForBanner(std::weak_ptr<BannerView> banner,
                                         std::function<void(BannerView&)> fn);

  // Calls the reward callback of the ad's current show, once; for use inside
  // PostToAd closures.
  static void CallReward(FullScreenAd& ad, const Reward& reward);

 private:
  PostFunction post_;
};

}  // namespace platform
