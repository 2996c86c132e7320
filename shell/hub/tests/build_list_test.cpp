// The app's build list: the shell's fixed scenes and the entries around them.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"

namespace shell {
namespace {

// An index of -1 asks for any free slot. The recipe does nothing but is not empty, which sets an
// entry apart from an unused slot.
EntryScene Entry(const std::string& name, int index = -1) {
  EntryScene e;
  e.name = name;
  e.recipe = [](engine::Scene&) {};
  e.buildIndex = index;
  return e;
}

TEST(BuildList, TheShellScenesKeepTheirIndicesAndEntriesFillTheFreeOnes) {
  engine::BuildList list = content::MakeBuildList(
      {Entry("WrapBubble"), Entry("PopItFidget", 27), Entry("KnifeHit", 2), Entry("Slimy")});
  // The highest index asked for is 27, so the list needs 28 slots.
  ASSERT_EQ(list.size(), 28u);
  EXPECT_EQ(list[0].name, "StartupScene");
  EXPECT_EQ(list[1].name, "_MainMenu");
  EXPECT_EQ(list[25].name, "HomeTransition");
  EXPECT_EQ(list[26].name, "GameBarOverlay");
  EXPECT_EQ(list[2].name, "KnifeHit");
  // Entries without an index take the free ones in name order.
  EXPECT_EQ(list[3].name, "Slimy");
  EXPECT_EQ(list[4].name, "WrapBubble");
  EXPECT_EQ(list[27].name, "PopItFidget");
  // Slots 5 to 24 stay as unnamed fillers, so that the shell's scenes at 25 and 26 keep their
  // indices.
  for (int i = 5; i < 25; ++i) {
    EXPECT_TRUE(list[i].name.empty()) << i;
    EXPECT_FALSE(list[i].recipe) << i;
  }
}

TEST(BuildList, ClashingEntriesAreLeftOutWithAnError) {
  engine::LogCapture log;
  engine::BuildList list = content::MakeBuildList(
      {Entry("KnifeHit"), Entry("KnifeHit"), Entry("Squatter", 25), Entry("_MainMenu"), Entry("")});
  // One error each: the second KnifeHit, Squatter on a shell index, the reused _MainMenu name and
  // the empty name.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains("'KnifeHit' is registered twice"));
  EXPECT_TRUE(log.Contains("build index 25 of 'Squatter' is taken by 'HomeTransition'"));
  // No entry lies beyond the overlay at 26, so the list ends there.
  ASSERT_EQ(list.size(), 27u);
  EXPECT_EQ(list[2].name, "KnifeHit");
  EXPECT_EQ(list[25].name, "HomeTransition");
  for (int i = 3; i < 25; ++i) EXPECT_TRUE(list[i].name.empty()) << i;
}

TEST(BuildList, EntryScenesAreThoseOutsideTheShell) {
  engine::Engine e;
  e.SetBuildList(content::MakeBuildList({Entry("KnifeHit")}));
  EXPECT_TRUE(IsEntryInBuild(e, "KnifeHit"));
  // The empty name matters because unused slots carry it, and "knifehit" shows that case counts.
  for (const char* name :
       {"", "StartupScene", "_MainMenu", "HomeTransition", "GameBarOverlay", "Slimy", "knifehit"})
    EXPECT_FALSE(IsEntryInBuild(e, name)) << name;
}

TEST(BuildList, RegistrationsAreListedInAStableOrder) {
  // Registrations are shared by the whole process, so the test clears them before and after.
  EntryScenes::Clear();
  EntryRegistration a{Entry("Zeta")};
  EntryRegistration b{Entry("Alpha")};
  EntryRegistration c{Entry("Fixed", 30)};
  std::vector<EntryScene> all = EntryScenes::Registered();
  ASSERT_EQ(all.size(), 3u);
  // The entry with a fixed index comes first and the others follow by name, although Zeta was
  // registered before Alpha.
  EXPECT_EQ(all[0].name, "Fixed");
  EXPECT_EQ(all[1].name, "Alpha");
  EXPECT_EQ(all[2].name, "Zeta");
  ASSERT_NE(EntryScenes::Find("Alpha"), nullptr);
  EXPECT_EQ(EntryScenes::Find("Nope"), nullptr);
  EntryScenes::Clear();
}

}  // namespace
}  // namespace shell
