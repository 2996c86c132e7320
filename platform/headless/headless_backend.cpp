#include "platform/headless/headless_backend.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
  Detach();
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessBackend::Open(HeadlessOptions options) {
  options_ = options;
  UseDummyDriversIfUnset();
  if (!sdl_started_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      engine::Log::Errorf("headless drawing: cannot start SDL video: ", SDL_GetError());
      return false;
    }
    sdl_started_ = true;
  }
  int w = options.width > 0 ? options.width : 1080, h = options.height > 0 ? options.height : 1920;
  return Resize(w, h);
}

bool HeadlessBackend::Resize(int w, int h) {
  if (renderer_ && w == width_ && h == height_) return true;
  // The drawer's textures belong to the renderer: both go together.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    engine::Log::Errorf("headless drawing: cannot make a ", w, "x", h,
                        " surface: ", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    engine::Log::Errorf("headless drawing: cannot make the software renderer: ", SDL_GetError());
    return false;
  }
  width_ = w;
  height_ = h;
  drawer_ = std::make_unique<FrameDrawer>(renderer_);
  drawn_ = false;
  return true;
}

void HeadlessBackend::Draw(engine::Engine& engine) {
  if (!sdl_started_ && !Open(options_)) return;
  int w = options_.width > 0 ? options_.width : engine.screen().width;
  int h = options_.height > 0 ? options_.height : engine.screen().height;
  if (!Resize(std::max(w, 1), std::max(h, 1))) return;
  drawer_->Draw(engine, width_, height_, nullptr);
  drawn_ = true;
}

void HeadlessBackend::Attach(engine::Engine& engine) {
  Detach();
  attached_ = &engine;
  hook_ = engine.AddHook(
      engine::Phase::Draw, [this] { Draw(*attached_); }, 1000);
}

void HeadlessBackend::Detach() {
  if (attached_) attached_->RemoveHook(hook_);
  attached_ = nullptr;
}

bool HeadlessBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer_ || !drawn_) {
    engine::Log::Error("headless drawing: no frame has been drawn");
    return false;
  }
  width = width_;
  height = height_;
  return ReadRenderPixels(renderer_, width_, height_, rgba);
}

bool HeadlessBackend::Screenshot(const std::string& png_path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  return WritePng(png_path, w, h, rgba);
}

const DrawStats& HeadlessBackend::stats() const {
  static const DrawStats none;
  return drawer_ ? drawer_->stats() : none;
}

}  // namespace platform
