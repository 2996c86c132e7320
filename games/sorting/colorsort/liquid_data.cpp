/*
 * Groups level columns into layer seeds, with LiquidDataMap applying GetLiquidDatas to each
 * column.
 */
#include "games/sorting/colorsort/liquid_data.h"

namespace GameColorSort {

std::vector<LiquidData> GetLiquidDatas(const LevelColumnColorSort& column) {
  std::vector<LiquidData> out;
  for (int value : column) {
    // Only the last layer is compared, so a colour that returns later starts a new one: [0, 1, 0]
    // gives three layers.
    if (!out.empty() && out.back().groupId == value)
      out.back().value += 1;
    else
      out.push_back({value, 1});
  }
  return out;
}

std::vector<std::vector<LiquidData>> LiquidDataMap(const LevelColorSort& level) {
  std::vector<std::vector<LiquidData>> out;
  out.reserve(level.map.size());
  for (const LevelColumnColorSort& column : level.map) out.push_back(GetLiquidDatas(column));
  return out;
}

}  // namespace GameColorSort
