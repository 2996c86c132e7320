// The four popping toys: one spawner each, sending balloons up or bricks,
// planks and glass bulbs down across a calm background; the rate dial and the
// speed slider sit at the bottom of the screen.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/balloons/balloon_manager.h"
#include "toys/tactile/balloons/content/balloons_scenes.h"
#include "toys/tactile/base/kit/toy_kit.h"

namespace toys::balloons::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::SpriteRecipe;
using engine::Vector2;
using ui::At;

// Sizes on the 1080 x 1920 canvas.
constexpr Vector2 kBalloonSize{210, 270};
// Used both as the rect on the canvas and, cut to whole numbers, as the sprite's size in pixels.
constexpr Vector2 kBrickSize{250, 115};
constexpr Vector2 kPlankSize{320, 96};
// Spawn rows: below the screen for risers, above it for fallers.
constexpr float kRiseFrom = -1120;
// The canvas ends 960 from its centre. A brick centred here has its lower edge at 1052.5, and a
// balloon centred on the rising row has its top at -985, so both begin out of view.
constexpr float kFallFrom = 1110;
// Lane centres as x offsets from the middle of the canvas, whose edges are at 540. On the outer
// lanes a brick reaches 525 and a plank 560.
constexpr std::array<float, 5> kLanes{-400, -200, 0, 200, 400};
// Bulbs, in world units (the camera shows 10.8 x 19.2 at 9:16).
constexpr float kWorldHalfHeight = 9.6f;
// The view reaches 5.4 to each side. Lanes 1.8 apart leave 0.4 between the colliders of two bulbs
// side by side, each 1.4 wide.
constexpr std::array<float, 5> kBulbLanes{-3.6f, -1.8f, 0, 1.8f, 3.6f};

// Balloon colours, told apart by lightness as well as hue.
constexpr std::array<Color, 6> kBalloonColours{{{0.93f, 0.26f, 0.30f, 1},
                                                {1.0f, 0.80f, 0.20f, 1},
                                                {0.22f, 0.47f, 0.90f, 1},
                                                {0.50f, 0.85f, 0.45f, 1},
                                                {0.55f, 0.25f, 0.72f, 1},
                                                {1.0f, 0.58f, 0.75f, 1}}};
// Each entry becomes one template, since the scene's builder loops over the array's size; a new
// colour needs the count in the type raised as well.
constexpr std::array<Color, 3> kBrickColours{
    {{0.72f, 0.27f, 0.20f, 1}, {0.84f, 0.45f, 0.30f, 1}, {0.55f, 0.22f, 0.18f, 1}}};
constexpr std::array<Color, 3> kWoodColours{
    {{0.74f, 0.52f, 0.30f, 1}, {0.60f, 0.40f, 0.22f, 1}, {0.86f, 0.68f, 0.44f, 1}}};

// Filled by position in the scene builders, so the order of the fields matters. The speeds are in
// canvas units for the canvas toys and in world units when `world` is set, which is why their
// ranges differ so much.
struct PopLook {
  Color top, bottom;  // background
  float speedMin, speedMax, speed;
  // Picks the spawn row in BuildCanvasPop; the bulb scene places its own points and does not
  // consult it.
  bool falling;
  bool world = false;
};

// One pop at three pitches, each under its own clip name, so that repeated pops need not sound
// alike.
std::vector<engine::AudioClipPtr> PopClips() {
  return {kit::Pop("balloon-pop-a", 1.0f), kit::Pop("balloon-pop-b", 1.2f),
          kit::Pop("balloon-pop-c", 0.85f)};
}

// The second clip is a fifth lower in pitch value: a brick's 0.55 gives 0.55 and 0.44, a plank's
// 0.7 gives 0.7 and 0.56.
std::vector<engine::AudioClipPtr> CrackClips(const char* name, float pitch) {
  return {kit::Pop(std::string(name) + "-a", pitch),
          kit::Pop(std::string(name) + "-b", pitch * 0.8f)};
}

