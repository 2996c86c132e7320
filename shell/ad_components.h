#pragma once
// Components that let an authored scene ask for a banner or an interstitial
// without code.
#include <string>

#include "engine/core/game_object.h"

namespace shell {

// Asks the ads service for the top banner when enabled and when disabled.
class Banner : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Asks for an interstitial (delay 0) with its placement whenever it is enabled.
class ShowInterstitialAd : public engine::Behaviour {
 public:
  std::string adLocation;  // authored
  void OnEnable() override;
};

}  // namespace shell
