/*
 * Checks how the store keeps unlock flags, selected items and levels in Prefs, and what the first
 * start seeds. A flag counts as unlocked when its key exists, whatever its value, while selections
 * and levels are read as plain values. The static accessors work straight on Prefs without a
 * booted component; seeding needs Boot(), and the pop-it flags need the instance. Restart()
 * followed by Boot() stands for the next launch with the stored keys still present.
 */
#include "shell/data_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using engine::Prefs;
using testing::ShellHarness;

// Item 0 of each of the seven families. Together with the twelve level keys below these make up
// the nineteen seeded keys.
const std::vector<std::string> kSeededFlags = {
    "UnlockWrap0",           "UnlockSpinner0", "UnlockTrisBoard0",  "UnlockKnifeHit0",
    "UnlockBalloonPumping0", "UnlockSlim0",    "UnlockStretchBall0"};
// The order matters: the level test at the end pairs these names with its accessors by index, so a
// new level must go to the same place in both lists. The names are the stored keys and must match
// letter for letter.
const std::vector<std::string> kLevelKeys = {
    "levelballsorteasy",   "levelballsortnormal",   "levelballsorthard",  "levelhalloweenshooter",
    "levelhexapuzzleeasy", "levelhexapuzzlenormal", "levelhexapuzzlhard", "levelgumlark",
    "levelcolorsorteasy",  "levelcolorsortnormal",  "levelcolorsorthard", "levelcolorsortexpert"};

TEST(DataControllerSeeding, FirstStartStoresTheNineteenKeysAndNothingElseOfTheStore) {
  ShellHarness h;
  for (const auto& k : kSeededFlags) ASSERT_FALSE(Prefs::HasKey(k)) << k;
  h.Boot();
  ASSERT_NE(DataController::Instance(), nullptr);
  for (const auto& k : kSeededFlags) {
    EXPECT_TRUE(Prefs::HasKey(k)) << k;
    // The default of -1 tells a missing key from a stored 0, which is the value a flag is seeded
    // with.
    EXPECT_EQ(Prefs::GetInt(k, -1), 0) << k;
  }
  for (const auto& k : kLevelKeys) EXPECT_EQ(Prefs::GetInt(k, -1), 1) << k;
  // Selected items, the pop-it set and other ids are not seeded.
  for (const char* k : {"WrapBubble", "UnlockKnifeHit", "UnlockBalloonPumping", "UnlockStretchBall",
                        "popItType", "UnlockWrap1", "UnlockSpinner1"})
    EXPECT_FALSE(Prefs::HasKey(k)) << k;
}

TEST(DataControllerSeeding, ASecondStartChangesNothing) {
  ShellHarness h;
  h.Boot();
  DataController::SetLevelBallSortEasy(7);
  // A level of 0 is a stored value too. It survives the second start only if seeding asks whether
  // the key exists and not whether the level is zero.
  DataController::SetLevelGumlark(0);
  Prefs::SetInt("UnlockSpinner0", 5);  // the stored value of a flag is never rewritten
  h.Restart();
  h.Boot();
  EXPECT_EQ(DataController::LevelBallSortEasy(), 7);
  EXPECT_EQ(DataController::LevelGumlark(), 0);
  EXPECT_EQ(Prefs::GetInt("UnlockSpinner0", -1), 5);
  EXPECT_EQ(DataController::LevelColorSortExpert(), 1);
}

TEST(DataControllerSeeding, DeletingEveryKeyLocksItemZeroUntilTheNextStart) {
  ShellHarness h;
  h.Boot();
  Prefs::DeleteAll();
  EXPECT_FALSE(DataController::GetUnlockSpinner(0));
  // A level without a key reads as 0. The starting value of 1 comes from seeding alone, which is
  // why it is back after the next boot.
  EXPECT_EQ(DataController::LevelHexaPuzzleHard(), 0);
  h.Restart();
  h.Boot();
  EXPECT_TRUE(DataController::GetUnlockSpinner(0));
  EXPECT_EQ(DataController::LevelHexaPuzzleHard(), 1);
}

// The key prefix of a family with its test and store functions, so that one loop can check them
// all alike.
struct Family {
  const char* prefix;
  bool (*test)(int);
  void (*store)(int);
};

TEST(DataControllerFlags, EachFamilyTestsPresenceUnderItsPrefixAndPersists) {
  const Family families[] = {
      {"UnlockWrap", &DataController::GetUnlockWrapBubble, &DataController::SetUnlockWrapBubbles},
      {"UnlockSpinner", &DataController::GetUnlockSpinner, &DataController::SetUnlockSpinner},
      {"UnlockTrisBoard", &DataController::GetUnlockTrisBoard, &DataController::SetUnlockTrisBoard},
      {"UnlockKnifeHit", &DataController::GetUnlockKnifeHit, &DataController::SetUnlockKnifeHit},
      {"UnlockBalloonPumping", &DataController::GetUnlockBalloonPumping,
       &DataController::SetUnlockBalloonPumping},
      {"UnlockSlim", &DataController::GetUnlockSlim, &DataController::SetUnlockSlim},
      {"UnlockStretchBall", &DataController::GetUnlockStretchBall,
       &DataController::SetUnlockStretchBall},
  };
  ShellHarness h;
  h.Boot();
  for (const Family& f : families) {
    EXPECT_FALSE(f.test(3)) << f.prefix;
    f.store(3);
    EXPECT_TRUE(f.test(3)) << f.prefix;
    // Unlocking item 3 stores 0 under the prefix followed by "3". The value carries no meaning, so
    // code that read it as a truth value would take an unlocked item for a locked one.
    EXPECT_EQ(Prefs::GetInt(std::string(f.prefix) + "3", -1), 0) << f.prefix;
    f.store(3);  // storing again keeps it unlocked
    EXPECT_TRUE(f.test(3)) << f.prefix;
    // The neighbouring item stays locked, so the index really is part of the key.
    EXPECT_FALSE(f.test(4)) << f.prefix;
  }
  // There is no Boot after this restart, so the flags are read from what was persisted and not
  // from anything start-up did.
  h.Restart();
  for (const Family& f : families) EXPECT_TRUE(f.test(3)) << f.prefix;
}