// A burst mark shown where an object popped.
GameObject& MakeBurst(engine::Scene& scene, engine::Transform* parent, Color colour, float size) {
  engine::SpriteRecipe star = ui::Recipe(SpriteRecipe::Shape::Star, 160, 160, colour);
  star.sides = 8;
  star.inner_ratio = 0.45f;
  // The sprite name is built from red and green alone: the red balloon's 0.93 and 0.26 give
  // "pop-burst-237-66". Burst colours therefore have to differ in one of those two channels for
  // their names to stay apart.
  auto& img = ui::MakeImage(scene, parent, "PopEffect", At::Centre({0, 0}, {size, size}),
                            {.sprite = shell::room::ShapeSprite(
                                 "pop-burst-" + std::to_string(static_cast<int>(colour.r * 255)) +
                                     "-" + std::to_string(static_cast<int>(colour.g * 255)),
                                 star),
                             .raycast = false});
  // Starts hidden; MakePoppable hands the object to BalloonPop as its PopEffect.
  img.gameObject().SetActive(false);
  return img.gameObject();
}

// A tappable object of the canvas: an image with a button bound to its pop,
// a hidden burst and a sound source.
GameObject& MakePoppable(engine::Scene& scene, engine::Transform* parent, const char* name,
                         Vector2 size, engine::SpritePtr sprite, Color burst,
                         std::vector<engine::AudioClipPtr> clips) {
  GameObject& go = scene.CreateUI(name, parent);
  go.rectTransform()->SetSizeDelta(size);
  auto& image = ui::AddImage(go, {.sprite = std::move(sprite)});
  auto& button = ui::AddButton(go, &image);
  // The source gets no clip here; the clips go to BalloonPop below, and nothing should sound when
  // the object appears.
  go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  auto& pop = go.AddComponent<BalloonPop>();
  pop.PopClips = std::move(clips);
  // The mark is square and sized from the width alone, so a balloon 210 wide gets one of 273 and a
  // brick 250 wide one of 325. It is a child of the object and moves with it.
  pop.PopEffect = &MakeBurst(scene, &go.transform(), burst, size.x * 1.3f);
  button.onClick.Bind(pop, &BalloonPop::btnPop, "BalloonPop.btnPop");
  return go;
}

// Returns a name and a function that builds one balloon under a given parent. The function runs
// after this one has returned, so it captures the index by value. The index must lie within
// kBalloonColours, as the lookup is unchecked.
engine::Prefab BalloonTemplate(int colour) {
  return {"Balloon" + std::to_string(colour),
          [colour](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            Color c = kBalloonColours[colour];
            GameObject& go =
                MakePoppable(scene, parent, "Balloon", kBalloonSize,
                             kit::Shape("pop-balloon-" + std::to_string(colour),
                                        SpriteRecipe::Shape::Ellipse, 210, 270, c, true),
                             c, PopClips());
            // The knot and the string hang below the balloon.
            ui::MakeImage(scene, &go.transform(), "Knot", At::Bottom({0, -18}, {34, 30}),
                          {.sprite = kit::Shape("pop-knot-" + std::to_string(colour),
                                                SpriteRecipe::Shape::Triangle, 34, 30, c),
                           .raycast = false});
            // Runs from -178 up to -18, where the knot begins. Neither part takes raycasts, so a
            // tap on them does not count as one on the balloon.
            ui::MakeImage(scene, &go.transform(), "String", At::Bottom({0, -178}, {5, 160}),
                          {.color = {0.35f, 0.35f, 0.4f, 0.8f}, .raycast = false});
            return go;
          }};
}

// A slab of the falling toys (a brick or a plank): a rounded outlined
// block of `size` with its burst colour and crack sounds; `marks` draws its
// surface.
struct Slab {
  // Names the object and also goes into the sprite name with the colour index, as in
  // "pop-Brick-0".
  const char* name;
  Vector2 size;
  float corner, outline_width;
  Color outline, burst;
  // Base name of the crack sounds, which CrackClips extends with "-a" and "-b".
  const char* clips;
  float pitch;
};

// Only the face colour varies between the templates of one slab; outline, burst and sounds come
// from `slab`. The colour index serves the sprite name alone, so it has to match `c`, or two faces
// would carry one name.
GameObject& MakeSlab(engine::Scene& scene, engine::Transform* parent, const Slab& slab, Color c,
                     int colour) {
  engine::SpriteRecipe r =
      ui::Recipe(SpriteRecipe::Shape::RoundedRect, static_cast<int>(slab.size.x),
                 static_cast<int>(slab.size.y), c);
  r.corner_radius = slab.corner;
  r.outline = slab.outline;
  r.outline_width = slab.outline_width;
  return MakePoppable(
      scene, parent, slab.name, slab.size,
      shell::room::ShapeSprite(std::string("pop-") + slab.name + "-" + std::to_string(colour), r),
      slab.burst, CrackClips(slab.clips, slab.pitch));
}

