/*
 * Advances soft bodies in substeps: each one predicts the masses, solves springs and shape, finds
 * contacts, lets handlers see them, then corrects positions and finally velocities. The contact
 * list is rebuilt each substep, and a parallel list of depths, filled by the position response,
 * tells the velocity passes which contacts really pushed. Bodies are held by plain pointers; a
 * removal during a step only empties the slot, and an addition waits in a queue until the step
 * ends. Bodies that fall asleep keep copies of their last contacts, which are reported again each
 * step.
 */
#include "engine/softbody2d/soft_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/softbody2d/plane.h"

namespace engine {

namespace {

constexpr float kSkin = 1e-3f;  // how far back a mass's path is tested

bool BoundsOverlap(Vector2 amin, Vector2 amax, Vector2 bmin, Vector2 bmax) {
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y;
}

bool Involves(const SoftContact& c, const SoftBody* b) { return c.bodyA == b || c.bodyB == b; }

}  // namespace

SoftWorld::SoftWorld() {
  contacts_.reserve(64);
  event_list_.reserve(64);
}

SoftWorld::~SoftWorld() {
  for (SoftBody* b : bodies_)
    if (b) b->world_ = nullptr;
  for (SoftBody* b : pending_add_)
    if (b) b->world_ = nullptr;
}

// The world pointer is set at once even when the body only joins the queue, so adding it twice
// during a step has no effect.
void SoftWorld::Add(SoftBody& body) {
  if (body.world_ == this) return;
  if (body.world_) body.world_->Remove(body);
  body.world_ = this;
  if (stepping_)
    pending_add_.push_back(&body);
  else
    bodies_.push_back(&body);
}

void SoftWorld::Remove(SoftBody& body) {
  if (body.world_ != this) return;
  body.world_ = nullptr;
  std::erase(pending_add_, &body);
  if (stepping_) {
    // The slot is emptied, not erased, because a loop over the bodies may be running further up
    // the call stack; erasing would shift the entries under it.
    for (SoftBody*& b : bodies_)
      if (b == &body) b = nullptr;
    removed_during_step_ = true;
    return;
  }
  // Sleepers hold pointers to this body in their resting contacts; waking them drops these before
  // the body can go away.
  WakeBodiesTouching(body);
  std::erase(bodies_, &body);
  std::erase_if(contacts_, [&](const SoftContact& c) { return Involves(c, &body); });
}

void SoftWorld::WakeBodiesTouching(const SoftBody& body) {
  for (SoftBody* b : bodies_) {
    if (!b || b == &body || b->awake_) continue;
    for (const SoftContact& c : b->resting_contacts_) {
      if (Involves(c, &body)) {
        b->SetAwake(true);  // forgets its resting contacts
        break;
      }
    }
  }
}

// Right during a step too: emptied slots are not counted, queued bodies are.
int SoftWorld::bodyCount() const {
  int n = 0;
  for (SoftBody* b : bodies_) n += b != nullptr;
  for (SoftBody* b : pending_add_) n += b != nullptr;
  return n;
}

void SoftWorld::ApplyPending() {
  if (removed_during_step_) {
    std::erase(bodies_, nullptr);
    removed_during_step_ = false;
    // Forget contacts with bodies that left.
    auto gone = [&](const SoftContact& c) {
      // Remove cleared the body's world pointer, and that is how a contact with it is recognised
      // here.
      return c.bodyA->world_ != this || c.bodyB->world_ != this;
    };
    std::erase_if(contacts_, gone);
    for (SoftBody* b : bodies_) {
      bool touched = std::any_of(b->resting_contacts_.begin(), b->resting_contacts_.end(), gone);
      if (touched) b->SetAwake(true);
    }
  }
  for (SoftBody* b : pending_add_) bodies_.push_back(b);
  pending_add_.clear();
}

void SoftWorld::Step(float dt) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (stepping_) {
    Log::Error("SoftWorld: Step called during a step; ignored");
    return;
  }
  // Set before the event, so bodies that its handlers add or remove are deferred as well. The
  // settings are read after it, so changes made by a handler count for this step.
  stepping_ = true;
  stepStarting.Invoke();
  int substeps = std::clamp(settings.substeps, 1, 64);
  int iterations = std::clamp(settings.iterations, 1, 16);
  float h = dt / static_cast<float>(substeps);
  Vector2 g = settings.gravity;
  gravity_length_ = g.Magnitude();

