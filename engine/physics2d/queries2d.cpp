// The Physics2D facade: settings and queries.
#include <algorithm>
#include <cmath>

#include "engine/physics2d/world2d_internal.h"

namespace engine {

using detail2d::FromB2;
using detail2d::ToB2;

namespace {

// Stands in for an infinite length. Box2D needs a finite end point, and infinity times a zero
// direction component would give NaN.
constexpr float kMaxRay = 100000.f;

// Relies on the fixture's user data holding a Collider2D pointer. A zero value comes out as null,
// which Accept turns down.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Queries that touch fixtures get the world through here, so pending changes are applied first.
// With autoSyncTransforms off, Sync is skipped and just RebuildDirty runs. Calling
// Physics2D::world() directly skips both.
Physics2DWorld::Impl& W() {
  auto& world = Physics2D::world();
  if (world.autoSyncTransforms)
    world.impl().Sync();
  else
    world.impl().RebuildDirty();
  return world.impl();
}

// Needs a non-null collider. The centroid starts equal to the point; CircleCastHits replaces it
// with the circle's centre for hits along the sweep.
RaycastHit2D MakeHit(Collider2D* c, Vector2 point, Vector2 normal, float distance, float fraction) {
  RaycastHit2D h;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
  h.point = point;
  h.centroid = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = fraction;
  return h;
}

struct Collect : b2QueryCallback {
  std::vector<b2Fixture*> fixtures;
  bool ReportFixture(b2Fixture* f) override {
    fixtures.push_back(f);
    // True tells Box2D to go on; false would end the query at the first fixture.
    return true;
  }
};

// Every accepted fixture whose AABB meets the box.
std::vector<b2Fixture*>& Candidates(Physics2DWorld::Impl& w, const b2AABB& box) {
  // One buffer per thread, cleared and refilled by the next call, so a caller must finish with the
  // result or copy it before querying again. The test is on bounding boxes alone: callers still
  // have to run Accept and an exact shape test.
  static thread_local Collect c;
  c.fixtures.clear();
  w.world.QueryAABB(&c, box);
  return c.fixtures;
}

// A collider can own several fixtures, and each may report a hit. This keeps one entry per
// collider, the nearest: hits at 4 and then 2.5 leave just 2.5. On a tie the earlier one stays.
void KeepNearest(std::vector<RaycastHit2D>& hits, const RaycastHit2D& h) {
  for (auto& e : hits)
    if (e.collider == h.collider) {
      if (h.distance < e.distance) e = h;
      return;
    }
  hits.push_back(h);
}

// Equal distances are ordered by collider id, so the result doesn't depend on the order in which
// Box2D reports fixtures. This matters for rays starting inside several colliders, where all those
// hits are at distance 0.
void SortHits(std::vector<RaycastHit2D>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->id() < b.collider->id();
  });
}

