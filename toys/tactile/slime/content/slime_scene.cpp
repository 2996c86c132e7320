/*
 * Builds the whole slime room in code: a deformable blob before a dimmed backdrop, a progress bar,
 * a vibration switch and a row of skins. The skin table feeds the textures, the spring and damping
 * lists and the buttons, all in the same order, so one index selects a complete skin. Touch input
 * acts through MeshDeformerInput, the bar driver is given that input and the gameplay controller,
 * and the controller holds the materials it shares with the blob and the backdrop.
 */
#include "toys/tactile/slime/content/slime_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/slime/content/slime_mesh.h"
#include "toys/tactile/slime/game_play_sctipt.h"
#include "toys/tactile/slime/mesh_deformer.h"
#include "toys/tactile/slime/mesh_deformer_input.h"
#include "toys/tactile/slime/slime_bar_driver.h"

namespace slime::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using ui::At;

// One slime: its two colours (swirled together, with glitter), and how it
// moves: firm slimes spring back fast and settle, runny ones sag and wobble.
struct Skin {
  const char* name;
  Color base, swirl;
  float spring, damping;
};
// The position in this table is the skin's identity: textures, forces, swatches and ChangeSlim all
// use it. The first entry is also what the scene is built with, so reordering changes the opening
// look and feel.
const Skin kSkins[] = {
    {"Mint", {0.40f, 0.90f, 0.70f, 1}, {0.85f, 1.0f, 0.92f, 1}, 45, 8},      // firm
    {"Bubblegum", {1.0f, 0.50f, 0.75f, 1}, {1.0f, 0.85f, 0.93f, 1}, 25, 3},  // loose
    {"Lava", {1.0f, 0.45f, 0.10f, 1}, {1.0f, 0.85f, 0.20f, 1}, 18, 1.2f},    // runny
    {"Galaxy", {0.30f, 0.20f, 0.65f, 1}, {0.55f, 0.75f, 1.0f, 1}, 40, 7},    // firm
    {"Lemon", {1.0f, 0.88f, 0.25f, 1}, {1.0f, 1.0f, 0.75f, 1}, 24, 2.6f},    // loose
    {"Ocean", {0.15f, 0.55f, 0.95f, 1}, {0.55f, 0.95f, 1.0f, 1}, 17, 1.0f},  // runny
};
constexpr int kSkinCount = static_cast<int>(sizeof kSkins / sizeof kSkins[0]);

// A press: how hard, and how far inside the surface it pulls.
constexpr float kForce = 14;
constexpr float kForceOffset = 0.3f;
// The bar fills in about 20 s of pressing.
constexpr float kBarFillSeconds = 20;
// The gameplay-ad countdown.
constexpr float kAdFirst = 60, kAdRepeat = 60;
// The blob: where it sits and how big it is (its x scale is the deformer's scale).
constexpr Vector3 kBlobAt{0, -0.35f, 0};
constexpr float kBlobScale = 1.3f;
constexpr Color kBackdrop{0.12f, 0.10f, 0.18f, 1};

// A repeatable pseudo-random value from 0 to 1 for a pixel. The arithmetic is unsigned so that
// overflow simply wraps, and the low 16 bits are divided by 65535, which makes both ends
// reachable.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

// The lambda holds the skin by reference, which works because the table lives as long as the
// program.
engine::TexturePtr SkinTexture(const Skin& s, int index) {
  const int size = 256;
  return toys::kit::MakeTexture(
      std::string("slime-") + s.name, size, [&s, index, size](float u, float v) {
        // Shifts the pattern for each skin: 0 for the first, 1.7 for the second, so they do not
        // all show the same swirl.
        float phase = static_cast<float>(index) * 1.7f;
        float swirl = std::sin(u * 9.f + std::sin(v * 7.f + phase) * 2.2f) *
                      std::cos(v * 8.f + std::sin(u * 5.f - phase) * 1.8f);
        float t = 0.5f + 0.5f * swirl;
        // Smoothstep: it pushes values towards the two ends, for example 0.25 to about 0.16, and
        // so sharpens the bands between the colours.
        t = t * t * (3 - 2 * t);
        // The swirl colour gets at most three quarters of the mix, so the base colour always shows
        // through.
        Color c = Color::Lerp(s.base, s.swirl, t * 0.75f);
        int px = static_cast<int>(u * size), py = static_cast<int>(v * size);
        // Only values in the top 1.5 percent pass, which is roughly 980 of the 65536 pixels.
        if (Hash(px, py) > 0.985f) c = Color::Lerp(c, {1, 1, 1, 1}, 0.8f);  // glitter
        c.a = 1;
        return c;
      });
}

