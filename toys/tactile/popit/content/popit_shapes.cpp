/*
 * Turns flat outlines into what a pop-it needs: smoothed contours, a board mesh with thickness,
 * bubble positions and the dome of a bubble. An outline is a closed loop of points in which the
 * last joins the first, and either winding is accepted. BoardMesh fills its faces through
 * Triangulate, and BubbleSpots keeps grid points by Inside and EdgeDistance. Fronts face -z
 * throughout, and AddFacing settles the winding of the mesh triangles.
 */
#include "toys/tactile/popit/content/popit_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toys::popit_content {

using engine::Vector2;
using engine::Vector3;

namespace {

// Positive when b lies counterclockwise of a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The shoelace sum: positive for a counterclockwise outline, negative for a clockwise one.
float SignedArea(const Outline& o) {
  float a = 0;
  for (size_t i = 0; i < o.size(); ++i) a += Cross(o[i], o[(i + 1) % o.size()]);
  return a / 2;
}

// Needs a, b, c counterclockwise. Points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// A triangle whose front (cross product of its edges) faces `outward`.
void AddFacing(engine::Mesh& m, int a, int b, int c, Vector3 outward) {
  Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  // Only the sign matters, so `outward` may have any length and need only point to the right side.
  // Swapping two corners reverses the winding.
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

}  // namespace

// Corner cutting: each edge is replaced by its points at 1/4 and 3/4, so (0,0)-(4,0) gives (1,0)
// and (3,0). Every pass doubles the number of points and draws outer corners inward.
Outline Smooth(const Outline& points, int passes) {
  Outline o = points;
  for (int p = 0; p < passes; ++p) {
    Outline next;
    for (size_t i = 0; i < o.size(); ++i) {
      Vector2 a = o[i], b = o[(i + 1) % o.size()];
      next.push_back(a * 0.75f + b * 0.25f);
      next.push_back(a * 0.25f + b * 0.75f);
    }
    o = std::move(next);
  }
  return o;
}

Outline Scaled(const Outline& o, float sx, float sy) {
  Outline out;
  for (Vector2 p : o) out.push_back({p.x * sx, p.y * sy});
  return out;
}

// Counts the edges crossed by a ray to the right of p; an odd number means inside. An empty
// outline gives false.
bool Inside(const Outline& o, Vector2 p) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    // An edge counts only if its ends lie on different sides of p.y. That skips horizontal edges,
    // so the division below never meets a zero height, and a shared corner is not counted twice.
    if ((o[i].y > p.y) != (o[j].y > p.y) &&
        p.x < (o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
      in = !in;
  }
  return in;
}

// The distance carries no sign, so it cannot tell inside from outside; BubbleSpots asks Inside as
// well.
float EdgeDistance(const Outline& o, Vector2 p) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < o.size(); ++i) {
    Vector2 a = o[i], b = o[(i + 1) % o.size()];
    Vector2 ab = b - a;
    // Clamping keeps the nearest point on the segment itself, and the tiny minimum avoids dividing
    // by zero when two points coincide.
    float t = std::clamp(
        ((p - a).x * ab.x + (p - a).y * ab.y) / std::max(ab.SqrMagnitude(), 1e-12f), 0.f, 1.f);
    best = std::min(best, (a + ab * t - p).Magnitude());
  }
  return best;
}

