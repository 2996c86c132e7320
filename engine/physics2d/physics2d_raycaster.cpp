/*
 * Turns a screen point into a camera ray and appends the 2D colliders it meets to the caller's
 * list. OnEnable and OnDisable add and remove the object in the registry.
 */
#include "engine/physics2d/physics2d_raycaster.h"

#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"

namespace engine {

void Physics2DRaycaster::OnEnable() {
  gameObject().engine().GetService<RaycasterRegistry>().Add(this);
}

void Physics2DRaycaster::OnDisable() {
  // The lookup may find no registry, and then there is nothing to leave.
  if (auto* r = gameObject().engine().FindService<RaycasterRegistry>()) r->Remove(this);
}

void Physics2DRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
  Camera* cam = GetComponent<Camera>();
  if (!cam || !isActiveAndEnabled()) return;
  Rect px = cam->pixelRect();
  if (!px.Contains(screen)) return;
  Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  // A layer must be in both masks.
  int mask = eventMask & static_cast<int>(cam->cullingMask);
  auto hits = Physics2D::GetRayIntersectionAll(ray, cam->farClipPlane, mask);
  int n = 0;
  for (const RaycastHit2D& h : hits) {
    // Zero allows no hits; a negative limit lifts the cap.
    if (maxRayIntersections >= 0 && n >= maxRayIntersections) break;
    RaycastResult r;
    r.gameObject = &h.collider->gameObject();
    r.distance = h.distance;
    r.worldPosition = ray.GetPoint(h.distance);
    r.worldNormal = -ray.direction;
    out.push_back(r);
    ++n;
  }
}

}  // namespace engine