constexpr Slab kBrick{
    "Brick",       kBrickSize, 14, 6, {0.35f, 0.14f, 0.10f, 1}, {0.85f, 0.55f, 0.40f, 1},
    "brick-crack", 0.55f};
constexpr Slab kPlank{
    "Plank",      kPlankSize, 20, 5, {0.36f, 0.23f, 0.12f, 1}, {0.95f, 0.80f, 0.55f, 1},
    "wood-crack", 0.7f};

engine::Prefab BrickTemplate(int colour) {
  return {"Brick" + std::to_string(colour),
          [colour](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            GameObject& go = MakeSlab(scene, parent, kBrick, kBrickColours[colour], colour);
            // Mortar lines.
            const Color mortar{0.93f, 0.86f, 0.78f, 0.7f};
            // Pairs of centre and size. The long line covers y -3 to 3; the upright at 28 is 50
            // tall and so spans 3 to 53, starting where the long line ends and stopping inside the
            // brick's half height of 57.5.
            const std::pair<Vector2, Vector2> lines[] = {
                {{0, 0}, {226, 6}}, {{-40, 28}, {6, 50}}, {{50, -28}, {6, 50}}};
            for (const auto& [at, size] : lines)
              ui::MakeImage(scene, &go.transform(), "Mortar", At::Centre(at, size),
                            {.color = mortar, .raycast = false});
            return go;
          }};
}

engine::Prefab PlankTemplate(int colour) {
  return {"Plank" + std::to_string(colour),
          [colour](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            // The two grain lines lie at y -16 and 16, drawn half transparent or less so that one
            // colour suits all three woods.
            GameObject& go = MakeSlab(scene, parent, kPlank, kWoodColours[colour], colour);
            // Grain and a knot.
            for (int i = 0; i < 2; ++i)
              ui::MakeImage(scene, &go.transform(), "Grain",
                            At::Centre({0, -16.f + 32 * i}, {270, 5}),
                            {.color = {0.36f, 0.23f, 0.12f, 0.35f}, .raycast = false});
            ui::MakeImage(scene, &go.transform(), "KnotMark", At::Centre({-90, 6}, {36, 22}),
                          {.sprite = kit::Shape("pop-wood-knot", SpriteRecipe::Shape::Ellipse, 36,
                                                22, {0.42f, 0.27f, 0.14f, 1}),
                           .raycast = false});
            return go;
          }};
}

// A glass bulb of the world: the glass, its metal cap, a collider to press and
// six shards with 2D bodies hidden inside it.
engine::Prefab BulbTemplate(int tint) {
  return {"Bulb" + std::to_string(tint),
          [tint](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            // Tints 0 and 1 have their own colours and any other value takes the third, so a
            // fourth template would need a new case here to look different.
            Color glass = tint == 0   ? Color{1.0f, 0.88f, 0.35f, 1}
                          : tint == 1 ? Color{0.75f, 0.90f, 1.0f, 1}
                                      : Color{1.0f, 0.70f, 0.55f, 1};
            GameObject& go = scene.Create("Bulb", parent);
            go.SetActive(false);  // shown by the spawner
            auto& r = go.AddComponent<engine::SpriteRenderer>();
            r.SetSprite(kit::Shape("bulb-glass-" + std::to_string(tint),
                                   SpriteRecipe::Shape::Circle, 130, 130, glass, true));
            // The sorting orders stack the bulb: cap 1 behind the glass, glass 2, shards 3 in
            // front of both.
            r.SetSortingOrder(2);
            GameObject& cap = scene.Create("Cap", &go.transform());
            cap.transform().SetLocalPosition({0, 0.72f, 0});
            auto& cr = cap.AddComponent<engine::SpriteRenderer>();
            cr.SetSprite(kit::Shape("bulb-cap", SpriteRecipe::Shape::RoundedRect, 60, 48,
                                    {0.60f, 0.63f, 0.68f, 1}, false, 8));
            cr.SetSortingOrder(1);
            // The radius also takes in the shards at rest: their centres lie 0.35 out and their
            // boxes reach at most about 0.21 further.
            go.AddComponent<engine::CircleCollider2D>().SetRadius(0.7f);
            go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
            auto& bulb = go.AddComponent<BulbScript>();
            bulb.PopClips = {kit::Tone("bulb-smash-a", engine::Waveform::WhiteNoise, 0, 0, 0.22f),
                             kit::Pop("bulb-smash-b", 1.6f)};
            // Spaces six shards evenly round a circle, 1.0472 radians or 60 degrees apart, each
            // turned to match its place. Shard 2 has a = 2.0944, which puts it at about (-0.175,
            // 0.303) with a turn of 120 degrees; 57.3 converts radians to degrees.
            for (int i = 0; i < 6; ++i) {
              float a = i * 1.0472f;
              GameObject& shard = scene.Create("Shard" + std::to_string(i), &go.transform());
              shard.transform().SetLocalPosition({0.35f * std::cos(a), 0.35f * std::sin(a), 0});
              shard.transform().SetLocalEulerAngles({0, 0, a * 57.3f});
              auto& sr = shard.AddComponent<engine::SpriteRenderer>();
              sr.SetSprite(kit::Shape("bulb-shard-" + std::to_string(tint),
                                      SpriteRecipe::Shape::Triangle, 40, 48, glass));
              sr.SetSortingOrder(3);
              shard.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.3f});
              shard.AddComponent<engine::Rigidbody2D>();
              // Kept inactive, body included, so the shards do not fall while the bulb is whole.
              shard.SetActive(false);
              // BulbScript reaches the shards through this list, so a shard left out of it would
              // stay hidden.
              bulb.BulbChilds.push_back(&shard);
            }
            return go;
          }};
}

