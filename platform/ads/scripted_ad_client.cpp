/*
 * Stands in for a real ad client in tests: it logs the calls made to it and holds their callbacks
 * until the test decides the answer. Requests wait in queues inside Impl, and methods such as
 * FinishLoad or CompleteConsentUpdate take one out and post its callback. A successful load
 * creates the ad on delivery and registers it; ShowAd then makes it the ad on screen, which
 * OpenAd, EarnReward, CloseAd and similar methods act on. Shared state is touched under one mutex
 * through WithLock, and callbacks are posted after it is released. Steps therefore have an order:
 * answering before the request, or sending a show event before ShowAd, returns false.
 */
#include "platform/ads/scripted_ad_client.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace platform {
namespace {

// The text ends up in the detail recorded by UpdateConsentInfo, so changing it changes what
// CallTexts returns. The final return also covers values outside the enum.
const char* GeographyName(DebugGeography g) {
  switch (g) {
    case DebugGeography::EEA:
      return "EEA";
    case DebugGeography::NotEEA:
      return "not_EEA";
    case DebugGeography::Disabled:
      break;
  }
  return "disabled";
}

const char* SizeName(AdSize::Kind kind) {
  switch (kind) {
    case AdSize::Kind::MediumRectangle:
      return "medium_rectangle";
    case AdSize::Kind::AnchoredAdaptive:
      return "anchored_adaptive";
    case AdSize::Kind::Banner:
      break;
  }
  return "banner";
}

// Gives the name under which AddLoad records a request, matching the public method that was
// called. Banner loads do not pass through here; LoadBanner records them itself.
const char* LoadMethod(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "LoadInterstitialAd";
    case AdFormat::Rewarded:
      return "LoadRewardedAd";
    case AdFormat::RewardedInterstitial:
      return "LoadRewardedInterstitialAd";
    case AdFormat::Banner:
      break;
  }
  return "LoadAd";
}

}  // namespace

// Empty parts are left out: a rewarded show of "TEST-rewarded-hf" reads "Show(TEST-rewarded-hf)
// with reward callback", while Initialize is just "Initialize".
std::string ScriptedAdClient::Call::ToString() const {
  std::string s = method;
  if (!ad_unit_id.empty()) s += "(" + ad_unit_id + ")";
  if (!detail.empty()) s += " " + detail;
  return s;
}

// Must be owned by a shared_ptr: AddLoad takes a weak pointer to it, and ads and banner views get
// one as their backend. They can thus outlive the client without keeping it alive.
class ScriptedAdClient::Impl : public AdBackend, public std::enable_shared_from_this<Impl> {
 public:
  explicit Impl(PostFunction post) : core_(std::move(post)) {}

  using Outbox = std::vector<std::function<void()>>;

  // Runs `fn` under the lock, then posts what it collected.
  template <typename F>
  auto WithLock(F&& fn) const {
    // Callbacks are collected here and posted only after the unlock, because a delivered load
    // answer takes the same lock again. The mutex is not recursive, so `fn` must not call WithLock
    // itself.
    Outbox out;
    std::unique_lock<std::mutex> l(mu_);
    // A void result cannot be stored in a variable, hence the two branches.
    if constexpr (std::is_void_v<decltype(fn(out))>) {
      fn(out);
      l.unlock();
      PostAll(out);
    } else {
      // Plain auto makes this a value, so no reference to guarded state leaves the lock.
      auto result = fn(out);
      l.unlock();
      PostAll(out);
      return result;
    }
  }
  void PostAll(Outbox& out) const {
    for (auto& f : out) core_.Post(std::move(f));
  }

  // Does not lock, so call it from inside WithLock. It is const so that query methods can be
  // logged too.
  void Record(std::string method, std::string unit = {}, std::string detail = {}) const {
    calls_.push_back({std::move(method), std::move(unit), std::move(detail)});
  }

