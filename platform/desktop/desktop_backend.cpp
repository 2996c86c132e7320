/*
 * Runs the engine in an SDL window with an OpenGL context: turns window events into engine input,
 * pause and quit, draws changed frames, and paces the loop. Open() builds window, context, device
 * and renderer in that order, and Close() takes them down in reverse. Attach() hooks event pumping
 * and drawing into the engine's phases, so most work happens through those two hooks. Pointer
 * positions are converted to drawable pixels with the origin at the bottom left before a capture
 * callback or the engine sees them.
 */
#include "platform/desktop/desktop_backend.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "platform/headless/png_writer.h"
#include "platform/render_gl/gl_context.h"
#include "platform/render_gl/gl_device.h"

namespace platform {

using engine::KeyCode;

namespace {

// Set by the signal handler and consumed in PumpEvents(), which does the actual quitting.
std::atomic<bool> g_stop_signal{false};

// Does nothing but store the flag, because logging or calling the engine is not allowed inside a
// signal handler.
extern "C" void OnStopSignal(int) { g_stop_signal.store(true); }

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

DesktopBackend::DesktopBackend() = default;
DesktopBackend::~DesktopBackend() { Close(); }

// On failure it logs the reason, undoes what was started and returns false, so it can be called
// again.
bool DesktopBackend::Open(const DesktopOptions& options) {
  Close();
  options_ = options;
  // Our own handlers turn SIGINT/SIGTERM into Engine::Quit().
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches come as touches; the mouse is not faked from them (nor the reverse).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The hints above come first because SDL reads the signal one while starting up.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Errorf("window: cannot start SDL video: ", SDL_GetError());
    return false;
  }
  InstallStopSignals();
  KeepGlDriverLoaded();
  // SDL applies GL attributes when the window is created, so they have to be requested before
  // that.
  RequestGlAttributes();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    engine::Log::Errorf("window: cannot open an OpenGL window on the \"",
                        SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
                        "\" video driver: ", SDL_GetError());
    // Done by hand here, since Close() shuts the subsystems down only when there is a window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  std::string error;
  context_ = CreateGlContext(window_, &error);
  if (context_) device_ = GlDevice::Create(GlDevice::FrameDestination::Window, &error);
  // Covers both failures: without a context no device was tried, and device_ is still empty from
  // the Close() above.
  if (!device_) {
    engine::Log::Errorf("window: ", error);
    Close();
    return false;
  }
  // Present on the display's refresh; where the driver cannot, frames are paced.
  if (options.vsync) SDL_GL_SetSwapInterval(1);
  renderer_ = std::make_unique<engine::FrameRenderer>(*device_);
  // Forces the first frame out even if the renderer sees no change.
  redraw_ = true;
  quit_requested_ = false;
  g_stop_signal.store(false);
  last_counter_ = 0;  // the first frame is not held back
  // The audio device is opened here, once the window exists.
  if (options.openAudio) options.openAudio();
  return true;
}

// Can be called at any time and repeatedly, also on a half-opened backend; the destructor and
// Open() rely on this.
void DesktopBackend::Close() {
  // First, so that no hook can reach the objects released below.
  Detach();
  if (presented_ + skipped_ > 0)
    engine::Log::Infof("window: ", presented_, " frames drawn, ", skipped_,
                       " left as they were (unchanged)");
  presented_ = skipped_ = 0;
  // The renderer was built on the device, the device on the context and the context on the window,
  // so they go in this order.
  renderer_.reset();
  device_.reset();
  DestroyGlContext(context_);
  context_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Balances the start in Open(), and sits inside this test so that it happens once for each
    // opened window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  drawn_ = false;
}

// Keeps a plain pointer to the engine, which must therefore live until Detach() or Close().
// Attaching again moves the hooks over instead of adding a second pair.
void DesktopBackend::Attach(engine::Engine& engine) {
  Detach();
  attached_ = &engine;
  poll_hook_ = engine.AddHook(
      engine::Phase::PollInput, [this] { PumpEvents(*attached_); }, -1000);
  draw_hook_ = engine.AddHook(
      engine::Phase::Draw, [this] { Draw(*attached_); }, 1000);
  // Gives the engine the real size before the first frame.
  UpdateScreen(engine);
}

void DesktopBackend::Detach() {
  if (!attached_) return;
  attached_->RemoveHook(poll_hook_);
  attached_->RemoveHook(draw_hook_);
  attached_ = nullptr;
}

// The size in pixels, which on high-density displays is larger than the window size SDL reports.
// Without a window it is 0 by 0.
void DesktopBackend::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void DesktopBackend::UpdateScreen(engine::Engine& engine) {
  if (!window_) return;
  int w = 0, h = 0;
  DrawableSize(w, h);
  // An empty drawable leaves the last good size in place, so the engine is not handed a zero width
  // or height.
  if (w > 0 && h > 0) {
    engine.screen().width = w;
    engine.screen().height = h;
  }
  // The desktop flag contains the plain fullscreen bit, so this holds for either kind of
  // fullscreen.
  engine.screen().fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Screen sleep: "never sleep" keeps the screen saver off.
  int want = engine.screen().sleepTimeout == engine::Screen::NeverSleep ? 1 : 2;
  // sleep_state_ remembers the last setting (1 keeps the screen on, 2 lets it sleep), so SDL is
  // called only on a change.
  if (want != sleep_state_) {
    if (want == 1)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
    sleep_state_ = want;
  }
}

// Scales window units to pixels and turns y upwards. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1100): both factors are 2, and 1200 - 100 = 1100.
void DesktopBackend::WindowToScreen(float wx, float wy, float& sx, float& sy) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (window_) DrawableSize(ow, oh);
  float kx = ww > 0 ? static_cast<float>(ow) / ww : 1.f,
        ky = wh > 0 ? static_cast<float>(oh) / wh : 1.f;
  sx = wx * kx;
  sy = static_cast<float>(oh) - wy * ky;
}

