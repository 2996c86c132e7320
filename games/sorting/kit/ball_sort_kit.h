/*
 * Binds the sorting kit's templates to BallSortCopy, so game code names a kit class without
 * passing the tag. The aliases make no new types: a static field reached through one is the same
 * field as through the full template spelling. Level, LevelColumn, LevelGroup and GameSettings
 * take no copy here, so they are not separate per game. The kit's free functions are reached
 * through small structs of static forwarders instead.
 */
#pragma once
// The ball-sort game's copy of the sorting kit, under its own names:
// namespace Game for the kit and in-game classes, MainMenuu for the menu's
// level grid (the game manager of namespace MyGame derives from
// SingletonBallSort).
#include "games/sorting/kit/copies.h"
#include "games/sorting/kit/extensions.h"
#include "games/sorting/kit/levels_panel.h"
#include "games/sorting/kit/panels.h"
#include "games/sorting/kit/pref_manager.h"
#include "games/sorting/kit/resource_manager.h"
#include "games/sorting/kit/show_hidable.h"
#include "games/sorting/kit/simple_routine.h"
#include "games/sorting/kit/tools.h"

namespace Game {

using Copy = sortkit::BallSortCopy;

// A deriving class passes itself as T; the pair of Copy and T picks the instance, so another tag
// would mean another Instance().
template <typename T>
using SingletonBallSort = sortkit::Singleton<Copy, T>;

using PrefManager = sortkit::PrefManagerT<Copy>;
using SimpleRoutine = sortkit::SimpleRoutineT<Copy>;
using ToastMessage = sortkit::ToastMessageT<Copy>;
using ScreenShotManager = sortkit::ScreenShotManagerT<Copy>;
using FillScreen = sortkit::FillScreenT<Copy>;
using IconCreator = sortkit::IconCreatorT<Copy>;

// The argument is taken by value, so the caller's colour stays as it was and only the returned one
// carries the change.
struct ColorExtensions {
  static engine::Color WithAlpha(engine::Color c, float a) { return sortkit::WithAlpha(c, a); }
};
struct VectorExtensions {
  static engine::Vector3 WithZ(engine::Vector3 v, float z) { return sortkit::WithZ(v, z); }
};
struct LinqExtensions {
  // `index` binds to a non-const reference, so callers need an int variable; a literal does not
  // compile. Plain `auto` drops any reference the kit returns, so the result is a value.
  template <typename Range>
  static auto GetRandom(const Range& sequence, int& index) {
    return sortkit::GetRandom(sequence, index);
  }
  template <typename Range>
  static auto GetRandom(const Range& sequence) {
    return sortkit::GetRandom(sequence);
  }
};

using ShowState = sortkit::KitEnums<Copy>::ShowState;
using ShowHidable = sortkit::ShowHidableT<Copy>;
using PopUpPanel = sortkit::PopUpPanelT<Copy>;
using LoadingPanel = sortkit::LoadingPanelT<Copy>;
using ConsentPanel = sortkit::ConsentPanelT<Copy>;
using TutorialPanel = sortkit::TutorialPanelT<Copy>;
using GameSettings = sortkit::GameSettings;
using RatingPopUp = sortkit::RatingPopUpT<Copy>;
using RatingButton = sortkit::RatingButtonT<Copy>;
using SharedUIManager = sortkit::SharedUIManagerT<Copy>;
using AudioManager = sortkit::AudioManagerT<Copy>;
using SoundButton = sortkit::SoundButtonT<Copy>;

using GameMode = sortkit::KitEnums<Copy>::GameMode;
using Level = sortlevels::Level;
using LevelColumn = sortlevels::LevelColumn;
using LevelGroup = sortlevels::LevelGroup;
using LoadGameData = sortkit::LoadGameDataT<Copy>;
using ResourceManager = sortkit::ResourceManagerT<Copy>;

}  // namespace Game

namespace MainMenuu {
using LevelsPanel = sortkit::LevelsPanelT<Game::Copy>;
using LevelTileUI = sortkit::LevelTileUIT<Game::Copy>;
}  // namespace MainMenuu
