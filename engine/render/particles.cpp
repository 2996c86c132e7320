/*
 * Simulates particle systems on the CPU and answers drawing queries about their position, colour,
 * size and bounds. Play, Pause and Stop set the playing_, paused_ and emitting_ flags on one
 * system or a whole family. Step reads those flags, ages and moves live particles, then works out
 * how many new ones are due and passes the count to Emit. EmitOne draws from the system's own
 * random source, so the order of its draws is part of what makes a run repeatable. Particles stay
 * in simulation space until ParticleWorldPosition converts them.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_service.h"

namespace engine {

RandomSource& ParticleSystem::Rng() {
  if (!seeded_) {
    // Seeded from the engine's seed and the order systems first need one, so
    // a run replays without drawing from the shared game sequence.
    Engine& e = gameObject().engine();
    uint64_t n = ++e.GetService<RenderService>().particleSeeds;
    // Both multipliers are odd and the sum wraps at 64 bits, so under one engine seed each counter
    // value gives a different seed.
    rng_.Seed(e.seed() * 0x9E3779B97F4A7C15ull + n * 0xBF58476D1CE4E5B9ull);
    seeded_ = true;
  }
  return rng_;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool with_children) {
  if (!with_children) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) {
    // Resuming leaves time_, the remaining delay and the burst cursor alone, so the system
    // continues where it was paused.
    if (ps->paused_) {
      ps->paused_ = false;
      ps->playing_ = true;
      continue;
    }
    // Playing a system that is already emitting changes nothing. One that has stopped emitting but
    // still has live particles gets past this test: its clock restarts and the old particles stay.
    if (ps->playing_ && ps->emitting_) continue;
    ps->playing_ = true;
    ps->emitting_ = true;
    ps->time_ = 0;
    ps->delay_left_ = std::max(ps->main.startDelay, 0.f);
    ps->emit_accumulator_ = 0;
    ps->next_burst_ = 0;
  }
}

void ParticleSystem::Pause(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) {
    // A stopped system is not marked paused, so a later Play starts it from the beginning.
    if (!ps->playing_) continue;
    ps->playing_ = false;
    ps->paused_ = true;
  }
}

void ParticleSystem::Stop(bool with_children, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Family(with_children)) {
    ps->emitting_ = false;
    ps->paused_ = false;
    // Clearing has to come before the empty test below. The burst cursor and the emission
    // remainder are left for Play to reset.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      ps->particles_.clear();
      ps->playing_ = false;
    }
    // With live particles it keeps playing until they die out.
    if (ps->particles_.empty()) ps->playing_ = false;
    ps->time_ = 0;
  }
}

void ParticleSystem::Clear(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the request is dropped silently, before a random number is drawn. A negative
  // maxParticles counts as zero.
  if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
  RandomSource& r = Rng();
  Vector3 pos, dir{0, 0, 1};
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Cone: {
        Vector2 c = r.InsideUnitCircle() * shape.radius;
        pos = {c.x, c.y, 0};
        // The clamp stops short of 90 degrees, where the tangent has no finite value. With angle
        // 25 the spread is about 0.466, so a particle born on the rim leaves 25 degrees off the
        // axis and one at the centre goes straight ahead.
        float spread = std::tan(mathf::Clamp(shape.angle, 0.f, 89.f) * kDeg2Rad);
        // Scales the offset back to the unit disc. A zero radius gives 0, which sends the
        // particles straight along z.
        float k = shape.radius > 0 ? 1.f / shape.radius : 0.f;
        dir = Vector3{c.x * k * spread, c.y * k * spread, 1}.Normalized();
        break;
      }
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        Vector3 s = r.InsideUnitSphere();
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) s.z = std::fabs(s.z);
        pos = s * shape.radius;
        // A point almost at the centre has no usable direction, so z is taken instead.
        dir = s.SqrMagnitude() > 1e-8f ? s.Normalized() : Vector3{0, 0, 1};
        break;
      }
      case ParticleSystemShapeType::Circle: {
        Vector2 c = r.InsideUnitCircle();
        pos = Vector3{c.x, c.y, 0} * shape.radius;
        dir = c.SqrMagnitude() > 1e-8f ? Vector3{c.x, c.y, 0}.Normalized() : Vector3{0, 1, 0};
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = {r.Range(-0.5f, 0.5f) * shape.scale.x, r.Range(-0.5f, 0.5f) * shape.scale.y,
               r.Range(-0.5f, 0.5f) * shape.scale.z};
        break;
    }
  }
  Particle p;
  float speed = main.startSpeed.Pick(r);
  p.velocity = dir * speed;
  p.position = pos;
  // World particles are converted once at birth and do not follow later moves of the transform.
  // Local ones do, because they are converted at each query.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  p.startColor = main.startColor.Pick(r);
  p.startSize = main.startSize.Pick(r);
  // The floor keeps the lifetime above zero, since ParticleColor and ParticleSize divide by it.
  p.startLifetime = std::max(main.startLifetime.Pick(r), 1e-3f);
  p.remainingLifetime = p.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
  if (paused_) return;
  dt *= main.simulationSpeed;
  if (dt <= 0) return;
  // Age and move what exists.
  Vector3 gravity{0, -9.81f * main.gravityModifier, 0};
  // Local velocities are in the transform's axes, so world-down gravity has to be turned into
  // them.
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so the move already includes this step's gravity.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees room under maxParticles for this step's new particles.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

  if (playing_ && emitting_) {
    float t = dt;
    // The delay uses up only its share of the step: with 0.3 left and a step of 0.5, the remaining
    // 0.2 still emits.
    if (delay_left_ > 0) {
      float used = std::min(delay_left_, t);
      delay_left_ -= used;
      t -= used;
    }
    while (t > 0 && emitting_) {
      float duration = std::max(main.duration, 1e-3f);
      // Slices the step at the end of a cycle. With duration 5, time_ 4.9 and t 0.3, the first
      // pass takes 0.1 and a looping system spends the other 0.2 in its next cycle.
      float step = std::min(t, duration - time_);
      time_ += step;
      t -= step;
      if (emission.enabled) {
        // The fraction is carried over, so low rates still emit. Rate 10 with steps of 0.016 adds
        // 0.16 each time; the seventh step reaches 1.12, emits one and keeps 0.12.
        emit_accumulator_ += emission.rateOverTime * step;
        int n = static_cast<int>(emit_accumulator_);
        emit_accumulator_ -= n;
        Emit(n);
        // The cursor moves only forward, so bursts need to be listed by rising time: a later one
        // holds back those after it.
        while (next_burst_ < emission.bursts.size() && emission.bursts[next_burst_].time <= time_) {
          Emit(emission.bursts[next_burst_].count);
          ++next_burst_;
        }
      }
      if (time_ >= duration) {
        if (main.loop) {
          time_ = 0;
          next_burst_ = 0;
        } else {
          emitting_ = false;
        }
      }
    }
  }
  // A system that has stopped emitting counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float t, bool with_children, bool restart) {
  for (ParticleSystem* ps : Family(with_children)) {
    if (restart) {
      ps->particles_.clear();
      ps->time_ = 0;
      ps->next_burst_ = 0;
    }
    bool was_playing = ps->playing_;
    if (!was_playing) {
      ps->playing_ = ps->emitting_ = true;
    }
    ps->Step(t);
    if (!was_playing) {
      ps->playing_ = false;
      ps->paused_ = true;
    }
  }
}

Vector3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
  return main.simulationSpace == ParticleSystemSimulationSpace::World
             ? p.position
             : transform().TransformPoint(p.position);
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  float t = mathf::Clamp01(p.age() / p.startLifetime);
  return p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  // Age runs from 0 to 1 over the lifetime. With lifetime 5 and 2 remaining, t is 0.6, and the
  // default range of 1 to 0 gives 0.4 of the start size.
  float t = mathf::Clamp01(p.age() / p.startLifetime);
  return p.startSize * mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
}

Bounds ParticleSystem::bounds() const {
  Vector3 c = transform().position();
  // With no particles there are no positions to enclose, so the shape radius around the transform
  // stands in.
  if (particles_.empty()) return {c, {shape.radius, shape.radius, shape.radius}};
  Vector3 lo = ParticleWorldPosition(particles_[0]), hi = lo;
  float size = 0;
  for (const auto& p : particles_) {
    Vector3 w = ParticleWorldPosition(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    size = std::max(size, p.startSize);
  }
  // Positions are points, so the half-extent grows by half the largest start size. Points at x 0
  // and 4 with size 1 give centre 2 and extent 2.5.
  Vector3 e = (hi - lo) * 0.5f + Vector3{size, size, size} * 0.5f;
  return {(lo + hi) * 0.5f, e};
}

void ParticleSystem::OnRendererEnabled() {
  // The flag makes this happen once per system, so enabling it again does not restart it. Children
  // are not started from here.
  if (main.playOnAwake && !auto_played_) {
    auto_played_ = true;
    Play(false);
  }
}

}  // namespace engine
