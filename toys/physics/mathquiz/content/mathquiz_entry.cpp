// The math quiz's place in the hub, with its icon: a sum on a tile.
#include "shell/room/room.h"
#include "toys/physics/mathquiz/content/mathquiz_scene.h"

namespace mathquiz::content {
namespace {
namespace p = shell::room::palette;
using Shape = engine::SpriteRecipe::Shape;

const shell::room::Registration kMathEntry{{
    .name = kMathSceneName,
    .recipe = BuildMathGame,
    .label = "Math Quiz",
    .tab = shell::Tab::Games,
    .icon =
        {{.shape = Shape::RoundedRect,
          .color = p::kPurple,
          .box = {15, 15, 170, 170},
          .corner = 34},
         {.color = p::kPaper, .box = {25, 30, 150, 70}, .glyph = "2+3"},
         {.shape = Shape::RoundedRect, .color = p::kSun, .box = {60, 110, 80, 60}, .corner = 14},
         {.color = p::kInk, .box = {60, 110, 80, 60}, .glyph = "?"}},
}};
}  // namespace
}  // namespace mathquiz::content
