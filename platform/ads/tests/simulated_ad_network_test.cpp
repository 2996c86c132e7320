/*
 * Drives the simulated network with a clock the tests move by hand. A request is made on the test
 * thread, Tick lets the worker post whatever has come due, and running the FrameQueue then calls
 * the callbacks back on the test thread, which is why the lambdas can write plain locals without a
 * lock. Many checks turn on times just before and just after a delay from QuickSettings. Ad
 * events, too, reach their handlers only when the queue is run.
 */
#include "platform/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/tests/frame_queue.h"

namespace platform {
namespace {

using testing::FrameQueue;

// Zero jitter makes a load due exactly one second after it is asked for. The auto-close at 6 s
// lies beyond the 5 s reward duration, so a headless rewarded ad earns its reward before it
// closes; with the two swapped it would not. Headless mode is left at its default, which the
// auto-close tests with a plain Rig depend on.
SimulatedNetworkSettings QuickSettings() {
  SimulatedNetworkSettings s;
  s.answer_delay_seconds = 0.25;
  s.consent_form_seconds = 1.0;
  s.load_delay_seconds = 1.0;
  s.load_delay_jitter_seconds = 0;
  s.headless_auto_close_seconds = 6.0;
  s.reward_duration_seconds = 5.0;
  return s;
}

// The engine as the network sees it: a clock the test moves, a frame that
// ticks the network and then runs the frame-thread queue.
class Rig {
 public:
  // The clock closure holds `this`, so a Rig must stay where it was built; LoadOne takes it by
  // reference.
  explicit Rig(SimulatedNetworkSettings s = QuickSettings())
      : net(
            s, [this] { return now; }, frames.Post()) {}

  // Order matters: the time moves first because Tick reads it, and the queue runs last because
  // Tick has by then posted what came due. The frame number goes up before both, so a callback
  // sees the number of the frame it runs in.
  void Frame(double dt = 1.0 / 60) {
    frame_index++;
    now += dt;
    net.Tick();
    frames.Run();
  }
  // Steps equal frames of about `dt` until `seconds` more have passed.
  void Advance(double seconds, double dt = 1.0 / 60) {
    // The small subtraction keeps a quotient that rounding left a hair above a whole number from
    // adding a frame, and max gives at least one. Advance(0.95) makes 57 frames of 1/60 s;
    // Advance(0.04) gives 2.4, rounded up to 3 shorter frames, so the steps still add up to the
    // time asked for.
    int n = std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-9)));
    for (int i = 0; i < n; ++i) Frame(seconds / n);
  }

  // `net` has to stay last. Members are built in this order and destroyed in reverse, so the clock
  // and the queue exist before the network first uses them and until its destructor has finished.
  double now = 0;
  long frame_index = 0;
  FrameQueue frames;
  SimulatedAdNetwork net;
};

struct LoadResult {
  bool answered = false;
  std::shared_ptr<InterstitialAd> ad;
  std::optional<AdError> error;
  double at = -1;
};

TEST(SimulatedAdNetwork, LoadAnswersAfterItsDelayOnTheEngineClockThroughThePostFunction) {
  Rig rig;
  LoadResult r;
  rig.net.LoadInterstitialAd("unit-a", {}, [&](auto ad, auto error) {
    r = {true, ad, error, rig.now};
  });

  // Just short of the 1.0 s load delay: the answer must be neither run nor even posted.
  rig.Advance(0.95);
  EXPECT_FALSE(r.answered);
  EXPECT_EQ(rig.frames.Pending(), 0u);

  // One big step, as a fast headless run makes: the answer is posted by the
  // time Tick returns, but runs only when the frame-thread queue runs.
  rig.now += 10;
  rig.net.Tick();
  EXPECT_FALSE(r.answered);
  ASSERT_EQ(rig.frames.Pending(), 1u);
  for (auto id : rig.frames.PostThreads()) EXPECT_NE(id, std::this_thread::get_id());
  rig.frames.Run();

  ASSERT_TRUE(r.answered);
  EXPECT_FALSE(r.error.has_value());
  ASSERT_TRUE(r.ad);
  EXPECT_EQ(r.ad->ad_unit_id(), "unit-a");
  EXPECT_EQ(r.ad->format(), AdFormat::Interstitial);
  EXPECT_TRUE(r.ad->CanShowAd());
  EXPECT_NE(r.ad->GetResponseInfo(), "");
}