// Appends each collider containing the point once, even when several of its fixtures contain it.
// The tiny box just gathers candidates; TestPoint decides. Edge and chain shapes have no interior
// in Box2D, so TestPoint never accepts them.
void PointHits(Physics2DWorld::Impl& w, Vector2 p, int mask, std::vector<Collider2D*>& out) {
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  for (b2Fixture* f : Candidates(w, box)) {
    Collider2D* c = ColliderOf(f);
    if (!w.Accept(c, mask) || !f->TestPoint(ToB2(p))) continue;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
}

// Appends to `hits`, at most one per collider. Callers pass an empty list, as the fraction pass
// and the sort run over everything in it.
void RayHits(Physics2DWorld::Impl& w, Vector2 origin, Vector2 direction, float distance, int mask,
             std::vector<RaycastHit2D>& hits) {
  Vector2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance also lands here, along with zero and negative
  // ones. queriesStartInColliders isn't consulted on this path. With a zero direction the normal
  // is zero too.
  if (!(distance > 0) || dir.SqrMagnitude() == 0) {
    // A ray of no length is a point test.
    std::vector<Collider2D*> at;
    PointHits(w, origin, mask, at);
    for (Collider2D* c : at) hits.push_back(MakeHit(c, origin, -dir, 0, 0));
    return;
  }
  float len = std::min(distance, kMaxRay);
  b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * len);
  struct Ray : b2RayCastCallback {
    Physics2DWorld::Impl* w;
    int mask;
    float len;
    std::vector<RaycastHit2D>* hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      Collider2D* c = ColliderOf(f);
      // -1 makes Box2D ignore this fixture and carry on, so a filtered collider doesn't block what
      // lies behind it.
      if (!w->Accept(c, mask)) return -1.f;
      KeepNearest(*hits, MakeHit(c, FromB2(point), FromB2(normal), fraction * len, fraction));
      // 1 leaves the ray unclipped, so farther fixtures are reported as well. Returning `fraction`
      // would shorten the ray and lose them. Reports come in no set order, hence the sort at the
      // end.
      return 1.f;
    }
  } cb;
  cb.w = &w;
  cb.mask = mask;
  cb.len = len;
  cb.hits = &hits;
  w.world.RayCast(&cb, p1, p2);
  // Box2D's ray cast doesn't report a circle or polygon that contains the start, so a point test
  // adds those at distance 0. KeepNearest lets that replace a farther hit on the same collider.
  if (w.owner.queriesStartInColliders) {
    std::vector<Collider2D*> at;
    PointHits(w, origin, mask, at);
    for (Collider2D* c : at) KeepNearest(hits, MakeHit(c, origin, -dir, 0, 0));
  }
  // Box2D's fraction is relative to the capped length, so it is restated against the requested
  // one. For a distance of 200000 the cast covers 100000; a hit at 50000 arrives as 0.5 and
  // becomes 0.25. An infinite distance keeps the capped fraction.
  for (auto& h : hits)
    h.fraction = distance > 0 && std::isfinite(distance) ? h.distance / distance : h.fraction;
  SortHits(hits);
}

// The shape must already be in world coordinates, which is why it is paired with the identity
// transform. Bounding boxes pick the candidates, b2TestOverlap confirms them, and the result is
// sorted by depth.
void ShapeOverlaps(Physics2DWorld::Impl& w, const b2Shape& shape, int mask,
                   std::vector<Collider2D*>& out) {
  b2Transform id;
  id.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, id, 0);
  for (b2Fixture* f : Candidates(w, box)) {
    Collider2D* c = ColliderOf(f);
    if (!w.Accept(c, mask)) continue;
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
      out.push_back(c);
  }
  w.SortByDepth(out);
}

// Sweeps a circle from `origin` and collects at most one hit per collider, nearest first. A
// negative distance or a zero direction leaves no sweep, so just the overlap test at the start can
// give hits.
void CircleCastHits(Physics2DWorld::Impl& w, Vector2 origin, float radius, Vector2 direction,
                    float distance, int mask, std::vector<RaycastHit2D>& hits) {
  Vector2 dir = direction.Normalized();
  float len = std::isfinite(distance) ? std::max(0.f, distance) : kMaxRay;
  if (dir.SqrMagnitude() == 0) len = 0;
  b2CircleShape circle;
  // The circle sits at its own origin; the `start` transform places it in the world. Putting the
  // position in both would apply it twice.
  circle.m_radius = radius;
  circle.m_p.SetZero();
  Vector2 end = origin + dir * len;
  b2AABB box;
  // Covers the circle at both ends and everything between. From (0,0) to (10,0) with radius 1 it
  // spans (-1,-1) to (11,1).
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  b2Transform start;
  start.Set(ToB2(origin), 0);
  std::vector<b2Fixture*> list = Candidates(w, box);
  for (b2Fixture* f : list) {
    Collider2D* c = ColliderOf(f);
    if (!w.Accept(c, mask)) continue;
    const b2Transform& xf = f->GetBody()->GetTransform();
    // A fixture touched at the start is settled here, as a hit at distance 0 or, with
    // queriesStartInColliders off, as none. It isn't swept in either case.
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, start, xf)) {
      if (w.owner.queriesStartInColliders) KeepNearest(hits, MakeHit(c, origin, -dir, 0, 0));
      continue;
    }
    if (len <= 0) continue;
    b2ShapeCastInput in;
    // The fixture is proxy A and stays still; the circle is proxy B and carries the whole
    // translation. `lambda` is thus the share of the sweep done at contact: 0.3 of a length of 10
    // gives a distance of 3.
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&circle, 0);
    in.transformA = xf;
    in.transformB = start;
    in.translationB = ToB2(dir * len);
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) continue;
    float d = out.lambda * len;
    RaycastHit2D h = MakeHit(c, FromB2(out.point), FromB2(out.normal).Normalized(), d, out.lambda);
    // The normal faces the moving circle.
    if (Vector2::Dot(h.normal, dir) > 0) h.normal = -h.normal;
    // The contact point lies on the surface, while the centroid is where the circle's centre has
    // got to.
    h.centroid = origin + dir * d;
    KeepNearest(hits, h);
  }
  SortHits(hits);
}

}  // namespace

