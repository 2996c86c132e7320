/*
 * Triangulates a soft body's rest shape once and then moves the mesh vertices with the masses
 * every frame. Refresh finds the body, rebuilds the topology when the body object or its revision
 * has changed, and writes the current positions in the object's local space. Vertex i belongs to
 * point mass i, with an optional middle vertex last, and both steps rely on that order. Sprite
 * choice is separate: it only swaps the main texture of the link's own material.
 */
#include "engine/softbody2d/sprite_mesh_link.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/softbody2d/plane.h"
#include "engine/softbody2d/softbody2d.h"

namespace engine {

// ---- Triangulation -------------------------------------------------------------

namespace {

struct Tri {
  // Indexes into the point list, in counter-clockwise order while the triangulation runs.
  std::array<int, 3> v;
  // A negative r2 marks three points on one line, which have no circumcircle; the insertion loop
  // never removes such a triangle.
  double cx, cy, r2;  // circumcircle
};

Tri MakeTri(const std::vector<std::array<double, 2>>& p, int a, int b, int c) {
  double ax = p[a][0], ay = p[a][1], bx = p[b][0], by = p[b][1], cx = p[c][0], cy = p[c][1];
  // Four times the signed area, and the divisor of both centre coordinates. For (0,0), (2,0),
  // (0,2) it is 8, giving centre (1,1) and r2 = 2.
  double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  Tri t{{a, b, c}, 0, 0, -1};
  if (d == 0) return t;  // degenerate: contains nothing
  double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  t.cx = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
  t.cy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
  t.r2 = (ax - t.cx) * (ax - t.cx) + (ay - t.cy) * (ay - t.cy);
  return t;
}

}  // namespace

std::vector<int> TriangulateInside(const std::vector<Vector2>& points,
                                   const std::vector<Vector2>& outline) {
  int n = static_cast<int>(points.size());
  std::vector<int> out;
  if (n < 3) return out;
  // Points in double, plus a triangle around all of them.
  std::vector<std::array<double, 2>> p;
  double lo_x = points[0].x, hi_x = lo_x, lo_y = points[0].y, hi_y = lo_y;
  for (Vector2 v : points) {
    p.push_back({v.x, v.y});
    lo_x = std::min(lo_x, double(v.x));
    hi_x = std::max(hi_x, double(v.x));
    lo_y = std::min(lo_y, double(v.y));
    hi_y = std::max(hi_y, double(v.y));
  }
  double span = std::max({hi_x - lo_x, hi_y - lo_y, 1e-6});
  double mx = (lo_x + hi_x) / 2, my = (lo_y + hi_y) / 2;
  // The three helper corners take indexes n to n + 2, past the real points, so the final loop can
  // recognise triangles that use them.
  p.push_back({mx - 20 * span, my - 10 * span});
  p.push_back({mx + 20 * span, my - 10 * span});
  p.push_back({mx, my + 20 * span});
  std::vector<Tri> tris{MakeTri(p, n, n + 1, n + 2)};
  // Scaled by the squared size of the point set, since it is compared with squared distances. A
  // point on the circle within this margin counts as outside, so rounding does not decide for four
  // corners of a square.
  double eps = 1e-9 * span * span;
  std::vector<std::array<int, 2>> edges;
  for (int i = 0; i < n; ++i) {
    double x = p[i][0], y = p[i][1];
    edges.clear();
    std::vector<Tri> kept;
    for (const Tri& t : tris) {
      double dx = x - t.cx, dy = y - t.cy;
      if (t.r2 >= 0 && dx * dx + dy * dy < t.r2 - eps) {
        for (int k = 0; k < 3; ++k) edges.push_back({t.v[k], t.v[(k + 1) % 3]});
      } else {
        kept.push_back(t);
      }
    }
    tris = std::move(kept);
    // The outline of the removed triangles: edges met once.
    for (size_t a = 0; a < edges.size(); ++a) {
      bool shared = false;
      for (size_t b = 0; b < edges.size(); ++b)
        if (a != b && edges[a][0] == edges[b][1] && edges[a][1] == edges[b][0]) shared = true;
      if (!shared) tris.push_back(MakeTri(p, edges[a][0], edges[a][1], i));
    }
  }
  for (const Tri& t : tris) {
    int a = t.v[0], b = t.v[1], c = t.v[2];
    if (a >= n || b >= n || c >= n) continue;
    Vector2 pa = points[a], pb = points[b], pc = points[c];
    float cross = plane::Cross(pb - pa, pc - pa);
    if (std::fabs(cross) < 1e-9f * static_cast<float>(span * span)) continue;
    // The triangulation fills the convex hull, so triangles that bridge a notch in a concave
    // outline are dropped here by their centroid.
    if (!plane::PointInPolygon((pa + pb + pc) / 3.f, outline)) continue;
    if (cross > 0) std::swap(b, c);  // clockwise
    out.insert(out.end(), {a, b, c});
  }
  return out;
}

// ---- SoftSpriteMeshLink ----------------------------------------------------------

void SoftSpriteMeshLink::Awake() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
  filter->SetMesh(mesh_);
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
  material_ = Material::Make(shader);
  // Copies the contents instead of sharing the pointer, so texture and colour changes made here do
  // not reach other users of that material.
  if (renderer->sharedMaterial()) *material_ = *renderer->sharedMaterial();
  renderer->SetMaterial(material_);
  textures_.assign(sprites.size(), nullptr);
  // SelectSprite may have run before Awake, when there was no material to apply it to; that choice
  // is kept and takes effect below.
  if (selected_ < 0 && !sprites.empty()) {
    if (initialSprite < 0 || initialSprite >= static_cast<int>(sprites.size())) {
      Log::Errorf("SoftSpriteMeshLink on '", gameObject().name(), "': no sprite ", initialSprite,
                  " (", sprites.size(), " sprites); the first is shown");
      selected_ = 0;
    } else {
      selected_ = initialSprite;
    }
  }
  ApplySprite();
}

