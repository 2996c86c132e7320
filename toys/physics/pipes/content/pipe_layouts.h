#pragma once
// The pipe puzzle's authored layouts: four grids of 4 x 4 pieces (rows from
// the top), water entering the left column at the source row from the left
// and leaving the right column at the drain row to the right. Each piece
// lists its kind and the variant that joins; a kind's variants are its
// distinct orientations, each with its open sides.
#include <array>
#include <vector>

namespace toys::pipes::content {

enum Side : unsigned { kNorth = 1, kEast = 2, kSouth = 4, kWest = 8 };
enum class Kind { Straight, Elbow, Cross };

// The open sides of each variant of `kind`, in the order a press cycles them:
// a straight piece two, an elbow four, a cross one.
inline const std::vector<unsigned>& Variants(Kind kind) {
  static const std::vector<unsigned> kStraight{kNorth | kSouth, kEast | kWest};
  static const std::vector<unsigned> kElbow{kNorth | kEast, kEast | kSouth, kSouth | kWest,
                                            kWest | kNorth};
  static const std::vector<unsigned> kCross{kNorth | kEast | kSouth | kWest};
  return kind == Kind::Straight ? kStraight : kind == Kind::Elbow ? kElbow : kCross;
}

struct PieceDef {
  Kind kind;
  int correct;  // the variant that joins
};

inline constexpr int kCols = 4;
inline constexpr int kRows = 4;

struct LayoutDef {
  int sourceRow;  // counted from the top
  int drainRow;
  std::array<PieceDef, kCols * kRows> pieces;  // row by row, from the top
};

inline constexpr Kind S = Kind::Straight;
inline constexpr Kind E = Kind::Elbow;

inline const std::array<LayoutDef, 4>& Layouts() {
  static const std::array<LayoutDef, 4> kLayouts{{
      {.sourceRow = 3,
       .drainRow = 1,
       .pieces = {{{E, 1}, {S, 1}, {S, 1}, {E, 2},  //
                   {E, 0}, {S, 1}, {E, 2}, {E, 0},  //
                   {E, 1}, {E, 2}, {E, 0}, {E, 2},  //
                   {E, 3}, {E, 0}, {S, 1}, {E, 3}}}},
      {.sourceRow = 1,
       .drainRow = 1,
       .pieces = {{{E, 1}, {E, 2}, {E, 1}, {E, 2},  //
                   {E, 3}, {S, 0}, {S, 0}, {E, 0},  //
                   {E, 1}, {E, 3}, {E, 0}, {E, 2},  //
                   {E, 0}, {S, 1}, {S, 1}, {E, 3}}}},
      {.sourceRow = 2,
       .drainRow = 0,
       .pieces = {{{E, 1}, {S, 1}, {E, 2}, {E, 1},  //
                   {E, 0}, {E, 2}, {S, 0}, {S, 0},  //
                   {E, 2}, {S, 0}, {S, 0}, {S, 0},  //
                   {E, 0}, {E, 3}, {E, 0}, {E, 3}}}},
      {.sourceRow = 0,
       .drainRow = 0,
       .pieces = {{{E, 2}, {E, 1}, {S, 1}, {S, 1},  //
                   {S, 0}, {S, 0}, {E, 1}, {E, 2},  //
                   {S, 0}, {E, 0}, {E, 3}, {S, 0},  //
                   {E, 0}, {S, 1}, {S, 1}, {E, 3}}}},
  }};
  return kLayouts;
}

}  // namespace toys::pipes::content
