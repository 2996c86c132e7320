/*
 * Supplies the sprites and style values that the room's screens share. Rounded sprites are cached
 * by colour, while gradient and named shapes go to Sprite::Make on each call. The button, modal
 * and shadow styles build on the rounded sprite and the label style.
 */
#include "shell/room/look.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace shell::room {

using engine::SpriteRecipe;
namespace ui = engine::ui;

namespace {

std::mutex& SpriteMutex() {
  static std::mutex m;
  return m;
}

engine::SpritePtr MakeRounded(const std::string& name, engine::Color fill) {
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::RoundedRect, 128, 128, fill);
  // The 44 pixel border exceeds the radius of 40, so the corners keep their shape when the sprite
  // is stretched; only the middle 40 of 128 pixels scale.
  r.corner_radius = 40;
  auto sprite = engine::Sprite::Make(name, r);
  sprite->SetBorder({44, 44, 44, 44});
  return sprite;
}

// Three decimals decide equality: 0.5001 and 0.5004 both become "0.500" and share a sprite, while
// neighbouring 8-bit levels, about 0.004 apart, stay distinct.
std::string ColorKey(engine::Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

engine::SpritePtr RoundedSprite() { return RoundedSprite(palette::kPaper); }

engine::SpritePtr RoundedSprite(engine::Color fill) {
  static std::map<std::string, engine::SpritePtr> cache;
  // Held over lookup and insertion, so two threads cannot make the same sprite twice or change the
  // map together.
  std::lock_guard lock(SpriteMutex());
  std::string key = ColorKey(fill);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = MakeRounded("rounded-" + key, fill);
}

engine::SpritePtr GradientSprite(engine::Color top, engine::Color bottom) {
  SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::Rect, 8, 256, top);
  r.gradient = SpriteRecipe::Gradient::Vertical;
  r.fill2 = bottom;
  return engine::Sprite::Make("gradient-" + ColorKey(top) + "-" + ColorKey(bottom), r);
}

engine::SpritePtr ShapeSprite(const std::string& name, SpriteRecipe recipe) {
  return engine::Sprite::Make(name, std::move(recipe));
}

ui::TextStyle LabelLook(std::string text, int size, engine::Color color) {
  return {.text = std::move(text), .size = size, .bold = true, .color = color};
}

ui::ShadowStyle ShadowLook() {
  return {
      .sprite = RoundedSprite(), .color = palette::kShadow, .offset = {4, -10}, .name = "Shadow"};
}

ui::ButtonStyle ButtonLook(engine::Color fill, std::string label, int text_size,
                           engine::Color text_color) {
  return {.face = {.sprite = RoundedSprite(), .color = fill},
          .label = LabelLook(std::move(label), text_size, text_color),
          .shadow = ShadowLook()};
}

// The title is inset 40 on each side, so a card 800 wide gives it 720.
ui::ModalStyle ModalLook(engine::Vector2 size, const std::string& title) {
  return {.size = size,
          .dim = {.color = palette::kDim},
          .card = {.sprite = RoundedSprite(), .color = palette::kPaper},
          .shadow = ShadowLook(),
          .title = LabelLook(title, 56, palette::kInk),
          .titleAt = ui::At::TopLeft({40, -40}, {size.x - 80, 90})};
}

}  // namespace shell::room
