/*
 * Tests the board rules, scoring, bombs, rescue and shape bag directly on the model, with no scene
 * or engine running. Boards are drawn as strings and shapes are lists of row and column offsets. A
 * move goes through Place, which gives the filled cell indices, then FindCompletedLines on those
 * indices, then scoring from the cell and line counts, and last Clear. The random parts use fixed
 * seeds, so each run repeats exactly.
 */
#include "games/blockpuzzle/board_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/data/shuffle.h"

namespace blockpuzzle {
namespace {

// Cells are {row, column} pairs. The first is the anchor, the one that lands on the board cell
// passed to Place or Targets, so their order matters.
ShapeLayout Shape(int id, std::vector<ShapeBlock> cells) {
  ShapeLayout s;
  s.ShapeID = id;
  s.ShapeBlocks = std::move(cells);
  return s;
}

// A board from rows of '.' (empty), '#' (filled) and 'B' (bomb).
BoardModel Board(const std::vector<std::string>& rows) {
  // The width comes from the first string, so every row must be at least that long and there must
  // be at least one row.
  BoardModel b(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int r = 0; r < b.rows(); ++r)
    for (int c = 0; c < b.columns(); ++c) {
      char ch = rows[r][c];
      if (ch == '.') continue;
      // A '#' becomes {true, 0, false, 0} and a 'B' becomes {true, -1, true, 5}, a bomb with its
      // counter at 5. Both are filled.
      b.at(r, c) = {true, ch == 'B' ? -1 : 0, ch == 'B', ch == 'B' ? 5 : 0};
    }
  return b;
}

const ShapeLayout kDot = Shape(0, {{0, 0}});
const ShapeLayout kRow3 = Shape(3, {{0, 0}, {0, 1}, {0, 2}});
const ShapeLayout kSquare2 = Shape(9, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
const ShapeLayout kSquare3 =
    Shape(10, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}});
const ShapeLayout kBlock2x3 = Shape(30, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}});
// A corner whose anchor is its bottom-left cell.
const ShapeLayout kCornerUp = Shape(14, {{1, 0}, {1, 1}, {0, 1}});

struct PlacementCase {
  const char* name;
  std::vector<std::string> board;
  const ShapeLayout* shape;
  int row, column;
  std::vector<int> rows, columns;  // completed lines
  // Ten for each placed cell plus a bonus for the lines: 100 for one, 300 for two, and 300 for
  // each of five or six. Four cells and two lines give 40 + 300 = 340.
  int points;
  // The number of the line-clear sound: 0 without a line, 1 for one, 2 for two and 4 for five or
  // six.
  int sound;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, ClearsTheCompletedLinesAndScores) {
  const PlacementCase& c = GetParam();
  BoardModel board = Board(c.board);
  std::vector<int> placed = board.Place(*c.shape, c.row, c.column);
  // One index must come back for each cell of the shape; otherwise the case stops here, as the
  // line search and the score both depend on this list.
  ASSERT_EQ(placed.size(), c.shape->ShapeBlocks.size());
  // Rows and columns are both found before anything is cleared, so a cell shared by a row and a
  // column counts for both.
  CompletedLines lines = board.FindCompletedLines(placed);
  EXPECT_EQ(lines.rows, c.rows);
  EXPECT_EQ(lines.columns, c.columns);
  int n = static_cast<int>(placed.size());
  EXPECT_EQ(MovePoints(n, lines.count()), c.points);
  EXPECT_EQ(LineClearSound(lines.count()), c.sound);
  board.Clear(lines);
  // A cleared row only has to be no longer full, while each cell of a cleared column has to be
  // empty.
  for (int r : c.rows) EXPECT_FALSE(board.RowFull(r));
  for (int col : c.columns)
    for (int r = 0; r < board.rows(); ++r) EXPECT_FALSE(board.at(r, col).isFilled);
}

