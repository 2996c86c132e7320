/*
 * Plays the part of an ad network without any real one: loads, consent updates, shows, rewards and
 * banner payments become queued work with a due time on a caller-supplied clock. Calls on
 * SimulatedAdNetwork forward to Impl, which puts the work in one queue under one mutex. Time moves
 * only through Tick, which wakes a worker thread, lets it run what is due in order, and waits
 * until the results have gone to the post function. User callbacks and ad events are therefore run
 * by whatever the post function does with them, not by the call that asked for them. Without
 * further ticks, requests stay pending.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/log/log.h"
#include "engine/random/random.h"

namespace platform {
namespace {

constexpr const char* kDomain = "simulated.ads";
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;
constexpr int kInvalidRequest = 1;
constexpr int kShowError = 4;
constexpr int kFormError = 5;

AdError Error(int code, std::string message) { return AdError{code, std::move(message), kDomain}; }

}  // namespace

// Everything mutable here is guarded by mu_, which is not recursive. Methods ending in Locked
// expect the caller to hold it. Queue items run with it held and may use `this`, because Stop
// joins the worker before the object goes. Closures passed to Deliver run later without the lock,
// so they must not touch members directly.
class SimulatedAdNetwork::Impl : public AdBackend, public std::enable_shared_from_this<Impl> {
 public:
  // The worker starts in the body, not in the initializer list, because several members it uses
  // (the queue, stop_, the outbox) are declared after worker_ and would not be constructed yet.
  Impl(const SimulatedNetworkSettings& settings, Clock clock, PostFunction post)
      : s_(settings), clock_(std::move(clock)), core_(std::move(post)), rng_(settings.seed) {
    reachable_ = s_.network_reachable;
    now_ = ReadClock();
    worker_ = std::thread([this] { Run(); });
  }

  // The flag is set under the lock so that the worker cannot miss it between testing its condition
  // and going to sleep. Both condition variables are notified: one wakes the worker, the other
  // frees a Tick still waiting for it. Work that is still queued is dropped unanswered.
  void Stop() {
    {
      std::lock_guard<std::mutex> l(mu_);
      stop_ = true;
    }
    work_cv_.notify_all();
    done_cv_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  // --- frame thread -------------------------------------------------------

  void Tick() {
    // The clock is read before locking, and now_ only moves forward, so a clock that steps back
    // does not undo time already reached. If nothing is due the worker is not woken at all.
    double t = ReadClock();
    std::unique_lock<std::mutex> l(mu_);
    if (t > now_) now_ = t;
    if (!HasDueLocked()) return;
    tick_requested_ = true;
    work_cv_.notify_one();
    // Blocks the frame until the worker has run the due items and called the post function for
    // their results. This makes the outcome of a tick independent of thread scheduling.
    done_cv_.wait(l, [&] { return stop_ || !tick_requested_; });
  }

  void Initialize(std::function<void(const InitializationStatus&)> on_complete) {
    std::lock_guard<std::mutex> l(mu_);
    ScheduleLocked(ReadClock() + s_.answer_delay_seconds, [this, cb = std::move(on_complete)] {
      // Reachability is read when the answer falls due, not when Initialize was called, so a
      // network change during the delay shows up in the status.
      InitializationStatus status;
      status.adapters.push_back(
          {"simulated", reachable_, reachable_ ? "Ready" : "No network connection"});
      Deliver([cb, status] {
        if (cb) cb(status);
      });
    });
  }

  template <typename Ad>
  void Load(AdFormat format, const std::string& unit, LoadCallback<Ad> on_done) {
    std::lock_guard<std::mutex> l(mu_);
    // The outcome is decided at request time, unlike the one for Initialize: losing the network
    // during the delay does not fail a load that has already been rolled. The random draws also
    // happen in the order of the requests, not of their answers.
    std::optional<AdError> error = RollLoadLocked(format, unit);
    double due = ReadClock() + LoadDelayLocked();
    uint64_t id = ++last_id_;
    std::weak_ptr<Impl> self = weak_from_this();
    ScheduleLocked(due, [this, self, id, format, unit, error, cb = std::move(on_done)] {
      // Runs outside the lock and perhaps after the network is gone, so it holds a weak pointer
      // and does nothing if that has expired. The ad object is created here, not on the worker.
      Deliver([self, id, format, unit, error, cb] {
        auto impl = self.lock();
        if (!impl) return;
        if (error) {
          if (cb) cb(nullptr, error);
          return;
        }
        auto ad = std::make_shared<Ad>(std::weak_ptr<AdBackend>(impl), id, unit);
        {
          // The ad is registered before the callback, so that a callback which shows it at once
          // finds it in ads_. The lock is released first because ShowAd and CanShowAd take the
          // same mutex.
          std::lock_guard<std::mutex> l2(impl->mu_);
          impl->ads_[id] = AdState{format, unit, ad, Phase::Loaded};
        }
        if (cb) cb(ad, std::nullopt);
      });
    });
  }

  std::shared_ptr<BannerView> CreateBanner(const std::string& unit, AdSize size,
                                           BannerPosition position) {
    std::lock_guard<std::mutex> l(mu_);
    uint64_t id = ++last_id_;
    auto view = std::make_shared<BannerView>(weak_from_this(), id, unit, size, position);
    // The record holds only a weak reference, so the returned pointer is what keeps the view
    // alive. The view starts neither loaded nor visible as far as the calls here go; LoadBanner
    // and ShowBanner find the record by its id.
    BannerRecord& b = banners_[id];
    b.view = view;
    b.state.id = id;
    b.state.ad_unit_id = unit;
    b.state.size = size;
    b.state.position = position;
    return view;
  }

  void UpdateConsentInfo(const ConsentRequestParameters& p, AdErrorCallback cb) {
    std::lock_guard<std::mutex> l(mu_);
    last_consent_ = p;
    ScheduleLocked(ReadClock() + s_.answer_delay_seconds, [this, cb = std::move(cb)] {
      // Without a network the status stays as it was and only the error is reported. Otherwise a
      // setting that needs no form gives NotRequired, and one that does gives Required, except
      // that consent already obtained is kept and not asked for again.
      std::optional<AdError> error;
      if (!reachable_) {
        error = Error(kNetworkError, "Consent information could not be updated: no network");
      } else if (!s_.consent_form_required) {
        consent_status_ = ConsentStatus::NotRequired;
      } else if (consent_status_ != ConsentStatus::Obtained) {
        consent_status_ = ConsentStatus::Required;
      }
      DeliverError(cb, error);
    });
  }

  void LoadConsentForm(AdErrorCallback cb) {
    std::lock_guard<std::mutex> l(mu_);
    ScheduleLocked(ReadClock() + s_.answer_delay_seconds, [this, cb = std::move(cb)] {
      std::optional<AdError> error;
      if (!FormAvailableLocked()) {
        error = Error(kFormError, "No consent form is available");
      } else {
        form_loaded_ = true;
      }
      DeliverError(cb, error);
    });
  }

  void ShowConsentForm(AdErrorCallback cb) {
    std::lock_guard<std::mutex> l(mu_);
    // A form must have been loaded and must not be on screen already. The failure still goes
    // through the queue with a due time of now, so the callback is not run from inside this call.
    if (!form_loaded_ || form_showing_) {
      ScheduleLocked(ReadClock(), [this, cb = std::move(cb)] {
        DeliverError(cb, Error(kFormError, "The consent form is not loaded"));
      });
      return;
    }
    form_showing_ = true;
    ScheduleLocked(ReadClock() + s_.consent_form_seconds, [this, cb = std::move(cb)] {
      // Accepting also clears form_loaded_, so each loaded form can be shown once; showing another
      // needs a new LoadConsentForm.
      AcceptFormLocked();
      DeliverError(cb, std::nullopt);
    });
  }

  void LoadAndShowConsentFormIfRequired(AdErrorCallback cb) {
    std::lock_guard<std::mutex> l(mu_);
    double t = ReadClock();
    // Any status other than Required, including Unknown before the first update, completes without
    // an error and without a form.
    if (consent_status_ != ConsentStatus::Required) {
      ScheduleLocked(t, [this, cb = std::move(cb)] { DeliverError(cb, std::nullopt); });
      return;
    }
    // Both steps are queued up front. With an answer delay of 0.5 and a form time of 3, a call at
    // 10 puts the form up at 10.5 and accepts it at 13.5. If the form time is 0 both fall due
    // together, and the scheduling order still puts showing before accepting.
    ScheduleLocked(t + s_.answer_delay_seconds, [this] { form_showing_ = true; });
    ScheduleLocked(t + s_.answer_delay_seconds + s_.consent_form_seconds,
                   [this, cb = std::move(cb)] {
                     AcceptFormLocked();
                     DeliverError(cb, std::nullopt);
                   });
  }

  bool IsConsentFormAvailable() const {
    std::lock_guard<std::mutex> l(mu_);
    return FormAvailableLocked();
  }
  ConsentStatus GetConsentStatus() const {
    std::lock_guard<std::mutex> l(mu_);
    return consent_status_;
  }
  bool CanRequestAds() const {
    std::lock_guard<std::mutex> l(mu_);
    return consent_status_ == ConsentStatus::Obtained ||
           consent_status_ == ConsentStatus::NotRequired;
  }
  bool ConsentFormShowing() const {
    std::lock_guard<std::mutex> l(mu_);
    return form_showing_;
  }
  std::optional<ConsentRequestParameters> LastConsentParameters() const {
    std::lock_guard<std::mutex> l(mu_);
    return last_consent_;
  }
  bool IsNetworkReachable() const {
    std::lock_guard<std::mutex> l(mu_);
    return reachable_;
  }
  void SetNetworkReachable(bool reachable) {
    std::lock_guard<std::mutex> l(mu_);
    reachable_ = reachable;
  }

  std::optional<ShownAd> ShownFullScreenAd() const {
    std::lock_guard<std::mutex> l(mu_);
    if (!showing_) return std::nullopt;
    auto it = ads_.find(showing_->ad);
    if (it == ads_.end()) return std::nullopt;
    ShownAd shown;
    shown.ad_id = showing_->ad;
    shown.format = it->second.format;
    shown.ad_unit_id = it->second.unit;
    // Clamped at zero, since the clock is supplied from outside and may read earlier than the
    // start of the show.
    shown.elapsed_seconds = std::max(0.0, ReadClock() - showing_->start);
    shown.grants_reward = GrantsRewardLocked(it->second.format);
    shown.reward_duration_seconds = s_.reward_duration_seconds;
    shown.reward_earned = showing_->reward_earned;
    return shown;
  }

  void Close() {
    std::lock_guard<std::mutex> l(mu_);
    if (showing_) CloseShowingLocked(ReadClock());
  }

  void Click() {
    std::lock_guard<std::mutex> l(mu_);
    if (!showing_) return;
    auto it = ads_.find(showing_->ad);
    if (it == ads_.end()) return;
    auto ad = it->second.ad;
    ScheduleLocked(ReadClock(),
                   [this, ad] { DeliverToAd(ad, [](FullScreenAd& a) { a.on_clicked(); }); });
  }

  std::vector<BannerState> Banners() const {
    std::lock_guard<std::mutex> l(mu_);
    std::vector<BannerState> out;
    for (const auto& [id, b] : banners_) out.push_back(b.state);
    return out;
  }

  void ClickBanner(uint64_t id) {
    std::lock_guard<std::mutex> l(mu_);
    auto it = banners_.find(id);
    // A banner that is not both loaded and visible cannot be clicked, and the call is ignored.
    // Otherwise the opened and closed events are delivered back to back from one item.
    if (it == banners_.end() || !it->second.state.loaded || !it->second.state.visible) return;
    auto view = it->second.view;
    ScheduleLocked(ReadClock(), [this, view] {
      DeliverToBanner(view, [](BannerView& v) { v.on_full_screen_content_opened(); });
      DeliverToBanner(view, [](BannerView& v) { v.on_full_screen_content_closed(); });
    });
  }

  // --- AdBackend (frame thread) ---------------------------------------------

  bool CanShowAd(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.phase == Phase::Loaded;
  }

  // The `rewarded` argument is not used; whether a reward is due follows from the format stored at
  // load. An unknown id is ignored without an event, while a known ad that cannot be shown gets a
  // failure event.
  void ShowAd(uint64_t id, bool /*rewarded*/) override {
    std::lock_guard<std::mutex> l(mu_);
    double t = ReadClock();
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    AdState& ad = it->second;
    std::weak_ptr<FullScreenAd> weak = ad.ad;
    // Two rules are kept here: an ad is shown at most once, and only one full-screen ad is up at a
    // time. The phase is tested first, so showing the ad that is currently on screen again reports
    // it as already shown.
    if (ad.phase != Phase::Loaded || showing_) {
      AdError error = ad.phase != Phase::Loaded
                          ? Error(kShowError, "The ad has already been shown")
                          : Error(kShowError, "Another full-screen ad is on screen");
      ScheduleLocked(t, [this, weak, error] {
        DeliverToAd(weak,
                    [error](FullScreenAd& a) { a.on_failed_to_open_full_screen_content(error); });
      });
      return;
    }
    ad.phase = Phase::Showing;
    // The show number ties the timed items below to this one show. If the ad is closed or
    // destroyed early, they still come up in the queue, but find showing_ empty or holding another
    // number and do nothing.
    uint64_t show = ++last_show_;
    showing_ = Showing{id, t, show, false};
    AdValue value{s_.currency_code, ValueMicros(ad.format), AdValuePrecision::Estimated};
    ScheduleLocked(t, [this, weak, value] {
      DeliverToAd(weak, [](FullScreenAd& a) { a.on_full_screen_content_opened(); });
      DeliverToAd(weak, [](FullScreenAd& a) { a.on_impression_recorded(); });
      DeliverToAd(weak, [value](FullScreenAd& a) { a.on_paid(value); });
    });
    if (GrantsRewardLocked(ad.format)) {
      double due = t + s_.reward_duration_seconds;
      // Passes the due time on instead of the current time, so that a late tick keeps the order.
      // For a show at 10 with a reward after 5 and an automatic close after 8, a single tick at
      // 100 still delivers the reward queued for 15 before the close at 18.
      ScheduleLocked(due, [this, show, due] {
        if (showing_ && showing_->show == show && !showing_->reward_earned) EarnRewardLocked(due);
      });
    }
    if (s_.headless) {
      double due = t + s_.headless_auto_close_seconds;
      ScheduleLocked(due, [this, show, due] {
        if (showing_ && showing_->show == show) CloseShowingLocked(due);
      });
    }
  }

  void DestroyAd(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    // Destroying the ad on screen frees the screen for the next one without scheduling a closed
    // event.
    if (showing_ && showing_->ad == id) showing_.reset();
    ads_.erase(id);
  }

  std::string AdResponseInfo(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return {};
    return std::string("simulated ad network: ") + AdFormatName(it->second.format) + " ad " +
           std::to_string(id) + " for unit " + it->second.unit;
  }

  void LoadBanner(uint64_t id, const AdRequest&) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    BannerRecord& b = it->second;
    std::optional<AdError> error = RollLoadLocked(AdFormat::Banner, b.state.ad_unit_id);
    // Each load takes a new number, and an answer whose number is no longer current is dropped. If
    // a second load starts before the first has answered, the first reports neither success nor
    // failure, even if it falls due later.
    uint64_t load = ++b.load;
    b.state.loading = true;
    ScheduleLocked(ReadClock() + LoadDelayLocked(), [this, id, load, error] {
      auto found = banners_.find(id);
      if (found == banners_.end() || found->second.load != load) return;
      BannerRecord& rec = found->second;
      rec.state.loading = false;
      rec.state.loaded = !error;
      // Every answered load makes the banner payable afresh. A banner that is visible when it
      // loads pays right after its loaded event; a hidden one waits for ShowBanner.
      rec.paid_for_load = false;
      if (error) {
        DeliverToBanner(rec.view, [e = *error](BannerView& v) { v.on_load_failed(e); });
        return;
      }
      DeliverToBanner(rec.view, [](BannerView& v) { v.on_loaded(); });
      if (rec.state.visible) PayBannerLocked(rec);
    });
  }

  void ShowBanner(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    it->second.state.visible = true;
    if (it->second.state.loaded && !it->second.paid_for_load) {
      ScheduleLocked(ReadClock(), [this, id] {
        // The banner is looked up again because it may have been hidden or destroyed since the
        // call. Two ShowBanner calls before a tick can queue this twice, but PayBannerLocked lets
        // only the first one pay.
        auto found = banners_.find(id);
        if (found != banners_.end() && found->second.state.visible) PayBannerLocked(found->second);
      });
    }
  }

  void HideBanner(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = banners_.find(id);
    if (it != banners_.end()) it->second.state.visible = false;
  }

  void DestroyBanner(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    banners_.erase(id);
  }

  std::string BannerResponseInfo(uint64_t id) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = banners_.find(id);
    if (it == banners_.end() || !it->second.state.loaded) return {};
    return "simulated ad network: banner " + std::to_string(id) + " for unit " +
           it->second.state.ad_unit_id;
  }

 private:
  enum class Phase { Loaded, Showing, Shown };
  struct AdState {
    AdFormat format;
    std::string unit;
    std::weak_ptr<FullScreenAd> ad;
    Phase phase;
  };
  struct Showing {
    uint64_t ad;
    double start;
    uint64_t show;
    bool reward_earned;
  };
  struct BannerRecord {
    std::weak_ptr<BannerView> view;
    BannerState state;
    uint64_t load = 0;
    bool paid_for_load = false;
  };
  using Item = std::function<void()>;

  // Without a clock, time stands at 0, so only work scheduled without a delay can fall due.
  double ReadClock() const { return clock_ ? clock_() : 0.0; }

  // Items run on the worker, under the lock, in order of due time and then of
  // scheduling.
  void ScheduleLocked(double due, Item item) {
    // The sequence number makes each key unique and keeps items with equal due times in the order
    // they were scheduled. Items may call this while they run; the new work joins the same pass if
    // it is already due.
    queue_.emplace(Key{due, ++last_seq_}, std::move(item));
  }
  bool HasDueLocked() const { return !queue_.empty() && queue_.begin()->first.due <= now_; }
  // From a worker item: hand `fn` to the post function once the batch is done.
  void Deliver(std::function<void()> fn) { outbox_.push_back(std::move(fn)); }
  void DeliverToAd(const std::weak_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fn) {
    Deliver(AdClientCore::ForAd(ad, std::move(fn)));
  }
  void DeliverToBanner(const std::weak_ptr<BannerView>& view, std::function<void(BannerView&)> fn) {
    Deliver(AdClientCore::ForBanner(view, std::move(fn)));
  }
  void DeliverError(const AdErrorCallback& cb, std::optional<AdError> error) {
    Deliver([cb, error] {
      if (cb) cb(error);
    });
  }

  void Run() {
    std::unique_lock<std::mutex> l(mu_);
    while (true) {
      work_cv_.wait(l, [&] { return stop_ || tick_requested_; });
      if (stop_) break;
      while (HasDueLocked()) {
        auto it = queue_.begin();
        Item item = std::move(it->second);
        // Taken out of the queue before it runs, since the item may schedule more work, which
        // could then sort ahead of it.
        queue_.erase(it);
        item();
      }
      auto out = std::move(outbox_);
      outbox_.clear();
      // The post function is called without the lock because it may run closures at once, and
      // those can call back into methods that take the mutex.
      l.unlock();
      for (auto& fn : out) core_.Post(std::move(fn));
      // Cleared before locking again: destroying a closure can run destructors of what it
      // captured, and one that called back into this object would block on the mutex.
      out.clear();
      l.lock();
      // Posted closures may have scheduled more due work (a post function that
      // runs closures at once); keep going until nothing is due.
      if (!HasDueLocked()) {
        // Cleared only when nothing is left to do. While it stays set, the wait at the top of the
        // loop falls straight through to the next pass, and Tick goes on waiting.
        tick_requested_ = false;
        done_cv_.notify_all();
      }
    }
  }

  std::optional<AdError> RollLoadLocked(AdFormat format, const std::string& unit) {
    // The checks run from the most general cause to the most specific, so an unreachable network
    // hides a bad unit id. None of these early failures uses up a random number.
    if (!reachable_) return Error(kNetworkError, "No network connection");
    if (unit.empty()) return Error(kInvalidRequest, "The ad-unit id is empty");
    if (std::find(s_.failing_unit_ids.begin(), s_.failing_unit_ids.end(), unit) !=
        s_.failing_unit_ids.end()) {
      return Error(kInvalidRequest, "The ad unit " + unit + " is set to fail");
    }
    double fill = format == AdFormat::Interstitial           ? s_.interstitial_fill_rate
                  : format == AdFormat::Rewarded             ? s_.rewarded_fill_rate
                  : format == AdFormat::RewardedInterstitial ? s_.rewarded_interstitial_fill_rate
                                                             : s_.banner_fill_rate;
    // A full rate always fills and an empty one never does, whatever the roll.
    bool filled = fill >= 1.0 || (fill > 0.0 && rng_.Value() < fill);
    if (!filled) return Error(kNoFill, "No fill");
    return std::nullopt;
  }

  double LoadDelayLocked() {
    // Jitter only ever lengthens the delay: with a delay of 1, a jitter of 0.5 and a roll of 0.4,
    // the load takes 1.2. A jitter of zero makes no draw.
    double jitter =
        s_.load_delay_jitter_seconds > 0 ? rng_.Value() * s_.load_delay_jitter_seconds : 0.0;
    return s_.load_delay_seconds + jitter;
  }

  int64_t ValueMicros(AdFormat format) const {
    switch (format) {
      case AdFormat::Interstitial:
        return s_.interstitial_value_micros;
      case AdFormat::Rewarded:
        return s_.rewarded_value_micros;
      case AdFormat::RewardedInterstitial:
        return s_.rewarded_interstitial_value_micros;
      case AdFormat::Banner:
        break;
    }
    return s_.banner_value_micros;
  }

  bool GrantsRewardLocked(AdFormat format) const {
    return s_.rewards_earned &&
           (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial);
  }

  bool FormAvailableLocked() const {
    // The status starts as Unknown, so a consent update must have succeeded before a form can be
    // loaded. The form stays available after consent was obtained.
    return s_.consent_form_required && consent_status_ != ConsentStatus::Unknown &&
           consent_status_ != ConsentStatus::NotRequired;
  }

  void AcceptFormLocked() {
    form_showing_ = false;
    form_loaded_ = false;
    consent_status_ = ConsentStatus::Obtained;
  }

  // Pays the reward of the ad on screen; delivered after everything due
  // before time `t`.
  void EarnRewardLocked(double t) {
    // Set before the delivery is queued, so that the timer and a close cannot both pay for the
    // same show.
    showing_->reward_earned = true;
    auto it = ads_.find(showing_->ad);
    if (it == ads_.end()) return;
    auto ad = it->second.ad;
    Reward reward{s_.reward_type, s_.reward_amount};
    ScheduleLocked(t, [this, ad, reward] {
      DeliverToAd(ad, [reward](FullScreenAd& a) { AdClientCore::CallReward(a, reward); });
    });
  }

  // Takes the ad off screen at time `t`. An ad that has run its full reward
  // duration pays first, if it has not yet.
  void CloseShowingLocked(double t) {
    // The caller must make sure that showing_ is set.
    auto it = ads_.find(showing_->ad);
    if (it != ads_.end()) {
      if (GrantsRewardLocked(it->second.format) && !showing_->reward_earned &&
          t - showing_->start >= s_.reward_duration_seconds) {
        EarnRewardLocked(t);
      }
      it->second.phase = Phase::Shown;
      auto ad = it->second.ad;
      ScheduleLocked(t, [this, ad] {
        DeliverToAd(ad, [](FullScreenAd& a) { a.on_full_screen_content_closed(); });
      });
    }
    showing_.reset();
  }

  void PayBannerLocked(BannerRecord& b) {
    if (b.paid_for_load) return;
    b.paid_for_load = true;
    AdValue value{s_.currency_code, s_.banner_value_micros, AdValuePrecision::Estimated};
    DeliverToBanner(b.view, [value](BannerView& v) { v.on_paid(value); });
  }

  struct Key {
    double due;
    uint64_t seq;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };

  const SimulatedNetworkSettings s_;
  Clock clock_;
  AdClientCore core_;
  engine::RandomSource rng_;

  mutable std::mutex mu_;
  // work_cv_ wakes the worker for a tick or a stop; done_cv_ tells Tick that the worker has
  // finished.
  std::condition_variable work_cv_, done_cv_;
  std::thread worker_;
  bool stop_ = false;
  bool tick_requested_ = false;
  // The time of the latest tick, which decides what is due. It stands still while the worker runs,
  // whereas new due times are computed from the live clock.
  double now_ = 0;
  std::multimap<Key, Item> queue_;
  // Results gathered by the items of one pass, posted in this order once the lock is released.
  std::vector<std::function<void()>> outbox_;
  uint64_t last_seq_ = 0;
  // Shared by ads and banners, so an id is never used for both.
  uint64_t last_id_ = 0;
  uint64_t last_show_ = 0;

  bool reachable_ = true;
  ConsentStatus consent_status_ = ConsentStatus::Unknown;
  bool form_loaded_ = false;
  bool form_showing_ = false;
  std::optional<ConsentRequestParameters> last_consent_;
  std::map<uint64_t, AdState> ads_;
  std::optional<Showing> showing_;
  std::map<uint64_t, BannerRecord> banners_;
};

