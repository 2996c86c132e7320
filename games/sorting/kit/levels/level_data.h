#pragma once
// Plain records of the sorting games' level files: a file holds one
// LevelGroup, a level lists its tubes, a tube lists its group ids bottom first.
#include <vector>

namespace sortlevels {

// One tube: group ids from the bottom up. Ball sort reads every value as one
// ball; colour sort reads every run of equal neighbours as one liquid layer.
struct LevelColumn {
  std::vector<int> values;

  auto begin() const { return values.begin(); }
  auto end() const { return values.end(); }
  bool operator==(const LevelColumn&) const = default;
};

// One level: its number (1 for the first level of a file) and its tubes in
// layout order. The empty level (no 0, no tubes) answers failed lookups.
struct Level {
  int no = 0;
  std::vector<LevelColumn> map;

  bool operator==(const Level&) const = default;
};

// The levels of one mode in play order; levels[i].no == i + 1 after reading.
struct LevelGroup {
  std::vector<Level> levels;

  auto begin() const { return levels.begin(); }
  auto end() const { return levels.end(); }
  bool operator==(const LevelGroup&) const = default;
};

}  // namespace sortlevels