// Ear clipping: cuts off a convex corner that holds no other corner, again and again, until three
// are left. A simple outline of n points gives n - 2 triangles, as indices into `o`.
std::vector<int> Triangulate(const Outline& o) {
  std::vector<int> idx(o.size());
  for (size_t i = 0; i < o.size(); ++i) idx[i] = static_cast<int>(i);
  // The corner test and InTriangle below both expect counterclockwise order.
  if (SignedArea(o) < 0) std::reverse(idx.begin(), idx.end());
  std::vector<int> tris;
  int guard = 0;
  while (idx.size() > 3 && guard++ < 100000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vector2 a = o[ia], b = o[ib], c = o[ic];
      if (Cross(b - a, c - b) <= 0) continue;  // a reflex or flat corner
      bool empty = true;
      for (int k : idx) {
        if (k == ia || k == ib || k == ic) continue;
        if (InTriangle(o[k], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      // The neighbours have changed, so the search starts over on the shorter list.
      break;
    }
    if (!clipped) break;  // degenerate: leave the rest out
  }
  if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
  return tris;
}

engine::MeshPtr BoardMesh(const std::string& name, const Outline& o, float thickness) {
  auto m = engine::Mesh::Make(name);
  const float h = thickness / 2;
  const int n = static_cast<int>(o.size());
  std::vector<int> tris = Triangulate(o);
  // Front (z = -h) and back (z = +h) faces.
  for (int face = 0; face < 2; ++face) {
    // Each face gets its own copy of the points, because front and back need opposite normals. The
    // triangle indices are shifted by this base.
    int base = m->vertexCount();
    float z = face == 0 ? -h : h;
    for (Vector2 p : o) {
      m->vertices.push_back({p.x, p.y, z});
      m->uv.push_back({p.x, p.y});
    }
    for (size_t t = 0; t < tris.size(); t += 3)
      AddFacing(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2],
                {0, 0, face == 0 ? -1.f : 1.f});
  }
  // The rim: a quad per edge with its own vertices, so its normals stay sideways.
  Vector2 centre{};
  for (Vector2 p : o) centre += p;
  centre = centre / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    Vector2 a = o[i], b = o[(i + 1) % n];
    Vector2 d = b - a;
    // For a counterclockwise outline the right-hand side of an edge is outside: an edge along
    // (1,0) gives (0,-1). A clockwise outline needs the opposite sign.
    Vector3 out{d.y, -d.x, 0};
    if (SignedArea(o) < 0) out = out * -1.f;
    int base = m->vertexCount();
    m->vertices.insert(m->vertices.end(),
                       {{a.x, a.y, -h}, {b.x, b.y, -h}, {a.x, a.y, h}, {b.x, b.y, h}});
    m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    AddFacing(*m, base, base + 2, base + 1, out);
    AddFacing(*m, base + 2, base + 3, base + 1, out);
  }
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

std::vector<Spot> BubbleSpots(const Outline& o, float spacing, float clearance) {
  float top = -std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::max();
  float left = std::numeric_limits<float>::max(), right = -left;
  for (Vector2 p : o) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  // 0.866 is about half the root of 3, the row height of a triangular grid, so neighbours in
  // adjoining rows are also one `spacing` apart.
  const float row_step = spacing * 0.866f;
  std::vector<Spot> out;
  int row = 0;
  // Rows centred on the outline's middle, so a symmetric outline gets symmetric rows.
  float mid_y = (top + bottom) / 2;
  int rows_up = static_cast<int>((top - mid_y) / row_step) + 1;
  for (int r = -rows_up; r <= rows_up; ++r) {
    // r starts negative, so the rows run from top to bottom and row 0 is the highest.
    float y = mid_y - r * row_step;
    // Tested against 0 because r % 2 is -1 for negative odd rows.
    float shift = (r % 2 != 0) ? spacing / 2 : 0;
    std::vector<Spot> line;
    // Starts a whole number of spacings left of the middle, so unshifted rows have a point on the
    // centre line. At width 5 and spacing 0.92 that is 6 steps, or 5.52.
    for (float x = (left + right) / 2 + shift - spacing * std::ceil((right - left) / spacing);
         x <= right + spacing; x += spacing) {
      Vector2 p{x, y};
      if (Inside(o, p) && EdgeDistance(o, p) >= clearance) line.push_back({p, row});
    }
    // Rows without a bubble take no number, so the row numbers in the result have no gaps.
    if (line.empty()) continue;
    out.insert(out.end(), line.begin(), line.end());
    ++row;
  }
  return out;
}

// Builds 1 + 5 * 18 = 91 shared vertices, which gives smooth shading, and two blend shapes. The
// dome rises toward -z, the side of the board's front.
engine::MeshPtr DomeMesh(float radius, float height) {
  auto m = engine::Mesh::Make("PopItDome");
  constexpr int kRings = 5, kSegments = 18;
  // Ring 0 is the apex; ring kRings the base circle at z = 0.
  m->vertices.push_back({0, 0, -height});
  for (int r = 1; r <= kRings; ++r) {
    float s = static_cast<float>(r) / kRings;  // 0 apex .. 1 base
    // Equal steps of angle, not of height, follow the curve evenly from the apex to the base.
    float phi = s * engine::kPi / 2;
    float ring = radius * std::sin(phi);
    float z = -height * std::cos(phi);
    for (int k = 0; k < kSegments; ++k) {
      float a = 2 * engine::kPi * k / kSegments;
      m->vertices.push_back({ring * std::cos(a), ring * std::sin(a), z});
    }
  }
  // The modulo joins the last segment to the first, and ring 0 always maps to the single apex
  // vertex.
  auto at = [](int r, int k) { return r == 0 ? 0 : 1 + (r - 1) * kSegments + (k % kSegments); };
  for (int r = 0; r < kRings; ++r)
    for (int k = 0; k < kSegments; ++k) {
      int a = at(r, k), b = at(r, k + 1), c = at(r + 1, k), d = at(r + 1, k + 1);
      Vector3 mid = (m->vertices[c] + m->vertices[d]) * 0.5f;
      Vector3 out{mid.x, mid.y, -height * 0.5f};
      // At the apex a and b are the same vertex, so one triangle is enough there.
      if (r == 0) {
        AddFacing(*m, a, c, d, out);
      } else {
        AddFacing(*m, a, c, b, out);
        AddFacing(*m, b, c, d, out);
      }
    }
  for (const Vector3& v : m->vertices)
    m->uv.push_back({v.x / (2 * radius) + 0.5f, v.y / (2 * radius) + 0.5f});
  m->RecalculateNormals();
  m->RecalculateBounds();
  // Pressed: flat, its shading turned into a dimple; settled: a shallower dimple.
  const size_t n = m->vertices.size();
  // These are offsets added to the base mesh, not positions. They read the normals, so
  // RecalculateNormals has to come first.
  std::vector<Vector3> press(n), press_n(n), settle(n, Vector3{}), settle_n(n);
  for (size_t i = 0; i < n; ++i) {
    Vector3 v = m->vertices[i], nn = m->normals[i];
    // Cancels the height and leaves x and y alone, so every vertex lands at z = 0.
    press[i] = {0, 0, -v.z};
    // Adding -2 times the sideways part turns it round: 0.5 becomes -0.5.
    press_n[i] = {-2 * nn.x, -2 * nn.y, 0};
    settle_n[i] = {1.2f * nn.x, 1.2f * nn.y, 0};
  }
  m->AddBlendShapeFrame("PressIn", 100, press, press_n);
  // Its position offsets are all zero, so this shape changes the shading and not the form.
  m->AddBlendShapeFrame("Settled", 100, settle, settle_n);
  return m;
}

}  // namespace toys::popit_content
