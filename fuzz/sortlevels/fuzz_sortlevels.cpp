// Feeds arbitrary bytes to the sorting games' level reader. Whatever comes in,
// the reader must return, and every level it returns must be playable and
// numbered by its position.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"
#include "games/sorting/kit/levels/level_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keep the console quiet: every line is below a level above Error.
  static const bool quiet = [] {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(4));
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const sortlevels::LevelRules& rules :
       {sortlevels::kBallSortRules, sortlevels::LevelRules{3, 2, 6}}) {
    sortlevels::LevelReadResult r = sortlevels::ReadLevelText(text, "fuzz", rules);
    int position = 0;
    for (const sortlevels::Level& level : r.group) {
      if (level.no != ++position) __builtin_trap();
      if (!sortlevels::CheckLevel(level, rules).empty()) __builtin_trap();
    }
    if (!r.readable && !r.group.levels.empty()) __builtin_trap();
  }
  return 0;
}
