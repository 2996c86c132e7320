// The block puzzle's heavy steps: whether any offered shape still fits (run after every refill)
// and a whole placement with its line clears, on the plain board model and through the
// running game's cells.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/press.h"
#include "games/blockpuzzle/board_model.h"
#include "games/blockpuzzle/content/tilewick_scene.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/gameplay.h"

namespace {

using namespace blockpuzzle;

ShapeLayout Layout(std::vector<ShapeBlock> cells) {
  ShapeLayout s;
  s.ShapeBlocks = std::move(cells);
  return s;
}

// A 3 x 3 square, a 1 x 5 bar and a 5 x 1 bar: the largest common shapes.
std::vector<ShapeLayout> BigShapes() {
  std::vector<ShapeBlock> square, row, column;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) square.push_back({r, c});
  for (int i = 0; i < 5; ++i) row.push_back({0, i}), column.push_back({i, 0});
  return {Layout(square), Layout(row), Layout(column)};
}

// Boards of `size` x `size`: kind 0 full; 1 near full (every other cell of every third row
// empty: many empty cells, nothing big fits, the whole scan runs); 2 near full with a 3 x 3
// hole in the last corner (the square fits only at the very end of the scan).
BoardModel MakeBoard(int size, int kind) {
  BoardModel b(size, size);
  for (int i = 0; i < b.size(); ++i) b.cell(i) = {true, 1, false, 0};
  if (kind == 1) {
    for (int r = 0; r < size; r += 3)
      for (int c = 0; c < size; c += 2) b.at(r, c) = {};
  } else if (kind == 2) {
    for (int r = 0; r < size; r += 3)
      for (int c = 0; c < size; c += 2) b.at(r, c) = {};
    for (int r = size - 3; r < size; ++r)
      for (int c = size - 3; c < size; ++c) b.at(r, c) = {};
  }
  return b;
}

void BM_CanAnyShapeBePlaced(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  BoardModel board = MakeBoard(size, kind);
  std::vector<ShapeLayout> shapes = BigShapes();
  std::vector<const ShapeLayout*> offered;
  for (const ShapeLayout& s : shapes) offered.push_back(&s);
  bool expected = kind == 2;
  for (auto _ : state) {
    bool fits = board.CanExistingBlocksPlaced(offered);
    if (fits != expected) state.SkipWithError("unexpected fit result");
    benchmark::DoNotOptimize(fits);
  }
  state.SetLabel(kind == 0 ? "full" : kind == 1 ? "near full, none fits" : "fits at the end");
}
BENCHMARK(BM_CanAnyShapeBePlaced)->ArgsProduct({{8, 10}, {0, 1, 2}});

// One move that completes three rows and three columns: place a 3 x 3 square into the
// matching hole, find the full lines, score them and clear them.
void BM_PlacementWithClears(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  BoardModel full(size, size);
  for (int i = 0; i < full.size(); ++i) full.cell(i) = {true, 1, false, 0};
  for (int r = 3; r < 6; ++r)
    for (int c = 3; c < 6; ++c) full.at(r, c) = {};
  const ShapeLayout square = BigShapes()[0];
  int points = 0;
  for (auto _ : state) {
    BoardModel b = full;
    std::vector<int> placed = b.Place(square, 3, 3);
    CompletedLines lines = b.FindCompletedLines(placed);
    points = MovePoints(static_cast<int>(placed.size()), lines.count());
    b.Clear(lines);
    benchmark::DoNotOptimize(b);
  }
  if (points != 90 + 1800) state.SkipWithError("unexpected points");
}
BENCHMARK(BM_PlacementWithClears)->Arg(8)->Arg(10);

// The same fit test through the running game: the board is read from its 64 cells first.
void BM_GameFitTestOnNearFullBoard(benchmark::State& state) {
  engine::testing::HarnessOptions o;
  o.build_list = {{content::kTilewickSceneName, content::BuildTilewickScene}};
  engine::testing::Harness h(o);
  engine::testing::SetPressFunction([](engine::Engine& e, const std::string& name) {
    return engine::PressButtonByName(e, name);
  });
  h.Boot();
  engine::Prefs::SetInt("isBasicHelpShown", 1);
  h.Advance(0.3);
  h.Press("btn-classic");
  h.Advance(0.8);
  auto* game = GamePlayBlockPuzzle::Instance();
  BoardModel near = MakeBoard(8, 1);
  for (int i = 0; i < near.size(); ++i)
    if (near.cell(i).isFilled) game->blockGrid[i]->SetBlockImage(nullptr, 1);
  std::vector<ShapeInfoBlockPuzzle*> offered;
  for (auto& c : BlockShapeSpawner::Instance()->ShapeContainers)
    offered.push_back(BlockShapeSpawner::ShapeIn(c.get()));
  for (auto _ : state) benchmark::DoNotOptimize(game->CanExistingBlocksPlaced(offered));
}
BENCHMARK(BM_GameFitTestOnNearFullBoard);

}  // namespace

BENCHMARK_MAIN();
