#pragma once
// Drawing with no display: SDL's offscreen video driver gives an OpenGL
// context on Mesa's software rasteriser (llvmpipe) with no X server, and the
// same device as the window draws into an offscreen image, which can be read
// back and saved as PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_renderer.h"

struct SDL_Window;

namespace engine {
class Engine;
}

namespace platform {

class GlDevice;

struct HeadlessOptions {
  // Frame size; 0 follows the engine's screen size at each draw.
  int width = 0;
  int height = 0;
};

class HeadlessBackend {
 public:
  HeadlessBackend();
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Starts SDL's offscreen video driver and an OpenGL 3.3 core context; false
  // with a logged error naming what is missing.
  bool Open(HeadlessOptions options = {});
  bool isOpen() const { return device_ != nullptr; }
  // Draws the engine's frame into the offscreen image.
  void Draw(engine::Engine& engine);
  // Draws on every frame's Draw phase of this engine until Detach.
  void Attach(engine::Engine& engine);
  void Detach();
  // The last drawn frame as RGBA rows (top first).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the last drawn frame as PNG.
  bool Screenshot(const std::string& png_path);
  int width() const { return width_; }
  int height() const { return height_; }
  const engine::FrameStats& stats() const;
  engine::FrameRenderer* renderer() { return renderer_.get(); }
  GlDevice* device() { return device_.get(); }

 private:
  void MakeCurrent();
  HeadlessOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<engine::FrameRenderer> renderer_;
  int width_ = 0, height_ = 0;
  bool sdl_started_ = false;
  bool drawn_ = false;
  engine::Engine* attached_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
