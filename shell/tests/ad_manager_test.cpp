/*
 * Checks the ads service against a scripted ad client: consent and client start-up, filling of the
 * ad slots, interstitial and rewarded shows, revenue events and the single live instance. A test
 * plays the platform's part by completing consent, loads, rewards and closes on h.ads(), and the
 * service acts on such an answer when the next h.Frame() runs. The results are read from the
 * recorded calls, from ShownAdUnit() and from the analytics texts. BootRunning() brings the
 * service to filled slots and empty records, while tests of start-up or of partly filled slots
 * boot the harness themselves.
 */
#include "shell/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using Texts = std::vector<std::string>;
using testing::ShellHarness;
using testing::ShellHarnessOptions;

// The calls of the given methods, in order, as "Method(unit)".
Texts CallsOf(const platform::ScriptedAdClient& ads, const std::vector<std::string>& methods) {
  Texts out;
  // The outer loop runs over the recorded calls, so the result keeps call order whatever the order
  // of the method list. A call without an ad unit comes out with empty brackets, as in
  // "Initialize()".
  for (const auto& c : ads.calls())
    for (const auto& m : methods)
      if (c.method == m) out.push_back(c.method + "(" + c.ad_unit_id + ")");
  return out;
}

Texts Shows(const platform::ScriptedAdClient& ads) { return CallsOf(ads, {"Show"}); }

// A behaviour in an entry's scene that asks for rewarded ads.
class RewardAsker : public engine::Behaviour {
 public:
  int rewards = 0;
  void Ask(const std::string& placement) {
    // The callback is bound to this behaviour as well as to the lambda, which lets a late reward
    // be dropped once the behaviour is destroyed. The lambda alone would write to a dead object.
    AdManager::Instance()->ShowRewarded(RewardCallback(*this, [this] { ++rewards; }), placement);
  }
};

class AdManagerTest : public ::testing::Test {
 protected:
  // An ASSERT that fails in here leaves only this helper, not the test that called it, so the test
  // body would still go on.
  void BootRunning() {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    // Start-up itself records loads and sends events. Clearing both records last lets a test
    // compare whole lists that hold nothing but its own requests.
    h.ads().ClearCalls();
    h.analytics().Clear();
  }
  ShellHarness h;
  // Borrowed from the engine inside h, so it must not be used after h is gone. It stays null until
  // a test or BootRunning() fills it.
  AdManager* ads = nullptr;
};

TEST_F(AdManagerTest, StartUpRunsConsentClientStartThenLoadsTheSlotsAndBanners0_3sLater) {
  h.Boot();
  // Boot gets no further than the consent request. The form and the client start each wait for the
  // answer to the step before, which is why a Frame follows every Complete call below.
  EXPECT_EQ(h.ads().CallTexts(), (Texts{"IsNetworkReachable",
                                        "UpdateConsentInfo under_age=false geography=EEA "
                                        "test_devices=00000000000000000000000000000000"}));
  h.ads().CompleteConsentUpdate();
  h.Frame();
  EXPECT_EQ(h.ads().calls().back().method, "LoadAndShowConsentFormIfRequired");
  h.ads().CompleteConsentForm();
  h.Frame();
  EXPECT_EQ(h.ads().calls().back().method, "Initialize");
  h.ads().CompleteInitialize();
  // The first Initialize call is dropped from the record here. The "Initialize()" at the head of
  // the load list below is therefore a second call, made by the delayed Initialization step.
  h.ads().ClearCalls();
  h.Frame();  // the client-start answer runs; Initialization is 0.3 s away
  // 0.25 s stays short of the 0.3 s delay, and the further 0.1 s brings the total to at least 0.35
  // s, past it. The two checks thus pin the delay from both sides without relying on an exact
  // frame.
  h.Advance(0.25);
  EXPECT_TRUE(h.ads().calls().empty());
  h.Advance(0.1);
  ASSERT_TRUE(AdManager::Instance()->initialized());

  const auto& id = h.ids();
  Texts loads = CallsOf(h.ads(), {"Initialize", "LoadInterstitialAd", "LoadRewardedInterstitialAd",
                                  "LoadRewardedAd"});
  // The whole list is compared, so this fixes the order between the slots as well as one load for
  // each: four interstitials, three rewarded interstitials, three rewarded ads.
  EXPECT_EQ(loads, (Texts{"Initialize()", "LoadInterstitialAd(" + id.interstitialCustomId + ")",
                          "LoadInterstitialAd(" + id.interstitialIdHf + ")",
                          "LoadInterstitialAd(" + id.interstitialIdMf + ")",
                          "LoadInterstitialAd(" + id.interstitialIdLf + ")",
                          "LoadRewardedInterstitialAd(" + id.interstitialRewardHfId + ")",
                          "LoadRewardedInterstitialAd(" + id.interstitialRewardMfId + ")",
                          "LoadRewardedInterstitialAd(" + id.interstitialRewardLfId + ")",
                          "LoadRewardedAd(" + id.rewardedHfId + ")",
                          "LoadRewardedAd(" + id.rewardedMfId + ")",
                          "LoadRewardedAd(" + id.rewardedLfId + ")"}));
  auto banners = h.ads().Banners();
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0].ad_unit_id, id.bannerHfId);
  EXPECT_EQ(banners[0].position, platform::BannerPosition::Top);
  EXPECT_EQ(banners[0].size.kind, platform::AdSize::Kind::AnchoredAdaptive);
  EXPECT_EQ(banners[1].ad_unit_id, id.rectBannerHfId);
  EXPECT_EQ(banners[1].position, platform::BannerPosition::Bottom);
  EXPECT_EQ(banners[1].size, platform::AdSize::MediumRectangle());

  // Once loaded the top banner shows (it was asked for) and the bottom one stays hidden.
  h.FinishAllLoads();
  banners = h.ads().Banners();
  EXPECT_TRUE(banners[0].visible);
  EXPECT_FALSE(banners[1].visible);
  EXPECT_TRUE(AdManager::Instance()->IsBannerShowing());
  EXPECT_FALSE(AdManager::Instance()->IsRectBannerShowing());
}

