/*
 * Takes ads from user consent to display. Start checks the network and the installed clients, then
 * a chain of callbacks (consent information, consent form, client start, a 0.3 second wait) leads
 * to Initialization, which requests the full-screen ads and builds two banner views. A failed step
 * ends the chain. Each entry of slots_ holds at most one loaded ad and a generation number that
 * tells the current load from a replaced one. Show requests walk the slots in a fixed order and
 * show the first ready ad; when that ad closes or fails to open, its slot is requested again.
 */
#include "shell/ad_manager.h"

#include "engine/assets/paths.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "shell/analytics_manager.h"
#include "shell/platform_services.h"

namespace shell {
namespace {

using platform::AdFormat;

// State that lives for the run of one engine: the alternation counter.
struct AdRunState : engine::Service {
  // The engine argument is unused; it is there so that GetService can build the state on first
  // use.
  explicit AdRunState(engine::Engine&) {}
  int index = 0;
};

// The text becomes part of the analytics event name through AdShownName, so changing it changes
// the name under which events are counted.
const char* TypeText(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstital_";
    case AdFormat::RewardedInterstitial:
      return "RewardedInterstitial_";
    case AdFormat::Rewarded:
      return "RewardedAd_";
    default:
      return "";
  }
}

const char* FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial ad";
    case AdFormat::RewardedInterstitial:
      return "Rewarded interstitial ad";
    case AdFormat::Rewarded:
      return "Rewarded ad";
    default:
      return "Ad";
  }
}

}  // namespace

// ---- AdIds -------------------------------------------------------------------

AdIds AdIds::Load() {
  // Prefers the configuration already held by PlatformServices; without an engine or that service
  // it reads the configuration from the content root instead.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    if (auto* services = e->FindService<PlatformServices>()) return services->adsConfig.ids;
  }
  return platform::LoadAdsConfig(platform::AdsConfigPath(engine::ContentRoot())).ids;
}

std::string AdIds::TestDeviceHashedId() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    if (auto* services = e->FindService<PlatformServices>())
      return services->adsConfig.testDeviceHashedId;
  }
  return platform::LoadAdsConfig(platform::AdsConfigPath(engine::ContentRoot())).testDeviceHashedId;
}

// Returns true only if the function ran. False means either that no function is set or that the
// callback was bound to an owner that has since expired. The owned_ flag is needed because a
// callback made without an owner also has an expired owner_, yet must still run.
bool RewardCallback::operator()() const {
  if (!fn_) return false;
  if (owned_ && owner_.expired()) return false;
  fn_();
  return true;
}

// ---- Instance and lifecycle ------------------------------------------------------

AdManager* AdManager::Instance() {
  // Looks the manager up in the scene when none is recorded, so callers can reach it before its
  // Awake has run. Returns null without an engine or a manager, which callers must check.
  if (!_instance) {
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    if (AdManager* found = engine::FindObjectOfType<AdManager>()) {
      _instance = found;
      engine::DontDestroyOnLoad(found->gameObject());
    }
  }
  return _instance.get();
}

// Reads the counter that Show_InterstitialAdAlter advances; 0 when no engine is running.
int AdManager::AlterIndex() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->GetService<AdRunState>().index : 0;
}

void AdManager::StartInterstitial(const std::string& AdLocation, float delay) {
  if (AdManager* ads = Instance()) ads->StartRoutine(ads->Show_InterstitialAd(AdLocation, delay));
}