void SoftSpriteMeshLink::Start() { Refresh(); }

void SoftSpriteMeshLink::LateUpdate() { Refresh(); }

void SoftSpriteMeshLink::SelectSprite(int index) {
  if (index < 0 || index >= static_cast<int>(sprites.size())) {
    Log::Errorf("SoftSpriteMeshLink on '", gameObject().name(), "': no sprite ", index, " (",
                sprites.size(), " sprites)");
    return;
  }
  selected_ = index;
  ApplySprite();
}

void SoftSpriteMeshLink::ApplySprite() {
  if (!material_ || selected_ < 0 || selected_ >= static_cast<int>(sprites.size())) return;
  if (textures_.size() != sprites.size()) textures_.resize(sprites.size());
  TexturePtr& tex = textures_[static_cast<size_t>(selected_)];
  // Each texture is created the first time its sprite is shown and reused after that. An empty
  // sprite slot leaves it null.
  if (!tex && sprites[selected_]) tex = std::make_shared<Texture2D>(sprites[selected_]);
  material_->SetMainTexture(tex);
}

void SoftSpriteMeshLink::BuildTopology(const SoftBody& b) {
  built_for_ = &b;
  built_revision_ = b.revision();
  Mesh& m = *mesh_;
  m.Clear();
  int count = b.pointMassCount();
  std::vector<Vector2> rest;
  for (int i = 0; i < count; ++i) rest.push_back(b.restPosition(i));
  const auto& outline = b.baseShape().vertices();
  center_vertex_ = false;
  if (b.internalMassCount() == 0 && !outline.empty()) {
    Vector2 mid;
    for (Vector2 v : outline) mid += v;
    mid = mid / static_cast<float>(outline.size());
    // The average of the outline points can fall outside a concave shape, and a vertex there would
    // pull triangles out of the body; such a shape goes without one.
    if (plane::PointInPolygon(mid, outline)) {
      rest.push_back(mid);
      center_vertex_ = true;
    }
  }
  Vector2 lo, hi;
  if (!outline.empty()) lo = hi = outline[0];
  for (Vector2 v : outline) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  // The lower limit avoids dividing by zero for an empty or flat outline. With bounds from -1 to
  // 1, a point at x = 0.5 gets u = 0.75.
  Vector2 size{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  for (Vector2 r : rest) {
    m.vertices.push_back({r.x, r.y, 0});
    m.normals.push_back({0, 0, -1});
    m.uv.push_back({(r.x - lo.x) / size.x, (r.y - lo.y) / size.y});
  }
  m.triangles = TriangulateInside(rest, outline);
}

void SoftSpriteMeshLink::Refresh() {
  if (!body) body = GetComponentInParent<SoftBody2D>();
  if (!body) return;
  const SoftBody& b = body->body();
  if (built_for_ != &b || built_revision_ != b.revision()) BuildTopology(b);
  Mesh& m = *mesh_;
  Transform& t = transform();
  float z = t.position().z;
  // Masses are in world space and the mesh is drawn through the object's transform, so positions
  // go through the inverse. Using the object's own z keeps the mesh in its plane.
  Matrix4x4 to_local = t.worldToLocalMatrix();
  int count = b.pointMassCount();
  Vector2 mid;
  for (int i = 0; i < count; ++i) {
    Vector2 p = b.pointMass(i).position;
    m.vertices[static_cast<size_t>(i)] = to_local.MultiplyPoint3x4({p.x, p.y, z});
    // Only edge masses count towards the middle, matching how the rest position of the middle
    // vertex was averaged from the outline.
    if (i < b.edgeMassCount()) mid += p;
  }
  if (center_vertex_ && b.edgeMassCount() > 0) {
    mid = mid / static_cast<float>(b.edgeMassCount());
    m.vertices[static_cast<size_t>(count)] = to_local.MultiplyPoint3x4({mid.x, mid.y, z});
  }
  m.RecalculateBounds();
  if (material_) material_->SetColor(color);
}

}  // namespace engine
