#pragma once
// A fixture for the liquid game's tests: the shell's services and scenes on
// the shell harness, with the game's two scenes registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "games/sorting/colorsort/content/colorsort_scenes.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "games/sorting/colorsort/level_manager_color_sort.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace colorsort::test {

using GameColorSort::HolderColorSort;
using GameColorSort::LevelManagerColorSort;

// A level from its columns, bottom first.
inline GameColorSort::LevelColorSort MakeLevel(int no, std::vector<std::vector<int>> columns) {
  GameColorSort::LevelColorSort level;
  level.no = no;
  for (auto& c : columns) level.map.push_back({std::move(c)});
  return level;
}

// The layers of a tube as (group, value) pairs, bottom first.
inline std::vector<std::pair<int, float>> Layers(const HolderColorSort& tube) {
  std::vector<std::pair<int, float>> out;
  for (const auto& l : tube.Liquids())
    if (l) out.push_back({l->GroupId(), l->Value()});
  return out;
}

// Counts won levels while it lives.
struct WinCounter {
  int count = 0;
  engine::Event<>::Id id = LevelManagerColorSort::LevelCompleted.AddListener([this] { ++count; });
  WinCounter() = default;
  WinCounter(const WinCounter&) = delete;
  ~WinCounter() { LevelManagerColorSort::LevelCompleted.RemoveListener(id); }
};

class ColorSortHarness {
 public:
  // `with_hub`: the splash leads to the real hub, as in the app.
  explicit ColorSortHarness(bool with_hub = false) {
    // Referencing the recipes links the file that registers the scenes.
    static const engine::SceneRecipe kLinked = content::BuildWaterSorting;
    (void)kLinked;
    engine::BuildList list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
    shell::testing::ShellHarnessOptions so;
    if (with_hub) so.startup_extra = shell::content::BuildSplash;
    so.main_menu = list[shell::kMainMenuIndex].recipe;
    for (size_t i = 2; i < list.size(); ++i) so.scenes.push_back(list[i]);
    shell_ = std::make_unique<shell::testing::ShellHarness>(std::move(so));
  }

  shell::testing::ShellHarness& shell() { return *shell_; }
  engine::testing::Harness& harness() { return shell_->harness(); }
  std::string Active() { return shell_->ActiveSceneName(); }
  void Frames(int n) { shell_->Frames(n); }
  void Advance(double s) { shell_->Advance(s); }
  bool Press(const std::string& name) { return harness().Press(name); }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return harness().RunUntil(done, seconds);
  }

  // Boots with the ads service running and every slot filled.
  void Boot(bool with_ads = true) {
    shell_->Boot();
    if (with_ads) {
      ASSERT_TRUE(shell_->StartAds());
      shell_->FinishAllLoads();
    }
  }

  // Opens the play scene straight on `level` of `mode`.
  void Play(GameColorSort::LevelColorSort level, int mode = 0) {
    fennix::GameManagerColorSort::LoadGameData = {
        static_cast<GameColorSort::GameModeColorSort>(mode), std::move(level)};
    engine::SceneManager::LoadScene(content::kPlayScene);
    Frames(2);
    ASSERT_EQ(Active(), content::kPlayScene);
    ASSERT_NE(Board(), nullptr);
  }

  LevelManagerColorSort* Board() { return LevelManagerColorSort::Instance(); }
  HolderColorSort* Tube(int i) {
    auto& holders = Board()->Holders();
    return i < static_cast<int>(holders.size()) ? holders[static_cast<size_t>(i)].get() : nullptr;
  }

  // Taps the middle of a tube as it stands now.
  void TapTube(int i) {
    HolderColorSort* tube = Tube(i);
    ASSERT_NE(tube, nullptr);
    engine::Vector3 mid = tube->transform().TransformPoint({0, 2, 0});
    engine::Vector3 screen = Board()->_camera->WorldToScreenPoint(mid);
    harness().Tap({screen.x, screen.y});
  }

  // Lifts `from`, taps `to`, and waits for the pour to end.
  void Pour(int from, int to) {
    TapTube(from);
    Advance(0.3);
    TapTube(to);
    ASSERT_TRUE(Board()->IsTransfer);
    ASSERT_TRUE(RunUntil([this] { return !Board() || !Board()->IsTransfer; }, 5));
  }

 private:
  std::unique_ptr<shell::testing::ShellHarness> shell_;
};

}  // namespace colorsort::test
