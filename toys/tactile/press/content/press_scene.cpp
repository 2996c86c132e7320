// The hydraulic press: a side view of a conveyor carrying a line of fruit
// left to right under a press head; the press button brings the head down.
// Fruit the head meets bursts into pieces with juice; fruit that rides past
// meets the sensor beyond the right edge and is recycled at the back.
#include "toys/tactile/press/content/press_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/press/hydrolic_press.h"

namespace toys::press::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::SpriteRecipe;
using engine::Vector3;
using ui::At;

constexpr float kHalfHeight = 9.6f;
// The belt's top face, where the fruit rides.
constexpr float kBeltTop = -1.6f;
constexpr float kFruitY = kBeltTop + 0.55f;
// Fruit speed along +x, and the belt's stripes sliding with it.
constexpr float kLineSpeed = 1.2f;
constexpr float kStripe = 0.6f;  // one stripe period of the belt's texture
// The head at rest and at the bottom of its stroke (its centre's y).
constexpr float kHeadRest = 3.4f;
constexpr float kHeadDown = kFruitY + 0.9f;
constexpr float kSensorX = 6.2f;
// The pieces' upward impulse (upper bound) and the juice splash's size.
constexpr float kPieceImpulse = 4.5f;

struct Fruit {
  const char* tag;
  Color skin;
  Color flesh;
  Vector3 scale;
  PrimitiveType shape;
};
constexpr std::array<Fruit, kFruitKinds> kFruits{{
    {"apple",
     {0.86f, 0.16f, 0.18f, 1},
     {0.98f, 0.93f, 0.72f, 1},
     {0.95f, 0.9f, 0.95f},
     PrimitiveType::Sphere},
    {"banana",
     {1.0f, 0.86f, 0.25f, 1},
     {1.0f, 0.96f, 0.78f, 1},
     {0.42f, 0.62f, 0.42f},
     PrimitiveType::Capsule},
    {"kiwi",
     {0.55f, 0.40f, 0.22f, 1},
     {0.50f, 0.80f, 0.25f, 1},
     {0.85f, 0.75f, 0.75f},
     PrimitiveType::Sphere},
    {"melon",
     {0.82f, 0.85f, 0.45f, 1},
     {0.99f, 0.70f, 0.40f, 1},
     {1.15f, 1.0f, 1.0f},
     PrimitiveType::Sphere},
    {"orange",
     {1.0f, 0.58f, 0.10f, 1},
     {1.0f, 0.72f, 0.30f, 1},
     {0.95f, 0.95f, 0.95f},
     PrimitiveType::Sphere},
    {"pear",
     {0.70f, 0.82f, 0.25f, 1},
     {0.97f, 0.95f, 0.75f, 1},
     {0.8f, 1.05f, 0.8f},
     PrimitiveType::Sphere},
    {"pineApple",
     {0.85f, 0.62f, 0.15f, 1},
     {1.0f, 0.90f, 0.35f, 1},
     {0.75f, 0.55f, 0.75f},
     PrimitiveType::Cylinder},
    {"strawberry",
     {0.90f, 0.12f, 0.25f, 1},
     {1.0f, 0.55f, 0.60f, 1},
     {0.75f, 0.85f, 0.75f},
     PrimitiveType::Sphere},
    {"waterMelon",
     {0.15f, 0.55f, 0.25f, 1},
     {0.95f, 0.25f, 0.30f, 1},
     {1.25f, 1.05f, 1.05f},
     PrimitiveType::Sphere},
}};

engine::AudioClipPtr CrushClip(const std::string& name, float pitch) {
  engine::ClipRecipe r;
  r.name = name;
  engine::SoundPart squelch;
  squelch.wave = engine::Waveform::PinkNoise;
  squelch.duration = 0.35f;
  squelch.envelope = {0.005f, 0.1f, 0.4f, 0.2f};
  engine::SoundPart thud;
  thud.frequency = 160 * pitch;
  thud.endFrequency = 60 * pitch;
  thud.duration = 0.25f;
  thud.envelope = {0.003f, 0.08f, 0.4f, 0.12f};
  r.parts = {squelch, thud};
  return engine::AudioClips::Register(r);
}

engine::AudioSource& Source(GameObject& go, engine::AudioClipPtr clip) {
  auto& s = go.AddComponent<engine::AudioSource>();
  s.SetPlayOnAwake(false);
  s.SetClip(std::move(clip));
  return s;
}

