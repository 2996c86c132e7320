#pragma once
// The game bar overlay's controls: the home button, the sound switch, the
// options panel that pauses the entry underneath, and the bar's skins.
//
// The overlay is added on top of an entry's scene; each control reads the
// active scene (the entry) to decide what to do.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace shell {

// Leads from an entry back to the hub through the transition scene.
class btnHome : public engine::Behaviour {
 public:
  // Whether the way home asks for the alternating "HomeBtn" interstitial.
  enum class HomeAd { Alternating, None };

  void btnHomePress() { GoHome(); }
  // The home path itself: the alternating "HomeBtn" interstitial (not from
  // the hub, and only with HomeAd::Alternating), the ball-sort managers
  // dropped, the run's start values of the shared engine state and time
  // scale 1 put back (run_start_state.h), the transition loaded in place of
  // every scene and the overlay unloaded. An entry's own home button that
  // never asks for an ad passes HomeAd::None.
  static void GoHome(HomeAd ad = HomeAd::Alternating);
};

// The sound switch: imposes its volume on the listener every frame. Child 0
// of its object is the sound-on icon, child 1 the sound-off icon.
class VolumeManager : public engine::Behaviour {
 public:
  float _v = 1;
  void Start() override;
  void Update() override;
  void BtnSound();

 private:
  void ShowIcons();
};

// The overlay's options panel: opening it pauses the entry (time scale 0),
// closing it resumes (time scale 1); the fidget spinner stops taking input
// instead.
class OptionsPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> OptionsScreen;
  void Start() override;
  void setOff();
  void btnOptions();
};

// One look of the bar, chosen by the active scene's name.
struct BarSkin {
  std::vector<std::string> scenes;
  std::optional<engine::Color> topColor;  // unset: the top bar keeps its colour
  engine::Color lowerColor;
  engine::SpritePtr home, soundOn, soundOff;
};

// Restyles the bar once, when it starts, for the entry underneath.
class btnManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _Topbanner, _banner;
  engine::Ref<engine::Button> homeBtn, soundBtn;
  std::vector<BarSkin> skins;

  void Start() override;
  // The skin for a scene name, or null for a scene that keeps the authored look.
  const BarSkin* SkinFor(const std::string& scene) const;
  void Apply(const BarSkin& skin);
};

}  // namespace shell
