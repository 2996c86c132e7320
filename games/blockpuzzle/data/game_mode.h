#pragma once
// The five block-puzzle modes and what sets them apart.
#include <optional>
#include <string_view>

namespace blockpuzzle {

enum class GameModeBlockPuzzle { CLASSIC = 1, TIMED = 2, BLAST = 3, ADVANCE = 4, CHALLENGE = 5 };

inline constexpr GameModeBlockPuzzle kAllModes[] = {
    GameModeBlockPuzzle::CLASSIC, GameModeBlockPuzzle::TIMED, GameModeBlockPuzzle::BLAST,
    GameModeBlockPuzzle::ADVANCE, GameModeBlockPuzzle::CHALLENGE};

// "CLASSIC", "TIMED", "BLAST", "ADVANCE" or "CHALLENGE".
std::string_view ModeName(GameModeBlockPuzzle mode);
// The mode of an exact mode name; none for anything else (other case, digits, spaces).
std::optional<GameModeBlockPuzzle> ParseModeName(std::string_view name);

// BLAST and CHALLENGE drop bombs.
constexpr bool HasBombs(GameModeBlockPuzzle m) {
  return m == GameModeBlockPuzzle::BLAST || m == GameModeBlockPuzzle::CHALLENGE;
}
// TIMED and CHALLENGE run the clock.
constexpr bool HasClock(GameModeBlockPuzzle m) {
  return m == GameModeBlockPuzzle::TIMED || m == GameModeBlockPuzzle::CHALLENGE;
}
// ADVANCE and CHALLENGE draw from the second shape list.
constexpr bool UsesPlusShapes(GameModeBlockPuzzle m) {
  return m == GameModeBlockPuzzle::ADVANCE || m == GameModeBlockPuzzle::CHALLENGE;
}

}  // namespace blockpuzzle
