/*
 * Builds the meshes of the basic shapes and creates scene objects that show them. Flat faces come
 * from AddQuadFace and round bodies from Revolve, which sweeps a profile curve around the y axis;
 * both leave triangle winding to AddFacing. Create takes its mesh from GetMesh, which calls Build
 * the first time a type is asked for and afterwards hands out the same shared mesh. Vertices must
 * be in the mesh before the triangles that use them, because AddFacing reads their positions.
 */
#include <cmath>
#include <map>
#include <mutex>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Adds a triangle facing away from `inside` (clockwise seen from outside).
void AddFacing(Mesh& m, int a, int b, int c, Vector3 outward) {
  Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  // Callers may pass corners in either order, since a normal pointing against outward swaps two of
  // them. For the Quad, the edges (0,1,0) and (1,0,0) give (0,0,-1), which agrees with its normal,
  // so the order stays.
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// u and v are half edges from the centre, and also the directions in which the texture's x and y
// grow. Each face gets four vertices of its own, so neighbouring faces do not share normals and
// the edges stay hard.
void AddQuadFace(Mesh& m, Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
  int base = m.vertexCount();
  Vector3 p[4] = {center - u - v, center + u - v, center - u + v, center + u + v};
  Vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(p[i]);
    m.normals.push_back(normal);
    m.uv.push_back(uv[i]);
  }
  AddFacing(m, base, base + 2, base + 1, normal);
  AddFacing(m, base + 2, base + 3, base + 1, normal);
}

// A latitude-longitude surface; `radius_at` gives the ring for a latitude
// parameter s in [0, 1] (bottom to top) as (radius, height).
MeshPtr Revolve(const char* name, int rings, int segments, Vector2 (*profile)(float),
                bool cap_normals) {
  auto m = Mesh::Make(name);
  for (int r = 0; r <= rings; ++r) {
    float s = static_cast<float>(r) / rings;
    Vector2 pr = profile(s);
    // One column more than there are segments: the last repeats the position of the first but has
    // texture x 1 instead of 0, so the texture does not run backwards across the seam. 24 segments
    // make 25 vertices a ring.
    for (int k = 0; k <= segments; ++k) {
      float a = 2 * kPi * k / segments;
      m->vertices.push_back({std::cos(a) * pr.x, pr.y, std::sin(a) * pr.x});
      m->uv.push_back({static_cast<float>(k) / segments, s});
    }
  }
  int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      // a and b lie on the lower ring, c and d directly above them.
      int a = r * row + k, b = a + 1, c = a + row, d = c + 1;
      Vector3 mid = (m->vertices[a] + m->vertices[d]) * 0.5f;
      Vector3 out{mid.x, 0, mid.z};
      // The outward hint is horizontal for upright walls. The full midpoint is used near the axis,
      // or when cap_normals is set, which suits a sphere centred on the origin. The flag affects
      // only this hint, not the stored normals.
      if (out.SqrMagnitude() < 1e-8f || cap_normals) out = mid;
      // When two corners coincide, half of the quad has no area and is left out.
      if (m->vertices[a] == m->vertices[b]) {  // pole: one triangle
        AddFacing(*m, a, c, d, out);
      } else if (m->vertices[c] == m->vertices[d]) {
        AddFacing(*m, a, b, c, out);
      } else {
        AddFacing(*m, a, c, b, out);
        AddFacing(*m, b, c, d, out);
      }
    }
  // Normals are derived from the triangles, so this has to follow the index loop.
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

Vector2 SphereProfile(float s) {
  // s runs from the south pole at -90 degrees to the north pole at 90; s 0.5 is the equator,
  // radius 0.5 and height 0.
  float phi = -kPi / 2 + s * kPi;
  return {0.5f * std::cos(phi), 0.5f * std::sin(phi)};
}

Vector2 CapsuleProfile(float s) {
  // Bottom hemisphere, straight part, top hemisphere: height 2, radius 0.5.
  if (s < 0.4f) {
    float phi = -kPi / 2 + (s / 0.4f) * (kPi / 2);
    return {0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi)};
  }
  if (s > 0.6f) {
    float phi = ((s - 0.6f) / 0.4f) * (kPi / 2);
    return {0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)};
  }
  return {0.5f, -0.5f + (s - 0.4f) / 0.2f};
}