  // --- AdBackend --------------------------------------------------------------
  bool CanShowAd(uint64_t id) override {
    return WithLock([&](Outbox&) {
      auto it = ads_.find(id);
      // An id that is not registered, or was already destroyed or released, answers false and
      // leaves no entry in the log.
      if (it == ads_.end()) return false;
      Record("CanShowAd", it->second.unit);
      // An answer set by SetCanShow wins over the ad's own state and applies to each ad of that
      // unit, even one already shown. Without it, an ad can be shown once.
      auto forced = can_show_.find(it->second.unit);
      if (forced != can_show_.end()) return forced->second;
      return !it->second.shown;
    });
  }
  // Only notes that the ad is on screen; no event follows by itself. The test sends them with
  // OpenAd, RecordImpression, CloseAd and the like.
  void ShowAd(uint64_t id, bool rewarded) override {
    WithLock([&](Outbox&) {
      auto it = ads_.find(id);
      if (it == ads_.end()) return;
      Record("Show", it->second.unit, rewarded ? "with reward callback" : "");
      // Never reset, so CanShowAd stays false after the ad closes unless an answer is forced.
      it->second.shown = true;
      showing_ = id;
    });
  }
  void DestroyAd(uint64_t id) override {
    WithLock([&](Outbox&) {
      auto it = ads_.find(id);
      if (it == ads_.end()) return;
      Record("Destroy", it->second.unit);
      Forget(id);
    });
  }
  // Drops the record like DestroyAd but logs nothing, so a release does not show up in the
  // recorded calls.
  void ReleaseAd(uint64_t id) override {
    WithLock([&](Outbox&) { Forget(id); });
  }
  std::string AdResponseInfo(uint64_t id) override {
    // The return type is spelled out because `{}` in the early return gives the compiler nothing
    // to deduce from.
    return WithLock([&](Outbox&) -> std::string {
      auto it = ads_.find(id);
      if (it == ads_.end()) return {};
      Record("GetResponseInfo", it->second.unit);
      return "scripted response for " + it->second.unit;
    });
  }
  void LoadBanner(uint64_t id, const AdRequest&) override {
    WithLock([&](Outbox&) {
      if (auto* b = FindBanner(id)) {
        Record("BannerView.LoadAd", b->state.ad_unit_id);
        // A count rather than a flag: two loads in a row need two FinishBannerLoad calls to answer
        // them.
        b->pending_loads++;
      }
    });
  }
  void ShowBanner(uint64_t id) override {
    WithLock([&](Outbox&) {
      if (auto* b = FindBanner(id)) {
        Record("BannerView.Show", b->state.ad_unit_id);
        b->state.visible = true;
      }
    });
  }
  void HideBanner(uint64_t id) override {
    WithLock([&](Outbox&) {
      if (auto* b = FindBanner(id)) {
        Record("BannerView.Hide", b->state.ad_unit_id);
        b->state.visible = false;
      }
    });
  }
  void DestroyBanner(uint64_t id) override {
    WithLock([&](Outbox&) {
      if (auto* b = FindBanner(id)) {
        Record("BannerView.Destroy", b->state.ad_unit_id);
        // Has to come last, since erasing the record leaves `b` dangling.
        banners_.erase(id);
      }
    });
  }
  void ReleaseBanner(uint64_t id) override {
    WithLock([&](Outbox&) { banners_.erase(id); });
  }
  std::string BannerResponseInfo(uint64_t id) override {
    return WithLock([&](Outbox&) -> std::string {
      auto* b = FindBanner(id);
      if (!b) return {};
      Record("BannerView.GetResponseInfo", b->state.ad_unit_id);
      return "scripted response for " + b->state.ad_unit_id;
    });
  }

  // --- data -------------------------------------------------------------------
  struct PendingLoad {
    AdFormat format;
    std::string unit;
    // Makes the ad (or not) and delivers the answer.
    std::function<std::function<void()>(bool ok, const AdError& error)> finish;
  };
  struct AdRecord {
    AdFormat format;
    std::string unit;
    // Weak, so the record does not keep the ad alive; whoever received it from the load callback
    // owns it.
    std::weak_ptr<FullScreenAd> ad;
    bool shown = false;
  };
  struct BannerRecord {
    // Weak for the same reason: the caller of CreateBannerView owns the view.
    std::weak_ptr<BannerView> view;
    BannerState state;
    int pending_loads = 0;
  };

