#pragma once
// Harness options with the app's own scenes: the splash leading to the real
// hub, and every registered entry at its place in the build (a room's tests
// that open it from its hub button). Link shell_content.
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace shell::testing {

inline ShellHarnessOptions AppScenesOptions() {
  engine::BuildList list = content::MakeBuildList(EntryScenes::Registered());
  ShellHarnessOptions o;
  o.startup_extra = content::BuildSplash;
  o.main_menu = list[kMainMenuIndex].recipe;
  for (size_t i = 2; i < list.size(); ++i) o.scenes.push_back(list[i]);
  return o;
}

}  // namespace shell::testing
