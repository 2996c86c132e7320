#pragma once
// The ball-sort look: palette, ball, mark and tube sprites, the game's
// sounds, and the small builders its scenes are authored with. UI positions
// are reference-canvas pixels (1080 wide) from the parent's top-left corner,
// y down; `FromBottom` boxes are measured from the parent's bottom edge.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/content/look.h"

namespace ballsort::content {

namespace palette {
inline constexpr engine::Color kBackTop{0.99f, 0.95f, 0.87f, 1};
inline constexpr engine::Color kBackBottom{0.93f, 0.86f, 0.74f, 1};
inline constexpr engine::Color kInk{0.17f, 0.20f, 0.27f, 1};
inline constexpr engine::Color kInkSoft{0.38f, 0.43f, 0.52f, 1};
inline constexpr engine::Color kPaper{1, 1, 1, 1};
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

// ---- UI builders ----
// The shell's UI builders serve here too: boxes by their top-left corner.
using shell::content::Box;
using shell::content::MakeFill;
using shell::content::MakeImage;
using shell::content::MakeText;
using shell::content::Place;
engine::SpritePtr RoundedSprite();
engine::SpritePtr CircleSprite();
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sorting_order);
engine::RectTransform& PlaceFromBottom(engine::GameObject& go, Box box);
engine::RectTransform& PlaceCentred(engine::GameObject& go, float w, float h, float dx = 0,
                                    float dy = 0);
// A rounded button with a soft shadow; its label is its first child (the
// shadow is a sibling placed before it). Every click plays the button sound.
engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           Box box, engine::Color fill, const std::string& label, int text_size,
                           engine::Color text_color);
// The same, placed from the parent's bottom edge.
engine::Button& MakeButtonFromBottom(engine::Scene& scene, engine::Transform* parent,
                                     const std::string& name, Box box, engine::Color fill,
                                     const std::string& label, int text_size,
                                     engine::Color text_color);
// A full-screen panel: dimmed backdrop and a centred card named "Card",
// which the panel animation scales.
engine::GameObject& MakeModalCard(engine::Scene& scene, engine::GameObject& panel, float card_w,
                                  float card_h);
// Panel animations with a "Show" and a "Hide" state: the card grows in and
// shrinks out, and the panel's canvas group fades.
engine::AnimatorControllerPtr PanelController(float seconds = 0.22f);
// A full-screen cover that only fades (the loading panel).
engine::AnimatorControllerPtr FadeController(float seconds = 0.35f);

}  // namespace ballsort::content
