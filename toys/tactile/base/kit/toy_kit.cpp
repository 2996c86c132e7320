/*
 * Assembles the common parts of the 2D touch toys from engine components: camera and backdrop,
 * button looks, the tutorial hand, sliders, clips, meshes and particle bursts. A room usually
 * needs a camera and canvas first, then hangs controls under the canvas and solids or particles in
 * the world. Shape and Paint supply the sprites and materials that the other builders use. Sprites
 * and clips are made once by name, so a name must always stand for the same recipe. Nothing here
 * runs per frame; the components do the work afterwards.
 */
#include "toys/tactile/base/kit/toy_kit.h"

#include <map>

#include "engine/input/input.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace toys::kit {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using ui::At;

engine::Camera& MakeWorldCamera(engine::Scene& scene, float size, Color background,
                                engine::Vector2 at) {
  engine::Camera& cam = shell::room::MakeToyCamera(scene, background, size);
  GameObject& go = cam.gameObject();
  go.transform().SetPosition({at.x, at.y, -10});
  // The event system finds colliders only through a raycaster on the camera: one serves the 2D
  // colliders, the other the 3D ones, so a toy can mix both.
  go.AddComponent<engine::Physics2DRaycaster>();
  go.AddComponent<engine::PhysicsRaycaster>();
  GameObject& light = scene.Create("Light");
  light.AddComponent<engine::Light>().intensity = 1.0f;
  light.transform().SetEulerAngles({40, -30, 0});
  engine::RenderSettings::SetAmbientLight({0.55f, 0.55f, 0.6f, 1});
  return cam;
}

GameObject& MakeWorldBackdrop(engine::Scene& scene, Color top, Color bottom, float half_height,
                              engine::Vector2 at) {
  GameObject& go = scene.Create("Backdrop");
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  engine::SpritePtr sprite = shell::room::GradientSprite(top, bottom);
  r.SetSprite(sprite);
  // The low sorting order puts the backdrop behind sprites left at the default order, whatever
  // order they are created in.
  r.SetSortingOrder(-100);
  engine::Vector2 size = sprite->worldSize();
  // The backdrop is 10% taller than the view: a half height of 5 means a view of 10 and h = 11,
  // with a width of 13.2. Dividing by the sprite's own world size turns these lengths into a
  // scale.
  float h = half_height * 2.2f;
  go.transform().SetPosition({at.x, at.y, 5});
  go.transform().SetLocalScale({h * 1.2f / size.x, h / size.y, 1});
  // Solid ends in the gradient's end colours, for the taller view of a
  // narrower screen (the camera keeps its width).
  const struct {
    const char* name;
    Color color;
    float y;
  } ends[] = {{"BackdropTop", top, size.y}, {"BackdropBottom", bottom, -size.y}};
  for (const auto& end : ends) {
    // The pieces are children and inherit the backdrop's scale, so an offset of one unscaled
    // sprite height puts them edge to edge with it. With h = 11 they sit 11 units above and below,
    // and the three together cover 33.
    GameObject& piece = scene.Create(end.name, &go.transform());
    auto& pr = piece.AddComponent<engine::SpriteRenderer>();
    // The same colour at both ends gives a flat sprite of the gradient's kind, which meets the
    // backdrop without a visible seam.
    pr.SetSprite(shell::room::GradientSprite(end.color, end.color));
    pr.SetSortingOrder(-100);
    piece.transform().SetLocalPosition({0, end.y, 0});
  }
  return go;
}

GameObject& MakeToyCanvas(engine::Scene& scene, const std::string& name, int sorting_order) {
  return ui::MakeCanvas(scene, name, sorting_order);
}

ui::ButtonStyle RoundButtonLook(const std::string& name, Color color, const std::string& label,
                                int text_size) {
  using Shape = engine::SpriteRecipe::Shape;
  // kit::Shape is written out because the local alias Shape hides the function of that name. The
  // face carries its colour in the sprite and so needs its own name, while the shadow is a white
  // circle tinted by the style, so one sprite serves buttons of every colour.
  return {
      .face = {.sprite = kit::Shape(name, Shape::Circle, 256, 256, color, true)},
      .label = ui::TextStyle{.text = label, .size = text_size, .bold = true, .color = p::kPaper},
      .shadow = ui::ShadowStyle{
          .sprite = kit::Shape("toykit-round-shadow", Shape::Circle, 256, 256, Color::White()),
          .color = p::kShadow}};
}