  // The pointer refers into the map, so use it only under the lock and not after that banner is
  // erased.
  BannerRecord* FindBanner(uint64_t id) {
    auto it = banners_.find(id);
    return it == banners_.end() ? nullptr : &it->second;
  }
  // Ids only grow and the map is sorted by them, so walking backwards meets the latest banner
  // first. With ids 3 and 7 on one unit, 7 is found; once 7 is destroyed, 3 is.
  BannerRecord* NewestBanner(const std::string& unit) {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
      if (it->second.state.ad_unit_id == unit) return &it->second;
    }
    return nullptr;
  }
  void Forget(uint64_t id) {
    ads_.erase(id);
    // Clears the screen only if this very ad is on it, so dropping an old ad does not end the show
    // of another.
    if (showing_ == id) showing_.reset();
  }
  // Gives an empty pointer when nothing is shown, which callers detect with expired().
  std::weak_ptr<FullScreenAd> ShowingAd() const {
    if (!showing_) return {};
    auto it = ads_.find(*showing_);
    return it == ads_.end() ? std::weak_ptr<FullScreenAd>() : it->second.ad;
  }

  mutable AdClientCore core_;
  // Guards the fields below. Posting through core_ happens after it is released.
  mutable std::mutex mu_;
  mutable std::vector<Call> calls_;
  std::deque<AdErrorCallback> consent_updates_;
  // Loading, showing and load-and-show share this one queue, so CompleteConsentForm answers the
  // oldest step whatever its kind: after LoadConsentForm then ShowConsentForm, the first
  // completion answers the load.
  std::deque<AdErrorCallback> form_steps_;
  std::deque<std::function<void(const InitializationStatus&)>> initializes_;
  std::deque<PendingLoad> loads_;
  std::map<uint64_t, AdRecord> ads_;
  std::map<uint64_t, BannerRecord> banners_;
  // Forced CanShowAd answers by unit id; once set, an entry can be changed but is not removed.
  std::map<std::string, bool> can_show_;
  std::optional<uint64_t> showing_;
  // One counter serves ads and banners, so an id is never used for both. It is raised before use,
  // which makes 1 the first id.
  uint64_t last_id_ = 0;
  bool reachable_ = true;
  ConsentStatus consent_status_ = ConsentStatus::Unknown;
  bool form_available_ = false;
  // Empty means that CanRequestAds works its answer out from the consent status.
  std::optional<bool> can_request_ads_;
  std::optional<ConsentRequestParameters> last_consent_;
};

// make_shared is required here: without a shared owner, weak_from_this in AddLoad would be empty
// and load answers would be dropped.
ScriptedAdClient::ScriptedAdClient(PostFunction post)
    : impl_(std::make_shared<Impl>(std::move(post))) {}
ScriptedAdClient::~ScriptedAdClient() = default;

std::vector<ScriptedAdClient::Call> ScriptedAdClient::calls() const {
  return impl_->WithLock([&](Impl::Outbox&) { return impl_->calls_; });
}
std::vector<std::string> ScriptedAdClient::CallTexts() const {
  // Works on the copy returned by calls(), so the formatting runs without the lock.
  std::vector<std::string> out;
  for (const Call& c : calls()) out.push_back(c.ToString());
  return out;
}
void ScriptedAdClient::ClearCalls() {
  // Only the log is emptied. Pending requests, ads, banners and preset answers stay, so a test can
  // clear between steps.
  impl_->WithLock([&](Impl::Outbox&) { impl_->calls_.clear(); });
}

// --- answers ------------------------------------------------------------------

