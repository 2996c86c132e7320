#pragma once
// Pieces the toys' screens share, in the app's look: the tutorial hand, the
// small "AD" tag on a control paid for by a rewarded ad, the pop-up that
// counts down to a gameplay interstitial, and the back key's way home.
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "shell/gameplay_ad_countdown.h"

namespace shell::room {

// Put in a toy's scene: the back key (Escape) takes the game bar's home path,
// as the bar's home button does.
class BackKeyGoesHome : public engine::Behaviour {
 public:
  void Update() override;
};

// A pointing hand (a finger over a palm), its fingertip at the rect's top
// left; it takes no taps. Shown as made.
engine::GameObject& MakeTutorialHand(engine::Scene& scene, engine::Transform* parent,
                                     std::string name, const engine::ui::At& at);

// An "AD" tag at the top-right corner of `parent` (a button), taking no taps.
engine::GameObject& MakeAdTag(engine::Scene& scene, engine::Transform* parent,
                              std::string name = "AdTag");

// The warning before a gameplay interstitial: a card (by default just below
// the game bar) saying how many seconds are left. Made hidden; it becomes the
// countdown's pop-up and shows the countdown's seconds text.
engine::GameObject& MakeAdCountdownPopUp(engine::Scene& scene, engine::Transform* root,
                                         GameplayAdCountdown& countdown,
                                         const engine::ui::At& at = engine::ui::At::Top({0, -190},
                                                                                        {620, 120}));

}  // namespace shell::room
