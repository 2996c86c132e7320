#pragma once
// The shell harness set up as the app is: the splash leads to the real hub,
// and every registered entry is in the build. For a room's tests that open
// it from its hub button (link shell_content).
//
//   shell::testing::ShellHarness h(shell::testing::AppEntryOptions());
//   ASSERT_TRUE(shell::testing::OpenFromHub(h, "Entry_TrisBoard", "TrisBoard"));
#include <string>

#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace shell::testing {

inline ShellHarnessOptions AppEntryOptions() {
  engine::BuildList list = content::MakeBuildList(EntryScenes::Registered());
  ShellHarnessOptions o;
  o.startup_extra = content::BuildSplash;
  o.main_menu = list[kMainMenuIndex].recipe;
  for (size_t i = 2; i < list.size(); ++i) o.scenes.push_back(list[i]);
  return o;
}

// How a test reaches an entry from the hub.
struct HubPath {
  bool toysTab = false;  // press the Toys tab first
  bool fillAds = true;   // start the ads service with every slot filled
  double settle = 0.5;   // seconds run once the entry's scene is active
};

// Boots (with every ad slot filled unless told otherwise), waits for the hub,
// presses `button` (after the Toys tab when asked) and waits for `scene`;
// then lets it settle.
inline bool OpenFromHub(ShellHarness& h, const std::string& button, const std::string& scene,
                        HubPath path = {}) {
  h.Boot();
  if (path.fillAds) {
    if (!h.StartAds()) return false;
    h.FinishAllLoads();
  }
  if (!h.harness().RunUntil([&] { return h.ActiveSceneName() == kMainMenuSceneName; }, 6))
    return false;
  h.Frames(2);
  if (path.toysTab) {
    if (!h.harness().Press("ToysBtn")) return false;
    h.Advance(0.5);
  }
  if (!h.harness().Press(button)) return false;
  if (!h.harness().RunUntil([&] { return h.ActiveSceneName() == scene; }, 4)) return false;
  h.Advance(path.settle);
  return true;
}

}  // namespace shell::testing