// A fruit unit: 0 the fruit, 1 its juice particles, 2 the juice splash
// (scaled 0 until the burst), 3 the pieces (2D bodies, hidden), 4 its own
// crushing sound (the first five kinds).
engine::Prefab FruitUnit(int kind) {
  return {kFruits[kind].tag,
          [kind](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            const Fruit& f = kFruits[kind];
            GameObject& unit = scene.Create(f.tag, parent);
            GameObject& body =
                kit::Solid(scene, f.shape, "Fruit", f.skin, {0, 0, 0}, f.scale, &unit.transform());
            body.SetTag(f.tag);
            if (f.shape == PrimitiveType::Capsule)  // a banana lies on the belt
              body.transform().SetLocalEulerAngles({0, 0, 70});
            body.AddComponent<engine::BoxCollider>();
            auto& rb = body.AddComponent<engine::Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            if (std::string(f.tag) == "pineApple")
              kit::Solid(scene, PrimitiveType::Sphere, "Crown", {0.25f, 0.65f, 0.25f, 1},
                         {0, 1.0f, 0}, {0.6f, 0.8f, 0.3f}, &body.transform());

            kit::MakeBurstParticles(scene, &unit.transform(), "Juice", f.flesh, 40, 5, 0.35f, 1.2f);
            GameObject& splash = scene.Create("Splash", &unit.transform());
            splash.transform().SetLocalPosition({0, -0.35f, 0.3f});
            auto& sr = splash.AddComponent<engine::SpriteRenderer>();
            engine::SpriteRecipe star = ui::Recipe(SpriteRecipe::Shape::Star, 240, 120, f.flesh);
            star.sides = 9;
            star.inner_ratio = 0.6f;
            sr.SetSprite(shell::room::ShapeSprite(std::string("press-splash-") + f.tag, star));
            sr.SetSortingOrder(1);
            splash.transform().SetLocalScale({0, 0, 0});

            GameObject& pieces = scene.Create("Pieces", &unit.transform());
            for (int i = 0; i < 5; ++i) {
              GameObject& piece = scene.Create("Piece" + std::to_string(i), &pieces.transform());
              piece.transform().SetLocalPosition({-0.4f + 0.2f * i, 0.1f * (i % 2), 0});
              auto& pr = piece.AddComponent<engine::SpriteRenderer>();
              pr.SetSprite(
                  kit::Shape(std::string("press-piece-") + f.tag,
                             i % 2 ? SpriteRecipe::Shape::Triangle : SpriteRecipe::Shape::Circle,
                             36, 36, i % 2 ? f.skin : f.flesh));
              pr.SetSortingOrder(4);
              piece.AddComponent<engine::CircleCollider2D>().SetRadius(0.16f);
              piece.AddComponent<engine::Rigidbody2D>();
            }
            pieces.SetActive(false);
            if (kind < kFruitsWithOwnSound)
              Source(scene.Create("Sound", &unit.transform()),
                     CrushClip(std::string("press-crush-") + f.tag, 0.8f + 0.1f * kind));
            return unit;
          }};
}

// The stroke: down to the belt and back up, once from its start per press.
engine::AnimatorControllerPtr StrokeController() {
  auto clip = std::make_shared<engine::AnimationClip>("stroke", 0.8f);
  clip->AddCurve("", engine::AnimProperty::LocalPositionY,
                 engine::AnimationCurve::Smooth(
                     {{0, kHeadRest}, {0.22f, kHeadDown}, {0.35f, kHeadDown}, {0.8f, kHeadRest}}));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddLayer("Base").AddState("Stroke", clip);
  return controller;
}

GameObject& Trigger(engine::Scene& scene, const char* name, const char* tag, Vector3 at,
                    Vector3 size) {
  GameObject& go = scene.Create(name);
  go.SetTag(tag);
  go.transform().SetPosition(at);
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  go.AddComponent<colliderScript>();
  return go;
}

// A belt run: a strip of stripes wider than the view that slides one stripe
// period and starts over.
GameObject& Belt(engine::Scene& scene, const char* name, float y, float height, Color dark,
                 Color light) {
  GameObject& go = scene.Create(name);
  go.transform().SetPosition({0, y, 0});
  for (int i = -16; i <= 16; ++i) {
    GameObject& stripe = scene.Create("Stripe", &go.transform());
    stripe.transform().SetLocalPosition({i * kStripe, 0, 0});
    auto& r = stripe.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(kit::Shape(std::string(name) + "-stripe", SpriteRecipe::Shape::Rect,
                           static_cast<int>(kStripe * 50), static_cast<int>(height * 100),
                           i % 2 ? dark : light));
    stripe.transform().SetLocalScale({2, 1, 1});
    r.SetSortingOrder(-5);
  }
  return go;
}

