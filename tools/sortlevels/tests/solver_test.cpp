/*
 * Checks the move rules, the win test and the A* solver against hand-made boards and against a
 * plain breadth-first search. Solver results pass through ExpectSolves, which replays the moves on
 * a copy of the start board, while ReferenceShortest supplies an independent length or -1. Both
 * rely on ApplyMove and IsSolved, so the tests of those rules come first and carry the rest.
 * Random boards come from fixed seeds, which keeps a failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "engine/random/random.h"
#include "tools/sortlevels/solver.h"

namespace sortlevels {
namespace {

using Tubes = std::vector<std::vector<int>>;

Puzzle Make(SortGame game, int capacity, Tubes tubes) {
  return Puzzle{game, capacity, std::move(tubes)};
}

// Replays the moves with the game's own rule and checks that they win.
void ExpectSolves(const Puzzle& start, const SolveResult& r) {
  // A failure here leaves this helper alone; the calling test goes on with its own checks.
  ASSERT_EQ(r.status, SolveStatus::Solved);
  Puzzle p = start;
  for (const Move& m : r.moves) {
    // The amount has to be compared before ApplyMove, because the move changes the tops and the
    // free space it is computed from.
    ASSERT_EQ(MoveAmount(p, m.from, m.to), m.amount);
    ASSERT_TRUE(ApplyMove(p, m.from, m.to));
  }
  EXPECT_TRUE(IsSolved(p));
}

// Plain breadth-first search over boards in layout order: slow, but obviously right.
int ReferenceShortest(const Puzzle& start) {
  // Game and capacity stay the same during a search, so the tubes alone identify a board. The
  // value is its distance from the start.
  std::map<Tubes, int> seen{{start.tubes, 0}};
  std::deque<Puzzle> queue{start};
  while (!queue.empty()) {
    Puzzle p = queue.front();
    queue.pop_front();
    int d = seen[p.tubes];
    // Boards leave the queue in order of distance, so the first solved one has the shortest
    // length. A start that is already solved returns 0.
    if (IsSolved(p)) return d;
    for (size_t i = 0; i < p.tubes.size(); ++i) {
      for (size_t j = 0; j < p.tubes.size(); ++j) {
        Puzzle q = p;
        // Pairs with i equal to j need no test of their own, since ApplyMove refuses them like
        // other illegal moves.
        if (!ApplyMove(q, static_cast<int>(i), static_cast<int>(j))) continue;
        // Only the first visit inserts and queues a board, and that visit has the smallest
        // distance. The map copies q.tubes, so q can be moved afterwards.
        if (seen.emplace(q.tubes, d + 1).second) queue.push_back(std::move(q));
      }
    }
  }
  // Moves neither add nor remove units, so the boards are finite in number and the queue runs dry
  // when none of them is a win.
  return -1;
}

TEST(SortMoves, FollowTheGameRules) {
  struct Case {
    const char* name;
    SortGame game;
    Tubes tubes;
    int from, to, amount;
  };
  const SortGame B = SortGame::BallSort;
  const SortGame C = SortGame::ColorSort;
  // Tubes are listed bottom first. In the case that pours as much as fits, the top run is 3 units
  // and the target holds 2 of 4, so 2 units move.
  const std::vector<Case> cases = {
      {"ball onto empty", B, {{0, 1}, {}}, 0, 1, 1},
      {"ball onto own colour", B, {{0, 1}, {1}}, 0, 1, 1},
      {"ball onto other colour", B, {{0, 1}, {0}}, 0, 1, 0},
      {"ball onto full tube of own colour", B, {{0, 1}, {1, 1, 1, 1}}, 0, 1, 0},
      {"ball from empty", B, {{}, {1}}, 0, 1, 0},
      {"ball onto itself", B, {{1}, {}}, 0, 0, 0},
      {"ball moves one of a run", B, {{0, 1, 1, 1}, {}}, 0, 1, 1},
      {"tube out of range", B, {{1}, {}}, 0, 2, 0},
      {"pour whole run onto empty", C, {{0, 1, 1, 1}, {}}, 0, 1, 3},
      {"pour as much as fits", C, {{0, 1, 1, 1}, {2, 1}}, 0, 1, 2},
      {"pour onto other colour", C, {{0, 1}, {0}}, 0, 1, 0},
      {"pour onto full tube", C, {{0, 1}, {1, 1, 1, 1}}, 0, 1, 0},
      {"pour takes only the top run", C, {{1, 0, 1}, {}}, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Puzzle p = Make(c.game, 4, c.tubes);
    EXPECT_EQ(MoveAmount(p, c.from, c.to), c.amount);
    Puzzle q = p;
    // ApplyMove has to agree with MoveAmount on whether the move is allowed, and a refused move
    // must leave the tubes untouched.
    EXPECT_EQ(ApplyMove(q, c.from, c.to), c.amount > 0);
    if (c.amount == 0) {
      EXPECT_EQ(q.tubes, p.tubes);
    } else {
      EXPECT_EQ(q.tubes[c.to].size(), p.tubes[c.to].size() + c.amount);
      EXPECT_EQ(q.tubes[c.from].size(), p.tubes[c.from].size() - c.amount);
    }
  }
}

TEST(SortMoves, WinNeedsOneColourPerTubeAndOneTubePerColour) {
  EXPECT_TRUE(IsSolved(Make(SortGame::BallSort, 4, {{0, 0, 0, 0}, {}, {1, 1, 1, 1}})));
  EXPECT_TRUE(IsSolved(Make(SortGame::BallSort, 4, {{0, 0}, {}})));  // fullness is not tested
  EXPECT_FALSE(IsSolved(Make(SortGame::BallSort, 4, {{0, 0}, {0, 0}})));
  EXPECT_FALSE(IsSolved(Make(SortGame::BallSort, 4, {{0, 1, 1, 1}, {0, 0, 0, 1}})));
}

TEST(SortSolver, KnownPuzzlesHaveKnownShortestLengths) {
  struct Case {
    const char* name;
    SortGame game;
    int capacity;
    Tubes tubes;
    int shortest;
  };
  const SortGame B = SortGame::BallSort;
  const SortGame C = SortGame::ColorSort;
  // The swap of two takes 3 moves: 1 goes to the empty tube, 0 joins the other 0, and the two
  // single 1s are merged. The two runs need three transfers of two units each, which makes 6 moves
  // for balls and 3 pours for liquid.
  const std::vector<Case> cases = {
      {"already sorted", B, 4, {{0, 0, 0, 0}, {1, 1, 1, 1}, {}}, 0},
      {"one ball home", B, 4, {{0, 0, 0}, {1, 1, 1, 1}, {0}}, 1},
      // Each of the two tops must leave, and then one colour sits in two tubes.
      {"swap of two", B, 2, {{0, 1}, {1, 0}, {}}, 3},
      // Teaching level: four tubes, no empty one, five moves.
      {"teaching level", B, 4, {{1, 0, 2, 0}, {0, 0}, {2, 2}, {1, 1, 1, 2}}, 5},
      // Balls move one at a time where liquid pours a layer at once.
      {"two runs as balls", B, 4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, 6},
      {"two runs as liquid", C, 4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}}, 3},
      // Three units poured onto one: the source keeps its bottom layer.
      {"pour what fits", C, 4, {{0, 1, 1, 1}, {1}, {0, 0, 0}}, 2},
      {"swap of two liquids", C, 2, {{0, 1}, {1, 0}, {}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Puzzle p = Make(c.game, c.capacity, c.tubes);
    SolveResult r = Solve(p);
    ExpectSolves(p, r);
    EXPECT_TRUE(r.shortest);
    EXPECT_EQ(static_cast<int>(r.moves.size()), c.shortest);
    EXPECT_EQ(ReferenceShortest(p), c.shortest);
    // The bound must not exceed the true length; if it did, A* at weight 1 could settle on a
    // longer solution.
    EXPECT_LE(LowerBound(p), c.shortest);
  }
}

TEST(SortSolver, DetectsUnsolvablePuzzles) {
  struct Case {
    const char* name;
    SortGame game;
    int capacity;
    Tubes tubes;
  };
  // In the first two boards both tubes are full and none is empty, so no source has a target.
  const std::vector<Case> cases = {
      {"no move at all", SortGame::BallSort, 2, {{0, 1}, {1, 0}}},
      {"no move at all, liquid", SortGame::ColorSort, 2, {{0, 1}, {1, 0}}},
      // Moves exist, and an empty tube, but every line of play runs into a dead end.
      {"dead ends only", SortGame::BallSort, 3, {{1, 0, 0}, {1, 0, 2}, {2, 1, 2}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Puzzle p = Make(c.game, c.capacity, c.tubes);
    SolveResult r = Solve(p);
    EXPECT_EQ(r.status, SolveStatus::Unsolvable);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_EQ(ReferenceShortest(p), -1);
  }
}

TEST(SortSolver, RejectsWhatItCannotEncodeAndStopsAtTheStateCap) {
  // One case per limit: capacity above 7, id above 14, negative id, five balls in a tube of four,
  // and no tubes at all.
  EXPECT_EQ(Solve(Make(SortGame::BallSort, 8, {{0}, {}})).status, SolveStatus::Invalid);
  EXPECT_EQ(Solve(Make(SortGame::BallSort, 4, {{15}, {}})).status, SolveStatus::Invalid);
  EXPECT_EQ(Solve(Make(SortGame::BallSort, 4, {{-1}, {}})).status, SolveStatus::Invalid);
  EXPECT_EQ(Solve(Make(SortGame::BallSort, 4, {{0, 0, 0, 0, 0}, {}})).status, SolveStatus::Invalid);
  EXPECT_EQ(Solve(Make(SortGame::BallSort, 4, {})).status, SolveStatus::Invalid);

  // Each colour lies once in each of four full tubes, so no two neighbouring balls match and the
  // search has to store many boards.
  Puzzle big = Make(SortGame::BallSort, 4,
                    {{0, 1, 2, 3},
                     {4, 5, 6, 7},
                     {1, 2, 3, 0},
                     {5, 6, 7, 4},
                     {2, 3, 0, 1},
                     {6, 7, 4, 5},
                     {3, 0, 1, 2},
                     {7, 4, 5, 6},
                     {},
                     {}});
  SolveOptions tight;
  tight.max_states = 50;
  SolveResult r = Solve(big, tight);
  EXPECT_EQ(r.status, SolveStatus::StateCapReached);
  EXPECT_LE(r.states_stored, 50u);
  // The same board solves under the default cap, which shows that the earlier stop came from the
  // limit of 50 and not from the board.
  ExpectSolves(big, Solve(big));
}

// Deals a full set of units, capacity of each colour, into full tubes and adds the spare empty
// ones. Nothing here makes the board solvable, so callers must handle both outcomes.
Puzzle RandomPuzzle(engine::RandomSource& rng, SortGame game, int colours, int capacity,
                    int spare) {
  std::vector<int> units;
  for (int c = 0; c < colours; ++c) units.insert(units.end(), capacity, c);
  // Fisher-Yates shuffle: Range excludes its upper end, so i + 1 lets a unit also stay in place.
  for (int i = static_cast<int>(units.size()) - 1; i > 0; --i) {
    std::swap(units[i], units[rng.Range(0, i + 1)]);
  }
  Puzzle p{game, capacity, {}};
  for (int t = 0; t < colours; ++t) {
    // With capacity 3, tube 1 takes units 3 to 5.
    p.tubes.emplace_back(units.begin() + t * capacity, units.begin() + (t + 1) * capacity);
  }
  p.tubes.resize(colours + spare);
  return p;
}

// The search works on boards as unordered tube sets with pruned moves; a plain
// search over every move must agree on every length, and on unsolvability.
TEST(SortSolver, MatchesPlainSearchOnSmallRandomBoards) {
  // One source serves both games, so changing the number of boards in the first pass also changes
  // the boards of the second.
  engine::RandomSource rng(7);
  int solvable = 0;
  int unsolvable = 0;
  for (SortGame game : {SortGame::BallSort, SortGame::ColorSort}) {
    for (int k = 0; k < 30; ++k) {
      // The sizes stay small because the plain search stores each layout separately. For k = 4
      // this gives capacity 3, 3 colours and 2 spare tubes; for k = 5, capacity 4, 3 colours and 2
      // spare tubes.
      const int capacity = 3 + k % 2;
      const int colours = capacity == 3 ? 2 + k % 3 : 2 + k % 2;
      const int spare = 1 + (k / 3) % 2;
      Puzzle p = RandomPuzzle(rng, game, colours, capacity, spare);
      SCOPED_TRACE(testing::Message() << "game " << static_cast<int>(game) << " board " << k);
      SolveResult r = Solve(p);
      int reference = ReferenceShortest(p);
      if (reference < 0) {
        EXPECT_EQ(r.status, SolveStatus::Unsolvable);
        ++unsolvable;
      } else {
        ExpectSolves(p, r);
        EXPECT_EQ(static_cast<int>(r.moves.size()), reference);
        EXPECT_LE(LowerBound(p), reference);
        ++solvable;
      }
    }
  }
  // Guards the test itself: without a board of each kind, one of the two branches above would have
  // checked nothing.
  EXPECT_GT(solvable, 0);
  EXPECT_GT(unsolvable, 0);
}

TEST(SortSolver, WeightedSearchStaysWithinItsBound) {
  engine::RandomSource rng(11);
  for (SortGame game : {SortGame::BallSort, SortGame::ColorSort}) {
    for (int k = 0; k < 6; ++k) {
      Puzzle p = RandomPuzzle(rng, game, 7, 4, 2);
      SolveResult exact = Solve(p);
      SolveOptions fast;
      fast.weight = 3;
      SolveResult quick = Solve(p, fast);
      // Without an exact length there is nothing to measure the weighted solution against, so the
      // board is left after the status check.
      if (exact.status != SolveStatus::Solved) {
        EXPECT_NE(quick.status, SolveStatus::Solved);
        continue;
      }
      ExpectSolves(p, exact);
      ExpectSolves(p, quick);
      // A weighted result must not claim to be shortest, even when its length equals the exact
      // one.
      EXPECT_FALSE(quick.shortest);
      EXPECT_GE(quick.moves.size(), exact.moves.size());
      // If the exact length is 20, the weighted one may lie anywhere from 20 to 60.
      EXPECT_LE(quick.moves.size(), 3 * exact.moves.size());
    }
  }
}

}  // namespace
}  // namespace sortlevels