TEST_F(AdManagerTest, StartUpLoadsSendAdShownWithTheTypeTextsAndAnEmptyPlacement) {
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  const std::string i = "AdShown_AdType:Interstital_AdLocation:";
  const std::string ri = "AdShown_AdType:RewardedInterstitial_AdLocation:";
  const std::string r = "AdShown_AdType:RewardedAd_AdLocation:";
  // The events follow the load order, 4 + 3 + 3 = 10 in all. The location is empty because nothing
  // has asked for a placement yet, and no ad has been shown, so the event goes with the load and
  // not with the show.
  EXPECT_EQ(h.DesignEvents(), (Texts{i, i, i, i, ri, ri, ri, r, r, r}));
}

TEST_F(AdManagerTest, AdShownCarriesTheLatestPlacementWhenASlotReloads) {
  BootRunning();
  // The placement given here is kept by the service and appears in the event sent when the slot
  // fills again, after the ad was closed.
  ads->ShowRewarded(RewardCallback([] {}), "UnlockKnife");
  ASSERT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  h.ads().CloseAd();
  h.Frame();
  // The close made the service ask for a reload, and this answers it. Without the Frame in between
  // there would be no pending load to finish.
  h.ads().FinishLoad(h.ids().rewardedHfId, true);
  h.Frame();
  EXPECT_EQ(h.DesignEvents(), (Texts{"AdShown_AdType:RewardedAd_AdLocation:UnlockKnife"}));
  // The type text brings its own trailing underscore: "Interstital_" is followed directly by
  // "AdLocation:". A caller that left it out would run the two parts together.
  EXPECT_EQ(AdManager::AdShownName("Interstital_", ""), "AdShown_AdType:Interstital_AdLocation:");
}

TEST(AdManagerNoAds, NoNetworkAtStartMeansNoAdAllRunEvenWhenItComesBack) {
  ShellHarnessOptions o;
  o.network_reachable = false;
  ShellHarness h(o);
  h.Boot();
  // Reachability is asked for once, at start. Turning it on afterwards changes nothing, as the
  // call list still holds that single question after five seconds.
  h.ads().SetNetworkReachable(true);
  h.Advance(5);
  EXPECT_EQ(h.ads().CallTexts(), (Texts{"IsNetworkReachable"}));
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  AdManager::StartInterstitial("Game_In", 0);
  int rewards = 0;
  ads->ShowRewarded(RewardCallback([&] { ++rewards; }), "Unlock");
  std::vector<AdsResult> results;
  // A banner request is answered even in a run without ads, with Skipped, so a caller waiting for
  // its callback isn't left hanging. The rewarded request above gives no callback at all.
  ads->ShowBanner([&](AdsResult r) { results.push_back(r); });
  ads->ShowRectBanner([&](AdsResult r) { results.push_back(r); });
  h.Advance(1);
  EXPECT_EQ(h.ads().CallTexts(), (Texts{"IsNetworkReachable"}));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(results, (std::vector<AdsResult>{AdsResult::Skipped, AdsResult::Skipped}));
}

