// The jelly pull toy: a round jelly with a face on a floor between two walls,
// colour swatches along the floor, bubbles rising behind it, and the Reset
// button under the game bar.
#include "toys/tactile/jelly/content/jelly_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/softbody2d/softbody2d.h"
#include "engine/softbody2d/sprite_mesh_link.h"
#include "shell/room/room.h"
#include "toys/tactile/jelly/pull_and_release.h"
#include "toys/tactile/jelly/select_color.h"

namespace jelly::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Shape = engine::SpriteRecipe::Shape;

constexpr float kCameraSize = 8;        // half height at 9:16
constexpr float kPlayHalfWidth = 4.6f;  // the walls' inner faces, and a margin
// The floor box is 8 high and centred 4 below this, so it spans y -13 to -5.
constexpr float kFloorTop = -5;
// The wall boxes are 2 wide and centred 1 further out, at x -5.2 and 5.2, which puts their inner
// faces here.
constexpr float kWallX = 4.2f;  // inner faces
constexpr float kRoofY = 6.7f;  // under the game bar
// With a radius of 1.5 the jelly starts with its lowest point at y -3.5, 1.5 above the floor, and
// drops onto it.
constexpr Vector3 kJellyAt{0, -2, 0};
constexpr const char* kStretchClip = "jelly-stretch";
constexpr const char* kReleaseClip = "jelly-release";

struct Swatch {
  Color jelly;
  Color background;
};
// A swatch is known by its position in this table: the body sprites, the swatch objects and the
// picker's lists are filled in the same order. Entry 0 is the colour the scene opens with.
const Swatch kSwatches[] = {
    {p::kPink, {0.99f, 0.90f, 0.95f, 1}},  {p::kTeal, {0.88f, 0.97f, 0.96f, 1}},
    {p::kSun, {1.0f, 0.96f, 0.86f, 1}},    {p::kPurple, {0.94f, 0.91f, 0.99f, 1}},
    {p::kGreen, {0.89f, 0.97f, 0.91f, 1}},
};
constexpr int kSwatchCount = static_cast<int>(std::size(kSwatches));

// The scene can be built more than once in a run, so a clip that is already registered is left
// alone.
void RegisterSounds() {
  if (!engine::AudioClips::Has(kStretchClip)) {
    engine::ClipRecipe stretch{.name = kStretchClip, .parts = {}};
    engine::SoundPart hum;
    hum.wave = engine::Waveform::Triangle;
    hum.frequency = 140;
    hum.endFrequency = 180;
    hum.duration = 0.8f;
    hum.gain = 0.6f;
    hum.envelope = {.attack = 0.08f, .release = 0.08f};
    // Copied from the hum to share its 0.8 second length and its envelope, so both parts fill the
    // loop alike. The copied end frequency has to be overwritten too, or the noise would inherit
    // the hum's 180.
    engine::SoundPart rub = hum;
    rub.wave = engine::Waveform::PinkNoise;
    rub.frequency = 600;
    rub.endFrequency = 0;
    rub.gain = 0.25f;
    stretch.parts = {hum, rub};
    stretch.peak = engine::kSynthPeak * 0.5f;
    engine::AudioClips::Register(stretch);
  }
  if (!engine::AudioClips::Has(kReleaseClip)) {
    engine::ClipRecipe boing{.name = kReleaseClip, .parts = {}};
    engine::SoundPart sweep;
    sweep.frequency = 220;
    sweep.endFrequency = 660;
    sweep.duration = 0.28f;
    sweep.envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.3f, .release = 0.06f};
    // Borrows the first part of the stock whoosh, so that recipe must have at least one. It
    // becomes the last part here, which is why the gain is then set through back().
    boing.parts = {sweep, engine::clip_recipes::Whoosh().parts.front()};
    boing.parts.back().gain = 0.4f;
    engine::AudioClips::Register(boing);
  }
}

// The prefix keeps this toy's sprite names apart from those of other toys.
engine::SpritePtr Sprite(const std::string& name, engine::SpriteRecipe r) {
  return shell::room::ShapeSprite("jelly-" + name, r);
}

