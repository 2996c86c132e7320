#pragma once
// Pieces the toys' screens share, in the app's look: the tutorial hand, the
// small "AD" tag on a control paid for by a rewarded ad, the pop-up that
// counts down to a gameplay interstitial, and the back key's way home.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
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
// Makes a hand tap on the spot while it is shown: it shrinks a little and
// grows back, over and over.
void AddTapMotion(engine::GameObject& hand);

// The toys' world camera ("Main Camera"): orthographic, `size` world units
// from the middle to the top, at z = -10 looking along +z, on a plain colour.
engine::Camera& MakeToyCamera(engine::Scene& scene, engine::Color background, float size = 8);

// The toys' button click: `source` plays it on every click of `button`.
void BindClickSound(engine::Button& button, engine::AudioSource& source);

// An "AD" tag at the top-right corner of `parent` (a button), taking no taps.
engine::GameObject& MakeAdTag(engine::Scene& scene, engine::Transform* parent,
                              std::string name = "AdTag");

// The warning before a gameplay interstitial: a card (by default just below
// the game bar) saying how many seconds are left. Made hidden; it becomes the
// countdown's pop-up and shows the countdown's seconds text.
engine::GameObject& MakeAdCountdownPopUp(
    engine::Scene& scene, engine::Transform* root, GameplayAdCountdown& countdown,
    const engine::ui::At& at = engine::ui::At::Top({0, -190}, {620, 120}));

}  // namespace shell::room
