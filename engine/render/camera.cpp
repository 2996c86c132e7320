/*
 * Converts points between world, camera, viewport and screen space, and builds the matching rays
 * and matrices. Screen conversions are composed from the viewport ones, and these rest on the
 * transform, the lens fields and pixelRect(). Nothing is cached, so a changed field, target or
 * screen size shows in the next call. Enabling a camera registers it with the render service,
 * whose list answers the static lookups.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_service.h"

namespace engine {

int Camera::targetWidth() const {
  if (targetTexture) return targetTexture->width();
  return std::max(gameObject().engine().screen().width, 1);
}

int Camera::targetHeight() const {
  if (targetTexture) return targetTexture->height();
  return std::max(gameObject().engine().screen().height, 1);
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  float x0 = mathf::Clamp01(rect.x), y0 = mathf::Clamp01(rect.y);
  float x1 = mathf::Clamp01(rect.x + rect.width), y1 = mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, std::max(x1 - x0, 0.f) * w, std::max(y1 - y0, 0.f) * h};
}

int Camera::pixelWidth() const {
  return std::max(1, static_cast<int>(std::lround(pixelRect().width)));
}
int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(pixelRect().height)));
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  // An empty rect falls back to 1, so the projections that divide by the aspect stay finite.
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
  const Transform& t = transform();
  return t.rotation().Inverse() * (world - t.position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = WorldToCameraPoint(world);
  float a = aspect();
  if (orthographic) {
    float h = std::max(orthographicSize, 1e-6f);
    return {v.x / (h * a) * 0.5f + 0.5f, v.y / h * 0.5f + 0.5f, v.z};
  }
  float ty = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // Keeps the divisor off zero for points level with the camera, preserving its sign. The returned
  // z is the unmodified depth; x and y come out mirrored when it is negative, so check z before
  // using them.
  float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  return {v.x / (z * ty * a) * 0.5f + 0.5f, v.y / (z * ty) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float a = aspect();
  Vector3 v;
  if (orthographic) {
    v = {(vp.x - 0.5f) * 2 * orthographicSize * a, (vp.y - 0.5f) * 2 * orthographicSize, vp.z};
  } else {
    float ty = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Scales the offset from the centre by the depth, undoing the perspective divide. At vp.z = 0
    // every viewport point therefore lands on the camera's position.
    v = {(vp.x - 0.5f) * 2 * vp.z * ty * a, (vp.y - 0.5f) * 2 * vp.z * ty, vp.z};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * v;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f,
          s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  if (orthographic) return {origin, transform().forward().Normalized()};
  // The direction comes from the near-plane point's offset from the camera, so nearClipPlane must
  // not be 0 in perspective.
  Vector3 dir = (origin - transform().position()).Normalized();
  return {origin, dir};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Unit scale leaves out the transform's own scale, in step with WorldToCameraPoint, which uses
  // only position and rotation.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                            orthographicSize, nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// Divides the rect's height by the world height visible at that distance. Orthographic views
// ignore the distance: size 5 over 1000 pixels gives 100 pixels per unit.
float Camera::PixelsPerUnitAt(float distance) const {
  Rect r = pixelRect();
  if (orthographic) return r.height / (2 * std::max(orthographicSize, 1e-6f));
  float ty = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  return r.height / (2 * std::max(distance, 1e-4f) * ty);
}

namespace {
RenderService* CurrentRenderService() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<RenderService>() : nullptr;
}
}  // namespace

Camera* Camera::main() {
  auto* s = CurrentRenderService();
  if (!s) return nullptr;
  for (Camera* c : s->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* s = CurrentRenderService();
  // Returns the list by value, so a caller can keep iterating its copy while cameras register or
  // leave.
  return s ? s->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
  auto* s = CurrentRenderService();
  return s ? static_cast<int>(s->cameras().size()) : 0;
}

void Camera::OnEnable() { gameObject().engine().GetService<RenderService>().Add(*this); }

void Camera::OnDisable() {
  // Looks the service up again and skips the removal when there is none.
  if (auto* s = gameObject().engine().FindService<RenderService>()) s->Remove(*this);
}

}  // namespace engine