// In RowAndColumnShareACell the dot at (0,3) completes row 0 and column 3 together: 10 + 300 =
// 310. In AnchorBelowItsTopRow the corner on (1,1) also fills (1,2) and (0,2), completing row 1
// and column 2. In NineCellsSixLines the square fills the empty lower-left corner, which completes
// three rows and three columns: 90 + 6 * 300 = 1890.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlacementCase{"NoLine", {"....", "....", "....", "...."}, &kRow3, 0, 0, {}, {}, 30, 0},
        PlacementCase{
            "OneRowOfThree", {"#...", "....", "....", "...."}, &kRow3, 0, 1, {0}, {}, 130, 1},
        PlacementCase{"TwoRowsWithFourCells",
                      {"##..", "##..", "....", "...."},
                      &kSquare2,
                      0,
                      2,
                      {0, 1},
                      {},
                      340,
                      2},
        PlacementCase{"RowAndColumnShareACell",
                      {"###.", "...#", "...#", "...#"},
                      &kDot,
                      0,
                      3,
                      {0},
                      {3},
                      310,
                      2},
        PlacementCase{"BombsCountAsFilled",
                      {"B#..", "....", "....", "...."},
                      &kSquare2,
                      0,
                      2,
                      {0},
                      {},
                      140,
                      1},
        PlacementCase{"AnchorBelowItsTopRow",
                      {"...", "#..", "..#", "..#"},
                      &kCornerUp,
                      1,
                      1,
                      {1},
                      {2},
                      330,
                      2},
        PlacementCase{"NineCellsSixLines",
                      {"###...", "###...", "###...", "...###", "...###", "...###"},
                      &kSquare3,
                      3,
                      0,
                      {3, 4, 5},
                      {0, 1, 2},
                      1890,
                      4},
        PlacementCase{"FiveLinesScoreThreeHundredEach",
                      {"###..", "###..", "###..", "...##", "...##"},
                      &kBlock2x3,
                      3,
                      0,
                      {3, 4},
                      {0, 1, 2},
                      1560,
                      4}),
    [](const auto& info) { return std::string(info.param.name); });

// The third cell {0, 1} lies one row above and one column right of the anchor {1, 0}, so from
// (2,1) it lands on (1,2). The indices come back in the order of the shape's cells.
TEST(BoardModel, TargetsKeepTheirOffsetFromTheAnchor) {
  BoardModel board(4, 4);
  // Anchor (1, 0) of the corner on (2, 1): cells (2,1), (2,2), (1,2).
  EXPECT_EQ(board.Targets(kCornerUp, 2, 1),
            (std::vector<int>{board.Index(2, 1), board.Index(2, 2), board.Index(1, 2)}));
  // Off the board at the top or on a filled cell: refused.
  EXPECT_TRUE(board.Targets(kCornerUp, 0, 3).empty());
  // Only the last of the three targets is blocked, which shows that one filled cell refuses the
  // whole shape.
  board.at(1, 2).isFilled = true;
  EXPECT_TRUE(board.Targets(kCornerUp, 2, 1).empty());
}

// The answer is true as soon as one of the offered shapes fits somewhere. The first board has only
// single holes lying diagonally, so neither the row of three nor the square fits, but adding the
// dot changes the answer.
TEST(BoardModel, OutOfMovesTest) {
  struct Case {
    std::vector<std::string> board;
    std::vector<const ShapeLayout*> shapes;
    bool fits;
  };
  const Case cases[] = {
      {{"##.#", "#.##", "##.#", "#.##"}, {&kRow3, &kSquare2}, false},
      {{"##.#", "#.##", "##.#", "#.##"}, {&kRow3, &kSquare2, &kDot}, true},
      {{"#...", "####", "####", "####"}, {&kRow3}, true},
      {{"#..#", "####", "####", "####"}, {&kRow3}, false},
      {{"####", "####", "####", "####"}, {&kDot}, false},
      // A missing shape fits anywhere (but only on an empty cell).
      {{"###.", "####", "####", "####"}, {nullptr}, true},
      {{"####", "####", "####", "####"}, {nullptr}, false},
  };
  for (const Case& c : cases) {
    BoardModel board = Board(c.board);
    EXPECT_EQ(board.CanExistingBlocksPlaced(c.shapes), c.fits) << c.board[0] << "/" << c.board[1];
  }
}

// The gap between bombs shrinks as the game goes on: every 5 moves up to 10, every 4 up to 30,
// every 3 up to 48, then every 2. Move 0 brings none.
TEST(BoardModel, BombScheduleAfterEachMove) {
  std::vector<int> due;
  for (int m = 0; m <= 60; ++m)
    if (BombDueAfterMove(m)) due.push_back(m);
  EXPECT_EQ(due, (std::vector<int>{5, 10, 14, 18, 22, 26, 30, 33, 36, 39, 42, 45, 48, 50, 52, 54,
                                   56, 58, 60}));
}