// The side wall only, from height -1 to 1; Build adds the end discs.
Vector2 CylinderProfile(float s) { return {0.5f, -1.f + 2 * s}; }

}  // namespace

MeshPtr Primitives::Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: {
      auto m = Mesh::Make("Cube");
      const Vector3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
      // For each face u points right and v up for a viewer outside it, with x right and z forward,
      // so textures are not mirrored.
      AddQuadFace(*m, -Z, X, Y, {0, 0, -1});
      AddQuadFace(*m, Z, -X, Y, {0, 0, 1});
      AddQuadFace(*m, X, Z, Y, {1, 0, 0});
      AddQuadFace(*m, -X, -Z, Y, {-1, 0, 0});
      AddQuadFace(*m, Y, X, Z, {0, 1, 0});
      AddQuadFace(*m, -Y, X, -Z, {0, -1, 0});
      m->RecalculateBounds();
      return m;
    }
    case PrimitiveType::Quad: {
      auto m = Mesh::Make("Quad");
      AddQuadFace(*m, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      m->RecalculateBounds();
      return m;
    }
    case PrimitiveType::Plane: {
      auto m = Mesh::Make("Plane");
      // Ten unit cells a side, from -5 to 5, need 11 by 11 vertices. The first cell uses vertices
      // 0, 1, 11 and 12.
      const int n = 10;
      for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
          m->vertices.push_back({-5.f + i, 0, -5.f + j});
          m->normals.push_back({0, 1, 0});
          m->uv.push_back({static_cast<float>(i) / n, static_cast<float>(j) / n});
        }
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
          AddFacing(*m, a, c, b, {0, 1, 0});
          AddFacing(*m, b, c, d, {0, 1, 0});
        }
      m->RecalculateBounds();
      return m;
    }
    case PrimitiveType::Sphere:
      return Revolve("Sphere", 16, 24, SphereProfile, true);
    case PrimitiveType::Capsule:
      return Revolve("Capsule", 20, 24, CapsuleProfile, false);
    case PrimitiveType::Cylinder: {
      // The discs are added after Revolve has computed its normals, and with their own rim
      // vertices. The edge stays sharp and the flat normals are not blended with the wall's.
      auto m = Revolve("Cylinder", 1, 24, CylinderProfile, false);
      // Caps.
      for (int side = 0; side < 2; ++side) {
        float y = side ? 1.f : -1.f;
        int centre = m->vertexCount();
        m->vertices.push_back({0, y, 0});
        m->normals.push_back({0, y, 0});
        m->uv.push_back({0.5f, 0.5f});
        // The 25th rim vertex repeats the first, so the last triangle needs no wrap-around index.
        for (int k = 0; k <= 24; ++k) {
          float a = 2 * kPi * k / 24;
          m->vertices.push_back({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f});
          m->normals.push_back({0, y, 0});
          m->uv.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (int k = 0; k < 24; ++k)
          AddFacing(*m, centre, centre + 1 + k, centre + 2 + k, {0, y, 0});
      }
      m->RecalculateBounds();
      return m;
    }
  }
  return Mesh::Make();
}

MeshPtr Primitives::GetMesh(PrimitiveType type) {
  static std::mutex mutex;
  static std::map<PrimitiveType, MeshPtr> cache;
  // The lock is held while building, so two threads asking for the same type cannot both build it.
  // Every user gets the same mesh, and editing it changes them all.
  std::lock_guard lock(mutex);
  auto& m = cache[type];
  if (!m) m = Build(type);
  return m;
}

GameObject& Primitives::Create(Scene& scene, PrimitiveType type, Transform* parent) {
  // Indexed by the enum's numeric value, so the names must stay in the enum's order.
  static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  GameObject& go = scene.Create(names[static_cast<int>(type)], parent);
  go.AddComponent<MeshFilter>().SetSharedMesh(GetMesh(type));
  go.AddComponent<MeshRenderer>();
  return go;
}

}  // namespace engine
