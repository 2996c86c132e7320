#pragma once
// The render registry of one engine: enabled renderers, cameras and lights,
// the per-engine lighting and quality settings, and the sprite pixel cache.
// It steps particle systems and trails once a frame (Animators phase). A
// DrawList is what one camera would draw, in order, so backends stay simple
// and tests can read it.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/raster.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

class RenderService : public Service {
 public:
  explicit RenderService(Engine& engine);
  ~RenderService() override;

  Engine& engine() { return engine_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  // Enabled cameras, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Enabled cameras by depth (then enable order): the drawing order.
  std::vector<Camera*> CamerasByDepth() const;
  const std::vector<Light*>& lights() const { return lights_; }
  SpritePixelCache& spritePixels() { return sprite_pixels_; }

  Color ambientLight{0.35f, 0.35f, 0.38f, 1};
  MaterialPtr skybox;
  int antiAliasing = 0;
  // How many particle systems have taken a random seed (seeds follow it).
  uint64_t particleSeeds = 0;

  // Runs particle systems and trails by dt (scaled seconds) as the frame does.
  void StepEffects(double dt, double unscaled_dt);

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);

 private:
  Engine& engine_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  SpritePixelCache sprite_pixels_;
  uint64_t next_sequence_ = 1;
  int hook_ = 0;
};

struct DrawItem {
  Renderer* renderer = nullptr;
  RendererKind kind = RendererKind::Sprite;
  int layer = 0;    // sorting layer rank
  int order = 0;    // order in layer
  float depth = 0;  // distance along the camera's forward axis
  uint64_t sequence = 0;
};

class DrawList {
 public:
  // Visible renderers for the camera (object layer in its culling mask,
  // bounds inside its view volume), back to front: sorting layer, then order
  // in layer, then farther first, then registration order.
  void Build(const Camera& camera, const RenderService& service);
  const std::vector<DrawItem>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // Whether world bounds meet the camera's view volume.
  static bool Visible(const Camera& camera, const Bounds& bounds);

 private:
  std::vector<DrawItem> items_;
};

}  // namespace engine
