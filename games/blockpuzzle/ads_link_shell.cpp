#include "shell/ad_manager.h"

namespace blockpuzzle {
// The top banner, shown without a callback when the ads service exists.
void ShowTopBannerWhenAdsExist() {
  if (auto* ads = shell::AdManager::Instance()) ads->ShowBanner();
}
}  // namespace blockpuzzle

namespace blockpuzzle {
// A rewarded ad whose reward is dropped when `owner` is gone by then.
bool ShowRewardedWhenAdsExist(const engine::Object& owner, std::function<void()> reward,
                              const std::string& placement) {
  auto* ads = shell::AdManager::Instance();
  if (!ads) return false;
  ads->ShowRewarded(shell::RewardCallback(owner, std::move(reward)), placement);
  return true;
}
void InterstitialWhenAdsExist(const std::string& placement, float delay) {
  shell::AdManager::StartInterstitial(placement, delay);
}
}  // namespace blockpuzzle
