#pragma once
// Particle systems: a simple, deterministic simulation (each system draws
// from its own random source seeded from the engine's seed), stepped once a
// frame by the RenderService on scaled time.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Circle, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A constant, or a random value between two constants.
struct ParticleRange {
  float min = 0, max = 0;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT
  ParticleRange(float a, float b) : min(a), max(b) {}
  float Pick(RandomSource& r) const { return min == max ? min : r.Range(min, max); }
};
struct ParticleColorRange {
  Color min = Color::White(), max = Color::White();
  ParticleColorRange() = default;
  ParticleColorRange(Color c) : min(c), max(c) {}  // NOLINT
  ParticleColorRange(Color a, Color b) : min(a), max(b) {}
  Color Pick(RandomSource& r) const { return min == max ? min : Color::Lerp(min, max, r.Value()); }
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  Color startColor;
  float startSize = 1;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float age() const { return startLifetime - remainingLifetime; }
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() : Renderer(RendererKind::Particles) {}

  struct MainModule {
    float duration = 5.f;
    bool loop = true;
    float startDelay = 0.f;
    ParticleRange startLifetime{5.f};
    ParticleRange startSpeed{5.f};
    ParticleRange startSize{1.f};
    ParticleColorRange startColor{Color::White()};
    float gravityModifier = 0.f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnAwake = true;
  } main;
  struct EmissionModule {
    struct Burst {
      float time = 0;
      int count = 10;
    };
    bool enabled = true;
    float rateOverTime = 10.f;
    std::vector<Burst> bursts;
  } emission;
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.f;  // cone spread, degrees
    float radius = 1.f;
    Vector3 scale{1, 1, 1};  // box size
  } shape;
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::White(), end = Color::White().WithAlpha(0);
  } colorOverLifetime;
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.f, end = 0.f;
  } sizeOverLifetime;
  // A sprite for each particle; none: a soft round dot.
  SpritePtr particleSprite;

  void Play(bool with_children = true);
  void Pause(bool with_children = true);
  void Stop(bool with_children = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool with_children = true);
  // Emits now (playing or not), up to maxParticles.
  void Emit(int count);
  // Advances the simulation by t seconds (also when not playing, as a preview step).
  void Simulate(float t, bool with_children = true, bool restart = false);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position and colour/size as drawn.
  Vector3 ParticleWorldPosition(const Particle& p) const;
  Color ParticleColor(const Particle& p) const;
  float ParticleSize(const Particle& p) const;

  // One frame of simulation (the RenderService calls it).
  void Step(float dt);

  Bounds bounds() const override;

 protected:
  void OnRendererEnabled() override;

 private:
  void EmitOne();
  std::vector<ParticleSystem*> Family(bool with_children);
  RandomSource& Rng();
  std::vector<Particle> particles_;
  bool playing_ = false, paused_ = false, emitting_ = false;
  bool auto_played_ = false;
  float time_ = 0, delay_left_ = 0, emit_accumulator_ = 0;
  size_t next_burst_ = 0;
  RandomSource rng_;
  bool seeded_ = false;
};

}  // namespace engine
