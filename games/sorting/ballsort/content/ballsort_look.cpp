/*
 * Builds the game's look and sound from recipes in code instead of loading picture or sound files.
 * The sprite getters each keep their result in a function-local static, so the first call does the
 * work and later calls return the same shared sprites. Colours, ball sprites and mark sprites are
 * matched by one index, the group number, so the tables must stay in the same order and length.
 * Sounds go into a registry by name, and RegisterSounds has to run before those names are looked
 * up. The UI helpers pair up: the panel animation works on the "Card" child and canvas group that
 * the card helper creates.
 */
#include "games/sorting/ballsort/content/ballsort_look.h"

#include <mutex>

#include "engine/audio/audio_source.h"
#include "games/sorting/ballsort/board.h"

namespace ballsort::content {

using engine::Color;
using engine::SpriteRecipe;
using engine::ui::Recipe;
using Shape = SpriteRecipe::Shape;
namespace ui = engine::ui;

namespace {

// Twelve colours spread over hue and lightness: light, middle and dark
// groups alternate, so that neighbours in the list never differ by hue alone.
constexpr Color kGroupColors[kGroupCount] = {
    {0.91f, 0.22f, 0.22f, 1},  // 0 red (middle)
    {1.00f, 0.86f, 0.16f, 1},  // 1 yellow (light)
    {0.16f, 0.33f, 0.86f, 1},  // 2 blue (dark)
    {0.27f, 0.76f, 0.34f, 1},  // 3 green (middle)
    {1.00f, 0.58f, 0.14f, 1},  // 4 orange (middle light)
    {0.45f, 0.22f, 0.72f, 1},  // 5 purple (dark)
    {0.45f, 0.88f, 0.96f, 1},  // 6 sky (light)
    {1.00f, 0.60f, 0.80f, 1},  // 7 pink (light)
    {0.48f, 0.29f, 0.14f, 1},  // 8 brown (dark)
    {0.72f, 0.95f, 0.36f, 1},  // 9 lime (light)
    {0.16f, 0.17f, 0.22f, 1},  // 10 charcoal (darkest)
    {0.86f, 0.88f, 0.92f, 1},  // 11 pearl grey (lightest)
};

// Sprite sizes in the world follow from pixels divided by pixels per unit. A ball is 128 pixels at
// 128 / 0.6, about 213 per unit, so it is 0.6 units wide, twice kBallRadius. Changing the pixel
// count alters sharpness only, not size.
constexpr int kBallPixels = 128;
constexpr int kMarkPixels = 64;
constexpr float kMarkWorld = 0.26f;
constexpr float kPiecePpu = 200.f;

}  // namespace

// An out-of-range group, such as -1 or 12, gets grey instead of reading past the table.
Color GroupColor(int group) {
  if (group < 0 || group >= kGroupCount) return palette::kGrey;
  return kGroupColors[group];
}

// The choice hangs on the brightness of the ball, not on its hue: yellow is above 0.5 and gets a
// dark mark, blue is below and gets a white one. Both are partly transparent, so some ball colour
// shows through.
Color GroupMarkColor(int group) {
  Color c = GroupColor(group);
  return ui::Luma(c) > 0.5f ? Color{0.12f, 0.12f, 0.16f, 0.62f} : Color{1, 1, 1, 0.85f};
}

// The position in the vector is the group number. The returned reference stays valid because the
// static vector is never rebuilt.
const std::vector<engine::SpritePtr>& BallSprites() {
  static const std::vector<engine::SpritePtr> sprites = [] {
    std::vector<engine::SpritePtr> out;
    for (int g = 0; g < kGroupCount; ++g) {
      SpriteRecipe r = Recipe(Shape::Circle, kBallPixels, kBallPixels, kGroupColors[g]);
      r.highlight = true;
      r.outline = Color{0, 0, 0, 0.35f};
      r.outline_width = 3;
      out.push_back(engine::Sprite::Make("ballsort-ball-" + std::to_string(g), r,
                                         kBallPixels / (2 * kBallRadius)));
    }
    return out;
  }();
  return sprites;
}

// Slot g is the shape of group g, so swapping two recipes changes which ball carries which shape.
// All marks share one scale, 64 / 0.26 or about 246 pixels per unit: a 64-pixel mark is 0.26 units
// wide, while the 48-pixel square comes out near 0.2, well inside a 0.6-unit ball.
const std::vector<engine::SpritePtr>& MarkSprites() {
  static const std::vector<engine::SpritePtr> sprites = [] {
    const Color w = Color::White();  // tinted by the renderer
    std::vector<SpriteRecipe> recipes(kGroupCount);
    recipes[0] = Recipe(Shape::Circle, kMarkPixels, kMarkPixels, w);  // dot
    recipes[1] = Recipe(Shape::Star, kMarkPixels, kMarkPixels, w);    // star
    recipes[1].sides = 5;
    recipes[1].inner_ratio = 0.45f;
    recipes[2] = Recipe(Shape::Triangle, kMarkPixels, kMarkPixels, w);  // triangle
    recipes[3] = Recipe(Shape::Polygon, kMarkPixels, kMarkPixels, w);   // diamond
    recipes[3].sides = 4;
    recipes[4] = Recipe(Shape::Ring, kMarkPixels, kMarkPixels, w);  // ring
    recipes[4].inner_ratio = 0.55f;
    recipes[5] = Recipe(Shape::Polygon, kMarkPixels, kMarkPixels, w);  // hexagon
    recipes[5].sides = 6;
    recipes[6] = Recipe(Shape::Star, kMarkPixels, kMarkPixels, w);  // four-point star
    recipes[6].sides = 4;
    recipes[6].inner_ratio = 0.4f;
    // Integer division gives a bar 21 pixels high, and the corner radius of about 10.7 is half of
    // that, which makes its ends fully round.
    recipes[7] = Recipe(Shape::Capsule, kMarkPixels, kMarkPixels / 3, w);  // bar
    recipes[7].corner_radius = kMarkPixels / 6.f;
    recipes[8] = Recipe(Shape::Rect, kMarkPixels * 3 / 4, kMarkPixels * 3 / 4, w);  // square
    recipes[9] = Recipe(Shape::Polygon, kMarkPixels, kMarkPixels, w);               // pentagon
    recipes[9].sides = 5;
    recipes[10] = Recipe(Shape::Star, kMarkPixels, kMarkPixels, w);  // flower
    recipes[10].sides = 8;
    recipes[10].inner_ratio = 0.7f;
    recipes[11] = Recipe(Shape::Ring, kMarkPixels, kMarkPixels, w);  // thin ring
    recipes[11].inner_ratio = 0.78f;
    std::vector<engine::SpritePtr> out;
    for (int g = 0; g < kGroupCount; ++g)
      out.push_back(engine::Sprite::Make("ballsort-mark-" + std::to_string(g), recipes[g],
                                         kMarkPixels / kMarkWorld));
    return out;
  }();
  return sprites;
}

// The sprite is sized from the tube's world measures, so it follows changes to kTubeCapacity or
// kBallRadius. With four balls the height is 4 * 0.6 + 0.28 = 2.68 units, or about 536 pixels, and
// the width about 156. The fill is half transparent on both sides of the gradient.
engine::SpritePtr TubeSprite() {
  static const engine::SpritePtr sprite = [] {
    SpriteRecipe r = Recipe(Shape::RoundedRect, static_cast<int>(kTubeWidth * kPiecePpu),
                            static_cast<int>(kTubeHeight * kPiecePpu), Color{1, 1, 1, 0.55f});
    r.corner_radius = kTubeWidth * kPiecePpu * 0.42f;
    r.outline = Color{0.36f, 0.30f, 0.27f, 0.85f};
    r.outline_width = 6;
    r.gradient = SpriteRecipe::Gradient::Horizontal;
    r.fill2 = Color{0.86f, 0.92f, 0.98f, 0.55f};
    return engine::Sprite::Make("ballsort-tube", r, kPiecePpu);
  }();
  return sprite;
}

// The ellipse is 0.3 units wider than the tube, so it shows 0.15 units on either side like a soft
// shadow on the ground.
engine::SpritePtr TubeBaseSprite() {
  static const engine::SpritePtr sprite =
      engine::Sprite::Make("ballsort-tube-base",
                           Recipe(Shape::Ellipse, static_cast<int>((kTubeWidth + 0.3f) * kPiecePpu),
                                  36, Color{0.30f, 0.20f, 0.10f, 0.22f}),
                           kPiecePpu);
  return sprite;
}

engine::SpritePtr HintSprite() {
  static const engine::SpritePtr sprite = [] {
    SpriteRecipe r = Recipe(Shape::Triangle, 72, 60, palette::kSun);
    r.outline = Color{0.55f, 0.35f, 0.05f, 1};
    r.outline_width = 4;
    return engine::Sprite::Make("ballsort-hint", r, kPiecePpu);
  }();
  return sprite;
}

// At 32 pixels per unit this is just 2 by 8 world units, smaller than the view, so whoever places
// it has to stretch it. A plain gradient survives that.
engine::SpritePtr BackgroundSprite() {
  static const engine::SpritePtr sprite = [] {
    SpriteRecipe r = Recipe(Shape::Rect, 64, 256, palette::kBackTop);
    r.gradient = SpriteRecipe::Gradient::Vertical;
    r.fill2 = palette::kBackBottom;
    return engine::Sprite::Make("ballsort-background", r, 32);
  }();
  return sprite;
}

// Several builders call this, as each may be the first to need a clip; the once flag turns the
// repeats into no-ops.
void RegisterSounds() {
  static std::once_flag once;
  std::call_once(once, [] {
    using engine::Waveform;
    engine::AudioClips::Register(
        engine::clip_recipes::Sweep(kLiftClip, Waveform::Sine, 420, 880, 0.09f));
    engine::ClipRecipe drop =
        engine::clip_recipes::Sweep(kDropClip, Waveform::Triangle, 700, 330, 0.11f);
    engine::AudioClips::Register(drop);
    engine::ClipRecipe win = engine::clip_recipes::Win();
    // The stock win recipe is renamed before it is registered, because the board finds the clip
    // under kWinClip.
    win.name = kWinClip;
    engine::AudioClips::Register(win);
  });
}

// ---- UI ------------------------------------------------------------------------

engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           const ui::At& at, Color fill, const std::string& label, int text_size,
                           Color text_color) {
  engine::Button& button = ui::MakeButton(
      scene, parent, name, at,
      {.face = {.sprite = RoundedSprite(), .color = fill},
       .label = shell::room::LabelLook(label, text_size, text_color),
       .shadow = ui::ShadowStyle{.sprite = RoundedSprite(), .color = palette::kShadow}});
  // The sound listener is added before the caller gets the button, so it comes ahead of the
  // caller's own handler. The clip is looked up at each click, not when the button is built.
  button.onClick.AddPersistentListener(
      [] { Game::PlayAtCamera(engine::AudioClips::Get(kButtonClip), 0.5f); }, "ButtonSound");
  return button;
}

