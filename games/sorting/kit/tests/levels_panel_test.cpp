/*
 * Runs a level grid against level files written to disk, for both copies of the kit. The fixture
 * builds the level store and the panel in one scene and swaps the panel class's static load
 * handler for one that only records what it is given. A test then picks a mode, which fills the
 * tiles, and reads or clicks them. Progress comes from the saved preferences, so a test that needs
 * completed levels stores the count before it picks the mode.
 */
#include "games/sorting/kit/levels_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"
#include "kit_test_util.h"

namespace {

using engine::testing::Harness;

// A tile template: number text, complete and lock marks, fill image. The
// template's root is built inactive, as an authored template may be.
template <typename Copy>
engine::Prefab TilePrefab() {
  using Tile = sortkit::LevelTileUIT<Copy>;
  return engine::Prefab{
      "LevelTile", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
        // The parts are created below the tile's own object, so the caller's parent receives one
        // complete subtree.
        auto& go = scene.CreateUI("LevelTile", parent);
        auto& tile = go.AddComponent<Tile>();
        tile._txt = &scene.CreateUI("Number", &go.transform()).AddComponent<engine::Text>();
        tile._completeMark = &scene.CreateUI("Complete", &go.transform());
        tile._lockMark = &scene.CreateUI("Lock", &go.transform());
        tile._fillImg = &scene.CreateUI("Fill", &go.transform()).AddComponent<engine::Image>();
        // Starting inactive tells the two grids apart: the ball grid is expected to switch its
        // tiles on, the colour grid to leave them as the template made them.
        go.SetActive(false);
        return go;
      }};
}

template <typename Copy>
struct GridFixture {
  using Store = sortkit::ResourceManagerT<Copy>;
  using Panel = sortkit::LevelsPanelT<Copy>;
  using Mode = typename sortkit::KitEnums<Copy>::GameMode;

  explicit GridFixture(int levels) {
    engine::Scene& scene = h.engine().CreateScene("Menu");
    engine::Engine::BuildScope scope(h.engine());
    auto& store = scene.Create("ResourceManager").AddComponent<Store>();
    // The position in this list selects the mode: first Easy, second Normal. A fixture made with 5
    // gives Easy levels 1 to 5 and Normal levels 1 to 3; Hard has no entry.
    store._modeLvlAssets = {
        kittest::WriteFile(h.dataDir(), "easy.json", kittest::LevelFileText(levels)),
        kittest::WriteFile(h.dataDir(), "normal.json", kittest::LevelFileText(3))};
    auto& go = scene.CreateUI("LevelsPanel");
    panel = &go.AddComponent<Panel>();
    panel->_content = &scene.CreateUI("Content", &go.transform()).transform();
    panel->_levelTileUIPrefab = TilePrefab<Copy>();
    Panel::LoadGameHandler = [this](const sortkit::LoadGameDataT<Copy>& data, bool loading,
                                    float speed) {
      started.push_back({data.GameMode, data.Level.no, loading, speed});
    };
  }
  // The handler is static and holds a pointer to this fixture, so it has to be cleared here; a tap
  // after the fixture is gone would write into a destroyed list.
  ~GridFixture() { Panel::LoadGameHandler = nullptr; }

  // Level numbers start at 1 and the tile list at 0, so tile(5) reads index 4. There is no range
  // check: `no` must lie between 1 and the number of tiles.
  sortkit::LevelTileUIT<Copy>& tile(int no) { return *panel->tiles()[static_cast<size_t>(no - 1)]; }

  struct Start {
    Mode mode;
    int no;
    bool loading;
    float speed;
  };
  Harness h;
  Panel* panel = nullptr;
  std::vector<Start> started;
};