GameObject& MakeTutorialHand(engine::Scene& scene, engine::Transform* root, const At& at) {
  using Shape = engine::SpriteRecipe::Shape;
  constexpr Color kSkin{1, 0.86f, 0.72f, 1};
  GameObject& hand = ui::MakeRect(scene, root, "TutorialHand", at);
  // The triangle is given a half turn so that its tip points down. Neither part of the hand takes
  // the pointer, so a touch goes through to the control it is pointing at.
  ui::MakeImage(
      scene, &hand.transform(), "Finger", At::Bottom({0, 0}, {60, 90}),
      {.sprite = kit::Shape("hand-finger", Shape::Triangle, 60, 90, kSkin), .raycast = false})
      .rectTransform()
      ->SetLocalEulerAngles({0, 0, 180});
  // Created after the finger, so the palm is drawn over the finger's wide end.
  ui::MakeImage(scene, &hand.transform(), "Palm", At::Top({0, 0}, {110, 90}),
                {.sprite = kit::Shape("hand-palm", Shape::RoundedRect, 110, 90, kSkin, false, 30),
                 .raycast = false});
  hand.SetActive(false);
  return hand;
}

engine::Slider& MakeTrackSlider(engine::Scene& scene, engine::Transform* root,
                                const std::string& name, const At& at, Color color, float min,
                                float max, float value) {
  GameObject& go = ui::MakeRect(scene, root, name, at);
  // The track keeps its raycast while the fill gives it up, so a press anywhere along the bar
  // lands on the track and reaches the slider above it in the hierarchy.
  ui::MakeImage(scene, &go.transform(), "Track", At::Fill(),
                {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.75f}});
  GameObject& area = ui::MakeRect(scene, &go.transform(), "FillArea", At::Fill());
  auto& fill =
      ui::MakeImage(scene, &area.transform(), "Fill", At::Fill(),
                    {.sprite = shell::room::RoundedSprite(), .color = color, .raycast = false});
  GameObject& handle_area = ui::MakeRect(scene, &go.transform(), "HandleArea", At::Fill());
  // The handle spans the track's height (the slider anchors it so) and a bit more.
  float knob = at.size.y * 1.6f;
  // The height given here is added to the track's: for a track 40 high the knob is 64 wide and 64
  // - 40 = 24 is added to 40, which makes it round.
  auto& handle = ui::MakeImage(
      scene, &handle_area.transform(), "Handle", At::Centre({0, 0}, {knob, knob - at.size.y}),
      {.sprite =
           Shape("toykit-knob", engine::SpriteRecipe::Shape::Circle, 128, 128, p::kPaper, true)});
  auto& slider = go.AddComponent<engine::Slider>();
  slider.SetTargetGraphic(&handle);
  slider.SetFillRect(fill.rectTransform());
  slider.SetHandleRect(handle.rectTransform());
  // The limits go in before the value, so that the value is held against its own range and not the
  // slider's defaults.
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
  slider.SetValue(value);
  return slider;
}

engine::RadialSlider& MakeDial(engine::Scene& scene, engine::Transform* root,
                               const std::string& name, const At& at, Color color, float min,
                               float max, float value) {
  GameObject& go = ui::MakeRect(scene, root, name, at);
  engine::SpriteRecipe ring = ui::Recipe(engine::SpriteRecipe::Shape::Ring, 256, 256, p::kPaper);
  ring.inner_ratio = 0.62f;
  // The back ring is the only part of the dial that takes the pointer; fill and handle let it
  // through, so a drag begun on the knob also reaches the ring.
  auto& back = ui::MakeImage(
      scene, &go.transform(), "Ring", At::Fill(),
      {.sprite = shell::room::ShapeSprite("toykit-ring", ring), .color = {1, 1, 1, 0.75f}});
  auto& fill = ui::MakeImage(scene, &go.transform(), "Fill", At::Fill(),
                             {.sprite = shell::room::ShapeSprite("toykit-ring", ring),
                              .color = color,
                              .raycast = false,
                              .type = engine::ImageType::Filled});
  fill.fillMethod = engine::FillMethod::Radial360;
  fill.fillOrigin = 2;
  // Knob and radius both come from the width alone, so the dial expects a square rectangle.
  float knob = at.size.x * 0.24f;
  auto& handle = ui::MakeImage(scene, &go.transform(), "Handle", At::Centre({0, 0}, {knob, knob}),
                               {.sprite = Shape("toykit-knob", engine::SpriteRecipe::Shape::Circle,
                                                128, 128, p::kPaper, true),
                                .raycast = false});
  auto& dial = go.AddComponent<engine::RadialSlider>();
  dial.SetTargetGraphic(&back);
  // The knob's centre runs along the middle of the band: the outer edge is at 0.5 of the width,
  // the inner at 0.62 × 0.5 = 0.31, and halfway is 0.405. A dial 300 wide gets a radius of 121.5.
  dial.handleRadius = at.size.x * 0.405f;
  dial.SetFillImage(&fill);
  dial.SetHandleRect(handle.rectTransform());
  dial.SetMinValue(min);
  dial.SetMaxValue(max);
  dial.SetValue(value);
  return dial;
}

