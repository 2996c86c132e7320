#pragma once
// Input: touches, mouse, keys, axes, accelerometer and the screen.
//
// Backends and tests feed raw events through InputInjector; the engine turns
// them into this frame's state at the start of each frame, so every input can
// be injected and replayed.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // screen pixels, origin bottom-left, y up
  Vector2 deltaPosition;  // since last frame
  Vector2 rawPosition;
  int tapCount = 1;
};

enum class KeyCode : int {
  None = 0,
  Escape,  // also the phone's back key
  Space,
  Return,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  PageUp,
  PageDown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  Mouse0,
  Mouse1,
  Mouse2,
  Count
};
// "escape", "back", "a", "space", "left", ... -> key; None when unknown.
KeyCode KeyFromName(std::string_view name);

// Raw events, queued and applied at the start of the next frame.
class InputState;
class InputInjector {
 public:
  explicit InputInjector(InputState& state) : state_(state) {}
  // Mouse (screen pixels, y up).
  void MouseMove(Vector2 position);
  void MouseButton(int button, bool down);
  void MouseScroll(Vector2 delta);
  // Real touches.
  void TouchDown(int finger, Vector2 position);
  void TouchMove(int finger, Vector2 position);
  void TouchUp(int finger, Vector2 position, bool canceled = false);
  void Key(KeyCode key, bool down);
  void SetAxis(const std::string& name, float value);
  void SetAccelerometer(Vector3 g);
  void SetMousePresent(bool present);

 private:
  InputState& state_;
};

class InputState {
 public:
  InputState();
  // Applies the queued events; called by the frame loop.
  void BeginFrame();
  InputInjector& injector() { return injector_; }

  // Touches: the real ones, or, with none and mouse-drives-touch on, the
  // ones the mouse makes (see mouseDrivesTouch).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(i); }
  const std::vector<Touch>& touches() const { return touches_; }
  // Whether this frame's touches are the mouse's (none real).
  bool touchesFromMouse() const { return touches_from_mouse_; }
  bool touchSupported = true;
  bool multiTouchEnabled = true;
  // When set, the left mouse button drives touch 0 at the pointer, and the
  // right button touch 1: it begins at the pointer, follows it while held
  // and ends on release. While the right button is held, a held touch 0
  // stays where it was, so the two fingers part as the mouse moves; once it
  // is released, touch 0 follows the pointer again.
  bool mouseDrivesTouch = true;
  // When set, the arrow keys stand in for the accelerometer: with none held
  // it reads (0, -1, 0), a phone held upright; the held arrows tilt it
  // toward their sides (left -x, right +x, up +y, down -y), at 1 g.
  // Injected readings are ignored while it is on.
  bool accelerometerFromArrowKeys = false;

  bool GetMouseButton(int b) const { return b >= 0 && b < 3 && held_[b]; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }
  Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  Vector2 mouseScrollDelta() const { return scroll_; }
  bool mousePresent() const { return mouse_present_; }

  bool GetKey(KeyCode k) const { return keys_held_.count(k) > 0; }
  bool GetKeyDown(KeyCode k) const { return keys_down_.count(k) > 0; }
  bool GetKeyUp(KeyCode k) const { return keys_up_.count(k) > 0; }
  bool anyKeyDown() const { return !keys_down_.empty() || down_[0] || down_[1] || down_[2]; }

  // Named axes; "Mouse X" and "Mouse Y" give the pointer's motion.
  float GetAxis(const std::string& name) const;
  Vector3 acceleration() const { return acceleration_; }

 private:
  friend class InputInjector;
  struct RawEvent {
    enum Kind {
      MouseMove,
      MouseButton,
      Scroll,
      TouchDown,
      TouchMove,
      TouchUp,
      TouchCancel,
      Key,
      Axis,
      Accel,
      MousePresent
    } kind;
    int id = 0;
    bool down = false;
    Vector3 v;
    std::string name;
  };
  InputInjector injector_;
  std::deque<RawEvent> queue_;
  std::vector<Touch> touches_;
  std::map<int, Touch> real_touches_;
  Vector2 mouse_, last_mouse_, scroll_;
  bool mouse_present_ = true;
  std::array<bool, 3> held_{}, down_{}, up_{};
  std::set<KeyCode> keys_held_, keys_down_, keys_up_;
  std::map<std::string, float> axes_;
  Vector3 acceleration_{0, 0, -1};
  // The mouse's touches: whether each is down, and where it was last frame.
  struct MouseTouch {
    bool active = false;
    Vector2 position;
  };
  void AddMouseTouch(int button, MouseTouch& touch, bool hold_still);
  Vector3 ArrowKeyTilt() const;
  MouseTouch mouse_touches_[2];
  bool touches_from_mouse_ = false;
};

// Screen size and density; the window or the harness sets them.
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
  bool fullScreen = false;
  int sleepTimeout = -2;  // -1 never sleep, -2 system setting
};

}  // namespace engine

namespace engine {

// The current engine's input.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int i);
  static bool touchSupported();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static bool mouseDrivesTouch();
  static void SetMouseDrivesTouch(bool on);
  // The arrow keys standing in for the accelerometer (see InputState).
  static bool accelerometerFromArrowKeys();
  static void SetAccelerometerFromArrowKeys(bool on);
  static bool GetMouseButton(int b);
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButtonUp(int b);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent();
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKeyDown();
  static float GetAxis(const std::string& name);
  static Vector3 acceleration();
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  static int sleepTimeout();
  static void SetSleepTimeout(int t);
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

}  // namespace engine