// The index is not checked: it must lie between 0 and kSwatchCount - 1.
engine::SpritePtr BodySprite(int i) {
  engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 256, 256, kSwatches[i].jelly);
  r.highlight = true;
  return Sprite("body" + std::to_string(i), r);
}

engine::SpritePtr EyeOpen() {
  engine::SpriteRecipe r = ui::Recipe(Shape::Circle, 48, 48, p::kInk);
  r.highlight = true;
  return Sprite("eye-open", r);
}

engine::SpritePtr EyeClosed() {
  engine::SpriteRecipe r = ui::Recipe(Shape::Capsule, 56, 14, p::kInk);
  r.corner_radius = 7;
  return Sprite("eye-closed", r);
}

// The file name serves twice, as the end of the image path and as the sprite's name.
engine::SpritePtr Mouth(const std::string& file) {
  engine::SpriteRecipe r;
  r.shape = Shape::Image;
  r.width = 128;
  r.height = 64;
  r.image_path = "toys/tactile/jelly/content/" + file;
  return Sprite(file, r);
}

// A static outline (floor, wall, roof) with a sprite over it.
GameObject& MakeStatic(engine::Scene& scene, const std::string& name, Vector2 centre, Vector2 size,
                       Color fill, int order) {
  GameObject& go = scene.Create(name);
  go.transform().SetPosition({centre.x, centre.y, 0});
  auto& sb = go.AddComponent<engine::SoftBody2D>();
  sb.def = engine::SoftBodyDef::Static(engine::ClosedShape::Box(size));
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  // The picture gets 50 pixels per unit of size: the 14 by 8 floor is drawn at 700 by 400, and the
  // scale of 2 below brings it back to 14 by 8 units, at 100 pixels to a unit.
  r.SetSprite(Sprite(name, ui::Recipe(Shape::Rect, static_cast<int>(size.x * 50),
                                      static_cast<int>(size.y * 50), fill)));
  go.transform().SetLocalScale({2, 2, 1});  // the sprite is drawn at half resolution
  r.SetSortingOrder(order);
  return go;
}

}  // namespace