engine::AudioClipPtr Squelch() {
  using engine::Waveform;
  using engine::clip_recipes::Part;
  return toys::kit::Clip(
      "slime-squelch",
      {Part(Waveform::PinkNoise, 440, 0, 0.9f, 0, 0.6f, {0.08f, 0.2f, 0.7f, 0.25f}),
       Part(Waveform::Sine, 180, 110, 0.45f, 0, 0.5f, {0.03f, 0.1f, 0.5f, 0.15f}),
       Part(Waveform::Sine, 150, 95, 0.45f, 0.45f, 0.5f, {0.03f, 0.1f, 0.5f, 0.15f})},
      0.35f);
}

// One recipe for two effects. With `burst` it throws 70 particles at once and stops; without it,
// it loops at 24 a second, each living 0.5 s, so about 12 are visible. Neither starts by itself.
engine::ParticleSystem& Sparkles(engine::Scene& scene, const char* name, bool burst) {
  GameObject& go = scene.Create(name);
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.loop = !burst;
  ps.main.duration = burst ? 1.5f : 0.6f;
  ps.main.startLifetime = {burst ? 1.4f : 0.5f};
  ps.main.startSpeed = {burst ? 5.f : 1.2f};
  ps.main.startSize = {burst ? 0.28f : 0.14f};
  ps.main.startColor = {Color{1, 1, 1, 0.9f}};
  ps.main.gravityModifier = burst ? 0.6f : 0.f;
  // In world space, particles already released stay where they are when the emitter moves.
  ps.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps.emission.rateOverTime = burst ? 0.f : 24.f;
  if (burst) ps.emission.bursts.push_back({0, 70});
  ps.shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ps.shape.radius = burst ? 0.6f : 0.15f;
  ps.colorOverLifetime.enabled = true;
  ps.sizeOverLifetime.enabled = true;
  ps.SetSortingOrder(10);
  return ps;
}

}  // namespace

