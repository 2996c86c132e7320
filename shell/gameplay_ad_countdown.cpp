/*
 * Runs the wait before a gameplay interstitial. In the counted forms CountEvent raises a count
 * until it arms the countdown, and Tick then lets the seconds run, handles the pop-up, requests
 * the ad and returns to the waiting state; the timed form needs Tick alone. Counts live in an
 * engine service, so they carry over between instances with the same key, while the seconds left
 * belong to the instance.
 */
#include "shell/gameplay_ad_countdown.h"

#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"

namespace shell {

namespace {
// Counts and armed flags that outlive their scene, per counter key, for the run.
struct SharedCounters : engine::Service {
  explicit SharedCounters(engine::Engine&) {}
  std::map<std::string, int> counts;
  std::map<std::string, bool> armed;
};

// Looked up on every use and null when no engine is current; callers then read zero or false and
// drop writes.
SharedCounters* Counters() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? &e->GetService<SharedCounters>() : nullptr;
}
}  // namespace

int GameplayAdCountdown::DefaultThreshold(Form form) {
  switch (form) {
    case Form::Taps:
      return 30;
    case Form::Timed:
      return 0;
    default:
      return 3;
  }
}

// Passing through long also removes a negative zero: -0.3 rounds to -0 and is shown as "0s".
std::string GameplayAdCountdown::SecondsText(float seconds) {
  double r = std::nearbyint(static_cast<double>(seconds));  // to nearest, ties to even
  long value = static_cast<long>(r);
  return std::to_string(value) + "s";
}

int GameplayAdCountdown::adCount() const {
  SharedCounters* c = Counters();
  if (!c) return 0;
  // Uses find rather than indexing, so that reading a count does not create an entry.
  auto it = c->counts.find(Key());
  return it == c->counts.end() ? 0 : it->second;
}

bool GameplayAdCountdown::isLoadAd() const {
  if (!SharedFlag()) return isLoadAd_;
  SharedCounters* c = Counters();
  if (!c) return false;
  auto it = c->armed.find(Key());
  return it != c->armed.end() && it->second;
}

void GameplayAdCountdown::SetArmed(bool armed) {
  if (!SharedFlag()) {
    isLoadAd_ = armed;
    return;
  }
  if (SharedCounters* c = Counters()) c->armed[Key()] = armed;
}

void GameplayAdCountdown::ShowPopUp(bool show) {
  if (commercialAdPopUp) commercialAdPopUp->SetActive(show);
}

bool GameplayAdCountdown::PopUpShown() const {
  return commercialAdPopUp && commercialAdPopUp->activeSelf();
}

void GameplayAdCountdown::CountEvent() {
  if (!counted() || isLoadAd()) return;
  SharedCounters* c = Counters();
  if (!c) return;
  int& count = c->counts[Key()];
  count += 1;
  int needed = threshold > 0 ? threshold : DefaultThreshold(form);
  // With a threshold of 3, events one and two stop here and the third arms. A tap count of 30 left
  // by an earlier instance becomes 31 and arms a new instance at its first tap.
  if (count < needed) return;
  SetArmed(true);
  if (form == Form::RoundsClearedOnArming) {
    count = 0;
    ShowPopUp(true);
  } else if (form == Form::Taps) {
    ShowPopUp(true);
  }
}

void GameplayAdCountdown::Tick() {
  if (counted() && !isLoadAd()) return;
  delayPopUpDisplay -= engine::Time::deltaTime();
  secondsCountText = SecondsText(delayPopUpDisplay);
  if (onSecondsText) onSecondsText(secondsCountText);

  switch (form) {
    case Form::Timed:
      // At 5.9 the pop-up is switched on; from 4 down it is left as it is, so it stays up until
      // the end unless something else hides it.
      if (delayPopUpDisplay > 4 && delayPopUpDisplay <= 6) ShowPopUp(true);
      break;
    case Form::RoundsClearedAtAd:
      if (!PopUpShown()) ShowPopUp(true);
      break;
    case Form::PopItFlips:
      if (adCount() == (threshold > 0 ? threshold : DefaultThreshold(form))) ShowPopUp(true);
      break;
    default:
      break;
  }

  if (delayPopUpDisplay > 0) return;
  // Any overshoot is dropped: reaching -0.02 with a reset time of 60 restarts at 60, not 59.98.
  delayPopUpDisplay = resetTime;
  ShowPopUp(false);
  if (counted()) {
    SetArmed(false);
    // The excluded form already cleared its count when it armed; the others keep theirs until this
    // point.
    if (form != Form::RoundsClearedOnArming) {
      if (SharedCounters* c = Counters()) c->counts[Key()] = 0;
    }
  }
  AdManager::StartInterstitial(placement, 0);
}

}  // namespace shell