void BuildMachine(engine::Scene& scene, hydrolicPress& press) {
  Color steel{0.55f, 0.60f, 0.68f, 1}, frame{0.30f, 0.34f, 0.42f, 1};
  // The frame: two posts and a crossbeam over the belt.
  kit::Solid(scene, PrimitiveType::Cube, "PostLeft", frame, {-2.2f, 2.0f, 1}, {0.4f, 8.0f, 0.6f});
  kit::Solid(scene, PrimitiveType::Cube, "PostRight", frame, {2.2f, 2.0f, 1}, {0.4f, 8.0f, 0.6f});
  kit::Solid(scene, PrimitiveType::Cube, "Beam", frame, {0, 6.0f, 1}, {4.8f, 0.8f, 0.8f});
  kit::Solid(scene, PrimitiveType::Cylinder, "Cylinder", steel, {0, 5.0f, 1}, {1.0f, 0.9f, 1.0f});

  GameObject& head = Trigger(scene, "PressHead", "machine", {0, kHeadRest, 0}, {1.0f, 1.0f, 3});
  kit::Solid(scene, PrimitiveType::Cube, "Plate", p::kCoral, {0, 0, 0}, {1.7f, 0.7f, 1.0f},
             &head.transform());
  kit::Solid(scene, PrimitiveType::Cylinder, "Rod", steel, {0, 1.3f, 0.2f}, {0.45f, 1.0f, 0.45f},
             &head.transform());
  head.GetComponent<engine::BoxCollider>()->SetSize({1.5f, 0.8f, 3});
  auto& animator = head.AddComponent<engine::Animator>(StrokeController());
  animator.SetEnabled(false);
  press.presser = &head;

  // The conveyor: its two runs and the rollers at the ends.
  Color belt_dark{0.20f, 0.22f, 0.26f, 1}, belt_light{0.30f, 0.32f, 0.36f, 1};
  GameObject& top = Belt(scene, "TopBelt", kBeltTop - 0.2f, 0.4f, belt_dark, belt_light);
  GameObject& bottom = Belt(scene, "BottomBelt", kBeltTop - 1.6f, 0.3f, belt_dark, belt_light);
  kit::Solid(scene, PrimitiveType::Cube, "BeltBed", {0.42f, 0.45f, 0.52f, 1},
             {0, kBeltTop - 0.9f, 1.5f}, {14, 1.0f, 0.5f});
  press.topBelt = &top;
  press.bottomBelt = &bottom;
  press.topBeltEndX = 2 * kStripe;
  press.bottomBeltEndX = -2 * kStripe;
  press.beltSpeed = kLineSpeed;
  // The pieces land on the belt.
  GameObject& ground = scene.Create("BeltSurface");
  ground.transform().SetPosition({0, kBeltTop - 0.2f, 0});
  ground.AddComponent<engine::BoxCollider2D>().SetSize({16, 0.4f});
  press.explosionForce = kPieceImpulse;
  press.juiceSplashScale = 1;
  for (int i = 0; i < 2; ++i)
    press.fruitCrushingSounds.emplace_back(
        &Source(scene.Create("CrushSound" + std::to_string(i)),
                CrushClip("press-crush-shared-" + std::to_string(i), 1.0f + 0.25f * i)));
  Trigger(scene, "FruitSensor", "fruitDetection", {kSensorX, kFruitY, 0}, {0.3f, 3, 3});
}

void BuildLine(engine::Scene& scene) {
  GameObject& grid = scene.Create("FruitsGrid");
  grid.transform().SetPosition({0, kFruitY, 0});
  GameObject& clones = scene.Create("FruitsClone", &grid.transform());
  auto& line = scene.Create("Parallexing").AddComponent<ParallexingScript>();
  line.fruitsGrid = &grid;
  line.fruitsCloneObject = &clones;
  line.speed = kLineSpeed;
  for (int i = 0; i < kFruitKinds; ++i) line.fruitPrefabs.push_back(FruitUnit(i));
  // The first line fills the belt from the right edge of the view back.
  for (int i = 0; i < 9; ++i) {
    GameObject& unit = FruitUnit(i).build(scene, &clones.transform());
    unit.transform().SetLocalPosition({5.0f - 1.5f * i, 0, 0});
    line.fruits.emplace_back(&unit);
  }
}

void BuildControls(engine::Scene& scene, hydrolicPress& press) {
  GameObject& canvas = ui::MakeCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  engine::Button& button =
      ui::MakeButton(scene, root, "PressButton", At::Bottom({0, 170}, {340, 340}),
                     kit::RoundButtonLook("press-button", p::kCoral, "PRESS", 64));
  button.onClick.Bind(
      button,
      [](engine::Button& b) {
        if (hydrolicPress* m = hydrolicPress::instance.get()) m->pressingFun(&b.gameObject());
      },
      "hydrolicPress.pressingFun");
  press.adCountdown.delayPopUpDisplay = kAdSeconds;
  press.adCountdown.resetTime = kAdSeconds;
  shell::room::MakeAdCountdownPopUp(scene, root, press.adCountdown, At::Top({0, -200}, {520, 120}));
}

}  // namespace

void BuildHydrolicPress(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, kHalfHeight, {0.90f, 0.93f, 0.96f, 1});
  kit::MakeWorldBackdrop(scene, {0.86f, 0.92f, 0.98f, 1}, {0.96f, 0.94f, 0.90f, 1}, kHalfHeight);
  auto& press = scene.Create("HydrolicPress").AddComponent<hydrolicPress>();
  BuildMachine(scene, press);
  BuildLine(scene);
  BuildControls(scene, press);
  // The back key is the press's own (it leaves for the menu scene).
  kit::AddToyFrame(scene, false);
}

}  // namespace toys::press::content
