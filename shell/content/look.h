#pragma once
// The shell's look: palette, sprites and the small builders its scenes are
// authored with. Positions are reference-canvas pixels (1080 x 1920) from the
// parent's top-left corner, y down.
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace shell::content {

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

struct Box {
  float x = 0, y = 0, w = 100, h = 100;
};

// Sprites (made once per process).
engine::SpritePtr RoundedSprite();  // white, nine-sliced: tint it with the image colour
engine::SpritePtr RoundedSprite(engine::Color fill);
engine::SpritePtr GradientSprite(engine::Color top, engine::Color bottom);
engine::SpritePtr ShapeSprite(const std::string& name, engine::SpriteRecipe recipe);

// A root screen-space canvas scaled to the reference width.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sorting_order);
// Places a rect by its top-left corner in the parent.
engine::RectTransform& Place(engine::GameObject& go, Box box);
engine::GameObject& MakeImage(engine::Scene& scene, engine::Transform* parent,
                              const std::string& name, Box box, engine::SpritePtr sprite,
                              engine::Color color);
// Stretched over the whole parent.
engine::GameObject& MakeFill(engine::Scene& scene, engine::Transform* parent,
                             const std::string& name, engine::SpritePtr sprite,
                             engine::Color color);
engine::Text& MakeText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                       Box box, const std::string& text, int size, bool bold, engine::Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded button with a soft shadow behind it and a centred label (text or
// glyph) as its first child.
engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           Box box, engine::Color fill, const std::string& label, int text_size,
                           engine::Color text_color);
// A shadow rect behind a card placed at `box`.
engine::GameObject& MakeShadow(engine::Scene& scene, engine::Transform* parent, Box box);
// A full-screen dimmed panel with a centred card; returns the card.
engine::GameObject& MakeModal(engine::Scene& scene, engine::GameObject& panel, float card_w,
                              float card_h, const std::string& title);

}  // namespace shell::content