// --- SimulatedAdNetwork -------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedNetworkSettings settings, Clock clock,
                                       PostFunction post)
    : settings_(std::move(settings)) {
  if (!clock) engine::Log::Error("SimulatedAdNetwork: no clock given; it will never answer");
  if (!post) engine::Log::Error("SimulatedAdNetwork: no post function given; answers are lost");
  // Must be owned by a shared_ptr, because ads, banners and delivered closures get weak references
  // to it through weak_from_this.
  impl_ = std::make_shared<Impl>(settings_, std::move(clock), std::move(post));
}

// Stops the worker explicitly instead of leaving it to the destruction of Impl, since a closure
// that is running may hold a shared reference for a while, and a std::thread must be joined before
// it is destroyed.
SimulatedAdNetwork::~SimulatedAdNetwork() { impl_->Stop(); }

void SimulatedAdNetwork::Tick() { impl_->Tick(); }

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> on_complete) {
  impl_->Initialize(std::move(on_complete));
}
void SimulatedAdNetwork::LoadInterstitialAd(const std::string& ad_unit_id, const AdRequest&,
                                            LoadCallback<InterstitialAd> on_done) {
  impl_->Load<InterstitialAd>(AdFormat::Interstitial, ad_unit_id, std::move(on_done));
}
void SimulatedAdNetwork::LoadRewardedAd(const std::string& ad_unit_id, const AdRequest&,
                                        LoadCallback<RewardedAd> on_done) {
  impl_->Load<RewardedAd>(AdFormat::Rewarded, ad_unit_id, std::move(on_done));
}
void SimulatedAdNetwork::LoadRewardedInterstitialAd(const std::string& ad_unit_id, const AdRequest&,
                                                    LoadCallback<RewardedInterstitialAd> on_done) {
  impl_->Load<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, ad_unit_id,
                                      std::move(on_done));
}
std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& ad_unit_id,
                                                                 AdSize size,
                                                                 BannerPosition position) {
  return impl_->CreateBanner(ad_unit_id, size, position);
}

