#pragma once
// The rules of the block puzzle over a plain grid of cell states: where a shape lands, which
// rows and columns a move completes, what it scores, when bombs drop and whether any offered
// shape still fits. The behaviours read the board into this model and apply what it decides.
#include <span>
#include <vector>

#include "games/blockpuzzle/data/shapes.h"

namespace blockpuzzle {

struct CellState {
  bool isFilled = false;
  int blockID = -1;
  bool isBomb = false;
  int bombCounter = 0;
  bool operator==(const CellState&) const = default;
};

inline constexpr int kPointsPerBlock = 10;
inline constexpr int kBombStartCounter = 9;
inline constexpr int kRescueBombBoost = 4;
inline constexpr int kTimeRescueSeconds = 30;
inline constexpr int kSecondsPerClearedLine = 5;

struct CompletedLines {
  std::vector<int> rows;     // in the order the move first touched them
  std::vector<int> columns;  // likewise
  int count() const { return static_cast<int>(rows.size() + columns.size()); }
};

class BoardModel {
 public:
  BoardModel(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool Contains(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }
  int Index(int row, int column) const { return row * columns_ + column; }
  int RowOf(int index) const { return index / columns_; }
  int ColumnOf(int index) const { return index % columns_; }
  CellState& at(int row, int column) { return cells_[Index(row, column)]; }
  const CellState& at(int row, int column) const { return cells_[Index(row, column)]; }
  CellState& cell(int index) { return cells_[index]; }
  const CellState& cell(int index) const { return cells_[index]; }
  int size() const { return static_cast<int>(cells_.size()); }

  // The cells (row-major indices, in the shape's cell order) that the shape fills with its
  // anchor on (row, column); empty when any of them is off the board or filled.
  std::vector<int> Targets(const ShapeLayout& shape, int row, int column) const;
  // Whether the shape fits with its anchor on (row, column). A missing shape, or one without
  // cells, fits anywhere.
  bool CheckShapeCanPlace(int row, int column, const ShapeLayout* shape) const;
  // Whether any offered shape fits on any empty cell.
  bool CanExistingBlocksPlaced(std::span<const ShapeLayout* const> shapes) const;

  bool RowFull(int row) const;
  bool ColumnFull(int column) const;
  // The full rows and columns among those the placed cells touch, all tested before any clear.
  CompletedLines FindCompletedLines(std::span<const int> placed) const;
  std::vector<int> RowCells(int row) const;        // left to right
  std::vector<int> ColumnCells(int column) const;  // top to bottom

  // Fills the targets with the shape's id; returns them (empty, board unchanged, when the
  // shape does not fit).
  std::vector<int> Place(const ShapeLayout& shape, int row, int column);
  // Empties every cell of the lines (bombs included).
  void Clear(const CompletedLines& lines);

  // Row-major bomb cells.
  std::vector<int> Bombs() const;
  // Rows that may take a new bomb: at least one filled and at least two empty cells.
  bool CheckRowForBombPlace(int row) const;

 private:
  int rows_, columns_;
  std::vector<CellState> cells_;
};

// Points of a move that placed `placed` cells and completed `lines` lines.
int MovePoints(int placed, int lines);
// Which line-clear sound (1 to 4) goes with `lines` completed lines; 0 for none.
int LineClearSound(int lines);
// Whether a new bomb drops after move number `moves`.
bool BombDueAfterMove(int moves);
// The first of the three middle rows or columns that the out-of-moves rescue clears.
int RescueFirstLine(int count);
// The lines of the out-of-moves rescue: the three middle rows and columns, whole.
CompletedLines RescueLines(const BoardModel& board);
// The bomb rescue: counters at 1 or below gain 4, then every bomb loses 1.
void ApplyBombRescue(BoardModel& board);

}  // namespace blockpuzzle