TEST(SimulatedAdNetwork, AnswersArriveInTheFrameTheirDelayEnds) {
  auto s = QuickSettings();
  // Delays and steps are multiples of 0.25, which binary fractions hold exactly, so the clock
  // lands precisely on 0.5 and 0.75. An answer due at exactly the current time must come in that
  // frame, not the next.
  s.load_delay_seconds = 0.5;
  Rig rig(s);
  std::vector<std::string> order;
  rig.net.LoadRewardedAd(
      "late", {}, [&](auto, auto) { order.push_back("late@" + std::to_string(rig.frame_index)); });
  rig.Frame(0.25);  // t = 0.25
  rig.net.LoadRewardedAd("early", {}, [&](auto, auto) {
    order.push_back("early@" + std::to_string(rig.frame_index));
  });
  // "late" is due at 0.5 and "early" at 0.75.
  rig.Frame(0.25);
  rig.Frame(0.25);
  EXPECT_EQ(order, (std::vector<std::string>{"late@2", "early@3"}));
}

TEST(SimulatedAdNetwork, LoadOutcomeFollowsSettings) {
  struct Case {
    const char* name;
    void (*setup)(SimulatedNetworkSettings&);
    AdFormat format;
    std::string unit;
    bool filled;
    int code;
  };
  // The codes seen here are 1 for a failing or empty unit id, 2 for no network and 3 for no fill;
  // 0 is only a filler in rows that fill and is not compared.
  const Case cases[] = {
      {"full fill", [](SimulatedNetworkSettings&) {}, AdFormat::Interstitial, "u", true, 0},
      {"failing unit", [](SimulatedNetworkSettings& s) { s.failing_unit_ids = {"bad"}; },
       AdFormat::Rewarded, "bad", false, 1},
      {"other units of a failing list still fill",
       [](SimulatedNetworkSettings& s) { s.failing_unit_ids = {"bad"}; }, AdFormat::Rewarded,
       "good", true, 0},
      {"no interstitial fill", [](SimulatedNetworkSettings& s) { s.interstitial_fill_rate = 0; },
       AdFormat::Interstitial, "u", false, 3},
      {"fill rates are per format",
       [](SimulatedNetworkSettings& s) { s.interstitial_fill_rate = 0; },
       AdFormat::RewardedInterstitial, "u", true, 0},
      {"no rewarded fill", [](SimulatedNetworkSettings& s) { s.rewarded_fill_rate = 0; },
       AdFormat::Rewarded, "u", false, 3},
      {"no network", [](SimulatedNetworkSettings& s) { s.network_reachable = false; },
       AdFormat::Interstitial, "u", false, 2},
      {"empty unit id", [](SimulatedNetworkSettings&) {}, AdFormat::Interstitial, "", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = QuickSettings();
    c.setup(s);
    Rig rig(s);
    bool answered = false, got_ad = false;
    std::optional<AdError> error;
    auto on_done = [&](auto ad, std::optional<AdError> e) {
      answered = true;
      got_ad = ad != nullptr;
      error = e;
    };
    switch (c.format) {
      case AdFormat::Interstitial:
        rig.net.LoadInterstitialAd(c.unit, {}, on_done);
        break;
      case AdFormat::Rewarded:
        rig.net.LoadRewardedAd(c.unit, {}, on_done);
        break;
      default:
        rig.net.LoadRewardedInterstitialAd(c.unit, {}, on_done);
        break;
    }
    rig.Advance(1.1);
    ASSERT_TRUE(answered);
    EXPECT_EQ(got_ad, c.filled);
    EXPECT_EQ(error.has_value(), !c.filled);
    if (error) {
      EXPECT_EQ(error->code, c.code);
      EXPECT_FALSE(error->message.empty());
      EXPECT_EQ(error->domain, "simulated.ads");
    }
  }
}

TEST(SimulatedAdNetwork, PartialFillIsRolledFromTheSeed) {
  auto fills = [](uint64_t seed) {
    auto s = QuickSettings();
    s.interstitial_fill_rate = 0.5;
    // With jitter the 200 answers come due at different times, and the pattern is written in order
    // of arrival. It therefore reflects both the fill rolls and the delays.
    s.load_delay_jitter_seconds = 0.5;
    s.seed = seed;
    Rig rig(s);
    std::string pattern;
    for (int i = 0; i < 200; ++i) {
      rig.net.LoadInterstitialAd("u", {}, [&](auto ad, auto) { pattern += ad ? '1' : '0'; });
    }
    // Covers the longest wait, 1.0 s plus 0.5 s of jitter; the size check then shows that none of
    // the 200 loads is still open.
    rig.Advance(1.6);
    return pattern;
  };
  std::string a = fills(7);
  ASSERT_EQ(a.size(), 200u);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  long filled = std::count(a.begin(), a.end(), '1');
  // Half of 200 is 100, with a standard deviation of about 7, so the bounds are more than five
  // deviations away. The seed is fixed, so the count does not change from run to run.
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

// Loads one ad of the format and returns it.
template <typename Ad>
std::shared_ptr<Ad> LoadOne(Rig& rig, AdFormat format, const std::string& unit) {
  std::shared_ptr<Ad> out;
  // The callback refers to the local `out`, so the load has to be answered within the 1.1 s below;
  // with a longer load delay it would write to `out` after the return. A failed load leaves `out`
  // null, which callers check.
  auto cb = [&](std::shared_ptr<Ad> ad, auto) { out = ad; };
  // The branches for the other types must be discarded at compile time, because a callback for one
  // ad type does not convert to that of another.
  if constexpr (std::is_same_v<Ad, InterstitialAd>) rig.net.LoadInterstitialAd(unit, {}, cb);
  if constexpr (std::is_same_v<Ad, RewardedAd>) rig.net.LoadRewardedAd(unit, {}, cb);
  if constexpr (std::is_same_v<Ad, RewardedInterstitialAd>) {
    rig.net.LoadRewardedInterstitialAd(unit, {}, cb);
  }
  (void)format;
  rig.Advance(1.1);
  return out;
}

// Wires every event of the ad to a log of names.
void Watch(FullScreenAd& ad, std::vector<std::string>& log) {
  // The handlers keep a reference to `log`, so it must outlive the last queue run that can deliver
  // an event of this ad.
  ad.on_full_screen_content_opened.Add([&] { log.push_back("opened"); });
  ad.on_impression_recorded.Add([&] { log.push_back("impression"); });
  ad.on_paid.Add([&](const AdValue& v) {
    log.push_back("paid " + std::to_string(v.value_micros) + " " + v.currency_code);
  });
  ad.on_clicked.Add([&] { log.push_back("clicked"); });
  ad.on_full_screen_content_closed.Add([&] { log.push_back("closed"); });
  ad.on_failed_to_open_full_screen_content.Add(
      [&](const AdError& e) { log.push_back("failed " + std::to_string(e.code)); });
}

TEST(SimulatedAdNetwork, RewardedAdPaysOnlyWhenItHasRunToItsEnd) {
  struct Case {
    const char* name;
    bool headless;
    bool rewards_earned;
    double close_after;  // < 0: let the headless auto-close do it
    bool rewarded;
  };
  // The reward duration is 5 s: 4.9 lies just before it and 5.2 just after. The 30 s row goes far
  // past the 6 s auto-close, which must not act when headless is off.
  const Case cases[] = {
      {"closed early", false, true, 4.9, false},
      {"closed after the reward duration", false, true, 5.2, true},
      {"closed long after", false, true, 30, true},
      {"headless auto-close after the duration", true, true, -1, true},
      {"rewards switched off", true, false, -1, false},
  };
  for (const Case& c : cases) {
    for (bool interstitial_kind : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (interstitial_kind ? " (rewarded interstitial)" : ""));
      auto s = QuickSettings();
      s.headless = c.headless;
      s.rewards_earned = c.rewards_earned;
      Rig rig(s);
      std::shared_ptr<RewardingAd> ad;
      if (interstitial_kind) {
        ad = LoadOne<RewardedInterstitialAd>(rig, AdFormat::RewardedInterstitial, "r");
      } else {
        ad = LoadOne<RewardedAd>(rig, AdFormat::Rewarded, "r");
      }
      ASSERT_TRUE(ad);
      std::vector<std::string> log;
      Watch(*ad, log);
      int rewards = 0;
      ad->Show([&](const Reward& r) {
        rewards++;
        log.push_back("reward " + r.type);
      });
      if (c.close_after >= 0) {
        rig.Advance(c.close_after);
        ASSERT_TRUE(rig.net.ShownFullScreenAd());
        rig.net.Close();
        // The closed event reaches the log only when the queue runs, so one more frame is needed.
        rig.Frame();
      } else {
        rig.Advance(6.1);
      }
      EXPECT_FALSE(rig.net.ShownFullScreenAd());
      EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
      int micros = interstitial_kind ? 12000 : 15000;
      std::vector<std::string> expected = {"opened", "impression",
                                           "paid " + std::to_string(micros) + " USD"};
      // The reward must come before the closed event. The paid event does not depend on it: an ad
      // closed early is paid for too.
      if (c.rewarded) expected.push_back("reward coins");
      expected.push_back("closed");
      EXPECT_EQ(log, expected);
      EXPECT_FALSE(ad->CanShowAd());
    }
  }
}

TEST(SimulatedAdNetwork, ShownAdStateCountsTowardsTheReward) {
  auto s = QuickSettings();
  // Otherwise the ad would close at 6 s and the last check could not hold.
  s.headless = false;
  Rig rig(s);
  auto ad = LoadOne<RewardedAd>(rig, AdFormat::Rewarded, "r");
  ASSERT_TRUE(ad);
  EXPECT_FALSE(rig.net.ShownFullScreenAd());
  ad->Show({});
  rig.Advance(2.0);
  auto shown = rig.net.ShownFullScreenAd();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ad_id, ad->id());
  EXPECT_EQ(shown->ad_unit_id, "r");
  EXPECT_EQ(shown->format, AdFormat::Rewarded);
  EXPECT_NEAR(shown->elapsed_seconds, 2.0, 1e-6);
  EXPECT_TRUE(shown->grants_reward);
  EXPECT_DOUBLE_EQ(shown->reward_duration_seconds, 5.0);
  EXPECT_FALSE(shown->reward_earned);
  rig.Advance(3.1);
  // The earlier result is a copy, so the state has to be asked for again; 5.1 s have now passed.
  shown = rig.net.ShownFullScreenAd();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->reward_earned);
  // Without the close button the desktop ad stays up.
  rig.Advance(60);
  EXPECT_TRUE(rig.net.ShownFullScreenAd());
}

