/*
 * Checks the static level, progress and coin calls of the two games' level stores. The tests set
 * up a Harness first and then, where levels are needed, a store through MakeStore. The level files
 * are taken by position, one per mode: the first for Easy, the second for Normal. Progress and
 * coins live in engine::Prefs and can be read and written without a store, so some tests set the
 * preference keys directly. Lookups that find nothing give an empty level, which callers recognise
 * with IsEmptyLevel.
 */
#include "games/sorting/kit/resource_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"
#include "kit_test_util.h"

namespace {

using engine::testing::Harness;
using Store = Game::ResourceManager;
using ColorStore = GameColorSort::ResourceManagerColorSort;
using Mode = Game::GameMode;
using ColorMode = GameColorSort::GameModeColorSort;

// Makes the ball store with the given level files (nothing: the shipped ones).
template <typename S = Store>
S& MakeStore(Harness& h, const std::vector<std::string>* files = nullptr) {
  engine::Scene& scene = h.engine().CreateScene("T");
  engine::Engine::BuildScope scope(h.engine());
  auto& store = scene.Create("ResourceManager").AddComponent<S>();
  // The list is replaced while the build scope is still open, so the store reads these files when
  // it starts. With a null pointer the store keeps its own list.
  if (files) store._modeLvlAssets = *files;
  return store;
}

TEST(ResourceManager, ServesTheShippedLevelsOfBothGamesByPosition) {
  Harness h;
  MakeStore<Store>(h);
  MakeStore<ColorStore>(h);
  for (Mode mode : {Mode::Easy, Mode::Normal, Mode::Hard}) {
    const auto& levels = Store::GetLevels(mode);
    ASSERT_FALSE(levels.empty());
    // A level's number is its position plus one, so index 0 must hold level 1.
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].no, static_cast<int>(i) + 1);
    EXPECT_EQ(Store::GetLevel(mode, 1), levels.front());
  }
  EXPECT_TRUE(Store::GetLevels(static_cast<Mode>(3)).empty()) << "the ball game has no mode 3";
  EXPECT_FALSE(ColorStore::GetLevels(GameColorSort::kExpertMode).empty());
  EXPECT_EQ(ColorStore::GetLevel(GameColorSort::kExpertMode, 2).no, 2);
}