  std::vector<SoftBody*>& active = active_;
  for (int s = 0; s < substeps; ++s) {
    // Bodies woken during a substep join at the next one.
    active.clear();
    for (SoftBody* b : bodies_) {
      if (!b) continue;
      // Fixed for the whole substep. A body woken later in it is awake but not moving, and the
      // contact code goes by this flag.
      b->moving_ = b->Active();
      if (b->moving_) active.push_back(b);
    }
    for (SoftBody* b : active) b->Predict(h, g);
    for (int it = 0; it < iterations; ++it) {
      for (SoftBody* b : active) {
        b->SolveSprings();
        b->SolveShape(h);
      }
    }
    for (SoftBody* b : active) b->UpdateBounds(true);
    contacts_.clear();
    for (SoftBody* a : active) {
      if (a->world_ != this) continue;
      for (SoftBody* b : bodies_) {
        // Fewer than three edge masses enclose no area. Two moving bodies are tested both ways
        // round, since each pass only tests the masses of A against the outline of B.
        if (!b || b == a || b->edge_count_ < 3) continue;
        if (!BoundsOverlap(a->bounds_min_, a->bounds_max_, b->bounds_min_, b->bounds_max_))
          continue;
        DetectPair(*a, *b);
      }
    }
    RaiseCollisionEvents();
    RespondPositions();
    for (SoftBody* b : active) b->DeriveVelocities(h);
    RespondVelocities(h);
    DampContactNormals(h);
    for (SoftBody* b : active) b->DampVelocities(h);
  }
  for (SoftBody* b : bodies_) {
    if (!b) continue;
    // A body woken in the last substep has not moved yet, so it skips the end-of-step work.
    bool moved = b->moving_;
    b->moving_ = false;
    if (!moved) continue;
    if (b->EndStep(dt, settings.sleepSpeed, settings.sleepTime)) {
      // These are the contacts of the last substep only, taken whether the body is A or B in them.
      for (const SoftContact& c : contacts_)
        if (Involves(c, b)) b->resting_contacts_.push_back(c);
    }
  }
  ReportResting();
  ++step_count_;
  stepping_ = false;
  ApplyPending();
}

// ---- Contacts ------------------------------------------------------------------

void SoftWorld::DetectPair(SoftBody& a, SoftBody& b) {
  const auto& edge = b.masses_;
  int n = b.edge_count_;
  // An outline that does not move this substep can be tested along each
  // mass's path, so nothing passes through it between two substeps.
  bool still = !b.moving_;
  // The outward normal of edge j (from its winding), for a mass right on it.
  auto outward = [&](int j) {
    Vector2 d = edge[(j + 1) % n].position - edge[j].position;
    Vector2 left = plane::Perpendicular(d).Normalized();
    // In a counter-clockwise outline the inside lies left of each edge, so outward is the right
    // side: a bottom edge running along +x gives (0, -1).
    return b.clockwise() ? left : -left;
  };
  Vector2 lo = b.bounds_min_, hi = b.bounds_max_;
  for (int i = 0; i < a.pointMassCount(); ++i) {
    Vector2 p = a.masses_[i].position, p0 = a.previous_[i];
    if (std::max(p.x, p0.x) < lo.x || std::min(p.x, p0.x) > hi.x || std::max(p.y, p0.y) < lo.y ||
        std::min(p.y, p0.y) > hi.y)
      continue;
    bool in = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && b.ContainsPoint(p);
    int hit = -1;
    SoftContact c;
    if (still && p0 != p) {
      // Entered (or passed through) this substep: the first edge crossed
      // inwards. The path starts a hair early, so a mass that rests on an
      // edge (a rounding error either side of it) is caught too.
      Vector2 motion = p - p0;
      Vector2 start = p0 - motion * (kSkin / motion.Magnitude());
      float best = std::numeric_limits<float>::infinity();
      for (int j = 0; j < n; ++j) {
        float s;
        // A negative product means the mass moves against the outward normal, so one leaving
        // through an edge from inside is not caught.
        if (Vector2::Dot(motion, outward(j)) < 0 &&
            plane::SegmentsCross(start, p, edge[j].position, edge[(j + 1) % n].position, &s) &&
            s < best) {
          best = s;
          hit = j;
        }
      }
      if (hit >= 0) {
        Vector2 e0 = edge[hit].position, e1 = edge[(hit + 1) % n].position;
        Vector2 nrm = outward(hit);
        // The nearest point to where the path ends, not the crossing point, so motion along the
        // surface is kept. A path from (0, 1) to (3, -2) through a long floor at y = 0 crosses at
        // (1, 0), but gives the hit point (3, 0) and a penetration of 2.
        c.hitPoint = plane::ClosestPointOnSegment(p, e0, e1, &c.edgeT);
        c.normal = nrm;
        c.penetration = std::max(0.f, Vector2::Dot(c.hitPoint - p, nrm));
      }
    }
    // Used when B moves, or when no inward crossing was found, as for a mass that was already
    // inside: the nearest edge is taken as the way out.
    if (hit < 0 && in) {
      float best = std::numeric_limits<float>::infinity();
      for (int j = 0; j < n; ++j) {
        float t;
        Vector2 q =
            plane::ClosestPointOnSegment(p, edge[j].position, edge[(j + 1) % n].position, &t);
        float d = (q - p).SqrMagnitude();
        if (d < best) {
          best = d;
          hit = j;
          c.hitPoint = q;
          c.edgeT = t;
        }
      }
      float depth = std::sqrt(best);
      c.penetration = depth;
      // From an inside mass the nearest edge point lies outwards. Almost on the edge that
      // direction is lost to rounding, so the edge's own normal is used.
      c.normal = depth > 1e-6f ? (c.hitPoint - p) / depth : outward(hit);
    }
    if (hit < 0) continue;
    c.bodyA = &a;
    c.bodyB = &b;
    c.pointMassA = i;
    c.edgeMassB1 = hit;
    c.edgeMassB2 = (hit + 1) % n;
    contacts_.push_back(c);
  }
}

