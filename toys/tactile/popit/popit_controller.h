#pragma once
// A blend-shape pop-it: a shape with two sides of bubbles, each bubble a small
// skinned dome whose blend shape 0 presses it in and blend shape 1 settles it.
// Pressing every bubble of the side facing the player flips the pop-it over
// (grow, turn, shrink back); the side it left is made fresh and counts one
// flip toward the pop-it's gameplay interstitial.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys {

// The placement of the pop-it's gameplay interstitial.
inline constexpr const char* kPopItGamePlayPlacement = "PopITFidget_GamePlay";
// The pop-it's counted countdown (its form and placement; the scene sets the
// pop-up and the times). Every copy shares the run's flip count and armed flag.
shell::GameplayAdCountdown PopItFlipCountdown();

// One side of a pop-it.
struct PopItData {
  engine::Ref<engine::GameObject> Nuts;  // holds the side's bubbles
  // One per bubble; blend shape 0 is the press-in, 1 the settled pressed state.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderers;
};

class PopItController : public engine::Behaviour {
 public:
  std::vector<PopItData> NutsData;                    // sides 0 and 1
  std::vector<engine::AudioClipPtr> PopItAudioClips;  // [0]: the press sound
  engine::Ref<engine::AudioSource> PopItAudioSource;
  int popitSideIndex = 0;   // the side facing the player
  int blendIndexCount = 0;  // bubbles pressed on that side
  bool isRotating = false;  // a flip runs: presses are ignored
  int index = 0;            // the side AssignPopItData fills

  // Flips counted toward the gameplay ad, and whether it is armed (for the run).
  static int interAdShowCount();
  static bool isInterAdShow();

  // Shown: side 0 up and unpressed, both sides' bubbles up, no rotation.
  void OnEnable() override;
  // Hidden: a flip or press under way stops where it is (the next show resets).
  void OnDisable() override;

  // A pointer event on the pop-it; the object the pointer entered names the bubble.
  void BlendNuts(engine::BaseEventData* eventData);
  // Set-up: side `index` takes the first n skinned meshes under its Nuts,
  // n being the Nuts' child count.
  void AssignPopItData();

 private:
  int SideCount(int side) const;
  void SetWeights(int side, float weight);
  void ShowSide(int side, bool show);
  void Flip();
  void ResetSide();
  void StopMotion();

  std::vector<engine::TweenHandle> tweens_;
};

}  // namespace toys
