// The fish pond's scene ("WaterRipple") and its place in the hub: fish in a
// calm pond swimming from point to point, a tap that scatters the ones near
// the finger, and a water ripple across the screen on each release, drawn
// through the room's own shaders.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/layers.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"
#include "shell/room/room.h"
#include "toys/physics/common/content/physics_look.h"
#include "toys/physics/fishpond/fish_pond.h"

namespace toys::fishpond::content {
namespace {

namespace ui = engine::ui;
namespace look = physics::look;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using Shape = engine::SpriteRecipe::Shape;
using ui::At;

// The shader's registered name. The materials below are made from it, so it has to match the name
// given to the library.
constexpr const char* kRippleShader = "Custom/ScreenRipple";
// The keyword that picks each material's ripple style, by ERippleType.
constexpr const char* kRippleStyles[] = {"RIPPLE_RINGS", "RIPPLE_WAVES", "RIPPLE_SHOCK"};
constexpr const char* kMaskShader = "Custom/RippleMask";

// The constant exists to run this lambda during static initialisation, so that the names are known
// to the library before a scene recipe makes materials from them.
const bool kShaders = [] {
  auto& lib = engine::ShaderLibrary::Global();
  lib.Register(kRippleShader, "toys/physics/fishpond/content/ripple.glsl");
  lib.Register(kMaskShader, "toys/physics/fishpond/content/ripple_mask.glsl");
  lib.Register(ScreenClickRipple::kInternalMapShader,
               "toys/physics/fishpond/content/ripple_mask_map.glsl");
  return true;
}();

constexpr Color kDeepWater{0.11f, 0.36f, 0.52f, 1};
constexpr Color kShallows{0.20f, 0.55f, 0.68f, 1};
constexpr Color kStone{0.45f, 0.52f, 0.50f, 1};
constexpr Color kPad{0.30f, 0.62f, 0.30f, 1};
constexpr float kFishGenTime = 2.5f;
constexpr int kMaxFish = 30;
constexpr float kScareRadius = 1.3f;
// The pond inside the edges (it stays whole at 9:20).
constexpr float kHalfWidth = 4.3f, kTop = look::kPlayTop, kBottom = -7.6f;

// One kind of fish. The size scales the whole object, so tail and eyes keep their place on the
// body.
struct FishLook {
  const char* name;
  Color body, fin;
  float size;
};
// The scene starts with one fish of each of the first three kinds, so the table needs at least
// three entries. Random spawning draws from all of them.
constexpr FishLook kFish[] = {
    {"Koi", {0.98f, 0.55f, 0.20f, 1}, {1.0f, 0.85f, 0.70f, 1}, 1.0f},
    {"Gold", {1.0f, 0.78f, 0.20f, 1}, {1.0f, 0.92f, 0.60f, 1}, 0.8f},
    {"Pearl", {0.95f, 0.95f, 0.92f, 1}, {0.95f, 0.40f, 0.30f, 1}, 1.1f},
    {"Blue", {0.45f, 0.70f, 0.95f, 1}, {0.80f, 0.90f, 1.0f, 1}, 0.9f},
};

engine::Prefab FishTemplate(const FishLook& f) {
  // The look is captured by copy, so the prefab can outlive the reference passed in.
  return {f.name, [f](Scene& s, Transform* parent) -> GameObject& {
            GameObject& fish = s.Create(std::string("Fish") + f.name, parent);
            // ScaryObjectManager checks this tag before it scares anything it touches.
            fish.SetTag("Fish");
            fish.transform().SetLocalScale({f.size, f.size, 1});
            auto& body = fish.AddComponent<engine::SpriteRenderer>();
            body.SetSprite(look::Sprite(std::string("fish-body-") + f.name, Shape::Ellipse, f.body,
                                        44, 110));
            body.SetSortingOrder(2);
            GameObject& tail = s.Create("Tail", &fish.transform());
            // A fish swims along its own up axis, so the tail sits at negative y and the eyes at
            // positive y. The body is 110 pixels long, 1.1 units at 100 pixels per unit, which
            // puts the tail's centre just past its rear end at -0.55.
            tail.transform().SetLocalPosition({0, -0.6f, 0});
            tail.transform().SetEulerAngles({0, 0, 180});
            auto& tr = tail.AddComponent<engine::SpriteRenderer>();
            tr.SetSprite(look::Sprite(std::string("fish-tail-") + f.name, Shape::Triangle, f.fin,
                                      44, 40));
            // Drawing order from the bottom up is water -2, tail 1, body 2, eyes 3 and lily pads
            // 4, so fish pass beneath the pads.
            tr.SetSortingOrder(1);
            for (float side : {-1.f, 1.f}) {
              GameObject& eye = s.Create("Eye", &fish.transform());
              eye.transform().SetLocalPosition({side * 0.11f, 0.36f, 0});
              auto& er = eye.AddComponent<engine::SpriteRenderer>();
              er.SetSprite(look::Sprite("fish-eye", Shape::Circle, Color{0.1f, 0.1f, 0.12f, 1}, 10, 10));
              er.SetSortingOrder(3);
            }
            auto& rb = fish.AddComponent<engine::Rigidbody2D>();
            // The pond is seen from above, so nothing may pull a fish down the screen.
            // FishController sets both velocities each frame while it has a target, so the drag
            // values matter mostly for a fish without one.
            rb.SetGravityScale(0);
            rb.SetDrag(1);
            rb.SetAngularDrag(2);
            fish.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
            fish.AddComponent<FishController>();
            return fish;
          }};
}

// Makes one of the water sounds, a rising tone over falling noise. The index raises the pitch: 0
// glides from 380 to 722, 1 from 520 to 988 and 2 from 660 to 1254.
engine::AudioClipPtr WaterClip(int i) {
  engine::ClipRecipe r;
  r.name = "pond-water-" + std::to_string(i);
  const float base = 380.f + 140.f * static_cast<float>(i);
  engine::SoundPart bloop;
  bloop.frequency = base;
  bloop.endFrequency = base * 1.9f;
  bloop.duration = 0.16f;
  bloop.envelope = {0.01f, 0.08f, 0.3f, 0.06f};
  engine::SoundPart splash;
  splash.wave = engine::Waveform::PinkNoise;
  splash.frequency = 1500.f + 400.f * static_cast<float>(i);
  splash.endFrequency = 600.f;
  splash.duration = 0.35f;
  splash.gain = 0.4f;
  splash.envelope = {0.02f, 0.1f, 0.4f, 0.2f};
  // A different seed for each index gives each clip its own noise.
  splash.seed = static_cast<uint64_t>(7 + i);
  r.parts = {bloop, splash};
  return engine::AudioClip::Synthesize(r);
}

void BuildPond(Scene& scene, FishManager& manager) {
  GameObject& water = scene.Create("Water");
  // The play area isn't centred on the origin. With the top at 6.42 and the bottom at -7.6, its
  // middle lies at y = -0.59.
  water.transform().SetPosition({0, (kTop + kBottom) / 2, 1});
  // The sprite is sized at 100 pixels per unit, about 860 by 1402, to cover the same area as the
  // border collider below.
  engine::SpriteRecipe r = ui::Recipe(Shape::RoundedRect, static_cast<int>(2 * kHalfWidth * 100),
                                      static_cast<int>((kTop - kBottom) * 100), kShallows);
  r.corner_radius = 80;
  r.gradient = engine::SpriteRecipe::Gradient::Radial;
  r.fill2 = kDeepWater;
  r.outline = kStone;
  r.outline_width = 18;
  auto& wr = water.AddComponent<engine::SpriteRenderer>();
  // Uses the room's helper directly, because look::Sprite has no way to pass the gradient and
  // outline.
  wr.SetSprite(shell::room::ShapeSprite("pond-water", r));
  wr.SetSortingOrder(-2);

  // Lily pads, on the mask layer (the ripple leaves them still when the mask is on).
  const int mask_layer = engine::LayerMask::NameToLayer("TransparentFX");
  const struct {
    float x, y, size;
  } pads[] = {{-3.1f, 4.3f, 1.1f}, {2.9f, -5.8f, 1.3f}, {3.2f, 3.0f, 0.8f}};
  for (const auto& p : pads) {
    GameObject& pad = scene.Create("LilyPad");
    pad.transform().SetPosition({p.x, p.y, 0});
    pad.transform().SetLocalScale({p.size, p.size, 1});
    // A negative index means the layer doesn't exist. The pads then stay on their default layer
    // and are still drawn.
    if (mask_layer >= 0) pad.SetLayer(mask_layer);
    auto& pr = pad.AddComponent<engine::SpriteRenderer>();
    pr.SetSprite(look::Sprite("pond-pad", Shape::Circle, kPad, 120, 120));
    pr.SetSortingOrder(4);
  }

  // The border: a fish that swims out of it calms down.
  GameObject& border = scene.Create("border");
  // FishController recognises this object by its name, so renaming it would stop fish from calming
  // down at the edge.
  border.transform().SetPosition({0, (kTop + kBottom) / 2, 0});
  auto& box = border.AddComponent<engine::BoxCollider2D>();
  box.SetSize({2 * kHalfWidth, kTop - kBottom});
  // As a trigger it reports fish crossing the edge without blocking them.
  box.SetIsTrigger(true);

  // Spawn points near the edges; targets across the pond.
  const engine::Vector2 spawns[] = {{-3.8f, 0}, {3.8f, 1.5f}, {0, kBottom + 0.6f}, {-2, kTop - 0.6f},
                                    {3.6f, -4}};
  for (const auto& s : spawns) {
    GameObject& go = scene.Create("FishPos");
    go.transform().SetPosition({s.x, s.y, 0});
    // The manager picks one of these at random for each fish it spawns.
    manager.FishPos.push_back(&go.transform());
  }
  const engine::Vector2 targets[] = {{-2.5f, 3.5f}, {2.5f, 4.5f}, {0, 0.5f},  {-2.8f, -3},
                                     {2.8f, -1.5f}, {0, -5.5f},   {-1, 5.5f}, {2, -6.5f}};
  for (const auto& t : targets) {
    GameObject& go = scene.Create("FishTarget");
    // The targets aren't handed to the manager. Each fish collects them by this tag in its own
    // Start, so they must exist by then.
    go.SetTag("FishTarget");
    go.transform().SetPosition({t.x, t.y, 0});
  }
}

void BuildWaterRipple(Scene& scene) {
  // The background takes the colour of the pond's rim. At 9:16 the view reaches 4.5 units to each
  // side and the pond 4.3, so a strip of 0.2 shows the background.
  engine::Camera& cam = look::MakeWorldCamera(scene, kStone);

  GameObject& pond = scene.Create("FishManager");
  auto& manager = pond.AddComponent<FishManager>();
  manager.FishGenTime = kFishGenTime;
  // The cap counts the fish the manager spawns itself. The three starting fish are made outside
  // its list, so up to 33 can swim at once.
  manager.maxFish = kMaxFish;
  for (const FishLook& f : kFish) manager.FishPrefab.push_back(FishTemplate(f));
  BuildPond(scene, manager);

  // Three fish to start with, swimming already.
  for (int i = 0; i < 3; ++i)
    engine::Instantiate(manager.FishPrefab[static_cast<size_t>(i)],
                        {-1.5f + 1.5f * static_cast<float>(i), -1.f + static_cast<float>(i), 0},
                        engine::Quaternion::Identity());

  GameObject& scare = scene.Create("ScaryObject");
  // Kinematic, because FishManager places it by hand and forces shouldn't move it.
  scare.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto& circle = scare.AddComponent<engine::CircleCollider2D>();
  circle.SetRadius(kScareRadius);
  // A trigger reports the fish it touches without pushing them.
  circle.SetIsTrigger(true);
  scare.AddComponent<ScaryObjectManager>();
  // Stays off until the first press, when FishManager switches it on and moves it there.
  scare.SetActive(false);
  // Despite the field's name this is the scene object itself. It is switched on and off again, not
  // copied for each tap.
  manager.ScaryObjectPrefab = &scare;

  GameObject& canvas = look::MakeInterface(scene);
  Transform* root = &canvas.transform();
  // The hint is shown when the ripple component starts and hidden at the first release.
  GameObject& hand = ui::MakeRect(scene, root, "Hand", At::Bottom({0, 260}, {700, 260}));
  ui::MakeImage(scene, &hand.transform(), "Finger", At::Top({0, 0}, {120, 120}),
                {.sprite = look::Sprite("pond-finger", Shape::Circle, Color{1, 1, 1, 0.85f}, 120, 120),
                 .raycast = false});
  ui::MakeText(scene, &hand.transform(), "HandText", At::Bottom({0, 0}, {700, 110}),
               {.text = "Tap the water", .size = 52, .bold = true, .color = Color{1, 1, 1, 0.9f}});
  // The countdown runs for 60 seconds and is advanced by FishManager's Update.
  look::MakeAdPopUp(scene, root, manager.countdown, 60);

  // The ripple component and its sound live on the camera's own object, and the ripple is drawn
  // through that camera's post-process list.
  GameObject& ripple_go = cam.gameObject();
  auto& ripple = ripple_go.AddComponent<ScreenClickRipple>();
  ripple.Hand = &hand;
  // All the materials share one shader and differ only by keyword. The index has to follow
  // ERippleType, because the ripple component picks the material by that value, and kRippleStyles
  // needs an entry for each material.
  for (size_t i = 0; i < ripple.m_Mat.size(); ++i) {
    ripple.m_Mat[i] = engine::Material::Make(kRippleShader);
    ripple.m_Mat[i]->EnableKeyword(kRippleStyles[i]);
  }
  ripple.m_Camera = &cam;
  ripple.m_SdrRippleMask = kMaskShader;
  // With the mask off, its camera stays disabled and the lily pads ripple with the rest of the
  // picture.
  ripple.m_EnableMaskObjects = false;
  ripple.m_ShowInternalMaps = false;
  // Turning this on also requests 8 samples and flips the vertical click position passed to the
  // shader.
  ripple.m_AntiAliasing = false;
  auto& source = ripple_go.AddComponent<engine::AudioSource>();
  // The source is there for the one-shot clips played on release, so it must not start by itself.
  source.SetPlayOnAwake(false);
  source.SetVolume(0.6f);
  for (int i = 0; i < 3; ++i) ripple.Clips.push_back(WaterClip(i));
}

// A constant at namespace scope, so the entry is constructed during static initialisation without
// a call from this code.
const shell::room::Registration kEntry{{.name = "WaterRipple",
                                        .recipe = BuildWaterRipple,
                                        .label = "Fish Pond",
                                        .tab = shell::Tab::Toys}};

}  // namespace
}  // namespace toys::fishpond::content
