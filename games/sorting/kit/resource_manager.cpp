/*
 * Loads the levels of each mode into memory and serves them through static lookups, while progress
 * and coins go straight to the settings store on each call. The constructor lists the file paths,
 * OnInit reads them into one list per mode, and GetLevels is the way the other level lookups reach
 * those lists. Locking and the next level to play are both worked out from the completion record,
 * as record plus one.
 */
#include "games/sorting/kit/resource_manager.h"

#include <algorithm>

#include "engine/assets/paths.h"
#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "games/sorting/kit/levels/level_reader.h"

namespace sortkit {

template <typename Copy>
ResourceManagerT<Copy>::ResourceManagerT() {
  // OnInit takes a path's position as its mode number, so the paths must be appended in mode
  // order.
  for (int mode = 0; mode < Copy::kModeCount; ++mode) {
    std::string path(Copy::kContentFolder);
    path += "/";
    path += sortlevels::ModeFileStem(mode);
    path += ".json";
    _modeLvlAssets.push_back(std::move(path));
  }
}

template <typename Copy>
void ResourceManagerT<Copy>::OnInit() {
  _modeAndLevels.clear();
  for (size_t i = 0; i < _modeLvlAssets.size(); ++i) {
    const std::string& asset = _modeLvlAssets[i];
    // Indexing creates the mode's entry before the path is checked, so a mode without a file still
    // ends up with an empty list.
    std::vector<Level>& levels = _modeAndLevels[static_cast<int>(i)];
    if (asset.empty()) {
      engine::Log::Errorf(ClassName<Copy>("ResourceManager"), ": mode ", ModeName(int(i)),
                          " has no level file; it has no levels");
      continue;
    }
    sortlevels::LevelReadResult read =
        sortlevels::ReadLevelFile(engine::ContentPath(asset), Copy::kRules);
    levels = std::move(read.group.levels);
  }
}

template <typename Copy>
const std::vector<Level>& ResourceManagerT<Copy>::GetLevels(GameMode mode) {
  // Static, because callers receive a reference that must outlive this call.
  static const std::vector<Level> kNone;
  ResourceManagerT* store = ResourceManagerT::Instance();
  if (!store) return kNone;
  // Uses find rather than indexing, so asking for an unknown mode adds no entry.
  auto it = store->_modeAndLevels.find(static_cast<int>(mode));
  return it == store->_modeAndLevels.end() ? kNone : it->second;
}

template <typename Copy>
Level ResourceManagerT<Copy>::GetLevel(GameMode mode, int no) {
  const std::vector<Level>& levels = GetLevels(mode);
  // With 20 levels, 1 gives entry 0 and 20 gives entry 19, while 0 and 21 give the empty level.
  if (no < 1 || no > static_cast<int>(levels.size())) return Level{};
  return levels[static_cast<size_t>(no - 1)];
}

template <typename Copy>
Level ResourceManagerT<Copy>::GetLevel(GameMode mode) {
  // The saturated sum keeps a record at the largest int from overflowing; the lookup then finds no
  // such level and answers with the empty one.
  return GetLevel(mode, engine::mathf::AddSaturated(GetCompletedLevel(mode), 1));
}

template <typename Copy>
bool ResourceManagerT<Copy>::HasLevel(GameMode mode, int lvl) {
  return static_cast<int>(GetLevels(mode).size()) >= lvl;
}

template <typename Copy>
std::string ResourceManagerT<Copy>::LevelCompleteKey(GameMode mode) {
  // The key contains the mode's name, so renaming a mode would leave its saved record behind under
  // the old key.
  return ModeName(mode) + "_Level_Complete";
}

template <typename Copy>
int ResourceManagerT<Copy>::GetCompletedLevel(GameMode mode) {
  // A negative record can only come from a damaged store; it reads as none.
  return std::max(0, engine::Prefs::GetInt(LevelCompleteKey(mode), 0));
}

template <typename Copy>
bool ResourceManagerT<Copy>::IsLevelLocked(GameMode mode, int no) {
  // With a record of 4, level 5 is open and level 6 is locked.
  return engine::mathf::AddSaturated(GetCompletedLevel(mode), 1) < no;
}

template <typename Copy>
void ResourceManagerT<Copy>::CompleteLevel(GameMode mode, int lvl) {
  // Finishing the level after the record, or a later one, raises the record
  // to it; finishing an earlier one again changes nothing. The record is
  // shared with the other game, whose modes may hold more levels, so a
  // finish is never allowed to lower it.
  if (lvl > GetCompletedLevel(mode)) engine::Prefs::SetInt(LevelCompleteKey(mode), lvl);
}

template <typename Copy>
int ResourceManagerT<Copy>::Coins() {
  return engine::Prefs::GetInt(kCoinsKey, 0);
}

template <typename Copy>
void ResourceManagerT<Copy>::SetCoins(int value) {
  // The value is stored before the event is raised, so a listener that calls Coins() reads the new
  // amount.
  engine::Prefs::SetInt(kCoinsKey, value);
  CoinsChanged.Invoke(value);
}

// The member definitions live here, so a further copy needs its own line or its users will not
// link.
template class ResourceManagerT<BallSortCopy>;
template class ResourceManagerT<ColorSortCopy>;

}  // namespace sortkit
