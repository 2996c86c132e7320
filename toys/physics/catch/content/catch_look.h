#pragma once
// The catch games' shared look: the camera, the sounds, and the frame every
// game scene has (score, sound and pause buttons, the pause and game-over
// windows, the tutorial hint), wired to the game's buttons.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/build.h"
#include "toys/physics/catch/catch_frame.h"

namespace catchgames::content {

// The sounds of both games, made once.
struct CatchSounds {
  engine::AudioClipPtr click, caught, error, heart;
};
const CatchSounds& Sounds();

// An orthographic camera showing 5 units above and below the middle, with
// the game's sound source.
engine::GameObject& MakeCamera(engine::Scene& scene, engine::Color background);

// A world sprite of a recipe (100 texture pixels a unit), made once per name.
engine::SpritePtr WorldSprite(const std::string& name, engine::SpriteRecipe recipe);

struct FrameLook {
  engine::Color backTop, backBottom;  // the screen's gradient
  engine::Color accent;               // buttons
  std::string hint;                   // the tutorial hint's text
  float hintHeight = 520;             // its bottom, in reference pixels from the bottom
};

// The frame of a game: the canvas and everything the two games share. The
// game's fields (sound button and looks, panels, texts, hint) are set.
engine::Transform& MakeFrame(engine::Scene& scene, CatchGame& game, const FrameLook& look);

// A rounded button with its shadow, label and click.
engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent,
                           const std::string& name, const engine::ui::At& at, engine::Color fill,
                           const std::string& label, int text_size);

}  // namespace catchgames::content
