// The pendulum's scene and its place in the hub: a heavy ball on a rod from a
// pivot under the game bar, a pyramid of crates on the floor to knock down, the
// finger dragging the ball or a crate, and the arrow keys pushing the ball
// along its swing.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/physics/balls/pendulum.h"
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

constexpr Color kBackground{0.85f, 0.92f, 0.97f, 1};
constexpr Color kFloor{0.45f, 0.62f, 0.38f, 1};
constexpr Color kCrate{0.80f, 0.58f, 0.32f, 1};
constexpr Color kCrateRim{0.55f, 0.37f, 0.18f, 1};
constexpr Color kRod{0.25f, 0.27f, 0.32f, 1};
constexpr Color kBob{0.55f, 0.30f, 0.85f, 1};
// The rod's fixed end. Its length is not stated anywhere: Pendulum::Start measures it from here to
// where the ball is placed.
constexpr engine::Vector3 kPivotAt{0, 5.3f, 0};
// The top surface of the floor, not its centre; posts and crates are stacked up from it.
constexpr float kFloorY = -4.8f;
// The edge in world units. The crate's sprite is 90 pixels, at a hundred to the unit, so the two
// have to change together.
constexpr float kCrateSize = 0.9f;

void MakeCrate(Scene& scene, engine::Vector2 at, int n) {
  GameObject& crate = scene.Create("Crate" + std::to_string(n));
  // pendulumsoundforgame compares against this tag, so without it the ball would strike the crate
  // in silence.
  crate.SetTag("crate");
  crate.transform().SetPosition({at.x, at.y, 0});
  engine::SpriteRecipe r = ui::Recipe(Shape::RoundedRect, 90, 90, kCrate);
  r.corner_radius = 8;
  r.outline = kCrateRim;
  r.outline_width = 7;
  auto& sr = crate.AddComponent<engine::SpriteRenderer>();
  sr.SetSprite(shell::room::ShapeSprite("pendulum-crate", r));
  sr.SetSortingOrder(1);
  // A child, so it tumbles with the crate. At 110 pixels it is shorter than the 127 pixel diagonal
  // and stays within the outline when turned by 45 degrees.
  GameObject& slat = scene.Create("Slat", &crate.transform());
  slat.transform().SetEulerAngles({0, 0, 45});
  auto& slat_r = slat.AddComponent<engine::SpriteRenderer>();
  slat_r.SetSprite(look::Sprite("pendulum-slat", Shape::Rect, kCrateRim, 110, 10));
  slat_r.SetSortingOrder(2);
  auto& body = crate.AddComponent<engine::Rigidbody2D>();
  // A fifth of the ball's mass of 3, so a swing scatters the crates instead of being stopped by
  // them.
  body.SetMass(0.6f);
  crate.AddComponent<engine::BoxCollider2D>().SetSize({kCrateSize, kCrateSize});
}

