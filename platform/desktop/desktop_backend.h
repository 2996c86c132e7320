#pragma once
// The SDL2 window: a resizable portrait window, input from SDL events into the
// engine's injector, frame pacing, and drawing on OpenGL through the same
// frame renderer and device as the headless backend, straight into the
// window's back buffer. A frame identical to the last one shown is not drawn
// or presented again, so a still scene costs almost nothing.
//
// The game's logical screen is the window's drawable size in pixels: the
// engine's ScreenState follows it, and window coordinates are turned into
// screen pixels with the origin at the bottom-left, y up.
//
// A run, as the app drives it:
//   platform::DesktopBackend window;
//   if (!window.Open({})) return 1;      // window, GL context, signal handlers
//   window.Attach(engine);               // input at PollInput, drawing at Draw
//   while (!engine.stopped()) engine.Frame(window.PaceFrame(engine));
//   window.Screenshot("shot.png");       // the last frame drawn
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/frame_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
enum class KeyCode : int;
}  // namespace engine

namespace platform {

class GlDevice;

struct DesktopOptions {
  std::string title = "Casual Games";
  int width = 540;  // window size (screen coordinates)
  int height = 960;
  bool fullscreen = false;
  bool hidden = false;        // no visible window (tests)
  bool vsync = true;          // present on the display's refresh
  int defaultFrameRate = 60;  // when the engine sets no target frame rate
  // Called once the window is open: the place where the audio device is
  // opened (SDL's audio subsystem is not started by the window).
  std::function<void()> openAudio;
};

// A mouse or finger event as the window reads it.
struct WindowPointerEvent {
  enum Kind { Down, Move, Up };
  Kind kind = Move;
  bool mouse = true;  // the mouse, or a finger
  // Mouse: the button (0 left, 1 right, 2 middle; -1 for a move). Finger: its SDL id.
  long long id = -1;
  engine::Vector2 position;  // screen pixels, y up
};

class DesktopBackend {
 public:
  DesktopBackend();
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  bool Open(const DesktopOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Registers PumpEvents on PollInput and Draw on Draw for this engine.
  void Attach(engine::Engine& engine);
  void Detach();

  // Reads every pending SDL event: input into the engine's injector, window
  // size into its screen, minimise/restore as pause events, close and
  // SIGINT/SIGTERM as Engine::Quit().
  void PumpEvents(engine::Engine& engine);
  void HandleEvent(engine::Engine& engine, const SDL_Event& event);
  // While set, every mouse and finger event is offered to it first; an event
  // it answers true for never reaches the engine (a full-screen ad over the
  // game takes the pointer for itself). Empty: every event goes to the engine.
  void SetPointerCapture(std::function<bool(const WindowPointerEvent&)> capture) {
    capture_ = std::move(capture);
  }
  // Draws every camera and canvas, then shows the frame (unless it is the
  // same as the one shown).
  void Draw(engine::Engine& engine);
  // Writes the last frame as PNG (drawn again into an offscreen image).
  bool Screenshot(const std::string& png_path);
  // Frames drawn and presented, and frames left as they were.
  uint64_t framesPresented() const { return presented_; }
  uint64_t framesSkipped() const { return skipped_; }
  // Waits out the rest of the frame at the target frame rate and returns the
  // real seconds since the previous call (the next frame's delta).
  double PaceFrame(engine::Engine& engine);

  bool quit_requested() const { return quit_requested_; }
  bool minimized() const { return minimized_; }
  void ToggleFullscreen();
  const engine::FrameStats& stats() const;
  engine::FrameRenderer* renderer() { return renderer_.get(); }

  // SDL key code -> engine key (None when unmapped).
  static engine::KeyCode MapKey(int sdl_keycode);
  // Window coordinates -> screen pixels (y up).
  void WindowToScreen(float wx, float wy, float& sx, float& sy) const;

 private:
  void UpdateScreen(engine::Engine& engine);
  bool Captured(const WindowPointerEvent& event);
  int FingerId(long long sdl_finger, bool allocate);
  void DrawableSize(int& w, int& h) const;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<engine::FrameRenderer> renderer_;
  bool redraw_ = true;  // the window needs a frame even if nothing changed
  uint64_t presented_ = 0, skipped_ = 0;
  DesktopOptions options_;
  bool quit_requested_ = false;
  bool minimized_ = false;
  bool drawn_ = false;
  int sleep_state_ = 0;
  std::map<long long, int> fingers_;
  std::function<bool(const WindowPointerEvent&)> capture_;
  unsigned long long last_counter_ = 0;
  engine::Engine* attached_ = nullptr;
  int poll_hook_ = 0, draw_hook_ = 0;
};

}  // namespace platform
