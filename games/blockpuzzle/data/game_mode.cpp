/*
 * Maps modes to their names and back; parsing compares against ModeName, so the spellings exist
 * once.
 */
#include "games/blockpuzzle/data/game_mode.h"

namespace blockpuzzle {

std::string_view ModeName(GameModeBlockPuzzle mode) {
  switch (mode) {
    case GameModeBlockPuzzle::CLASSIC:
      return "CLASSIC";
    case GameModeBlockPuzzle::TIMED:
      return "TIMED";
    case GameModeBlockPuzzle::BLAST:
      return "BLAST";
    case GameModeBlockPuzzle::ADVANCE:
      return "ADVANCE";
    case GameModeBlockPuzzle::CHALLENGE:
      return "CHALLENGE";
  }
  // Reached by a value outside the enum.
  return "";
}

std::optional<GameModeBlockPuzzle> ParseModeName(std::string_view name) {
  // A new mode must join kAllModes to be readable.
  for (GameModeBlockPuzzle mode : kAllModes) {
    if (ModeName(mode) == name) return mode;
  }
  return std::nullopt;
}

}  // namespace blockpuzzle