TEST(ResourceManager, LooksLevelsUpByNumberWithinOneToCount) {
  Harness h;
  std::vector<std::string> files = {
      kittest::WriteFile(h.dataDir(), "thirty.json", kittest::LevelFileText(30))};
  MakeStore(h, &files);
  // GetLevel needs a number from 1 to the count, while HasLevel tests just the upper end. With 30
  // levels, -1 and 0 give true from HasLevel but an empty level from GetLevel; 31 fails both. A
  // true HasLevel is therefore no proof that a level will be served.
  struct Case {
    int no;
    bool has;
    int served;  // 0: the empty level
  } cases[] = {{-1, true, 0},  {0, true, 0},   {1, true, 1},    {29, true, 29},
               {30, true, 30}, {31, false, 0}, {1000, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    Game::Level level = Store::GetLevel(Mode::Easy, c.no);
    EXPECT_EQ(level.no, c.served);
    EXPECT_EQ(Store::IsEmptyLevel(level), c.served == 0);
    EXPECT_EQ(Store::HasLevel(Mode::Easy, c.no), c.has);
  }
  // Modes without a file answer with the empty level and no count.
  EXPECT_TRUE(Store::IsEmptyLevel(Store::GetLevel(Mode::Normal, 1)));
  EXPECT_FALSE(Store::HasLevel(Mode::Normal, 1));
  // The count here is 0, and 0 does not exceed it, so HasLevel is true although the mode has no
  // levels.
  EXPECT_TRUE(Store::HasLevel(Mode::Normal, 0));
}

TEST(ResourceManager, CompletionRecordRisesAndIsNeverLowered) {
  Harness h;
  std::vector<std::string> files = {
      kittest::WriteFile(h.dataDir(), "thirty.json", kittest::LevelFileText(30))};
  MakeStore(h, &files);
  EXPECT_EQ(Store::GetCompletedLevel(Mode::Easy), 0);
  EXPECT_EQ(Store::GetLevel(Mode::Easy).no, 1) << "the level after the record";
  // The steps build on each other, so their order matters. Finishing 3 after 1 skips 2 and still
  // raises the record to 3; finishing 2 afterwards leaves it there. The record is not capped at
  // the 30 levels of the file, as 31 shows.
  struct Step {
    int finished;
    int record;
  } steps[] = {{1, 1}, {3, 3}, {2, 3}, {3, 3}, {30, 30}, {5, 30}, {31, 31}};
  for (const Step& s : steps) {
    Store::CompleteLevel(Mode::Easy, s.finished);
    EXPECT_EQ(Store::GetCompletedLevel(Mode::Easy), s.record) << "after finishing " << s.finished;
    // The fallback of -1 differs from every expected record, so a key that was not written fails
    // the check.
    EXPECT_EQ(engine::Prefs::GetInt("Easy_Level_Complete", -1), s.record);
  }
  EXPECT_TRUE(Store::IsEmptyLevel(Store::GetLevel(Mode::Easy))) << "every level finished";
  EXPECT_FALSE(engine::Prefs::HasKey("Normal_Level_Complete"));
}

TEST(ResourceManager, LocksLevelsBeyondTheOneAfterTheRecord) {
  Harness h;
  // A record of 4 opens levels 1 to 5, that is up to record + 1, and 6 is the first locked one.
  engine::Prefs::SetInt("Hard_Level_Complete", 4);
  for (int no : {1, 4, 5}) EXPECT_FALSE(Store::IsLevelLocked(Mode::Hard, no)) << no;
  for (int no : {6, 30}) EXPECT_TRUE(Store::IsLevelLocked(Mode::Hard, no)) << no;
  // A record at the int maximum (hand-edited data): every level is open, none comes next.
  engine::Prefs::SetInt("Hard_Level_Complete", std::numeric_limits<int>::max());
  // Record + 1 does not fit in an int here, so the lock test and the choice of the next level must
  // both cope without that sum.
  EXPECT_FALSE(Store::IsLevelLocked(Mode::Hard, std::numeric_limits<int>::max()));
  EXPECT_TRUE(Store::IsEmptyLevel(Store::GetLevel(Mode::Hard)));
  engine::Prefs::SetInt("Hard_Level_Complete", -3);  // a damaged record reads as none
  EXPECT_EQ(Store::GetCompletedLevel(Mode::Hard), 0);
  EXPECT_FALSE(Store::IsLevelLocked(Mode::Hard, 1));
}

TEST(ResourceManager, BothGamesShareTheCompletionRecordKeys) {
  Harness h;
  MakeStore<Store>(h);
  MakeStore<ColorStore>(h);
  EXPECT_EQ(Store::LevelCompleteKey(Mode::Easy), "Easy_Level_Complete");
  EXPECT_EQ(Store::LevelCompleteKey(Mode::Hard), "Hard_Level_Complete");
  EXPECT_EQ(ColorStore::LevelCompleteKey(ColorMode::Normal), "Normal_Level_Complete");
  // This mode has no name for the key, so its number 3 takes the name's place.
  EXPECT_EQ(ColorStore::LevelCompleteKey(GameColorSort::kExpertMode), "3_Level_Complete");

  ColorStore::CompleteLevel(ColorMode::Easy, 4);
  EXPECT_EQ(Store::GetCompletedLevel(Mode::Easy), 4) << "a colour win is the ball record too";
  Store::CompleteLevel(Mode::Easy, 6);
  EXPECT_EQ(ColorStore::GetCompletedLevel(ColorMode::Easy), 6);
  ColorStore::CompleteLevel(GameColorSort::kExpertMode, 2);
  EXPECT_EQ(engine::Prefs::GetInt("3_Level_Complete", 0), 2);
}

TEST(ResourceManager, BadLevelFilesLeaveTheirModeEmptyAndTouchNoProgress) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: the file does not exist
  } cases[] = {{"malformed", "{\"levels\": [ {\"no\": 1, "},
               {"missing", nullptr},
               {"no levels member", "{\"stages\": []}"},
               {"not an object", "[1, 2, 3]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case: the missing case relies on finding no bad.json, which the case
    // before it wrote.
    Harness h;
    engine::Prefs::SetInt("Easy_Level_Complete", 7);
    engine::Prefs::SetInt("Normal_Level_Complete", 2);
    engine::Prefs::Save();
    std::string bad = h.dataDir() + "/bad.json";
    if (c.text) kittest::WriteFile(h.dataDir(), "bad.json", c.text);
    std::vector<std::string> files = {
        bad, kittest::WriteFile(h.dataDir(), "good.json", kittest::LevelFileText(3))};
    // The capture must exist before the store does, because the errors are logged while the store
    // starts.
    engine::LogCapture log;
    MakeStore(h, &files);
    bool named = false;
    for (const auto& line : log.lines())
      named |= line.level == engine::LogLevel::Error && line.text.find(bad) != std::string::npos;
    EXPECT_TRUE(named) << "an error names the file";
    EXPECT_TRUE(Store::GetLevels(Mode::Easy).empty());
    EXPECT_TRUE(Store::IsEmptyLevel(Store::GetLevel(Mode::Easy, 1)));
    EXPECT_TRUE(Store::IsEmptyLevel(Store::GetLevel(Mode::Easy)));
    EXPECT_FALSE(Store::HasLevel(Mode::Easy, 1));
    EXPECT_EQ(Store::GetLevels(Mode::Normal).size(), 3u) << "the other modes load";
    // Progress is read again after a frame, so a write made later than the load would show up too.
    h.Frame();
    EXPECT_EQ(engine::Prefs::GetInt("Easy_Level_Complete", 0), 7);
    EXPECT_EQ(engine::Prefs::GetInt("Normal_Level_Complete", 0), 2);
  }
}

