#pragma once
// The drawing device on OpenGL 3.3 core (functions through libepoxy). It needs
// a current GL context (gl_context.h makes one): in the window the frame goes
// to the back buffer, headless into an offscreen image; either way it can be
// read back. Built-in programs are compiled at start; authored shaders (see
// engine/render/shader_library.h) on first use, one program per set of
// enabled keywords. A shader that does not compile or link is a logged error
// naming its file and line, and what uses it is drawn in the error colour.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/device.h"

namespace platform {

class GlDevice : public engine::RenderDevice {
 public:
  // Where frame target 0 is: the window's back buffer, or an offscreen image.
  enum class FrameDestination { Window, Offscreen };

  // Checks the current context (OpenGL 3.3 core or later) and builds the
  // device; null with `error` naming what is missing.
  static std::unique_ptr<GlDevice> Create(FrameDestination destination, std::string* error);
  ~GlDevice() override;

  const char* name() const override { return "OpenGL"; }
  engine::DeviceTexture CreateTexture(const engine::TextureSpec& spec,
                                      const uint8_t* pixels) override;
  void UpdateTexture(engine::DeviceTexture t, int x, int y, int w, int h, const uint8_t* pixels,
                     int stride) override;
  void DestroyTexture(engine::DeviceTexture t) override;
  engine::DeviceTarget CreateTarget(const engine::TargetSpec& spec) override;
  engine::DeviceTexture TargetTexture(engine::DeviceTarget t) override;
  void DestroyTarget(engine::DeviceTarget t) override;
  void BeginFrame(int width, int height, int samples) override;
  void BeginPass(const engine::PassSpec& pass) override;
  void Submit(const engine::PacketBatch& batch, engine::TextureResolver& textures) override;
  void EndPass() override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void SetShaderLibrary(const engine::ShaderLibrary* library) override { library_ = library; }
  const engine::DeviceStats& stats() const override { return stats_; }
  void ResetFrameStats() override;

  // Frames that follow go to the window or to the offscreen image (a
  // screenshot in the window draws its frame again offscreen).
  void SetFrameDestination(FrameDestination d) { destination_ = d; }
  FrameDestination frameDestination() const { return destination_; }
  // Waits until the GPU has done every command given (for measuring).
  void Finish();
  // The GL name of a device texture (for tools that draw with GL themselves).
  unsigned NativeTexture(engine::DeviceTexture t) const;
  // The multisample count the context allows.
  int maxSamples() const { return max_samples_; }
  const std::string& version() const { return version_; }
  const std::string& renderer() const { return renderer_; }

 private:
  struct Impl;
  explicit GlDevice(FrameDestination destination);
  FrameDestination destination_;
  engine::DeviceStats stats_;
  const engine::ShaderLibrary* library_ = nullptr;
  int max_samples_ = 0;
  std::string version_, renderer_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
