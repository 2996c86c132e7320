/*
 * Simulates a deformable 2D body as point masses joined by springs and drawn towards a rest shape.
 * Build turns a definition into masses, springs, rest places and scratch arrays. In a substep
 * Predict comes first, because it records the old places, inverse masses and spring constants that
 * the solvers read. Springs and shape then correct positions, DeriveVelocities turns the movement
 * into velocities, and DampVelocities works on those. EndStep clears the forces, refits the pose
 * to the masses and decides about sleep.
 */
#include "engine/softbody2d/soft_body.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/softbody2d/plane.h"
#include "engine/softbody2d/soft_world.h"

namespace engine {

using plane::Cross;
using plane::Perpendicular;

namespace {

bool Finite(float v) { return std::isfinite(v); }
// NaN, infinities and negative values all become 0, which switches the setting's effect off.
float NonNegative(float v) { return Finite(v) && v > 0 ? v : 0.f; }

}  // namespace

// ---- ClosedShape ---------------------------------------------------------------

ClosedShape::ClosedShape(std::vector<Vector2> vertices)
    : vertices_(std::move(vertices)), clockwise_(plane::IsClockwise(vertices_)) {}

bool ClosedShape::Contains(Vector2 local_point) const {
  return plane::PointInPolygon(local_point, vertices_);
}

std::vector<Vector2> ClosedShape::Transformed(Vector2 position, float angle_degrees) const {
  float r = angle_degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  std::vector<Vector2> out;
  out.reserve(vertices_.size());
  for (Vector2 v : vertices_) out.push_back(position + plane::Rotate(v, c, s));
  return out;
}

// Point i lies at angle 2 * pi * i / count, and clockwise mirrors y. With count 4 the second point
// is (0, radius), or (0, -radius) when clockwise. A count of 0 gives an empty shape.
ClosedShape ClosedShape::Circle(float radius, int count, bool clockwise) {
  std::vector<Vector2> v;
  for (int i = 0; i < count; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    v.push_back({radius * std::cos(a), (clockwise ? -1.f : 1.f) * radius * std::sin(a)});
  }
  return ClosedShape(std::move(v));
}

ClosedShape ClosedShape::Box(Vector2 size) {
  Vector2 h = size * 0.5f;
  return ClosedShape({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

// ---- SoftBodyDef ---------------------------------------------------------------

void SoftBodyDef::ConnectInternal(int nearest) {
  int edges = shape.vertexCount();
  int count = static_cast<int>(internal.size());
  for (int k = 0; k < count; ++k) {
    std::vector<std::pair<float, int>> by_distance;
    for (int e = 0; e < edges; ++e)
      by_distance.push_back({(shape.vertex(e) - internal[k]).SqrMagnitude(), e});
    // A stable sort keeps equally distant edge points in index order, so ties give the same
    // springs on each run.
    std::stable_sort(by_distance.begin(), by_distance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Internal mass k has index edges + k, because Build appends the internal points to the
    // outline. The outline must therefore be final before this runs.
    for (int n = 0; n < std::min(nearest, edges); ++n)
      springs.push_back({edges + k, by_distance[n].second});
    // Starting at k + 1 joins each internal pair once: three masses give 0-1, 0-2 and 1-2.
    for (int other = k + 1; other < count; ++other) springs.push_back({edges + k, edges + other});
  }
}

SoftBodyDef SoftBodyDef::Static(ClosedShape shape) {
  SoftBodyDef def;
  def.shape = std::move(shape);
  def.isStatic = true;
  def.edgeSprings = false;
  def.friction = 0.6f;
  return def;
}

// ---- SoftBody ------------------------------------------------------------------

SoftBody::SoftBody(const SoftBodyDef& def, Vector2 position, float angle_degrees)
    : position_(position), angle_(angle_degrees) {
  // The pose must be set by now, since Build places the masses through LocalToWorld.
  Build(def);
}

SoftBody::~SoftBody() {
  if (world_) world_->Remove(*this);
}

// The pose stays: new masses are laid out at the present position and angle, and whatever the old
// masses held is lost. Take references to masses anew afterwards.
void SoftBody::Rebuild(const SoftBodyDef& def) { Build(def); }

void SoftBody::Build(const SoftBodyDef& def) {
  static_ = def.isStatic;
  // Static wins when a definition sets both flags.
  kinematic_ = !static_ && def.kinematic;
  awake_ = !static_;
  sleep_timer_ = 0;
  shape_ = def.shape;
  masses_.clear();
  springs_.clear();
  solve_order_.clear();
  spring_scratch_.clear();
  rest_.clear();
  resting_contacts_.clear();
  ++revision_;

  // The copy takes the whole definition, and the lines below put the numeric settings in range: a
  // NaN drag becomes 0, a restitution of 1.5 becomes 1. Gravity scale may be negative, so just a
  // non-finite one is replaced.
  settings = def;
  settings.shapeStiffness = NonNegative(def.shapeStiffness);
  settings.shapeSquash = std::clamp(NonNegative(def.shapeSquash), 0.f, 1.f);
  settings.wobbleDamping = NonNegative(def.wobbleDamping);
  settings.contactDamping = NonNegative(def.contactDamping);
  settings.linearDrag = NonNegative(def.linearDrag);
  settings.gravityScale = Finite(def.gravityScale) ? def.gravityScale : 1.f;
  settings.friction = NonNegative(def.friction);
  settings.restitution = std::clamp(NonNegative(def.restitution), 0.f, 1.f);
  settings.maxSpeed = Finite(def.maxSpeed) && def.maxSpeed > 0 ? def.maxSpeed : 60.f;

  if (shape_.vertexCount() < 3) {
    Log::Errorf("SoftBody: an outline needs at least 3 points, got ", shape_.vertexCount(),
                "; the body is empty");
    // No masses and a zero total mass mark an empty body. centerOfMass, velocity and AddForce
    // check for one or the other before they divide.
    edge_count_ = 0;
    total_mass_ = 0;
    shape_ = ClosedShape();
    return;
  }
  edge_count_ = shape_.vertexCount();
  rest_ = shape_.vertices();
  // Indices below edge_count_ are outline masses and the internal ones follow. Four outline and
  // two internal points give 6 masses, or 4 for a static body, which takes no internal points.
  if (!static_) rest_.insert(rest_.end(), def.internal.begin(), def.internal.end());

  float m = def.pointMass;
  if (!(Finite(m) && m > 0)) {
    Log::Errorf("SoftBody: point mass ", m, " is not positive; 1 is used");
    m = 1;
  }
  masses_.resize(rest_.size());
  total_mass_ = 0;
  Vector2 weighted;
  for (size_t i = 0; i < rest_.size(); ++i) {
    masses_[i].mass = m;
    masses_[i].position = LocalToWorld(rest_[i]);
    total_mass_ += m;
    weighted += rest_[i] * m;
  }
  rest_mass_center_ = weighted / total_mass_;

  if (!static_) {
    int count = pointMassCount();
    // Scaling by the point mass makes a spring's acceleration independent of it, so the same
    // settings feel alike for light and heavy bodies.
    float k = NonNegative(def.springStiffness) * m, c = NonNegative(def.springDamping) * m;
    auto add = [&](int a, int b) {
      // A bad pair costs just its own spring. A mass joined to itself is refused, as such a spring
      // has no direction.
      if (a < 0 || b < 0 || a >= count || b >= count || a == b) {
        Log::Errorf("SoftBody: spring between masses ", a, " and ", b, " skipped (", count,
                    " masses)");
        return;
      }
      springs_.push_back({a, b, (rest_[a] - rest_[b]).Magnitude(), k, c});
    };
    if (def.edgeSprings)
      for (int i = 0; i < edge_count_; ++i) add(i, (i + 1) % edge_count_);
    for (auto [a, b] : def.springs) add(a, b);
  }

  // Runs once the spring list is complete, because the order holds indices into it. The arrays
  // below are sized to the final mass and spring counts for the same reason.
  OrderSprings();
  size_t n = masses_.size();
  previous_.assign(n, {});
  predicted_vel_.assign(n, {});
  weights_.assign(n, 0);
  shares_.assign(n, 0);
  inverse_mass_.assign(n, 1);
  spring_scratch_.assign(springs_.size(), {});
  // Old and present places start equal, so a swept box or a derived velocity sees no movement from
  // the placement.
  for (size_t i = 0; i < n; ++i) previous_[i] = masses_[i].position;
  UpdateBounds(false);
}

void SoftBody::OrderSprings() {
  // Springs are solved one after another, each moving its two masses. Taken
  // in rounds where no two springs share a mass, neighbouring solves do not
  // wait on each other's results; the order is fixed, so runs repeat.
  size_t count = springs_.size();
  std::vector<int> round(count, 0);
  std::vector<std::vector<int>> used(masses_.size());  // rounds each mass is in
  int rounds = 0;
  for (size_t j = 0; j < count; ++j) {
    const auto& ua = used[static_cast<size_t>(springs_[j].massA)];
    const auto& ub = used[static_cast<size_t>(springs_[j].massB)];
    int r = 0;
    // Takes the lowest round free at both ends. The edges 0-1, 1-2, 2-3, 3-0 of a square get
    // rounds 0, 1, 0, 1 and are solved in the order 0, 2, 1, 3. A triangle needs three rounds.
    while (std::find(ua.begin(), ua.end(), r) != ua.end() ||
           std::find(ub.begin(), ub.end(), r) != ub.end())
      ++r;
    round[j] = r;
    used[static_cast<size_t>(springs_[j].massA)].push_back(r);
    used[static_cast<size_t>(springs_[j].massB)].push_back(r);
    rounds = std::max(rounds, r + 1);
  }
  solve_order_.clear();
  for (int r = 0; r < rounds; ++r)
    for (size_t j = 0; j < count; ++j)
      if (round[j] == r) solve_order_.push_back(static_cast<int>(j));
}

// Scales by mass as Build does, with the first mass standing for all, since Build gives them one
// value. Rest lengths stay, and the solver sees the new constants from the next Predict.
void SoftBody::SetSpringConstants(float stiffness, float damping) {
  float m = masses_.empty() ? 1.f : masses_[0].mass;
  for (auto& s : springs_) {
    s.stiffness = NonNegative(stiffness) * m;
    s.damping = NonNegative(damping) * m;
  }
}

// Expects the new pose to be stored already. Places are computed from the rest shape, not shifted
// from the old ones, so repeated moves add up no rounding error.
void SoftBody::PlaceStaticMasses() {
  for (size_t i = 0; i < masses_.size(); ++i) {
    masses_[i].position = LocalToWorld(rest_[i]);
    masses_[i].velocity = {};
    previous_[i] = masses_[i].position;
  }
  UpdateBounds(false);
  // What slept on the outline must notice it moved.
  if (world_) world_->WakeBodiesTouching(*this);
}

void SoftBody::SetKinematic(bool kinematic) {
  if (static_) return;
  kinematic_ = kinematic;
  SetAwake(true);
}

// Either way the sleep timer starts again. Falling asleep zeroes velocities and forces, so no old
// motion returns on waking. Waking drops the resting contacts, even when the body was already
// awake.
void SoftBody::SetAwake(bool awake) {
  if (static_) return;
  sleep_timer_ = 0;
  if (awake) {
    awake_ = true;
    resting_contacts_.clear();
    return;
  }
  awake_ = false;
  for (auto& m : masses_) {
    m.velocity = {};
    m.force = {};
  }
}

// The test for sleep matters: SetAwake on an awake body would reset its timer, and a body in
// lasting contact might then stay awake for good.
void SoftBody::WakeByContact() {
  if (!static_ && !awake_) SetAwake(true);
}

void SoftBody::SetPosition(Vector2 position) {
  if (!(Finite(position.x) && Finite(position.y))) {
    Log::Errorf("SoftBody: position (", position.x, ", ", position.y, ") ignored");
    return;
  }
  Vector2 delta = position - position_;
  // Setting the same place again returns before the wake, so doing it every frame does not keep a
  // body from sleeping.
  if (delta == Vector2{}) return;
  position_ = position;
  if (static_) {
    PlaceStaticMasses();
    return;
  }
  // Present and previous places shift together, so DeriveVelocities does not read the jump as
  // speed.
  for (size_t i = 0; i < masses_.size(); ++i) {
    masses_[i].position += delta;
    previous_[i] += delta;
  }
  UpdateBounds(false);
  SetAwake(true);
}

void SoftBody::SetAngle(float degrees) {
  if (!Finite(degrees)) {
    Log::Errorf("SoftBody: angle ", degrees, " ignored");
    return;
  }
  float turn = degrees - angle_;
  if (turn == 0) return;
  angle_ = degrees;
  if (static_) {
    PlaceStaticMasses();
    return;
  }
  // Turns the masses about position_ by the difference alone, which keeps the present deformation:
  // from 30 to 90 degrees is a turn of 60. Velocities turn along, and the previous places too, so
  // no speed arises from the jump.
  float r = turn * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  for (size_t i = 0; i < masses_.size(); ++i) {
    PointMass& m = masses_[i];
    m.position = position_ + plane::Rotate(m.position - position_, c, s);
    m.velocity = plane::Rotate(m.velocity, c, s);
    previous_[i] = position_ + plane::Rotate(previous_[i] - position_, c, s);
  }
  UpdateBounds(false);
  SetAwake(true);
}

Vector2 SoftBody::LocalToWorld(Vector2 local) const {
  return position_ + plane::RotateDegrees(local, angle_);
}

// Undoes LocalToWorld in reverse order: first the shift, then the turn.
Vector2 SoftBody::WorldToLocal(Vector2 world) const {
  return plane::RotateDegrees(world - position_, -angle_);
}

Vector2 SoftBody::centerOfMass() const {
  if (total_mass_ <= 0) return position_;
  Vector2 sum;
  for (const auto& m : masses_) sum += m.position * m.mass;
  return sum / total_mass_;
}

Vector2 SoftBody::velocity() const {
  if (total_mass_ <= 0) return {};
  Vector2 sum;
  for (const auto& m : masses_) sum += m.velocity * m.mass;
  return sum / total_mass_;
}

void SoftBody::AddForce(Vector2 force) {
  if (static_ || kinematic_ || masses_.empty()) return;
  if (!(Finite(force.x) && Finite(force.y))) {
    Log::Errorf("SoftBody: force (", force.x, ", ", force.y, ") ignored");
    return;
  }
  // Sharing by mass gives each mass the same acceleration, so the force does not bend the body. A
  // force of 10 on five equal masses puts 2 on each. Forces add up until EndStep clears them.
  for (auto& m : masses_) m.force += force * (m.mass / total_mass_);
  SetAwake(true);
}

void SoftBody::AddForceAtPoint(Vector2 force, Vector2 world_point) {
  if (static_ || kinematic_ || masses_.empty()) return;
  if (!(Finite(force.x) && Finite(force.y) && Finite(world_point.x) && Finite(world_point.y))) {
    Log::Errorf("SoftBody: force at a point ignored (not a number)");
    return;
  }
  AddForce(force);
  // The torque about the centre of mass, shared so that the masses gain the
  // same angular acceleration and no net force.
  Vector2 c = centerOfMass();
  float inertia = 0;
  for (const auto& m : masses_) inertia += m.mass * (m.position - c).SqrMagnitude();
  // With every mass at one point there is nothing to turn, and the even share above is all that
  // applies.
  if (inertia <= 0) return;
  // For unit masses at (-1, 0) and (1, 0), a force (0, 2) at the right one has torque 2 and
  // inertia 2, so alpha is 1. The turning forces (0, -1) and (0, 1) join the even shares (0, 1),
  // giving (0, 0) and (0, 2).
  float alpha = Cross(world_point - c, force) / inertia;
  for (auto& m : masses_) m.force += Perpendicular(m.position - c) * (m.mass * alpha);
}

void SoftBody::AddForceAtLocalPoint(Vector2 force, Vector2 local_point) {
  AddForceAtPoint(force, LocalToWorld(local_point));
}

namespace {
// Gives a failed lookup something to refer to. All failed lookups share the one object and reset
// it, so writes to it are lost and a reference to it should not be kept.
PointMass& Spare() {
  static PointMass spare;
  spare = PointMass{};
  return spare;
}
}  // namespace

PointMass& SoftBody::pointMass(int index) {
  if (index < 0 || index >= pointMassCount()) {
    Log::Errorf("SoftBody: no point mass ", index, " (", pointMassCount(), " masses)");
    return Spare();
  }
  return masses_[static_cast<size_t>(index)];
}

const PointMass& SoftBody::pointMass(int index) const {
  // The cast lets both versions share one range check; the version called changes nothing in the
  // body.
  return const_cast<SoftBody*>(this)->pointMass(index);
}

PointMass& SoftBody::edgeMass(int index) {
  if (index < 0 || index >= edge_count_) {
    Log::Errorf("SoftBody: no edge mass ", index, " (", edge_count_, " on the edge)");
    return Spare();
  }
  return masses_[static_cast<size_t>(index)];
}

int SoftBody::ClosestEdgeMass(Vector2 world_point) const {
  int best = -1;
  float best_d = 0;
  for (int i = 0; i < edge_count_; ++i) {
    float d = (masses_[i].position - world_point).SqrMagnitude();
    // The strict comparison leaves a tie to the lower index, and -1 remains when the body has no
    // edge masses.
    if (best < 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

bool SoftBody::ContainsPoint(Vector2 p) const {
  // Tests the outline as it is now, deformed. Internal masses lie past edge_count_ and take no
  // part.
  return plane::PointInOutline(p, edge_count_, [&](int i) { return masses_[i].position; });
}

void SoftBody::UpdateBounds(bool swept) {
  if (masses_.empty()) {
    bounds_min_ = bounds_max_ = position_;
    return;
  }
  Vector2 lo = masses_[0].position, hi = lo;
  for (size_t i = 0; i < masses_.size(); ++i) {
    Vector2 p = masses_[i].position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // A swept box also covers the places before the last Predict: a mass that went from x = 0 to x
    // = 5 spans 0 to 5, so what it passed on the way is not missed.
    if (swept) {
      Vector2 q = previous_[i];
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
  }
  bounds_min_ = lo;
  bounds_max_ = hi;
}

SoftBody::Fit SoftBody::FitShape(const std::vector<float>& w) const {
  Fit fit;
  fit.angle = angle_;
  float total = 0;
  Vector2 c, c0;
  for (size_t i = 0; i < masses_.size(); ++i) {
    total += w[i];
    c += masses_[i].position * w[i];
    c0 += rest_[i] * w[i];
  }
  // Without any weight there are no centres to divide out, so the plain mass centres and the
  // current angle are returned.
  if (total <= 0) {
    fit.center = centerOfMass();
    fit.restCenter = rest_mass_center_;
    return fit;
  }
  fit.center = c / total;
  fit.restCenter = c0 / total;
  // The rotation, relative to the current angle, that best lays the rest
  // places onto the masses (weighted least squares).
  float r = angle_ * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  float dot = 0, cross = 0;
  for (size_t i = 0; i < masses_.size(); ++i) {
    if (w[i] == 0) continue;
    Vector2 a = plane::Rotate(rest_[i] - fit.restCenter, cs, sn);
    Vector2 b = masses_[i].position - fit.center;
    dot += w[i] * Vector2::Dot(a, b);
    cross += w[i] * Cross(a, b);
  }
  // The angle is built on the current one and not wrapped, so it runs on smoothly: a turn of 20
  // from 350 gives 370, not 10. If both sums are zero no direction is better than another and the
  // angle stays.
  if (dot != 0 || cross != 0) fit.angle = angle_ + std::atan2(cross, dot) * kRad2Deg;
  return fit;
}

void SoftBody::UpdatePoseFromMasses() {
  for (size_t i = 0; i < masses_.size(); ++i) weights_[i] = masses_[i].mass;
  Fit fit = FitShape(weights_);
  angle_ = fit.angle;
  // Solves LocalToWorld for the position that puts the rest centre on the fitted centre. It uses
  // the new angle, so the angle has to be stored first.
  position_ = fit.center - plane::RotateDegrees(fit.restCenter, angle_);
}

// ---- Step parts ----------------------------------------------------------------

void SoftBody::Predict(float h, Vector2 gravity) {
  Vector2 g = gravity * settings.gravityScale;
  for (size_t i = 0; i < masses_.size(); ++i) {
    PointMass& m = masses_[i];
    inverse_mass_[i] = 1.f / m.mass;
    // Gravity is an acceleration and needs no division by mass, unlike the force. A kinematic body
    // skips both and moves on with the velocity it has.
    if (!kinematic_) m.velocity += (g + m.force * inverse_mass_[i]) * h;
    predicted_vel_[i] = m.velocity;
    // Must be stored before the move, as DeriveVelocities measures the substep from here.
    previous_[i] = m.position;
    m.position += m.velocity * h;
  }
  // Per-spring constants of this substep, off the solver's critical path.
  for (size_t j = 0; j < springs_.size(); ++j) {
    const SoftSpring& sp = springs_[j];
    SpringScratch& x = spring_scratch_[j];
    // The multiplier adds up over the solver passes of one substep, so each substep starts it from
    // zero.
    x.lambda = 0;
    x.weight =
        inverse_mass_[static_cast<size_t>(sp.massA)] + inverse_mass_[static_cast<size_t>(sp.massB)];
    // Compliance is the inverse stiffness over the substep: stiffness 100 and h = 0.01 give 100.
    // The value -1 marks a spring without stiffness, which SolveSprings skips.
    x.compliance = sp.stiffness > 0 ? 1.f / (sp.stiffness * h * h) : -1.f;
    // An impulse changes the closing speed by damping * weight, so the cap of 1 / weight can at
    // most stop it. For two unit masses the weight is 2 and the cap 0.5.
    x.damping = sp.damping > 0 ? std::min(sp.damping * h, 1.f / x.weight) : 0.f;
  }
}

// Hands fn each spring with its scratch, both masses and their inverse masses. Scratch and inverse
// masses are those of the last Predict, so call this after it.
template <typename Fn>
void SoftBody::ForEachSpringInOrder(Fn fn) {
  for (int order : solve_order_) {
    size_t j = static_cast<size_t>(order);
    const SoftSpring& sp = springs_[j];
    size_t ia = static_cast<size_t>(sp.massA), ib = static_cast<size_t>(sp.massB);
    fn(sp, spring_scratch_[j], masses_[ia], masses_[ib], inverse_mass_[ia], inverse_mass_[ib]);
  }
}

void SoftBody::SolveSprings() {
  ForEachSpringInOrder(
      [](const SoftSpring& sp, SpringScratch& x, PointMass& a, PointMass& b, float wa, float wb) {
        if (x.compliance < 0) return;
        Vector2 d = a.position - b.position;
        float len = d.Magnitude();
        // Masses at the same place give no direction to push along.
        if (len < 1e-9f) return;
        float c = len - sp.restLength;
        // For unit masses, rest length 1, length 1.2 and compliance 2, dl is -0.2 / 4 = -0.05.
        // Each mass moves 0.05 and the length becomes 1.1. A second pass finds -0.1 + 2 * 0.05 = 0
        // and moves nothing, so more passes do not stiffen a lone spring.
        float dl = (-c - x.compliance * x.lambda) / (x.weight + x.compliance);
        x.lambda += dl;
        Vector2 step = d * (dl / len);
        a.position += step * wa;
        b.position -= step * wb;
      });
}

void SoftBody::SolveShape(float h) {
  float k = settings.shapeStiffness;
  if (k <= 0) return;
  // Each mass is drawn towards its goal as by a stiff spring of stiffness
  // k * multiplier over the substep; weighting the fit by the same shares
  // keeps the pull free of net force and torque on a free body.
  float any = 0;
  for (size_t i = 0; i < masses_.size(); ++i) {
    float mult = masses_[i].shapeMultiplier;
    float km = k * (Finite(mult) && mult > 0 ? mult : 0.f) * h * h;  // per unit mass
    float m = masses_[i].mass;
    // The share of the way to the goal: km = 1 moves a mass half way, km = 3 three quarters. It
    // does not exceed 1, so even a huge stiffness cannot overshoot.
    shares_[i] = km / (1 + km);
    weights_[i] = m * shares_[i];
    any += weights_[i];
  }
  if (any <= 0) return;
  Vector2 center, rest_center;
  float angle;
  // A kinematic body's pose is not fitted to its masses, so the goals come straight from it. The
  // rest centre is then the local origin, which position_ places in the world.
  if (kinematic_) {
    center = position_;
    rest_center = {};
    angle = angle_;
  } else {
    Fit fit = FitShape(weights_);
    center = fit.center;
    rest_center = fit.restCenter;
    angle = fit.angle;
  }
  // The goal map: the rotation, blended with the best area-keeping linear
  // map when `shapeSquash` is set, so a squeezed body squashes as a whole.
  float r = angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  float m00 = cs, m01 = -sn, m10 = sn, m11 = cs;
  float beta = std::clamp(settings.shapeSquash, 0.f, 1.f);
  if (beta > 0 && !kinematic_) {
    float pq00 = 0, pq01 = 0, pq10 = 0, pq11 = 0, qq00 = 0, qq01 = 0, qq11 = 0;
    for (size_t i = 0; i < masses_.size(); ++i) {
      float w = weights_[i];
      if (w == 0) continue;
      Vector2 pp = masses_[i].position - center, q = rest_[i] - rest_center;
      pq00 += w * pp.x * q.x;
      pq01 += w * pp.x * q.y;
      pq10 += w * pp.y * q.x;
      pq11 += w * pp.y * q.y;
      qq00 += w * q.x * q.x;
      qq01 += w * q.x * q.y;
      qq11 += w * q.y * q.y;
    }
    float det_q = qq00 * qq11 - qq01 * qq01;
    // Rest points on a line have no inverse. Both sides grow with the fourth power of size, so the
    // test works alike for small and large bodies.
    if (det_q > 1e-12f * (qq00 + qq11) * (qq00 + qq11)) {
      // A = Apq * Aqq^-1, scaled to keep the area.
      float i00 = qq11 / det_q, i01 = -qq01 / det_q, i11 = qq00 / det_q;
      float a00 = pq00 * i00 + pq01 * i01, a01 = pq00 * i01 + pq01 * i11;
      float a10 = pq10 * i00 + pq11 * i01, a11 = pq10 * i01 + pq11 * i11;
      float det_a = a00 * a11 - a01 * a10;
      // A determinant near or below zero means the body is flattened or inside out. The pure
      // rotation then stays the goal, which draws it back to its proper side.
      if (det_a > 1e-6f) {
        // Brings the determinant to 1: a stretch of 2 by 1 becomes about 1.41 by 0.71, with the
        // same area as at rest.
        float scale = 1.f / std::sqrt(det_a);
        m00 = (1 - beta) * m00 + beta * a00 * scale;
        m01 = (1 - beta) * m01 + beta * a01 * scale;
        m10 = (1 - beta) * m10 + beta * a10 * scale;
        m11 = (1 - beta) * m11 + beta * a11 * scale;
      }
    }
  }
  for (size_t i = 0; i < masses_.size(); ++i) {
    if (shares_[i] == 0) continue;
    Vector2 q = rest_[i] - rest_center;
    Vector2 goal = center + Vector2{m00 * q.x + m01 * q.y, m10 * q.x + m11 * q.y};
    masses_[i].position += (goal - masses_[i].position) * shares_[i];
  }
}

// Whatever corrected the positions since Predict becomes velocity here. Pass the same non-zero h
// as Predict got, or the speeds come out scaled.
void SoftBody::DeriveVelocities(float h) {
  float inv = 1.f / h;
  for (size_t i = 0; i < masses_.size(); ++i)
    masses_[i].velocity = (masses_[i].position - previous_[i]) * inv;
}

void SoftBody::DampVelocities(float h) {
  // Springs: closing speed damped, never reversed.
  ForEachSpringInOrder(
      [](const SoftSpring&, SpringScratch& x, PointMass& a, PointMass& b, float wa, float wb) {
        if (x.damping <= 0) return;
        Vector2 d = a.position - b.position;
        float len2 = d.SqrMagnitude();
        if (len2 < 1e-18f) return;
        // The part of the relative velocity along the spring, found without a square root. Motion
        // across the spring is left alone.
        Vector2 impulse = d * (Vector2::Dot(a.velocity - b.velocity, d) / len2 * x.damping);
        a.velocity -= impulse * wa;
        b.velocity += impulse * wb;
      });
  if (total_mass_ <= 0) return;
  // Split the motion into the body's rigid motion (a kinematic body's frame
  // is still during the step) and what is left, the wobble.
  Vector2 c, v;
  // For a kinematic body these stay zero, so the whole velocity of its masses is treated as wobble
  // below.
  float omega = 0, reach = 0;
  if (!kinematic_) {
    c = centerOfMass();
    v = velocity();
    float spin = 0, inertia = 0;
    for (const auto& m : masses_) {
      Vector2 r = m.position - c;
      spin += m.mass * Cross(r, m.velocity - v);
      inertia += m.mass * r.SqrMagnitude();
      reach = std::max(reach, r.SqrMagnitude());
    }
    omega = inertia > 0 ? spin / inertia : 0.f;
    reach = std::sqrt(reach);
  }
  // Exponential decay gives the same loss over a given time however it is cut into substeps: a
  // drag of 1 leaves about 37% after one second.
  float drag = settings.linearDrag > 0 ? std::exp(-settings.linearDrag * h) : 1.f;
  float keep = settings.wobbleDamping > 0 ? std::exp(-settings.wobbleDamping * h) : 1.f;
  // Speed limits that keep momentum: the body's speed, its spin at its rim,
  // and the wobble, all of whose speeds are scaled alike.
  float max_speed = settings.maxSpeed;
  float speed = v.Magnitude();
  Vector2 new_v = (speed > max_speed ? v * (max_speed / speed) : v) * drag;
  float new_omega = omega * drag;
  // With a reach of 2 and a limit of 60, spin is held to 30 radians per second. A zero reach makes
  // the product zero, so the division is not reached.
  if (std::fabs(new_omega) * reach > max_speed) new_omega = mathf::Sign(omega) * max_speed / reach;
  float fastest = 0;
  for (auto& m : masses_) {
    Vector2 wobble = m.velocity - (v + Perpendicular(m.position - c) * omega);
    fastest = std::max(fastest, wobble.SqrMagnitude());
  }
  // Measured after damping, so wobble that damping alone brings under the limit is not cut
  // further.
  fastest = std::sqrt(fastest) * keep * drag;
  float scale = keep * drag * (fastest > max_speed ? max_speed / fastest : 1.f);
  // A second pass, because the common scale depends on the fastest wobble of all the masses.
  for (auto& m : masses_) {
    Vector2 r = Perpendicular(m.position - c);
    Vector2 wobble = m.velocity - (v + r * omega);
    m.velocity = new_v + r * new_omega + wobble * scale;
  }
}

bool SoftBody::EndStep(float dt, float sleep_speed, float sleep_time) {
  for (auto& m : masses_) m.force = {};
  if (!kinematic_) UpdatePoseFromMasses();
  UpdateBounds(false);
  float fastest = 0;
  for (const auto& m : masses_) fastest = std::max(fastest, m.velocity.SqrMagnitude());
  if (!settings.canSleep || fastest >= sleep_speed * sleep_speed) {
    sleep_timer_ = 0;
    return false;
  }
  sleep_timer_ += dt;
  if (sleep_timer_ < sleep_time) return false;
  SetAwake(false);
  return true;
}

// ---- Energy --------------------------------------------------------------------

float SoftBody::KineticEnergy() const {
  float e = 0;
  for (const auto& m : masses_) e += 0.5f * m.mass * m.velocity.SqrMagnitude();
  return e;
}

float SoftBody::ElasticEnergy() const {
  if (static_) return 0;
  float e = 0;
  for (const auto& s : springs_) {
    float stretch =
        (masses_[s.massA].position - masses_[s.massB].position).Magnitude() - s.restLength;
    e += 0.5f * s.stiffness * stretch * stretch;
  }
  float k = settings.shapeStiffness;
  if (k <= 0) return e;
  // A local array, so that measuring energy leaves the solver's weights_ untouched.
  std::vector<float> w(masses_.size());
  for (size_t i = 0; i < masses_.size(); ++i)
    w[i] = k * masses_[i].mass * std::max(0.f, masses_[i].shapeMultiplier);
  Vector2 center = position_, rest_center;
  float angle = angle_;
  if (!kinematic_) {
    Fit fit = FitShape(w);
    center = fit.center;
    rest_center = fit.restCenter;
    angle = fit.angle;
  }
  for (size_t i = 0; i < masses_.size(); ++i) {
    // The goals are those of the rigid fit, without the squash blend, so a squashed body counts as
    // strained even when shapeSquash is 1.
    Vector2 goal = center + plane::RotateDegrees(rest_[i] - rest_center, angle);
    e += 0.5f * w[i] * (masses_[i].position - goal).SqrMagnitude();
  }
  return e;
}

}  // namespace engine
