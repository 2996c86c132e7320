#pragma once
// A local ad network that stands in for the real ads client and consent
// service on the desktop and in headless runs.
//
// It answers on a worker thread of its own after the delays of its settings,
// counted on the clock it was given (the engine's unscaled time). The engine
// calls `Tick()` once per frame on the frame thread, before it runs the
// frame-thread queue: Tick reads the clock, lets the worker produce every
// answer that is due by then, and returns once those answers have been handed
// to the post function. So answers arrive at a fixed point of the frame and a
// headless run that advances time faster than the wall clock still sees each
// answer after the right amount of engine time.
//
// The clock is read only on the thread that calls into the network (the frame
// thread). The post function must queue the closure; it must not run it at
// once.
//
// Showing: `Show` puts the ad on screen (see `ShownFullScreenAd`); the desktop
// draws a placeholder with a close button that calls `Close()`, while a
// headless network closes the ad by itself after `headless_auto_close_seconds`.
// A rewarded or rewarded-interstitial ad pays only once it has been on screen
// for `reward_duration_seconds`; closing it sooner gives no reward.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_client.h"
#include "platform/ads/ads_config.h"

namespace platform {

class SimulatedAdNetwork : public AdsClient, public ConsentService, public NetworkReachability {
 public:
  using Clock = std::function<double()>;

  SimulatedAdNetwork(SimulatedNetworkSettings settings, Clock clock, PostFunction post);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // Once per frame, on the frame thread (see above).
  void Tick();

  // AdsClient.
  void Initialize(std::function<void(const InitializationStatus&)> on_complete) override;
  void LoadInterstitialAd(const std::string& ad_unit_id, const AdRequest& request,
                          LoadCallback<InterstitialAd> on_done) override;
  void LoadRewardedAd(const std::string& ad_unit_id, const AdRequest& request,
                      LoadCallback<RewardedAd> on_done) override;
  void LoadRewardedInterstitialAd(const std::string& ad_unit_id, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> on_done) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& ad_unit_id, AdSize size,
                                               BannerPosition position) override;

  // ConsentService.
  void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                         AdErrorCallback on_done) override;
  bool IsConsentFormAvailable() const override;
  ConsentStatus GetConsentStatus() const override;
  bool CanRequestAds() const override;
  void LoadConsentForm(AdErrorCallback on_done) override;
  void ShowConsentForm(AdErrorCallback on_done) override;
  void LoadAndShowConsentFormIfRequired(AdErrorCallback on_done) override;

  // NetworkReachability: the "network_reachable" setting, changeable at run time.
  bool IsNetworkReachable() const override;
  void SetNetworkReachable(bool reachable);

  // The full-screen ad on screen, if any.
  struct ShownAd {
    uint64_t ad_id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string ad_unit_id;
    double elapsed_seconds = 0;          // since Show, on the clock
    bool grants_reward = false;          // a rewarded format with rewards switched on
    double reward_duration_seconds = 0;  // how long it must run to pay
    bool reward_earned = false;
  };
  std::optional<ShownAd> ShownFullScreenAd() const;
  // The placeholder's close button. Nothing happens when no ad is up.
  void Close();
  // A click on the placeholder: the ad's clicked event.
  void Click();

  // Every live banner view, in creation order.
  struct BannerState {
    uint64_t id = 0;
    std::string ad_unit_id;
    AdSize size;
    BannerPosition position = BannerPosition::Top;
    bool loading = false;
    bool loaded = false;
    bool visible = false;  // Show was called and Hide was not; draw it when also loaded
  };
  std::vector<BannerState> Banners() const;
  // A click on a loaded, visible banner: its full-screen content opens and closes.
  void ClickBanner(uint64_t banner_id);

  // The consent form is on screen (it is accepted after `consent_form_seconds`).
  bool ConsentFormShowing() const;
  // The parameters of the latest consent update, if any.
  std::optional<ConsentRequestParameters> LastConsentParameters() const;

  const SimulatedNetworkSettings& settings() const { return settings_; }

 private:
  class Impl;
  SimulatedNetworkSettings settings_;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
