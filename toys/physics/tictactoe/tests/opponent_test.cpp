// The computer player, proved over every board that play can reach: the
// player's X by any legal move, the computer's O by its rule or, where no
// rule applies, on any empty cell; boards opened by either side (after a
// draw that ends on an X the computer opens the next board).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/tween/tween.h"
#include "toys/physics/tictactoe/tests/tris_fixture.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace toys {
namespace {

using Board = TrisController::Board;
constexpr int X = TrisController::kPlayer;
constexpr int O = TrisController::kComputer;

struct Reachable {
  std::set<Board> computerToMove;  // boards in play with the computer to move
  std::set<Board> finished;        // won or full boards
};

bool Finished(const Board& b) {
  if (TrisController::FindLine(b).line >= 0) return true;
  for (int c : b)
    if (c == 0) return false;
  return true;
}

void Explore(const Board& b, int toMove, Reachable& out, std::set<std::pair<Board, int>>& seen) {
  if (!seen.insert({b, toMove}).second) return;
  if (Finished(b)) {
    out.finished.insert(b);
    return;
  }
  if (toMove == O) out.computerToMove.insert(b);
  std::vector<int> moves;
  int rule = toMove == O ? TrisController::RuleTarget(b) : -1;
  if (rule >= 0) {
    moves.push_back(rule);
  } else {
    for (int i = 0; i < 9; ++i)
      if (b[i] == 0) moves.push_back(i);
  }
  for (int m : moves) {
    Board next = b;
    next[m] = toMove;
    Explore(next, toMove == X ? O : X, out, seen);
  }
}

const Reachable& AllReachable() {
  static const Reachable r = [] {
    Reachable out;
    std::set<std::pair<Board, int>> seen;
    Explore(Board{}, X, out, seen);
    Explore(Board{}, O, out, seen);
    return out;
  }();
  return r;
}

// The first row of the rule table (as the game's rules read) whose two X's
// are in place and whose target is empty: -1 when none applies.
int FirstRule(const Board& b) {
  static const int rows[16][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 2, 0}, {4, 5, 3}, {7, 8, 6},
                                  {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {3, 6, 0}, {4, 7, 1}, {5, 8, 2},
                                  {0, 4, 8}, {4, 8, 0}, {2, 4, 6}, {4, 6, 2}};
  for (const auto& r : rows)
    if (b[r[0]] == X && b[r[1]] == X && b[r[2]] == 0) return r[2];
  return -1;
}

// A pair of X's at the two ends of a line whose middle cell is empty.
bool HasGappedPair(const Board& b) {
  static const int gaps[8][3] = {{0, 2, 1}, {3, 5, 4}, {6, 8, 7}, {0, 6, 3},
                                 {1, 7, 4}, {2, 8, 5}, {0, 8, 4}, {2, 6, 4}};
  for (const auto& g : gaps)
    if (b[g[0]] == X && b[g[1]] == X && b[g[2]] == 0) return true;
  return false;
}

TEST(Opponent, TheReachableBoardsAreTheWholeGame) {
  const Reachable& r = AllReachable();
  // Every empty-board opening and many mid-game boards with either side to move.
  EXPECT_TRUE(r.computerToMove.count(Board{}));
  EXPECT_GT(r.computerToMove.size(), 1000u);
  EXPECT_GT(r.finished.size(), 500u);
}

// The computer's cell choice on every reachable board: a rule target when
// the first applicable rule row says so, otherwise whatever empty cell the
// random draw lands on, after any number of draws onto taken cells.
TEST(Opponent, ChoosesTheFirstRuleTargetOrTheDrawnEmptyCellOnEveryReachableBoard) {
  int gappedOnly = 0;
  for (const Board& b : AllReachable().computerToMove) {
    int rule = FirstRule(b);
    EXPECT_EQ(TrisController::RuleTarget(b), rule);
    if (rule >= 0) {
      EXPECT_EQ(b[rule], 0);
      EXPECT_EQ(TrisController::ChooseCell(b, [] { return 99; }), rule) << "no draw needed";
      continue;
    }
    // No rule: a gapped pair is left alone; the cell is the draw's.
    gappedOnly += HasGappedPair(b);
    std::vector<int> taken;
    for (int i = 0; i < 9; ++i)
      if (b[i] != 0) taken.push_back(i);
    for (int e = 0; e < 9; ++e) {
      if (b[e] != 0) continue;
      std::vector<int> script = taken;  // every taken cell drawn first, then e
      script.push_back(e);
      size_t next = 0;
      int cell = TrisController::ChooseCell(b, [&] { return script.at(next++); });
      EXPECT_EQ(cell, e);
      EXPECT_EQ(next, script.size());
    }
  }
  EXPECT_GT(gappedOnly, 0) << "boards where only a gapped pair exists were covered";
}

// The controller itself on every reachable board: one O onto an empty cell
// (the rule's when one applies), nothing on a won or full board, and the
// engine's random draw always ends.
TEST(Opponent, TheControllerMovesOnceOntoAnEmptyCellAndNeverOnAFinishedBoard) {
  engine::testing::Harness h;
  testing::TrisFixture f;
  f.Build(h.engine(), 1);
  TrisController& c = f.board();
  int longestDraw = 0;
  auto reset = [&] {
    engine::Tween::KillAll();
    c.StopAllRoutines();
    c.Ripeti();
    h.Frame();  // the killed fades are dropped
    f.drawsMade = 0;
  };

  for (const Board& b : AllReachable().computerToMove) {
    reset();
    c.matrice = b;
    c.RoundOpponent();
    longestDraw = std::max(longestDraw, f.drawsMade);
    // The cell moved to is the one whose O is fading in (a draw may have
    // cleared the board already).
    std::vector<int> fading;
    for (int i = 0; i < 9; ++i)
      if (engine::Tween::IsTweening(c.oObj[i]->GetComponent<engine::Image>())) fading.push_back(i);
    ASSERT_EQ(fading.size(), 1u);
    int where = fading[0];
    EXPECT_EQ(b[where], 0) << "moved onto a taken cell";
    int rule = FirstRule(b);
    if (rule >= 0) {
      EXPECT_EQ(where, rule);
      EXPECT_EQ(f.drawsMade, 0);
    }
    Board after = b;
    after[where] = O;
    bool drawn = !Finished(b) && Finished(after) && TrisController::FindLine(after).line < 0;
    EXPECT_EQ(c.matrice, drawn ? Board{} : after);
    EXPECT_TRUE(c.tuoTurno);
    EXPECT_EQ(c.cantTouch, !drawn) << "the O's fade blocks taps until a draw's reset";
    EXPECT_EQ(c._vinto, TrisController::FindLine(after).line >= 0);
  }
  EXPECT_LT(longestDraw, 200) << "the random draw ends";

  for (const Board& b : AllReachable().finished) {
    reset();
    c.matrice = b;
    c._vinto = TrisController::FindLine(b).line >= 0;  // as the win test leaves a won board
    c.RoundOpponent();
    EXPECT_EQ(c.matrice, b);
    EXPECT_EQ(f.drawsMade, 0);
  }
}

}  // namespace
}  // namespace toys
