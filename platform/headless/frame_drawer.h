#pragma once
// The drawing core shared by the window and the headless backend: it draws
// one frame of an engine (every camera by depth, then the canvases and the
// immediate-mode controls) into whatever an SDL renderer currently targets.
// The two backends differ only in how they make the renderer, so a headless
// screenshot shows exactly what the window shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Engine;
}

namespace platform {

struct DrawStats {
  int cameras = 0;
  int sprites = 0;
  int triangles = 0;  // mesh triangles drawn (after back-face culling)
  int lines = 0;      // line and trail strips
  int particles = 0;
  int texts = 0;  // text lines drawn (3D and UI)
  int uiItems = 0;
  int geometryCalls = 0;
};

class FrameDrawer {
 public:
  explicit FrameDrawer(SDL_Renderer* renderer);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Draws a frame of `width` x `height` pixels into `frame_target` (null:
  // the renderer's default target). Screen points map to it y-up.
  void Draw(engine::Engine& engine, int width, int height, SDL_Texture* frame_target = nullptr);
  const DrawStats& stats() const;
  // Device textures made so far (sprites, texts, render textures).
  size_t cachedTextures() const;
  // Drops every device texture (they are made again on use).
  void ReleaseTextures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads what the renderer targets now as RGBA rows, top first.
bool ReadRenderPixels(SDL_Renderer* renderer, int width, int height, std::vector<uint8_t>& rgba);
// Writes RGBA rows (top first) as PNG; false with a logged error on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Sets SDL_VIDEODRIVER and SDL_AUDIODRIVER to "dummy" where unset.
void UseDummyDriversIfUnset();

}  // namespace platform