// Builds the objects and wires them by hand: the pull gets the body, face and sounds, the picker
// gets what it recolours. The clips are registered first because the audio sources fetch them by
// name further down.
void BuildJellyPull(engine::Scene& scene) {
  RegisterSounds();

  GameObject& camera_go = scene.Create("Main Camera");
  camera_go.SetTag("MainCamera");
  camera_go.transform().SetPosition({0, 0, -10});
  auto& camera = camera_go.AddComponent<engine::Camera>();
  camera.orthographic = true;
  const engine::ScreenState& screen = engine::Engine::Current().screen();
  float aspect = screen.height > 0 ? static_cast<float>(screen.width) / screen.height : 9.f / 16;
  // The larger half height wins, so the walls stay in view on narrow screens. At 9:16 the width
  // needs 4.6 / 0.5625, about 8.18; at 3:4 it needs only about 6.13, so 8 is used.
  camera.orthographicSize = std::max(kCameraSize, kPlayHalfWidth / aspect);
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  // Background, stripe, bubbles and body sprite must all open with swatch 0. The picker starts
  // with that one selected and skips it, so a mismatch would last until another swatch is chosen.
  camera.backgroundColor = kSwatches[0].background;

  // The box the jelly lives in.
  GameObject& floor = MakeStatic(scene, "Floor", {0, kFloorTop - 4}, {14, 8}, p::kNavy, 1);
  // The pull tests find the floor, walls and roof by these names to switch them off.
  MakeStatic(scene, "LeftWall", {-kWallX - 1, 2}, {2, 30}, p::kNavyDark, 1);
  MakeStatic(scene, "RightWall", {kWallX + 1, 2}, {2, 30}, p::kNavyDark, 1);
  // A fill with zero alpha leaves the roof unseen while its outline still stops the jelly. Its
  // underside lies at 7.7 - 1 = 6.7.
  MakeStatic(scene, "Roof", {0, kRoofY + 1}, {14, 2}, Color{0, 0, 0, 0}, 1);
  // A stripe along the floor's top that takes the jelly's colour.
  GameObject& stripe = scene.Create("FloorStripe");
  // At 100 pixels to a unit the stripe is 9 by 0.16 units, so lowering its centre by 0.08 sets its
  // top edge level with the floor's.
  stripe.transform().SetPosition({0, kFloorTop - 0.08f, 0});
  auto& stripe_r = stripe.AddComponent<engine::SpriteRenderer>();
  // Drawn white so that the renderer's colour, which the picker changes, shows unaltered.
  stripe_r.SetSprite(Sprite("stripe", ui::Recipe(Shape::Rect, 900, 16, Color::White())));
  stripe_r.color = kSwatches[0].jelly;
  stripe_r.SetSortingOrder(2);

  // Bubbles rising behind the jelly, in its colour.
  GameObject& bubbles_go = scene.Create("Bubbles");
  bubbles_go.transform().SetPosition({0, kFloorTop, 0});
  auto& bubbles = bubbles_go.AddComponent<engine::ParticleSystem>();
  bubbles.main.startLifetime = {5.f, 5.f};
  bubbles.main.startSpeed = {0.05f, 0.2f};
  // Negative, so gravity lifts the bubbles instead of pulling them down.
  bubbles.main.gravityModifier = -0.06f;
  bubbles.main.startSize = {0.15f, 0.45f};
  bubbles.main.startColor = kSwatches[0].jelly.WithAlpha(0.5f);
  bubbles.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With a life of 5 seconds this keeps about 15 bubbles in the air.
  bubbles.emission.rateOverTime = 3;
  bubbles.shape.shapeType = engine::ParticleSystemShapeType::Box;
  bubbles.shape.scale = {8.5f, 0.2f, 0.2f};
  bubbles.colorOverLifetime.enabled = true;
  bubbles.colorOverLifetime.start = Color::White();
  bubbles.colorOverLifetime.end = Color::White().WithAlpha(0);
  // Sorting runs from the bubbles at 0 through the box at 1, stripe at 2, jelly at 3 and swatches
  // at 4 to the face at 5.
  bubbles.SetSortingOrder(0);

  // The jelly: 24 masses round its edge and five inside.
  GameObject& jelly_go = scene.Create("Jelly");
  jelly_go.transform().SetPosition(kJellyAt);
  auto& soft = jelly_go.AddComponent<engine::SoftBody2D>();
  soft.def.shape = engine::ClosedShape::Circle(kJellyRadius, kEdgeMasses);
  // One mass at the centre and four at half the radius.
  soft.def.internal = {{0, 0}, {0.75f, 0}, {0, 0.75f}, {-0.75f, 0}, {0, -0.75f}};
  // A grab follows the body's springs to find which internal masses to loosen.
  soft.def.ConnectInternal(4);
  soft.def.pointMass = 0.1f;  // light: a pull of 3 units flings it at about 12 units a second
  jelly_go.AddComponent<engine::MeshFilter>();
  jelly_go.AddComponent<engine::MeshRenderer>().SetSortingOrder(3);
  auto& link = jelly_go.AddComponent<engine::SoftSpriteMeshLink>();
  // Pushed in swatch order, so a swatch's index is also its sprite's index in the link.
  for (int i = 0; i < kSwatchCount; ++i) link.sprites.push_back(BodySprite(i));
  link.initialSprite = 0;
  link.shader = "Unlit/Texture";

  auto& pull = jelly_go.AddComponent<PullAndRelease>();
  pull.body = &soft;
  pull.jsb = &soft;
  pull.eyeOpen = EyeOpen();
  pull.eyeClosed = EyeClosed();
  pull.lipssmile = Mouth("smile.png");
  pull.lipsanger = Mouth("angry.png");
  for (float x : {-0.5f, 0.5f}) {
    // The eyes and the mouth are children of the jelly, so they move and turn with it.
    GameObject& eye = scene.Create(x < 0 ? "LeftEye" : "RightEye", &jelly_go.transform());
    eye.transform().SetLocalPosition({x, 0.35f, 0});
    auto& r = eye.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(pull.eyeClosed);
    r.SetSortingOrder(5);
    pull.eyerender.push_back(&r);
  }
  GameObject& mouth = scene.Create("Mouth", &jelly_go.transform());
  mouth.transform().SetLocalPosition({0, -0.3f, 0});
  auto& mouth_r = mouth.AddComponent<engine::SpriteRenderer>();
  mouth_r.SetSprite(pull.lipssmile);
  mouth_r.SetSortingOrder(5);
  pull.liprender = &mouth_r;

  auto& stretch = jelly_go.AddComponent<engine::AudioSource>();
  stretch.SetClip(engine::AudioClips::Get(kStretchClip));
  stretch.SetLoop(true);
  // The pull switches this source on and off and does not call Play on it, so the sound depends on
  // starting by itself when enabled. It is disabled below to keep the scene quiet until the first
  // press.
  stretch.SetPlayOnAwake(true);
  stretch.SetVolume(0.5f);
  stretch.SetEnabled(false);
  pull.asource = &stretch;
  // A second source, because the release sound has to play on while the stretch source is being
  // switched off.
  auto& release = jelly_go.AddComponent<engine::AudioSource>();
  release.SetPlayOnAwake(false);
  pull.source = &release;
  pull.clip = engine::AudioClips::Get(kReleaseClip);

  // The swatches along the floor.
  GameObject& picker_go = scene.Create("ColourPicker");
  auto& picker = picker_go.AddComponent<SelectColor>();
  picker.target = &jelly_go;
  for (int i = 0; i < kSwatchCount; ++i) {
    GameObject& sw = scene.Create("Swatch" + std::to_string(i), &picker_go.transform());
    // Five swatches 1.6 apart run from x -3.2 to 3.2, centred between the walls, at y -6.4 on the
    // floor's face.
    sw.transform().SetPosition({-3.2f + 1.6f * i, kFloorTop - 1.4f, 0});
    auto& r = sw.AddComponent<engine::SpriteRenderer>();
    engine::SpriteRecipe rr = ui::Recipe(Shape::RoundedRect, 110, 110, kSwatches[i].jelly);
    rr.corner_radius = 26;
    rr.outline = Color::White();
    rr.outline_width = 6;
    rr.highlight = true;
    r.SetSprite(Sprite("swatch" + std::to_string(i), rr));
    r.SetSortingOrder(4);
    auto& box = sw.AddComponent<engine::BoxCollider2D>();
    // Slightly larger than the 1.1 unit picture, yet 0.4 short of the next box, so a pointer lies
    // on one swatch at most.
    box.SetSize({1.2f, 1.2f});
    // These four lists run in parallel: ChangeColor uses the collider's index to read the other
    // three.
    picker.selectableColliders.push_back(&box);
    picker.SelectableColors.push_back(kSwatches[i].jelly);
    picker.BackgroundColors.push_back(kSwatches[i].background);
    picker.spriteIndices.push_back(i);
  }
  picker.sprites.push_back(&stripe_r);
  picker.particleSystems.push_back(&bubbles);
  (void)floor;

  scene.Create("ResetButton").AddComponent<ResetButton>();
}

namespace {
// Constructing this static object registers the toy under its scene name, with BuildJellyPull as
// the recipe to run when the scene loads. The icon's shapes are centred on x 100, with the
// backdrop listed first and the face last.
const shell::room::Registration kEntry{{
    .name = kSceneName,
    .recipe = BuildJellyPull,
    .label = "JellyPull",
    .tab = shell::Tab::Toys,
    .icon =
        {{.shape = Shape::RoundedRect,
          .color = {0.99f, 0.90f, 0.95f, 1},
          .box = {8, 8, 184, 184},
          .corner = 36},
         {.shape = Shape::Rect, .color = p::kNavy, .box = {8, 160, 184, 32}},
         {.shape = Shape::Ellipse, .color = p::kPink, .box = {30, 52, 140, 112}, .highlight = true},
         {.shape = Shape::Circle, .color = p::kInk, .box = {70, 88, 16, 16}},
         {.shape = Shape::Circle, .color = p::kInk, .box = {114, 88, 16, 16}},
         {.shape = Shape::Capsule, .color = p::kInk, .box = {84, 124, 32, 8}}},
}};
}  // namespace

}  // namespace jelly::content
