/*
 * Loads scenes by name or build index and falls back to the way home when the target is not in the
 * build. The boolean result tells which of the two happened, and the overlay variants use it to
 * decide whether the game bar belongs on top.
 */
#include "shell/hub/scene_flow.h"

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "shell/hub/game_bar.h"

namespace shell {

bool IsEntryInBuild(engine::Engine& engine, const std::string& name) {
  if (name.empty()) return false;
  int index = engine.BuildIndexOf(name);
  // A negative index means the name is unknown. The four shell scenes are in the build but do not
  // count as entries.
  return index >= 0 && index != kStartupSceneIndex && index != kMainMenuIndex &&
         index != kHomeTransitionIndex && index != kGameBarOverlayIndex;
}

bool LoadSceneOrGoHome(const std::string& name, const char* caller) {
  engine::Engine& engine = engine::Engine::Current();
  if (!name.empty() && engine.BuildIndexOf(name) >= 0) {
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
    return true;
  }
  engine::Log::Errorf(caller, ": the scene '", name,
                      "' is not in the build; going back to the hub instead");
  // Uses the default ad mode, so this fallback can ask for the home interstitial too.
  btnHome::GoHome();
  return false;
}

bool LoadSceneOrGoHome(int build_index, const char* caller) {
  engine::Engine& engine = engine::Engine::Current();
  // The range is checked before the element is read. An empty name marks an unused index between
  // scenes, which counts as missing.
  if (build_index >= 0 && build_index < static_cast<int>(engine.buildList().size()) &&
      !engine.buildList()[build_index].name.empty()) {
    engine::SceneManager::LoadScene(build_index, engine::LoadSceneMode::Single);
    return true;
  }
  engine::Log::Errorf(caller, ": no scene has build index ", build_index,
                      "; going back to the hub instead");
  btnHome::GoHome();
  return false;
}

namespace {
// Runs after the single load, which would otherwise replace the overlay. After a fallback nothing
// is added, so the bar does not end up over the transition to the hub.
bool AddOverlayIf(bool requested) {
  if (requested)
    engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
  return requested;
}
}  // namespace

bool LoadSceneWithOverlay(const std::string& name, const char* caller) {
  return AddOverlayIf(LoadSceneOrGoHome(name, caller));
}

bool LoadSceneWithOverlay(int build_index, const char* caller) {
  return AddOverlayIf(LoadSceneOrGoHome(build_index, caller));
}

}  // namespace shell
