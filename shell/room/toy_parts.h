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
// from the middle to the top, at z = -10 looking along +z, on a plain colour;
// it keeps its width (KeepWidth).
engine::Camera& MakeToyCamera(engine::Scene& scene, engine::Color background, float size = 8);

// Keeps a camera's authored width in view on screens narrower than
// `aspect` (width over height): the orthographic size or the vertical field
// of view grows so the width seen is what the authored value shows at
// `aspect`. At that aspect or wider the authored value stands. It follows
// the screen every frame, so a resized window keeps it too; to change the
// view later, set `authored`.
class KeepWidth : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;
  float authored = 0;  // orthographic size or vertical field of view
  float aspect = 9.f / 16.f;

  // The orthographic size or field of view for a screen of `screen_aspect`.
  static float OrthographicSizeFor(float authored, float aspect, float screen_aspect);
  static float FieldOfViewFor(float authored, float aspect, float screen_aspect);
  void Apply();
  void LateUpdate() override { Apply(); }
};

// Adds a KeepWidth to `camera`'s object, taking its present view as the
// authored one, and applies it at once (so scene code that reads the view
// while the scene is built sees the kept one).
KeepWidth& KeepAuthoredWidth(engine::Camera& camera);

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
