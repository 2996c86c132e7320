#pragma once
// The sorting kit is written once and used by two games. Each game is a
// "copy": a tag type that every kit template takes as its first parameter.
// A copy names its classes (the colour game appends "ColorSort"), says where
// its level files live and which levels it can play. Because every kit class
// is a template over its copy, each game gets its own types, its own static
// fields and its own kept objects; the two copies never meet.
#include <string>
#include <string_view>

#include "engine/scene/scene_singleton.h"
#include "games/sorting/kit/levels/level_reader.h"

namespace sortkit {

// The kit's single-instance base: the first one to wake is kept across scene
// loads and runs OnInit once; a later one (in another scene, or the same scene
// loaded again) deactivates and destroys its whole object as it wakes, so
// nothing else on it starts. Instance() reads empty once the kept object is
// destroyed (the ball-sort game's kept objects go when the player goes home).
// The copy tags the instance, so each copy has its own per class.
template <typename Copy, typename T>
using Singleton = engine::SceneSingleton<T, engine::SingletonLifetime::Kept, Copy>;

// The ball-sort game: plain class names.
struct BallSortCopy {
  static constexpr std::string_view kSuffix = "";
  static constexpr std::string_view kContentFolder = "games/sorting/ballsort/content/levels";
  static constexpr int kModeCount = 3;  // Easy, Normal, Hard
  static constexpr bool kBallSort = true;
  // Level grids make every tile they create visible.
  static constexpr bool kShowNewTiles = true;
  static constexpr sortlevels::LevelRules kRules = sortlevels::kBallSortRules;
};

// The liquid colour-sort game: "ColorSort" names and a fourth mode (Expert, 3).
struct ColorSortCopy {
  static constexpr std::string_view kSuffix = "ColorSort";
  static constexpr std::string_view kContentFolder = "games/sorting/colorsort/content/levels";
  static constexpr int kModeCount = 4;
  static constexpr bool kBallSort = false;
  static constexpr bool kShowNewTiles = false;
  static constexpr sortlevels::LevelRules kRules = sortlevels::kColorSortRules;
};

// A class name as the copy spells it: ClassName<ColorSortCopy>("ShowState")
// is "ShowStateColorSort".
template <typename Copy>
std::string ClassName(std::string_view base) {
  std::string name(base);
  name += Copy::kSuffix;
  return name;
}

}  // namespace sortkit
