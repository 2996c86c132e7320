// Colliders, bodies and the shapes they build.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics2d/world2d_internal.h"

namespace engine {

using detail2d::FromB2;
using detail2d::ToB2;

// ---- Shapes -------------------------------------------------------------------

namespace detail2d {
namespace {

// Turns collider settings into Box2D shapes, answers geometric queries on them, and passes body
// settings and commands on to Box2D bodies. A shape list maps local points into the body's frame,
// drops points that nearly coincide and cuts concave outlines into convex pieces. Collider setters
// store their value and mark the shapes for rebuilding, and geometric queries rebuild dirty shapes
// before they read fixtures. Body setters keep the value in a field and also write it to the live
// body if there is one. Enabling a component fetches the world service and registers with it,
// which has to come before a body or fixtures can exist.
constexpr float kWeld = 0.005f;  // points closer than this are one point

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. The square (0,0),
// (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Compares the turn direction at each corner, so it works for either winding. Nearly straight
// corners have no reliable sign and are skipped.
bool IsConvex(const std::vector<Vector2>& p) {
  size_t n = p.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

// Expects a, b, c counter-clockwise. A point on the border counts as inside, so an ear that
// touches another corner is not cut.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

std::vector<Vector2> Welded(const std::vector<Vector2>& in) {
  std::vector<Vector2> out;
  for (Vector2 p : in)
    if (out.empty() || (p - out.back()).SqrMagnitude() > kWeld * kWeld) out.push_back(p);
  while (out.size() > 1 && (out.front() - out.back()).SqrMagnitude() <= kWeld * kWeld)
    out.pop_back();
  return out;
}

}  // namespace

// The order is scale, rotate, translate. With scale (2, 1), a quarter turn and translation (5, 0),
// the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
b2Vec2 ShapeList::Map(Vector2 local) const {
  Vector2 s{local.x * scale.x, local.y * scale.y};
  float c = std::cos(angle), n = std::sin(angle);
  return {translation.x + c * s.x - n * s.y, translation.y + n * s.x + c * s.y};
}

// A circle cannot become an ellipse, so the larger axis wins, and a mirrored axis counts by its
// size: radius 0.5 under scale (2, -3) gives 1.5.
float ShapeList::MapRadius(float r) const {
  return r * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

void ShapeList::AddCircle(Vector2 center, float radius) {
  float r = MapRadius(radius);
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(r > 0)) return;
  b2CircleShape s;
  s.m_p = Map(center);
  s.m_radius = r;
  shapes.emplace_back(s);
}

// Returns true when at least one shape was added. Points must form a convex outline in order,
// because the fan below relies on it.
bool ShapeList::AddConvex(const Vector2* points, int count, float radius) {
  if (count < 3) return false;
  if (count > b2_maxPolygonVertices) {
    // Convex: a fan of pieces from the first point.
    bool any = false;
    // Each piece is the first point plus a run of neighbours, and the step makes consecutive runs
    // share one point so that no gap opens. With a limit of 8, 12 points give point 0 with 1 to 7,
    // then point 0 with 7 to 11.
    for (int i = 1; i + 1 < count; i += b2_maxPolygonVertices - 2) {
      int n = std::min(b2_maxPolygonVertices - 1, count - i);
      std::vector<Vector2> piece{points[0]};
      piece.insert(piece.end(), points + i, points + i + n);
      any |= AddConvex(piece.data(), static_cast<int>(piece.size()), radius);
    }
    return any;
  }
  b2Vec2 mapped[b2_maxPolygonVertices];
  std::vector<Vector2> check;
  for (int i = 0; i < count; ++i) {
    mapped[i] = Map(points[i]);
    check.push_back(FromB2(mapped[i]));
  }
  // Welding comes after mapping because a small scale can bring together points that were apart in
  // local space.
  check = Welded(check);
  if (check.size() < 3 || std::fabs(SignedArea(check)) < 1e-6f) return false;
  // Welding only compares neighbours in the list; this also refuses a piece in which two other
  // points nearly meet.
  for (size_t i = 0; i < check.size(); ++i)
    for (size_t j = i + 1; j < check.size(); ++j)
      if ((check[i] - check[j]).SqrMagnitude() <= kWeld * kWeld) return false;
  b2PolygonShape s;
  b2Vec2 pts[b2_maxPolygonVertices];
  for (size_t i = 0; i < check.size(); ++i) pts[i] = ToB2(check[i]);
  s.Set(pts, static_cast<int>(check.size()));
  // Without a rounding radius the polygon keeps Box2D's usual thin skin.
  s.m_radius = radius > 0 ? MapRadius(radius) : b2_polygonRadius;
  shapes.emplace_back(s);
  return true;
}

void ShapeList::AddOutline(const std::vector<Vector2>& points) {
  std::vector<Vector2> p = Welded(points);
  if (p.size() < 3) return;
  // The ear test and InTriangle both read a left turn as positive, so the outline has to run
  // counter-clockwise.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  if (IsConvex(p)) {
    AddConvex(p.data(), static_cast<int>(p.size()));
    return;
  }
  // Ear clipping into triangles.
  std::vector<Vector2> v = p;
  int guard = static_cast<int>(v.size() * v.size()) + 8;
  // Each pass cuts one corner off. A five-point outline gives two ears here and its last triangle
  // after the loop.
  while (v.size() > 3 && guard-- > 0) {
    size_t n = v.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      if (Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat
      bool inside = false;
      for (size_t k = 0; k < n && !inside; ++k) {
        if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
        inside = InTriangle(v[k], a, b, c);
      }
      if (inside) continue;
      Vector2 tri[3] = {a, b, c};
      // The result is ignored on purpose of progress: a sliver too thin for a shape still loses
      // its corner, so the loop moves on.
      AddConvex(tri, 3);
      v.erase(v.begin() + static_cast<long>(i));
      clipped = true;
      // Erasing shifts the indices and changes the neighbours' angles, so the search starts again
      // from the first corner.
      break;
    }
    if (!clipped) break;  // not a simple outline: keep what was cut
  }
  if (v.size() == 3) AddConvex(v.data(), 3);
}

void ShapeList::AddEdge(Vector2 a, Vector2 b) {
  b2Vec2 ma = Map(a), mb = Map(b);
  // Measured after mapping, so a segment that the scale shrinks to almost nothing is left out.
  if ((ma - mb).LengthSquared() <= kWeld * kWeld) return;
  b2EdgeShape s;
  // A two-sided edge collides from both sides and knows nothing of its neighbours in the chain.
  s.SetTwoSided(ma, mb);
  shapes.emplace_back(s);
}

}  // namespace detail2d

// ---- Collider2D -----------------------------------------------------------------

namespace {
// Ids start at 1, and the atomic increment keeps constructors on different threads from drawing
// the same one.
std::atomic<uint32_t> g_next_collider_id{1};
}

Collider2D::Collider2D() : id_(g_next_collider_id++) {}

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still registered, which would otherwise leave the world with
  // a dangling pointer.
  if (world_ && registered_) world_->impl().RemoveCollider(*this);
}

