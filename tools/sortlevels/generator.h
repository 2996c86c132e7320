#pragma once
// Generates the level files of the sorting games.
//
// Each mode is a run of level groups with a fixed number of colours and spare
// tubes; every level is a random fill of full tubes plus empty ones, solved at
// generation time. Within a mode the shortest solution length never falls from
// one level to the next, and the colour count never falls either.
#include <cstdint>
#include <string>
#include <vector>

#include "games/sorting/kit/levels/level_data.h"
#include "tools/sortlevels/solver.h"

namespace sortlevels {

struct LevelShape {
  int colours = 3;
  int spare_tubes = 2;
};

// The groups a mode's levels are spread over, easiest first; empty for an
// unknown mode. Ball sort has modes 0 to 2, colour sort 0 to 3.
std::vector<LevelShape> ModeShapes(SortGame game, int mode);
int ModeCount(SortGame game);

struct GenerateOptions {
  SortGame game = SortGame::BallSort;
  int mode = 0;
  int count = 150;
  uint64_t seed = 1;
  int candidates_per_level = 4;  // random boards drawn per level to choose from
  SolveOptions solve;
};

struct GeneratedLevel {
  Level level;
  LevelShape shape;
  int moves = 0;  // shortest solution length
  std::size_t states = 0;
};

struct GenerateResult {
  std::vector<GeneratedLevel> levels;
  bool ok = false;  // every level solved and the lengths rise as promised
  std::string error;
};

GenerateResult GenerateMode(const GenerateOptions& options);

// The level used to teach ball sort: three colours in four tubes, won in five
// moves. The first level of the ball-sort Easy mode.
Level TutorialLevel();

// Level file text, one level per line.
std::string LevelFileText(const std::vector<Level>& levels);

// Writes the text to `path`; false when the file cannot be written.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace sortlevels