// The dial and the slider, on a canvas over the spawned objects.
void BuildControls(engine::Scene& scene, BalloonManager& manager, const PopLook& look) {
  // Sorting order 5 puts the controls above the canvas of order 0 that BuildPopFrame makes.
  GameObject& canvas = ui::MakeCanvas(scene, "ControlsCanvas", 5);
  engine::Transform* root = &canvas.transform();
  ui::MakeShadow(scene, root, "BarShadow", At::Bottom({0, 30}, {1020, 300}),
                 shell::room::ShadowLook());
  ui::MakeImage(scene, root, "Bar", At::Bottom({0, 30}, {1020, 300}),
                {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.82f}});
  engine::RadialSlider& dial = kit::MakeDial(
      scene, root, "FrequencySlider", At::BottomLeft({70, 55}, {250, 250}), p::kCoral, 0, 196, 96);
  // Left empty here; the manager receives it below as ValText. As a child of the dial it stays
  // centred on it.
  engine::Text& val =
      ui::MakeText(scene, &dial.gameObject().transform(), "ValText", At::Centre({0, 0}, {150, 70}),
                   {.text = "", .size = 44, .bold = true, .color = p::kInk});
  ui::MakeText(scene, root, "RateCaption", At::BottomLeft({340, 215}, {300, 60}),
               {.text = "Rate",
                .size = 40,
                .bold = true,
                .color = p::kInkSoft,
                .alignment = engine::TextAnchor::MiddleLeft});
  ui::MakeText(scene, root, "SpeedCaption", At::BottomLeft({340, 120}, {300, 60}),
               {.text = "Speed",
                .size = 40,
                .bold = true,
                .color = p::kInkSoft,
                .alignment = engine::TextAnchor::MiddleLeft});
  // Takes its range and starting value from the look, so each scene sets its own units: 150 to 900
  // on the canvas, 0.5 to 8 for the bulbs.
  engine::Slider& speed =
      kit::MakeTrackSlider(scene, root, "SpeedSlider", At::BottomRight({-80, 130}, {420, 40}),
                           p::kBlue, look.speedMin, look.speedMax, look.speed);
  // The manager has no other link to these widgets, so a renamed or replaced control must be
  // assigned here again.
  manager.FrequencySlider = &dial;
  manager.SpeedSlider = &speed;
  manager.ValText = &val;
  shell::room::MakeAdCountdownPopUp(scene, root, manager.adCountdown,
                                    At::Top({0, -200}, {520, 120}));
}

// Builds what the four scenes share: canvas, background, manager, controls and toy frame.
// Templates and spawn points are left to the caller, who must add both to the returned manager.
// canvas_out is for callers that place their points on the canvas; the bulbs pass none.
BalloonManager& BuildPopFrame(engine::Scene& scene, const PopLook& look,
                              GameObject** canvas_out = nullptr) {
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 0);
  if (canvas_out) *canvas_out = &canvas;
  if (look.world)  // the bulbs are world objects, under every canvas
    kit::MakeWorldBackdrop(scene, look.top, look.bottom, kWorldHalfHeight);
  else
    ui::MakeImage(scene, &canvas.transform(), "Background", At::Fill(),
                  {.sprite = shell::room::GradientSprite(look.top, look.bottom), .raycast = false});
  auto& manager = scene.Create("BalloonManager").AddComponent<BalloonManager>();
  manager.maxLiveObjects = kMaxLiveObjects;
  // Gives for example "BrickBreaker_GamePlay".
  manager.eventString = scene.name() + "_GamePlay";
  // Set per scene before the controls are built, because BuildControls passes this same countdown
  // to its pop-up.
  manager.adCountdown.delayPopUpDisplay = kPopAdSeconds;
  manager.adCountdown.resetTime = kPopAdSeconds;
  BuildControls(scene, manager, look);
  kit::AddToyFrame(scene);
  return manager;
}

