#pragma once
// The render registry of one engine: enabled renderers, cameras and lights,
// the screen overlays (the UI) and the per-engine lighting and quality
// settings. It steps particle systems and trails once a frame (Animators
// phase). A DrawList is what one camera would draw, in order; the frame
// renderer (frame_renderer.h) turns it into render packets.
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
struct OverlayContext;

// Something drawn over every camera in screen pixels (the canvases, the
// immediate-mode controls), painted into the frame's last pass.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void PaintOverlay(OverlayContext& context) = 0;
};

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
  void CamerasByDepth(std::vector<Camera*>& out) const;
  const std::vector<Light*>& lights() const { return lights_; }

  // Overlays, painted in rising order (then in the order they were added).
  void AddOverlay(ScreenOverlay* overlay, int order);
  void RemoveOverlay(ScreenOverlay* overlay);
  const std::vector<std::pair<int, ScreenOverlay*>>& overlays() const { return overlays_; }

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
  std::vector<std::pair<int, ScreenOverlay*>> overlays_;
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