TEST(SimulatedAdNetwork, HeadlessClosesAnInterstitialAfterTheSetTime) {
  Rig rig;
  auto ad = LoadOne<InterstitialAd>(rig, AdFormat::Interstitial, "i");
  ASSERT_TRUE(ad);
  std::vector<std::string> log;
  Watch(*ad, log);
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  rig.Advance(5.9);
  ASSERT_TRUE(rig.net.ShownFullScreenAd());
  EXPECT_FALSE(rig.net.ShownFullScreenAd()->grants_reward);
  // The click comes at 5.9 s and the close at 6.0 s, so both fall in the next 0.2 s and must be
  // reported in that order.
  rig.net.Click();
  rig.Advance(0.2);
  EXPECT_FALSE(rig.net.ShownFullScreenAd());
  EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "paid 8000 USD", "clicked",
                                           "closed"}));
}

TEST(SimulatedAdNetwork, ShowFailsForAShownAdAndWhileAnotherIsUp) {
  Rig rig;
  auto first = LoadOne<InterstitialAd>(rig, AdFormat::Interstitial, "a");
  auto second = LoadOne<InterstitialAd>(rig, AdFormat::Interstitial, "b");
  ASSERT_TRUE(first && second);
  std::vector<std::string> log1, log2;
  Watch(*first, log1);
  Watch(*second, log2);
  first->Show();
  second->Show();  // another ad is up
  rig.Frame();
  EXPECT_EQ(log2, (std::vector<std::string>{"failed 4"}));
  EXPECT_TRUE(second->CanShowAd());  // a failed show leaves it loaded
  rig.Advance(6.1);
  // The auto-close has freed the screen, so this failure can only come from the ad having been
  // used up.
  first->Show();  // shown already
  rig.Frame();
  EXPECT_EQ(log1.back(), "failed 4");
}

