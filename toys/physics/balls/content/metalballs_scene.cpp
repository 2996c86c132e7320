// The metal balls' scene ("2dBalls") and its place in the hub: steel balls
// in a tray, each finger (both mouse buttons in the window) grabbing one on a
// handle and pulling it about, the device's tilt (the arrow keys in the
// window) as the gravity, and a dial for up to twelve extra balls.
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "shell/scene_helpers_extra.h"
#include "toys/physics/balls/dragged_balls.h"
#include "toys/physics/common/ball_manager.h"
#include "toys/physics/common/content/physics_look.h"

namespace toys::balls::content {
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

constexpr Color kBackground{0.20f, 0.23f, 0.28f, 1};
constexpr Color kTray{0.27f, 0.31f, 0.38f, 1};
constexpr Color kSteel{0.74f, 0.77f, 0.82f, 1};
constexpr Color kDragTint{1.0f, 0.71f, 0.0f, 1};
// The tray: inside these edges (it stays whole at 9:20).
constexpr float kHalfWidth = 3.5f, kTop = 6.4f, kBottom = -4.6f;
// World units. The sprites here are drawn at a hundred pixels to the unit, so this radius gives a
// 110 pixel ball, and the collider below uses the same constant to match the picture.
constexpr float kRadius = 0.55f;
constexpr int kBaseBalls = 12, kExtraBalls = 12;

// The recipe for the handle that DragRigidBody2D instantiates for a finger's grab. The hinge is
// left unconnected here; Grab sets its anchors and its connected body once it knows which ball was
// hit.
engine::Prefab HandleTemplate() {
  return {
      "DragHandle", [](Scene& s, Transform* parent) -> GameObject& {
        GameObject& handle = s.Create("DragHandle", parent);
        // Kinematic, so neither gravity nor the weight of the held ball moves the handle. It goes
        // where the velocity set in DragRigidBody2D::FixedUpdate takes it, and the hinge drags the
        // ball after it.
        handle.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        handle.AddComponent<engine::HingeJoint2D>();
        return handle;
      }};
}

// Base and extra balls both come from here, so they differ just in name, place and whether they
// start active. The name also prefixes the indicator's name.
GameObject& MakeBall(Scene& scene, const std::string& name, engine::Vector2 at) {
  GameObject& ball = scene.Create(name);
  ball.transform().SetPosition({at.x, at.y, 0});
  auto& r = ball.AddComponent<engine::SpriteRenderer>();
  // A white ball tinted steel: the drag indicator returns to the ball's tint.
  r.SetSprite(look::Ball("metal-ball", Color::White(), 2 * static_cast<int>(kRadius * 100)));
  r.color = kSteel;
  r.SetSortingOrder(2);
  auto& body = ball.AddComponent<engine::Rigidbody2D>();
  body.SetMass(1);
  body.SetDrag(0.4f);
  body.SetAngularDrag(1);
  ball.AddComponent<engine::CircleCollider2D>().SetRadius(kRadius);
  auto& clink = ball.AddComponent<engine::AudioSource>();
  clink.SetPlayOnAwake(false);
  clink.SetClip(look::Sound(look::Clip::Clink));
  clink.SetVolume(0.5f);
  ball.AddComponent<BallPhysics>();

  // The ring is a child of the ball and so follows it. At 130 pixels across it shows 10 pixels
  // beyond the 110 pixel ball, and its hole, 0.84 * 130 = 109 pixels, leaves no gap between the
  // two.
  GameObject& ring = scene.Create(name + "Indicator", &ball.transform());
  engine::SpriteRecipe rr = ui::Recipe(Shape::Ring, 130, 130, Color::White());
  rr.inner_ratio = 0.84f;
  auto& indicator = ring.AddComponent<engine::SpriteRenderer>();
  indicator.SetSprite(shell::room::ShapeSprite("metal-indicator", rr));
  indicator.color = kSteel;
  indicator.SetSortingOrder(3);
  // This sits on the ball itself because DragRigidBody2D sends OnStartDrag and OnStopDrag to the
  // object it grabbed, which is the ball and not the ring.
  auto& events = ball.AddComponent<shell::BlockDragEvents>();
  events.dragColor = kDragTint;
  events.dragIndicatorRenderer = &indicator;
  return ball;
}

// Draws the tray as one sprite and closes it with four separate box colliders. The centre is at
// (6.4 - 4.6) / 2 = 0.9 and the inside measures 7 by 11 units, hence a sprite of 700 by 1100
// pixels.
void BuildTray(Scene& scene) {
  GameObject& tray = scene.Create("Tray");
  tray.transform().SetPosition({0, (kTop + kBottom) / 2, 0});
  engine::SpriteRecipe r = ui::Recipe(Shape::RoundedRect, static_cast<int>(2 * kHalfWidth * 100),
                                      static_cast<int>((kTop - kBottom) * 100), kTray);
  r.corner_radius = 40;
  r.outline = Color{0.40f, 0.45f, 0.53f, 1};
  r.outline_width = 8;
  auto& tr = tray.AddComponent<engine::SpriteRenderer>();
  tr.SetSprite(shell::room::ShapeSprite("metal-tray", r));
  tr.SetSortingOrder(-1);
  constexpr float kT = 1;
  // The side walls are 11 + 2 = 13 units tall, one wall thickness beyond the tray at each end, so
  // they also close the corners that the top and bottom walls leave open.
  const float mid = (kTop + kBottom) / 2, h = kTop - kBottom + 2 * kT;
  // The centre and full size of a wall. Each centre lies half a thickness outside its edge, so the
  // inner face falls on the edge itself: the left wall is centred at -4 and reaches from -4.5 to
  // -3.5.
  struct Wall {
    const char* name;
    float x, y, w, h;
  } walls[] = {{"WallLeft", -kHalfWidth - kT / 2, mid, kT, h},
               {"WallRight", kHalfWidth + kT / 2, mid, kT, h},
               {"WallTop", 0, kTop + kT / 2, 2 * kHalfWidth, kT},
               {"WallBottom", 0, kBottom - kT / 2, 2 * kHalfWidth, kT}};
  // The walls get no rigid body, so they stay put, and Grab, which needs a body on what it hits,
  // ignores a finger that lands on one.
  for (const Wall& w : walls) {
    GameObject& go = scene.Create(w.name);
    go.transform().SetPosition({w.x, w.y, 0});
    go.AddComponent<engine::BoxCollider2D>().SetSize({w.w, w.h});
  }
}

void BuildMetalBalls(Scene& scene) {
  // Registered under the path that DragRigidBody2D::Start loads. It has to be there before Start
  // runs, or the drag finds no template and Grab turns down each touch.
  engine::Resources::AddTemplate(kDragPrefabPath, HandleTemplate());
  engine::Camera& cam = look::MakeWorldCamera(scene, kBackground);
  // Carries pointer events to colliders in the world, which is how BallPhysics hears of a press or
  // a release on its ball.
  cam.gameObject().AddComponent<engine::Physics2DRaycaster>();
  // The drag must share the camera's object, since it looks up its camera with GetComponent.
  auto& drag = cam.gameObject().AddComponent<DragRigidBody2D>();
  // A smaller divisor pulls harder: a finger 80 pixels from its handle asks for a speed of 80 / 8
  // = 10 units a second.
  drag.dragDamping = 8;
  scene.Create("BallManager").AddComponent<physics::BallManager>();
  BuildTray(scene);

  // Rows of five from the bottom up, each odd row shifted by 0.6 so that the balls do not stand in
  // straight columns. Ball 7 is in row 1, column 2: x = -2.75 + 2.7 + 0.6 = 0.55 and y = -3.9 +
  // 1.15 = -2.75.
  for (int i = 0; i < kBaseBalls; ++i) {
    const float x = -2.75f + static_cast<float>(i % 5) * 1.35f + (i / 5 % 2) * 0.6f;
    const float y = kBottom + 0.7f + static_cast<float>(i / 5) * 1.15f;
    GameObject& ball = MakeBall(scene, "Ball" + std::to_string(i), {x, y});
    if (i == 0) drag.ExtraBalls.push_back(&ball);  // the one that is never switched
  }
  // Counted from 1 so that k is also the ball's index in ExtraBalls, slot 0 being taken above.
  // ApplySliderValue relies on this order. The rows start at y = 2.6, over the base balls, and the
  // last ball lands at (-1.4, 4.9).
  for (int k = 1; k <= kExtraBalls; ++k) {
    const float x = -2.75f + static_cast<float>((k - 1) % 5) * 1.35f;
    const float y = 2.6f + static_cast<float>((k - 1) / 5) * 1.15f;
    GameObject& ball = MakeBall(scene, "ExtraBall" + std::to_string(k), {x, y});
    // Starts switched off, in keeping with a dial that begins at its minimum of 0.
    ball.SetActive(false);
    drag.ExtraBalls.push_back(&ball);
  }

  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  // The dial: drag round it for up to twelve more balls.
  GameObject& dial = ui::MakeRect(scene, root, "SliderBalls", At::BottomLeft({60, 40}, {250, 250}));
  engine::SpriteRecipe track = ui::Recipe(Shape::Ring, 250, 250, Color{1, 1, 1, 0.18f});
  track.inner_ratio = 0.62f;
  engine::Image& back =
      ui::AddImage(dial, {.sprite = shell::room::ShapeSprite("metal-dial-track", track)});
  engine::SpriteRecipe fill_r = ui::Recipe(Shape::Ring, 250, 250, p::kSun);
  fill_r.inner_ratio = 0.62f;
  // Same size and hole as the track, so the filled arc lies exactly over it. It takes no raycasts,
  // which leaves presses to the track beneath.
  engine::Image& fill =
      ui::MakeImage(scene, &dial.transform(), "Fill", At::Fill(),
                    {.sprite = shell::room::ShapeSprite("metal-dial-fill", fill_r),
                     .raycast = false,
                     .type = engine::ImageType::Filled});
  fill.fillMethod = engine::FillMethod::Radial360;
  fill.fillOrigin = 2;  // from the top
  fill.fillClockwise = true;
  auto& slider = dial.AddComponent<engine::RadialSlider>();
  slider.SetTargetGraphic(&back);
  slider.SetMinValue(0);
  // Has to agree with kExtraBalls, both here and in dragged_balls.cpp: a value above that count
  // switches no balls at all.
  slider.SetMaxValue(12);
  slider.SetFillImage(&fill);
  // No change callback is wired up; DragRigidBody2D reads the slider's value afresh in each
  // Update.
  drag.SliderBalls = &slider;
  // The starting text is the twelve base balls plus no extras, the same total that
  // ApplySliderValue writes for a value of 0.
  engine::Text& total = ui::MakeText(scene, &dial.transform(), "txtInfo", At::Fill(),
                                     shell::room::LabelLook("12", 64));
  drag.txtInfo = &total;
  ui::MakeText(scene, root, "DialHint", At::BottomLeft({60, 300}, {300, 50}),
               {.text = "Balls",
                .size = 36,
                .bold = true,
                .color = Color{1, 1, 1, 0.7f},
                .alignment = engine::TextAnchor::MiddleLeft});
  ui::MakeText(scene, root, "Hint", At::BottomRight({-50, 110}, {620, 120}),
               {.text = "Grab a ball with each finger\nTilt to roll them",
                .size = 34,
                .color = Color{1, 1, 1, 0.75f},
                .alignment = engine::TextAnchor::MiddleRight});
  look::MakeAdPopUp(scene, root, drag.countdown, 60);
}

// A namespace-scope constant, so it is constructed without anyone calling it. The recipe is passed
// as a function and does not run here.
const shell::room::Registration kEntry{{.name = "2dBalls",
                                        .recipe = BuildMetalBalls,
                                        .label = "Metal Balls",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::balls::content