// Row 1 fails with a single empty cell and row 2 because nothing in it is filled. Row 3 passes
// although its two empty cells are not next to each other.
TEST(BoardModel, BombRowsNeedOneFilledAndTwoEmptyCells) {
  BoardModel board = Board({"#...", "##.#", "....", "#.#."});
  EXPECT_TRUE(board.CheckRowForBombPlace(0));
  EXPECT_FALSE(board.CheckRowForBombPlace(1));
  EXPECT_FALSE(board.CheckRowForBombPlace(2));
  EXPECT_TRUE(board.CheckRowForBombPlace(3));
}

// When the size is even the three lines cannot be centred, and the block sits nearer the start:
// size 8 clears 2 to 4 and size 10 clears 3 to 5. Six lines with no placed cell score 6 * 300 =
// 1800.
TEST(BoardModel, RescueClearsTheThreeMiddleRowsAndColumns) {
  for (auto [size, first] : {std::pair{8, 2}, std::pair{9, 3}, std::pair{10, 3}}) {
    BoardModel board(size, size);
    CompletedLines lines = RescueLines(board);
    EXPECT_EQ(lines.rows, (std::vector<int>{first, first + 1, first + 2})) << size;
    EXPECT_EQ(lines.columns, lines.rows);
    EXPECT_EQ(MovePoints(0, lines.count()), 1800);
  }
}

// Counters 0 and 1 rise by 3, while 2 and 6 drop by 1. The values 1 and 2 pin the border between
// the two treatments.
TEST(BoardModel, BombRescueLiftsTheLowCounters) {
  BoardModel board(1, 4);
  int counters[] = {0, 1, 2, 6};
  for (int c = 0; c < 4; ++c) board.at(0, c) = {true, -1, true, counters[c]};
  ApplyBombRescue(board);
  std::vector<int> after;
  for (int c = 0; c < 4; ++c) after.push_back(board.at(0, c).bombCounter);
  EXPECT_EQ(after, (std::vector<int>{3, 4, 1, 5}));
}

TEST(ShapeBag, TheShuffleReplaysWithTheSeedAndCoversEveryShape) {
  std::optional<ShapeCatalog> catalog = LoadShapeCatalog();
  ASSERT_TRUE(catalog);
  for (GameModeBlockPuzzle mode : kAllModes) {
    const std::vector<ShapeBlockSpawn>& list = catalog->ActiveList(mode);
    ShapeBag a(list), b(list), c(list);
    // Two sources share a seed and must give the same order; the third differs and must give
    // another.
    engine::RandomSource ra(42), rb(42), rc(43);
    a.Rebuild(ra);
    b.Rebuild(rb);
    c.Rebuild(rc);
    EXPECT_EQ(a.pool(), b.pool());
    EXPECT_NE(a.pool(), c.pool());
    // Every entry as many times as its weight, and nothing else.
    std::map<int, int> counts;
    for (int id : a.pool()) counts[id]++;
    std::map<int, int> weights;
    // Weights are summed by shape, since a list may name the same BlockID more than once.
    for (const ShapeBlockSpawn& s : list) weights[s.BlockID] += s.spawnProbability;
    // A shape with no weight never enters the bag and so has no entry in counts; keeping its zero
    // here would make the maps differ.
    std::erase_if(weights, [](auto& kv) { return kv.second < 1; });
    EXPECT_EQ(counts, weights) << ModeName(mode);
    // Draws empty the bag in its order, then it is built again.
    std::vector<int> order = a.pool();
    std::vector<int> drawn;
    for (size_t i = 0; i < order.size(); ++i) drawn.push_back(a.Draw(ra));
    EXPECT_EQ(drawn, order);
    EXPECT_TRUE(a.pool().empty());
    // Drawing from the empty bag rebuilds it and then takes one entry, hence one fewer than a full
    // bag.
    a.Draw(ra);
    EXPECT_EQ(a.pool().size(), order.size() - 1);
  }
}

// Each round starts again from {1, 2}, so a 2 in front means a swap. The tolerance accepts 900 to
// 1100 swaps out of 2000, which a shuffle that always or never swaps would miss.
TEST(Shuffle, TwoItemsSwapAboutHalfTheTime) {
  engine::RandomSource random(7);
  int swapped = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> v{1, 2};
    Shuffle(std::span<int>(v), random);
    swapped += v[0] == 2;
  }
  EXPECT_NEAR(swapped / 2000.0, 0.5, 0.05);
}

}  // namespace
}  // namespace blockpuzzle
