#pragma once
// Solver for the two sorting games.
//
// Ball sort moves one ball: the top ball of a tube goes onto an empty tube or
// onto a ball of its own colour in a tube that is not full. Colour sort pours:
// the top run of equal layers goes onto an empty tube or onto the same colour
// in a tube that is not full, as many units as fit. A board is won when every
// tube holds at most one colour and no colour is spread over two tubes.
//
// The search is A* over boards taken as unordered multisets of tubes, with a
// lower bound on the moves left; with weight 1 the solution is a shortest one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "games/sorting/kit/levels/level_data.h"

namespace sortlevels {

enum class SortGame { BallSort, ColorSort };

struct Puzzle {
  SortGame game = SortGame::BallSort;
  int capacity = 4;
  std::vector<std::vector<int>> tubes;  // group ids, bottom first
};

Puzzle PuzzleFromLevel(const Level& level, SortGame game, int capacity);
Level LevelFromPuzzle(const Puzzle& puzzle, int no);

struct Move {
  int from = 0;  // tube index in the level's layout order
  int to = 0;
  int amount = 0;  // balls or units moved (always 1 in ball sort)
  bool operator==(const Move&) const = default;
};

// Balls or units a move from `from` to `to` would carry; 0 when it is not allowed.
int MoveAmount(const Puzzle& puzzle, int from, int to);
// Applies a move; returns false (and leaves the puzzle alone) when it is not allowed.
bool ApplyMove(Puzzle& puzzle, int from, int to);
bool IsSolved(const Puzzle& puzzle);
// A lower bound on the moves that solve the puzzle.
int LowerBound(const Puzzle& puzzle);

struct SolveOptions {
  std::size_t max_states = 2'000'000;  // distinct boards kept before giving up
  int weight = 1;                      // > 1: faster, at most weight x the shortest length
};

enum class SolveStatus { Solved, Unsolvable, StateCapReached, Invalid };
const char* ToString(SolveStatus status);

struct SolveResult {
  SolveStatus status = SolveStatus::Invalid;
  std::vector<Move> moves;
  std::size_t states_expanded = 0;  // boards whose moves were tried
  std::size_t states_stored = 0;    // distinct boards met
  bool shortest = false;            // the solution is proven shortest
};

// Solves puzzles of up to 32 tubes, capacity up to 7 and group ids 0 to 14.
SolveResult Solve(const Puzzle& puzzle, const SolveOptions& options = {});

}  // namespace sortlevels
