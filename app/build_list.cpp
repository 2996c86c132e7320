#include "app/build_list.h"

#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"

namespace app {

// The shell's scenes at their fixed indices (StartupScene 0, "_MainMenu" 1,
// HomeTransition 25, GameBarOverlay 26) and every entry scene that the
// entry rooms linked into the app have registered.
engine::BuildList MakeBuildList() {
  return shell::content::MakeBuildList(shell::EntryScenes::Registered());
}

}  // namespace app