bool ScriptedAdClient::CompleteConsentUpdate(std::optional<AdError> error) {
  return impl_->WithLock([&](Impl::Outbox& out) {
    // False tells the test that no update was waiting.
    if (impl_->consent_updates_.empty()) return false;
    auto cb = std::move(impl_->consent_updates_.front());
    impl_->consent_updates_.pop_front();
    // The consent status is not touched by this answer; a test that wants a new one sets it with
    // SetConsentStatus. The callback may be empty, in which case the request is still used up.
    out.push_back([cb, error] {
      if (cb) cb(error);
    });
    return true;
  });
}

// Answers one step from the queue shared by the three form methods, so a separate load and show
// need two calls.
bool ScriptedAdClient::CompleteConsentForm(std::optional<AdError> error) {
  return impl_->WithLock([&](Impl::Outbox& out) {
    if (impl_->form_steps_.empty()) return false;
    auto cb = std::move(impl_->form_steps_.front());
    impl_->form_steps_.pop_front();
    out.push_back([cb, error] {
      if (cb) cb(error);
    });
    return true;
  });
}

// Answers the oldest waiting Initialize; when several are pending, each needs its own call.
bool ScriptedAdClient::CompleteInitialize(InitializationStatus status) {
  return impl_->WithLock([&](Impl::Outbox& out) {
    if (impl_->initializes_.empty()) return false;
    auto cb = std::move(impl_->initializes_.front());
    impl_->initializes_.pop_front();
    out.push_back([cb, status] {
      if (cb) cb(status);
    });
    return true;
  });
}

// Answers the oldest pending load of this unit and leaves other units alone. With loads queued as
// A, B, A, finishing A removes the first entry and leaves one A waiting. `error` is ignored when
// `ok` is true.
bool ScriptedAdClient::FinishLoad(const std::string& ad_unit_id, bool ok, AdError error) {
  return impl_->WithLock([&](Impl::Outbox& out) {
    auto& loads = impl_->loads_;
    auto it = std::find_if(loads.begin(), loads.end(),
                           [&](const Impl::PendingLoad& p) { return p.unit == ad_unit_id; });
    if (it == loads.end()) return false;
    // Moved out first because erasing the entry destroys it.
    auto finish = std::move(it->finish);
    loads.erase(it);
    // Calling finish here only builds the delivery step; the user's callback runs when that step
    // is delivered, without the lock.
    out.push_back(finish(ok, error));
    return true;
  });
}

// Counts full-screen loads only; banners keep their own count. A finished load no longer counts,
// even if its answer has not been delivered yet.
int ScriptedAdClient::PendingLoads(const std::string& ad_unit_id) const {
  return impl_->WithLock([&](Impl::Outbox&) {
    return static_cast<int>(std::count_if(impl_->loads_.begin(), impl_->loads_.end(),
                                          [&](const auto& p) { return p.unit == ad_unit_id; }));
  });
}

int ScriptedAdClient::PendingInitializes() const {
  return impl_->WithLock(
      [&](Impl::Outbox&) { return static_cast<int>(impl_->initializes_.size()); });
}

namespace {
// Posts `fn` to the ad on screen; false when there is none.
template <typename Impl, typename F>
bool ToShownAd(Impl& impl, bool ends_show, F fn) {
  return impl.WithLock([&](typename Impl::Outbox& out) {
    auto ad = impl.ShowingAd();
    // Also true when an ad was shown but its object has since been freed, so the event is refused
    // instead of posted to nothing.
    if (ad.expired()) return false;
    // Cleared before the event is posted, so a callback that shows the next ad at once does not
    // have that show wiped out afterwards.
    if (ends_show) impl.showing_.reset();
    out.push_back(AdClientCore::ForAd(ad, fn));
    return true;
  });
}
}  // namespace

