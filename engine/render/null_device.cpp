/*
 * Stands in for a graphics device by handing out numbers, counting calls and copying submitted
 * geometry. Textures and targets draw their numbers from one counter, so a target's number can
 * also name its texture without meeting another texture's. BeginFrame empties the record,
 * BeginPass adds an entry and Submit fills the newest one, so they must be called in that order.
 */
#include "engine/render/null_device.h"

namespace engine {

DeviceTexture NullDevice::CreateTexture(const TextureSpec&, const uint8_t*) {
  ++stats_.texturesCreated;
  ++live_textures_;
  return next_++;
}

void NullDevice::UpdateTexture(DeviceTexture, int, int, int, int, const uint8_t*, int) {
  ++stats_.textureUploads;
}

void NullDevice::DestroyTexture(DeviceTexture t) {
  // Number 0 means no texture, so destroying it leaves the live count alone.
  if (t) --live_textures_;
}

DeviceTarget NullDevice::CreateTarget(const TargetSpec&) {
  ++stats_.targetsCreated;
  ++live_targets_;
  return next_++;
}

// A target's texture is named by the target's own number.
DeviceTexture NullDevice::TargetTexture(DeviceTarget t) { return t; }

void NullDevice::DestroyTarget(DeviceTarget t) {
  if (t) --live_targets_;
}

void NullDevice::BeginFrame(int width, int height, int samples) {
  passes_.clear();
  width_ = width;
  height_ = height;
  samples_ = samples;
}

void NullDevice::BeginPass(const PassSpec& pass) {
  passes_.push_back({pass, {}, {}, {}});
  ++stats_.passes;
}

void NullDevice::Submit(const PacketBatch& batch, TextureResolver&) {
  RecordedPass& p = passes_.back();
  p.packets.insert(p.packets.end(), batch.packets.begin(), batch.packets.end());
  p.vertices = batch.vertices;
  p.indices = batch.indices;
  stats_.packets += static_cast<int>(batch.packets.size());
  stats_.drawCalls += static_cast<int>(batch.packets.size());
  stats_.vertices += static_cast<int>(batch.vertices.size());
}

bool NullDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = width_;
  height = height_;
  // The picture is all zero bytes, four per pixel, so a 2 x 3 frame gives 24.
  rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  return frames_ > 0;
}

void NullDevice::ResetFrameStats() {
  // The live count is carried across the reset because textures outlast the frame whose work is
  // being counted.
  int live = live_textures_;
  stats_ = {};
  stats_.liveTextures = live;
}

}  // namespace engine
