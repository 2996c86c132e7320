#pragma once
// The app's look, shared by the shell's screens and every room that does not
// bring its own: the palette, the rounded and gradient sprites, and the
// shadowed button and the modal card built with engine/ui/build.h.
//
//   namespace p = shell::room::palette;
//   ui::MakeButton(scene, root, "PlayButton", ui::At::Bottom({0, 300}, {560, 180}),
//                  shell::room::ButtonLook(p::kGreen, "Play", 72));
//   ui::Modal m = ui::MakeModal(scene, panel, shell::room::ModalLook({820, 760}, "Paused"));
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/build.h"

namespace shell::room {

namespace palette {
inline constexpr engine::Color kSkyTop{0.92f, 0.96f, 1.0f, 1};
inline constexpr engine::Color kSkyBottom{0.78f, 0.88f, 0.98f, 1};
inline constexpr engine::Color kInk{0.17f, 0.20f, 0.27f, 1};      // dark text
inline constexpr engine::Color kInkSoft{0.38f, 0.43f, 0.52f, 1};  // secondary text
inline constexpr engine::Color kPaper{1, 1, 1, 1};
inline constexpr engine::Color kShadow{0.08f, 0.12f, 0.25f, 0.22f};
inline constexpr engine::Color kDim{0.05f, 0.07f, 0.14f, 0.62f};
inline constexpr engine::Color kNavy{0.24f, 0.35f, 0.50f, 1};
inline constexpr engine::Color kNavyDark{0.17f, 0.25f, 0.36f, 1};
inline constexpr engine::Color kCoral{1.0f, 0.42f, 0.42f, 1};
inline constexpr engine::Color kSun{1.0f, 0.71f, 0.0f, 1};
inline constexpr engine::Color kTeal{0.18f, 0.77f, 0.71f, 1};
inline constexpr engine::Color kBlue{0.36f, 0.55f, 0.94f, 1};
inline constexpr engine::Color kPurple{0.61f, 0.36f, 0.90f, 1};
inline constexpr engine::Color kGreen{0.20f, 0.72f, 0.40f, 1};
inline constexpr engine::Color kPink{0.95f, 0.36f, 0.71f, 1};
inline constexpr engine::Color kOrange{1.0f, 0.55f, 0.26f, 1};
inline constexpr engine::Color kBrown{0.62f, 0.42f, 0.26f, 1};
inline constexpr engine::Color kGrey{0.62f, 0.66f, 0.72f, 1};
}  // namespace palette

// Sprites, made once per process.
// A white rounded rect, nine-sliced: tint it with the image colour.
engine::SpritePtr RoundedSprite();
// The same filled with `fill`.
engine::SpritePtr RoundedSprite(engine::Color fill);
// A vertical gradient (for backgrounds).
engine::SpritePtr GradientSprite(engine::Color top, engine::Color bottom);
// A sprite of a recipe, by name (the recipe of a name is made once).
engine::SpritePtr ShapeSprite(const std::string& name, engine::SpriteRecipe recipe);

// A bold label.
engine::ui::TextStyle LabelLook(std::string text, int size, engine::Color color = palette::kPaper);
// The soft shadow under buttons and cards (named "Shadow").
engine::ui::ShadowStyle ShadowLook();
// A rounded button of `fill` with its shadow and a bold label (text or glyph).
engine::ui::ButtonStyle ButtonLook(engine::Color fill, std::string label, int text_size,
                                   engine::Color text_color = palette::kPaper);
// A dimmed full-screen window with a centred white card of `size` and its
// shadow, and a "Title" text at the top of the card (an empty one is
// there to be filled in later).
engine::ui::ModalStyle ModalLook(engine::Vector2 size, const std::string& title);

}  // namespace shell::room
