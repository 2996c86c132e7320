#pragma once
// The shell's authored scenes and the app's build list.
#include <map>
#include <vector>

#include "engine/scene/scene.h"
#include "shell/hub/entry_scenes.h"

namespace shell::content {

// StartupScene: the run-long services, then the splash. The device clients
// are installed first when the run has none yet.
void BuildStartupScene(engine::Scene& scene);
// The run-long services alone (ads, progress store, analytics, second
// analytics client, native bridge), with their authored values.
void BuildStartupServices(engine::Scene& scene);
// The splash alone: its picture and the Splash behaviour.
void BuildSplash(engine::Scene& scene);

// "_MainMenu": the hub, with a button for every entry the build holds.
void BuildMainMenu(engine::Scene& scene);
// HomeTransition: the way back to the hub, with the banner placeholders.
void BuildHomeTransition(engine::Scene& scene);
// GameBarOverlay: home, sound and options over an entry, with eight skins.
void BuildGameBarOverlay(engine::Scene& scene);

// The shell's four scenes by build index.
std::map<int, engine::SceneEntry> ShellScenes();
// The app's build list: the shell's scenes and the given entries.
engine::BuildList MakeBuildList(std::vector<EntryScene> entries);

}  // namespace shell::content
