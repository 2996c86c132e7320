#pragma once
// The liquid game's look and sound: the twelve liquid colours with their
// symbols, the tube's glass, the layer and stream sprites, the panels'
// show and hide animations, and the synthesised clips.
#include <array>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace colorsort::content {

inline constexpr int kGroupCount = 12;

// Liquid colours by group id. Neighbouring hues differ in lightness too, and
// every group has its own symbol, so no two groups rely on hue alone.
const std::array<engine::Color, kGroupCount>& LiquidColors();
std::vector<engine::Color> LiquidColorList();
// One symbol per group, already coloured to stand out on its liquid.
std::vector<engine::SpritePtr> LiquidSymbols();

// Tube geometry in the tube's own units (the tube object is scaled by
// kTubeScale in the world).
inline constexpr float kTubeScale = 0.8f;
inline constexpr float kUnitSize = 0.95f;
inline constexpr float kLiquidWidth = 1.0f;
inline constexpr float kCapSize = 0.44f;
inline constexpr float kGlassWidth = 1.16f;
inline constexpr float kGlassBottom = -0.08f;
inline constexpr float kGlassTop = 4.3f;

engine::SpritePtr GlassBackSprite();
engine::SpritePtr GlassFrontSprite();
engine::SpritePtr RimSprite();
engine::SpritePtr LiquidBodySprite();
engine::SpritePtr LiquidCapSprite();
engine::SpritePtr StreamSprite();
engine::SpritePtr BackdropSprite();
engine::SpritePtr ConfettiSprite();

// The backdrop colours (calm, dark enough that every liquid stands out).
inline constexpr engine::Color kBackTop{0.16f, 0.20f, 0.36f, 1};
inline constexpr engine::Color kBackBottom{0.30f, 0.36f, 0.58f, 1};

// A panel's animator controller: "Idle", then "Show" (the child `card`
// grows in, the panel's own image fades in) and "Hide" (the reverse).
engine::AnimatorControllerPtr PanelController(const std::string& card, float seconds = 0.22f);
// The loading panel's: the cover fades in and out.
engine::AnimatorControllerPtr LoadingController(float seconds = 0.3f);

// Clips.
engine::AudioClipPtr LiftClip();
engine::AudioClipPtr PutClip();
engine::AudioClipPtr PourClip();
engine::AudioClipPtr WinClip();
engine::AudioClipPtr ClickClip();

}  // namespace colorsort::content
