#pragma once
// ResourceManager: a sorting game's kept level store. When it becomes the
// kept instance it reads one level file per mode (position in
// _modeLvlAssets = mode) and serves the levels by position: level n of a
// mode is entry n - 1 of its file. It also keeps the completion record of
// each mode in the settings store under "{mode name}_Level_Complete", keys
// that both games share.
//
// A lookup that no level answers gives the empty level (no 0, no tubes), and
// HasLevel answers by the count, so a caller that checks HasLevel before
// starting a level never builds a board without tubes. Levels that cannot be
// played under the copy's rules are left out by the reader with a logged
// error, so every level served can be won. A file that is missing or not
// JSON leaves its mode empty (logged); the completion records are not
// touched by loading.
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "games/sorting/kit/copies.h"
#include "games/sorting/kit/enums.h"
#include "games/sorting/kit/levels/level_data.h"

namespace sortkit {

using Level = sortlevels::Level;
using LevelColumn = sortlevels::LevelColumn;
using LevelGroup = sortlevels::LevelGroup;

// The selection the menus hand to the play scene.
template <typename Copy>
struct LoadGameDataT {
  typename KitEnums<Copy>::GameMode GameMode{};
  ::sortlevels::Level Level;
};

// What a menu tells the player when a mode has no level to play.
inline constexpr const char* kLevelsNotLoadedTitle = "Sorry";
inline constexpr const char* kLevelsNotLoadedMessage =
    "The levels of this mode could not be loaded";

template <typename Copy>
class ResourceManagerT : public Singleton<Copy, ResourceManagerT<Copy>> {
 public:
  using GameMode = typename KitEnums<Copy>::GameMode;

  ResourceManagerT();

  // The level files, position = mode; paths relative to the source root (or
  // absolute). By default the game's content folder: Easy, Normal, Hard
  // (and Expert for the colour game).
  std::vector<std::string> _modeLvlAssets;

  // The levels of the mode in file order (none for a mode without a file, or
  // while no store exists).
  static const std::vector<Level>& GetLevels(GameMode mode);
  // Level `no` when 1 <= no <= count, else the empty level.
  static Level GetLevel(GameMode mode, int no);
  // The level after the completion record.
  static Level GetLevel(GameMode mode);
  static bool HasLevel(GameMode mode, int lvl);
  // False for a mode whose level file gave no level to play (missing,
  // unreadable, or every level left out; the reader logged why).
  static bool LevelsLoaded(GameMode mode) { return !GetLevels(mode).empty(); }
  static int GetCompletedLevel(GameMode mode);
  static bool IsLevelLocked(GameMode mode, int no);
  // Records a finished level: the record rises to `lvl` when `lvl` is above
  // it; it is never lowered.
  static void CompleteLevel(GameMode mode, int lvl);
  // The settings key of a mode's completion record.
  static std::string LevelCompleteKey(GameMode mode);

  static constexpr const char* kCoinsKey = "Coins";
  static int Coins();
  static void SetCoins(int value);
  static inline engine::Event<int> CoinsChanged;

  // The empty level that failed lookups answer with.
  static bool IsEmptyLevel(const Level& level) { return level.no == 0 && level.map.empty(); }

 protected:
  void OnInit() override;

 private:
  std::map<int, std::vector<Level>> _modeAndLevels;
};

extern template class ResourceManagerT<BallSortCopy>;
extern template class ResourceManagerT<ColorSortCopy>;

}  // namespace sortkit
