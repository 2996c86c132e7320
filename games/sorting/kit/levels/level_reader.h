#pragma once
// Reads a sorting game's level file (JSON text) into a LevelGroup.
//
// The reader never throws and never gives up on the whole file for one bad
// level: every problem is logged as an error naming the file and the level,
// the bad level is left out, and the levels that remain are numbered by their
// position (1, 2, 3 ...), which is how the games serve them. A file that
// cannot be read or parsed gives an empty group.
#include <cstddef>
#include <string>
#include <string_view>

#include "games/sorting/kit/levels/level_data.h"

namespace sortlevels {

// What a level must satisfy to be playable in a game.
struct LevelRules {
  int colour_count = 12;  // group ids run from 0 to colour_count - 1
  int capacity = 4;       // balls (ball sort) or liquid units (colour sort) per tube
  int max_tubes = 24;     // more tubes than this do not fit the board
};

// Both shipped games: twelve colours, tubes of four.
inline constexpr int kColourCount = 12;
inline constexpr int kTubeCapacity = 4;
inline constexpr LevelRules kBallSortRules{kColourCount, kTubeCapacity, 24};
inline constexpr LevelRules kColorSortRules{kColourCount, kTubeCapacity, 24};

// Files larger than this are refused unread.
inline constexpr std::size_t kMaxLevelFileBytes = 4u << 20;

struct LevelReadResult {
  LevelGroup group;
  bool readable = false;  // the text was a JSON object (levels may still be skipped)
  int skipped = 0;        // levels left out
  int errors = 0;         // errors logged, skipped levels included
};

// Parses the text of a level file; `source` names it in log lines.
LevelReadResult ReadLevelText(std::string_view text, std::string_view source,
                              const LevelRules& rules);

// Reads and parses the file at `path`.
LevelReadResult ReadLevelFile(const std::string& path, const LevelRules& rules);

// Why a level cannot be played under `rules`, or an empty string when it can:
// no tubes, too many tubes, an id outside 0 .. colour_count - 1, a tube over
// capacity, a colour that does not fill exactly one tube, no colour at all.
std::string CheckLevel(const Level& level, const LevelRules& rules);

// The name a mode's level file has in the games' content folders:
// "Easy", "Normal", "Hard", and "Expert" for mode 3; empty for other modes.
std::string_view ModeFileStem(int mode);

}  // namespace sortlevels