// No order is enforced among the events that leave the ad on screen: a test may send a click
// before the open, or the same event twice.
bool ScriptedAdClient::OpenAd() {
  return ToShownAd(*impl_, false, [](FullScreenAd& a) { a.on_full_screen_content_opened(); });
}
bool ScriptedAdClient::RecordImpression() {
  return ToShownAd(*impl_, false, [](FullScreenAd& a) { a.on_impression_recorded(); });
}
bool ScriptedAdClient::ClickAd() {
  return ToShownAd(*impl_, false, [](FullScreenAd& a) { a.on_clicked(); });
}
bool ScriptedAdClient::PayAd(AdValue value) {
  return ToShownAd(*impl_, false, [value](FullScreenAd& a) { a.on_paid(value); });
}
// Has to be sent before CloseAd or FailToShow; after either one no ad is on screen and this
// returns false.
bool ScriptedAdClient::EarnReward(Reward reward) {
  return ToShownAd(*impl_, false,
                   [reward](FullScreenAd& a) { AdClientCore::CallReward(a, reward); });
}
// Takes the ad off the screen but keeps its record, so it can still be queried until it is
// destroyed or released.
bool ScriptedAdClient::CloseAd() {
  return ToShownAd(*impl_, true, [](FullScreenAd& a) { a.on_full_screen_content_closed(); });
}
// Ends the show as CloseAd does, and the ad still counts as shown.
bool ScriptedAdClient::FailToShow(AdError error) {
  return ToShownAd(*impl_, true,
                   [error](FullScreenAd& a) { a.on_failed_to_open_full_screen_content(error); });
}
std::optional<std::string> ScriptedAdClient::ShownAdUnit() const {
  return impl_->WithLock([&](Impl::Outbox&) -> std::optional<std::string> {
    if (!impl_->showing_) return std::nullopt;
    auto it = impl_->ads_.find(*impl_->showing_);
    if (it == impl_->ads_.end()) return std::nullopt;
    return it->second.unit;
  });
}

bool ScriptedAdClient::FinishBannerLoad(const std::string& ad_unit_id, bool ok, AdError error) {
  return impl_->WithLock([&](Impl::Outbox& out) {
    auto* b = impl_->NewestBanner(ad_unit_id);
    // Only the newest banner of the unit is considered, so a load pending on an older one with the
    // same id is not reached while the newer exists.
    if (!b || b->pending_loads == 0) return false;
    b->pending_loads--;
    // Holds the result of the latest answer: a failed reload after a good one turns it back to
    // false.
    b->state.loaded = ok;
    if (ok) {
      out.push_back(AdClientCore::ForBanner(b->view, [](BannerView& v) { v.on_loaded(); }));
    } else {
      out.push_back(
          AdClientCore::ForBanner(b->view, [error](BannerView& v) { v.on_load_failed(error); }));
    }
    return true;
  });
}

namespace {
// Sends an event to the newest banner of a unit, and returns false when there is none. The banner
// need not be loaded or visible.
template <typename Impl, typename F>
bool ToBanner(Impl& impl, const std::string& unit, F fn) {
  return impl.WithLock([&](typename Impl::Outbox& out) {
    auto* b = impl.NewestBanner(unit);
    if (!b) return false;
    out.push_back(AdClientCore::ForBanner(b->view, fn));
    return true;
  });
}
}  // namespace

bool ScriptedAdClient::PayBanner(const std::string& ad_unit_id, AdValue value) {
  return ToBanner(*impl_, ad_unit_id, [value](BannerView& v) { v.on_paid(value); });
}
bool ScriptedAdClient::OpenBanner(const std::string& ad_unit_id) {
  return ToBanner(*impl_, ad_unit_id, [](BannerView& v) { v.on_full_screen_content_opened(); });
}
bool ScriptedAdClient::CloseBanner(const std::string& ad_unit_id) {
  return ToBanner(*impl_, ad_unit_id, [](BannerView& v) { v.on_full_screen_content_closed(); });
}
// Returns copies in order of id, which is the order of creation; later changes do not show in
// them.
std::vector<ScriptedAdClient::BannerState> ScriptedAdClient::Banners() const {
  return impl_->WithLock([&](Impl::Outbox&) {
    std::vector<BannerState> out;
    for (const auto& [id, b] : impl_->banners_) out.push_back(b.state);
    return out;
  });
}

// --- query answers --------------------------------------------------------------