TEST(SimulatedAdNetwork, DestroyedAdGetsNoFurtherEvents) {
  Rig rig;
  auto ad = LoadOne<InterstitialAd>(rig, AdFormat::Interstitial, "a");
  ASSERT_TRUE(ad);
  std::vector<std::string> log;
  Watch(*ad, log);
  ad->Show();
  rig.Frame();
  ad->Destroy();
  EXPECT_FALSE(ad->CanShowAd());
  // Destroy clears the screen at once, with no frame in between.
  EXPECT_FALSE(rig.net.ShownFullScreenAd());
  rig.Advance(10);
  EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "paid 8000 USD"}));

  // An ad released before its queued answers run gets none of them.
  auto other = LoadOne<InterstitialAd>(rig, AdFormat::Interstitial, "b");
  bool called = false;
  other->on_full_screen_content_opened.Add([&] { called = true; });
  other->Show();
  // Tick is called by hand, without running the queue, so that the events are waiting there when
  // the ad is released.
  rig.now += 1;
  rig.net.Tick();
  other.reset();
  rig.frames.Run();
  EXPECT_FALSE(called);
}

TEST(SimulatedAdNetwork, ConsentFlowWithARequiredForm) {
  Rig rig;
  EXPECT_EQ(rig.net.GetConsentStatus(), ConsentStatus::Unknown);
  ConsentRequestParameters p;
  p.consent_debug_settings.debug_geography = DebugGeography::EEA;
  p.consent_debug_settings.test_device_hashed_ids = {"0123456789ABCDEF0123456789ABCDEF"};
  std::vector<std::string> log;
  rig.net.UpdateConsentInfo(
      p, [&](std::optional<AdError> e) { log.push_back(e ? "update error" : "updated"); });
  rig.Advance(0.3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "updated");
  // Required means a form is waiting: it is available, and ads may not be requested until it has
  // been accepted.
  EXPECT_EQ(rig.net.GetConsentStatus(), ConsentStatus::Required);
  EXPECT_TRUE(rig.net.IsConsentFormAvailable());
  EXPECT_FALSE(rig.net.CanRequestAds());
  ASSERT_TRUE(rig.net.LastConsentParameters());
  EXPECT_EQ(rig.net.LastConsentParameters()->consent_debug_settings.test_device_hashed_ids,
            p.consent_debug_settings.test_device_hashed_ids);

  rig.net.LoadAndShowConsentFormIfRequired(
      [&](std::optional<AdError> e) { log.push_back(e ? "form error" : "form done"); });
  // The form is up by 0.5 s and stays for 1.0 s, so it is seen here and gone after the next
  // second. The callback waits for the form to end, not for it to appear.
  rig.Advance(0.5);
  EXPECT_TRUE(rig.net.ConsentFormShowing());
  EXPECT_EQ(log.size(), 1u);
  rig.Advance(1.0);
  EXPECT_FALSE(rig.net.ConsentFormShowing());
  EXPECT_EQ(log.back(), "form done");
  EXPECT_EQ(rig.net.GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(rig.net.CanRequestAds());
}

TEST(SimulatedAdNetwork, SeparateFormLoadAndShow) {
  Rig rig;
  std::vector<std::string> log;
  auto record = [&](const char* what) {
    return [&log, what](std::optional<AdError> e) {
      log.push_back(std::string(what) + (e ? " error" : " ok"));
    };
  };
  rig.net.ShowConsentForm(record("show before load"));
  rig.net.LoadConsentForm(record("load before update"));
  rig.Advance(0.3);
  rig.net.UpdateConsentInfo({}, record("update"));
  // Loading needs an answered update, and showing needs a loaded form, so 0.3 s pass after each
  // request, just over the 0.25 s answer delay. Without these waits the next step would be asked
  // for too early, like the two failing calls above.
  rig.Advance(0.3);
  rig.net.LoadConsentForm(record("load"));
  rig.Advance(0.3);
  rig.net.ShowConsentForm(record("show"));
  rig.Advance(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"show before load error", "load before update error",
                                           "update ok", "load ok", "show ok"}));
  EXPECT_EQ(rig.net.GetConsentStatus(), ConsentStatus::Obtained);
}