void SimulatedAdNetwork::UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                           AdErrorCallback on_done) {
  impl_->UpdateConsentInfo(parameters, std::move(on_done));
}
bool SimulatedAdNetwork::IsConsentFormAvailable() const { return impl_->IsConsentFormAvailable(); }
ConsentStatus SimulatedAdNetwork::GetConsentStatus() const { return impl_->GetConsentStatus(); }
bool SimulatedAdNetwork::CanRequestAds() const { return impl_->CanRequestAds(); }
void SimulatedAdNetwork::LoadConsentForm(AdErrorCallback on_done) {
  impl_->LoadConsentForm(std::move(on_done));
}
void SimulatedAdNetwork::ShowConsentForm(AdErrorCallback on_done) {
  impl_->ShowConsentForm(std::move(on_done));
}
void SimulatedAdNetwork::LoadAndShowConsentFormIfRequired(AdErrorCallback on_done) {
  impl_->LoadAndShowConsentFormIfRequired(std::move(on_done));
}

bool SimulatedAdNetwork::IsNetworkReachable() const { return impl_->IsNetworkReachable(); }
void SimulatedAdNetwork::SetNetworkReachable(bool reachable) {
  impl_->SetNetworkReachable(reachable);
}

std::optional<SimulatedAdNetwork::ShownAd> SimulatedAdNetwork::ShownFullScreenAd() const {
  return impl_->ShownFullScreenAd();
}
void SimulatedAdNetwork::Close() { impl_->Close(); }
void SimulatedAdNetwork::Click() { impl_->Click(); }
std::vector<SimulatedAdNetwork::BannerState> SimulatedAdNetwork::Banners() const {
  return impl_->Banners();
}
void SimulatedAdNetwork::ClickBanner(uint64_t banner_id) { impl_->ClickBanner(banner_id); }
bool SimulatedAdNetwork::ConsentFormShowing() const { return impl_->ConsentFormShowing(); }
std::optional<ConsentRequestParameters> SimulatedAdNetwork::LastConsentParameters() const {
  return impl_->LastConsentParameters();
}

}  // namespace platform