void ScriptedAdClient::SetNetworkReachable(bool reachable) {
  impl_->WithLock([&](Impl::Outbox&) { impl_->reachable_ = reachable; });
}
// Also decides CanRequestAds as long as SetCanRequestAds has not been called.
void ScriptedAdClient::SetConsentStatus(ConsentStatus status) {
  impl_->WithLock([&](Impl::Outbox&) { impl_->consent_status_ = status; });
}
void ScriptedAdClient::SetConsentFormAvailable(bool available) {
  impl_->WithLock([&](Impl::Outbox&) { impl_->form_available_ = available; });
}
// From here on the given answer replaces the one derived from the consent status; there is no way
// back to the derived one.
void ScriptedAdClient::SetCanRequestAds(bool can) {
  impl_->WithLock([&](Impl::Outbox&) { impl_->can_request_ads_ = can; });
}
void ScriptedAdClient::SetCanShow(const std::string& ad_unit_id, bool can) {
  impl_->WithLock([&](Impl::Outbox&) { impl_->can_show_[ad_unit_id] = can; });
}

// --- AdsClient ------------------------------------------------------------------

void ScriptedAdClient::Initialize(std::function<void(const InitializationStatus&)> on_complete) {
  impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("Initialize");
    impl_->initializes_.push_back(std::move(on_complete));
  });
}

namespace {
// Shared by the three full-screen formats; `Ad` selects the class that is created. The request
// just waits in the queue until FinishLoad names its unit.
template <typename Ad, typename Impl>
void AddLoad(Impl& impl, AdFormat format, const std::string& unit, LoadCallback<Ad> cb) {
  impl.WithLock([&](typename Impl::Outbox&) {
    impl.Record(LoadMethod(format), unit);
    // The closure is stored inside Impl's own queue, so a strong pointer here would form a cycle
    // and the client would never be freed.
    std::weak_ptr<Impl> self = impl.weak_from_this();
    // Taken at request time, so ids follow the order of requests and a failed load simply leaves a
    // gap.
    uint64_t id = ++impl.last_id_;
    typename Impl::PendingLoad p;
    p.format = format;
    p.unit = unit;
    // Runs under the lock when the test finishes the load; the ad object is
    // made on the frame thread when the answer is delivered.
    p.finish = [self, id, format, unit, cb](bool ok, const AdError& error) {
      std::optional<AdError> err;
      if (!ok) err = error;
      return std::function<void()>([self, id, format, unit, cb, ok, err] {
        auto impl = self.lock();
        // If the client is gone by the time of delivery, the answer is dropped and `cb` is not
        // called.
        if (!impl) return;
        if (!ok) {
          if (cb) cb(nullptr, err);
          return;
        }
        auto ad = std::make_shared<Ad>(std::weak_ptr<AdBackend>(impl), id, unit);
        // Registered before `cb` runs, so the callback can ask CanShowAd or call ShowAd straight
        // away; an unregistered id would be ignored.
        impl->WithLock([&](typename Impl::Outbox&) {
          impl->ads_[id] = typename Impl::AdRecord{format, unit, ad, false};
        });
        // Called outside the lock, because the callback may well call back into this client.
        if (cb) cb(ad, std::nullopt);
      });
    };
    impl.loads_.push_back(std::move(p));
  });
}
}  // namespace

void ScriptedAdClient::LoadInterstitialAd(const std::string& ad_unit_id, const AdRequest&,
                                          LoadCallback<InterstitialAd> on_done) {
  AddLoad<InterstitialAd>(*impl_, AdFormat::Interstitial, ad_unit_id, std::move(on_done));
}
void ScriptedAdClient::LoadRewardedAd(const std::string& ad_unit_id, const AdRequest&,
                                      LoadCallback<RewardedAd> on_done) {
  AddLoad<RewardedAd>(*impl_, AdFormat::Rewarded, ad_unit_id, std::move(on_done));
}
void ScriptedAdClient::LoadRewardedInterstitialAd(const std::string& ad_unit_id, const AdRequest&,
                                                  LoadCallback<RewardedInterstitialAd> on_done) {
  AddLoad<RewardedInterstitialAd>(*impl_, AdFormat::RewardedInterstitial, ad_unit_id,
                                  std::move(on_done));
}