ui::Modal MakeModalCard(engine::Scene& scene, engine::GameObject& panel, float card_w,
                        float card_h) {
  // The canvas group is requested here because PanelController fades through it; a panel made
  // without one would not suit that controller.
  return ui::MakeModal(
      scene, panel,
      {.size = {card_w, card_h},
       .dim = {.color = palette::kDim},
       .card = {.sprite = RoundedSprite(), .color = palette::kPaper},
       .shadow = ui::ShadowStyle{.sprite = RoundedSprite(), .color = palette::kShadow},
       .canvasGroup = true});
}

engine::AnimatorControllerPtr PanelController(float seconds) {
  return ui::PanelController({.controller = "ballsort-panel",
                              .seconds = seconds,
                              .scaleTarget = "Card",
                              .fade = ui::PanelMotion::Fade::CanvasGroup});
}

engine::AnimatorControllerPtr FadeController(float seconds) {
  // No scale target is given, so the panel needs no "Card" child, only a canvas group. MakeLoading
  // adds that group itself.
  return ui::PanelController({.controller = "ballsort-fade",
                              .seconds = seconds,
                              .ease = ui::Ease::Linear,
                              .showClip = "fade-in",
                              .hideClip = "fade-out",
                              .fade = ui::PanelMotion::Fade::CanvasGroup});
}

}  // namespace ballsort::content