// Spawn points on the canvas, one per lane.
void CanvasPoints(engine::Scene& scene, GameObject& canvas, BalloonManager& manager, float y) {
  for (size_t i = 0; i < kLanes.size(); ++i) {
    GameObject& point = ui::MakeRect(scene, &canvas.transform(), "SpawnPoint" + std::to_string(i),
                                     At::Centre({kLanes[i], y}, {10, 10}));
    // The position in BalloonPos is the lane's index, from left to right.
    manager.BalloonPos.push_back(&point);
  }
}

// Builds a canvas toy from its look and templates. The templates are taken by value and moved into
// the manager, so callers move theirs in.
void BuildCanvasPop(engine::Scene& scene, const PopLook& look,
                    std::vector<engine::Prefab> templates) {
  kit::MakeWorldCamera(scene, kWorldHalfHeight, look.bottom);
  GameObject* canvas = nullptr;
  BalloonManager& manager = BuildPopFrame(scene, look, &canvas);
  manager.BalloonPrefabs = std::move(templates);
  // The pointer is null until BuildPopFrame fills it, so the points have to come after that call.
  CanvasPoints(scene, *canvas, manager, look.falling ? kFallFrom : kRiseFrom);
}

}  // namespace

// One template for each of the six colours. The look's last three speeds read as least 150, most
// 900 and start 350, and `false` makes the balloons start below the screen.
void BuildBalloonPop(engine::Scene& scene) {
  std::vector<engine::Prefab> t;
  for (int i = 0; i < static_cast<int>(kBalloonColours.size()); ++i)
    t.push_back(BalloonTemplate(i));
  BuildCanvasPop(scene, {{0.80f, 0.92f, 1.0f, 1}, {0.98f, 0.97f, 0.92f, 1}, 150, 900, 350, false},
                 std::move(t));
}

void BuildBrickBreaker(engine::Scene& scene) {
  std::vector<engine::Prefab> t;
  for (int i = 0; i < static_cast<int>(kBrickColours.size()); ++i) t.push_back(BrickTemplate(i));
  // The closing `true` selects the row above the screen; bricks start slower than balloons, at 300
  // against 350.
  BuildCanvasPop(scene, {{0.93f, 0.90f, 0.84f, 1}, {0.82f, 0.86f, 0.90f, 1}, 150, 900, 300, true},
                 std::move(t));
}

void BuildWoodSmasher(engine::Scene& scene) {
  std::vector<engine::Prefab> t;
  for (int i = 0; i < static_cast<int>(kWoodColours.size()); ++i) t.push_back(PlankTemplate(i));
  BuildCanvasPop(scene, {{0.86f, 0.94f, 0.84f, 1}, {0.97f, 0.95f, 0.88f, 1}, 150, 900, 300, true},
                 std::move(t));
}

void BuildBulbSmash(engine::Scene& scene) {
  PopLook look{{0.20f, 0.24f, 0.38f, 1}, {0.38f, 0.42f, 0.58f, 1}, 0.5f, 8, 2.5f, true, true};
  kit::MakeWorldCamera(scene, kWorldHalfHeight, look.bottom);
  BalloonManager& manager = BuildPopFrame(scene, look);
  manager.BalloonPrefabs = {BulbTemplate(0), BulbTemplate(1), BulbTemplate(2)};
  for (size_t i = 0; i < kBulbLanes.size(); ++i) {
    GameObject& point = scene.Create("SpawnPoint" + std::to_string(i));
    // Gives y = 11.1, the counterpart of the canvas row at 1110. A bulb's collider there ends at
    // 10.4, above the view's top edge at 9.6.
    point.transform().SetPosition({kBulbLanes[i], kWorldHalfHeight + 1.5f, 0});
    manager.BalloonPos.push_back(&point);
  }
}

}  // namespace toys::balloons::content