engine::AudioClipPtr Tone(const std::string& name, engine::Waveform wave, float from, float to,
                          float seconds) {
  engine::ClipRecipe r;
  r.name = name;
  engine::SoundPart part;
  part.wave = wave;
  part.frequency = from;
  part.endFrequency = to;
  part.duration = seconds;
  // Two of the envelope's times grow with the clip, 0.15 and 0.2 for half a second, while the
  // first stays at 0.005, so a long tone starts as promptly as a short one.
  part.envelope = {0.005f, seconds * 0.3f, 0.5f, seconds * 0.4f};
  r.parts.push_back(part);
  return engine::AudioClips::Register(r);
}

// The pitch scales only the tone: at 1 it falls from 700 to 180 Hz, at 1.5 from 1050 to 270, while
// the noise stays the same. Pops of different pitch need different names.
engine::AudioClipPtr Pop(const std::string& name, float pitch) {
  engine::ClipRecipe r;
  r.name = name;
  engine::SoundPart noise;
  noise.wave = engine::Waveform::PinkNoise;
  noise.duration = 0.09f;
  noise.envelope = {0.002f, 0.03f, 0.3f, 0.04f};
  noise.gain = 0.7f;
  engine::SoundPart tone;
  tone.wave = engine::Waveform::Sine;
  tone.frequency = 700 * pitch;
  tone.endFrequency = 180 * pitch;
  tone.duration = 0.12f;
  tone.envelope = {0.002f, 0.04f, 0.4f, 0.05f};
  r.parts = {noise, tone};
  return engine::AudioClips::Register(r);
}

// The name alone identifies the sprite, so a call that changes size, colour, highlight or corner
// must change the name too.
engine::SpritePtr Shape(const std::string& name, engine::SpriteRecipe::Shape shape, int w, int h,
                        Color fill, bool highlight, float corner) {
  engine::SpriteRecipe r = ui::Recipe(shape, w, h, fill);
  r.highlight = highlight;
  r.corner_radius = corner;
  return shell::room::ShapeSprite(name, r);
}

engine::MaterialPtr Paint(Color color, bool lit) {
  auto m = engine::Material::Make(lit ? "Standard" : "Unlit/Color");
  m->SetColor(color);
  return m;
}

GameObject& Solid(engine::Scene& scene, engine::PrimitiveType type, const std::string& name,
                  Color color, engine::Vector3 at, engine::Vector3 scale,
                  engine::Transform* parent) {
  GameObject& go = engine::Primitives::Create(scene, type, parent);
  go.SetName(name);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  // Relies on the primitive arriving with a MeshRenderer. Each solid gets the material of its own
  // Paint call, in the lit variant.
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
  return go;
}

engine::ParticleSystem& MakeBurstParticles(engine::Scene& scene, engine::Transform* parent,
                                           const std::string& name, Color color, int count,
                                           float speed, float size, float gravity) {
  GameObject& go = scene.Create(name, parent);
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.loop = false;
  ps.main.duration = 1.2f;
  ps.main.startLifetime = {0.6f, 1.1f};
  // Speed and size are upper limits, with a random spread below them: a speed of 4 gives 2 to 4, a
  // size of 0.5 gives 0.3 to 0.5.
  ps.main.startSpeed = {speed * 0.5f, speed};
  ps.main.startSize = {size * 0.6f, size};
  // The second colour is a fifth of the way to white: pure red (1, 0, 0) becomes (1, 0.2, 0.2).
  ps.main.startColor = {
      color, Color{color.r * 0.8f + 0.2f, color.g * 0.8f + 0.2f, color.b * 0.8f + 0.2f, 1}};
  ps.main.gravityModifier = gravity;
  // In world space the particles already in flight stay on their course when the parent moves.
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With no steady rate, everything comes from the one burst at time 0. The duration of 1.2
  // outlasts the longest lifetime of 1.1.
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0, count}};
  ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps.shape.radius = 0.3f;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Color::White();
  ps.colorOverLifetime.end = Color::White().WithAlpha(0);
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.start = 1;
  ps.sizeOverLifetime.end = 0.3f;
  ps.SetSortingOrder(20);
  return ps;
}

void AddToyFrame(engine::Scene& scene, bool back_key_home) {
  GameObject& go = scene.Create("OverlayKeeper");
  go.AddComponent<shell::LoadsceneAdditive>();
  // Without the back key's component the object still keeps the overlay loader.
  if (back_key_home) go.AddComponent<shell::room::BackKeyGoesHome>();
}

}  // namespace toys::kit
