/*
 * Stores fresh start values for two hub keys, then replaces the start-up scene with the hub
 * through a delayed asynchronous load.
 */
#include "shell/hub/splash.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "shell/hub/scene_flow.h"

namespace shell {

void Splash::Start() {
  engine::Prefs::SetString("SceneName", "KnifeHit");
  engine::Prefs::SetInt("btnBack", 0);
  Invoke(
      "GotoScene", [this] { GotoScene(); }, 4.0f);
}

void Splash::GotoScene() {
  engine::SceneManager::LoadSceneAsync(kMainMenuIndex, engine::LoadSceneMode::Single);
}

}  // namespace shell