TEST(AdManagerNoAds, AConsentErrorInEitherStepLeavesTheRunWithoutAds) {
  // Pass 0 fails the consent update and pass 1 fails the form after a good update. Each pass
  // builds a new harness, so the first failure can't influence the second.
  for (int failing_step = 0; failing_step < 2; ++failing_step) {
    ShellHarness h;
    h.Boot();
    platform::AdError error{1, "consent failed", "consent"};
    if (failing_step == 0) {
      h.ads().CompleteConsentUpdate(error);
    } else {
      h.ads().CompleteConsentUpdate();
      h.Frame();
      h.ads().CompleteConsentForm(error);
    }
    // Two seconds is well beyond the 0.3 s start delay, so a client start that was merely late
    // would be caught too.
    h.Advance(2);
    EXPECT_EQ(CallsOf(h.ads(), {"Initialize"}).size(), 0u) << failing_step;
    EXPECT_FALSE(AdManager::Instance()->initialized());
  }
}

// Requests 1 and 3 show an ad, 2 and 4 are swallowed. As the callers take turns, the home button
// gets the swallowed one both times, which holds only while the counter is shared and not kept per
// placement.
TEST_F(AdManagerTest, AlternatingRequestsShareOneCounterForEveryCaller) {
  BootRunning();
  // The hub's entry button and the overlay's home button, strictly alternating.
  ads->Show_InterstitialAdAlter("Ballsort_In", 0);
  h.Frame();
  EXPECT_EQ(Shows(h.ads()), (Texts{"Show(" + h.ids().interstitialCustomId + ")"}));
  EXPECT_EQ(ads->adLocation, "Ballsort_In");
  h.ads().CloseAd();
  h.Frame();
  ads->Show_InterstitialAdAlter("HomeBtn", 0);
  h.Frames(2);
  EXPECT_EQ(Shows(h.ads()).size(), 1u);
  // A swallowed request leaves the stored placement alone, so later events still name the last one
  // that led to a show.
  EXPECT_EQ(ads->adLocation, "Ballsort_In");
  EXPECT_EQ(AdManager::AlterIndex(), 0);
  // The custom slot was closed above and its reload is still unanswered, so this third request
  // falls to the next slot in the order, interstitialIdHf.
  ads->Show_InterstitialAdAlter("Colorsort_In", 0);
  h.Frame();
  EXPECT_EQ(Shows(h.ads()), (Texts{"Show(" + h.ids().interstitialCustomId + ")",
                                   "Show(" + h.ids().interstitialIdHf + ")"}));
  ads->Show_InterstitialAdAlter("HomeBtn", 0);
  h.Frames(2);
  EXPECT_EQ(Shows(h.ads()).size(), 2u);
}

TEST_F(AdManagerTest, InterstitialDelayCountsRealSecondsEvenAtTimeScaleZero) {
  BootRunning();
  // With the scale at zero scaled time stands still, so a delay measured in it would not end. The
  // ad is expected after 0.95 + 0.1 = 1.05 real seconds and not at 0.95.
  engine::Time::SetTimeScale(0);
  AdManager::StartInterstitial("WaterRipple_GamePlay", 1);
  h.Advance(0.95);
  EXPECT_TRUE(Shows(h.ads()).empty());
  // The placement is stored when the wait ends and not when the request is made.
  EXPECT_EQ(ads->adLocation, "");
  h.Advance(0.1);
  EXPECT_EQ(Shows(h.ads()), (Texts{"Show(" + h.ids().interstitialCustomId + ")"}));
  EXPECT_EQ(ads->adLocation, "WaterRipple_GamePlay");
}

TEST_F(AdManagerTest, ZeroDelayShowsOnTheNextFrameAndOutlivesTheCallersScene) {
  BootRunning();
  AdManager::StartInterstitial("KnifeHit_GamePlay", 0);
  EXPECT_TRUE(Shows(h.ads()).empty());
  // The single-mode load replaces the caller's scene between the request and the frame that shows
  // the ad. The pending show must therefore not hang on anything in that scene.
  h.engine().LoadScene("_MainMenu", engine::LoadSceneMode::Single, false);
  h.Frame();
  EXPECT_EQ(Shows(h.ads()).size(), 1u);
}

