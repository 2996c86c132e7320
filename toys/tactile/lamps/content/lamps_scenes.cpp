// The lamp toys' scenes: lit 3D pieces under an orthographic camera.
#include "toys/tactile/lamps/content/lamps_scenes.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/lamps/lamps.h"

namespace toys::lamps::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using ui::At;

constexpr float kHalfHeight = 9.6f;
constexpr Color kWall{0.55f, 0.58f, 0.66f, 1};
constexpr Color kSlate{0.30f, 0.33f, 0.40f, 1};
// In degrees: the head swings 20 - (-25) = 45 between its poses. The pivot is built at the first
// value and the animator gets both, so the built pose agrees with the controller's.
constexpr float kLampHeadUp = -25.f, kLampHeadDown = 20.f;  // head pivot's z turn

// One flag sets both looping and playing on awake: a looping source starts by itself, any other
// waits to be played. The clip may be null, as for the "Click" sources, because PlayOnce hands
// them a clip at each tap.
engine::AudioSource& Sound(engine::Scene& scene, const char* name, engine::AudioClipPtr clip,
                           bool loop = false) {
  auto& s = scene.Create(name).AddComponent<engine::AudioSource>();
  s.SetPlayOnAwake(loop);
  s.SetLoop(loop);
  s.SetClip(std::move(clip));
  return s;
}

// Returns the object, not the Light, since callers switch the whole object on and off and hang a
// halo under it.
GameObject& PointLight(engine::Scene& scene, const char* name, Vector3 at, Color color,
                       float range, float intensity = 1) {
  GameObject& go = scene.Create(name);
  go.transform().SetPosition(at);
  auto& l = go.AddComponent<engine::Light>();
  l.type = engine::LightType::Point;
  l.color = color;
  l.range = range;
  l.intensity = intensity;
  return go;
}

// A soft halo in the light's colour at `at`, a child of the light's object
// so it shows and hides with it.
void Halo(engine::Scene& scene, GameObject& light, const char* name, Vector3 at, float size,
          float alpha) {
  GameObject& go = scene.Create(name, &light.transform());
  // Set in world space after parenting, so callers give the halo's place in the scene and not an
  // offset from the light. For the desk lamp, a light at (1.2, 3.2, -2.5) and a halo at (-0.4,
  // 4.2, 1.5) leave a local offset of (-1.6, 1, 4).
  go.transform().SetPosition(at);
  auto& r = go.AddComponent<engine::SpriteRenderer>();
  // The sprite is plain white fading to clear, so its tint and strength can come from LightGlow
  // alone.
  engine::SpriteRecipe soft = ui::Recipe(engine::SpriteRecipe::Shape::Circle, 256, 256, {1, 1, 1, 1});
  soft.gradient = engine::SpriteRecipe::Gradient::Radial;
  soft.fill2 = {1, 1, 1, 0};
  r.SetSprite(engine::Sprite::Make("lamp-halo", soft, 256));
  r.SetSortingOrder(-1);
  go.transform().SetLocalScale({size, size, 1});
  auto& glow = go.AddComponent<LightGlow>();
  glow.source = light.GetComponent<engine::Light>();
  glow.alpha = alpha;
}

// Dimmer key and ambient light than the other toys', so the lamps' own
// lights show on the wall.
void DimRoom() {
  // The key light is found by name, and both lookups are checked, so a room without one keeps its
  // lighting and still gets the ambient colour.
  if (GameObject* key = GameObject::Find("Light"))
    if (auto* l = key->GetComponent<engine::Light>()) l->intensity = 0.45f;
  engine::RenderSettings::SetAmbientLight({0.32f, 0.32f, 0.38f, 1});
}

