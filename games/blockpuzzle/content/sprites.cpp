/*
 * Draws the game's pictures from shape recipes instead of image files. Each public function fills
 * a recipe with a shape, size, colours and rim, then hands it to Cached under a name, which makes
 * the sprite on the first request and returns the stored one afterwards. Blocks, flags and
 * switches are picked by a name passed in; the others have one fixed look. Panels, cells and
 * buttons are near white, leaving the colour to the image that shows them.
 */
#include "games/blockpuzzle/content/sprites.h"

#include <map>
#include <string>

namespace blockpuzzle::content {

using engine::Color;
using engine::Sprite;
using engine::SpritePtr;
using engine::SpriteRecipe;
using Shape = SpriteRecipe::Shape;

namespace {

Color Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

// Scales the three colour channels and keeps alpha, so a translucent colour stays as translucent.
// A factor below 1 darkens.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Made once per name for the whole run.
SpritePtr Cached(const std::string& name, const SpriteRecipe& recipe) {
  // The name alone is the key. Once a name is stored, the recipe passed with it is ignored, so two
  // different looks must never share a name.
  static std::map<std::string, SpritePtr> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  SpritePtr sprite = Sprite::Make(name, recipe);
  cache.emplace(name, sprite);
  return sprite;
}

SpriteRecipe Rounded(int w, int h, Color fill, Color fill2, float radius) {
  SpriteRecipe r;
  r.shape = Shape::RoundedRect;
  r.width = w;
  r.height = h;
  r.fill = fill;
  r.fill2 = fill2;
  r.gradient = SpriteRecipe::Gradient::Vertical;
  r.corner_radius = radius;
  return r;
}

// Block colours: bright toy colours spread in lightness so they stay apart for colour-blind
// players (dark indigo and brown, mid red and blue, light yellow and lime).
const std::map<std::string, unsigned, std::less<>>& BlockColours() {
  // std::less<> lets find take a string_view without building a string first. The map is static,
  // so iterators from separate calls can be compared with its end().
  static const std::map<std::string, unsigned, std::less<>> colours = {
      {"block-yellow", 0xFFD23F}, {"block-orange", 0xFF8C1A}, {"block-red", 0xE63946},
      {"block-cyan", 0x3ED6E6},   {"block-blue", 0x2F6FE0},   {"block-green", 0x2EB84C},
      {"block-purple", 0x8E4FD8}, {"block-pink", 0xFF7EB6},   {"block-teal", 0x139C8C},
      {"block-lime", 0xB6E33A},   {"block-indigo", 0x3A2E9E}, {"block-magenta", 0xD0359A},
      {"block-brown", 0x8A5A2B},  {"block-olive", 0x7C8C2A}};
  return colours;
}

}  // namespace

SpritePtr BlockSprite(std::string_view name) {
  auto it = BlockColours().find(name);
  // Names outside the table turn grey and share the one key "block-grey" below, so however many
  // unknown names come in, they add a single sprite to the cache.
  Color c = it == BlockColours().end() ? Hex(0x9A9A9A) : Hex(it->second);
  SpriteRecipe r = Rounded(96, 96, c, Darker(c, 0.82f), 16);
  r.outline = Darker(c, 0.65f);
  r.outline_width = 4;
  r.highlight = true;
  return Cached(std::string(it == BlockColours().end() ? "block-grey" : it->first), r);
}

SpritePtr BombSprite() {
  SpriteRecipe r;
  r.shape = Shape::Circle;
  r.width = r.height = 96;
  r.fill = Hex(0x2B2B33);
  r.outline = Hex(0xE63946);
  r.outline_width = 6;
  r.highlight = true;
  return Cached("bomb", r);
}

SpritePtr HandSprite() {
  SpriteRecipe r;
  r.shape = Shape::Circle;
  r.width = r.height = 96;
  r.fill = Color::White();
  r.fill2 = Hex(0xE8E8E8);
  r.gradient = SpriteRecipe::Gradient::Radial;
  r.outline = Hex(0x2B2B33);
  r.outline_width = 6;
  r.highlight = true;
  return Cached("help-hand", r);
}

SpritePtr CellSprite() {
  SpriteRecipe r = Rounded(96, 96, Color::White(), Hex(0xF0F0F0), 14);
  return Cached("cell", r);
}

SpritePtr PanelSprite() {
  SpriteRecipe r = Rounded(256, 256, Color::White(), Hex(0xF4F4F4), 40);
  r.outline = Hex(0x000000, 0.12f);
  r.outline_width = 3;
  return Cached("panel", r);
}

SpritePtr ButtonSprite() {
  // The sprite for oblong buttons; MakeButton takes the round one when width and height are equal.
  // The rim is translucent black, so it reads as a darker edge on whatever colour the button has.
  SpriteRecipe r = Rounded(256, 112, Color::White(), Hex(0xE6E6E6), 36);
  r.outline = Hex(0x000000, 0.18f);
  r.outline_width = 3;
  return Cached("button", r);
}

SpritePtr RoundButtonSprite() {
  SpriteRecipe r;
  r.shape = Shape::Circle;
  r.width = r.height = 128;
  r.fill = Color::White();
  r.fill2 = Hex(0xE6E6E6);
  r.gradient = SpriteRecipe::Gradient::Vertical;
  r.highlight = true;
  return Cached("button-round", r);
}

// A small plain white square, coloured by its users: MakeWindow passes black at 0.6 alpha, the
// scene's background goes by the theme tag "bg-main".
SpritePtr BackdropSprite() {
  SpriteRecipe r;
  r.width = r.height = 8;
  r.fill = Color::White();
  return Cached("backdrop", r);
}

SpritePtr CheckMarkSprite() {
  SpriteRecipe r;
  r.shape = Shape::Circle;
  r.width = r.height = 64;
  r.fill = Hex(0x2EB84C);
  r.outline = Color::White();
  r.outline_width = 5;
  return Cached("check", r);
}

SpritePtr TimerBarSprite() {
  // The radius of 24 is half the height of 48, so both ends are full half circles.
  SpriteRecipe r = Rounded(512, 48, Color::White(), Hex(0xEEEEEE), 24);
  return Cached("timer-bar", r);
}

// Reads the look from the name: the prefix "night" gives a star, anything else a circle, and the
// suffix "-on" gives green, anything else grey. So "night-off" is a grey star and "music-on" a
// green circle. The full name is the cache key.
SpritePtr SwitchSprite(std::string_view name) {
  bool on = name.ends_with("-on");
  SpriteRecipe r;
  r.shape = name.starts_with("night") ? Shape::Star : Shape::Circle;
  r.width = r.height = 112;
  r.fill = on ? Hex(0x2EB84C) : Hex(0xB0B0B0);
  r.outline = on ? Hex(0x1E7A33) : Hex(0x777777);
  r.outline_width = 5;
  r.highlight = true;
  r.sides = 5;
  return Cached(std::string(name), r);
}

SpritePtr FlagSprite(std::string_view name) {
  static const std::map<std::string, unsigned, std::less<>> colours = {
      {"flag-en", 0x1F3A93}, {"flag-de", 0x222222}, {"flag-es", 0xC8102E},
      {"flag-fr", 0x0055A4}, {"flag-it", 0x009246}, {"flag-pt", 0x046A38}};
  auto it = colours.find(name);
  // An unlisted flag name gives a grey flag, stored under that name and not under a shared one as
  // for blocks.
  Color c = it == colours.end() ? Hex(0x888888) : Hex(it->second);
  SpriteRecipe r = Rounded(96, 64, c, Darker(c, 0.8f), 8);
  r.outline = Color::White();
  r.outline_width = 4;
  return Cached(std::string(name), r);
}

}  // namespace blockpuzzle::content
