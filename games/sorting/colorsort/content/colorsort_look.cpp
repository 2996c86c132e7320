/*
 * Supplies the liquid colours, sprites, panel controllers and sounds that the scene builders plug
 * into their objects. Sprite sizes are in pixels at a hundred to one tube unit, so they have to
 * change together with the geometry constants in the header. Each sprite function owns a static
 * slot that Once fills on first call, while LiquidSymbols fills a whole list in one go from
 * LiquidColors. Callers share the resulting sprites through pointers, so altering one after it is
 * returned shows up wherever it is used. The pour sound follows the same lazy pattern, with the
 * clip registry as its cache.
 */
#include "games/sorting/colorsort/content/colorsort_look.h"

#include <memory>
#include <mutex>

#include "engine/ui/build.h"

namespace colorsort::content {

using engine::Color;
using engine::SpriteRecipe;
using engine::ui::Recipe;
using Shape = SpriteRecipe::Shape;

namespace {

// Sprites are made once per process and shared by every scene build.
template <typename Make>
engine::SpritePtr Once(engine::SpritePtr& slot, Make make) {
  // The template is instantiated per lambda type, so each sprite function gets its own mutex,
  // paired with its own slot. The lock is held while make() runs, so a second thread waits and
  // then finds the slot filled.
  static std::mutex m;
  std::lock_guard lock(m);
  if (!slot) slot = make();
  return slot;
}

std::shared_ptr<engine::Sprite> Make(const std::string& name, SpriteRecipe r,
                                     engine::Vector2 pivot = {0.5f, 0.5f}) {
  // The pivot is given as a fraction of the sprite: {0.5, 0} is bottom centre, so a scaled sprite
  // grows upward from its base, and {0.5, 1} makes it hang down from its top.
  auto s = engine::Sprite::Make(name, std::move(r));
  s->SetPivot(pivot);
  return s;
}

// Light liquids carry a dark symbol, dark liquids a light one.
bool IsLight(Color c) { return engine::ui::Luma(c) > 0.6f; }

}  // namespace

const std::array<Color, kGroupCount>& LiquidColors() {
  // The position in this list is the group id, and LiquidSymbols uses the same index. A missing
  // row would still compile and leave the last entry without a proper colour.
  static const std::array<Color, kGroupCount> colors = {{
      {0.89f, 0.17f, 0.20f, 1},  // 0 red
      {1.00f, 0.87f, 0.20f, 1},  // 1 yellow
      {0.16f, 0.38f, 0.92f, 1},  // 2 blue
      {0.28f, 0.75f, 0.28f, 1},  // 3 green
      {0.52f, 0.24f, 0.78f, 1},  // 4 purple
      {1.00f, 0.58f, 0.12f, 1},  // 5 orange
      {0.52f, 0.87f, 1.00f, 1},  // 6 sky
      {1.00f, 0.56f, 0.78f, 1},  // 7 pink
      {0.48f, 0.29f, 0.13f, 1},  // 8 brown
      {0.78f, 0.96f, 0.42f, 1},  // 9 lime
      {0.04f, 0.48f, 0.48f, 1},  // 10 teal
      {0.94f, 0.94f, 0.97f, 1},  // 11 white
  }};
  return colors;
}

std::vector<Color> LiquidColorList() {
  const auto& c = LiquidColors();
  return {c.begin(), c.end()};
}

std::vector<engine::SpritePtr> LiquidSymbols() {
  // Both statics live for the whole process. call_once lets one thread fill the list while others
  // wait, and the return value is a copy of the list that shares the same sprites.
  static std::vector<engine::SpritePtr> symbols;
  static std::once_flag once;
  std::call_once(once, [] {
    struct Form {
      Shape shape;
      int w, h, sides;
      float inner;
    };
    // Rows run in group order: width, height, number of sides, inner ratio. A zero in the last two
    // means the recipe keeps its own default, which is why they are copied conditionally below.
    const Form forms[kGroupCount] = {
        {Shape::Circle, 40, 40, 0, 0},   {Shape::Triangle, 44, 40, 0, 0},
        {Shape::Rect, 36, 36, 0, 0},     {Shape::Star, 46, 46, 5, 0.45f},
        {Shape::Ring, 42, 42, 0, 0.5f},  {Shape::Polygon, 44, 44, 6, 0},
        {Shape::Star, 46, 46, 4, 0.42f}, {Shape::Polygon, 44, 44, 5, 0},
        {Shape::Capsule, 46, 20, 0, 0},  {Shape::Ellipse, 26, 44, 0, 0},
        {Shape::Polygon, 46, 46, 4, 0},  {Shape::Star, 46, 46, 8, 0.65f},
    };
    for (int i = 0; i < kGroupCount; ++i) {
      Color base = LiquidColors()[static_cast<size_t>(i)];
      // The ink depends on the liquid's brightness: white (group 11) has each channel above 0.6
      // and gets the dark ink, teal (group 10) has each below 0.6 and gets the white one.
      Color ink = IsLight(base) ? Color{0.10f, 0.11f, 0.18f, 0.72f} : Color{1, 1, 1, 0.85f};
      SpriteRecipe r = Recipe(forms[i].shape, forms[i].w, forms[i].h, ink);
      if (forms[i].sides) r.sides = forms[i].sides;
      if (forms[i].inner > 0) r.inner_ratio = forms[i].inner;
      // Half the capsule's height of 20, which makes its ends full half circles.
      if (forms[i].shape == Shape::Capsule) r.corner_radius = 10;
      symbols.push_back(Make("colorsort-symbol-" + std::to_string(i), r));
    }
  });
  return symbols;
}

engine::SpritePtr GlassBackSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    // 116 by 438 pixels matches kGlassWidth 1.16 and the span from kGlassBottom to kGlassTop, 4.3
    // + 0.08 = 4.38. The bottom pivot lets the tube place it at kGlassBottom.
    SpriteRecipe r = Recipe(Shape::RoundedRect, 116, 438, {0.85f, 0.92f, 1.0f, 0.16f});
    r.corner_radius = 50;
    return Make("colorsort-glass-back", r, {0.5f, 0});
  });
}