void Collider2D::OnEnable() {
  world_ = &gameObject().engine().GetService<Physics2DWorld>();
  world_->impl().AddCollider(*this);
}

void Collider2D::OnDisable() {
  // world_ stays set after disabling. That is why Refresh also tests registered_: a change made
  // while disabled is only stored.
  if (world_) world_->impl().RemoveCollider(*this);
}

void Collider2D::Refresh() {
  if (world_ && registered_) world_->impl().MarkDirty(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  Refresh();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  if (world_ && registered_) {
    // A solid contact and a trigger overlap are different things: end the
    // old ones (with their exits) and let the next step begin the new ones.
    world_->impl().DestroyFixtures(*this);
    world_->impl().KillPairs(*this);
    // The fixtures are gone at this point; without this mark nothing here would ask for new ones.
    world_->impl().MarkDirty(*this);
  }
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  Refresh();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  PhysicsMaterial2D m = this->material();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // Existing contacts keep their mixed values: rebuild so they pick it up.
  Refresh();
}

// Looks at the collider's own material only; a null one means friction 0.4 and bounciness 0.
PhysicsMaterial2D Collider2D::material() const {
  return material_ ? *material_ : PhysicsMaterial2D{};
}

namespace {
// Lets a query see a setter's change at once instead of after the next step. The world is null
// until the collider is first enabled.
void EnsureBuilt(Physics2DWorld* world, bool dirty) {
  if (world && dirty) world->impl().RebuildDirty();
}
}  // namespace

Bounds Collider2D::bounds() const {
  EnsureBuilt(world_, dirty_);
  float z = transform().position().z;
  // Without shapes the result is an empty box at the object's position, not at the world origin.
  if (fixtures_.empty()) {
    Vector3 p = transform().position();
    return {p, {}};
  }
  // Child 0 is the whole fixture, since circles, polygons and single edges have one child each.
  b2AABB box = fixtures_[0]->GetAABB(0);
  for (size_t i = 1; i < fixtures_.size(); ++i) box.Combine(fixtures_[i]->GetAABB(0));
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y, z}, {e.x, e.y, 0}};
}