void SoftWorld::RaiseCollisionEvents() {
  if (contacts_.empty()) return;
  for (size_t k = 0; k < bodies_.size(); ++k) {
    SoftBody* b = bodies_[k];
    if (!b || b->collision.listenerCount() == 0) continue;
    event_list_.clear();
    for (SoftContact& c : contacts_)
      if (Involves(c, b)) event_list_.push_back(&c);
    // The list points at the shared contacts, so an ignore flag set by one body's handler is seen
    // by the other body's handler and by the response.
    if (event_list_.empty()) continue;
    SoftContactList list(event_list_);
    b->collision.Invoke(list);
  }
}

void SoftWorld::ReportResting() {
  for (size_t k = 0; k < bodies_.size(); ++k) {
    SoftBody* b = bodies_[k];
    if (!b || b->awake_ || b->resting_contacts_.empty() || b->collision.listenerCount() == 0)
      continue;
    event_list_.clear();
    for (SoftContact& c : b->resting_contacts_) {
      // Clears the flag a handler may have left in the previous step.
      c.ignore = false;
      event_list_.push_back(&c);
    }
    SoftContactList list(event_list_);
    b->collision.Invoke(list);
  }
}

// An inverse mass of 0 means the body does not give way in this contact.
float SoftWorld::InverseMassIn(const SoftBody& body, const SoftBody& other, int mass) const {
  if (!body.moving_) return 0;
  // A kinematic body is not pushed by dynamic ones.
  if (body.kinematic_ && !other.static_ && !other.kinematic_) return 0;
  return 1.f / body.masses_[static_cast<size_t>(mass)].mass;
}

void SoftWorld::RespondPositions() {
  contact_depths_.assign(contacts_.size(), 0.f);
  for (size_t k = 0; k < contacts_.size(); ++k) {
    SoftContact& c = contacts_[k];
    if (c.ignore || c.bodyA->world_ != this || c.bodyB->world_ != this) continue;
    SoftBody& a = *c.bodyA;
    SoftBody& b = *c.bodyB;
    float wa = InverseMassIn(a, b, c.pointMassA);
    float w1 = InverseMassIn(b, a, c.edgeMassB1), w2 = InverseMassIn(b, a, c.edgeMassB2);
    float t = c.edgeT, u = 1 - t;
    Vector2& p = a.masses_[static_cast<size_t>(c.pointMassA)].position;
    Vector2& e1 = b.masses_[static_cast<size_t>(c.edgeMassB1)].position;
    Vector2& e2 = b.masses_[static_cast<size_t>(c.edgeMassB2)].position;
    // Measured again from the current positions, as earlier contacts may have moved these masses.
    // A contact skipped here keeps depth 0, and the velocity passes then leave it alone.
    float gap = Vector2::Dot(p - (e1 * u + e2 * t), c.normal);
    if (gap >= 0) continue;
    float w = wa + u * u * w1 + t * t * w2;
    if (w <= 0) continue;
    // Shares the correction by inverse mass and place on the edge. With all three inverse masses
    // 1, t = 0.5 and a gap of -0.3, w is 1.5 and lambda 0.2: the mass moves 0.2 and both edge
    // masses 0.1 back, closing the gap exactly.
    float lambda = -gap / w;
    p += c.normal * (wa * lambda);
    e1 -= c.normal * (w1 * u * lambda);
    e2 -= c.normal * (w2 * t * lambda);
    contact_depths_[k] = -gap;
    if (!b.static_ && !b.awake_) b.WakeByContact();
  }
}

