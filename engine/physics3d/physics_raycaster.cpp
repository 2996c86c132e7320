/*
 * Turns a screen position into a ray from the component's camera and appends the 3D colliders it
 * hits, nearest first, to the caller's list, while enabling and disabling add it to and remove it
 * from the raycaster registry.
 */
#include "engine/physics3d/physics_raycaster.h"

#include "engine/core/engine.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"

namespace engine {

void PhysicsRaycaster::OnEnable() {
  gameObject().engine().GetService<RaycasterRegistry>().Add(this);
}

void PhysicsRaycaster::OnDisable() {
  // A null registry is tolerated here, since there is then nothing to leave.
  if (auto* r = gameObject().engine().FindService<RaycasterRegistry>()) r->Remove(this);
}

void PhysicsRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
  Camera* cam = GetComponent<Camera>();
  if (!cam || !isActiveAndEnabled()) return;
  if (!cam->pixelRect().Contains(screen)) return;
  Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  // A layer must be in both masks: 0b0110 and 0b0011 leave 0b0010, layer 1 alone.
  int mask = eventMask & static_cast<int>(cam->cullingMask);
  // Pointer events see solid colliders and triggers alike, as the usual engine does by default.
  auto hits = Physics::RaycastAll(ray, cam->farClipPlane - cam->nearClipPlane, mask,
                                  QueryTriggerInteraction::UseGlobal);
  int n = 0;
  for (const RaycastHit& h : hits) {
    // A negative limit means no limit and 0 reports nothing; with 2, the two nearest of five hits
    // are kept.
    if (maxRayIntersections >= 0 && n >= maxRayIntersections) break;
    RaycastResult r;
    r.gameObject = &h.collider->gameObject();
    r.distance = h.distance;
    r.worldPosition = h.point;
    r.worldNormal = h.normal;
    out.push_back(r);
    ++n;
  }
}

}  // namespace engine
