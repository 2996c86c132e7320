/*
 * Implements the device interface in memory, so the outcome of a frame can be inspected without
 * graphics hardware. What a frame recorded stays readable after EndFrame, until the next
 * BeginFrame clears it. ResetFrameStats clears the work counters, while the live counts and the
 * number of finished frames run on.
 */
#pragma once
// A device that draws nothing and records what it is given: passes, packets
// and texture traffic, for model tests of the frame renderer.
#include <vector>

#include "engine/render/device.h"

namespace engine {

class NullDevice : public RenderDevice {
 public:
  // Holds its own copies of the geometry, so a test can read them after the caller has reused or
  // cleared its batch.
  struct RecordedPass {
    PassSpec spec;
    std::vector<RenderPacket> packets;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
  };

  const char* name() const override { return "null"; }
  DeviceTexture CreateTexture(const TextureSpec& spec, const uint8_t* pixels) override;
  void UpdateTexture(DeviceTexture t, int x, int y, int w, int h, const uint8_t* pixels,
                     int stride) override;
  void DestroyTexture(DeviceTexture t) override;
  DeviceTarget CreateTarget(const TargetSpec& spec) override;
  DeviceTexture TargetTexture(DeviceTarget t) override;
  void DestroyTarget(DeviceTarget t) override;
  void BeginFrame(int width, int height, int samples) override;
  void BeginPass(const PassSpec& pass) override;
  void Submit(const PacketBatch& batch, TextureResolver& textures) override;
  void EndPass() override {}
  // Counted at the end of a frame, so ReadPixels returns false until one frame has been finished.
  void EndFrame() override { ++frames_; }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void SetShaderLibrary(const ShaderLibrary*) override {}
  const DeviceStats& stats() const override { return stats_; }
  void ResetFrameStats() override;

  // The last frame's passes.
  const std::vector<RecordedPass>& passes() const { return passes_; }
  int frames() const { return frames_; }
  int samples() const { return samples_; }
  int liveTextures() const { return live_textures_; }
  int liveTargets() const { return live_targets_; }

 private:
  std::vector<RecordedPass> passes_;
  DeviceStats stats_;
  // Starts at 1 because 0 is kept for "none", which the destroy calls ignore.
  uint32_t next_ = 1;
  int frames_ = 0, samples_ = 0, width_ = 0, height_ = 0;
  int live_textures_ = 0, live_targets_ = 0;
};

}  // namespace engine