void BuildPendulumScene(Scene& scene) {
  look::MakeWorldCamera(scene, kBackground);

  GameObject& floor = scene.Create("Floor");
  // The box is 3 units tall, so a centre 1.5 below kFloorY puts its top exactly at -4.8.
  floor.transform().SetPosition({0, kFloorY - 1.5f, 0});
  auto& fr = floor.AddComponent<engine::SpriteRenderer>();
  fr.SetSprite(look::Sprite("pendulum-floor", Shape::Rect, kFloor, 1400, 300));
  floor.AddComponent<engine::BoxCollider2D>().SetSize({14, 3});
  // More ground below, for the taller view of a narrower screen.
  GameObject& under = scene.Create("FloorBelow", &floor.transform());
  // The floor ends at -7.8. This piece is 4 units tall and centred at -6.3 - 3.5 = -9.8, so it
  // begins right there. It is scenery without a collider.
  under.transform().SetLocalPosition({0, -3.5f, 0});
  under.AddComponent<engine::SpriteRenderer>().SetSprite(
      look::Sprite("pendulum-floor-below", Shape::Rect, kFloor, 1400, 400));
  // Posts keep the crates in a view that stays whole at 9:20.
  for (float x : {-3.4f, 3.4f}) {
    GameObject& wall = scene.Create("Wall");
    // Two units tall and standing on the floor, so the tops are at -2.8, well below the lowest the
    // ball swings. The inner faces are at 3.15 on either side.
    wall.transform().SetPosition({x, kFloorY + 1, 0});
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 2});
    auto& post = wall.AddComponent<engine::SpriteRenderer>();
    post.SetSprite(look::Sprite("pendulum-post", Shape::RoundedRect, kCrateRim, 50, 200));
  }

  GameObject& pivot = scene.Create("Pivot");
  pivot.transform().SetPosition(kPivotAt);
  // No physics joint ties the ball to this body. Pendulum holds the ball with forces, and
  // Pendulum_Force reads the body's position to find the rod's direction.
  auto& pivot_body = pivot.AddComponent<engine::Rigidbody2D>();
  pivot_body.SetBodyType(engine::RigidbodyType2D::Static);
  auto& pr = pivot.AddComponent<engine::SpriteRenderer>();
  pr.SetSprite(look::Ball("pendulum-pivot", kRod, 50));
  // The swing's parts are layered by order: rod 0, band 1, ball 3 and this cap 4, so the line ends
  // are hidden under the ball and the cap.
  pr.SetSortingOrder(4);
  GameObject& beam = scene.Create("Beam");
  // Half the beam's thickness above the pivot, which puts its lower edge level with the pivot
  // point.
  beam.transform().SetPosition(kPivotAt + engine::Vector3{0, 0.15f, 0});
  beam.AddComponent<engine::SpriteRenderer>().SetSprite(
      look::Sprite("pendulum-beam", Shape::RoundedRect, kRod, 300, 30));

  GameObject& bob = scene.Create("Ball");
  // This place fixes both the release angle and the rod's length, sqrt(3.3 * 3.3 + 5 * 5) = 5.99.
  // The ball's centre then passes at 5.3 - 5.99 = -0.69 and its underside at -1.39, just lower
  // than the top of the pyramid at -1.2. Moving it changes whether the crates are hit.
  bob.transform().SetPosition({-3.3f, 0.3f, 0});
  auto& br = bob.AddComponent<engine::SpriteRenderer>();
  br.SetSprite(look::Ball("pendulum-bob", kBob, 140));
  br.SetSortingOrder(3);
  auto& body = bob.AddComponent<engine::Rigidbody2D>();
  body.SetMass(3);
  bob.AddComponent<engine::CircleCollider2D>().SetRadius(0.7f);
  auto& rod = bob.AddComponent<engine::LineRenderer>();
  rod.SetColor(kRod);
  rod.SetSortingOrder(0);
  auto& swing = bob.AddComponent<Pendulum>();
  // Pendulum::Start can find the body and the line on its own object but has no fallback for this
  // one; left unset, no holding force is applied and the ball simply falls.
  swing.joint = &pivot.transform();
  swing._body = &body;
  swing._lineRenderer = &rod;
  // The source gets no clip of its own, because pendulumsoundforgame hands its clip over with each
  // hit.
  auto& knock = bob.AddComponent<engine::AudioSource>();
  knock.SetPlayOnAwake(false);
  auto& sound = bob.AddComponent<pendulumsoundforgame>();
  sound.asource = &knock;
  sound.clip = look::Sound(look::Clip::Knock);
  auto& push = bob.AddComponent<Pendulum_Force>();
  push.PivotBody = &pivot_body;
  push.BallBody = &body;
  // Applied as an impulse, so one key press changes the ball's speed by 25 / 3, about 8.3 units a
  // second.
  push.TangentForce = 25;

  // A bright band along the rod's upper part.
  GameObject& band = scene.Create("StickLine");
  auto& band_lr = band.AddComponent<engine::LineRenderer>();
  band_lr.SetWidth(0.035f);
  band_lr.SetSortingOrder(1);  // over the rod
  auto& stick = band.AddComponent<pendulumstickline>();
  stick.lr = &band_lr;
  // An upward offset for the band's lower end; 0 puts that end at the ball's centre.
  stick.value = 0;
  stick.col = p::kSun;
  stick.stickpoint = &pivot.transform();
  stick.ballpoint = &bob.transform();

  // A pyramid of crates under the swing's lowest point: the ball meets its top.
  int n = 0;
  // Rows of 4, 3, 2 and 1 crates, each centred on x = 0. The bottom row stands at -1.35, -0.45,
  // 0.45 and 1.35; the single top crate is at y = -4.8 + 0.9 * 3.5 = -1.65, with its upper face at
  // -1.2.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4 - row; ++col)
      MakeCrate(scene,
                {(static_cast<float>(col) - 0.5f * static_cast<float>(3 - row)) * kCrateSize,
                 kFloorY + kCrateSize * (0.5f + static_cast<float>(row))},
                n++);

  // On an object of its own, since it finds what to drag by the pointer's position. The damping
  // and frequency are copied to the joint at each press.
  auto& drag = scene.Create("Drag").AddComponent<DragTarget>();
  drag.m_Damping = 0.8f;
  drag.m_Frequency = 4;

  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  ui::MakeText(scene, root, "Hint", At::Bottom({0, 60}, {1000, 110}),
               {.text = "Drag the ball or a crate\nArrow keys push the swing",
                .size = 36,
                .color = Color{1, 1, 1, 0.9f}});
  look::MakeAdPopUp(scene, root, drag.countdown, 60);
}

const shell::room::Registration kEntry{{.name = "pendulum",
                                        .recipe = BuildPendulumScene,
                                        .label = "Pendulum",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::balls::content
