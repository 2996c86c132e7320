/*
 * Computes angles, rotations, nearest points, areas and segment crossings for plane vectors. Each
 * function works from its arguments alone and keeps no state. Degenerate input gets an early or
 * fixed answer, so no division by zero is reached.
 */
#include "engine/softbody2d/plane.h"

#include <algorithm>
#include <cmath>

namespace engine::plane {

Vector2 RotateDegrees(Vector2 v, float degrees) {
  float r = degrees * kDeg2Rad;
  return Rotate(v, std::cos(r), std::sin(r));
}

float AngleDegrees(Vector2 a, Vector2 b) {
  float len = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (len < 1e-15f) return 0;
  // Rounding can push the ratio just past 1, where acos would give NaN.
  float c = std::clamp(Vector2::Dot(a, b) / len, -1.f, 1.f);
  return std::acos(c) * kRad2Deg;
}

Vector2 ClosestPointOnSegment(Vector2 p, Vector2 a, Vector2 b, float* t) {
  Vector2 ab = b - a;
  float len2 = ab.SqrMagnitude();
  float u = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  if (t) *t = u;
  return a + ab * u;
}

bool PointInPolygon(Vector2 p, std::span<const Vector2> polygon) {
  return PointInOutline(p, static_cast<int>(polygon.size()),
                        [&](int i) { return polygon[static_cast<size_t>(i)]; });
}

float SignedArea(std::span<const Vector2> polygon) {
  float area = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i)
    area += Cross(polygon[i], polygon[(i + 1) % n]);
  return area * 0.5f;
}

bool IsClockwise(std::span<const Vector2> polygon) { return SignedArea(polygon) < 0; }

bool SegmentsCross(Vector2 p0, Vector2 p1, Vector2 a, Vector2 b, float* s, float* t) {
  Vector2 r = p1 - p0, e = b - a;
  float denom = Cross(r, e);
  if (denom == 0) return false;
  Vector2 d = a - p0;
  // Both solve p0 + r * u = a + e * v: the cross product with e removes v, the one with r removes
  // u.
  float u = Cross(d, e) / denom;  // along p0-p1
  float v = Cross(d, r) / denom;  // along a-b
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  if (s) *s = u;
  if (t) *t = v;
  return true;
}

}  // namespace engine::plane