// Builds the lamp's parts first, then hands them to lampbuttonlighreffects, whose fields must
// agree with the starting pose: head up, day colour, hum off, panel hidden.
void BuildDeskLamp(engine::Scene& scene, engine::Transform* root) {
  kit::Solid(scene, PrimitiveType::Cube, "Desk", p::kBrown, {0, 0.6f, 0.5f}, {10, 0.6f, 3});
  GameObject& lamp = scene.Create("DeskLamp");
  // The desk is centred at y 0.6 and is 0.6 high, so its top is at 0.6 + 0.3 = 0.9, where the
  // lamp's origin stands.
  lamp.transform().SetPosition({-2.2f, 0.9f, 0});
  kit::Solid(scene, PrimitiveType::Cylinder, "Base", kSlate, {0, 0.15f, 0}, {1.8f, 0.15f, 1.8f},
             &lamp.transform());
  kit::Solid(scene, PrimitiveType::Cube, "Arm", kSlate, {0.6f, 2.2f, 0}, {0.22f, 4.2f, 0.22f},
             &lamp.transform())
      .transform()
      .SetLocalEulerAngles({0, 0, -16});
  // Head and bulb are children of this pivot, so turning it moves both together. The controller
  // below is given the name "HeadPivot" as text; rename both or neither.
  GameObject& pivot = scene.Create("HeadPivot", &lamp.transform());
  pivot.transform().SetLocalPosition({1.2f, 4.3f, 0});
  pivot.transform().SetLocalEulerAngles({0, 0, kLampHeadUp});
  // The head: what a tap must hit is named "Touch".
  GameObject& head = kit::Solid(scene, PrimitiveType::Capsule, "Touch", p::kGreen,
                                {1.3f, -0.3f, 0}, {1.3f, 1.1f, 1.3f}, &pivot.transform());
  head.transform().SetLocalEulerAngles({0, 0, 90});
  // The collider sits on the object named "Touch" itself, because Update compares the name of the
  // object that was hit.
  head.AddComponent<engine::CapsuleCollider>();
  kit::Solid(scene, PrimitiveType::Sphere, "Bulb", {1, 0.96f, 0.8f, 1}, {1.6f, -0.9f, -0.2f},
             {0.7f, 0.7f, 0.7f}, &pivot.transform());

  auto& fx = lamp.AddComponent<lampbuttonlighreffects>();
  // The head pivot turns about z between its two poses.
  fx.anim = &lamp.AddComponent<engine::Animator>(kit::UpDownController(
      "HeadPivot", engine::AnimProperty::LocalEulerZ, kLampHeadUp, kLampHeadDown, 0.25f, false));
  fx.daycolor = ByteColor(255, 244, 214);
  fx.nightcolor = ByteColor(255, 170, 70);
  // Update uses this as the blend weight and nothing there advances it: at 1 the light takes the
  // new colour at once, while 0.5 would hold it halfway between the two.
  fx.time = 1;
  // Not a child of the lamp, so it stays in place when the head turns. It starts in the day
  // colour, matching the component's initial day flag.
  GameObject& light = PointLight(scene, "LampLight", {1.2f, 3.2f, -2.5f}, fx.daycolor, 9, 1.2f);
  fx.l = light.GetComponent<engine::Light>();
  Halo(scene, light, "Glow", {-0.4f, 4.2f, 1.5f}, 9, 0.35f);
  auto& hum = Sound(scene, "Hum", kit::Tone("lamp-hum", engine::Waveform::Sine, 110, 110, 1.0f),
                    true);
  hum.SetVolume(0.15f);
  // The source is set to loop and play on awake, but the lamp starts up, so it is disabled here;
  // Tap enables it when the head goes down.
  hum.SetEnabled(false);
  fx.ad = &hum;
  fx.ad2 = &Sound(scene, "Click", nullptr);
  fx.clip = kit::Tone("lamp-click", engine::Waveform::Square, 2200, 1400, 0.03f);

  // The night card shown while the lamp is down.
  GameObject& panel = ui::MakeRect(scene, root, "NightPanel", At::Top({0, -200}, {640, 110}));
  ui::MakeImage(scene, &panel.transform(), "Card", At::Fill(),
                {.sprite = shell::room::RoundedSprite(), .color = p::kNavyDark, .raycast = false});
  ui::MakeText(scene, &panel.transform(), "Label", At::Fill(),
               shell::room::LabelLook("Good night", 56));
  // Hidden to match the raised head; Tap shows it on the way down and hides it on the way up.
  panel.SetActive(false);
  fx.panel = &panel;
  // Placed 130 below the night card's offset, more than the card's height of 110, so the two can
  // be on screen together.
  shell::room::MakeAdCountdownPopUp(scene, root, fx.adCountdown, At::Top({0, -330}, {620, 120}));
  fx.adCountdown.delayPopUpDisplay = 5;
  fx.adCountdown.resetTime = 5;
}

void BuildJellyButtons(engine::Scene& scene) {
  // These names are also keys: JellyClickReceiver compares them with the hit object's name, and
  // JellyColor finds the light's colour by them. A name missing from that table would still switch
  // its light, but leave the colour as it was.
  const std::array<const char*, 3> names{"btn", "btn2", "btn3"};
  const std::array<Color, 3> looks{{p::kPink, p::kSun, p::kBlue}};
  auto click = kit::Tone("jelly-click", engine::Waveform::Sine, 520, 260, 0.12f);
  for (int i = 0; i < 3; ++i) {
    // Gives x = -3.2, 0 and 3.2, a row centred on the scene.
    float x = -3.2f + 3.2f * i;
    // The suffix keeps the base from counting as the button: names are compared whole, so
    // "btnBase" is not "btn".
    GameObject& base = kit::Solid(scene, PrimitiveType::Cylinder, std::string(names[i]) + "Base",
                                  kSlate, {x, -5.6f, 0.4f}, {2.5f, 0.25f, 2.5f});
    // Tips the cylinder's round top towards the viewer; upright, it would show its thin side. The
    // button lamp's buttons are turned the same way.
    base.transform().SetEulerAngles({-70, 0, 0});
    GameObject& button = kit::Solid(scene, PrimitiveType::Sphere, names[i], looks[i],
                                    {x, -5.5f, -0.3f}, {2.0f, 2.0f, 1.2f});
    // Made inside the loop because each button sets its own colour on it.
    auto mat = engine::Material::Make(kJellyShader);
    mat->SetColor(looks[i]);
    button.GetComponent<engine::MeshRenderer>()->SetMaterial(mat);
    button.AddComponent<engine::SphereCollider>();
    GameObject& light =
        PointLight(scene, (std::string(names[i]) + "Light").c_str(), {x, -3.2f, -2.0f},
                   Color::White(), 5);
    Halo(scene, light, "Glow", {x, -5.5f, 1.5f}, 6.5f, 0.55f);
    // Switched off after the halo is attached, so both start hidden and the first press turns them
    // on. The white given above is replaced by the button's colour at that press.
    light.SetActive(false);
    auto& jelly = button.AddComponent<JellyClickReceiver>();
    jelly.name = names[i];
    jelly.lightpoint = &light;
    jelly.acource = &button.AddComponent<engine::AudioSource>();
    jelly.acource->SetPlayOnAwake(false);
    // One clip is shared by the three buttons, while each has a source of its own to play it.
    jelly.clip = click;
  }
}

}  // namespace