// The first manager to be recorded stays and survives scene loads; a later one destroys its own
// game object. If Instance() already recorded this very object, neither branch applies and nothing
// more is needed.
void AdManager::Awake() {
  if (!_instance) {
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (_instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
}

void AdManager::Start() {
  // A duplicate must not begin a second consent flow.
  if (_instance.get() != this) return;
  PlatformServices& services = gameObject().engine().GetService<PlatformServices>();
  if (!services.network || !services.network->IsNetworkReachable()) {
    engine::Log::Info("AdManager: no network at start; no ads in this run");
    return;
  }
  if (!services.consent || !services.adsClient) {
    engine::Log::Warning("AdManager: no ads client is installed; no ads in this run");
    return;
  }
  platform::ConsentRequestParameters parameters;
  parameters.tag_for_under_age_of_consent = false;
  parameters.consent_debug_settings.debug_geography = platform::DebugGeography::EEA;
  parameters.consent_debug_settings.test_device_hashed_ids = {testDeviceHashedId};
  // The answer may come after this component is gone, so the callback holds a Ref and tests it
  // instead of using a bare this. The later steps of the chain do the same.
  engine::Ref<AdManager> self(this);
  services.consent->UpdateConsentInfo(parameters, [self](std::optional<platform::AdError> error) {
    if (self) self->OnConsentInfoUpdated(std::move(error));
  });
}

void AdManager::OnDestroy() {
  // A duplicate being destroyed must leave the recorded manager and its ads alone.
  if (_instance.get() != this) return;
  for (SlotState& s : slots_) {
    // Raising the generation makes a load still under way stale, so OnSlotLoaded would destroy its
    // ad rather than store it in a slot that was just cleared.
    ++s.generation;
    if (s.ad) s.ad->Destroy();
    s.ad.reset();
  }
  _smartBannerAd.reset();
  _rectBannerAd.reset();
  _instance.Reset();
}

// ---- Start-up flow ------------------------------------------------------------------

void AdManager::OnConsentInfoUpdated(std::optional<platform::AdError> error) {
  if (error) {
    engine::Log::Warningf("AdManager: consent information failed: ",
                          engine::Log::Quote(error->Joined(), 160), "; no ads in this run");
    return;
  }
  // Fetched again rather than carried over from Start, since the client may have changed by the
  // time the callback runs.
  auto& consent = gameObject().engine().GetService<PlatformServices>().consent;
  if (!consent) return;
  engine::Ref<AdManager> self(this);
  consent->LoadAndShowConsentFormIfRequired([self](std::optional<platform::AdError> e) {
    if (self) self->OnConsentFormDone(std::move(e));
  });
}

void AdManager::OnConsentFormDone(std::optional<platform::AdError> error) {
  if (error) {
    engine::Log::Warningf("AdManager: consent form failed: ",
                          engine::Log::Quote(error->Joined(), 160), "; no ads in this run");
    return;
  }
  auto& client = gameObject().engine().GetService<PlatformServices>().adsClient;
  if (!client) return;
  engine::Ref<AdManager> self(this);
  client->Initialize([self](const platform::InitializationStatus&) {
    if (self) self->OnClientStarted();
  });
}

// Puts Initialization off by 0.3 seconds after the client reports that it has started.
void AdManager::OnClientStarted() {
  engine::Ref<AdManager> self(this);
  Invoke(
      "Initialization",
      [self] {
        if (self) self->Initialization();
      },
      0.3f);
}

void AdManager::Initialization() {
  auto& client = gameObject().engine().GetService<PlatformServices>().adsClient;
  if (!client) return;
  client->Initialize([](const platform::InitializationStatus&) {});
  RequestInterstitialCustom();
  RequestInterstitialHf();
  RequestInterstitialMf();
  RequestInterstitialLf();
  RequestInterstitialRewardedHf();
  RequestInterstitialRewardedMf();
  RequestInterstitialRewardedLf();
  RequestRewardedHf();
  RequestRewardedMf();
  RequestRewardedLf();
  // Both views must exist before the calls below: the top banner is then shown without a result
  // callback, while the rectangle stays hidden until ShowRectBanner is called.
  InitializeBanner();
  InitializeRectBanner();
  initialized_ = true;
  if (_smartBannerAd) _smartBannerAd->ShowBanner(nullptr);
  HideRectBanner();
  if (showDebugs) engine::Log::Info("<color=green>Calling :- Initialized AD </color>");
}

// ---- Slots ---------------------------------------------------------------------------

AdFormat AdManager::FormatOf(Slot s) {
  // The default covers the three rewarded slots, so a new slot of another format needs its own
  // case here and in UnitIdOf. The format also decides which ad class the show methods cast to.
  switch (s) {
    case Slot::InterstitialCustom:
    case Slot::InterstitialHf:
    case Slot::InterstitialMf:
    case Slot::InterstitialLf:
      return AdFormat::Interstitial;
    case Slot::RewardedInterstitialHf:
    case Slot::RewardedInterstitialMf:
    case Slot::RewardedInterstitialLf:
      return AdFormat::RewardedInterstitial;
    default:
      return AdFormat::Rewarded;
  }
}

const std::string& AdManager::UnitIdOf(Slot s) const {
  switch (s) {
    case Slot::InterstitialCustom:
      return adId.interstitialCustomId;
    case Slot::InterstitialHf:
      return adId.interstitialIdHf;
    case Slot::InterstitialMf:
      return adId.interstitialIdMf;
    case Slot::InterstitialLf:
      return adId.interstitialIdLf;
    case Slot::RewardedInterstitialHf:
      return adId.interstitialRewardHfId;
    case Slot::RewardedInterstitialMf:
      return adId.interstitialRewardMfId;
    case Slot::RewardedInterstitialLf:
      return adId.interstitialRewardLfId;
    case Slot::RewardedHf:
      return adId.rewardedHfId;
    case Slot::RewardedMf:
      return adId.rewardedMfId;
    default:
      return adId.rewardedLfId;
  }
}

// Empties the slot and starts a new load for it. The generation goes up before the client is
// checked, so an earlier load is outdated even if no new one can start. For example, if a load
// began with generation 3 and a second request raises it to 4, the first result arrives with 3,
// does not match, and is destroyed.
void AdManager::RequestSlot(Slot slot) {
  SlotState& state = slots_[Index(slot)];
  if (state.ad) {
    state.ad->Destroy();
    state.ad.reset();
  }
  uint64_t generation = ++state.generation;
  auto& client = gameObject().engine().GetService<PlatformServices>().adsClient;
  if (!client) return;
  AdFormat format = FormatOf(slot);
  if (showDebugs && format == AdFormat::Rewarded) engine::Log::Info("Loading the rewarded ad.");
  if (showDebugs && format == AdFormat::RewardedInterstitial)
    engine::Log::Info("Loading the rewarded interstitial ad.");
  engine::Ref<AdManager> self(this);
  // The parameter is auto because one lambda serves three load calls that deliver different ad
  // types; each is converted to a shared FullScreenAd pointer. If the manager is gone, the ad is
  // destroyed here, as nobody else would do it.
  auto done = [self, slot, generation](auto ad, std::optional<platform::AdError> error) {
    if (self)
      self->OnSlotLoaded(slot, generation, std::shared_ptr<platform::FullScreenAd>(std::move(ad)),
                         std::move(error));
    else if (ad)
      ad->Destroy();
  };
  const std::string& unit = UnitIdOf(slot);
  switch (format) {
    case AdFormat::Interstitial:
      client->LoadInterstitialAd(unit, platform::AdRequest{}, done);
      break;
    case AdFormat::RewardedInterstitial:
      client->LoadRewardedInterstitialAd(unit, platform::AdRequest{}, done);
      break;
    default:
      client->LoadRewardedAd(unit, platform::AdRequest{}, done);
      break;
  }
}

void AdManager::OnSlotLoaded(Slot slot, uint64_t generation,
                             std::shared_ptr<platform::FullScreenAd> ad,
                             std::optional<platform::AdError> error) {
  SlotState& state = slots_[Index(slot)];
  AdFormat format = FormatOf(slot);
  // This test must come before the error test: a late failure of a replaced load must not be
  // reported or touch the slot's current ad.
  if (generation != state.generation) {
    // A later request replaced this load.
    if (ad) ad->Destroy();
    return;
  }
  // An ad delivered together with an error counts as a failure and is destroyed.
  if (!ad || error) {
    if (ad) ad->Destroy();
    if (format == AdFormat::Interstitial)
      engine::Log::Warningf(
          "interstitial ad failed to load an ad with error : ",
          engine::Log::Quote(error ? error->Joined() : std::string("no ad"), 160));
    return;  // the slot stays empty for the run
  }
  state.ad = ad;
  // Handlers are attached anew to each loaded ad, because they belong to the ad object and not to
  // the slot.
  RegisterEventHandlers(slot, *ad);
  if (auto& analytics = gameObject().engine().GetService<PlatformServices>().analytics)
    analytics->SubscribeAdImpressionRevenue(*ad, UnitIdOf(slot));
  AdShown(TypeText(format), adLocation);
  if (format == AdFormat::Interstitial)
    engine::Log::Info("Interstitial ad loaded with response : " +
                      engine::Log::Quote(ad->GetResponseInfo(), 160));
}

void AdManager::RegisterEventHandlers(Slot slot, platform::FullScreenAd& ad) {
  // The handlers capture the slot and title by value, since they run long after this call has
  // returned. Only the closed and failed-to-open handlers need the manager, so only they hold the
  // Ref.
  engine::Ref<AdManager> self(this);
  std::string title = FormatTitle(FormatOf(slot));
  if (slot != Slot::InterstitialHf) {
    ad.on_paid.Add([title](const platform::AdValue& value) {
      engine::Log::Infof(title, " paid ", value.value_micros, " ",
                         engine::Log::Quote(value.currency_code, 8), ".");
    });
  }
  ad.on_impression_recorded.Add([title] { engine::Log::Info(title + " recorded an impression."); });
  ad.on_clicked.Add([title] { engine::Log::Info(title + " was clicked."); });
  ad.on_full_screen_content_opened.Add(
      [title] { engine::Log::Info(title + " full screen content opened."); });
  // A shown ad is used up, so closing it requests a replacement for the same slot, ready for the
  // next show request. Failing to open does likewise.
  ad.on_full_screen_content_closed.Add([self, slot, title] {
    if (self) self->RequestSlot(slot);
    engine::Log::Info(title + " full screen content closed.");
  });
  ad.on_failed_to_open_full_screen_content.Add([self, slot, title](const platform::AdError& e) {
    if (self) self->RequestSlot(slot);
    engine::Log::Warningf(title, " failed to open full screen content with error : ",
                          engine::Log::Quote(e.Joined(), 160));
  });
}

// Joins the parts without adding a separator: "RewardedAd_" and "Shop" give
// "AdShown_AdType:RewardedAd_AdLocation:Shop".
std::string AdManager::AdShownName(const std::string& adType, const std::string& location) {
  return "AdShown_AdType:" + adType + "AdLocation:" + location;
}

void AdManager::AdShown(const std::string& adType, const std::string& location) {
  if (AnalyticsManager* analytics = AnalyticsManager::instance())
    analytics->CustomEvent(AdShownName(adType, location));
}

// ---- Show requests -----------------------------------------------------------------

engine::Routine AdManager::Show_InterstitialAd(std::string AdLocation, float delay) {
  engine::Ref<AdManager> self(this);
  co_await engine::RealSeconds(delay);
  if (!self) co_return;
  self->adLocation = AdLocation;
  self->ShowFirstInterstitial();
}

// Tries the slots in the order of kOrder and stops at the first ad that can be shown. If none is
// ready the request is dropped; it is not queued until a load finishes.
void AdManager::ShowFirstInterstitial() {
  static constexpr Slot kOrder[] = {Slot::InterstitialCustom, Slot::InterstitialHf,
                                    Slot::InterstitialMf, Slot::InterstitialLf};
  try {
    for (Slot slot : kOrder) {
      auto& ad = slots_[Index(slot)].ad;
      if (!ad || !ad->CanShowAd()) continue;
      // The cast relies on kOrder listing only slots that FormatOf maps to Interstitial.
      static_cast<platform::InterstitialAd&>(*ad).Show();
      return;
    }
  } catch (const std::exception& e) {
    engine::Log::Warningf("AdManager: showing an interstitial failed: ",
                          engine::Log::Quote(e.what(), 160));
  } catch (...) {
    engine::Log::Warning("AdManager: showing an interstitial failed");
  }
}

// Lets every second call through. With the counter at 0, the call sets it to 1 and starts an
// interstitial; the next call reads 1, sets it back to 0 and returns. The counter moves even if no
// ad turns out to be ready, and it lives in an engine service, so it does not depend on this
// component's lifetime.
void AdManager::Show_InterstitialAdAlter(const std::string& AdLocation, float delay) {
  int& index = gameObject().engine().GetService<AdRunState>().index;
  int read = index;
  index = read + 1;
  if (read != 0) {
    index = 0;
    return;
  }
  try {
    StartRoutine(Show_InterstitialAd(AdLocation, delay));
  } catch (...) {
    engine::Log::Warning("AdManager: starting an interstitial failed");
  }
}

// Tries a rewarded ad and then a rewarded interstitial at each of the levels Hf, Mf and Lf. If no
// ad is ready, the callback is dropped without being called.
void AdManager::ShowRewarded(RewardCallback rewardCallback, const std::string& AdLocation) {
  adLocation = AdLocation;
  static constexpr Slot kOrder[] = {Slot::RewardedHf, Slot::RewardedInterstitialHf,
                                    Slot::RewardedMf, Slot::RewardedInterstitialMf,
                                    Slot::RewardedLf, Slot::RewardedInterstitialLf};
  try {
    for (Slot slot : kOrder) {
      auto& ad = slots_[Index(slot)].ad;
      if (!ad || !ad->CanShowAd()) continue;
      // The callback is moved only once a ready ad is found. Holding it through a shared pointer
      // lets copies of the lambda share one callback, so it can be used up once for all of them.
      auto callback = std::make_shared<RewardCallback>(std::move(rewardCallback));
      static_cast<platform::RewardingAd&>(*ad).Show([callback](const platform::Reward&) {
        // Taken out and cleared before it runs, so a second reward event from the same ad finds it
        // empty and pays nothing.
        RewardCallback fn = std::move(*callback);
        *callback = RewardCallback();
        // The first test skips an empty callback quietly; a false result from one that is set
        // means its owner has expired.
        if (fn && !fn())
          engine::Log::Info("AdManager: the reward's caller is gone; reward dropped");
      });
      return;
    }
  } catch (const std::exception& e) {
    engine::Log::Warningf("AdManager: showing a rewarded ad failed: ",
                          engine::Log::Quote(e.what(), 160));
  } catch (...) {
    engine::Log::Warning("AdManager: showing a rewarded ad failed");
  }
}

// ---- Banners --------------------------------------------------------------------------

BannerAdView::Clients AdManager::BannerClients() const {
  PlatformServices& services = gameObject().engine().GetService<PlatformServices>();
  return {services.adsClient, services.analytics};
}

void AdManager::InitializeBanner() {
  // The view is built once and reused, so the screen width is read only the first time and a later
  // change of width does not resize the banner.
  if (!_smartBannerAd) {
    int width = gameObject().engine().screen().width;
    _smartBannerAd = std::make_unique<BannerAdView>(
        BannerClients(), platform::AdSize::CurrentOrientationAnchoredAdaptive(width), adId.bannerId,
        adId.bannerHfId, adId.bannerMfId, true, true, true, 0, platform::BannerPosition::Top);
  }
  _smartBannerAd->InitializeBanner();
}

void AdManager::InitializeRectBanner() {
  if (!_rectBannerAd) {
    _rectBannerAd = std::make_unique<BannerAdView>(
        BannerClients(), platform::AdSize::MediumRectangle(), adId.rectBannerLfId,
        adId.rectBannerHfId, adId.rectBannerMfId, true, true, true, 0,
        platform::BannerPosition::Bottom);
  }
  _rectBannerAd->InitializeBanner();
}

// Before Initialization has built the view, or after OnDestroy has released it, the caller is told
// Skipped at once, so a waiting caller still gets an answer. An empty callback is allowed.
void AdManager::ShowBanner(BannerAdView::ResultCallback callback) {
  if (!_smartBannerAd) {
    if (callback) callback(AdsResult::Skipped);
    return;
  }
  _smartBannerAd->ShowBanner(std::move(callback));
}

void AdManager::ShowRectBanner(BannerAdView::ResultCallback callback) {
  if (!_rectBannerAd) {
    if (callback) callback(AdsResult::Skipped);
    return;
  }
  _rectBannerAd->ShowBanner(std::move(callback));
}

void AdManager::HideBanner() {
  if (_smartBannerAd) _smartBannerAd->HideBanner();
}
void AdManager::HideRectBanner() {
  if (_rectBannerAd) _rectBannerAd->HideBanner();
}

// This query and the three below answer false while their view does not exist, so they can be
// called at any point of the start-up chain.
bool AdManager::IsBannerLoaded() const {
  return _smartBannerAd && _smartBannerAd->IsBannerLoaded();
}
bool AdManager::IsBannerShowing() const {
  return _smartBannerAd && _smartBannerAd->IsBannerShowing();
}
bool AdManager::IsRectBannerLoaded() const {
  return _rectBannerAd && _rectBannerAd->IsBannerLoaded();
}
bool AdManager::IsRectBannerShowing() const {
  return _rectBannerAd && _rectBannerAd->IsBannerShowing();
}

}  // namespace shell
