/*
 * Makes one live BallManager reachable without a scene search, and folds touch and mouse input
 * into a single reading in which a finger takes precedence over the mouse.
 */
#include "toys/physics/common/ball_manager.h"

#include "engine/input/input.h"

namespace toys::physics {

void BallManager::Awake() { instance_ = this; }

void BallManager::Start() { _gameplay = true; }

void BallManager::OnDestroy() {
  // A newer BallManager may have taken the slot in its own Awake, so only the current holder
  // empties it.
  if (instance_.get() == this) instance_ = nullptr;
}

PrimaryPointer PrimaryPointer::Read() {
  using engine::Input;
  PrimaryPointer p;
  if (Input::touchCount() > 0) {
    engine::Touch t = Input::GetTouch(0);
    p.down = t.phase == engine::TouchPhase::Began;
    p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    // A touch is still listed on the frame it ends, so held has to exclude that frame.
    p.held = !p.up;
    p.screen = t.position;
    return p;
  }
  p.down = Input::GetMouseButtonDown(0);
  p.held = Input::GetMouseButton(0);
  p.up = Input::GetMouseButtonUp(0);
  engine::Vector3 m = Input::mousePosition();
  p.screen = {m.x, m.y};
  return p;
}

}  // namespace toys::physics
