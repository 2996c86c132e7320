/*
 * Builds a complete demo scene in code: a camera and light, then four toys that do not depend on
 * each other. Small helpers make coloured primitives, sprites and a tick sound, and each builder
 * places its objects, adds components and connects them by pointer or handler. Nothing here runs
 * per frame; after the build, the attached components and the cube's touch handlers do the work.
 * Positions are chosen to fit the fixed camera view, so moving a toy or changing the camera size
 * affects the whole layout.
 */
#include "toys/tactile/base/content/fixture_scene.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "toys/tactile/base/motion.h"
#include "toys/tactile/base/sound_and_settings.h"
#include "toys/tactile/base/touchable.h"

namespace toys::fixture {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Calm background, bright toy colours.
constexpr Color kBackground{0.96f, 0.93f, 0.86f, 1};
// The cube starts with entry 0 and its tap handler wraps at 4, so the length of this table and
// that modulus must change together.
constexpr Color kCubeColours[] = {{0.95f, 0.38f, 0.36f, 1},
                                  {0.26f, 0.56f, 0.95f, 1},
                                  {0.99f, 0.76f, 0.20f, 1},
                                  {0.45f, 0.78f, 0.36f, 1}};
constexpr Color kPendulumColour{0.55f, 0.36f, 0.85f, 1};
constexpr Color kRodColour{0.35f, 0.33f, 0.38f, 1};
constexpr Color kShuttleColour{0.15f, 0.70f, 0.72f, 1};
constexpr Color kFollowerColour{0.98f, 0.55f, 0.25f, 1};
constexpr Color kGlassColour{0.55f, 0.80f, 0.95f, 0.45f};
constexpr Color kLampBaseColour{0.32f, 0.30f, 0.36f, 1};
// Indexed by i % 3 in the ball loop, so it needs at least three entries.
constexpr Color kBallColours[] = {
    {0.98f, 0.36f, 0.50f, 1}, {0.99f, 0.62f, 0.22f, 1}, {0.96f, 0.86f, 0.25f, 1}};

// Position and scale are local to the parent; with no parent they are scene coordinates.
GameObject& Shape(engine::Scene& scene, PrimitiveType type, const char* name, Color colour,
                  Vector3 position, Vector3 scale, engine::Transform* parent = nullptr) {
  GameObject& go = engine::Primitives::Create(scene, type, parent);
  go.SetName(name);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(scale);
  // Each shape gets its own material, so setting a colour on one does not change another.
  auto material = engine::Material::Make();
  material->SetColor(colour);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

engine::SpritePtr Sprite(const std::string& name, engine::SpriteRecipe::Shape shape, Color fill,
                         int w, int h, bool highlight = false, float corner = 0) {
  engine::SpriteRecipe r;
  r.shape = shape;
  r.width = w;
  r.height = h;
  r.fill = fill;
  r.highlight = highlight;
  r.corner_radius = corner;
  return engine::Sprite::Make(name, r);
}

engine::AudioClipPtr Tick() {
  engine::ClipRecipe r;
  r.name = "toybase-tick";
  engine::SoundPart click;
  click.wave = engine::Waveform::Triangle;
  click.frequency = 1400;
  click.endFrequency = 900;
  click.duration = 0.05f;
  click.envelope = {0.002f, 0.02f, 0.3f, 0.02f};
  r.parts.push_back(click);
  return engine::AudioClips::Register(r);
}

void BuildCamera(engine::Scene& scene) {
  GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  // Half the view height: with the camera at y 0 the view spans -8 to 8. The lamp's base just
  // fits, since its lower edge is at -4.9 - 2.75 - 0.3 = -7.95.
  cam.orthographicSize = 8;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = kBackground;
  go.transform().SetPosition({0, 0, -10});
  GameObject& light = scene.Create("Light");
  light.AddComponent<engine::Light>().intensity = 1.0f;
  light.transform().SetEulerAngles({45, 30, 0});
  engine::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.55f, 1});
}