TEST_F(AdManagerTest, InterstitialsGoInSlotOrderAndClosedOrFailedSlotsReload) {
  BootRunning();
  const auto& id = h.ids();
  AdManager::StartInterstitial("A", 0);
  h.Frame();
  ASSERT_EQ(h.ads().ShownAdUnit(), id.interstitialCustomId);
  h.ads().CloseAd();
  h.Frame();
  // Exactly one reload is pending, so a close doesn't ask twice. The reload is left unanswered on
  // purpose, which keeps this slot empty and sends request B on to the next one.
  EXPECT_EQ(h.ads().PendingLoads(id.interstitialCustomId), 1);
  AdManager::StartInterstitial("B", 0);
  h.Frame();
  ASSERT_EQ(h.ads().ShownAdUnit(), id.interstitialIdHf);
  engine::LogCapture log;
  h.ads().FailToShow();
  h.Frame();
  // An ad that fails to open is spent like a closed one and its slot asks for a new load. With two
  // slots now reloading, request C gets the third, interstitialIdMf.
  EXPECT_EQ(h.ads().PendingLoads(id.interstitialIdHf), 1);
  EXPECT_TRUE(log.Contains("Interstitial ad failed to open full screen content with error : ",
                           engine::LogLevel::Warning));
  AdManager::StartInterstitial("C", 0);
  h.Frame();
  EXPECT_EQ(h.ads().ShownAdUnit(), id.interstitialIdMf);
}

TEST_F(AdManagerTest, NothingReadyShowsNothingAndTheNextRequestSucceedsOnceASlotLoaded) {
  h.Boot();
  ASSERT_TRUE(h.StartAds());  // every slot is still loading
  ads = AdManager::Instance();
  int rewards = 0;
  AdManager::StartInterstitial("A", 0);
  ads->ShowRewarded(RewardCallback([&] { ++rewards; }), "R");
  h.Frames(3);
  EXPECT_TRUE(Shows(h.ads()).empty());
  // EarnReward() returns false because no ad is on screen to earn it from.
  EXPECT_FALSE(h.ads().EarnReward());
  h.Frame();
  EXPECT_EQ(rewards, 0);

  h.ads().FinishLoad(h.ids().interstitialIdLf, true);
  // The two filled slots are not the first in their orders. The rewarded request must pass over
  // the empty rewardedHfId and interstitialRewardHfId before it reaches rewardedMfId.
  h.ads().FinishLoad(h.ids().rewardedMfId, true);
  h.Frame();
  AdManager::StartInterstitial("A", 0);
  h.Frame();
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialIdLf);
  h.ads().CloseAd();
  h.Frame();
  // A rewarded ad opens inside this call, so the next line can check it without a frame, whereas
  // StartInterstitial shows one frame later at the earliest.
  ads->ShowRewarded(RewardCallback([&] { ++rewards; }), "R");
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedMfId);
  h.ads().EarnReward();
  h.ads().CloseAd();
  h.Frame();
  // Both rewarded requests raise the same counter, so a total of 1 also shows that the early
  // request, made with nothing ready, left no callback behind.
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, RewardedShowsFollowTheirSlotOrder) {
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  ads = AdManager::Instance();
  const auto& id = h.ids();
  // Filling the slots from the last in the order to the first, each show
  // takes the best one ready so far.
  const std::vector<std::string> order = {id.rewardedHfId, id.interstitialRewardHfId,
                                          id.rewardedMfId, id.interstitialRewardMfId,
                                          id.rewardedLfId, id.interstitialRewardLfId};
  // The size is cast to int because an unsigned index could not fall below zero and the loop would
  // not end.
  for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
    h.ads().FinishLoad(order[i], true);
    h.Frame();
    ads->ShowRewarded(RewardCallback([] {}), "R");
    EXPECT_EQ(h.ads().ShownAdUnit(), order[i]) << i;
    // Closing empties the slot until its reload is answered, and no reload is answered in this
    // loop. The next pass therefore doesn't find this ad again.
    h.ads().CloseAd();
    h.Frame();
  }
}

TEST_F(AdManagerTest, RewardedClosedBeforeTheRewardGivesNoCallbackAndItsSlotReloads) {
  BootRunning();
  int rewards = 0;
  ads->ShowRewarded(RewardCallback([&] { ++rewards; }), "UnlockSlime");
  ASSERT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  h.ads().CloseAd();
  h.Frame();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(h.ads().PendingLoads(h.ids().rewardedHfId), 1);
  // The slot counts as empty from the close until the reload finishes, so the same ad can't be
  // offered twice.
  EXPECT_FALSE(ads->HasAd(AdManager::Slot::RewardedHf));

  // The next show takes the next ready slot and rewards once.
  ads->ShowRewarded(RewardCallback([&] { ++rewards; }), "UnlockSlime");
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialRewardHfId);
  h.ads().EarnReward();
  // The client reports the reward twice for one show, but the callback may run just once. A
  // repeated report must not unlock a second item.
  h.ads().EarnReward();
  h.Frame();
  h.ads().CloseAd();
  h.Frame();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(h.ads().PendingLoads(h.ids().interstitialRewardHfId), 1);
}

