/*
 * Builds the bodies that the soft-body tests push, drop and drag, boils a body's masses down to
 * one number or flag to assert on, and steps a world at a fixed rate. The measures only read the
 * body. Stepping and the seconds-to-steps conversion share kStep, so they agree on how long a run
 * lasts.
 */
#pragma once
// Shapes and measures shared by the soft-body tests.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/softbody2d/plane.h"
#include "engine/softbody2d/soft_world.h"

namespace engine::softtest {

// 50 steps a second. Tests also pass plain step counts, so a new value changes how much time those
// cover.
constexpr float kStep = 0.02f;

// A round jelly: 24 edge masses on a circle and four internal ones.
inline SoftBodyDef Jelly(float radius = 1.5f, bool clockwise = false) {
  SoftBodyDef def;
  def.shape = ClosedShape::Circle(radius, 24, clockwise);
  float r = radius / 3;
  def.internal = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  // Needs the shape and internal masses in place. It adds 4 * 3 springs to the edge and one for
  // each of the 6 internal pairs, 18 in all.
  def.ConnectInternal(3);
  return def;
}

inline SoftBodyDef StaticBox(Vector2 size) { return SoftBodyDef::Static(ClosedShape::Box(size)); }

// The largest distance of a mass from its rest place, in the body's frame.
inline float ShapeError(const SoftBody& b) {
  float worst = 0;
  for (int i = 0; i < b.pointMassCount(); ++i)
    worst =
        std::max(worst, (b.WorldToLocal(b.pointMass(i).position) - b.restPosition(i)).Magnitude());
  return worst;
}

inline float MaxSpeed(const SoftBody& b) {
  float v = 0;
  for (const auto& m : b.pointMasses()) v = std::max(v, m.velocity.Magnitude());
  return v;
}

inline float MaxDistanceFrom(const SoftBody& b, Vector2 p) {
  float d = 0;
  for (const auto& m : b.pointMasses()) d = std::max(d, (m.position - p).Magnitude());
  return d;
}

// Needed beside the other measures: std::max(v, NaN) keeps v, so MaxSpeed alone would not show a
// NaN.
inline bool AllFinite(const SoftBody& b) {
  for (const auto& m : b.pointMasses())
    if (!std::isfinite(m.position.x) || !std::isfinite(m.position.y) ||
        !std::isfinite(m.velocity.x) || !std::isfinite(m.velocity.y))
      return false;
  return true;
}

inline float MinY(const SoftBody& b) {
  float y = 1e30f;
  for (const auto& m : b.pointMasses()) y = std::min(y, m.position.y);
  return y;
}

inline float MaxX(const SoftBody& b) {
  float x = -1e30f;
  for (const auto& m : b.pointMasses()) x = std::max(x, m.position.x);
  return x;
}

inline void Steps(SoftWorld& w, int n) {
  for (int i = 0; i < n; ++i) w.Step(kStep);
}

inline int StepsFor(double seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

}  // namespace engine::softtest