// Maps SDL's finger ids to small ones. With `allocate` false an unknown finger gives -1, which
// happens for moves and lifts whose press was captured or never seen.
int DesktopBackend::FingerId(long long sdl_finger, bool allocate) {
  auto it = fingers_.find(sdl_finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest id not in use, as phones number their fingers.
  int id = 0;
  // Starts the scan over after each clash, because the map is not ordered by the small ids. With 0
  // and 2 in use, 0 clashes, then a full pass finds 1 free.
  for (bool used = true; used;) {
    used = false;
    for (auto& [k, v] : fingers_)
      if (v == id) {
        used = true;
        ++id;
        break;
      }
  }
  fingers_[sdl_finger] = id;
  return id;
}

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// those KeyCode ranges must stay consecutive. SDLK_c, for instance, is A + 2.
KeyCode DesktopBackend::MapKey(int k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    // The Back key of Android-style devices acts as Escape.
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return KeyCode::None;
  }
}

// Uses desktop fullscreen, which keeps the display's own resolution. The engine's size and
// fullscreen flag follow at the next UpdateScreen().
void DesktopBackend::ToggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// True means the callback has taken the event and the engine must not see it. Without a callback
// nothing is captured.
bool DesktopBackend::Captured(const WindowPointerEvent& event) {
  return capture_ && capture_(event);
}

