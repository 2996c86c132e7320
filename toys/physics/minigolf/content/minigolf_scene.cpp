// Minigolf's scene and its place in the hub: a walled green seen from above,
// the tee at the bottom with its touch area, the ball with its trail, the
// aiming arrow and the trajectory marker, a hole that walks three places, the
// points, an applause and a burst of confetti.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/physics/minigolf/minigolf.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/trigger_callback.h"

namespace toys::minigolf::content {
namespace {

namespace ui = engine::ui;
namespace look = physics::look;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Scene;
using engine::Vector3;
using ui::At;

constexpr Color kSky{0.55f, 0.78f, 0.52f, 1};
constexpr Color kGreen{0.30f, 0.66f, 0.34f, 1};
constexpr Color kWall{0.62f, 0.42f, 0.26f, 1};
constexpr Color kHole{0.10f, 0.12f, 0.10f, 1};
// The height is half the ball's scale of 0.5, which rests the ball on the green, whose top is at
// 0.
constexpr Vector3 kTee{0, 0.25f, -5.2f};
// These are half extents: the green is 7.6 wide and 12.8 long, and the walls are placed from the
// same two numbers.
constexpr float kHalfWidth = 3.8f, kHalfLength = 6.4f;
// The touch area's collider: 4.8 units across at rest (scale 40), 9.6 aiming.
constexpr float kAreaSide = 0.12f;

void BuildMiniGolf(Scene& scene) {
  engine::Camera& camera = look::MakeWorldCamera(scene, kSky);
  // From above, the far end of the green at the top of the screen.
  camera.transform().SetPosition({0, 20, -0.4f});
  camera.transform().SetEulerAngles({90, 0, 0});
  // Gravity belongs to Physics as a whole, not to this scene, so the recipe sets it itself and
  // does not rely on what was there before.
  engine::Physics::SetGravity({0, -9.81f, 0});

  // Centred at -0.1 and 0.2 thick, the slab has its top at exactly 0, the level from which the
  // other heights here are measured.
  GameObject& floor = kit::Solid(scene, PrimitiveType::Cube, "Green", kGreen, {0, -0.1f, 0},
                                 {2 * kHalfWidth, 0.2f, 2 * kHalfLength});
  floor.AddComponent<engine::BoxCollider>();
  // Each border wall is 0.4 thick and centred 0.2 outside the edge, so its inner face lies on the
  // green's edge. The two long ones are 0.8 longer than the green and close the corners. The fifth
  // is an obstacle on the green, from x -2.9 to -0.3 and z 1.0 to 1.4.
  const struct {
    Vector3 at, size;
  } walls[] = {{{-kHalfWidth - 0.2f, 0.3f, 0}, {0.4f, 0.8f, 2 * kHalfLength + 0.8f}},
               {{kHalfWidth + 0.2f, 0.3f, 0}, {0.4f, 0.8f, 2 * kHalfLength + 0.8f}},
               {{0, 0.3f, kHalfLength + 0.2f}, {2 * kHalfWidth, 0.8f, 0.4f}},
               {{0, 0.3f, -kHalfLength - 0.2f}, {2 * kHalfWidth, 0.8f, 0.4f}},
               {{-1.6f, 0.3f, 1.2f}, {2.6f, 0.8f, 0.4f}}};
  for (const auto& w : walls)
    kit::Solid(scene, PrimitiveType::Cube, "Wall", kWall, w.at, w.size)
        .AddComponent<engine::BoxCollider>();

  GameObject& tee = kit::Solid(scene, PrimitiveType::Cylinder, "Tee", p::kPaper,
                               {kTee.x, 0.01f, kTee.z}, {0.9f, 0.01f, 0.9f});
  // Minigolf takes this transform as its spawer and ResetPalla puts the ball's centre on it, so it
  // needs the ball's resting height of 0.25 and not the disc's 0.01.
  tee.transform().SetPosition(kTee);

  GameObject& area = scene.Create("TouchArea");
  // At height 2 the touch slab lies above the walls, which end at 0.7, and above the ball, so it
  // is not in the way of a shot.
  area.transform().SetPosition({kTee.x, 2, kTee.z});
  area.transform().SetLocalScale({Minigolf::kAreaRest, Minigolf::kAreaRest, Minigolf::kAreaRest});
  area.AddComponent<engine::BoxCollider>().SetSize({kAreaSide, 0.002f, kAreaSide});
  auto& touch = area.AddComponent<Touchable>();

  GameObject& ball = kit::Solid(scene, PrimitiveType::Sphere, "Ball", p::kPaper, kTee,
                                {0.5f, 0.5f, 0.5f});
  ball.AddComponent<engine::SphereCollider>();
  auto& body = ball.AddComponent<engine::Rigidbody>();
  body.SetMass(0.2f);
  body.SetDrag(0.35f);
  body.SetAngularDrag(0.5f);
  auto& trail = ball.AddComponent<engine::TrailRenderer>();
  trail.time = 0.6f;
  trail.startWidth = 0.35f;
  trail.startColor = Color{1, 1, 1, 0.7f};

  // The root sits on the tee and the shaft runs from 0.15 to 0.75 along its z axis. Turning the
  // root therefore swings the arrow around the tee, and scaling its z stretches it outward: at the
  // longest factor, 7, the shaft ends at 5.25.
  GameObject& arrow = scene.Create("Arrow");
  arrow.transform().SetPosition({kTee.x, 0.3f, kTee.z});
  kit::Solid(scene, PrimitiveType::Cube, "Shaft", p::kCoral, {0, 0, 0.45f}, {0.12f, 0.05f, 0.6f},
             &arrow.transform());
  GameObject& marker = scene.Create("Trajectory");
  marker.transform().SetPosition({kTee.x, 0.05f, kTee.z});
  // Five dots run from 0.6 to 3.0 along the root's forward axis. OnKeep turns this root but does
  // not scale it, so the line shows the direction of the shot and not its power.
  for (int i = 1; i <= 5; ++i)
    kit::Solid(scene, PrimitiveType::Sphere, "Dot", Color{1, 1, 1, 0.8f},
               {0, 0, 0.6f * static_cast<float>(i)}, {0.14f, 0.02f, 0.14f}, &marker.transform());
  // It stays hidden until OnKeep switches it on, once an aim is under way.
  marker.SetActive(false);

  GameObject& hole = kit::Solid(scene, PrimitiveType::Cylinder, "Hole", kHole, {0, 0.01f, 4.2f},
                                {0.8f, 0.01f, 0.8f});
  // The trigger is a child of the hole, so when Buca moves the hole the scoring area goes with it.
  GameObject& cup = scene.Create("Cup", &hole.transform());
  auto& cup_trigger = cup.AddComponent<engine::SphereCollider>();
  cup_trigger.SetIsTrigger(true);
  cup_trigger.SetRadius(0.3f);
  auto& callback = cup.AddComponent<TriggerCallback>();

  GameObject& points_go = scene.Create("Points");
  points_go.transform().SetPosition({2.6f, 0.5f, -5.4f});
  points_go.transform().SetEulerAngles({90, 0, 0});
  auto& points = points_go.AddComponent<engine::TextMesh>();
  points.text = "0";
  points.color = p::kPaper;

  GameObject& sound = scene.Create("Sound");
  auto& source = sound.AddComponent<engine::AudioSource>();
  // The source has no clip yet; PlayAudio gives it one when a ball scores.
  source.SetPlayOnAwake(false);

  GameObject& holder = scene.Create("Minigolf");
  auto& golf = holder.AddComponent<Minigolf>();
  golf.pallina = &body;
  golf.spawer = &tee.transform();
  golf.sciaPallina = &trail;
  golf.freccia = &arrow.transform();
  golf.traiettoria = &marker.transform();
  golf.particelleVittoria =
      &kit::MakeBurstParticles(scene, &hole.transform(), "Confetti", p::kSun, 40, 4, 0.15f);
  golf.scrittaPunti = &points;
  golf.applauso = kit::Tone("minigolf-applause", engine::Waveform::PinkNoise, 0, 0, 1.2f);
  golf.AudioSourcesClips = &source;
  golf.buca = &hole.transform();
  // The first place must match where the hole was built above. The index starts at 0 and Buca
  // advances it before moving the hole, so the first score sends it to the second place, {2.2,
  // 0.01, 0.2}, and the third score brings it back here.
  golf.posizioniBuche = {{0, 0.01f, 4.2f}, {2.2f, 0.01f, 0.2f}, {-2.4f, 0.01f, 3.6f}};
  golf.trigger = &area.transform();
  // The three touch phases drive one shot: the press opens the aim, keeping the finger down
  // updates it, and the release shoots. Both later handlers do nothing unless a press on the area
  // came first.
  touch.onPress.Bind(golf, &Minigolf::OnPress, "Minigolf.OnPress");
  touch.onKeep.Bind(golf, &Minigolf::OnKeep, "Minigolf.OnKeep");
  touch.onRelease.Bind(golf, &Minigolf::Lancia, "Minigolf.Lancia");
  callback.callbackEnter.Bind(golf, &Minigolf::TriggerBuca, "Minigolf.TriggerBuca");

  GameObject& canvas = look::MakeInterface(scene);
  ui::MakeText(scene, &canvas.transform(), "Hint", At::Bottom({0, 40}, {1000, 90}),
               {.text = "Pull back from the ball, let go to putt", .size = 38,
                .color = Color{1, 1, 1, 0.9f}});
  look::MakeAdPopUp(scene, &canvas.transform(), golf.countdown, 60);
}

// The content test opens the room by this name, so the two must change together.
const shell::room::Registration kEntry{{.name = "MiniGolf",
                                        .recipe = BuildMiniGolf,
                                        .label = "Mini Golf",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::minigolf::content
