// The pen: a sheet of paper seen from a little below, the pen standing on it
// from a pivot above its cap, its tip drawing an ink trail; a joystick at the
// bottom tilts it; a tap on the pen lifts or lowers it.
#include "toys/tactile/pen/content/pen_scene.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/joystick.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/pen/penmovement.h"
#include "toys/tactile/pen/touchonoffpen.h"

namespace toys::pen::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::SpriteRecipe;
using engine::Vector3;
using ui::At;

constexpr float kPenLength = 4.0f;   // pivot to tip, world units
constexpr float kLift = 0.7f;        // how far the pen rises off the paper when up
constexpr float kSens = 40.0f;       // degrees per second at full deflection
constexpr Color kInkBlue{0.13f, 0.23f, 0.62f, 1};

// The pen with its press and tilt behaviours, on the pivot above its cap.
touchonoffpen& BuildPen(engine::Scene& scene) {
  GameObject& pivot = scene.Create("Pen");
  auto& onoff = pivot.AddComponent<touchonoffpen>();
  pivot.transform().SetPosition({0, 0, -kPenLength});
  pivot.AddComponent<Penmovement>().sensX = kSens;
  pivot.GetComponent<Penmovement>()->sensY = kSens;
  GameObject& body = scene.Create("Body", &pivot.transform());
  // Barrel, grip and cap along +z from the pivot; the tip at z = kPenLength.
  auto& barrel = kit::Solid(scene, PrimitiveType::Cylinder, "Barrel", p::kBlue,
                            {0, 0, kPenLength * 0.45f}, {0.34f, kPenLength * 0.34f, 0.34f},
                            &body.transform());
  barrel.transform().SetLocalEulerAngles({90, 0, 0});
  auto& grip = kit::Solid(scene, PrimitiveType::Cylinder, "Grip", p::kNavyDark,
                          {0, 0, kPenLength * 0.86f}, {0.3f, kPenLength * 0.08f, 0.3f},
                          &body.transform());
  grip.transform().SetLocalEulerAngles({90, 0, 0});
  kit::Solid(scene, PrimitiveType::Sphere, "Nib", kInkBlue, {0, 0, kPenLength - 0.08f},
             {0.16f, 0.16f, 0.22f}, &body.transform());
  // What a press must hit: a box round the whole pen, a little wider than it.
  auto& grab = body.AddComponent<engine::BoxCollider>();
  grab.SetCenter({0, 0, kPenLength * 0.5f});
  grab.SetSize({0.9f, 0.9f, kPenLength});
  GameObject& tip = scene.Create("Tip", &body.transform());
  tip.transform().SetLocalPosition({0, 0, kPenLength});
  auto& trail = tip.AddComponent<engine::TrailRenderer>();
  trail.time = 30;
  trail.startWidth = trail.endWidth = 0.09f;
  trail.startColor = kInkBlue;
  trail.endColor = kInkBlue.WithAlpha(0.7f);
  trail.minVertexDistance = 0.03f;
  trail.SetSharedMaterial(kit::Paint(kInkBlue, false));
  onoff.tr = &trail;
  auto& ink = kit::MakeBurstParticles(scene, &tip.transform(), "Ink", kInkBlue, 14, 0.8f, 0.08f,
                                      0.2f);
  ink.main.playOnAwake = true;
  onoff.particle = &ink.gameObject();
  // Up: the body slides back from the paper; down: onto it.
  onoff.anim = &pivot.AddComponent<engine::Animator>(kit::UpDownController(
      "Body", engine::AnimProperty::LocalPositionZ, -kLift, 0, 0.15f, true));
  return onoff;
}

void BuildJoystick(engine::Scene& scene, engine::Transform* root) {
  GameObject& base = ui::MakeRect(scene, root, "Joystick", At::Bottom({0, 140}, {340, 340}));
  ui::MakeImage(scene, &base.transform(), "Ring", At::Fill(),
                {.sprite = kit::Shape("pen-joy-ring", SpriteRecipe::Shape::Ellipse, 256, 256,
                                      {1, 1, 1, 0.55f})});
  auto& stick = base.AddComponent<engine::OnScreenJoystick>();
  stick.movementRange = 110;
  GameObject& handle = ui::MakeRect(scene, &base.transform(), "Handle", At::Centre({0, 0}, {150, 150}));
  ui::MakeImage(scene, &handle.transform(), "Knob", At::Fill(),
                {.sprite = kit::Shape("pen-joy-knob", SpriteRecipe::Shape::Ellipse, 150, 150,
                                      p::kNavy, true),
                 .raycast = false});
  stick.SetHandle(handle.rectTransform());
}

}  // namespace

void BuildPenWriting(engine::Scene& scene) {
  engine::Camera& cam = kit::MakeStage(scene, p::kSkyBottom, 50);
  // From a little below the paper's middle, looking up at it.
  const float tilt = 24.f;
  const float rad = tilt * 3.14159265f / 180.f;
  cam.transform().SetPosition({0, -15 * std::sin(rad), -15 * std::cos(rad)});
  cam.transform().SetEulerAngles({-tilt, 0, 0});
  kit::Solid(scene, PrimitiveType::Quad, "Paper", p::kPaper, {0, 0, 0.02f}, {9, 12, 1});
  for (int i = 0; i < 12; ++i)
    kit::Solid(scene, PrimitiveType::Quad, "Rule", {0.70f, 0.80f, 0.95f, 1},
               {0, -5.0f + i * 0.9f, 0.01f}, {9, 0.03f, 1});

  touchonoffpen& pen_onoff = BuildPen(scene);
  auto& sound = pen_onoff.gameObject().AddComponent<engine::AudioSource>();
  sound.SetPlayOnAwake(false);
  pen_onoff.adsourc = &sound;
  pen_onoff.penon = kit::Tone("pen-on", engine::Waveform::Square, 1400, 900, 0.05f);
  pen_onoff.penoff = kit::Tone("pen-off", engine::Waveform::Square, 900, 1300, 0.05f);
  pen_onoff.adCountdown.delayPopUpDisplay = 5;
  pen_onoff.adCountdown.resetTime = 5;

  GameObject& canvas = kit::MakeToyCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  ui::MakeText(scene, root, "Hint", At::Top({0, -200}, {900, 80}),
               shell::room::LabelLook("Tap the pen to lift it", 48, p::kInkSoft));
  BuildJoystick(scene, root);
  shell::room::MakeAdCountdownPopUp(scene, root, pen_onoff.adCountdown);
  kit::AddToyFrame(scene);
}

}  // namespace toys::pen::content
