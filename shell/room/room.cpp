/*
 * Passes the rooms' ad requests to the ad manager and the way home to the hub's home button. The
 * banner, alternating and rewarded calls look the manager up each time and do nothing without one.
 */
#include "shell/room/room.h"

#include "shell/ad_manager.h"
#include "shell/hub/game_bar.h"

namespace shell::room {

void ShowTopBanner() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void ShowInterstitial(const std::string& placement, float delay) {
  AdManager::StartInterstitial(placement, delay);
}

void ShowInterstitialAlternating(const std::string& placement, float delay) {
  if (AdManager* ads = AdManager::Instance()) ads->Show_InterstitialAdAlter(placement, delay);
}

bool ShowRewarded(const engine::Object& owner, std::function<void()> reward,
                  const std::string& placement) {
  AdManager* ads = AdManager::Instance();
  if (!ads) return false;
  // True means only that the request was handed over; the reward may still not run.
  ads->ShowRewarded(RewardCallback(owner, std::move(reward)), placement);
  return true;
}

void GoHome() { btnHome::GoHome(); }

}  // namespace shell::room