// With 4 levels completed, 1 to 4 carry the complete mark, 5 is open without any mark, and 6 to 30
// are locked with a fully transparent fill.
TEST(LevelsPanel, MarksCompletedAndLockedLevelsFromTheRecord) {
  GridFixture<sortkit::BallSortCopy> f(30);
  engine::Prefs::SetInt("Easy_Level_Complete", 4);
  f.panel->SetGameMode(Game::GameMode::Easy);
  ASSERT_EQ(f.panel->tiles().size(), 30u);
  for (int no = 1; no <= 30; ++no) {
    SCOPED_TRACE(no);
    auto& tile = f.tile(no);
    EXPECT_EQ(tile._txt->text, std::to_string(no));
    EXPECT_EQ(tile._completeMark->activeSelf(), no <= 4);
    EXPECT_EQ(tile._lockMark->activeSelf(), no >= 6);
    EXPECT_EQ(tile._fillImg->color.a, no >= 6 ? 0.f : 1.f);
    EXPECT_EQ(tile.MViewModel().Locked, no >= 6);
    EXPECT_EQ(tile.MViewModel().Completed, no <= 4);
    EXPECT_TRUE(tile.gameObject().activeSelf()) << "the ball grid shows the tiles it makes";
  }
  EXPECT_EQ(f.tile(1).transform().parent(), f.panel->_content.get());
}

TEST(LevelsPanel, TappingALockedTileDoesNothingAndAnOpenOneStartsIt) {
  GridFixture<sortkit::BallSortCopy> f(30);
  engine::Prefs::SetInt("Easy_Level_Complete", 4);
  f.panel->SetGameMode(Game::GameMode::Easy);
  // The locked tile is tapped first, so the single record after the second tap also shows that the
  // first one left nothing behind.
  f.tile(6).OnClick();
  EXPECT_TRUE(f.started.empty());
  f.tile(5).OnClick();
  ASSERT_EQ(f.started.size(), 1u);
  EXPECT_EQ(f.started[0].mode, Game::GameMode::Easy);
  EXPECT_EQ(f.started[0].no, 5);
  EXPECT_TRUE(f.started[0].loading);
  EXPECT_EQ(f.started[0].speed, 1.f);
}

// Normal has only 3 levels, so tiles 1 to 3 are refilled while 4 and 5 keep their Easy data and
// stay in the list.
TEST(LevelsPanel, ReusesItsTilesForAnotherModeAndLeavesTheRestAsTheyWere) {
  GridFixture<sortkit::ColorSortCopy> f(5);
  f.panel->SetGameMode(GameColorSort::GameModeColorSort::Easy);
  ASSERT_EQ(f.panel->tiles().size(), 5u);
  EXPECT_FALSE(f.tile(1).gameObject().activeSelf()) << "the colour grid keeps the template's look";
  engine::Prefs::SetInt("Normal_Level_Complete", 3);
  f.panel->SetGameMode(GameColorSort::GameModeColorSort::Normal);
  EXPECT_EQ(f.panel->GetGameMode(), GameColorSort::GameModeColorSort::Normal);
  ASSERT_EQ(f.panel->tiles().size(), 5u);
  for (int no = 1; no <= 3; ++no) EXPECT_TRUE(f.tile(no).MViewModel().Completed) << no;
  EXPECT_FALSE(f.tile(4).MViewModel().Completed) << "an Easy tile, untouched";
  EXPECT_EQ(f.tile(4).MViewModel().Level.no, 4);
  f.tile(2).OnClick();
  ASSERT_EQ(f.started.size(), 1u);
  EXPECT_EQ(f.started[0].mode, GameColorSort::GameModeColorSort::Normal);
}

// Level 1 is open without any saved progress, so the tap gets past the lock and reaches the empty
// handler.
TEST(LevelsPanel, WithoutAGameManagerATapIsALoggedError) {
  GridFixture<sortkit::BallSortCopy> f(2);
  f.panel->SetGameMode(Game::GameMode::Easy);
  MainMenuu::LevelsPanel::LoadGameHandler = nullptr;
  engine::LogCapture log;
  f.tile(1).OnClick();
  EXPECT_TRUE(log.Contains("no game manager", engine::LogLevel::Error));
}

// This holds for the first mode a panel shows; tiles left from an earlier, longer mode would stay
// in the list, as the reuse test shows.
TEST(LevelsPanel, AnEmptyModeShowsNoTiles) {
  GridFixture<sortkit::BallSortCopy> f(2);
  f.panel->SetGameMode(Game::GameMode::Hard);  // no file for Hard
  EXPECT_TRUE(f.panel->tiles().empty());
}

}  // namespace
