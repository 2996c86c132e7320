#pragma once
// One banner of the ads client, with its choice of ad-unit id: the Hf id
// first, then the Mf id, then the last id; a failed id is cleared and the
// banner rebuilt on the next one, and after the last there is no banner.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ads_client.h"
#include "platform/analytics/analytics_client.h"

namespace shell {

// The result given to a banner callback.
enum class AdsResult { Failed = 0, Skipped = 1, Finished = 2 };

class BannerAdView {
 public:
  using ResultCallback = std::function<void(AdsResult)>;
  using PaidCallback = std::function<void(const platform::AdValue&)>;

  // The clients it works with; both may be empty (then nothing is shown).
  struct Clients {
    std::shared_ptr<platform::AdsClient> ads;
    std::shared_ptr<platform::AnalyticsClient> analytics;
  };

  BannerAdView(Clients clients, platform::AdSize size, std::string lastId, std::string hfId,
               std::string mfId, bool showHfFirst, bool isStarted, bool isEnabled, int countryGroup,
               platform::BannerPosition position, PaidCallback paidCallback = {});
  ~BannerAdView();
  BannerAdView(const BannerAdView&) = delete;
  BannerAdView& operator=(const BannerAdView&) = delete;

  // Marks the client as started (a banner never starts the client itself).
  void Initialize() { isInisialized = true; }
  // Rebuilds the client view on the best id left and asks it to load, hidden.
  void InitializeBanner();
  // Requests a load unless the banner is loaded (building the view first when there is none).
  void LoadBanner();
  // Shows now when loaded, or as soon as the load completes.
  void ShowBanner(ResultCallback callback);
  void HideBanner();
  bool IsBannerLoaded() const;
  bool IsBannerShowing() const;
  // Hides and destroys the client view.
  void DestroyBanner();

  platform::BannerPosition BannerPosition;
  int positionX = 0, positionY = 0;
  bool useCustomSize = false;
  platform::AdSize adSize;
  PaidCallback mGetPaidCallback;
  std::string mBannerId, mBannerIdHf, mBannerIdMf;
  bool mShowHfFirst = true;
  int countryGroupId = 0;
  bool isInisialized = false;
  bool IsBannerEnabled = true;
  bool mIsBannerLoaded = false;
  bool mIsBannerShowing = false;
  bool isBannerNeedToShow = false;
  ResultCallback mBannerCallback;

  // The unit id of the client view, empty when there is none.
  std::string CurrentUnitId() const;

 private:
  bool UsesHfId() const;
  bool UsesMfId() const;
  void InstanceBanner(const std::string& id);
  platform::AdRequest BuildRequest() const { return {}; }
  void OnLoaded();
  void OnLoadFailed(const platform::AdError& error);
  void Answer(AdsResult result);

  Clients clients_;
  std::shared_ptr<platform::BannerView> mBannerAd;
  // Read by the view's event handlers: false once this object is gone.
  std::shared_ptr<BannerAdView*> self_;
};

}  // namespace shell
