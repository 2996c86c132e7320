#pragma once
// The pop-it shapes' geometry: outlines, the boards cut from them, the spots
// their bubbles sit on, and the bubble meshes. Units are world units; boards
// lie in the x-y plane with their front face toward -z (the camera).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace toys::popit_content {

// A closed outline, counter-clockwise, without the first point repeated.
using Outline = std::vector<engine::Vector2>;

// Rounds a polygon by cutting its corners (`passes` times).
Outline Smooth(const Outline& points, int passes);
// An outline whose radius at angle a (radians, from +x) is r(a); n points.
template <typename F>
Outline Radial(int n, F r) {
  Outline out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::kPi * i / n;
    float radius = r(a);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}
// Scaled about the origin.
Outline Scaled(const Outline& o, float sx, float sy);

// Whether a point is inside, and its distance to the nearest edge.
bool Inside(const Outline& o, engine::Vector2 p);
float EdgeDistance(const Outline& o, engine::Vector2 p);

// The outline's triangles (ear clipping), as indices into it, counter-clockwise.
std::vector<int> Triangulate(const Outline& o);

// A board: the outline extruded `thickness` along z, centred on z = 0.
engine::MeshPtr BoardMesh(const std::string& name, const Outline& o, float thickness);

// Bubble spots on rows `spacing` apart (every other row shifted by half),
// kept `clearance` inside the edge; the rows are numbered from the top.
struct Spot {
  engine::Vector2 at;
  int row = 0;
};
std::vector<Spot> BubbleSpots(const Outline& o, float spacing, float clearance);

// A blend-shape bubble: a dome of base radius `radius` and height `height`
// rising toward -z from z = 0. Blend shape 0 presses it flat, blend shape 1
// lets it settle back into a low bump.
engine::MeshPtr DomeMesh(float radius, float height);

}  // namespace toys::popit_content
