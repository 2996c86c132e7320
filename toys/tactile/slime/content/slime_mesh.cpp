/*
 * Builds the blob by splitting the 20 faces of an icosahedron again and again, with every point
 * kept on the unit sphere. The squash into the final shape comes last, because the midpoints are
 * normalized and would undo it. Each pass makes four triangles of one, so four passes give 5120.
 */
#include "toys/tactile/slime/content/slime_mesh.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace slime::content {

using engine::Vector2;
using engine::Vector3;

namespace {

// The blob's shape: a sphere of radius 1, squashed in y and a little in z.
constexpr Vector3 kShape{1.0f, 0.72f, 0.8f};

// Neighbouring triangles share an edge but walk it in opposite directions, so the key is ordered:
// (5, 2) and (2, 5) find the same vertex. Without the cache the surface would split along its
// edges.
int Midpoint(std::vector<Vector3>& v, std::map<std::pair<int, int>, int>& cache, int a, int b) {
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  v.push_back(((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f).Normalized());
  int index = static_cast<int>(v.size()) - 1;
  cache[key] = index;
  return index;
}

}  // namespace

engine::MeshPtr MakeSlimeMesh(int subdivisions) {
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                            {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                            {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = p.Normalized();
  std::vector<int> tri = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                          4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                          6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  for (int s = 0; s < subdivisions; ++s) {
    // Indices are unique to one pass's edges, so the cache starts empty each time.
    std::map<std::pair<int, int>, int> cache;
    std::vector<int> next;
    next.reserve(tri.size() * 4);
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      int a = tri[i], b = tri[i + 1], c = tri[i + 2];
      int ab = Midpoint(v, cache, a, b), bc = Midpoint(v, cache, b, c),
          ca = Midpoint(v, cache, c, a);
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    tri = std::move(next);
  }
  auto mesh = engine::Mesh::Make("SlimeBlob");
  mesh->vertices.reserve(v.size());
  mesh->uv.reserve(v.size());
  for (const Vector3& p : v) {
    mesh->vertices.push_back({p.x * kShape.x, p.y * kShape.y, p.z * kShape.z});
    // Taken from the unsquashed point, so x from -1 to 1 spans 0 to 1. Front and back share
    // coordinates.
    mesh->uv.push_back({p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f});
  }
  // The icosahedron winds counter-clockwise seen from outside; the engine's
  // front faces are clockwise.
  for (size_t i = 0; i + 2 < tri.size(); i += 3) std::swap(tri[i + 1], tri[i + 2]);
  mesh->triangles = std::move(tri);
  // Must follow the swap, since normals depend on the winding.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace slime::content
