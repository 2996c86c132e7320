/*
 * Provides the ad objects that the shell holds and the plumbing that clients use to answer them.
 * Ads and banners keep an id and a weak pointer to their backend and forward calls to it, so they
 * may outlive the client and then do nothing. Destroying one sets a flag that blocks later calls
 * and drops events still in the queue. Answers travel the other way, wrapped by ForAd or ForBanner
 * and sent through the post function.
 */
#include "platform/ads/ads_client.h"

namespace platform {

// Code 3, message "no fill" and domain "ads" give "3_no fill_ads".
std::string AdError::Joined() const { return std::to_string(code) + "_" + message + "_" + domain; }

const char* AdValuePrecisionName(AdValuePrecision precision) {
  switch (precision) {
    case AdValuePrecision::Estimated:
      return "estimated";
    case AdValuePrecision::PublisherProvided:
      return "publisher_provided";
    case AdValuePrecision::Precise:
      return "precise";
    case AdValuePrecision::Unknown:
      break;
  }
  // Reached by Unknown and by a number outside the enum, such as one cast from a client's integer.
  return "unknown";
}

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded_interstitial";
    case AdFormat::Banner:
      return "banner";
  }
  return "unknown";
}

const char* BannerPositionName(BannerPosition position) {
  return position == BannerPosition::Top ? "top" : "bottom";
}

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "not_required";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::Obtained:
      return "obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "unknown";
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  // Phones get a 50 high strip, wide tablets a taller one.
  if (width < 1) width = 1;
  // The limits belong to the taller strip: 467 gives 50, 468 gives 60, 727 gives 60 and 728 gives
  // 90.
  int height = width < 468 ? 50 : width < 728 ? 60 : 90;
  return {Kind::AnchoredAdaptive, width, height};
}

// --- FullScreenAd -----------------------------------------------------------

FullScreenAd::FullScreenAd(std::weak_ptr<AdBackend> backend, uint64_t id, AdFormat format,
                           std::string ad_unit_id)
    : backend_(std::move(backend)), id_(id), format_(format), ad_unit_id_(std::move(ad_unit_id)) {}

// Reports an ad that was let go without Destroy(). The flag keeps the backend from being told
// twice.
FullScreenAd::~FullScreenAd() {
  if (!destroyed_) {
    if (auto b = backend()) b->ReleaseAd(id_);
  }
}

bool FullScreenAd::CanShowAd() const {
  if (destroyed_) return false;
  auto b = backend();
  return b && b->CanShowAd(id_);
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  // Set before the backend is called, so a nested Destroy() returns at once.
  destroyed_ = true;
  // Frees whatever the callback captured; a captured shared pointer to this ad would otherwise
  // keep it alive.
  reward_callback_ = nullptr;
  if (auto b = backend()) b->DestroyAd(id_);
}

std::string FullScreenAd::GetResponseInfo() const {
  auto b = backend();
  return b && !destroyed_ ? b->AdResponseInfo(id_) : std::string();
}

void FullScreenAd::ShowWithReward(bool rewarded) {
  if (destroyed_) return;
  if (auto b = backend()) b->ShowAd(id_, rewarded);
}

void InterstitialAd::Show() { ShowWithReward(false); }

void RewardingAd::Show(std::function<void(const Reward&)> on_user_earned_reward) {
  // Checked here as well as in ShowWithReward, so that a destroyed ad doesn't store a new
  // callback.
  if (destroyed()) return;
  // Stored before the show starts, so it is in place whenever the reward arrives.
  reward_callback_ = std::move(on_user_earned_reward);
  ShowWithReward(true);
}

// --- BannerView -------------------------------------------------------------

BannerView::BannerView(std::weak_ptr<AdBackend> backend, uint64_t id, std::string ad_unit_id,
                       AdSize size, BannerPosition position)
    : backend_(std::move(backend)),
      id_(id),
      ad_unit_id_(std::move(ad_unit_id)),
      size_(size),
      position_(position) {}

BannerView::~BannerView() {
  if (!destroyed_) {
    if (auto b = backend_.lock()) b->ReleaseBanner(id_);
  }
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  // Without a backend the request is dropped, and neither on_loaded nor on_load_failed fires.
  if (auto b = backend_.lock()) b->LoadBanner(id_, request);
}

void BannerView::Show() {
  if (destroyed_) return;
  if (auto b = backend_.lock()) b->ShowBanner(id_);
}

void BannerView::Hide() {
  if (destroyed_) return;
  if (auto b = backend_.lock()) b->HideBanner(id_);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (auto b = backend_.lock()) b->DestroyBanner(id_);
}

std::string BannerView::GetResponseInfo() const {
  auto b = backend_.lock();
  return b && !destroyed_ ? b->BannerResponseInfo(id_) : std::string();
}

// --- AdClientCore -----------------------------------------------------------

AdClientCore::AdClientCore(PostFunction post) : post_(std::move(post)) {}

void AdClientCore::Post(std::function<void()> fn) {
  // With an empty post function the closure is dropped, not run on the calling thread.
  if (post_) post_(std::move(fn));
}

std::function<void()> AdClientCore::ForAd(std::weak_ptr<FullScreenAd> ad,
                                          std::function<void(FullScreenAd&)> fn) {
  // Holds the ad weakly, so a queued closure doesn't prolong its life.
  return [ad = std::move(ad), fn = std::move(fn)] {
    // Tested when the closure runs, not when it is posted, so an ad destroyed in between gets
    // nothing. The locked pointer keeps the ad alive through fn, even if a handler drops the last
    // other owner.
    if (auto a = ad.lock(); a && !a->destroyed()) fn(*a);
  };
}

std::function<void()> AdClientCore::ForBanner(std::weak_ptr<BannerView> banner,
                                              std::function<void(BannerView&)> fn) {
  return [banner = std::move(banner), fn = std::move(fn)] {
    if (auto b = banner.lock(); b && !b->destroyed()) fn(*b);
  };
}

void AdClientCore::CallReward(FullScreenAd& ad, const Reward& reward) {
  // Taken out before the call, so a second reward finds nothing, and a callback that shows the ad
  // again can bind a new one without losing it.
  auto callback = std::move(ad.reward_callback_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  ad.reward_callback_ = nullptr;
  if (callback) callback(reward);
}

}  // namespace platform
