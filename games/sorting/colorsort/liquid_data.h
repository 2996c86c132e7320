#pragma once
// The liquid game's reading of a level: every run of equal neighbouring
// values in a column is one layer of that colour group, as many units high
// as the run is long.
#include <vector>

#include "games/sorting/kit/color_sort_kit.h"

namespace GameColorSort {

// The seed of one layer.
struct LiquidData {
  int groupId = 0;
  float value = 0;  // units
  bool operator==(const LiquidData&) const = default;
};

// The layers of one column, bottom first: [2, 2, 0, 1] gives {2, 2}, {0, 1},
// {1, 1}; an empty column gives none (an empty tube).
std::vector<LiquidData> GetLiquidDatas(const LevelColumnColorSort& column);

// The layers of every column of a level, in column order.
std::vector<std::vector<LiquidData>> LiquidDataMap(const LevelColorSort& level);

}  // namespace GameColorSort
