/*
 * Runs the level generator with fixed seeds and checks its output from three sides: as file text,
 * through the level reader and through the solver. Options builds a request, GenerateMode answers
 * it, and Text turns the answer into the file form that the repeat test compares and the validity
 * test reads back. The solver then confirms the move counts the generator recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "games/sorting/kit/levels/level_reader.h"
#include "tools/sortlevels/generator.h"
#include "tools/sortlevels/solver.h"

namespace sortlevels {
namespace {

// Keeps just the Level of each entry, so two results give the same text even if their recorded
// moves or shapes differ.
std::string Text(const GenerateResult& r) {
  std::vector<Level> levels;
  for (const auto& g : r.levels) levels.push_back(g.level);
  return LevelFileText(levels);
}

GenerateOptions Options(SortGame game, int mode, int count, uint64_t seed) {
  GenerateOptions o;
  o.game = game;
  o.mode = mode;
  o.count = count;
  o.seed = seed;
  return o;
}

TEST(SortGenerator, SameSeedGivesSameFileAndOtherSeedsDiffer) {
  for (SortGame game : {SortGame::BallSort, SortGame::ColorSort}) {
    SCOPED_TRACE(static_cast<int>(game));
    GenerateResult a = GenerateMode(Options(game, 1, 16, 5));
    GenerateResult b = GenerateMode(Options(game, 1, 16, 5));
    GenerateResult c = GenerateMode(Options(game, 1, 16, 6));
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(Text(a), Text(b));
    EXPECT_NE(Text(a), Text(c));
    // The same seed in another mode is another stream too.
    GenerateResult d = GenerateMode(Options(game, 0, 16, 5));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_NE(Text(a), Text(d));
  }
}

// Every generated level reads back without error, solves in the recorded
// number of moves, and neither colours nor lengths fall from level to level.
TEST(SortGenerator, LevelsAreValidSolvableAndRising) {
  struct Case {
    SortGame game;
    int mode;
    LevelRules rules;
  };
  for (const Case& c : {Case{SortGame::BallSort, 0, kBallSortRules},
                        Case{SortGame::ColorSort, 3, kColorSortRules}}) {
    SCOPED_TRACE(testing::Message() << "game " << static_cast<int>(c.game) << " mode " << c.mode);
    GenerateResult r = GenerateMode(Options(c.game, c.mode, 24, 3));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.levels.size(), 24u);

    engine::LogCapture log;
    LevelReadResult back = ReadLevelText(Text(r), "generated", c.rules);
    EXPECT_EQ(back.errors, 0);
    // The loop below indexes both lists with one i, so a length mismatch has to end the test here.
    ASSERT_EQ(back.group.levels.size(), r.levels.size());
    for (size_t i = 0; i < r.levels.size(); ++i) {
      const GeneratedLevel& g = r.levels[i];
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(back.group.levels[i], g.level);
      EXPECT_EQ(g.level.no, static_cast<int>(i) + 1);
      Puzzle p = PuzzleFromLevel(g.level, c.game, kTubeCapacity);
      EXPECT_FALSE(IsSolved(p));
      SolveResult s = Solve(p);
      ASSERT_EQ(s.status, SolveStatus::Solved);
      // Solve runs at its default weight of 1, so the recorded number has to be the shortest
      // length, not merely the length of some solution.
      EXPECT_EQ(static_cast<int>(s.moves.size()), g.moves);
      if (i > 0) {
        EXPECT_GE(g.moves, r.levels[i - 1].moves);
        EXPECT_GE(g.shape.colours, r.levels[i - 1].shape.colours);
      }
    }
    // A run of just 24 levels must still climb to the colour count of the mode's last shape.
    const auto shapes = ModeShapes(c.game, c.mode);
    EXPECT_EQ(r.levels.back().shape.colours, shapes.back().colours);
  }
}

TEST(SortGenerator, BallSortEasyOpensWithTheTeachingLevel) {
  GenerateResult r = GenerateMode(Options(SortGame::BallSort, 0, 10, 9));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.levels[0].level, TutorialLevel());
  EXPECT_EQ(r.levels[0].moves, 5);
  GenerateResult normal = GenerateMode(Options(SortGame::BallSort, 1, 10, 9));
  ASSERT_TRUE(normal.ok) << normal.error;
  // Compares the maps alone, so a difference in some other field cannot satisfy the check.
  EXPECT_NE(normal.levels[0].level.map, TutorialLevel().map);
}

// The mode limit belongs to the game: 3 is refused for ball sort but accepted for colour sort in
// the last check. A count of 0 fails while 1 passes.
TEST(SortGenerator, RefusesUnknownModesAndCounts) {
  EXPECT_FALSE(GenerateMode(Options(SortGame::BallSort, 3, 10, 1)).ok);
  EXPECT_FALSE(GenerateMode(Options(SortGame::ColorSort, 4, 10, 1)).ok);
  EXPECT_FALSE(GenerateMode(Options(SortGame::ColorSort, -1, 10, 1)).ok);
  EXPECT_FALSE(GenerateMode(Options(SortGame::ColorSort, 0, 0, 1)).ok);
  EXPECT_TRUE(GenerateMode(Options(SortGame::ColorSort, 3, 1, 1)).ok);
}

}  // namespace
}  // namespace sortlevels
