/*
 * Builds the ball's pictures and mesh in code. MatCap paints a lit sphere onto a square texture,
 * and Skins pairs a plain and a banded picture for each colour set. MakeBallMesh lays a unit
 * sphere out in rings along z and adds two blend shapes as offsets from those same vertices, so
 * the offsets must stay in vertex order.
 */
#include "toys/tactile/stretchball/content/stretchball_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toys/tactile/base/kit/stage.h"

namespace stretchball::content {

using engine::Color;
using engine::Vector3;

namespace {

// The grid has (28 + 1) * (40 + 1) = 1189 vertices, because the first and last columns both exist
// at the seam.
constexpr int kRings = 28, kSegments = 40;
// At full weight: the pull reaches this far past the front, the stretch
// lengthens each half by this factor; both thin the waist.
constexpr float kPullReach = 3.0f, kPullThin = 0.35f;
constexpr float kStretchLength = 3.0f, kStretchThin = 0.45f;

// A lit sphere seen head on: `base` shaded toward `shade` at the rim, a
// highlight at the top left; the stretched look adds bands of `band`.
engine::TexturePtr MatCap(const std::string& name, Color base, Color shade, Color band,
                          bool stretched) {
  return toys::kit::MakeTexture(name, 128, [=](float u, float v) {
    float x = u * 2 - 1, y = v * 2 - 1;
    float r2 = x * x + y * y;
    // Leaving here outside the unit disc keeps the square root below from getting a negative
    // number, and fills the corners with the rim colour.
    if (r2 > 1) return shade;
    float z = std::sqrt(1 - r2);
    Vector3 n{x, y, z};
    Vector3 l = Vector3{-0.45f, 0.55f, 0.7f}.Normalized();
    float diffuse = std::max(0.f, Vector3::Dot(n, l));
    // An unlit point still keeps 35% of the base colour, so the dark side never falls fully to the
    // shade.
    Color c = Color::Lerp(shade, base, 0.35f + 0.65f * diffuse);
    if (stretched) {
      float stripes = 0.5f + 0.5f * std::sin((x + y) * 14.f);
      // Multiplying by z fades the bands out toward the rim, where z reaches 0.
      c = Color::Lerp(c, band, 0.35f * stripes * z);
    }
    float spec =
        std::pow(std::max(0.f, Vector3::Dot(n, (l + Vector3{0, 0, 1}).Normalized())), 40.f);
    c = Color::Lerp(c, {1, 1, 1, 1}, std::min(1.f, spec * 0.9f));
    float rim = std::pow(1 - z, 3.f);
    c = Color::Lerp(c, shade, rim * 0.5f);
    c.a = 1;
    return c;
  });
}

}  // namespace

const std::vector<BallSkin>& Skins() {
  static const std::vector<BallSkin> skins = [] {
    struct Def {
      const char* name;
      Color base, shade, band;
    };
    // A skin's position here is the index that is stored as the player's choice, so reordering the
    // rows changes what a stored index shows.
    const Def defs[] = {
        {"cherry", {0.98f, 0.30f, 0.36f, 1}, {0.45f, 0.05f, 0.12f, 1}, {1.0f, 0.75f, 0.30f, 1}},
        {"ocean", {0.30f, 0.62f, 1.0f, 1}, {0.05f, 0.15f, 0.45f, 1}, {0.60f, 1.0f, 0.95f, 1}},
        {"lime", {0.50f, 0.90f, 0.30f, 1}, {0.10f, 0.35f, 0.10f, 1}, {1.0f, 1.0f, 0.45f, 1}},
        {"grape", {0.66f, 0.40f, 0.95f, 1}, {0.20f, 0.06f, 0.40f, 1}, {1.0f, 0.55f, 0.85f, 1}},
        {"sunny", {1.0f, 0.78f, 0.20f, 1}, {0.55f, 0.28f, 0.02f, 1}, {1.0f, 0.40f, 0.25f, 1}},
    };
    std::vector<BallSkin> out;
    for (const Def& d : defs) {
      BallSkin s;
      s.tint = d.base;
      s.resting = MatCap(std::string("stretchball-") + d.name, d.base, d.shade, d.band, false);
      s.stretched = MatCap(std::string("stretchball-") + d.name + "-stretched", d.base, d.shade,
                           d.band, true);
      out.push_back(s);
    }
    return out;
  }();
  return skins;
}

engine::MeshPtr MakeBallMesh() {
  auto mesh = engine::Mesh::Make("StretchBall");
  for (int r = 0; r <= kRings; ++r) {
    float theta = static_cast<float>(M_PI) * r / kRings;  // from +z to -z
    for (int s = 0; s <= kSegments; ++s) {
      float phi = 2 * static_cast<float>(M_PI) * s / kSegments;
      Vector3 p{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
      mesh->vertices.push_back(p);
      // On a unit sphere around the origin the position is also the normal.
      mesh->normals.push_back(p);
      mesh->uv.push_back({static_cast<float>(s) / kSegments, 1 - static_cast<float>(r) / kRings});
    }
  }
  // One ring holds kSegments + 1 vertices, so adding row to an index gives the same segment on the
  // next ring.
  const int row = kSegments + 1;
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      int a = r * row + s, b = a + row, c = b + 1, d = a + 1;
      mesh->triangles.insert(mesh->triangles.end(), {a, c, b, a, d, c});
    }
  std::vector<Vector3> pull, stretch;
  for (const Vector3& p : mesh->vertices) {
    float front = (p.z + 1) * 0.5f;  // 0 at the back, 1 at the front
    // The cube keeps the pull near the front: the tip gets 1 and moves from z 1 to 4, while the
    // equator gets 0.125 and moves 0.375.
    float f = front * front * front;
    pull.push_back({-p.x * kPullThin * f, -p.y * kPullThin * f, kPullReach * f});
    float waist = 1 - std::abs(p.z);
    stretch.push_back({-p.x * kStretchThin * (0.4f + 0.6f * waist),
                       -p.y * kStretchThin * (0.4f + 0.6f * waist), p.z * kStretchLength});
  }
  mesh->AddBlendShapeFrame("Pull", 100, pull);
  mesh->AddBlendShapeFrame("Stretch", 100, stretch);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace stretchball::content