TEST(SimulatedAdNetwork, ConsentNotRequiredOrUnreachable) {
  {
    auto s = QuickSettings();
    s.consent_form_required = false;
    Rig rig(s);
    std::vector<std::string> log;
    rig.net.UpdateConsentInfo({}, [&](auto e) { log.push_back(e ? "error" : "ok"); });
    rig.Advance(0.3);
    EXPECT_EQ(rig.net.GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(rig.net.IsConsentFormAvailable());
    EXPECT_TRUE(rig.net.CanRequestAds());
    rig.net.LoadAndShowConsentFormIfRequired([&](auto e) { log.push_back(e ? "error" : "ok"); });
    rig.Frame();
    EXPECT_FALSE(rig.net.ConsentFormShowing());
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "ok"}));
  }
  {
    auto s = QuickSettings();
    s.network_reachable = false;
    Rig rig(s);
    EXPECT_FALSE(rig.net.IsNetworkReachable());
    std::optional<AdError> error;
    rig.net.UpdateConsentInfo({}, [&](auto e) { error = e; });
    rig.Advance(0.3);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 2);
    rig.net.SetNetworkReachable(true);
    EXPECT_TRUE(rig.net.IsNetworkReachable());
  }
}

TEST(SimulatedAdNetwork, InitializeCompletesAfterTheAnswerDelay) {
  Rig rig;
  std::optional<InitializationStatus> status;
  rig.net.Initialize([&](const InitializationStatus& s) { status = s; });
  rig.Advance(0.2);
  EXPECT_FALSE(status);
  rig.Advance(0.1);
  ASSERT_TRUE(status);
  ASSERT_EQ(status->adapters.size(), 1u);
  EXPECT_TRUE(status->adapters[0].ready);
}

