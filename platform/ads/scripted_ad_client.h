#pragma once
// An ads client and consent service for tests: it records every call in
// order and answers only what the test tells it to, through the same post
// function a real client would use.
//
//   ScriptedAdClient ads(post);
//   ... the code under test calls ads.LoadInterstitialAd("unit-a", ...) ...
//   ads.FinishLoad("unit-a", true);   // the load callback is posted
//   ... the code under test shows the ad ...
//   ads.EarnReward();                 // the shown ad's reward callback is posted
//   ads.CloseAd();                    // its closed event is posted
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_client.h"

namespace platform {

class ScriptedAdClient : public AdsClient, public ConsentService, public NetworkReachability {
 public:
  explicit ScriptedAdClient(PostFunction post);
  ~ScriptedAdClient() override;
  ScriptedAdClient(const ScriptedAdClient&) = delete;
  ScriptedAdClient& operator=(const ScriptedAdClient&) = delete;

  // One recorded call. `method` is the interface's name of the call; calls on
  // an ad or a banner view carry its unit id.
  struct Call {
    std::string method;
    std::string ad_unit_id;
    std::string detail;
    // "Method(unit) detail", leaving out what is empty.
    std::string ToString() const;
  };
  std::vector<Call> calls() const;
  std::vector<std::string> CallTexts() const;
  void ClearCalls();

  // --- answers --------------------------------------------------------------
  // Each answers the oldest pending request of its kind and returns false
  // when there is none.
  bool CompleteConsentUpdate(std::optional<AdError> error = std::nullopt);
  // The oldest pending form step (LoadAndShowConsentFormIfRequired,
  // LoadConsentForm or ShowConsentForm).
  bool CompleteConsentForm(std::optional<AdError> error = std::nullopt);
  bool CompleteInitialize(InitializationStatus status = {});
  // Ends the oldest pending load of the unit (any format): with an ad, or
  // with the error.
  bool FinishLoad(const std::string& ad_unit_id, bool ok,
                  AdError error = AdError{3, "No fill", "scripted.ads"});
  int PendingLoads(const std::string& ad_unit_id) const;
  int PendingInitializes() const;

  // The full-screen ad on screen: the one whose Show came last, until it is
  // closed or fails to show. Each returns false when no ad is up.
  bool OpenAd();
  bool RecordImpression();
  bool ClickAd();
  bool PayAd(AdValue value);
  bool EarnReward(Reward reward = Reward{"coins", 1});
  bool CloseAd();
  bool FailToShow(AdError error = AdError{4, "The ad could not be shown", "scripted.ads"});
  // Unit id of the ad on screen, if any.
  std::optional<std::string> ShownAdUnit() const;

  // Banner views, found by unit id (the newest live view of the unit).
  bool FinishBannerLoad(const std::string& ad_unit_id, bool ok,
                        AdError error = AdError{3, "No fill", "scripted.ads"});
  bool PayBanner(const std::string& ad_unit_id, AdValue value);
  bool OpenBanner(const std::string& ad_unit_id);
  bool CloseBanner(const std::string& ad_unit_id);
  struct BannerState {
    std::string ad_unit_id;
    AdSize size;
    BannerPosition position = BannerPosition::Top;
    bool loaded = false;
    bool visible = false;
  };
  // Live (not destroyed) banner views in creation order.
  std::vector<BannerState> Banners() const;

  // --- answers to queries ---------------------------------------------------
  void SetNetworkReachable(bool reachable);
  void SetConsentStatus(ConsentStatus status);
  void SetConsentFormAvailable(bool available);
  void SetCanRequestAds(bool can);
  // By default an ad can be shown from its load until its Show; this forces
  // the answer for every ad of the unit.
  void SetCanShow(const std::string& ad_unit_id, bool can);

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

  // NetworkReachability.
  bool IsNetworkReachable() const override;

  // The parameters of the latest consent update, if any.
  std::optional<ConsentRequestParameters> LastConsentParameters() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
