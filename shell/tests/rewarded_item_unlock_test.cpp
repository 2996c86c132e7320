/*
 * Checks how selecting an item in a menu either applies it at once or shows a rewarded ad first,
 * with the unlock state kept in DataController. A test calls Select, then ends the ad with
 * EarnReward or CloseAd and steps a frame before reading the result. The outcome shows in four
 * places: the stored unlock flag, the indices passed to apply, the icons and the analytics events.
 * The fixture finishes the ad loads so that an ad can be shown, while the test without the fixture
 * leaves them pending.
 */
#include "shell/rewarded_item_unlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "shell/data_controller.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using testing::ShellHarness;

// A toy's skin menu: three spinner skins with watch-ad icons.
class SkinMenu : public engine::Behaviour {
 public:
  SkinMenu() {
    unlock.kind = UnlockFamily::Spinner();
    unlock.placement = "UnlockSpinner";
    unlock.eventPrefix = "Spinner_";
    // The callback captures this, so the menu must stay at the address where AddComponent built
    // it. Recording the indices lets a test see both the order and the repeats.
    unlock.apply = [this](int i) { applied.push_back(i); };
  }
  RewardedItemUnlock unlock{*this};
  std::vector<int> applied;
};

class UnlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    // Clears the events sent during start-up, so the exact lists compared later hold just what the
    // selection caused.
    h.analytics().Clear();
    auto& scene = h.engine().CreateScene("Spinner");
    engine::Engine::BuildScope scope(h.engine());
    menu = &scene.Create("Menu").AddComponent<SkinMenu>();
    for (int i = 0; i < 3; ++i)
      menu->unlock.watchAdIcons.push_back(&scene.Create("WatchAd" + std::to_string(i)));
  }
  ShellHarness h;
  SkinMenu* menu = nullptr;
};

TEST_F(UnlockTest, ALockedItemAsksForARewardedAdAndTheRewardUnlocksAndSelectsIt) {
  menu->unlock.HideUnlockedIcons();
  EXPECT_FALSE(menu->unlock.watchAdIcons[0]->activeSelf());  // item 0 is seeded
  EXPECT_TRUE(menu->unlock.watchAdIcons[2]->activeSelf());

  menu->unlock.Select(2);
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  // The index is stored while the ad is up, and the reward then unlocks whatever it holds.
  EXPECT_EQ(menu->unlock.rememberedIndex, 2);
  EXPECT_TRUE(menu->applied.empty());
  EXPECT_FALSE(DataController::GetUnlockSpinner(2));

  h.ads().EarnReward();
  h.Frame();
  EXPECT_TRUE(DataController::GetUnlockSpinner(2));
  EXPECT_EQ(menu->applied, (std::vector<int>{2}));
  EXPECT_FALSE(menu->unlock.watchAdIcons[2]->activeSelf());
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"Spinner_2"}));
}

TEST_F(UnlockTest, AnUnlockedItemIsAppliedAtOnceEveryTime) {
  menu->unlock.Select(0);
  menu->unlock.Select(0);
  // Selecting the same item twice gives two entries, so a repeat is not filtered out.
  EXPECT_EQ(menu->applied, (std::vector<int>{0, 0}));
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"Spinner_0", "Spinner_0"}));
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
}

TEST_F(UnlockTest, AnAdClosedBeforeTheRewardLeavesTheItemLockedAndUnselected) {
  menu->unlock.Select(1);
  h.ads().CloseAd();
  h.Frame();
  EXPECT_FALSE(DataController::GetUnlockSpinner(1));
  EXPECT_TRUE(menu->applied.empty());
  // Other design events may be sent here; what must not appear is one with the menu's prefix,
  // which would mean the item was selected.
  for (const auto& e : h.DesignEvents()) EXPECT_NE(e.rfind("Spinner_", 0), 0u) << e;
}

TEST_F(UnlockTest, TheLatestLockedItemAskedForIsTheOneUnlocked) {
  menu->unlock.Select(1);
  menu->unlock.Select(2);  // no second ad is ready on screen; the remembered index moves on
  EXPECT_EQ(menu->unlock.rememberedIndex, 2);
  h.ads().EarnReward();
  h.Frame();
  // Item 1 was asked for first, but the index had moved from 1 to 2 before the reward came, so the
  // reward goes to item 2 alone.
  EXPECT_FALSE(DataController::GetUnlockSpinner(1));
  EXPECT_TRUE(DataController::GetUnlockSpinner(2));
}

TEST(UnlockWithoutAds, ALockedItemWithNoAdReadyChangesNothing) {
  ShellHarness h;
  h.Boot();
  ASSERT_TRUE(h.StartAds());  // slots still loading
  h.analytics().Clear();
  auto& scene = h.engine().CreateScene("Spinner");
  SkinMenu* menu = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    menu = &scene.Create("Menu").AddComponent<SkinMenu>();
  }
  menu->unlock.Select(1);
  h.Frames(3);
  EXPECT_FALSE(DataController::GetUnlockSpinner(1));
  EXPECT_TRUE(menu->applied.empty());
  EXPECT_TRUE(h.analytics().Texts().empty());
}

TEST_F(UnlockTest, ARewardAfterTheMenuIsGoneIsDropped) {
  menu->unlock.Select(2);
  // The menu goes while its ad is still open. The frame lets the destruction finish before the
  // reward arrives, and menu must not be used after it.
  engine::Object::Destroy(&menu->gameObject());
  h.Frame();
  h.ads().EarnReward();
  h.Frame();
  // The flag is read through a static call, so it can still be checked without the menu.
  EXPECT_FALSE(DataController::GetUnlockSpinner(2));
}

}  // namespace
}  // namespace shell