// Creates and registers the view without loading it; a load is counted only once LoadBanner is
// called for its id. A 320 by 50 banner is recorded with the detail "banner 320x50" followed by
// the position name.
std::shared_ptr<BannerView> ScriptedAdClient::CreateBannerView(const std::string& ad_unit_id,
                                                               AdSize size,
                                                               BannerPosition position) {
  return impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("CreateBannerView", ad_unit_id,
                  std::string(SizeName(size.kind)) + " " + std::to_string(size.width) + "x" +
                      std::to_string(size.height) + " " + BannerPositionName(position));
    uint64_t id = ++impl_->last_id_;
    auto view = std::make_shared<BannerView>(std::weak_ptr<AdBackend>(impl_), id, ad_unit_id, size,
                                             position);
    Impl::BannerRecord& b = impl_->banners_[id];
    b.view = view;
    b.state.ad_unit_id = ad_unit_id;
    b.state.size = size;
    b.state.position = position;
    return view;
  });
}

// --- ConsentService ---------------------------------------------------------------

void ScriptedAdClient::UpdateConsentInfo(const ConsentRequestParameters& p,
                                         AdErrorCallback on_done) {
  impl_->WithLock([&](Impl::Outbox&) {
    std::string ids;
    for (const auto& id : p.consent_debug_settings.test_device_hashed_ids) {
      // Puts a comma before each id but the first: "a" and "b" become "a,b".
      ids += (ids.empty() ? "" : ",") + id;
    }
    impl_->Record("UpdateConsentInfo", "",
                  std::string("under_age=") + (p.tag_for_under_age_of_consent ? "true" : "false") +
                      " geography=" + GeographyName(p.consent_debug_settings.debug_geography) +
                      " test_devices=" + ids);
    // Kept whole for LastConsentParameters, since the log holds only a text summary.
    impl_->last_consent_ = p;
    impl_->consent_updates_.push_back(std::move(on_done));
  });
}
bool ScriptedAdClient::IsConsentFormAvailable() const {
  return impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("IsConsentFormAvailable");
    return impl_->form_available_;
  });
}
ConsentStatus ScriptedAdClient::GetConsentStatus() const {
  return impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("GetConsentStatus");
    return impl_->consent_status_;
  });
}
// A forced answer comes first; otherwise only Obtained and NotRequired allow requests, so a fresh
// client answers false.
bool ScriptedAdClient::CanRequestAds() const {
  return impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("CanRequestAds");
    if (impl_->can_request_ads_) return *impl_->can_request_ads_;
    return impl_->consent_status_ == ConsentStatus::Obtained ||
           impl_->consent_status_ == ConsentStatus::NotRequired;
  });
}
// Queues its callback in the same place as the two methods below; only the recorded name tells
// them apart.
void ScriptedAdClient::LoadConsentForm(AdErrorCallback on_done) {
  impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("LoadConsentForm");
    impl_->form_steps_.push_back(std::move(on_done));
  });
}
void ScriptedAdClient::ShowConsentForm(AdErrorCallback on_done) {
  impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("ShowConsentForm");
    impl_->form_steps_.push_back(std::move(on_done));
  });
}
void ScriptedAdClient::LoadAndShowConsentFormIfRequired(AdErrorCallback on_done) {
  impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("LoadAndShowConsentFormIfRequired");
    impl_->form_steps_.push_back(std::move(on_done));
  });
}

bool ScriptedAdClient::IsNetworkReachable() const {
  return impl_->WithLock([&](Impl::Outbox&) {
    impl_->Record("IsNetworkReachable");
    return impl_->reachable_;
  });
}

// Empty until the first UpdateConsentInfo, then the parameters of the latest one. Reading them is
// not logged, and ClearCalls does not reset them.
std::optional<ConsentRequestParameters> ScriptedAdClient::LastConsentParameters() const {
  return impl_->WithLock([&](Impl::Outbox&) { return impl_->last_consent_; });
}

}  // namespace platform
