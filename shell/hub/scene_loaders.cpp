/*
 * Runs scene changes for objects placed in scenes, either after a short wait or at a button press.
 * The waits are routines that then load a fixed shell scene by build index. The buttons go through
 * LoadSceneOrGoHome, so a name or index outside the build leads home.
 */
#include "shell/hub/scene_loaders.h"

#include "engine/scene/scene_manager.h"
#include "shell/ad_manager.h"
#include "shell/hub/scene_flow.h"
#include "shell/platform_services.h"

namespace shell {

void LoadingBanner::OnEnable() {
  PlatformServices& services = gameObject().engine().GetService<PlatformServices>();
  // A missing network service counts as unreachable, which leaves the placeholder as the scene set
  // it.
  bool reachable = services.network && services.network->IsNetworkReachable();
  if (reachable && banner) banner->SetActive(true);
  StartRoutine(LoadHub());
  if (AdManager* ads = AdManager::Instance()) {
    ads->ShowBanner();
    ads->ShowRectBanner();
  }
}

void LoadingBanner::OnDisable() {
  if (AdManager* ads = AdManager::Instance()) {
    ads->ShowBanner();
    if (ads->rectBanner()) ads->HideRectBanner();
  }
}

engine::Routine LoadingBanner::LoadHub() {
  co_await engine::Seconds(1.5);
  engine::SceneManager::LoadScene(kMainMenuIndex, engine::LoadSceneMode::Single);
}

void LoadsceneAdditive::Start() {
  // An entry opened from the hub already has the overlay beside it, so leaving here prevents a
  // second copy half a second later.
  if (engine::SceneManager::GetSceneByBuildIndex(kGameBarOverlayIndex)) return;
  StartRoutine(AddOverlay());
}

engine::Routine LoadsceneAdditive::AddOverlay() {
  co_await engine::Seconds(0.5);
  engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
}

void MenuScript::loadKnifeHitScene() { LoadSceneOrGoHome("KnifeHit", "MenuScript"); }
void MenuScript::loadKnifeBalloonFillingScene() {
  LoadSceneOrGoHome("BalloonPumping", "MenuScript");
}
void MenuScript::loadMediationScene() { LoadSceneOrGoHome("Mediation", "MenuScript"); }
void MenuScript::loadHydraulicScene() { LoadSceneOrGoHome("HydrolicPress", "MenuScript"); }

void EndingMenu::Reset() { LoadSceneOrGoHome("RotatePizza", "EndingMenu"); }

void scenescallscript::scene(int no) { LoadSceneOrGoHome(no, "scenescallscript"); }

}  // namespace shell
