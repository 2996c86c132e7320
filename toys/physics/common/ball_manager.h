#pragma once
// What the physics toys share: the scene's gameplay flag (BallManager) that
// the fidget spinner and the tilt balls act under, and the primary pointer
// (the first touch, or the mouse's left button when no finger is down).
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace toys::physics {

// The scene's gameplay flag: false when made, true once the component starts.
// Every scene that runs a spinner or tilt balls holds one.
class BallManager : public engine::Behaviour {
 public:
  static BallManager* instance() { return instance_.get(); }
  // Whether a BallManager exists and its flag is set.
  static bool Gameplay() { return instance_ && instance_->_gameplay; }

  bool _gameplay = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<BallManager> instance_;
};

// The primary pointer this frame: touch 0 when a finger is down (the mouse
// drives it in the window), else the left mouse button.
struct PrimaryPointer {
  bool down = false;  // went down this frame
  bool held = false;  // down now (including the frame it went down)
  bool up = false;    // released this frame
  engine::Vector2 screen;

  static PrimaryPointer Read();
};

}  // namespace toys::physics
