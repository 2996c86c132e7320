/*
 * Leads from the play button to a started level. OnClickPlay shows the mode panel, whose OnEnable
 * fills the level lines from the hub counters. OnClickButton then checks the counter, the loaded
 * levels and the wanted level, in that order, before it hands mode and level to LoadGame. A
 * counter names the level to play next, so one above the level count means the mode is finished.
 */
#include "games/sorting/colorsort/menu_color_sort.h"

#include <algorithm>

#include "engine/log/log.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"

namespace MainMenuColorSort {

using namespace GameColorSort;

void MenuPanelColorSort::OnClickPlay() {
  UIManagerColorSort* ui = UIManagerColorSort::Instance();
  GameModePanelColorSort* panel = ui ? ui->GameModePanel() : nullptr;
  if (panel && !panel->Showing()) panel->Show(true);
}

void GameModePanelColorSort::OnEnable() {
  ShowHidableColorSort::OnEnable();
  for (int mode = 0; mode < 4; ++mode) {
    engine::Text* txt = _modeLevelTxt[mode].get();
    if (!txt) continue;
    auto m = static_cast<GameModeColorSort>(mode);
    int counter = LevelCounter(mode);
    int count = static_cast<int>(ResourceManagerColorSort::GetLevels(m).size());
    // No levels is tested first, since any counter of 1 or more would otherwise read as done. With
    // 50 levels, 51 gives "All done" and 0 gives "Level 1", the level a click would start.
    txt->text = count == 0        ? "Not loaded"
                : counter > count ? "All done"
                                  : "Level " + std::to_string(std::max(1, counter));
  }
}

void GameModePanelColorSort::OnClickButton(int mode) {
  if (mode < 0 || mode > 3) return;
  auto m = static_cast<GameModeColorSort>(mode);
  int counter = LevelCounter(mode);
  if (counter < 1) {
    // The hub seeds every counter to 1; a lower one is damaged progress.
    engine::Log::Warningf("GameModePanelColorSort: level counter ", counter, " of mode ",
                          sortkit::ModeName(mode), " is below 1; starting at level 1");
    counter = 1;
  }
  // Must come before the HasLevel test, or a mode whose levels failed to load would be
  // congratulated as complete.
  if (!ResourceManagerColorSort::LevelsLoaded(m)) {
    engine::Log::Errorf("GameModePanelColorSort: mode ", sortkit::ModeName(mode),
                        " has no levels to play; nothing is started");
    if (auto* popup = SharedUIManagerColorSort::PopUpPanel())
      popup->ShowAsInfo(sortkit::kLevelsNotLoadedTitle, sortkit::kLevelsNotLoadedMessage, {});
    return;
  }
  if (!ResourceManagerColorSort::HasLevel(m, counter)) {
    // Every level of the mode is won: no empty board, the end-of-mode message.
    if (auto* popup = SharedUIManagerColorSort::PopUpPanel())
      popup->ShowAsInfo(kCompletedTitle, kCompletedMessage, {});
    return;
  }
  fennix::GameManagerColorSort::LoadGame({m, ResourceManagerColorSort::GetLevel(m, counter)}, true,
                                         1);
}

}  // namespace MainMenuColorSort
