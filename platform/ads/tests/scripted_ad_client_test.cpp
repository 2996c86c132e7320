/*
 * Exercises the ad client whose answers are given by hand. A request is recorded and then waits; a
 * control call such as FinishLoad answers it by posting a closure, and the callback runs only when
 * the FrameQueue is run. So a test asks, answers, runs the queue and then looks. The answering
 * calls return whether there was something to answer, while queries such as CanShowAd reply at
 * once without the queue.
 */
#include "platform/ads/scripted_ad_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/tests/frame_queue.h"

namespace platform {
namespace {

using testing::FrameQueue;
using Texts = std::vector<std::string>;

TEST(ScriptedAdClient, RecordsEveryCallInOrderWithUnitIds) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  ConsentRequestParameters p;
  p.consent_debug_settings.debug_geography = DebugGeography::EEA;
  p.consent_debug_settings.test_device_hashed_ids = {"0123456789ABCDEF0123456789ABCDEF"};
  EXPECT_TRUE(ads.IsNetworkReachable());
  ads.UpdateConsentInfo(p, {});
  ads.LoadAndShowConsentFormIfRequired({});
  ads.Initialize({});
  std::shared_ptr<InterstitialAd> interstitial;
  ads.LoadInterstitialAd("i-hf", {}, [&](auto ad, auto) { interstitial = ad; });
  ads.LoadRewardedInterstitialAd("ri-hf", {}, {});
  ads.LoadRewardedAd("r-hf", {}, {});
  auto top = ads.CreateBannerView("top-hf", AdSize::CurrentOrientationAnchoredAdaptive(360),
                                  BannerPosition::Top);
  top->LoadAd({});
  top->Hide();
  // Control calls like this one leave no entry, so they are absent from the list expected below.
  ASSERT_TRUE(ads.FinishLoad("i-hf", true));
  frames.Run();
  ASSERT_TRUE(interstitial);
  EXPECT_TRUE(interstitial->CanShowAd());
  interstitial->Show();
  // Showing uses the ad up. Each CanShowAd query is recorded too, which is why the name stands
  // both before and after Show in the list; adding a query here changes the list.
  EXPECT_FALSE(interstitial->CanShowAd());
  interstitial->Destroy();

  EXPECT_EQ(ads.CallTexts(),
            (Texts{"IsNetworkReachable",
                   "UpdateConsentInfo under_age=false geography=EEA "
                   "test_devices=0123456789ABCDEF0123456789ABCDEF",
                   "LoadAndShowConsentFormIfRequired", "Initialize", "LoadInterstitialAd(i-hf)",
                   "LoadRewardedInterstitialAd(ri-hf)", "LoadRewardedAd(r-hf)",
                   "CreateBannerView(top-hf) anchored_adaptive 360x50 top",
                   "BannerView.LoadAd(top-hf)", "BannerView.Hide(top-hf)", "CanShowAd(i-hf)",
                   "Show(i-hf)", "CanShowAd(i-hf)", "Destroy(i-hf)"}));
  EXPECT_EQ(ads.calls()[4].method, "LoadInterstitialAd");
  EXPECT_EQ(ads.calls()[4].ad_unit_id, "i-hf");
  ads.ClearCalls();
  EXPECT_TRUE(ads.calls().empty());
}

TEST(ScriptedAdClient, AnswersOnlyWhenToldAndOnlyThroughThePostFunction) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  Texts log;
  ads.UpdateConsentInfo({},
                        [&](auto e) { log.push_back(e ? "consent " + e->message : "consent"); });
  ads.LoadAndShowConsentFormIfRequired([&](auto e) { log.push_back(e ? "form error" : "form"); });
  ads.Initialize([&](const InitializationStatus&) { log.push_back("started"); });
  ads.LoadInterstitialAd("u", {}, [&](auto ad, auto e) {
    // A null ad comes with an error, so `e` is read only when `ad` is null.
    log.push_back(ad ? "ad" : "no ad " + std::to_string(e->code));
  });
  ads.LoadInterstitialAd("u", {}, [&](auto ad, auto) { log.push_back(ad ? "ad 2" : "no ad 2"); });
  // Nothing has been answered yet, so running the queue must deliver nothing.
  frames.Run();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ads.PendingLoads("u"), 2);
  EXPECT_EQ(ads.PendingInitializes(), 1);

  EXPECT_TRUE(ads.CompleteConsentUpdate());
  EXPECT_TRUE(ads.CompleteConsentForm(AdError{7, "denied", "d"}));
  EXPECT_TRUE(ads.CompleteInitialize());
  // Loads of one unit are answered oldest first: the failure goes to the first request and gives
  // "no ad 3", 3 being the code used when no error is passed, and the success goes to the second,
  // "ad 2".
  EXPECT_TRUE(ads.FinishLoad("u", false));
  EXPECT_TRUE(ads.FinishLoad("u", true));
  EXPECT_TRUE(log.empty());  // nothing runs before the frame-thread queue
  frames.Run();
  EXPECT_EQ(log, (Texts{"consent", "form error", "started", "no ad 3", "ad 2"}));

  // Each answer above used up its request, so a second one finds nothing waiting.
  EXPECT_FALSE(ads.CompleteConsentUpdate());
  EXPECT_FALSE(ads.CompleteConsentForm());
  EXPECT_FALSE(ads.CompleteInitialize());
  EXPECT_FALSE(ads.FinishLoad("u", true));
  EXPECT_FALSE(ads.FinishLoad("other", true));
}