TEST(ResourceManager, UnplayableLevelsAreNeverServed) {
  Harness h;
  // Level 2 has a colour spread over two tubes of two: it cannot be sorted
  // into one tube of four, so it is left out and level 3 moves up.
  std::string text =
      "{\"levels\": ["
      "{\"no\": 1, \"map\": [{\"values\": [0, 0, 0, 0]}, {\"values\": []}]},"
      "{\"no\": 2, \"map\": [{\"values\": [0, 0]}, {\"values\": [0, 0, 1]}]},"
      "{\"no\": 3, \"map\": [{\"values\": [1, 1, 1, 1]}, {\"values\": []}]}]}";
  std::vector<std::string> files = {kittest::WriteFile(h.dataDir(), "mixed.json", text)};
  engine::LogCapture log;
  MakeStore(h, &files);
  EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
  ASSERT_EQ(Store::GetLevels(Mode::Easy).size(), 2u);
  // The served number follows the position in the filtered list, not the file: the entry written
  // as 3 answers to 2 and reports 2. Its values of 1 prove that it is the third entry.
  EXPECT_EQ(Store::GetLevel(Mode::Easy, 2).no, 2);
  EXPECT_EQ(Store::GetLevel(Mode::Easy, 2).map[0].values, (std::vector<int>{1, 1, 1, 1}));
}

TEST(ResourceManager, CoinsAreStoredAndAnnounced) {
  Harness h;
  std::vector<int> seen;
  auto id = Store::CoinsChanged.AddListener([&](int v) { seen.push_back(v); });
  EXPECT_EQ(Store::Coins(), 0);
  Store::SetCoins(25);
  EXPECT_EQ(Store::Coins(), 25);
  EXPECT_EQ(engine::Prefs::GetInt("Coins", 0), 25);
  // One entry means that SetCoins announced the new total once and that reading Coins announces
  // nothing.
  EXPECT_EQ(seen, std::vector<int>{25});
  // The event is static and outlives this test, while the listener holds a reference to the local
  // vector, so it has to be removed here.
  Store::CoinsChanged.RemoveListener(id);
}

}  // namespace