void SoftWorld::DampContactNormals(float h) {
  // A body pressed on a still surface loses its speed along the surface's
  // normal (as the squeezed part of a soft body turns the squeeze to heat),
  // so a landing squashes and settles instead of bouncing back up.
  for (SoftBody* b : active_) {
    float rate = b->settings.contactDamping;
    if (rate <= 0) continue;
    Vector2 sum;
    int count = 0;
    for (size_t k = 0; k < contacts_.size(); ++k) {
      const SoftContact& c = contacts_[k];
      if (c.bodyA != b || contact_depths_[k] <= 0 || c.ignore || c.bodyB->moving_) continue;
      sum += c.normal;
      ++count;
    }
    float len = sum.Magnitude();
    // Opposed normals, as between two facing walls, can cancel out and leave no direction to damp
    // along.
    if (count == 0 || len < 1e-6f) continue;
    Vector2 n = sum / len;
    float vn = Vector2::Dot(b->velocity(), n);
    // The exponential keeps the decay the same however the step is split, and cannot reverse the
    // speed. A rate of 5 with h = 0.002 removes about 1% per substep. Every mass gets the same
    // change, so shape and spin are untouched.
    Vector2 change = n * (-vn * (1 - std::exp(-rate * h)));
    for (auto& m : b->masses_) m.velocity += change;
  }
}

void SoftWorld::RespondVelocities(float h) {
  for (size_t k = 0; k < contacts_.size(); ++k) {
    float depth = contact_depths_[k];
    SoftContact& c = contacts_[k];
    if (depth <= 0 || c.ignore || c.bodyA->world_ != this || c.bodyB->world_ != this) continue;
    SoftBody& a = *c.bodyA;
    SoftBody& b = *c.bodyB;
    // A body woken by this contact joins at the next substep: still here.
    float wa = InverseMassIn(a, b, c.pointMassA);
    bool b_moves = b.moving_;
    float w1 = b_moves ? InverseMassIn(b, a, c.edgeMassB1) : 0.f;
    float w2 = b_moves ? InverseMassIn(b, a, c.edgeMassB2) : 0.f;
    float t = c.edgeT, u = 1 - t;
    size_t i = static_cast<size_t>(c.pointMassA);
    size_t j1 = static_cast<size_t>(c.edgeMassB1), j2 = static_cast<size_t>(c.edgeMassB2);
    Vector2& va = a.masses_[i].velocity;
    Vector2 vb, vb_pre;
    if (b_moves) {
      vb = b.masses_[j1].velocity * u + b.masses_[j2].velocity * t;
      vb_pre = b.predicted_vel_[j1] * u + b.predicted_vel_[j2] * t;
    }
    Vector2 rel = va - vb;
    float vn = Vector2::Dot(rel, c.normal);
    Vector2 vt = rel - c.normal * vn;
    // Uses the speeds from before the constraints, because the current ones already contain the
    // push out of the surface.
    float vn_before = Vector2::Dot(a.predicted_vel_[i] - vb_pre, c.normal);
    // Bounce only from a real approach (not the speed gravity gives a resting
    // mass in one substep); never push out faster than the mass came in.
    float target;
    if (vn_before < 0) {
      float e = std::max(a.settings.restitution, b.settings.restitution);
      // With gravity 9.81 and h = 0.002 the threshold is about 0.039: an approach at 0.03 just
      // stops, while one at 3 with restitution 0.5 leaves at 1.5.
      target = -vn_before > 2 * gravity_length_ * h ? -e * vn_before : 0.f;
    } else {
      target = std::min(vn, vn_before);
    }
    Vector2 change = c.normal * (target - vn);
    float slide = vt.Magnitude();
    if (slide > 0) {
      float mu = std::sqrt(a.settings.friction * b.settings.friction);
      // Depth over h is the speed the push-out gave, standing in for the normal force. With mu
      // 0.5, depth 0.0004 and h 0.002 the limit is 0.1, so a slide of 0.4 loses a quarter. The cap
      // at 1 stops the slide without reversing it.
      change -= vt * std::min(1.f, mu * depth / h / slide);
    }
    float w = wa + u * u * w1 + t * t * w2;
    if (w <= 0) continue;
    // Dividing by the same weights as in the position response makes the relative velocity at the
    // contact change by exactly the wanted amount.
    Vector2 impulse = change / w;
    va += impulse * wa;
    if (b_moves) {
      b.masses_[j1].velocity -= impulse * (w1 * u);
      b.masses_[j2].velocity -= impulse * (w2 * t);
    }
  }
}

}  // namespace engine
