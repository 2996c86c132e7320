#pragma once
// Plane-vector helpers for 2D shapes: perpendiculars, cross products,
// rotations by degrees, closest points on segments and polygon tests.
#include <span>

#include "engine/core/math.h"

namespace engine::plane {

// v turned a quarter turn counter-clockwise: (-y, x).
constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
// The z of the 3D cross product: positive when b lies counter-clockwise of a.
constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// v rotated counter-clockwise by `degrees`.
Vector2 RotateDegrees(Vector2 v, float degrees);
// v rotated by an angle given as its cosine and sine.
constexpr Vector2 Rotate(Vector2 v, float cos_a, float sin_a) {
  return {v.x * cos_a - v.y * sin_a, v.x * sin_a + v.y * cos_a};
}
// The unsigned angle between a and b in degrees (0..180); 0 when either is
// (nearly) zero.
float AngleDegrees(Vector2 a, Vector2 b);

// The point of segment a-b nearest to p; `t` (when given) gets its parameter,
// 0 at a and 1 at b. A zero-length segment gives a.
Vector2 ClosestPointOnSegment(Vector2 p, Vector2 a, Vector2 b, float* t = nullptr);

// Whether p lies inside the closed polygon (either winding; even-odd rule, so
// a self-crossing outline alternates). Fewer than three points contain nothing.
bool PointInPolygon(Vector2 p, std::span<const Vector2> polygon);
// The same over `count` points that `point(i)` gives.
template <typename PointAt>
bool PointInOutline(Vector2 p, int count, PointAt point) {
  if (count < 3) return false;
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    Vector2 a = point(i), b = point(j);
    // Half-open in y, so a vertex on the ray's line is counted once.
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}
// The signed area, positive for a counter-clockwise outline.
float SignedArea(std::span<const Vector2> polygon);
// Whether the outline runs clockwise (negative signed area).
bool IsClockwise(std::span<const Vector2> polygon);

// Where segment p0-p1 first crosses segment a-b: returns false when they do
// not cross; otherwise `s` (when given) is the parameter along p0-p1 and `t`
// along a-b. Parallel segments never cross.
bool SegmentsCross(Vector2 p0, Vector2 p1, Vector2 a, Vector2 b, float* s = nullptr,
                   float* t = nullptr);

}  // namespace engine::plane
