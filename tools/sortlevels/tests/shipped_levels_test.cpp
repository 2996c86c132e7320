// Loads every level file the two games ship and proves each level readable,
// playable and solvable, and that difficulty rises through each game's modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/paths.h"
#include "engine/log/log.h"
#include "games/sorting/kit/levels/level_reader.h"
#include "tools/sortlevels/generator.h"
#include "tools/sortlevels/solver.h"

namespace sortlevels {
namespace {

// With ten levels to a block, this minimum gives a mode at least fifteen block averages to
// compare.
constexpr int kMinLevelsPerMode = 150;
constexpr int kBlock = 10;
constexpr int kMaxTubesShown = 14;  // two rows of seven

// The two lists run in parallel, one entry per level in file order. Mean covers the half-open
// range from..to, which must not be empty, since the sum is divided by its length.
struct ModeFigures {
  std::vector<int> colours;
  std::vector<int> moves;
  double MeanColours() const { return Mean(colours, 0, colours.size()); }
  double MeanMoves() const { return Mean(moves, 0, moves.size()); }
  static double Mean(const std::vector<int>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i];
    return sum / static_cast<double>(to - from);
  }
};

// Ids index the seen table directly, so they must lie in 0 to kColourCount - 1. A map of {0,1},
// {1,0} and an empty tube counts 2.
int ColourCount(const Level& level) {
  std::vector<bool> seen(kColourCount, false);
  int n = 0;
  for (const auto& column : level.map) {
    for (int v : column) {
      if (!seen[v]) {
        seen[v] = true;
        ++n;
      }
    }
  }
  return n;
}

// Block averages of a mode must not fall.
void ExpectRisingBlocks(const std::vector<int>& v, const char* what) {
  double prev = 0;
  // Works on whole blocks: 155 levels give fifteen averages and the last five levels enter none of
  // them. Equal neighbouring averages pass.
  for (size_t from = 0; from + kBlock <= v.size(); from += kBlock) {
    double mean = ModeFigures::Mean(v, from, from + kBlock);
    EXPECT_GE(mean, prev) << what << " fall in the block of levels " << from + 1 << " to "
                          << from + kBlock;
    prev = mean;
  }
}

// A failed ASSERT returns from this helper at once, so the comparison between modes at the end
// runs just when each mode was read and solved completely.
void CheckGame(const char* folder, SortGame game, const LevelRules& rules) {
  std::vector<ModeFigures> modes;
  for (int mode = 0; mode < ModeCount(game); ++mode) {
    const std::string path =
        engine::ContentPath("games/sorting/" + std::string(folder) + "/content/levels/" +
                            std::string(ModeFileStem(mode)) + ".json");
    SCOPED_TRACE(path);
    engine::LogCapture log;
    LevelReadResult file = ReadLevelFile(path, rules);
    ASSERT_TRUE(file.readable);
    EXPECT_EQ(file.errors, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_GE(static_cast<int>(file.group.levels.size()), kMinLevelsPerMode);

    ModeFigures figures;
    for (const Level& level : file.group) {
      SCOPED_TRACE(testing::Message() << "level " << level.no);
      EXPECT_EQ(CheckLevel(level, rules), "");
      EXPECT_LE(static_cast<int>(level.map.size()), kMaxTubesShown);
      Puzzle p = PuzzleFromLevel(level, game, rules.capacity);
      EXPECT_FALSE(IsSolved(p));  // a board is won only after a move
      SolveResult r = Solve(p);
      ASSERT_EQ(r.status, SolveStatus::Solved);
      // The lengths feed the difficulty averages, so a solution that is merely valid would distort
      // them.
      ASSERT_TRUE(r.shortest);
      // Replay the solution with the game's move rule.
      for (const Move& m : r.moves) ASSERT_TRUE(ApplyMove(p, m.from, m.to));
      // The replay has changed p move by move, so this tests the final board rather than the level
      // as loaded.
      EXPECT_TRUE(IsSolved(p));
      figures.colours.push_back(ColourCount(level));
      figures.moves.push_back(static_cast<int>(r.moves.size()));
    }
    ExpectRisingBlocks(figures.colours, "colour counts");
    ExpectRisingBlocks(figures.moves, "shortest solution lengths");
    modes.push_back(std::move(figures));
  }
  // Modes must rise strictly, where blocks inside a mode may stay level. Means are used because
  // the modes may hold different numbers of levels.
  for (size_t m = 1; m < modes.size(); ++m) {
    SCOPED_TRACE(testing::Message() << "mode " << m);
    EXPECT_GT(modes[m].MeanColours(), modes[m - 1].MeanColours());
    EXPECT_GT(modes[m].MeanMoves(), modes[m - 1].MeanMoves());
  }
}

TEST(ShippedLevels, BallSortLevelsArePlayableSolvableAndRising) {
  CheckGame("ballsort", SortGame::BallSort, kBallSortRules);
}

TEST(ShippedLevels, ColorSortLevelsArePlayableSolvableAndRising) {
  CheckGame("colorsort", SortGame::ColorSort, kColorSortRules);
}

}  // namespace
}  // namespace sortlevels