// Edges have no inside, so Box2D's point test is false for them and an edge collider contains no
// point.
bool Collider2D::OverlapPoint(Vector2 point) const {
  EnsureBuilt(world_, dirty_);
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(point))) return true;
  return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
  EnsureBuilt(world_, dirty_);
  // With no shapes the query point itself comes back, which a caller cannot tell apart from a
  // point inside.
  if (fixtures_.empty()) return point;
  if (OverlapPoint(point)) return point;
  float best = std::numeric_limits<float>::max();
  Vector2 out = point;
  // The query point takes part as a circle of radius zero, so the general shape distance routine
  // can be used for it.
  b2CircleShape dot;
  dot.m_radius = 0;
  dot.m_p.SetZero();
  for (b2Fixture* f : fixtures_) {
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&dot, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB.Set(ToB2(point), 0);
    // Counts the shapes' radii, so the point found lies on a circle's surface and not at its
    // centre.
    in.useRadii = true;
    b2SimplexCache cache;
    // A count of zero means a cold start; the cache is otherwise uninitialised and would be read
    // as an earlier result.
    cache.count = 0;
    b2DistanceOutput o;
    b2Distance(&o, &cache, &in);
    if (o.distance < best) {
      best = o.distance;
      out = FromB2(o.pointA);
    }
  }
  return out;
}

// Tries each pair of fixtures and keeps the nearest. When either collider has no shapes the loops
// do not run and isValid stays false.
ColliderDistance2D Collider2D::Distance(const Collider2D& other) const {
  EnsureBuilt(world_, dirty_ || other.dirty_);
  ColliderDistance2D r;
  float best = std::numeric_limits<float>::max();
  for (b2Fixture* fa : fixtures_) {
    for (b2Fixture* fb : other.fixtures_) {
      b2DistanceInput in;
      in.proxyA.Set(fa->GetShape(), 0);
      in.proxyB.Set(fb->GetShape(), 0);
      in.transformA = fa->GetBody()->GetTransform();
      in.transformB = fb->GetBody()->GetTransform();
      in.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput o;
      b2Distance(&o, &cache, &in);
      if (o.distance < best) {
        best = o.distance;
        r.isValid = true;
        r.pointA = FromB2(o.pointA);
        r.pointB = FromB2(o.pointB);
        r.distance = o.distance;
        r.normal = (r.pointB - r.pointA).Normalized();
      }
      if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                        fb->GetBody()->GetTransform())) {
        r.overlapped = true;
        r.distance = 0;
        // No later pair can be strictly below 0, so the distance stays 0, and the points and
        // normal remain those of the nearest pair found so far.
        best = 0;
      }
    }
  }
  return r;
}

// Reads the world's recorded contact pairs and does not test geometry, so a collider that was just
// moved or changed may still give the earlier answer.
bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!world_) return false;
  auto& impl = world_->impl();
  auto* p = impl.contacts.Find(*this, other);
  return p && !p->dead && impl.Touching(*p);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  if (!world_) return false;
  auto& impl = world_->impl();
  for (auto& p : impl.contacts.pairs()) {
    // This collider may be on either side of a pair, so both are checked before the other side is
    // picked.
    if (p.dead || (p.a != this && p.b != this) || !impl.Touching(p)) continue;
    const Collider2D* other = p.a == this ? p.b : p.a;
    if (LayerMask(layerMask).Contains(other->gameObject().layer())) return true;
  }
  return false;
}

void CircleCollider2D::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  Refresh();
}