// The filter shared by the queries: the collider must be registered, pass the trigger setting and
// be on a layer in the mask. The null check comes first because the rest reads the collider.
bool Physics2DWorld::Impl::Accept(const Collider2D* c, int mask) const {
  if (!c || !c->registered_) return false;
  if (c->isTrigger() && !owner.queriesHitTriggers) return false;
  return LayerMask(mask).Contains(c->gameObject().layer());
}

// Lowest z first, with the collider id settling ties. The single-result overlap queries take the
// front entry, so this order decides which collider they return.
void Physics2DWorld::Impl::SortByDepth(std::vector<Collider2D*>& list) const {
  if (list.size() < 2) return;
  std::stable_sort(list.begin(), list.end(), [](Collider2D* a, Collider2D* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return a->id() < b->id();
  });
}

// ---- Facade ------------------------------------------------------------------------

Physics2DWorld& Physics2D::world() { return Engine::Current().GetService<Physics2DWorld>(); }

// These forwards look the world up on each call, so they follow whichever engine is current. They
// skip W(), as they read no fixtures.
Vector2 Physics2D::gravity() { return world().gravity(); }
void Physics2D::SetGravity(Vector2 g) { world().SetGravity(g); }
bool Physics2D::autoSimulation() { return world().autoSimulation; }
void Physics2D::SetAutoSimulation(bool on) { world().autoSimulation = on; }
bool Physics2D::queriesHitTriggers() { return world().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { world().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return world().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { world().queriesStartInColliders = on; }
void Physics2D::Simulate(float step) { world().Simulate(step); }
void Physics2D::SyncTransforms() { world().SyncTransforms(); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  world().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return world().GetIgnoreLayerCollision(a, b);
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  return world().GetLayerCollisionMask(layer);
}
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
  world().SetLayerCollisionMask(layer, mask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
  std::vector<RaycastHit2D> hits;
  RayHits(W(), origin, direction, distance, mask, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int mask) {
  std::vector<RaycastHit2D> hits;
  RayHits(W(), origin, direction, distance, mask, hits);
  return hits;
}

// Keeps its working list between calls so that its capacity is reused. The list is sorted before
// copying, so a short span gets the nearest hits: five hits and room for three return 3. An empty
// span returns 0.
int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int mask) {
  static thread_local std::vector<RaycastHit2D> hits;
  hits.clear();
  RayHits(W(), origin, direction, distance, mask, hits);
  size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

// When both ends coincide the length is 0, which RayHits treats as a point test. Otherwise a hit's
// fraction runs from 0 at `start` to 1 at `end`.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int mask) {
  return Raycast(start, end - start, (end - start).Magnitude(), mask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int mask) {
  return RaycastAll(start, end - start, (end - start).Magnitude(), mask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int mask) {
  std::vector<RaycastHit2D> hits;
  CircleCastHits(W(), origin, radius, direction, distance, mask, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance, int mask) {
  std::vector<RaycastHit2D> hits;
  CircleCastHits(W(), origin, radius, direction, distance, mask, hits);
  return hits;
}

// Treats each collider as a flat shape at its transform's z and tests the point where the ray
// crosses that plane.
std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance,
                                                           int mask) {
  auto& w = W();
  std::vector<RaycastHit2D> hits;
  Vector3 d = ray.direction.Normalized();
  // With almost no z movement the division by d.z below would blow up. The z of the ray and of the
  // colliders is ignored on this path.
  if (std::fabs(d.z) < 1e-6f) {
    // A ray in the plane: an ordinary 2D ray.
    Vector2 flat{d.x, d.y};
    RayHits(w, ray.origin, flat, distance, mask, hits);
    return hits;
  }
  float len = std::isfinite(distance) ? distance : kMaxRay;
  Vector3 far = ray.origin + d * len;
  b2AABB box;
  // The ray's whole path seen along z. The margin keeps the box from having no width when the ray
  // points straight along z.
  box.lowerBound = {std::min(ray.origin.x, far.x) - 1e-4f, std::min(ray.origin.y, far.y) - 1e-4f};
  box.upperBound = {std::max(ray.origin.x, far.x) + 1e-4f, std::max(ray.origin.y, far.y) + 1e-4f};
  std::vector<b2Fixture*> list = Candidates(w, box);
  for (b2Fixture* f : list) {
    Collider2D* c = ColliderOf(f);
    if (!w.Accept(c, mask)) continue;
    float z = c->transform().position().z;
    // The direction has unit length, so `t` is a true distance. From (0,0,-10) along (0,0.6,0.8),
    // a collider at z = -2 gives t = 8 / 0.8 = 10 and the point (0,6). A negative `t` lies behind
    // the origin.
    float t = (z - ray.origin.z) / d.z;
    if (t < 0 || t > len) continue;
    Vector3 p = ray.origin + d * t;
    if (!f->TestPoint({p.x, p.y})) continue;
    KeepNearest(hits, MakeHit(c, {p.x, p.y}, {-d.x, -d.y}, t, t / len));
  }
  SortHits(hits);
  return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int mask) {
  auto hits = GetRayIntersectionAll(ray, distance, mask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int mask) {
  auto& w = W();
  std::vector<Collider2D*> out;
  PointHits(w, point, mask, out);
  w.SortByDepth(out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int mask) {
  auto all = OverlapPointAll(point, mask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int mask) {
  b2CircleShape s;
  s.m_p = ToB2(point);
  // A negative radius becomes 0, leaving a point-sized circle.
  s.m_radius = std::max(radius, 0.f);
  std::vector<Collider2D*> out;
  ShapeOverlaps(W(), s, mask, out);
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int mask) {
  auto all = OverlapCircleAll(point, radius, mask);
  return all.empty() ? nullptr : all.front();
}

// The full list is built and sorted first, so a short span receives the colliders of lowest depth.
int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int mask) {
  auto all = OverlapCircleAll(point, radius, mask);
  size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int mask) {
  std::vector<Collider2D*> out;
  // Also turns away NaN sizes. A box without area is no valid Box2D polygon, so the answer is an
  // empty list.
  if (!(size.x > 0) || !(size.y > 0)) return out;
  b2PolygonShape s;
  // SetAsBox takes half extents and radians, while callers give full size and degrees. Centre and
  // angle go into the vertices, as ShapeOverlaps expects.
  s.SetAsBox(size.x * 0.5f, size.y * 0.5f, ToB2(point), angle * kDeg2Rad);
  ShapeOverlaps(W(), s, mask, out);
  return out;
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int mask) {
  auto all = OverlapBoxAll(point, size, angle, mask);
  return all.empty() ? nullptr : all.front();
}

// Any two opposite corners will do, in either order: (3,1) and (1,5) give centre (2,3) and size 2
// by 4. Corners that share an x or y make a box without area, which finds nothing.
Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, int mask) {
  Vector2 c = (a + b) * 0.5f;
  Vector2 size{std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
  return OverlapBox(c, size, 0, mask);
}

}  // namespace engine
