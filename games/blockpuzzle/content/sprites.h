#pragma once
// The block puzzle's sprites, as recipes.
#include <string_view>

#include "engine/render/sprite.h"

namespace blockpuzzle::content {

// A block sprite by the name the shape catalogue gives ("block-red", ...); a grey block for
// an unknown name.
engine::SpritePtr BlockSprite(std::string_view name);
engine::SpritePtr BombSprite();
engine::SpritePtr CellSprite();
engine::SpritePtr PanelSprite();
engine::SpritePtr ButtonSprite();
engine::SpritePtr RoundButtonSprite();
engine::SpritePtr BackdropSprite();
engine::SpritePtr CheckMarkSprite();
engine::SpritePtr TimerBarSprite();
// The help's pointing fingertip: a soft white disc with a dark rim.
engine::SpritePtr HandSprite();
// Switch pictures: sound, music and night mode, on and off.
engine::SpritePtr SwitchSprite(std::string_view name);
// A flag for a language's flag name ("flag-fr"): three stripes in its colours.
engine::SpritePtr FlagSprite(std::string_view name);

}  // namespace blockpuzzle::content
