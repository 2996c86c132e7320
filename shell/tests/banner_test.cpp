/*
 * Checks the two banners of the ads service, the top one and the rectangular one at the bottom:
 * falling back through their unit ids, showing and hiding around the load, and the callbacks of a
 * show. SetUp() stops with both banner loads still open, so each test decides how they end and
 * then runs a frame to pass the answer on. A last test covers the scene components that make such
 * requests for an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "shell/ad_components.h"
#include "shell/ad_manager.h"
#include "shell/banner_ad_view.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using testing::ShellHarness;

// Lists the units of the existing banners in the client's order. A replacement comes after the
// banners already there, which is why the rectangular one moves to the front once the top banner
// falls back.
std::vector<std::string> BannerUnits(const platform::ScriptedAdClient& ads) {
  std::vector<std::string> out;
  for (const auto& b : ads.Banners()) out.push_back(b.ad_unit_id);
  return out;
}

class BannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    ads = AdManager::Instance();
  }
  ShellHarness h;
  AdManager* ads = nullptr;
};

TEST_F(BannerTest, AFailedIdIsReplacedAtOnceByTheNextDownToNoBanner) {
  const auto& id = h.ids();
  engine::LogCapture log;
  ASSERT_EQ(BannerUnits(h.ads()), (std::vector<std::string>{id.bannerHfId, id.rectBannerHfId}));
  // The order is bannerHfId, bannerMfId, bannerId, then none. Each failure removes the banner and
  // requests the next id, and the error is logged as code, message and domain joined by
  // underscores.
  h.ads().FinishBannerLoad(id.bannerHfId, false, {3, "No fill", "ads"});
  h.Frame();
  EXPECT_TRUE(log.Contains("3_No fill_ads", engine::LogLevel::Warning));
  EXPECT_EQ(BannerUnits(h.ads()), (std::vector<std::string>{id.rectBannerHfId, id.bannerMfId}));
  EXPECT_EQ(ads->smartBanner()->CurrentUnitId(), id.bannerMfId);
  h.ads().FinishBannerLoad(id.bannerMfId, false);
  h.Frame();
  EXPECT_EQ(ads->smartBanner()->CurrentUnitId(), id.bannerId);
  h.ads().FinishBannerLoad(id.bannerId, false);
  h.Frame();
  EXPECT_EQ(ads->smartBanner()->CurrentUnitId(), "");
  EXPECT_EQ(BannerUnits(h.ads()), (std::vector<std::string>{id.rectBannerHfId}));
  // With the ids used up, a later show doesn't begin the order again: no banner is created and
  // none is showing.
  ads->ShowBanner();
  h.Advance(1);
  EXPECT_FALSE(ads->IsBannerShowing());
  EXPECT_EQ(BannerUnits(h.ads()), (std::vector<std::string>{id.rectBannerHfId}));
}

TEST_F(BannerTest, AShowAskedBeforeTheLoadShowsOnLoadAndALoadedBannerStaysHiddenOtherwise) {
  const auto& id = h.ids();
  ads->ShowRectBanner();
  EXPECT_FALSE(ads->IsRectBannerShowing());
  h.ads().FinishBannerLoad(id.rectBannerHfId, true);
  h.Frame();
  EXPECT_TRUE(ads->IsRectBannerShowing());
  EXPECT_TRUE(h.ads().Banners()[1].visible);

  ads->HideRectBanner();
  EXPECT_FALSE(h.ads().Banners()[1].visible);
  ads->ShowRectBanner();
  EXPECT_TRUE(h.ads().Banners()[1].visible);  // loaded: shown at once
}

TEST_F(BannerTest, AHideWithdrawsAShowThatWaitsForTheLoad) {
  ads->ShowRectBanner();
  // A show asked for before the load is only a wish, and the hide cancels it. The load itself
  // still completes, so the banner ends up loaded but hidden.
  ads->HideRectBanner();
  h.ads().FinishBannerLoad(h.ids().rectBannerHfId, true);
  h.Frame();
  EXPECT_FALSE(ads->IsRectBannerShowing());
  EXPECT_TRUE(ads->IsRectBannerLoaded());
}

TEST_F(BannerTest, CallbacksGetFinishedOnOpenAndSkippedOnClose) {
  h.FinishAllLoads();
  std::vector<AdsResult> results;
  ads->ShowBanner([&](AdsResult r) { results.push_back(r); });
  h.ads().OpenBanner(h.ids().bannerHfId);
  h.Frame();
  ads->ShowBanner([&](AdsResult r) { results.push_back(r); });
  h.ads().CloseBanner(h.ids().bannerHfId);
  // Two closes give a single Skipped, because a callback is used up by its first answer, be it an
  // open or a close.
  h.ads().CloseBanner(h.ids().bannerHfId);  // the callback was answered and forgotten
  h.Frame();
  EXPECT_EQ(results, (std::vector<AdsResult>{AdsResult::Finished, AdsResult::Skipped}));
}

TEST(BannerComponents, BannerAsksForTheTopBannerAndShowInterstitialAdForItsPlacement) {
  ShellHarness h;
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  AdManager* ads = AdManager::Instance();
  // Start-up has already asked for the top banner. It is hidden first, since otherwise the later
  // check would hold without the Banner component doing anything.
  ads->HideBanner();
  ASSERT_FALSE(ads->IsBannerShowing());

  auto& scene = h.engine().CreateScene("Entry");
  engine::GameObject* holder = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    holder = &scene.Create("Banner");
    holder->AddComponent<Banner>();
    // The placement is set inside the build scope, before the component makes its request in the
    // following frame.
    holder->AddComponent<ShowInterstitialAd>().adLocation = "Pinata_In";
  }
  EXPECT_TRUE(ads->IsBannerShowing());
  h.Frame();
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialCustomId);
  EXPECT_EQ(ads->adLocation, "Pinata_In");
}

}  // namespace
}  // namespace shell
