#pragma once
// Scene helpers placed in authored scenes: the transition back to the hub,
// the overlay keeper, and buttons that load a scene.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace shell {

// In the transition scene: shows both banners for 1.5 s, then loads the hub.
class LoadingBanner : public engine::Behaviour {
 public:
  // Shown while the transition runs when the network is reachable.
  engine::Ref<engine::GameObject> banner;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LoadHub();
};

// Put in an entry scene: adds the game bar overlay 0.5 s after the scene
// starts when it is not loaded yet (checked once, at start).
class LoadsceneAdditive : public engine::Behaviour {
 public:
  void Start() override;

 private:
  engine::Routine AddOverlay();
};

// Four buttons of a small menu, each loading an entry in place of this scene.
class MenuScript : public engine::Behaviour {
 public:
  void loadKnifeHitScene();
  void loadKnifeBalloonFillingScene();
  void loadMediationScene();
  void loadHydraulicScene();
};

// The end screen's reset button.
class EndingMenu : public engine::Behaviour {
 public:
  void Reset();
};

// Loads a scene by build index.
class scenescallscript : public engine::Behaviour {
 public:
  void scene(int no);
};

}  // namespace shell