TEST(SimulatedAdNetwork, BannerLoadsShowsPaysOnceAndHides) {
  Rig rig;
  auto view = rig.net.CreateBannerView("top", AdSize::CurrentOrientationAnchoredAdaptive(360),
                                       BannerPosition::Top);
  std::vector<std::string> log;
  view->on_loaded.Add([&] { log.push_back("loaded"); });
  view->on_load_failed.Add([&](const AdError& e) { log.push_back("failed " + e.Joined()); });
  view->on_paid.Add(
      [&](const AdValue& v) { log.push_back("paid " + std::to_string(v.value_micros)); });
  view->on_full_screen_content_opened.Add([&] { log.push_back("opened"); });
  view->on_full_screen_content_closed.Add([&] { log.push_back("closed"); });

  ASSERT_EQ(rig.net.Banners().size(), 1u);
  EXPECT_EQ(rig.net.Banners()[0].size.height, 50);
  view->LoadAd({});
  rig.net.ClickBanner(view->id());  // not loaded: nothing
  rig.Advance(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(rig.net.Banners()[0].loaded);
  // Loading alone neither shows the banner nor pays; the log so far holds only "loaded".
  EXPECT_FALSE(rig.net.Banners()[0].visible);

  view->Show();
  rig.Frame();
  // Hiding and showing again must not pay a second time, so a single "paid 400" is expected.
  view->Hide();
  view->Show();
  rig.Frame();
  EXPECT_TRUE(rig.net.Banners()[0].visible);
  rig.net.ClickBanner(view->id());
  rig.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "paid 400", "opened", "closed"}));

  view->Destroy();
  EXPECT_TRUE(rig.net.Banners().empty());
}

TEST(SimulatedAdNetwork, BannerOfAFailingUnitReportsCodeMessageAndDomain) {
  auto s = QuickSettings();
  s.failing_unit_ids = {"bottom-hf"};
  Rig rig(s);
  auto view =
      rig.net.CreateBannerView("bottom-hf", AdSize::MediumRectangle(), BannerPosition::Bottom);
  std::optional<AdError> error;
  view->on_load_failed.Add([&](const AdError& e) { error = e; });
  view->Show();  // shown before loading: paid never comes for a failed load
  bool paid = false;
  view->on_paid.Add([&](const AdValue&) { paid = true; });
  view->LoadAd({});
  rig.Advance(1.1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Joined(), "1_The ad unit bottom-hf is set to fail_simulated.ads");
  EXPECT_FALSE(paid);
  // The view stays listed after the failed load, marked as not loaded.
  EXPECT_FALSE(rig.net.Banners()[0].loaded);
  EXPECT_EQ(view->GetResponseInfo(), "");
}

TEST(SimulatedAdNetwork, StopsCleanlyWithWorkPending) {
  // Declared outside the inner block so that the queue outlives the network and can be run after
  // it is gone.
  auto frames = std::make_unique<FrameQueue>();
  double now = 0;
  {
    SimulatedAdNetwork net(
        QuickSettings(), [&] { return now; }, frames->Post());
    net.LoadInterstitialAd("a", {}, [](auto, auto) {});
    // Half of the load delay, so the load is still open when the network is destroyed.
    now = 0.5;
    net.Tick();
  }
  frames->Run();  // nothing due was posted; nothing runs after the network is gone
  EXPECT_EQ(frames->Pending(), 0u);
}

}  // namespace
}  // namespace platform