void CircleCollider2D::BuildShapes(detail2d::ShapeList& list) const {
  list.AddCircle(offset(), radius_);
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == size_) return;
  size_ = size;
  Refresh();
}

void BoxCollider2D::SetEdgeRadius(float r) {
  edge_radius_ = r;
  Refresh();
}

void BoxCollider2D::BuildShapes(detail2d::ShapeList& list) const {
  // For size (2, 1) and offset (1, 0) the half size is (1, 0.5), and the corners span x from 0 to
  // 2 and y from -0.5 to 0.5.
  Vector2 h = size_ * 0.5f, o = offset();
  Vector2 corners[4] = {{o.x - h.x, o.y - h.y},
                        {o.x + h.x, o.y - h.y},
                        {o.x + h.x, o.y + h.y},
                        {o.x - h.x, o.y + h.y}};
  // A size such as (2, 0) has no area and is refused; the box then has no fixture and touches
  // nothing.
  if (!list.AddConvex(corners, 4, edge_radius_))
    Log::Warningf("BoxCollider2D on '", name(), "': size (", size_.x, ", ", size_.y,
                  ") makes no shape");
}

PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  Refresh();
}

void PolygonCollider2D::BuildShapes(detail2d::ShapeList& list) const {
  std::vector<Vector2> p = points_;
  for (auto& v : p) v += offset();
  // AddOutline returns nothing, so the shape count before and after tells whether it made any. An
  // empty point list stays silent.
  size_t before = list.shapes.size();
  list.AddOutline(p);
  if (list.shapes.size() == before && !points_.empty())
    Log::Warningf("PolygonCollider2D on '", name(), "': its ", points_.size(),
                  " points make no shape");
}

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  Refresh();
}

void EdgeCollider2D::BuildShapes(detail2d::ShapeList& list) const {
  // n points give n - 1 edges. Adding to i, instead of subtracting from the unsigned size, keeps
  // an empty list from wrapping around.
  for (size_t i = 0; i + 1 < points_.size(); ++i)
    list.AddEdge(points_[i] + offset(), points_[i + 1] + offset());
}

// ---- Rigidbody2D ------------------------------------------------------------------

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  if (world_ && body_) world_->impl().RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
  world_ = &gameObject().engine().GetService<Physics2DWorld>();
  world_->impl().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
}

// Writes the stored settings to the live body. Box2D may recompute the mass when type or fixed
// rotation changes, so ApplyMass has to follow.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetType(type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                 : type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody);
  body_->SetGravityScale(gravity_scale_);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angular_drag_);
  body_->SetFixedRotation(freezeRotation());
  body_->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
  body_->SetSleepingAllowed(sleep_mode_ != RigidbodySleepMode2D::NeverSleep);
  if (body_->IsEnabled() != simulated_) body_->SetEnabled(simulated_);
}

void Rigidbody2D::ApplyMass() {
  if (!body_) return;
  // Recomputes mass data from the fixtures and their densities, so the figures read below describe
  // the shapes and not the mass set last time.
  body_->ResetMassData();
  if (type_ != RigidbodyType2D::Dynamic) return;
  b2MassData md;
  body_->GetMassData(&md);
  // A dynamic body needs a positive mass, so zero or less becomes 0.0001.
  float m = mass_ > 0 ? mass_ : 1e-4f;
  if (body_->GetFixtureList() && md.mass > 0) {
    // Box2D gives inertia about the body origin, but only the part about the centre scales with
    // mass. For mass 2, inertia 10 and centre (1, 0), that part is 8; a new mass of 4 makes it 16,
    // plus 4 for the shift, so 20.
    float cc = b2Dot(md.center, md.center);
    float about_center = md.I - md.mass * cc;
    md.I = about_center * (m / md.mass) + m * cc;
  } else {
    // With no fixture mass to scale from, the centre goes to the origin and the inertia is a tenth
    // of the mass, so torque still has something to act on.
    md.center.SetZero();
    md.I = m * 0.1f;
  }
  md.mass = m;
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  ApplySettings();
  ApplyMass();
  if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  if (body_ && body_->IsEnabled() != on) body_->SetEnabled(on);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravity_scale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not simulated and would ignore the new gravity until something else woke
    // it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angular_drag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0.f; }
Vector2 Rigidbody2D::centerOfMass() const {
  return body_ ? FromB2(body_->GetLocalCenter()) : Vector2{};
}
Vector2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : Vector2(transform().position());
}