TEST(ScriptedAdClient, RewardAndCloseGoToTheShownAd) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  std::shared_ptr<RewardedAd> ad;
  ads.LoadRewardedAd("r", {}, [&](auto a, auto) { ad = a; });
  ads.FinishLoad("r", true);
  frames.Run();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ads.EarnReward());  // nothing on screen yet

  Texts log;
  ad->on_full_screen_content_opened.Add([&] { log.push_back("opened"); });
  ad->on_paid.Add([&](const AdValue& v) { log.push_back("paid " + v.currency_code); });
  // A second handler on the same event; both are called, in the order they were added.
  ad->on_paid.Add(
      [&](const AdValue& v) { log.push_back("paid again " + std::to_string(v.value_micros)); });
  ad->on_full_screen_content_closed.Add([&] { log.push_back("closed"); });
  ad->Show([&](const Reward& r) { log.push_back("reward " + r.type); });
  // The ad counts as on screen from Show itself, before its opened event is asked for.
  EXPECT_EQ(ads.ShownAdUnit(), "r");
  EXPECT_TRUE(ads.OpenAd());
  EXPECT_TRUE(ads.PayAd({"EUR", 42, AdValuePrecision::Precise}));
  EXPECT_TRUE(ads.EarnReward());
  EXPECT_TRUE(ads.EarnReward());  // the callback is bound once per show
  EXPECT_TRUE(ads.CloseAd());
  EXPECT_FALSE(ads.CloseAd());
  EXPECT_FALSE(ads.ShownAdUnit());
  frames.Run();
  EXPECT_EQ(log, (Texts{"opened", "paid EUR", "paid again 42", "reward coins", "closed"}));
}

TEST(ScriptedAdClient, FailToShowAndForcedCanShow) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  std::shared_ptr<InterstitialAd> ad;
  ads.LoadInterstitialAd("i", {}, [&](auto a, auto) { ad = a; });
  ads.FinishLoad("i", true);
  frames.Run();
  ads.SetCanShow("i", false);
  EXPECT_FALSE(ad->CanShowAd());
  // A forced answer outlasts Show: the ad would otherwise report false once shown.
  ads.SetCanShow("i", true);
  ad->Show();
  EXPECT_TRUE(ad->CanShowAd());
  std::optional<AdError> error;
  ad->on_failed_to_open_full_screen_content.Add([&](const AdError& e) { error = e; });
  EXPECT_TRUE(ads.FailToShow());
  frames.Run();
  ASSERT_TRUE(error);
  // FailToShow was given no error, so the handler gets the default one, with code 4.
  EXPECT_EQ(error->code, 4);
  EXPECT_FALSE(ads.ShownAdUnit());
}