engine::SpritePtr GlassFrontSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    // Same size, radius and pivot as the back, so the two line up exactly. The clear fill leaves
    // just the outline, letting the liquid drawn between them show through.
    SpriteRecipe r = Recipe(Shape::RoundedRect, 116, 438, Color::Clear());
    r.corner_radius = 50;
    r.outline = {0.90f, 0.95f, 1.0f, 0.92f};
    r.outline_width = 6;
    return Make("colorsort-glass-front", r, {0.5f, 0});
  });
}

engine::SpritePtr RimSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    // At 140 pixels it is 24 wider than the glass, so the lip sticks out 12 on each side.
    SpriteRecipe r = Recipe(Shape::RoundedRect, 140, 16, {0.90f, 0.95f, 1.0f, 0.95f});
    r.corner_radius = 8;
    return Make("colorsort-rim", r);
  });
}

engine::SpritePtr LiquidBodySprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    // A square of one unit, so a renderer's scale is directly the liquid's width and height in
    // tube units. White lets the renderer's colour come through unchanged.
    return Make("colorsort-liquid", Recipe(Shape::Rect, 100, 100, Color::White()), {0.5f, 0});
  });
}

engine::SpritePtr LiquidCapSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    SpriteRecipe r = Recipe(Shape::RoundedRect, 100, 88, Color::White());
    // Half the height of 88, so the cap is rounded to its full extent. kCapSize, 0.44, is this
    // same radius in units.
    r.corner_radius = 44;
    return Make("colorsort-liquid-cap", r, {0.5f, 0});
  });
}

engine::SpritePtr StreamSprite() {
  static engine::SpritePtr s;
  // 1.25 of the tube's units per unit of scale: in the world (the tube is
  // scaled by 0.8) one unit of scale is one world unit of fall.
  return Once(s, [] {
    SpriteRecipe r = Recipe(Shape::RoundedRect, 22, 125, Color::White());
    r.corner_radius = 10;
    return Make("colorsort-stream", r, {0.5f, 1});
  });
}

engine::SpritePtr BackdropSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    // The narrow strip is enough because the colour changes vertically; the board stretches it to
    // size.
    SpriteRecipe r = Recipe(Shape::Rect, 8, 256, kBackTop);
    r.gradient = SpriteRecipe::Gradient::Vertical;
    r.fill2 = kBackBottom;
    return Make("colorsort-backdrop", r);
  });
}

engine::SpritePtr ConfettiSprite() {
  static engine::SpritePtr s;
  return Once(s, [] {
    SpriteRecipe r = Recipe(Shape::RoundedRect, 24, 14, Color::White());
    r.corner_radius = 4;
    return Make("colorsort-confetti", r);
  });
}

engine::AnimatorControllerPtr PanelController(const std::string& card, float seconds) {
  return engine::ui::PanelController(
      {.seconds = seconds, .scaleTarget = card, .scaleFrom = 0.8f, .scaleTo = 0.8f});
}

engine::AnimatorControllerPtr LoadingController(float seconds) {
  // The fade target is found by name, so the loading panel's child must go on being called
  // "Cover".
  return engine::ui::PanelController({.seconds = seconds,
                                      .ease = engine::ui::Ease::Linear,
                                      .fade = engine::ui::PanelMotion::Fade::Color,
                                      .fadeTarget = "Cover"});
}

engine::AudioClipPtr LiftClip() { return engine::AudioClips::Get("pop"); }
engine::AudioClipPtr PutClip() { return engine::AudioClips::Get("tap"); }
engine::AudioClipPtr WinClip() { return engine::AudioClips::Get("win"); }
engine::AudioClipPtr ClickClip() { return engine::AudioClips::Get("click"); }

engine::AudioClipPtr PourClip() {
  static const char* kName = "colorsort-pour";
  // Synthesis happens on the first call; afterwards the registry already holds the name and
  // returns that clip.
  if (engine::AudioClips::Has(kName)) return engine::AudioClips::Get(kName);
  // A soft band of noise falling in pitch, with a few bubbles on top.
  engine::ClipRecipe r;
  r.name = kName;
  engine::SoundPart flow;
  flow.wave = engine::Waveform::PinkNoise;
  flow.frequency = 1400;
  flow.endFrequency = 600;
  flow.duration = 0.5f;
  flow.envelope = {0.06f, 0.f, 1.f, 0.12f};
  flow.seed = 7;
  r.parts.push_back(flow);
  const float bubbles[][2] = {{0.05f, 520}, {0.17f, 610}, {0.29f, 700}, {0.40f, 790}};
  for (const auto& b : bubbles) {
    engine::SoundPart p;
    p.wave = engine::Waveform::Sine;
    p.frequency = b[1];
    // Each bubble slides up in pitch over its 0.06 seconds, the first from 520 to 832. The last
    // starts at 0.40 and ends at 0.46, inside the 0.5 seconds of the noise.
    p.endFrequency = b[1] * 1.6f;
    p.start = b[0];
    p.duration = 0.06f;
    p.gain = 0.35f;
    p.envelope = {0.005f, 0.f, 1.f, 0.03f};
    r.parts.push_back(p);
  }
  return engine::AudioClips::Register(r);
}

}  // namespace colorsort::content