TEST(DataControllerFlags, SelectedItemsShareTheFlagPrefixWithoutTouchingFlags) {
  ShellHarness h;
  h.Boot();
  EXPECT_EQ(DataController::KnifeBoardIndex(), 0);
  DataController::SetKnifeBoardIndex(2);
  // The selected board is stored under the bare prefix "UnlockKnifeHit" and the flag of item 2
  // under "UnlockKnifeHit2". Selecting an item therefore doesn't unlock it.
  EXPECT_EQ(Prefs::GetInt("UnlockKnifeHit"), 2);
  EXPECT_FALSE(DataController::GetUnlockKnifeHit(2));
  EXPECT_TRUE(DataController::GetUnlockKnifeHit(0));

  const std::pair<void (*)(int), int (*)()> selections[] = {
      {&DataController::SetWrapBubble, &DataController::WrapBubble},
      {&DataController::SetBalloonPumping, &DataController::BalloonPumping},
      {&DataController::SetStretchBall, &DataController::StretchBall},
  };
  for (auto [set, get] : selections) {
    // Nothing has been selected yet, and a missing selection reads as item 0, the one that seeding
    // unlocks.
    EXPECT_EQ(get(), 0);
    set(4);
    EXPECT_EQ(get(), 4);
  }
  EXPECT_EQ(Prefs::GetInt("WrapBubble"), 4);
}

TEST(DataControllerFlags, PopItOperationsUseTheNameAsGiven) {
  ShellHarness h;
  EXPECT_EQ(DataController::Instance(), nullptr);
  h.Boot();
  EXPECT_EQ(DataController::PopItType(), "");
  DataController::SetPopItType("Popit Food");
  EXPECT_EQ(Prefs::GetString("popItType"), "Popit Food");
  DataController* store = DataController::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->GetUnlockPopIt("Heart Shape"));
  store->SetUnlockPopIt("Heart Shape");
  EXPECT_TRUE(store->GetUnlockPopIt("Heart Shape"));
  // The name goes into the key unchanged, space and capitals included, so "heart shape" below is a
  // different, locked item.
  EXPECT_TRUE(Prefs::HasKey("UnlockHeart Shape"));
  EXPECT_FALSE(store->GetUnlockPopIt("heart shape"));
}

// The values are all written before any is read back. If two levels shared a key, the later write
// would replace the earlier one and the second loop would find the wrong number.
TEST(DataControllerLevels, EveryLevelPropertyReadsAndWritesItsOwnKey) {
  const std::pair<int (*)(), void (*)(int)> levels[] = {
      {&DataController::LevelBallSortEasy, &DataController::SetLevelBallSortEasy},
      {&DataController::LevelBallSortNormal, &DataController::SetLevelBallSortNormal},
      {&DataController::LevelBallSortHard, &DataController::SetLevelBallSortHard},
      {&DataController::LevelHalloweenshooter, &DataController::SetLevelHalloweenshooter},
      {&DataController::LevelHexaPuzzleEasy, &DataController::SetLevelHexaPuzzleEasy},
      {&DataController::LevelHexaPuzzleNormal, &DataController::SetLevelHexaPuzzleNormal},
      {&DataController::LevelHexaPuzzleHard, &DataController::SetLevelHexaPuzzleHard},
      {&DataController::LevelGumlark, &DataController::SetLevelGumlark},
      {&DataController::LevelColorSortEasy, &DataController::SetLevelColorSortEasy},
      {&DataController::LevelColorSortNormal, &DataController::SetLevelColorSortNormal},
      {&DataController::LevelColorSortHard, &DataController::SetLevelColorSortHard},
      {&DataController::LevelColorSortExpert, &DataController::SetLevelColorSortExpert},
  };
  ShellHarness h;  // not booted: the statics work before the component exists
  for (size_t i = 0; i < std::size(levels); ++i) {
    EXPECT_EQ(levels[i].first(), 0) << kLevelKeys[i];
    // Index plus 10 gives twelve different values, 10 to 21, none of them equal to the 0 of a
    // missing key or the seeded 1.
    levels[i].second(static_cast<int>(i) + 10);
  }
  for (size_t i = 0; i < std::size(levels); ++i)
    EXPECT_EQ(Prefs::GetInt(kLevelKeys[i]), static_cast<int>(i) + 10) << kLevelKeys[i];
}

}  // namespace
}  // namespace shell
