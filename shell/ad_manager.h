#pragma once
// The ads service: consent, client start, ten full-screen ad slots kept
// loaded, a top and a bottom banner, and the show requests every entry makes.
//
// One instance lives for the run (built in the start-up scene, kept across
// scene loads); callers reach it through AdManager::Instance() and skip their
// request when it is null. Everything the ads client delivers arrives through
// the engine's frame-thread queue, so all of this runs on the frame thread.
//
//   // an interstitial after a delay, run on the service so it outlives the scene:
//   if (auto* ads = AdManager::Instance())
//     ads->StartRoutine(ads->Show_InterstitialAd("KnifeHit_GamePlay", 0));
//   // the same in one call:
//   AdManager::StartInterstitial("KnifeHit_GamePlay", 0);
//   // a rewarded ad whose reward is dropped if `this` is gone by then:
//   ads->ShowRewarded(RewardCallback(*this, [this] { Unlock(); }), "UnlockKnife");
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "platform/ads/ads_client.h"
#include "platform/ads/ads_config.h"
#include "shell/banner_ad_view.h"

namespace shell {

// The ad-unit ids of the service: configuration read from the ads settings
// file, never built into the code.
struct AdIds : platform::AdIds {
  AdIds() = default;
  AdIds(const platform::AdIds& ids) : platform::AdIds(ids) {}  // NOLINT
  // The ids installed for the current engine (see service_config.h), or
  // those of the default settings file when nothing is installed.
  static AdIds Load();
  // The hashed test-device id of the same configuration.
  static std::string TestDeviceHashedId();
};

// A reward callback, optionally tied to the object that asked for it: when
// that object has been destroyed by the time the reward arrives, the
// callback is dropped, not run.
class RewardCallback {
 public:
  RewardCallback() = default;
  RewardCallback(std::function<void()> fn) : fn_(std::move(fn)) {}  // NOLINT
  RewardCallback(const engine::Object& owner, std::function<void()> fn)
      : fn_(std::move(fn)), owner_(owner.life()), owned_(true) {}
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // Runs the callback unless its owner is gone; returns whether it ran.
  bool operator()() const;

 private:
  std::function<void()> fn_;
  std::weak_ptr<engine::LifeToken> owner_;
  bool owned_ = false;
};

class AdManager : public engine::Behaviour {
 public:
  // The ten full-screen slots, in loading order.
  enum class Slot {
    InterstitialCustom,
    InterstitialHf,
    InterstitialMf,
    InterstitialLf,
    RewardedInterstitialHf,
    RewardedInterstitialMf,
    RewardedInterstitialLf,
    RewardedHf,
    RewardedMf,
    RewardedLf,
    Count
  };
  static constexpr int kSlotCount = static_cast<int>(Slot::Count);

  // Authored.
  AdIds adId;
  // The hashed test-device id for the consent debug settings (configuration).
  std::string testDeviceHashedId;
  bool showDebugs = false;

  // Placement of the latest show request.
  std::string adLocation;

  // The live service (looked up among live objects when none is registered);
  // null when there is no ads service.
  static AdManager* Instance();
  // Runs Show_InterstitialAd on the service; skipped when there is none.
  static void StartInterstitial(const std::string& AdLocation, float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Waits `delay` unscaled seconds, records the placement and shows the first
  // ready interstitial of Custom, Hf, Mf, Lf. Run it on the service itself.
  engine::Routine Show_InterstitialAd(std::string AdLocation, float delay);
  // Runs Show_InterstitialAd on every other call of the run (1st, 3rd, ...),
  // one counter for every caller.
  void Show_InterstitialAdAlter(const std::string& AdLocation, float delay);
  // Shows the first ready rewarded or rewarded-interstitial ad; the callback
  // runs once the reward is earned. Nothing ready: nothing shown, no callback.
  void ShowRewarded(RewardCallback rewardCallback, const std::string& AdLocation);

  void ShowBanner(BannerAdView::ResultCallback callback = {});
  void ShowSmallBanner() { ShowBanner(); }
  void ShowRectBanner(BannerAdView::ResultCallback callback = {});
  void HideBanner();
  void HideRectBanner();
  bool IsBannerLoaded() const;
  bool IsBannerShowing() const;
  bool IsRectBannerLoaded() const;
  bool IsRectBannerShowing() const;

  // Start-up steps (public for the flow's own callbacks and for tests).
  void OnConsentInfoUpdated(std::optional<platform::AdError> error);
  void Initialization();
  void RequestInterstitialCustom() { RequestSlot(Slot::InterstitialCustom); }
  void RequestInterstitialHf() { RequestSlot(Slot::InterstitialHf); }
  void RequestInterstitialMf() { RequestSlot(Slot::InterstitialMf); }
  void RequestInterstitialLf() { RequestSlot(Slot::InterstitialLf); }
  void RequestInterstitialRewardedHf() { RequestSlot(Slot::RewardedInterstitialHf); }
  void RequestInterstitialRewardedMf() { RequestSlot(Slot::RewardedInterstitialMf); }
  void RequestInterstitialRewardedLf() { RequestSlot(Slot::RewardedInterstitialLf); }
  void RequestRewardedHf() { RequestSlot(Slot::RewardedHf); }
  void RequestRewardedMf() { RequestSlot(Slot::RewardedMf); }
  void RequestRewardedLf() { RequestSlot(Slot::RewardedLf); }
  void InitializeBanner();
  void InitializeRectBanner();
  // Sends the design event "AdShown_AdType:<adType>AdLocation:<location>".
  void AdShown(const std::string& adType, const std::string& location);
  static std::string AdShownName(const std::string& adType, const std::string& location);

  // What the service holds, for queries and tests.
  bool HasAd(Slot slot) const { return static_cast<bool>(slots_[Index(slot)].ad); }
  BannerAdView* smartBanner() const { return _smartBannerAd.get(); }
  BannerAdView* rectBanner() const { return _rectBannerAd.get(); }
  // The start-up flow has reached the running state (Initialization ran).
  bool initialized() const { return initialized_; }
  // The run's alternation counter.
  static int AlterIndex();

 private:
  struct SlotState {
    std::shared_ptr<platform::FullScreenAd> ad;
    uint64_t generation = 0;  // bumped by each load request; stale answers are dropped
  };
  static int Index(Slot s) { return static_cast<int>(s); }
  static platform::AdFormat FormatOf(Slot s);
  const std::string& UnitIdOf(Slot s) const;
  void RequestSlot(Slot slot);
  void OnSlotLoaded(Slot slot, uint64_t generation, std::shared_ptr<platform::FullScreenAd> ad,
                    std::optional<platform::AdError> error);
  void RegisterEventHandlers(Slot slot, platform::FullScreenAd& ad);
  void OnConsentFormDone(std::optional<platform::AdError> error);
  void OnClientStarted();
  void ShowFirstInterstitial();
  BannerAdView::Clients BannerClients() const;

  std::array<SlotState, kSlotCount> slots_;
  std::unique_ptr<BannerAdView> _smartBannerAd;
  std::unique_ptr<BannerAdView> _rectBannerAd;
  bool initialized_ = false;

  static inline engine::Ref<AdManager> _instance;
};

}  // namespace shell
