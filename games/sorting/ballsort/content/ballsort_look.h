#pragma once
// The ball-sort look: palette, ball, mark and tube sprites, the game's
// sounds, and its button, card and panel animations built with the kit
// (engine/ui/build.h; positions as the kit's header says).
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "shell/room/look.h"

namespace ballsort::content {

namespace palette {
inline constexpr engine::Color kBackTop{0.99f, 0.95f, 0.87f, 1};
inline constexpr engine::Color kBackBottom{0.93f, 0.86f, 0.74f, 1};
// The app's text and card colours.
using shell::room::palette::kInk;
using shell::room::palette::kInkSoft;
using shell::room::palette::kPaper;
inline constexpr engine::Color kShadow{0.20f, 0.12f, 0.05f, 0.22f};
inline constexpr engine::Color kDim{0.08f, 0.06f, 0.10f, 0.62f};
inline constexpr engine::Color kTeal{0.13f, 0.66f, 0.62f, 1};
inline constexpr engine::Color kCoral{0.96f, 0.40f, 0.36f, 1};
inline constexpr engine::Color kSun{1.0f, 0.72f, 0.12f, 1};
inline constexpr engine::Color kBlue{0.27f, 0.47f, 0.90f, 1};
inline constexpr engine::Color kPurple{0.55f, 0.35f, 0.85f, 1};
inline constexpr engine::Color kGrey{0.62f, 0.64f, 0.70f, 1};
}  // namespace palette

// The twelve ball groups: colours chosen to differ in lightness too, and a
// shape per group, so that no two groups rely on hue alone.
inline constexpr int kGroupCount = 12;
engine::Color GroupColor(int group);
// The colour the group's mark is drawn in (dark on light balls, light on dark).
engine::Color GroupMarkColor(int group);
const std::vector<engine::SpritePtr>& BallSprites();
const std::vector<engine::SpritePtr>& MarkSprites();

// World sizes of the board pieces (world units).
inline constexpr float kBallRadius = 0.3f;
inline constexpr int kTubeCapacity = 4;
inline constexpr float kTubeWidth = 0.78f;
inline constexpr float kTubeBottom = -0.12f;  // below slot 0's lowest point
inline constexpr float kTubeHeight = kTubeCapacity * 2 * kBallRadius + 0.28f;
inline constexpr float kHolderSpacing = 1.1f;
// The board's centre: below the middle of the view, so that lifted balls
// stay clear of the bars at the top.
inline constexpr float kBoardY = -0.8f;
engine::SpritePtr TubeSprite();
engine::SpritePtr TubeBaseSprite();
engine::SpritePtr HintSprite();
engine::SpritePtr BackgroundSprite();

// Sounds (registered once per process, by name).
void RegisterSounds();
inline constexpr const char* kLiftClip = "ballsort-lift";
inline constexpr const char* kDropClip = "ballsort-drop";
inline constexpr const char* kWinClip = "ballsort-win";
inline constexpr const char* kButtonClip = "click";

// ---- UI ----
// The app's rounded sprite, tinted by the image colour.
using shell::room::RoundedSprite;
// A rounded button with a soft shadow (a sibling named after it, placed
// before it) and a bold label; every click plays the button sound.
engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           const engine::ui::At& at, engine::Color fill, const std::string& label,
                           int text_size, engine::Color text_color);
// A full-screen panel: dimmed backdrop and a centred card named "Card",
// which the panel animation scales; the panel's canvas group fades.
engine::ui::Modal MakeModalCard(engine::Scene& scene, engine::GameObject& panel, float card_w,
                                float card_h);
// Panel animations with a "Show" and a "Hide" state: the card grows in and
// shrinks out, and the panel's canvas group fades.
engine::AnimatorControllerPtr PanelController(float seconds = 0.22f);
// A full-screen cover that only fades (the loading panel).
engine::AnimatorControllerPtr FadeController(float seconds = 0.35f);

}  // namespace ballsort::content
