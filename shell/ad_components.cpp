/*
 * Turns enabling or disabling a scene component into an ads request, which is dropped when no
 * manager exists.
 */
#include "shell/ad_components.h"

#include "shell/ad_manager.h"

namespace shell {

void Banner::OnEnable() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void Banner::OnDisable() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void ShowInterstitialAd::OnEnable() { AdManager::StartInterstitial(adLocation, 0); }

}  // namespace shell