void BuildSlimyScene(engine::Scene& scene) {
  toys::kit::MakeStage(scene, kBackdrop, 40);

  std::vector<engine::TexturePtr> textures;
  // Filled in table order, so textures[i] belongs to kSkins[i].
  for (int i = 0; i < kSkinCount; ++i) textures.push_back(SkinTexture(kSkins[i], i));

  // The background: a quad far behind the slime, in the skin's texture, dimmed.
  auto background = engine::Material::Make("Unlit/Texture");
  background->SetName("SlimeBackground");
  background->SetMainTexture(textures[0]);
  background->SetTexture("_EmissionMap", textures[0]);
  background->SetColor({0.45f, 0.42f, 0.5f, 1});
  GameObject& quad = engine::Primitives::Create(scene, engine::PrimitiveType::Quad);
  quad.SetName("Background");
  // The blob is at z 0, so 12 puts the quad well behind it.
  quad.transform().SetPosition({0, 0, 12});
  quad.transform().SetLocalScale({9.4f, 16.4f, 1});
  quad.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(background);

  // The slime.
  auto look = engine::Material::Make("Standard");
  look->SetName("Slime");
  // This same material is handed to the controller below, so a change made there shows on the
  // blob.
  look->SetMainTexture(textures[0]);
  GameObject& blob = scene.Create("Slime");
  blob.transform().SetPosition(kBlobAt);
  blob.transform().SetLocalScale({kBlobScale, kBlobScale, kBlobScale});
  blob.AddComponent<engine::MeshFilter>().SetSharedMesh(MakeSlimeMesh(4));
  blob.AddComponent<engine::MeshRenderer>().SetSharedMaterial(look);
  // A sphere can only approximate the flattened blob, whose half axes are 1, 0.72 and 0.8: this
  // one lies inside it at the sides and outside at the top. The object's scale enlarges it to
  // about 1.1.
  blob.AddComponent<engine::SphereCollider>().SetRadius(0.85f);
  auto& deformer = blob.AddComponent<MeshDeformer>();
  // The same skin as textures[0] above, so look and movement agree before any choice is made.
  deformer.springForce = kSkins[0].spring;
  deformer.damping = kSkins[0].damping;

  GameObject& sound = scene.Create("SlimeSound");
  auto& squelch = sound.AddComponent<engine::AudioSource>();
  squelch.SetClip(Squelch());
  // Looped so that it can last as long as a press does. It is silent until started, and the input
  // component below receives it.
  squelch.SetLoop(true);
  squelch.SetPlayOnAwake(false);
  squelch.SetVolume(0.8f);

  GameObject& input_go = scene.Create("SlimeInput");
  auto& input = input_go.AddComponent<MeshDeformerInput>();
  input.force = kForce;
  input.forceOffset = kForceOffset;
  input.particles = &Sparkles(scene, "PressParticles", false);
  input.slimeSound = &squelch;

  // The interface: the bar under the game bar, the vibration switch, the skins.
  GameObject& canvas = ui::MakeCanvas(scene, "SlimeCanvas", 0);
  engine::Transform* root = &canvas.transform();
  GameObject& bar = ui::MakeRect(scene, root, "Bar", At::Top({0, -200}, {820, 64}));
  ui::MakeShadow(scene, &bar.transform(), "Shadow", At::Fill(), shell::room::ShadowLook());
  ui::MakeImage(
      scene, &bar.transform(), "Track", At::Fill(),
      {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.35f}, .raycast = false});
  auto& fill = ui::MakeImage(scene, &bar.transform(), "Fill", At::Fill(8, 8, 8, 8),
                             {.sprite = shell::room::RoundedSprite(p::kGreen),
                              .raycast = false,
                              .type = engine::ImageType::Filled});
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillOrigin = 0;
  // The bar starts empty; with a horizontal fill the amount is the visible share of its width.
  fill.SetFillAmount(0);

  GameObject& manager_go = scene.Create("StressReducerManager");
  manager_go.AddComponent<StressReducerManager>();
  GameObject& controller_go = scene.Create("GamePlay");
  auto& controller = controller_go.AddComponent<gamePlaySctipt>();
  controller.slider = &fill;
  controller.material = look;
  controller.skyboxMaterial = background;
  controller.textures = textures;
  // These two lists must stay parallel to `textures`, one entry per skin.
  for (const Skin& s : kSkins) {
    controller.springForces.push_back(s.spring);
    controller.dampingForces.push_back(s.damping);
  }
  controller.completionParticles = &Sparkles(scene, "CompletionParticles", true);
  // Above the blob's centre and nearer the viewer, so the burst is not hidden inside it.
  controller.completionParticles->transform().SetPosition({0, 1.2f, -2});
  controller.countdown.delayPopUpDisplay = kAdFirst;
  controller.countdown.resetTime = kAdRepeat;
  shell::room::MakeAdCountdownPopUp(scene, root, controller.countdown,
                                    engine::ui::At::Top({0, -440}, {640, 120}));

  auto& driver = controller_go.AddComponent<SlimeBarDriver>();
  // The driver needs both ends wired: the input as well as the controller that holds the bar.
  driver.fillSeconds = kBarFillSeconds;
  driver.input = &input;
  driver.controller = &controller;

  ui::MakeButton(scene, root, "VibrateButton",
                 At::TopRight({-40, -300}, {170, 120}).WithPivot({1, 1}),
                 shell::room::ButtonLook(p::kPurple, "Buzz", 40))
      .onClick.Bind(controller, &gamePlaySctipt::btnVibrate, "gamePlaySctipt.btnVibrate");

  std::vector<Color> swatches;
  for (const Skin& s : kSkins) swatches.push_back(s.base);
  auto row = toys::kit::MakeSkinRow(scene, root, "Slime", swatches, 120);
  for (int i = 0; i < kSkinCount; ++i) {
    auto& b = row[static_cast<size_t>(i)];
    // The index is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    b.button->onClick.Bind(
        controller, [i](gamePlaySctipt& c) { c.ChangeSlim(i); }, "gamePlaySctipt.ChangeSlim");
    // Added in skin order, so AdIcons[i] is the badge of skin i.
    controller.AdIcons.push_back(b.badge);
    b.mark->SetActive(false);
  }
}

}  // namespace slime::content