void BuildLampScene(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, kHalfHeight, kWall);
  DimRoom();
  kit::Solid(scene, PrimitiveType::Quad, "Wall", kWall, {0, 0, 2}, {14, 30, 1});
  // The canvas must exist before BuildDeskLamp, which hangs the night card and the ad pop-up from
  // its root.
  GameObject& canvas = kit::MakeToyCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  BuildDeskLamp(scene, root);
  BuildJellyButtons(scene);
  ui::MakeText(scene, root, "Hint", At::Bottom({0, 90}, {900, 70}),
               shell::room::LabelLook("Tap the lamp and the jelly buttons", 44));
  kit::AddToyFrame(scene);
}

void BuildButtonLamp(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, kHalfHeight, kWall);
  // Must come before the bulb's light is created below: that object is also named "Light", and a
  // later search by name could dim it instead of the key light.
  DimRoom();
  kit::Solid(scene, PrimitiveType::Quad, "Wall", kWall, {0, 0, 2}, {14, 30, 1});
  // An empty object that carries the behaviour. The lamp's parts are not its children, so their
  // positions are scene positions and moving the holder would not move them.
  GameObject& holder = scene.Create("ButtonLamp");
  auto& lamp = holder.AddComponent<scripforbuttonlamp>();
  kit::Solid(scene, PrimitiveType::Cylinder, "Cord", kSlate, {0, 6.5f, 0.5f},
             {0.08f, 2.6f, 0.08f});
  kit::Solid(scene, PrimitiveType::Cylinder, "Socket", kSlate, {0, 3.9f, 0}, {0.9f, 0.4f, 0.9f});
  kit::Solid(scene, PrimitiveType::Sphere, "Bulb", {1, 0.98f, 0.92f, 1}, {0, 2.5f, 0},
             {2.6f, 2.8f, 2.6f});
  GameObject& light = PointLight(scene, "Light", {0, 2.2f, -3.0f}, Color::White(), 11, 1.3f);
  // The lamp starts dark. Switch reads this active state to decide between on and off, so no
  // separate flag has to be kept in step.
  light.SetActive(false);
  Halo(scene, light, "Glow", {0, 2.5f, 1.5f}, 14, 0.6f);
  lamp.light = &light;
  // The same three names are listed in scripforbuttonlamp::Update and in ButtonLampColor; a button
  // renamed here alone would stop responding.
  const std::array<const char*, 3> names{"btn", "btn2", "btn3"};
  // The paint on the buttons only; the colour of the light comes from ButtonLampColor.
  const std::array<Color, 3> looks{{p::kCoral, p::kSun, p::kOrange}};
  for (int i = 0; i < 3; ++i) {
    GameObject& b = kit::Solid(scene, PrimitiveType::Cylinder, names[i], looks[i],
                               {-3.2f + 3.2f * i, -4.5f, 0}, {2.2f, 0.35f, 2.2f});
    b.transform().SetEulerAngles({-70, 0, 0});
    // Presses are found by a physics ray, so the button needs a collider on the object that bears
    // its name.
    b.AddComponent<engine::BoxCollider>().SetSize({1, 2, 1});
  }
  lamp.asource = &Sound(scene, "Click", nullptr);
  lamp.buttonlampsound = kit::Tone("lamp-button", engine::Waveform::Square, 1800, 1200, 0.04f);
  GameObject& canvas = kit::MakeToyCanvas(scene, "Canvas", 5);
  engine::Transform* root = &canvas.transform();
  ui::MakeText(scene, root, "Hint", At::Bottom({0, 90}, {900, 70}),
               shell::room::LabelLook("Tap a button to light the lamp", 44));
  shell::room::MakeAdCountdownPopUp(scene, root, lamp.adCountdown);
  lamp.adCountdown.delayPopUpDisplay = 5;
  lamp.adCountdown.resetTime = 5;
  kit::AddToyFrame(scene);
}

}  // namespace toys::lamps::content