// The cube: drag turns it, a tap changes its colour, a double tap stands it upright.
void BuildCube(engine::Scene& scene) {
  GameObject& cube = Shape(scene, PrimitiveType::Cube, kCube, kCubeColours[0], {1.6f, 3.6f, 0},
                           {2.4f, 2.4f, 2.4f});
  cube.transform().SetEulerAngles({25, -35, 0});
  cube.AddComponent<engine::BoxCollider>();
  auto& touch = cube.AddComponent<Touchable>();
  touch.tipoInput = TipoInput::World;
  // Vertical movement turns the cube about x and horizontal movement about y with the opposite
  // sign. A delta of (0.1, 0) gives -54 degrees about y.
  touch.onDrag.Bind(
      cube,
      [](GameObject& go, const Tocco& t) {
        // A finger's sweep across the view turns the cube about one and a half turns.
        go.transform().Rotate({t.delta.y * 540, -t.delta.x * 540, 0}, true);
      },
      "TurnCube");
  // The count must outlive this function, and copies of the handler must share it, so it lives on
  // the heap and is captured by shared pointer. It runs 0, 1, 2, 3, 0, so the fourth tap brings
  // back the first colour.
  auto colour = std::make_shared<int>(0);
  touch.onTap.Bind(
      cube,
      [colour](GameObject& go, const Tocco&) {
        *colour = (*colour + 1) % 4;
        go.GetComponent<engine::MeshRenderer>()->material().SetColor(kCubeColours[*colour]);
      },
      "NextColour");
  touch.onDoubleTap.Bind(
      cube,
      [](GameObject& go, const Tocco&) {
        // The same angles as at the build, so keep the two in step. The colour is left as it is.
        go.transform().SetEulerAngles({25, -35, 0});
      },
      "StandUpright");
}

void BuildPendulum(engine::Scene& scene) {
  GameObject& sounds = scene.Create(kSounds);
  auto& channel = sounds.AddComponent<engine::AudioSource>();
  channel.SetPlayOnAwake(false);
  sounds.AddComponent<GestoreSuoni>().canali = {&channel};

  // The pivot sits at the hinge and the parts are its children, so turning it swings them
  // together. The rod is centred at -1.4 with length 2.8, so it runs from the hinge down to -2.8,
  // and the bob, spanning -2.65 to -3.55, overlaps its end.
  GameObject& pivot = scene.Create(kPendulum);
  pivot.transform().SetPosition({-2.4f, 6.2f, 0});
  Shape(scene, PrimitiveType::Sphere, "Hinge", kRodColour, {0, 0, 0}, {0.35f, 0.35f, 0.35f},
        &pivot.transform());
  Shape(scene, PrimitiveType::Cube, "Rod", kRodColour, {0, -1.4f, 0}, {0.1f, 2.8f, 0.1f},
        &pivot.transform());
  Shape(scene, PrimitiveType::Sphere, "Bob", kPendulumColour, {0, -3.1f, 0}, {0.9f, 0.9f, 0.9f},
        &pivot.transform());
  auto& swing = pivot.AddComponent<Pendolo>();
  swing.velocita = 2.2f;
  swing.angolo = 32;
  swing.suono = Tick();
}

void BuildShuttle(engine::Scene& scene) {
  // The end points are separate objects, not children of the shuttle; as children they would move
  // along with it. The mover keeps pointers to their transforms, so they must live as long as the
  // shuttle.
  GameObject& left = scene.Create("ShuttleStart");
  left.transform().SetPosition({-3.3f, -0.6f, 0});
  GameObject& right = scene.Create("ShuttleEnd");
  right.transform().SetPosition({3.3f, -0.6f, 0});
  GameObject& shuttle = Shape(scene, PrimitiveType::Capsule, kShuttle, kShuttleColour,
                              {-3.3f, -0.6f, 0}, {0.8f, 0.5f, 0.8f});
  // Lays the upright capsule on its side, along its path.
  shuttle.transform().SetEulerAngles({0, 0, 90});
  auto& move = shuttle.AddComponent<MuoviNuovo>();
  move.posizioneInizialeTrans = &left.transform();
  move.posizioneFinale = &right.transform();
  move.velocita = 0.3f;

  GameObject& follower = Shape(scene, PrimitiveType::Sphere, kFollower, kFollowerColour,
                               {-3.3f, -1.9f, 0}, {0.7f, 0.7f, 0.7f});
  auto& follow = follower.AddComponent<Segui>();
  follow.target = &shuttle.transform();
  follow.velocitaFollow = 2.5f;
}

