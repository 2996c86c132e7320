#pragma once
// What the physics toys' scenes share in their look: the world camera on a
// calm background, sprite and sound recipes made once, the reference-canvas
// interface and the warning pop-up of a timed or counted gameplay ad.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/room/room.h"

namespace toys::physics::look {

// The world's height in view: 16 units, 9 across at 9:16 (and more height at 9:20).
inline constexpr float kOrthoSize = 8;
// The top of the play area below the game bar (the top 8% kept clear), in units.
inline constexpr float kPlayTop = kOrthoSize - 2 * kOrthoSize * 0.08f - 0.3f;

// The main camera, orthographic (half the view's height `ortho_size` units),
// clearing to `background`; it keeps its width on narrower screens
// (shell::room::KeepWidth).
engine::Camera& MakeWorldCamera(engine::Scene& scene, engine::Color background,
                                float ortho_size = kOrthoSize);

// A sprite of a recipe, made once per name.
engine::SpritePtr Sprite(const std::string& name, engine::SpriteRecipe::Shape shape,
                         engine::Color fill, int w, int h);
// A round piece: a highlight and a darker rim.
engine::SpritePtr Ball(const std::string& name, engine::Color fill, int size = 128);

// A short synthesised clip, registered once by name.
enum class Clip { Tap, Thud, Crack, Chime, Clink, Whoosh, Knock };
engine::AudioClipPtr Sound(Clip clip);

// A root canvas for the scene's interface; it carries the back key's way
// home (shell::room::BackKeyGoesHome).
engine::GameObject& MakeInterface(engine::Scene& scene, int sorting_order = 0);

// The "AD" badge on the top-right corner of an item's button that a rewarded
// ad unlocks; shown unless `shown` is false.
engine::GameObject& MakeAdBadge(engine::Scene& scene, engine::Transform* button, bool shown);

// A hidden card at `at` in `root` saying when the gameplay ad comes (by
// default just below the game bar), wired as the countdown's pop-up; the
// countdown runs `seconds`.
engine::GameObject& MakeAdPopUp(engine::Scene& scene, engine::Transform* root,
                                shell::GameplayAdCountdown& countdown, float seconds,
                                const engine::ui::At& at = engine::ui::At::Top({0, -175},
                                                                               {520, 110}));

}  // namespace toys::physics::look
