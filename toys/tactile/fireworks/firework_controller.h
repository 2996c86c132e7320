#pragma once
// The fireworks toy: a finger held on the screen drags a glowing trail; the
// finger lifted bursts one idle firework where it left the glass. A tutorial
// hand shows until the first touches, and a timed gameplay interstitial runs.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys {

class FireworkController : public engine::Behaviour {
 public:
  // Authored: the firework objects (each hidden when idle), the trail.
  std::vector<engine::Ref<engine::GameObject>> FireworkParticles;
  engine::Ref<engine::GameObject> Trail;
  engine::Ref<engine::GameObject> tutorialHand;

  int particleIndex = -1;  // the last firework used
  int IndexCount = 0;      // frames with a touch, counted for the tutorial

  // Timed, "FireWork_GamePlay".
  shell::GameplayAdCountdown countdown;

  static constexpr const char* kTutorialKey = "tutorialHand";
  static constexpr float kBurstDepth = 20;
  static constexpr float kTrailDepth = 50;
  static constexpr float kTrailSpeed = 200;

  FireworkController();
  void Start() override;
  void Update() override;

 private:
  void Burst(engine::Vector2 screen);
  void FollowWithTrail(engine::Vector2 screen);
  void CountTutorialFrame();
};

}  // namespace toys

namespace toys {

// On an object shown again and again (a firework, the trail): each showing
// starts afresh, its particles played from the start and its trails emptied.
class RestartOnShow : public engine::Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace toys
