#pragma once
// Drawing with no display: SDL's software renderer on an RGBA surface, the
// same drawing core as the window. Frames can be read back and saved as PNG.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/frame_drawer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Engine;
}

namespace platform {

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

  // Starts SDL on the dummy drivers (unless the environment names others).
  bool Open(HeadlessOptions options = {});
  bool isOpen() const { return renderer_ != nullptr; }
  // Draws the engine's frame into the surface.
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
  const DrawStats& stats() const;
  FrameDrawer* drawer() { return drawer_.get(); }

 private:
  bool Resize(int w, int h);
  HeadlessOptions options_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
  int width_ = 0, height_ = 0;
  bool sdl_started_ = false;
  bool drawn_ = false;
  engine::Engine* attached_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
