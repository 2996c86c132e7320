#pragma once
// The frame renderer: turns an engine's frame into passes of render packets
// and hands them to a device. Everything here is device-independent:
// projection, lighting inputs, culling and sorting (the DrawList), and the
// geometry of sprites, lines, trails, particles, meshes, 3D text and, through
// the screen overlays, of canvases and glyphs.
//
// Passes, in order: the frame is cleared; every camera that draws into a
// render texture, then every other camera, by depth; a camera with
// post-process materials draws into an intermediate image that each material
// copies on (the last one onto the camera's target); then the overlays.
//
// A frame whose passes are identical to the last one drawn (same packets,
// vertices, material values and texture contents) is not drawn again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/device.h"
#include "engine/render/frame_resources.h"
#include "engine/render/packet_writer.h"
#include "engine/render/render_service.h"
#include "engine/text/text_layout.h"

namespace engine {

class Camera;
class Engine;
class RenderService;

struct FrameStats {
  int passes = 0;
  int cameras = 0;
  int sprites = 0;
  int meshes = 0;
  int triangles = 0;  // mesh triangles submitted
  int lines = 0;      // line and trail strips
  int particles = 0;
  int texts = 0;  // text lines (3D, UI and immediate-mode)
  int uiItems = 0;
  int packets = 0;
  bool skipped = false;  // identical to the last frame: not drawn
};

// What an overlay paints with: screen pixels (y up) of the frame.
struct OverlayContext {
  PacketWriter& writer;
  FrameResources& resources;
  int width = 0, height = 0;
  uint16_t screenMatrix = 0;  // pixels to clip space
  FrameStats& stats;
};

// A line or trail as points on the target (pixels) with their widths and colours.
struct PixelStrip {
  std::vector<Vector2> points;
  std::vector<float> widths;
  std::vector<Color> colors;
  void Clear() {
    points.clear();
    widths.clear();
    colors.clear();
  }
  void Add(Vector2 p, float width, Color c) {
    points.push_back(p);
    widths.push_back(width);
    colors.push_back(c);
  }
};

class FrameRenderer {
 public:
  explicit FrameRenderer(RenderDevice& device);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Builds the frame of `width` x `height` and draws it, unless it is the
  // same as the last one drawn (and `force` is false). Returns whether the
  // device drew.
  bool Draw(Engine& engine, int width, int height, bool force = false);
  // Draws the last frame built again.
  void Redraw();
  bool hasFrame() const { return built_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The passes of the last frame built.
  size_t passCount() const { return pass_count_; }
  const PassSpec& passSpec(size_t i) const { return passes_[i]->spec; }
  const PacketBatch& passBatch(size_t i) const { return passes_[i]->batch; }

  const FrameStats& stats() const { return stats_; }
  uint64_t frameHash() const { return hash_; }
  RenderDevice& device() { return device_; }
  FrameResources& resources() { return resources_; }
  // Drops every device texture and target (made again on use).
  void ReleaseResources();

 private:
  struct Pass {
    PassSpec spec;
    PacketBatch batch;
  };
  void Build(Engine& engine);
  Pass& NewPass(const PassSpec& spec);
  void BuildCamera(RenderService& service, Camera& camera);
  void PostProcess(Camera& camera, DeviceTarget image, DeviceTarget dest, int tw, int th);
  DeviceTarget Intermediate(int index, int w, int h, int samples);
  void ClearOnlyWhatIsNeeded();
  void Submit();
  uint64_t Hash() const;

  RenderDevice& device_;
  FrameResources resources_;
  PacketWriter writer_;
  std::vector<std::unique_ptr<Pass>> passes_;
  size_t pass_count_ = 0;
  std::vector<Camera*> cameras_;
  DrawList draw_list_;
  text::TextLayout scratch_layout_;
  PixelStrip strip_;
  std::unordered_set<std::string> reported_shaders_;
  struct IntermediateTarget {
    DeviceTarget target = 0;
    int w = 0, h = 0, samples = 0;
  } intermediates_[2];
  FrameStats stats_;
  int width_ = 0, height_ = 0, samples_ = 0;
  uint64_t hash_ = 0, drawn_hash_ = 0;
  bool built_ = false, drawn_ = false;
};

}  // namespace engine