TEST(ScriptedAdClient, EventsForAReleasedAdAreDropped) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  std::shared_ptr<InterstitialAd> ad;
  ads.LoadInterstitialAd("i", {}, [&](auto a, auto) { ad = a; });
  ads.FinishLoad("i", true);
  frames.Run();
  bool closed = false;
  ad->on_full_screen_content_closed.Add([&] { closed = true; });
  ad->Show();
  ads.CloseAd();
  // The closed event is already queued when the test lets go of the ad; running the queue must
  // then drop it.
  ad.reset();
  frames.Run();
  EXPECT_FALSE(closed);
}

TEST(ScriptedAdClient, BannerViewsAnswerByUnit) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  auto bottom = ads.CreateBannerView("rect-hf", AdSize::MediumRectangle(), BannerPosition::Bottom);
  Texts log;
  bottom->on_loaded.Add([&] { log.push_back("loaded"); });
  // Joined puts code, message and domain together with underscores: 3, "No fill" and "x" become
  // "3_No fill_x".
  bottom->on_load_failed.Add([&](const AdError& e) { log.push_back("failed " + e.Joined()); });
  bottom->on_paid.Add(
      [&](const AdValue& v) { log.push_back("paid " + std::to_string(v.value_micros)); });
  bottom->on_full_screen_content_opened.Add([&] { log.push_back("opened"); });
  bottom->on_full_screen_content_closed.Add([&] { log.push_back("closed"); });

  EXPECT_FALSE(ads.FinishBannerLoad("rect-hf", true));  // no load asked for yet
  bottom->LoadAd({});
  EXPECT_TRUE(ads.FinishBannerLoad("rect-hf", false, AdError{3, "No fill", "x"}));
  bottom->LoadAd({});
  EXPECT_TRUE(ads.FinishBannerLoad("rect-hf", true));
  bottom->Show();
  EXPECT_TRUE(ads.PayBanner("rect-hf", {"USD", 5, AdValuePrecision::Estimated}));
  EXPECT_TRUE(ads.OpenBanner("rect-hf"));
  EXPECT_TRUE(ads.CloseBanner("rect-hf"));
  frames.Run();
  EXPECT_EQ(log, (Texts{"failed 3_No fill_x", "loaded", "paid 5", "opened", "closed"}));
  ASSERT_EQ(ads.Banners().size(), 1u);
  EXPECT_TRUE(ads.Banners()[0].loaded);
  EXPECT_TRUE(ads.Banners()[0].visible);
  EXPECT_EQ(ads.Banners()[0].position, BannerPosition::Bottom);
  EXPECT_EQ(ads.Banners()[0].size, AdSize::MediumRectangle());
  // Destroy takes the view off the list, after which OpenBanner no longer finds it by its unit id.
  bottom->Destroy();
  EXPECT_TRUE(ads.Banners().empty());
  EXPECT_FALSE(ads.OpenBanner("rect-hf"));
  // The refused OpenBanner left no entry, so Destroy is still the last call.
  EXPECT_EQ(ads.CallTexts().back(), "BannerView.Destroy(rect-hf)");
}

TEST(ScriptedAdClient, QueryAnswersAreScripted) {
  FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  EXPECT_EQ(ads.GetConsentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(ads.CanRequestAds());
  ads.SetConsentStatus(ConsentStatus::Obtained);
  // Until it is set by hand, CanRequestAds follows the consent status; the explicit false below
  // then wins over Obtained.
  EXPECT_TRUE(ads.CanRequestAds());
  ads.SetCanRequestAds(false);
  EXPECT_FALSE(ads.CanRequestAds());
  ads.SetConsentFormAvailable(true);
  EXPECT_TRUE(ads.IsConsentFormAvailable());
  ads.SetNetworkReachable(false);
  EXPECT_FALSE(ads.IsNetworkReachable());
}

TEST(AdEvent, HandlersMayRemoveThemselvesWhileCalled) {
  AdEvent<int> event;
  std::vector<int> seen;
  // Declared before Add because the handler captures it by reference; by the time the event calls
  // the handler it holds the real id.
  int id = 0;
  id = event.Add([&](int v) {
    seen.push_back(v);
    event.Remove(id);
  });
  event.Add([&](int v) { seen.push_back(v * 10); });
  // The first handler removes itself during this call, but the second must still run, giving 1 and
  // 10. The next call reaches only the second, giving 20.
  event(1);
  event(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(event.size(), 1u);
}

}  // namespace
}  // namespace platform
