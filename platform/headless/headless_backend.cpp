/*
 * Opens a hidden SDL window with an OpenGL context, then builds a device and a frame renderer on
 * top and feeds engine frames through them. Draw opens the backend on first use, makes the context
 * current and renders; ReadPixels and Screenshot fail until a Draw has gone through. Attach runs
 * the same Draw from an engine hook, so an attached engine must stay alive until Detach or the
 * destructor removes that hook.
 */
#include "platform/headless/headless_backend.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "platform/headless/png_writer.h"
#include "platform/render_gl/gl_context.h"
#include "platform/render_gl/gl_device.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

// Teardown runs in reverse of Open: the hook goes first because it captures this, then the
// renderer before the device it refers to, with their context current, and the context before its
// window.
HeadlessBackend::~HeadlessBackend() {
  Detach();
  if (context_) MakeCurrent();
  renderer_.reset();
  device_.reset();
  DestroyGlContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessBackend::Open(HeadlessOptions options) {
  // Stored before the early return, so calling Open on an open backend just changes the size that
  // later draws use.
  options_ = options;
  if (device_) return true;
  if (!sdl_started_) {
    // The offscreen driver whatever the environment names: no display is
    // needed, and every machine draws the same pixels.
    bool video_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // Override priority beats the environment variable. When video is already running, its driver
    // stays and the init below only adds a reference.
    if (!video_up) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!video_up) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
      engine::Log::Errorf("headless drawing: cannot start SDL's offscreen video driver: ",
                          SDL_GetError());
      return false;
    }
    sdl_started_ = true;
  }
  KeepGlDriverLoaded();
  // SDL reads these attributes when it creates the window, so they have to be set first.
  RequestGlAttributes();
  window_ = SDL_CreateWindow("casual-games (offscreen)", 0, 0, 16, 16,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    engine::Log::Errorf("headless drawing: no OpenGL window on the \"",
                        SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
                        "\" video driver: ", SDL_GetError());
    return false;
  }
  std::string error;
  context_ = CreateGlContext(window_, &error);
  if (context_) device_ = GlDevice::Create(GlDevice::FrameDestination::Offscreen, &error);
  // A failed context also lands here, since device_ is then still null and error holds the reason.
  if (!device_) {
    engine::Log::Errorf("headless drawing: ", error);
    return false;
  }
  renderer_ = std::make_unique<engine::FrameRenderer>(*device_);
  drawn_ = false;
  return true;
}

void HeadlessBackend::MakeCurrent() {
  if (window_ && context_ && SDL_GL_GetCurrentContext() != context_)
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void HeadlessBackend::Draw(engine::Engine& engine) {
  if (!device_ && !Open(options_)) return;
  MakeCurrent();
  // Each side falls back separately: options of 640 x 0 on an 800 x 600 screen draw 640 x 600. The
  // clamp below keeps both at least 1.
  int w = options_.width > 0 ? options_.width : engine.screen().width;
  int h = options_.height > 0 ? options_.height : engine.screen().height;
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  // An unchanged frame is left as it was drawn: the image already holds it.
  renderer_->Draw(engine, width_, height_);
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
  if (!device_ || !drawn_) {
    engine::Log::Error("headless drawing: no frame has been drawn");
    return false;
  }
  MakeCurrent();
  return device_->ReadPixels(rgba, width, height);
}

bool HeadlessBackend::Screenshot(const std::string& png_path) {
  // Kept per thread so that repeated screenshots reuse the allocation.
  static thread_local std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  return WritePng(png_path, w, h, rgba);
}

const engine::FrameStats& HeadlessBackend::stats() const {
  static const engine::FrameStats none;
  return renderer_ ? renderer_->stats() : none;
}

}  // namespace platform
