/*
 * Builds the night scene and wires it into a FireworkController through its public fields. The
 * fireworks and the trail are made once, start hidden and are reused: the controller places and
 * shows one, RestartOnShow plays its particles afresh, and Deactivation hides it again, which
 * makes it free for another lift. The canvas on top carries the hint, the tutorial hand and the ad
 * pop-up.
 */
#include "toys/tactile/fireworks/content/fireworks_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/tactile/base/kit/toy_kit.h"
#include "toys/tactile/base/motion.h"
#include "toys/tactile/fireworks/firework_controller.h"

namespace toys::fireworks_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using ui::At;

// Shared by the camera and the backdrop, so that the sky is sized to the view; change it here for
// both.
constexpr float kHalfHeight = 8;
constexpr Color kNightTop{0.03f, 0.04f, 0.13f, 1};
constexpr Color kNightBottom{0.12f, 0.10f, 0.30f, 1};
constexpr float kAdSeconds = 60;

// Spark count and speed rise together across the table, from 80 sparks at 5.5 to 120 at 8, so a
// fuller firework also spreads wider.
struct Shell {
  Color spark;
  Color core;
  int sparks;
  float speed;
};
// Eight fireworks, each its own colour and size; bright hues that also
// differ in lightness.
constexpr Shell kShells[] = {
    {p::kCoral, {1, 0.85f, 0.8f, 1}, 90, 6.5f},   {p::kSun, {1, 0.97f, 0.8f, 1}, 110, 7.5f},
    {p::kTeal, {0.8f, 1, 0.95f, 1}, 80, 6.0f},    {p::kPink, {1, 0.85f, 0.95f, 1}, 100, 7.0f},
    {p::kBlue, {0.8f, 0.9f, 1, 1}, 90, 6.5f},     {p::kGreen, {0.85f, 1, 0.85f, 1}, 120, 8.0f},
    {p::kPurple, {0.92f, 0.85f, 1, 1}, 80, 5.5f}, {p::kOrange, {1, 0.9f, 0.75f, 1}, 100, 7.0f},
};

// One firework: a ring of sparks falling away, a white-hot core, a bang; it
// hides itself again once the sparks are out.
GameObject& MakeFirework(engine::Scene& scene, int i) {
  // Unchecked, so i must be below the number of rows in kShells; BuildFirework loops over exactly
  // that range.
  const Shell& s = kShells[i];
  GameObject& go = scene.Create("Firework" + std::to_string(i));
  engine::ParticleSystem& sparks = kit::MakeBurstParticles(scene, &go.transform(), "Sparks",
                                                           s.spark, s.sparks, s.speed, 0.45f, 0.5f);
  sparks.shape.radius = 0.1f;
  sparks.main.startLifetime = {0.8f, 1.3f};
  engine::ParticleSystem& core =
      kit::MakeBurstParticles(scene, &go.transform(), "Core", s.core, 30, 2.5f, 0.6f, 0.1f);
  // Shorter than the sparks' 0.8 to 1.3 s, so the flash at the centre dies while the ring is still
  // falling.
  core.main.startLifetime = {0.25f, 0.45f};
  auto& bang = go.AddComponent<engine::AudioSource>();
  // The second value cycles through 0.45, 0.5, 0.55 and 0.6, so firework 4 repeats that of
  // firework 0; the name stays unique to each.
  bang.SetClip(kit::Pop("firework-bang-" + std::to_string(i), 0.45f + 0.05f * (i % 4)));
  // Showing the firework is what sounds the bang; the controller does not touch the audio.
  bang.SetPlayOnAwake(true);
  go.AddComponent<RestartOnShow>();
  // The controller picks from hidden fireworks, so without this each one could burst just once.
  go.AddComponent<Deactivation>();
  // Hidden means idle to the controller, so a firework left active here would not be chosen.
  go.SetActive(false);
  return go;
}

// The finger's trail: a glowing spark drawing a fading streak.
GameObject& MakeTrail(engine::Scene& scene) {
  GameObject& go = scene.Create("Trail");
  auto& glow = go.AddComponent<engine::SpriteRenderer>();
  glow.SetSprite(kit::Shape("firework-glow", engine::SpriteRecipe::Shape::Circle, 64, 64,
                            {1, 0.95f, 0.8f, 1}, true));
  glow.SetSortingOrder(30);
  go.transform().SetLocalScale({0.5f, 0.5f, 1});
  auto& trail = go.AddComponent<engine::TrailRenderer>();
  trail.time = 0.35f;
  trail.startWidth = 0.35f;
  trail.endWidth = 0;
  trail.startColor = {1, 0.9f, 0.6f, 1};
  // Alpha reaches zero as the width does, so the streak fades out as it narrows.
  trail.endColor = Color{1, 0.5f, 0.3f, 0};
  trail.minVertexDistance = 0.05f;
  // Empties the streak at each showing; otherwise a new drag could begin with points left from the
  // last one.
  go.AddComponent<RestartOnShow>();
  go.SetActive(false);
  return go;
}

}  // namespace

void BuildFirework(engine::Scene& scene) {
  kit::MakeWorldCamera(scene, kHalfHeight, kNightTop);
  GameObject& sky = kit::MakeWorldBackdrop(scene, kNightTop, kNightBottom, kHalfHeight);
  // Far behind the fireworks and the trail, which burst further in.
  sky.transform().SetPosition({0, 0, 90});

  GameObject& root = scene.Create("FireworkController");
  auto& controller = root.AddComponent<FireworkController>();
  // The order follows kShells, so particleIndex in the controller is also the row of the table.
  for (int i = 0; i < static_cast<int>(std::size(kShells)); ++i)
    controller.FireworkParticles.push_back(&MakeFirework(scene, i));
  controller.Trail = &MakeTrail(scene);
  controller.countdown.delayPopUpDisplay = kAdSeconds;
  controller.countdown.resetTime = kAdSeconds;

  GameObject& canvas = kit::MakeToyCanvas(scene, "FireworkCanvas");
  engine::Transform* c = &canvas.transform();
  ui::MakeText(scene, c, "Hint", At::Bottom({0, 160}, {1000, 90}),
               shell::room::LabelLook("Lift your finger to launch!", 48, {1, 1, 1, 0.75f}));
  GameObject& hand =
      shell::room::MakeTutorialHand(scene, c, "TutorialHand", At::Centre({0, 0}, {150, 190}));
  shell::room::AddTapMotion(hand);
  // The controller's Start decides whether to show the hand, from the saved tutorial key.
  hand.SetActive(false);
  controller.tutorialHand = &hand;
  shell::room::MakeAdCountdownPopUp(scene, c, controller.countdown);
  kit::AddToyFrame(scene);
}

}  // namespace toys::fireworks_content
