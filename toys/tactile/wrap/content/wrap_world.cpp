/*
 * Builds the playable part of the bubble-wrap scene in code, with sprites and sounds made from
 * recipes. BuildWrapWorld is the entry point: it creates the camera, settings and backing, then
 * fills one sheet controller with the grid, the skins, the clips, the audio channels, the counter
 * and last the template bubble. The skin table feeds both the drawn sprites and the names that
 * SkinLabel gives out, so a skin has the same index in either place.
 */
#include "toys/tactile/wrap/content/wrap_world.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "shell/room/toy_parts.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::wrap_content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRecipe;

constexpr Color kBackground{0.93f, 0.95f, 0.98f, 1};
constexpr int kBubblePixels = 80;

// One picker skin: three body tints, one per sprite variant, and a rim colour they share. The name
// also goes into the sprite names.
struct SkinDef {
  const char* name;
  Color whole[3];
  Color rim;
};
// The order is the skin index used by the sheet and the picker. With fewer rows than kSkinCount
// this still compiles, but the last entries get a null name, which the sprite functions cannot
// join into a string.
constexpr SkinDef kSkins[kSkinCount] = {
    {"Clear",
     {{0.78f, 0.90f, 1.0f, 0.92f}, {0.72f, 0.87f, 0.99f, 0.92f}, {0.84f, 0.93f, 1.0f, 0.92f}},
     {0.42f, 0.62f, 0.85f, 1}},
    {"Candy",
     {{1.0f, 0.70f, 0.84f, 0.95f}, {0.98f, 0.62f, 0.78f, 0.95f}, {1.0f, 0.78f, 0.88f, 0.95f}},
     {0.80f, 0.30f, 0.52f, 1}},
    {"Mint",
     {{0.62f, 0.92f, 0.76f, 0.95f}, {0.55f, 0.88f, 0.70f, 0.95f}, {0.70f, 0.95f, 0.82f, 0.95f}},
     {0.20f, 0.60f, 0.40f, 1}},
    {"Sunny",
     {{1.0f, 0.86f, 0.45f, 0.95f}, {1.0f, 0.78f, 0.38f, 0.95f}, {1.0f, 0.91f, 0.55f, 0.95f}},
     {0.80f, 0.50f, 0.10f, 1}},
};

// Skin and variant are both in the sprite's name, as in "wrap-whole-Mint0". The content test looks
// for that prefix, so renaming a skin or the prefix breaks it.
engine::SpritePtr Whole(int skin, int variant) {
  SpriteRecipe r;
  r.shape = SpriteRecipe::Shape::Circle;
  r.width = r.height = kBubblePixels;
  r.fill = kSkins[skin].whole[variant];
  r.outline = kSkins[skin].rim;
  r.outline_width = 3;
  r.highlight = true;
  return engine::Sprite::Make(
      std::string("wrap-whole-") + kSkins[skin].name + std::to_string(variant), r);
}

// A flattened, crumpled bubble: a many-pointed star, pale and see-through.
engine::SpritePtr Popped(int skin, int variant) {
  SpriteRecipe r;
  r.shape = SpriteRecipe::Shape::Star;
  r.width = r.height = kBubblePixels;
  Color c = kSkins[skin].whole[variant];
  // Eight per cent darker than the whole bubble, with one fixed alpha for whichever skin: Clear's
  // first red goes from 0.78 to about 0.72.
  r.fill = {c.r * 0.92f, c.g * 0.92f, c.b * 0.92f, 0.45f};
  r.outline = kSkins[skin].rim.WithAlpha(0.7f);
  r.outline_width = 2;
  // Gives 7, 9 or 11 points, so the three variants crumple differently.
  r.sides = 7 + variant * 2;
  r.inner_ratio = 0.78f;
  return engine::Sprite::Make(
      std::string("wrap-popped-") + kSkins[skin].name + std::to_string(variant), r);
}

// Layers a noise burst over a falling thump. As i goes from 0 to 2 the burst rises through 1700,
// 2250 and 2800 while the thump starts lower, at 320, 280 and 240, so the three pops sound
// distinct.
engine::AudioClipPtr PopClip(int i) {
  engine::ClipRecipe r;
  r.name = "wrap-pop" + std::to_string(i);
  engine::SoundPart burst;
  burst.wave = engine::Waveform::WhiteNoise;
  burst.frequency = 1700.f + 550.f * i;
  burst.duration = 0.045f;
  burst.envelope = {0.001f, 0.02f, 0.25f, 0.015f};
  burst.seed = 11 + i;
  engine::SoundPart thump;
  thump.frequency = 320.f - 40.f * i;
  thump.endFrequency = 110;
  thump.duration = 0.05f;
  thump.gain = 0.6f;
  thump.envelope = {0.002f, 0.03f, 0.2f, 0.015f};
  r.parts = {burst, thump};
  return engine::AudioClips::Register(r);
}

