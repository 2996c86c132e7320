// Builds without the app shell have no ads service: nothing to show.
namespace blockpuzzle {
void ShowTopBannerWhenAdsExist() {}
}  // namespace blockpuzzle

#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace blockpuzzle {
bool ShowRewardedWhenAdsExist(const engine::Object&, std::function<void()>, const std::string&) {
  return false;
}
void InterstitialWhenAdsExist(const std::string&, float) {}
}  // namespace blockpuzzle
