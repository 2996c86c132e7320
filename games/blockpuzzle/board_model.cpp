/*
 * Decides the game's rules on a row-major array of cell states, with no link to scene objects.
 * Targets is the base of placement: both the fit test and Place rely on it. A move goes through
 * Place, whose returned indices feed FindCompletedLines, and the lines found there are what Clear
 * empties. Points, bomb timing and the rescue lines are plain functions of counts.
 */
#include "games/blockpuzzle/board_model.h"

#include <algorithm>

namespace blockpuzzle {

// Negative sizes become 0. The cell count uses the already clamped members, which works because
// they are declared before cells_.
BoardModel::BoardModel(int rows, int columns)
    : rows_(std::max(0, rows)), columns_(std::max(0, columns)), cells_(rows_ * columns_) {}

std::vector<int> BoardModel::Targets(const ShapeLayout& shape, int row, int column) const {
  std::vector<int> out;
  out.reserve(shape.ShapeBlocks.size());
  for (const ShapeBlock& b : shape.ShapeBlocks) {
    // Shifts the shape so that its offset cell lands on the given cell. With offset (0,1), shape
    // cell (1,0) placed at (4,4) goes to (5,3).
    int r = row + b.rowID - shape.startOffsetX();
    int c = column + b.columnID - shape.startOffsetY();
    // Contains has to be tested first, since at() does no range check.
    if (!Contains(r, c) || at(r, c).isFilled) return {};
    int index = Index(r, c);
    // Two shape cells on the same spot count once, so the result can be shorter than the shape's
    // list.
    if (std::find(out.begin(), out.end(), index) == out.end()) out.push_back(index);
  }
  return out;
}

bool BoardModel::CheckShapeCanPlace(int row, int column, const ShapeLayout* shape) const {
  // Needed because Targets returns an empty list for a shape without cells too, which would
  // otherwise read as "does not fit".
  if (!shape || shape->ShapeBlocks.empty()) return true;
  return !Targets(*shape, row, column).empty();
}

// False for a full board or an empty list of shapes. A null shape gives true as soon as one cell
// is free.
bool BoardModel::CanExistingBlocksPlaced(std::span<const ShapeLayout* const> shapes) const {
  for (int i = 0; i < size(); ++i) {
    if (cells_[i].isFilled) continue;
    for (const ShapeLayout* shape : shapes)
      if (CheckShapeCanPlace(RowOf(i), ColumnOf(i), shape)) return true;
  }
  return false;
}

bool BoardModel::RowFull(int row) const {
  for (int c = 0; c < columns_; ++c)
    if (!at(row, c).isFilled) return false;
  // A board without columns has no full rows, although the loop found no empty cell.
  return columns_ > 0;
}

bool BoardModel::ColumnFull(int column) const {
  for (int r = 0; r < rows_; ++r)
    if (!at(r, column).isFilled) return false;
  return rows_ > 0;
}

// Three cells side by side in one row lead to one row and three columns being tested. Indices off
// the board are ignored.
CompletedLines BoardModel::FindCompletedLines(std::span<const int> placed) const {
  std::vector<int> rows, columns;
  for (int index : placed) {
    if (index < 0 || index >= size()) continue;
    int r = RowOf(index), c = ColumnOf(index);
    if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    if (std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
  }
  CompletedLines out;
  for (int r : rows)
    if (RowFull(r)) out.rows.push_back(r);
  for (int c : columns)
    if (ColumnFull(c)) out.columns.push_back(c);
  return out;
}

std::vector<int> BoardModel::RowCells(int row) const {
  std::vector<int> out;
  if (row < 0 || row >= rows_) return out;
  for (int c = 0; c < columns_; ++c) out.push_back(Index(row, c));
  return out;
}

std::vector<int> BoardModel::ColumnCells(int column) const {
  std::vector<int> out;
  if (column < 0 || column >= columns_) return out;
  for (int r = 0; r < rows_; ++r) out.push_back(Index(r, column));
  return out;
}

std::vector<int> BoardModel::Place(const ShapeLayout& shape, int row, int column) {
  std::vector<int> targets = Targets(shape, row, column);
  for (int index : targets) {
    cells_[index].isFilled = true;
    cells_[index].blockID = shape.ShapeID;
  }
  return targets;
}

void BoardModel::Clear(const CompletedLines& lines) {
  // A cell where a row and a column cross is reset twice, which does no harm.
  auto clear = [this](int index) { cells_[index] = CellState{}; };
  for (int r : lines.rows)
    for (int index : RowCells(r)) clear(index);
  for (int c : lines.columns)
    for (int index : ColumnCells(c)) clear(index);
}

std::vector<int> BoardModel::Bombs() const {
  std::vector<int> out;
  for (int i = 0; i < size(); ++i)
    if (cells_[i].isBomb) out.push_back(i);
  return out;
}

bool BoardModel::CheckRowForBombPlace(int row) const {
  int filled = 0, empty = 0;
  for (int c = 0; c < columns_; ++c) (at(row, c).isFilled ? filled : empty)++;
  return filled >= 1 && empty > 1;
}

// Placing 4 cells and completing 2 lines gives 40 + 300 = 340; with 5 lines it is 40 + 1500 =
// 1540.
int MovePoints(int placed, int lines) {
  int base = kPointsPerBlock * placed;
  switch (lines) {
    case 0:
      return base;
    case 1:
      return base + 100;
    case 2:
      return base + 300;
    case 3:
      return base + 600;
    case 4:
      return base + 1000;
    default:
      return base + 300 * lines;
  }
}

int LineClearSound(int lines) { return lines <= 0 ? 0 : std::min(lines, 4); }

// Bombs come closer together as the game goes on: after moves 5 and 10, then 14, 18, 22, 26 and
// 30, then every third move from 33 to 48, then every even move from 50.
bool BombDueAfterMove(int m) {
  if (m <= 0) return false;
  if (m <= 10) return m % 5 == 0;
  if (m <= 30) return m % 4 == 2;
  if (m <= 48) return (m - 30) % 3 == 0;
  return m % 2 == 0;
}

int RescueFirstLine(int count) { return static_cast<int>(count * 0.5 - 1.5); }

CompletedLines RescueLines(const BoardModel& board) {
  CompletedLines out;
  int r0 = RescueFirstLine(board.rows()), c0 = RescueFirstLine(board.columns());
  for (int i = 0; i < 3; ++i) {
    if (r0 + i >= 0 && r0 + i < board.rows()) out.rows.push_back(r0 + i);
    if (c0 + i >= 0 && c0 + i < board.columns()) out.columns.push_back(c0 + i);
  }
  return out;
}

void ApplyBombRescue(BoardModel& board) {
  for (int index : board.Bombs()) {
    CellState& cell = board.cell(index);
    // A counter of 0 ends at 3 and one of 1 at 4, while 2 gets no boost and drops to 1.
    if (cell.bombCounter <= 1) cell.bombCounter += kRescueBombBoost;
    cell.bombCounter -= 1;
  }
}

}  // namespace blockpuzzle
