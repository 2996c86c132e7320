#pragma once
// The kit's enumerations. They are members of a template over the copy, so
// each game has its own enumeration types (ShowState and ShowStateColorSort
// are different types with the same values).
#include <string>

#include "games/sorting/kit/copies.h"

namespace sortkit {

template <typename Copy>
struct KitEnums {
  // The four show states of a panel.
  enum class ShowState : int { ShowAnimation = 0, Show = 1, HideAnimation = 2, Hide = 3 };

  // Difficulty modes, stored as integers. The colour game also plays a mode
  // 3 (Expert) that has no name here.
  enum class GameMode : int { Easy = 0, Normal = 1, Hard = 2 };
};

// The name a mode is written with: "Easy", "Normal", "Hard"; a mode without
// a name is written as its decimal number ("3").
inline std::string ModeName(int mode) {
  switch (mode) {
    case 0:
      return "Easy";
    case 1:
      return "Normal";
    case 2:
      return "Hard";
    default:
      return std::to_string(mode);
  }
}

template <typename Mode>
std::string ModeName(Mode mode) {
  return ModeName(static_cast<int>(mode));
}

}  // namespace sortkit