TEST_F(AdManagerTest, ARewardArrivingAfterItsCallerWasDestroyedIsDropped) {
  BootRunning();
  auto& scene = h.engine().CreateScene("Entry");
  RewardAsker* asker = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    asker = &scene.Create("Controller").AddComponent<RewardAsker>();
  }
  // The Ref notices the destruction, while the raw asker pointer dangles after the next frame and
  // is not used again below.
  engine::Ref<RewardAsker> ref(asker);
  asker->Ask("UnlockSpinner");
  ASSERT_TRUE(h.ads().ShownAdUnit().has_value());
  engine::Object::Destroy(&asker->gameObject());
  h.Frame();
  ASSERT_FALSE(ref);
  h.ads().EarnReward();
  h.ads().CloseAd();
  h.Frame();  // would touch the destroyed caller if it ran
  // The reload doesn't depend on the caller: its callback is dropped, but the closed slot still
  // asks for its next ad.
  EXPECT_EQ(h.ads().PendingLoads(h.ids().rewardedHfId), 1);
}

TEST_F(AdManagerTest, AFailedLoadLeavesTheSlotEmptyForTheRun) {
  h.Boot();
  ASSERT_TRUE(h.StartAds());
  engine::LogCapture log;
  h.ads().FinishLoad(h.ids().interstitialCustomId, false);
  h.ads().FinishLoad(h.ids().rewardedHfId, false);
  h.Frame();
  EXPECT_TRUE(
      log.Contains("interstitial ad failed to load an ad with error : ", engine::LogLevel::Warning));
  // This completes the loads that are still open. The failed slots have none, and three more
  // seconds bring none either, so a failed load is not retried, unlike an ad that was closed or
  // failed to open.
  h.FinishAllLoads();
  h.Advance(3);
  EXPECT_EQ(h.ads().PendingLoads(h.ids().interstitialCustomId), 0);
  EXPECT_EQ(h.ads().PendingLoads(h.ids().rewardedHfId), 0);
  AdManager::StartInterstitial("A", 0);
  h.Frame();
  // With the first slot of each order empty, both kinds of request move on to the second, here
  // interstitialIdHf and below interstitialRewardHfId.
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialIdHf);
  h.ads().CloseAd();
  h.Frame();
  AdManager::Instance()->ShowRewarded(RewardCallback([] {}), "R");
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().interstitialRewardHfId);
}

TEST_F(AdManagerTest, EachLoadedAdReportsItsImpressionRevenue) {
  BootRunning();
  AdManager::StartInterstitial("A", 0);
  h.Frame();
  // PayAd pays for the full-screen ad now on show, so it needs no unit id, while a banner has to
  // be named. The amounts reach analytics unscaled, 8000 and 400 as given.
  h.ads().PayAd({"USD", 8000});
  h.Frame();
  h.ads().PayBanner(h.ids().bannerHfId, {"USD", 400});
  h.Frame();
  EXPECT_EQ(
      h.analytics().Texts(),
      (Texts{"ad_impression_revenue interstitial " + h.ids().interstitialCustomId + " 8000 USD",
             "ad_impression_revenue banner " + h.ids().bannerHfId + " 400 USD"}));
}

TEST(AdManagerInstance, ASecondServiceRemovesItselfAndTheAccessorFindsTheLiveOne) {
  ShellHarness h;
  EXPECT_EQ(AdManager::Instance(), nullptr);
  AdManager::StartInterstitial("A", 0);  // skipped without a service
  h.Boot();
  AdManager* first = AdManager::Instance();
  ASSERT_NE(first, nullptr);
  // The service lives in the kept scene, which is what lets it survive single-mode scene loads.
  EXPECT_EQ(&first->gameObject().scene(), &h.engine().keptScene());
  auto& scene = h.engine().CreateScene("Other");
  {
    engine::Engine::BuildScope scope(h.engine());
    scene.Create("Copy").AddComponent<AdManager>();
  }
  // The copy is gone by the end of this frame, so the count is taken after it. The first instance
  // must be the one that stays, since it holds the loaded ads.
  h.Frame();
  EXPECT_EQ(engine::CountObjectsOfType<AdManager>(), 1);
  EXPECT_EQ(AdManager::Instance(), first);
}

}  // namespace
}  // namespace shell