void DesktopBackend::HandleEvent(engine::Engine& engine, const SDL_Event& e) {
  engine::InputInjector& in = engine.inputInjector();
  // Closing the last window makes SDL send both a close event and SDL_QUIT; the flag lets only the
  // first reach the engine.
  auto quit = [&] {
    if (!quit_requested_) engine.Quit();
    quit_requested_ = true;
  };
  switch (e.type) {
    case SDL_QUIT:
      quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Minimizing and hiding may both be reported, as may several kinds of return, so
          // minimized_ keeps each pause matched by one resume.
          if (!minimized_) {
            minimized_ = true;
            engine.RaisePause(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimized_) {
            minimized_ = false;
            engine.RaisePause(false);
          }
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit();
          break;
        case SDL_WINDOWEVENT_ENTER:
          in.SetMousePresent(true);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The window's content may be lost, so the next frame is drawn even if the scene is
          // unchanged.
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      // Skips mouse events that SDL made from touches; those arrive as finger events.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      float x, y;
      WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
      if (Captured({WindowPointerEvent::Move, true, -1, {x, y}})) break;
      in.MouseMove({x, y});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      float x, y;
      WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
      // SDL numbers the buttons left, middle, right; the engine's input gets left 0, right 1,
      // middle 2. Other buttons give -1: they still update the position but are neither offered
      // for capture nor sent as a press.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      auto kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowPointerEvent::Down : WindowPointerEvent::Up;
      if (b >= 0 && Captured({kind, true, b, {x, y}})) break;
      // The position goes in before the button, so the press counts at the place where it
      // happened.
      in.MouseMove({x, y});
      if (b >= 0) in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      in.MouseScroll({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ow = 1, oh = 1;
      if (window_) DrawableSize(ow, oh);
      // Finger positions arrive as fractions from the top left. On a 1600x1200 drawable, (0.25,
      // 0.25) becomes (400, 900).
      engine::Vector2 p{e.tfinger.x * ow, (1.f - e.tfinger.y) * oh};
      auto kind = e.type == SDL_FINGERDOWN ? WindowPointerEvent::Down
                  : e.type == SDL_FINGERUP ? WindowPointerEvent::Up
                                           : WindowPointerEvent::Move;
      // The callback gets SDL's own finger id. A captured press is given no small id, so if later
      // moves are not captured they are dropped below.
      if (Captured({kind, false, static_cast<long long>(e.tfinger.fingerId), p})) break;
      int id = FingerId(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN)
        in.TouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        in.TouchMove(id, p);
      else {
        in.TouchUp(id, p);
        // Frees the small id for the next finger, after TouchUp has used it.
        fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The repeats of a held key are dropped; without this a held F11 would keep switching
      // fullscreen.
      if (e.key.repeat) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) in.Key(k, e.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

void DesktopBackend::PumpEvents(engine::Engine& engine) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(engine, e);
  // The exchange comes first in the test, so the signal is used up even when a quit is already
  // under way.
  if (g_stop_signal.exchange(false) && !quit_requested_) {
    engine::Log::Info("window: stop signal; quitting");
    engine.Quit();
    quit_requested_ = true;
  }
  // Run after the events on every pump, which is why HandleEvent() needs no case for size changes.
  UpdateScreen(engine);
}

void DesktopBackend::Draw(engine::Engine& engine) {
  if (!renderer_ || minimized_) return;
  int w = 0, h = 0;
  DrawableSize(w, h);
  if (w <= 0 || h <= 0) return;
  // Other code may have made another context current, and GL calls act on whichever one is.
  if (SDL_GL_GetCurrentContext() != context_)
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  bool drawn = renderer_->Draw(engine, w, h, redraw_);
  if (!drawn) {
    // Nothing changed, so the buffers are not swapped: the window keeps its picture, and a swap
    // would show a back buffer with undefined content.
    ++skipped_;
    return;
  }
  SDL_GL_SwapWindow(window_);
  redraw_ = false;
  drawn_ = true;
  ++presented_;
}

// Needs at least one frame drawn since Open(); before that it logs an error and returns false.
bool DesktopBackend::Screenshot(const std::string& png_path) {
  if (!renderer_ || !renderer_->hasFrame() || !drawn_) {
    engine::Log::Errorf("screenshot ", png_path, ": no frame has been drawn");
    return false;
  }
  // The back buffer is gone once shown: the frame is drawn again offscreen.
  device_->SetFrameDestination(GlDevice::FrameDestination::Offscreen);
  renderer_->Redraw();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool ok = device_->ReadPixels(rgba, w, h);
  // Set back before the result is looked at, so a failed read does not leave later frames going
  // offscreen.
  device_->SetFrameDestination(GlDevice::FrameDestination::Window);
  return ok && WritePng(png_path, w, h, rgba);
}

// Waits out the rest of the frame and returns the seconds since the previous call ended. At 60 fps
// the budget is about 16.7 ms: after 10 ms of work it sleeps about 6.7 ms, while after 50 ms it
// returns 0.05 at once.
double DesktopBackend::PaceFrame(engine::Engine& engine) {
  int fps =
      engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : options_.defaultFrameRate;
  // The last resort when neither the engine nor the options give a rate; it also keeps the
  // division below from dividing by zero.
  if (fps <= 0) fps = 60;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double budget = 1.0 / fps;
  Uint64 now = SDL_GetPerformanceCounter();
  // Zero marks the first frame after Open(): there is no earlier time to measure from, so one
  // budget is returned without sleeping.
  if (last_counter_ == 0) {
    last_counter_ = now;
    return budget;
  }
  double elapsed = (now - last_counter_) / freq;
  if (elapsed < budget) {
    // One sleep to the frame's end (the kernel's timers are good to tens of
    // microseconds); spinning out the rest would cost a core in still scenes.
    std::this_thread::sleep_for(std::chrono::duration<double>(budget - elapsed));
    // Read again because a sleep can overrun, and the caller should get the time that really
    // passed.
    now = SDL_GetPerformanceCounter();
    elapsed = (now - last_counter_) / freq;
  }
  // Counts from now rather than from the planned end, so a late frame does not shorten the ones
  // after it.
  last_counter_ = now;
  return elapsed;
}

const engine::FrameStats& DesktopBackend::stats() const {
  // Static, so the returned reference stays valid when there is no renderer. A reference to the
  // renderer's own stats ends with Close().
  static const engine::FrameStats none;
  return renderer_ ? renderer_->stats() : none;
}

}  // namespace platform
