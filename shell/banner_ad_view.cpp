/*
 * Keeps one banner view in step with show and hide requests that may come before its load is
 * answered. InitializeBanner picks an id, InstanceBanner creates the view and hooks its events,
 * and LoadBanner sends the request; the answer comes back through OnLoaded, which shows or hides
 * the view as last asked, or OnLoadFailed, which clears a failed Hf or Mf id and starts over on
 * the next. A waiting show is held in isBannerNeedToShow, which survives such a rebuild.
 */
#include "shell/banner_ad_view.h"

#include "engine/log/log.h"

namespace shell {

BannerAdView::BannerAdView(Clients clients, platform::AdSize size, std::string lastId,
                           std::string hfId, std::string mfId, bool showHfFirst, bool isStarted,
                           bool isEnabled, int countryGroup, platform::BannerPosition position,
                           PaidCallback paidCallback)
    : BannerPosition(position),
      adSize(size),
      mGetPaidCallback(std::move(paidCallback)),
      mBannerId(std::move(lastId)),
      mBannerIdHf(std::move(hfId)),
      mBannerIdMf(std::move(mfId)),
      mShowHfFirst(showHfFirst),
      countryGroupId(countryGroup),
      isInisialized(isStarted),
      IsBannerEnabled(isEnabled),
      clients_(std::move(clients)),
      self_(std::make_shared<BannerAdView*>(this)) {}

BannerAdView::~BannerAdView() {
  *self_ = nullptr;
  // The back pointer is already null here, so events the view raises while being destroyed find no
  // banner to call.
  DestroyBanner();
}

// An id is used only while it is not empty. With mShowHfFirst false, group 1 starts at Hf and then
// goes to the last id, group 2 starts at Mf, and other groups go straight to the last id.
bool BannerAdView::UsesHfId() const {
  return (mShowHfFirst && !mBannerIdHf.empty()) || (countryGroupId == 1 && !mBannerIdHf.empty());
}

bool BannerAdView::UsesMfId() const {
  return (mShowHfFirst && !mBannerIdMf.empty()) || (countryGroupId == 2 && !mBannerIdMf.empty());
}

std::string BannerAdView::CurrentUnitId() const {
  return mBannerAd ? mBannerAd->ad_unit_id() : std::string();
}

void BannerAdView::DestroyBanner() {
  if (!mBannerAd) return;
  std::shared_ptr<platform::BannerView> view = std::move(mBannerAd);
  mBannerAd.reset();
  view->Hide();
  view->Destroy();
  mIsBannerLoaded = false;
  mIsBannerShowing = false;
}

void BannerAdView::InitializeBanner() {
  DestroyBanner();
  std::string id;
  if (UsesHfId())
    id = mBannerIdHf;
  else if (UsesMfId())
    id = mBannerIdMf;
  else if (!mBannerId.empty())
    id = mBannerId;
  else
    return;  // no id left: no banner
  InstanceBanner(id);
  if (!mBannerAd) return;
  LoadBanner();
  mBannerAd->Hide();
  mIsBannerShowing = false;
}

void BannerAdView::InstanceBanner(const std::string& id) {
  if (!clients_.ads) return;
  mBannerAd = clients_.ads->CreateBannerView(id, adSize, BannerPosition);
  if (!mBannerAd) return;
  if (clients_.analytics) clients_.analytics->SubscribeAdImpressionRevenue(*mBannerAd, id);
  // Handlers reach the banner through a weak pointer to its shared back pointer, not through this,
  // so an event that outlives the banner does nothing.
  std::weak_ptr<BannerAdView*> weak = self_;
  auto with_self = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      if (auto s = weak.lock(); s && *s) fn(**s, args...);
    };
  };
  mBannerAd->on_loaded.Add(with_self([](BannerAdView& b) { b.OnLoaded(); }));
  mBannerAd->on_load_failed.Add(
      with_self([](BannerAdView& b, const platform::AdError& error) { b.OnLoadFailed(error); }));
  mBannerAd->on_full_screen_content_opened.Add(
      with_self([](BannerAdView& b) { b.Answer(AdsResult::Finished); }));
  mBannerAd->on_full_screen_content_closed.Add(
      with_self([](BannerAdView& b) { b.Answer(AdsResult::Skipped); }));
  mBannerAd->on_paid.Add(with_self([](BannerAdView& b, const platform::AdValue& value) {
    if (b.mGetPaidCallback) b.mGetPaidCallback(value);
  }));
}

void BannerAdView::LoadBanner() {
  if (!mBannerAd) {
    // No endless loop: InitializeBanner calls LoadBanner only once a view exists.
    InitializeBanner();
    return;  // building the view requested its load
  }
  if (mIsBannerLoaded) return;
  mBannerAd->LoadAd(BuildRequest());
}

void BannerAdView::ShowBanner(ResultCallback callback) {
  // A newer request replaces a callback that has not been answered; showing the banner does not
  // itself answer it.
  mBannerCallback = std::move(callback);
  if (mBannerAd && IsBannerEnabled && mIsBannerLoaded) {
    mBannerAd->Show();
    mIsBannerShowing = true;
  } else {
    isBannerNeedToShow = true;
  }
}

void BannerAdView::HideBanner() {
  // A hide also withdraws a show that is still waiting for the load.
  isBannerNeedToShow = false;
  if (!mBannerAd) return;
  mBannerAd->Hide();
  mIsBannerShowing = false;
}

bool BannerAdView::IsBannerLoaded() const {
  return mBannerAd && IsBannerEnabled && mIsBannerLoaded;
}

bool BannerAdView::IsBannerShowing() const {
  return mBannerAd && IsBannerEnabled && mIsBannerShowing;
}

void BannerAdView::OnLoaded() {
  mIsBannerLoaded = true;
  if (isBannerNeedToShow) {
    mBannerAd->Show();
    mIsBannerShowing = true;
  } else {
    mBannerAd->Hide();
    mIsBannerShowing = false;
  }
  isBannerNeedToShow = false;
}

void BannerAdView::OnLoadFailed(const platform::AdError& error) {
  mIsBannerLoaded = false;
  engine::Log::Warningf("Banner ad failed to load: ", engine::Log::Quote(error.Joined(), 160));
  // The tests that chose the id also tell which one failed, so their inputs must not change
  // between request and answer.
  if (UsesHfId()) {
    mBannerIdHf.clear();
    engine::Log::Warning("Banner Hf id failed; trying the Mf id");
    InitializeBanner();
  } else if (UsesMfId()) {
    mBannerIdMf.clear();
    engine::Log::Warning("Banner Mf id failed; trying the last id");
    InitializeBanner();
  } else {
    engine::Log::Warning("Banner last id failed; no banner for this run");
    DestroyBanner();
  }
}

void BannerAdView::Answer(AdsResult result) {
  ResultCallback callback = std::move(mBannerCallback);
  // Cleared before the call, so a callback may pass a new one to ShowBanner without losing it, and
  // an opened event followed by a closed one reports only Finished to the same callback.
  mBannerCallback = nullptr;
  if (callback) callback(result);
}

}  // namespace shell
