/*
 * Fixes the kit's copy parameter to ColorSortCopy and gives the resulting types the names this
 * game uses. Enumerations made through the copy, such as ShowStateColorSort, do not convert to the
 * ball game's without a cast, while LevelColorSort and its column and group are the plain
 * sortlevels types and can be passed between both. Mode values run from 0 to 3 to match the copy's
 * kModeCount of 4. kExpertMode is a valid value because GameMode has int as its fixed underlying
 * type, but a switch over the named modes misses it, and ModeName turns it into "3".
 */
#pragma once
// The liquid colour-sort game's copy of the sorting kit, under its own
// names: namespace GameColorSort for the kit and in-game classes,
// MainMenuColorSort for the menu's level grid (the game manager of
// namespace fennix derives from SingletonColorSort).
#include "games/sorting/kit/copies.h"
#include "games/sorting/kit/extensions.h"
#include "games/sorting/kit/levels_panel.h"
#include "games/sorting/kit/panels.h"
#include "games/sorting/kit/pref_manager.h"
#include "games/sorting/kit/resource_manager.h"
#include "games/sorting/kit/show_hidable.h"
#include "games/sorting/kit/simple_routine.h"
#include "games/sorting/kit/tools.h"

namespace GameColorSort {

using Copy = sortkit::ColorSortCopy;

// Derive with the class itself as T. Copy is already bound, so the instance is kept apart from one
// of the same T under the ball game's tag.
template <typename T>
using SingletonColorSort = sortkit::Singleton<Copy, T>;

using PrefManagerColorSort = sortkit::PrefManagerT<Copy>;
using SimpleRoutineColorSort = sortkit::SimpleRoutineT<Copy>;
using ToastMessageColorSort = sortkit::ToastMessageT<Copy>;
using ScreenShotManagerColorSort = sortkit::ScreenShotManagerT<Copy>;
using FillScreenColorSort = sortkit::FillScreenT<Copy>;
using IconCreatorColorSort = sortkit::IconCreatorT<Copy>;

struct ColorExtensionsColorExtensions {
  static engine::Color WithAlphaColorSort(engine::Color c, float a) {
    return sortkit::WithAlpha(c, a);
  }
};
// Each function works on its own copy of the vector, so a call whose result is dropped has no
// effect. WithXColorSort takes and returns a Vector2, unlike the two Vector3 functions beside it.
struct VectorExtensionsColorSort {
  static engine::Vector3 WithZColorSort(engine::Vector3 v, float z) { return sortkit::WithZ(v, z); }
  static engine::Vector3 WithYColorSort(engine::Vector3 v, float y) { return sortkit::WithY(v, y); }
  static engine::Vector2 WithXColorSort(engine::Vector2 v, float x) { return sortkit::WithX(v, x); }
};
struct LinqExtensionsColorSort {
  // The caller's int is handed on by reference, so a value the kit stores there is visible after
  // the call. The argument count alone picks between the two overloads.
  template <typename Range>
  static auto GetRandomColorSort(const Range& sequence, int& index) {
    return sortkit::GetRandom(sequence, index);
  }
  template <typename Range>
  static auto GetRandomColorSort(const Range& sequence) {
    return sortkit::GetRandom(sequence);
  }
};

using ShowStateColorSort = sortkit::KitEnums<Copy>::ShowState;
using ShowHidableColorSort = sortkit::ShowHidableT<Copy>;
using PopUpPanelColorSort = sortkit::PopUpPanelT<Copy>;
using LoadingPanelColorSort = sortkit::LoadingPanelT<Copy>;
using ConsentPanelColorSort = sortkit::ConsentPanelT<Copy>;
using TutorialPanelColorSort = sortkit::TutorialPanelT<Copy>;
using SharedUIManagerColorSort = sortkit::SharedUIManagerT<Copy>;
using AudioManagerColorSort = sortkit::AudioManagerT<Copy>;
using SoundButtonColorSort = sortkit::SoundButtonT<Copy>;

using GameModeColorSort = sortkit::KitEnums<Copy>::GameMode;
// The Expert mode: played as mode 3, without a name in GameModeColorSort.
inline constexpr GameModeColorSort kExpertMode = static_cast<GameModeColorSort>(3);
using LevelColorSort = sortlevels::Level;
using LevelColumnColorSort = sortlevels::LevelColumn;
using LevelGroupColorSort = sortlevels::LevelGroup;
using LoadGameDataColorSort = sortkit::LoadGameDataT<Copy>;
using ResourceManagerColorSort = sortkit::ResourceManagerT<Copy>;

}  // namespace GameColorSort

namespace MainMenuColorSort {
using LevelsPanelColorSort = sortkit::LevelsPanelT<GameColorSort::Copy>;
using LevelTileUIColorSort = sortkit::LevelTileUIT<GameColorSort::Copy>;
}  // namespace MainMenuColorSort
