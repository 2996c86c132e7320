// The ball collector's scene and its place in the hub: a box of a hundred
// tumbling balls in twelve colours, a row of collectors under the game bar,
// the vibration switch and the ad pop-up below the box.
#include <array>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/physics/ballcollector/ball_collector.h"
#include "toys/physics/ballcollector/content/ballcollector_scene.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::ballcollector::content {
namespace {

namespace ui = engine::ui;
namespace look = physics::look;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

// The box of balls is 5 units wide; this view keeps it whole at 9:20.
constexpr float kOrtho = 5.6f;
// The slot row stands inside the top of the box: a collector's collider, 0.85 high, reaches from
// 3.475 to 4.325, which leaves 0.225 below the top wall's inner face at 4.55.
constexpr float kSlotsY = 3.9f;
// Inner faces of the walls, not their centres: the room for balls is 5.1 wide and 8.6 high,
// centred on y 0.25.
constexpr float kWallTop = 4.55f, kWallBottom = -4.05f, kWallSide = 2.55f;
constexpr Color kBackground{0.95f, 0.94f, 0.90f, 1};
constexpr Color kBoxFloor{1, 1, 1, 1};

// The twelve colours in the order of the names; the two-tone ones are
// striped across so they stay told apart from their plain neighbours.
struct BallLook {
  // For a plain colour both are the same; b is read only for the two-tone colours, as the second
  // end of the gradient.
  Color a, b;
};
// Read with the same index as kColorNames, so the rows must keep that order. A swapped row would
// give balls and collectors the look of one colour and the name of another.
constexpr std::array<BallLook, 12> kLooks = {{
    {{0.90f, 0.20f, 0.20f, 1}, {0.90f, 0.20f, 0.20f, 1}},  // Red
    {{0.16f, 0.36f, 0.90f, 1}, {0.16f, 0.36f, 0.90f, 1}},  // Blue
    {{0.20f, 0.70f, 0.30f, 1}, {0.20f, 0.70f, 0.30f, 1}},  // Green
    {{1.00f, 0.86f, 0.15f, 1}, {1.00f, 0.86f, 0.15f, 1}},  // Yellow
    {{0.30f, 0.85f, 0.92f, 1}, {0.30f, 0.85f, 0.92f, 1}},  // Cyan
    {{0.12f, 0.12f, 0.14f, 1}, {0.12f, 0.12f, 0.14f, 1}},  // Black
    {{0.55f, 0.57f, 0.60f, 1}, {0.55f, 0.57f, 0.60f, 1}},  // Gray
    {{0.85f, 0.20f, 0.75f, 1}, {0.85f, 0.20f, 0.75f, 1}},  // Magenta
    {{0.98f, 0.98f, 0.98f, 1}, {0.98f, 0.98f, 0.98f, 1}},  // White
    {{0.16f, 0.36f, 0.90f, 1}, {0.90f, 0.20f, 0.20f, 1}},  // BlueRed
    {{0.85f, 0.20f, 0.75f, 1}, {0.30f, 0.85f, 0.92f, 1}},  // MagentaCyan
    {{1.00f, 0.86f, 0.15f, 1}, {0.20f, 0.70f, 0.30f, 1}},  // YellowGreen
}};

// k is a place in kColorNames, 0 to 11, with no bounds check. The size is part of the sprite's
// name, so the 44 pixel ball and the 72 pixel one on the collector get different names.
engine::SpritePtr BallSprite(int k, int size) {
  engine::SpriteRecipe r = ui::Recipe(Shape::Circle, size, size, kLooks[k].a);
  // Index 9 is BlueRed, the first of the three two-tone names at the end of kColorNames; a plain
  // colour inserted before it would have to move this limit.
  if (k >= 9) {  // the two-tone colours
    r.fill2 = kLooks[k].b;
    r.gradient = engine::SpriteRecipe::Gradient::Horizontal;
  }
  r.highlight = true;
  r.outline = Color{0, 0, 0, 0.35f};
  // The outline scales with the ball: 2.75 pixels at size 44, 4.5 at size 72.
  r.outline_width = size / 16.f;
  // Drawn at twice the density: `size` pixels are size / 200 units.
  return engine::Sprite::Make(
      std::string("collector-ball-") + kColorNames[k] + "-" + std::to_string(size), r, 200);
}

// One template serves all twelve colours, so it sets neither sprite nor tag; a ball has to get
// both when it is made, from the same colour.
engine::Prefab BallTemplate() {
  return {"Ball", [](Scene& s, Transform* parent) -> GameObject& {
            GameObject& ball = s.Create("Ball", parent);
            ball.AddComponent<engine::SpriteRenderer>().SetSortingOrder(1);
            // The collider is 0.2 across and the 44 pixel sprite 0.22, so touching balls overlap
            // by a hair instead of showing a gap.
            ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
            auto& body = ball.AddComponent<engine::Rigidbody2D>();
            // A ball starts kinematic, so contacts do not shove it while it slides in; by the time
            // it is pushed about its body is dynamic.
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            body.SetGravityScale(0);
            body.SetMass(5);
            // A kinematic body otherwise gets no contacts from static colliders, and a collector's
            // box has no body of its own, so it is static.
            body.SetUseFullKinematicContacts(true);
            ball.AddComponent<BallMovement>();
            // The ring that marks a called ball. It stays the ball's first child and starts
            // inactive; a tap on the collector of the ball's colour turns it on.
            GameObject& mark = s.Create("Selected", &ball.transform());
            engine::SpriteRecipe ring = ui::Recipe(Shape::Ring, 30, 30, p::kInk);
            ring.inner_ratio = 0.7f;
            auto& mr = mark.AddComponent<engine::SpriteRenderer>();
            mr.SetSprite(shell::room::ShapeSprite("collector-called", ring));
            mr.SetSortingOrder(2);
            mark.SetActive(false);
            return ball;
          }};
}

// The prefab bears the plain colour name, by which the pool knows it, while the object is made
// with "Template" added and takes the colour name once it is on screen. The lambda copies k
// because it runs long after this call has returned.
engine::Prefab CollectorTemplate(int k) {
  return {kColorNames[k], [k](Scene& s, Transform* parent) -> GameObject& {
            GameObject& c = s.Create(std::string(kColorNames[k]) + "Template", parent);
            // Where a collector stays if no slot is free; one that gets a slot is moved to the
            // slot's centre.
            c.transform().SetPosition({0, kSlotsY, 0});
            // Serves both taps and ball contacts. Neighbouring slots are 0.98 apart, so the gap
            // between two collectors is 0.13, too narrow for a ball 0.2 across.
            c.AddComponent<engine::BoxCollider2D>().SetSize({0.85f, 0.85f});
            engine::SpriteRecipe r = ui::Recipe(Shape::RoundedRect, 100, 100, Color::White());
            r.corner_radius = 22;
            auto& back = c.AddComponent<engine::SpriteRenderer>();
            back.SetSprite(shell::room::ShapeSprite("collector-back", r));
            back.color = Color{0.20f, 0.24f, 0.32f, 1};
            // Collectors use orders 3 to 5, above the balls at 1 and their rings at 2, so arriving
            // balls pass behind the count.
            back.SetSortingOrder(3);
            GameObject& ball = s.Create("Colour", &c.transform());
            ball.transform().SetLocalPosition({0, 0.12f, 0});
            auto& br = ball.AddComponent<engine::SpriteRenderer>();
            // 72 pixels are 0.36 units, larger than the 0.22 of the balls in the box.
            br.SetSprite(BallSprite(k, 72));
            br.SetSortingOrder(4);
            GameObject& label = s.Create("Count", &c.transform());
            label.transform().SetLocalPosition({0, -0.22f, 0});
            auto& text = label.AddComponent<engine::TextMesh>();
            text.fontSize = 40;
            text.characterSize = 0.07f;
            text.anchor = engine::TextMesh::Anchor::MiddleCenter;
            text.alignment = engine::TextMesh::Alignment::Center;
            text.fontStyle = engine::TextMesh::Style::Bold;
            text.SetSortingOrder(5);
            // The text belongs to the collector made in this same call, so each collector writes
            // its own count.
            c.AddComponent<Collector>().valueText = &text;
            return c;
          }};
}

// Draws the floor and encloses it with four colliders that have no body and so never move.
void BuildBox(Scene& scene) {
  GameObject& floor = scene.Create("BoxFloor");
  floor.transform().SetPosition({0, (kWallTop + kWallBottom) / 2, 0});
  engine::SpriteRecipe r = ui::Recipe(Shape::RoundedRect, 520, 880, kBoxFloor);
  r.corner_radius = 30;
  r.outline = Color{0.80f, 0.78f, 0.72f, 1};
  r.outline_width = 6;
  auto& fr = floor.AddComponent<engine::SpriteRenderer>();
  fr.SetSprite(shell::room::ShapeSprite("collector-floor", r));
  fr.SetSortingOrder(-1);
  // Thick walls (their inner faces on the box's edge) so pushed balls stay in.
  constexpr float kT = 0.8f;
  const float h = kWallTop - kWallBottom, mid = (kWallTop + kWallBottom) / 2;
  // The side walls are longer by one thickness at each end, 10.2 in all from y -4.85 to 5.35, and
  // so close the corners beside the top and bottom walls. Each centre lies half a thickness
  // outside the edge: the right wall is at 2.55 + 0.4 = 2.95.
  for (auto [name, x, y, w, hgt] :
       {std::tuple{"WallRight", kWallSide + kT / 2, mid, kT, h + 2 * kT},
        {"WallLeft", -kWallSide - kT / 2, mid, kT, h + 2 * kT},
        {"WallTop", 0.f, kWallTop + kT / 2, 2 * kWallSide, kT},
        {"WallBottom", 0.f, kWallBottom - kT / 2, 2 * kWallSide, kT}}) {
    GameObject& wall = scene.Create(name);
    wall.transform().SetPosition({x, y, 0});
    wall.AddComponent<engine::BoxCollider2D>().SetSize({w, hgt});
  }
}

}  // namespace

