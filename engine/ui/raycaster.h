#pragma once
// What the event system asks of anything that can be under the pointer: UI
// graphics, and (through the physics modules) 2D and 3D colliders.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

struct RaycastResult {
  GameObject* gameObject = nullptr;
  float distance = 0;  // along the camera ray (world units); 0 for screen-space UI
  Vector3 worldPosition;
  Vector3 worldNormal;
  int sortOrder = 0;  // canvas sort order / sorting layer+order: higher is in front
  int depth = 0;      // drawing depth within its canvas: higher is in front
};

class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  // Raycasters with a higher priority are asked first and their hits win
  // (UI canvases before physics raycasters).
  virtual int priority() const = 0;
  // Appends every hit under the screen point (pixels, origin bottom-left), front first.
  virtual void Raycast(Vector2 screen_position, std::vector<RaycastResult>& out) = 0;
};

// The raycasters of one engine. Modules register theirs here (header only, so
// a physics module needs no link to the UI library):
//   engine.GetService<RaycasterRegistry>().Add(this);   ...   .Remove(this);
// The event system asks them in priority order (higher first; equal
// priorities in registration order).
class RaycasterRegistry : public Service {
 public:
  explicit RaycasterRegistry(Engine&) {}
  void Add(PointerRaycaster* r) {
    if (!r || std::find(list_.begin(), list_.end(), r) != list_.end()) return;
    auto at = std::find_if(list_.begin(), list_.end(),
                           [&](PointerRaycaster* o) { return o->priority() < r->priority(); });
    list_.insert(at, r);
  }
  void Remove(PointerRaycaster* r) { std::erase(list_, r); }
  const std::vector<PointerRaycaster*>& raycasters() const { return list_; }

 private:
  std::vector<PointerRaycaster*> list_;
};

}  // namespace engine