// Claps: short noise bursts on a fixed pseudo-random pattern, rising then fading.
engine::AudioClipPtr Applause() {
  engine::ClipRecipe r;
  r.name = "wrap-applause";
  // The fixed start value makes the claps fall in the same places on each run. Unsigned overflow
  // wraps, which the generator below relies on.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits, the least random in this kind of generator, leaves 24, which a
    // float holds exactly. The result is at least 0 and below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  constexpr float kLength = 1.8f;
  for (int i = 0; i < 70; ++i) {
    engine::SoundPart clap;
    clap.wave = engine::Waveform::PinkNoise;
    // Frequency draws first and start second; swapping the two lines would change the whole
    // pattern.
    clap.frequency = 1100.f + 900.f * next();
    clap.start = next() * kLength;
    clap.duration = 0.035f;
    float t = clap.start / kLength;
    // Gain climbs from 0.4 to 1 over the first fifth, then falls back towards 0.4. At t = 0.1 it
    // is 0.7, at 0.2 it is 1, and at 0.6 it is 0.7 again.
    clap.gain = 0.4f + 0.6f * (t < 0.2f ? t / 0.2f : 1.f - (t - 0.2f) / 0.8f);
    clap.envelope = {0.002f, 0.015f, 0.3f, 0.012f};
    clap.seed = 100 + i;
    r.parts.push_back(clap);
  }
  return engine::AudioClips::Register(r);
}

}  // namespace

const char* SkinLabel(int skin) { return skin >= 0 && skin < kSkinCount ? kSkins[skin].name : "?"; }

GestoreBubbleWrap& BuildWrapWorld(engine::Scene& scene) {
  engine::Camera& camera = shell::room::MakeToyCamera(scene, kBackground);

  // The toy settings: sound and vibration on at first.
  GameObject& settings = scene.Create("ToySettings");
  auto& controller = settings.AddComponent<Controller>();
  controller.volume = true;
  controller.vibrazione = true;

  // The plastic sheet behind the bubbles.
  GameObject& backing = scene.Create("SheetBacking");
  SpriteRecipe plastic;
  plastic.shape = SpriteRecipe::Shape::RoundedRect;
  plastic.width = 700;
  plastic.height = 1060;
  plastic.corner_radius = 40;
  plastic.fill = {0.86f, 0.93f, 1.0f, 0.55f};
  plastic.outline = {0.55f, 0.70f, 0.88f, 0.8f};
  plastic.outline_width = 4;
  auto& back = backing.AddComponent<engine::SpriteRenderer>();
  back.SetSprite(engine::Sprite::Make("wrap-sheet", plastic));
  back.SetSortingOrder(-1);
  // Halfway between the first and last rows: 5.05 - 0.84 * 11 / 2 = 0.43.
  backing.transform().SetPosition({0, kTop - kSpacing * (kRows - 1) / 2, 0.1f});

  GameObject& root = scene.Create("BubbleWrap");
  auto& sheet = root.AddComponent<GestoreBubbleWrap>();
  sheet.xRighe = kRows;
  sheet.yColonne = kColumns;
  sheet.marginLeft = kLeft;
  sheet.marginTop = kTop;
  sheet.distanzaX = kSpacing;
  // Negative because rows run downwards from kTop; the twelfth lies at 5.05 - 9.24 = -4.19.
  sheet.distanzaY = -kSpacing;
  sheet.tempoRigenerazione = 1.6f;
  for (int s = 0; s < kSkinCount; ++s) {
    WrapBubllesSpriteData skin;
    skin.ShapeName = kSkins[s].name;
    // Whole and popped sprites are pushed in step, so index v is the same tint in both lists.
    for (int v = 0; v < 3; ++v) {
      skin.spriteBolleSane.push_back(Whole(s, v));
      skin.spriteBolleRotte.push_back(Popped(s, v));
    }
    sheet.wrapBubllesSpriteData.push_back(std::move(skin));
  }
  for (int i = 0; i < 3; ++i) sheet.suoniBolla.push_back(PopClip(i));
  sheet.suonoApplauso = Applause();
  // The order matters: the sheet plays its applause on channel 0 and its pops on channel 1.
  for (const char* channel : {"ApplauseChannel", "PopChannel"}) {
    auto& source = scene.Create(channel).AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    sheet.AudioSourcesClips.push_back(&source);
  }

  GameObject& count = scene.Create("PoppedCount");
  count.transform().SetPosition({0, 6.1f, 0});
  auto& text = count.AddComponent<engine::TextMesh>();
  text.text = "0";
  text.fontSize = 64;
  text.characterSize = 0.14f;
  text.anchor = engine::TextMesh::Anchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
  text.fontStyle = engine::TextMesh::Style::Bold;
  text.color = {0.17f, 0.20f, 0.27f, 1};
  sheet.scrittaBolle = &text;

  // Half the spacing, 0.42, so the template follows the grid if kSpacing changes.
  sheet.prefabBolla = BubbleTemplate(sheet, camera, kSpacing / 2);
  return sheet;
}

}  // namespace toys::wrap_content