Vector2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : pending_velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  // Kept even without a body, so the getter can return it until one exists.
  pending_velocity_ = v;
  if (body_ && type_ != RigidbodyType2D::Static) {
    body_->SetLinearVelocity(ToB2(v));
    if (v.SqrMagnitude() > 0) body_->SetAwake(true);
  }
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : pending_angular_velocity_;
}

void Rigidbody2D::SetAngularVelocity(float dps) {
  // Stored in degrees per second, while Box2D takes radians: 180 is passed on as about 3.14.
  pending_angular_velocity_ = dps;
  if (body_ && type_ != RigidbodyType2D::Static) {
    body_->SetAngularVelocity(dps * kDeg2Rad);
    if (dps != 0) body_->SetAwake(true);
  }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  constraints_ = c;
  if (!body_) return;
  body_->SetFixedRotation(freezeRotation());
  // Changing fixed rotation makes Box2D recompute the mass from the fixtures, which would lose the
  // mass set on this component.
  ApplyMass();
  if (freezeRotation()) body_->SetAngularVelocity(0);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  sleep_mode_ = mode;
  if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

Vector2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : Vector2(transform().position());
}

void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  Vector3 cur = t.position();
  t.SetPosition({p.x, p.y, cur.z});
  if (!body_) return;
  body_->SetTransform(ToB2(p), body_->GetAngle());
  if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
  // Records the new pose as already synced, so that this move is not mistaken for a separate
  // change of the transform.
  synced_position_ = t.position();
  synced_rotation_ = t.rotation();
  synced_body_position_ = p;
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg
               : detail2d::AngleOf(transform().rotation()) * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  t.SetRotation(detail2d::WithAngle(t.rotation(), degrees * kDeg2Rad));
  if (!body_) return;
  // The angle is not wrapped: 450 degrees stays 450 in the body and in rotation().
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
  synced_position_ = t.position();
  synced_rotation_ = t.rotation();
  synced_body_angle_ = degrees * kDeg2Rad;
}

// Forces build up until the next step, while impulses change the velocity at once. Both wake the
// body; static and kinematic bodies ignore them.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyForceToCenter(ToB2(force), true);
  else
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
  if (!body_) return;
  // Only the direction is turned from local to world space; the body type is checked in AddForce.
  AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
  if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyForce(ToB2(force), ToB2(position), true);
  else
    body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyTorque(torque, true);
  else
    body_->ApplyAngularImpulse(torque, true);
}

// Only stores the target and queues the body. MoveRotation uses the same queue, and the search
// keeps a body that is moved and turned from being listed twice.
void Rigidbody2D::MovePosition(Vector2 position) {
  move_target_ = position;
  move_position_ = true;
  if (world_ && body_ &&
      std::find(world_->impl().movers.begin(), world_->impl().movers.end(), this) ==
          world_->impl().movers.end())
    world_->impl().movers.push_back(this);
}

void Rigidbody2D::MoveRotation(float degrees) {
  move_angle_ = degrees * kDeg2Rad;
  move_rotation_ = true;
  if (world_ && body_ &&
      std::find(world_->impl().movers.begin(), world_->impl().movers.end(), this) ==
          world_->impl().movers.end())
    world_->impl().movers.push_back(this);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
// Without a body nothing is simulated, so it counts as asleep.
bool Rigidbody2D::IsSleeping() const { return body_ ? !body_->IsAwake() : true; }

// Converts a world point to the body's local space; GetRelativePoint goes the other way.
Vector2 Rigidbody2D::GetPoint(Vector2 p) const {
  return body_ ? FromB2(body_->GetLocalPoint(ToB2(p))) : p;
}
Vector2 Rigidbody2D::GetRelativePoint(Vector2 p) const {
  return body_ ? FromB2(body_->GetWorldPoint(ToB2(p))) : p;
}
// Includes the part that comes from spinning, so points away from the centre of mass can move
// faster than the body.
Vector2 Rigidbody2D::GetPointVelocity(Vector2 p) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(p))) : Vector2{};
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
  for (Collider2D* c : colliders_)
    if (c->IsTouching(other)) return true;
  return false;
}

}  // namespace engine