// The lamp: a glass with walls, a field over its inside and balls floating in it.
void BuildLavaLamp(engine::Scene& scene) {
  using Shape2 = engine::SpriteRecipe::Shape;
  constexpr float kWidth = 4.2f, kHeight = 5.0f;
  const Vector3 centre{0, -4.9f, 0};
  GameObject& lamp = scene.Create(kLamp);
  lamp.transform().SetPosition(centre);
  auto& glass = lamp.AddComponent<engine::SpriteRenderer>();
  glass.SetSprite(
      Sprite("toybase-glass", Shape2::RoundedRect, Color::White(), 420, 500, false, 60));
  glass.color = kGlassColour;
  // Draws the glass behind the balls, which keep the default order.
  glass.SetSortingOrder(-1);
  auto& field = lamp.AddComponent<engine::BoxCollider2D>();
  // 3.9 by 4.7, centred. The walls' inner faces are at 2.0 and 2.4 from the centre, so the field
  // ends 0.05 short of them on each side.
  field.SetSize({kWidth - 0.3f, kHeight - 0.3f});
  // As a trigger the field lets the balls float inside it; a solid box would push them out. The
  // effector acts only through a collider marked as used by it.
  field.SetIsTrigger(true);
  field.SetUsedByEffector(true);
  auto& effector = lamp.AddComponent<engine::AreaEffector2D>();
  // 90 degrees points the force straight up, against gravity.
  effector.forceAngle = 90;
  effector.drag = 1.2f;
  auto& ramp = lamp.AddComponent<LavaLamp>();
  ramp.areaEffector = &effector;
  ramp.forzaMassima = 6;
  ramp.velocita = 3;

  // Walls (static bodies) and the lamp's base and cap.
  struct Wall {
    const char* name;
    engine::Vector2 at, size;
  } walls[] = {{"WallLeft", {-kWidth / 2, 0}, {0.2f, kHeight}},
               {"WallRight", {kWidth / 2, 0}, {0.2f, kHeight}},
               {"Floor", {0, -kHeight / 2}, {kWidth, 0.2f}},
               {"Ceiling", {0, kHeight / 2}, {kWidth, 0.2f}}};
  for (const Wall& w : walls) {
    GameObject& go = scene.Create(w.name, &lamp.transform());
    go.transform().SetLocalPosition({w.at.x, w.at.y, 0});
    go.AddComponent<engine::BoxCollider2D>().SetSize(w.size);
  }
  auto cap = Sprite("toybase-lampcap", Shape2::RoundedRect, Color::White(), 460, 60, false, 24);
  // Both pieces share one sprite; the sign of y, -2.75 or 2.75, picks the name. At 100 pixels a
  // unit the sprite is 4.6 wide and overhangs the glass by 0.2 on each side.
  for (float y : {-kHeight / 2 - 0.25f, kHeight / 2 + 0.25f}) {
    GameObject& go = scene.Create(y < 0 ? "LampBase" : "LampCap", &lamp.transform());
    go.transform().SetLocalPosition({0, y, 0});
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(cap);
    r.color = kLampBaseColour;
  }

  for (int i = 0; i < kBallCount; ++i) {
    GameObject& ball = scene.Create("Ball" + std::to_string(i));
    // Rows of four: balls 0 to 3 at y -1.8, balls 4 to 6 at -0.9. Radii cycle through 0.30, 0.36
    // and 0.42, so even the two largest, together 0.84, fit the 0.9 row spacing and no ball starts
    // inside another or in a wall.
    float x = -1.5f + (i % 4) * 1.0f;
    float y = -1.8f + (i / 4) * 0.9f;
    // The balls are not children of the lamp, so their positions are offset by its centre here,
    // and moving the lamp later would leave them behind.
    ball.transform().SetPosition(centre + Vector3{x, y, 0});
    float radius = 0.3f + 0.06f * (i % 3);
    auto& r = ball.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(Sprite("toybase-ball" + std::to_string(i), Shape2::Circle, kBallColours[i % 3],
                       static_cast<int>(radius * 200), static_cast<int>(radius * 200), true));
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.3f);
    ball.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
  }
}

}  // namespace

// Each call adds a full set of objects with the same names, so call it once per scene.
void BuildToyBaseFixture(engine::Scene& scene) {
  BuildCamera(scene);
  BuildCube(scene);
  BuildPendulum(scene);
  BuildShuttle(scene);
  BuildLavaLamp(scene);
}

}  // namespace toys::fixture