void BuildBallCollector(Scene& scene) {
  // Collectors are world objects, not interface elements, so the camera needs this raycaster for
  // pointer presses to reach their colliders.
  look::MakeWorldCamera(scene, kBackground, kOrtho)
      .gameObject()
      .AddComponent<engine::Physics2DRaycaster>();
  GameObject& sounds = scene.Create("Sounds");
  auto& channel = sounds.AddComponent<engine::AudioSource>();
  channel.SetPlayOnAwake(false);
  // The single source becomes channel 0, the one the click and the clap are played on.
  sounds.AddComponent<GestoreSuoni>().canali = {&channel};
  BuildBox(scene);

  auto& m = scene.Create("GameManager").AddComponent<GameManager_BallBounce>();
  m.BallPrefab = BallTemplate();
  // Templates and sprites are added in one pass, so entry k of both is the colour kColorNames[k].
  for (int k = 0; k < static_cast<int>(kColorNames.size()); ++k) {
    m.ColorButtons.push_back(CollectorTemplate(k));
    m.Colors.push_back(BallSprite(k, 44));
  }
  m.MaxColors = 4;
  // The <= makes five slots for four collectors. A completed collector still holds its slot when
  // its replacement is placed, so without the spare one the newcomer would find none free.
  for (int i = 0; i <= m.MaxColors; ++i) {
    GameObject& slot = scene.Create("Slot" + std::to_string(i));
    // The 2 centres a row of five: x runs -1.96, -0.98, 0, 0.98, 1.96. The outer colliders end at
    // 2.385, inside the walls at 2.55; another MaxColors would need another offset.
    slot.transform().SetPosition({(static_cast<float>(i) - 2) * 0.98f, kSlotsY, 0});
    m.ButtonsPos.push_back(&slot.transform());
  }
  m.DestroyEffect = {"Burst", [](Scene& s, Transform* parent) -> GameObject& {
                       GameObject& fx = s.Create("Burst", parent);
                       auto& ps = fx.AddComponent<engine::ParticleSystem>();
                       ps.main.loop = false;
                       ps.main.duration = 0.2f;
                       ps.main.startLifetime = {0.4f, 0.8f};
                       ps.main.startSpeed = {1.5f, 3.5f};
                       ps.main.startSize = {0.1f, 0.22f};
                       ps.main.startColor = {p::kSun, p::kCoral};
                       ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
                       // No steady stream: all 30 particles come from the one burst at time 0.
                       ps.emission.rateOverTime = 0;
                       ps.emission.bursts = {{0, 30}};
                       ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
                       ps.shape.radius = 0.3f;
                       ps.colorOverLifetime.enabled = true;
                       ps.colorOverLifetime.end = Color::White().WithAlpha(0);
                       ps.SetSortingOrder(8);
                       // Every burst removes itself. The last particle dies after 0.8 seconds at
                       // the latest, so two seconds cut nothing short.
                       engine::Object::Destroy(&fx, 2);
                       return fx;
                     }};
  m.ClapAudio = look::Sound(look::Clip::Chime);
  m.ClickAudio = look::Sound(look::Clip::Tap);

  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  // The switch is on when vibration is off: the label is struck through.
  GameObject& sw = ui::MakeRect(scene, root, "Vibrate", At::BottomLeft({40, 50}, {330, 120}));
  engine::Image& face =
      ui::AddImage(sw, {.sprite = shell::room::RoundedSprite(), .color = p::kNavy});
  ui::MakeText(scene, &sw.transform(), "Label", At::Fill(), shell::room::LabelLook("Vibrate", 44));
  GameObject& off = ui::MakeRect(scene, &sw.transform(), "Off", At::Centre({0, 0}, {250, 14}));
  off.transform().SetLocalEulerAngles({0, 0, 12});
  // The strike lies over the switch and takes no raycasts, so a press on it still reaches the
  // toggle's face.
  engine::Image& off_face = ui::AddImage(
      off, {.sprite = shell::room::RoundedSprite(), .color = p::kCoral, .raycast = false});
  auto& toggle = sw.AddComponent<engine::Toggle>();
  toggle.SetTargetGraphic(&face);
  toggle.SetGraphic(&off_face);
  // Starts off, so taps vibrate until the player turns the switch on.
  toggle.SetIsOnWithoutNotify(false);
  m._vibrate = &toggle;
  look::MakeAdPopUp(scene, root, m.countdown, 90, At::BottomRight({-40, 55}, {520, 110}));
}

namespace {
// A namespace-scope object, constructed at program start without a call from elsewhere. It holds
// only a pointer to the builder, so no scene is made here.
const shell::room::Registration kEntry{{.name = kSceneName,
                                        .recipe = BuildBallCollector,
                                        .label = "Ball Collector",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::ballcollector::content
