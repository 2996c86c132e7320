#pragma once
// The per-entry countdown to a gameplay interstitial, held by the entry's
// controller, which calls Tick() once per frame whenever its own gate lets
// the countdown run, and CountEvent() for each counted event.
//
// Timed: the seconds run down every tick; the warning pop-up shows from the
// last 6 s; at 0 the interstitial is asked for and the count restarts.
// Counted: ticks run only once armed, after `threshold` counted events; the
// pop-up then shows as the form says until the ad.
//
//   countdown.form = GameplayAdCountdown::Form::Timed;
//   countdown.placement = "WaterRipple_GamePlay";
//   countdown.commercialAdPopUp = popUp;          // authored values
//   countdown.delayPopUpDisplay = 60; countdown.resetTime = 60;
//   void PondController::Update() { countdown.Tick(); }
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace shell {

class GameplayAdCountdown {
 public:
  enum class Form {
    Timed,
    // Counted forms (see the table of each entry): threshold 3, 3, 30, 3.
    RoundsClearedOnArming,  // instance armed flag; count cleared and pop-up shown when arming
    RoundsClearedAtAd,      // shared armed flag; the tick shows the pop-up while it is hidden
    Taps,                   // instance armed flag; pop-up shown when arming
    PopItFlips,             // shared armed flag; the tick shows the pop-up while the count is 3
  };
  static int DefaultThreshold(Form form);

  // Authored per entry.
  Form form = Form::Timed;
  std::string placement;
  engine::Ref<engine::GameObject> commercialAdPopUp;
  float delayPopUpDisplay = 0;
  float resetTime = 0;
  int threshold = 0;  // counted forms; 0: the form's default
  // Names the shared count (and shared armed flag) of the entry; empty: the placement.
  std::string counterKey;

  // The rounded seconds left followed by "s", as last shown; the label (if
  // any) is bound through onSecondsText.
  std::string secondsCountText;
  std::function<void(const std::string&)> onSecondsText;

  // One frame of the countdown.
  void Tick();
  // One counted event (counted forms); ignored while armed.
  void CountEvent();

  bool counted() const { return form != Form::Timed; }
  bool isLoadAd() const;
  int adCount() const;

  // Halves to the even integer: 5.5 -> 6, 4.5 -> 4, 0.3 -> 0.
  static std::string SecondsText(float seconds);

 private:
  const std::string& Key() const { return counterKey.empty() ? placement : counterKey; }
  bool SharedFlag() const { return form == Form::RoundsClearedAtAd || form == Form::PopItFlips; }
  void SetArmed(bool armed);
  void ShowPopUp(bool show);
  bool PopUpShown() const;

  bool isLoadAd_ = false;
};

}  // namespace shell
