#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace engine {

void InputInjector::MouseMove(Vector2 p) {
  state_.queue_.push_back({InputState::RawEvent::MouseMove, 0, false, {p.x, p.y, 0}, {}});
}
void InputInjector::MouseButton(int b, bool down) {
  state_.queue_.push_back({InputState::RawEvent::MouseButton, b, down, {}, {}});
}
void InputInjector::MouseScroll(Vector2 d) {
  state_.queue_.push_back({InputState::RawEvent::Scroll, 0, false, {d.x, d.y, 0}, {}});
}
void InputInjector::TouchDown(int f, Vector2 p) {
  state_.queue_.push_back({InputState::RawEvent::TouchDown, f, true, {p.x, p.y, 0}, {}});
}
void InputInjector::TouchMove(int f, Vector2 p) {
  state_.queue_.push_back({InputState::RawEvent::TouchMove, f, true, {p.x, p.y, 0}, {}});
}
void InputInjector::TouchUp(int f, Vector2 p, bool canceled) {
  state_.queue_.push_back(
      {canceled ? InputState::RawEvent::TouchCancel : InputState::RawEvent::TouchUp,
       f,
       false,
       {p.x, p.y, 0},
       {}});
}
void InputInjector::Key(KeyCode k, bool down) {
  state_.queue_.push_back({InputState::RawEvent::Key, static_cast<int>(k), down, {}, {}});
}
void InputInjector::SetAxis(const std::string& name, float v) {
  state_.queue_.push_back({InputState::RawEvent::Axis, 0, false, {v, 0, 0}, name});
}
void InputInjector::SetAccelerometer(Vector3 g) {
  state_.queue_.push_back({InputState::RawEvent::Accel, 0, false, g, {}});
}
void InputInjector::SetMousePresent(bool present) {
  state_.queue_.push_back({InputState::RawEvent::MousePresent, 0, present, {}, {}});
}

InputState::InputState() : injector_(*this) {}

void InputState::BeginFrame() {
  down_ = {};
  up_ = {};
  scroll_ = {};
  keys_down_.clear();
  keys_up_.clear();
  last_mouse_ = mouse_;

  // Ended touches leave; moved ones rest unless they move again.
  for (auto it = real_touches_.begin(); it != real_touches_.end();) {
    Touch& t = it->second;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      it = real_touches_.erase(it);
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    ++it;
  }

  // Apply queued events. A release of something pressed this very frame waits
  // for the next frame, so a press and its release are never seen as one.
  std::set<int> began_touches;
  std::array<bool, 3> pressed_now{};
  std::set<int> keys_pressed_now;
  // Once one device's event waits, its later events wait too (their order is kept);
  // other devices go on.
  std::set<std::pair<int, int>> waiting;  // (device kind, id)
  std::vector<RawEvent> later;            // empty vectors never allocate
  auto device = [](const RawEvent& e) {
    switch (e.kind) {
      case RawEvent::MouseButton:
        return std::make_pair(1, e.id);
      case RawEvent::TouchDown:
      case RawEvent::TouchMove:
      case RawEvent::TouchUp:
      case RawEvent::TouchCancel:
        return std::make_pair(2, e.id);
      case RawEvent::Key:
        return std::make_pair(3, e.id);
      default:
        return std::make_pair(0, 0);
    }
  };
  while (!queue_.empty()) {
    RawEvent& e = queue_.front();
    bool defer = waiting.count(device(e)) > 0;
    if (!defer) switch (e.kind) {
        case RawEvent::MouseMove:
          mouse_ = {e.v.x, e.v.y};
          break;
        case RawEvent::MouseButton:
          if (e.id < 0 || e.id > 2) break;
          if (e.down) {
            if (!held_[e.id]) {
              down_[e.id] = true;
              pressed_now[e.id] = true;
            }
            held_[e.id] = true;
          } else {
            if (pressed_now[e.id]) {
              defer = true;
              break;
            }
            if (held_[e.id]) up_[e.id] = true;
            held_[e.id] = false;
          }
          break;
        case RawEvent::Scroll:
          scroll_ += Vector2{e.v.x, e.v.y};
          break;
        case RawEvent::TouchDown: {
          Touch t;
          t.fingerId = e.id;
          t.phase = TouchPhase::Began;
          t.position = t.rawPosition = {e.v.x, e.v.y};
          real_touches_[e.id] = t;
          began_touches.insert(e.id);
          break;
        }
        case RawEvent::TouchMove: {
          auto it = real_touches_.find(e.id);
          if (it == real_touches_.end()) break;
          Vector2 p{e.v.x, e.v.y};
          it->second.deltaPosition += p - it->second.position;
          it->second.position = p;
          if (it->second.phase != TouchPhase::Began) it->second.phase = TouchPhase::Moved;
          break;
        }
        case RawEvent::TouchUp:
        case RawEvent::TouchCancel: {
          if (began_touches.count(e.id)) {
            defer = true;
            break;
          }
          auto it = real_touches_.find(e.id);
          if (it == real_touches_.end()) break;
          Vector2 p{e.v.x, e.v.y};
          it->second.deltaPosition += p - it->second.position;
          it->second.position = p;
          it->second.phase = e.kind == RawEvent::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
          break;
        }
        case RawEvent::Key: {
          auto k = static_cast<KeyCode>(e.id);
          if (e.down) {
            if (!keys_held_.count(k)) {
              keys_down_.insert(k);
              keys_pressed_now.insert(e.id);
            }
            keys_held_.insert(k);
          } else {
            if (keys_pressed_now.count(e.id)) {
              defer = true;
              break;
            }
            if (keys_held_.erase(k)) keys_up_.insert(k);
          }
          break;
        }
        case RawEvent::Axis:
          axes_[e.name] = e.v.x;
          break;
        case RawEvent::Accel:
          acceleration_ = e.v;
          break;
        case RawEvent::MousePresent:
          mouse_present_ = e.down;
          break;
      }
    if (defer) {
      waiting.insert(device(e));
      later.push_back(std::move(e));
    }
    queue_.pop_front();
  }
  for (RawEvent& e : later) queue_.push_back(std::move(e));

  // Touch list: real touches in finger order, else the mouse as touch 0.
  touches_.clear();
  for (auto& [id, t] : real_touches_) touches_.push_back(t);
  if (touches_.empty() && mouseDrivesTouch) {
    Touch t;
    t.fingerId = 0;
    t.position = t.rawPosition = mouse_;
    t.deltaPosition = mouse_ - last_mouse_;
    if (down_[0]) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      mouse_touch_active_ = true;
      touches_.push_back(t);
    } else if (up_[0] && mouse_touch_active_) {
      t.phase = TouchPhase::Ended;
      mouse_touch_active_ = false;
      touches_.push_back(t);
    } else if (held_[0] && mouse_touch_active_) {
      t.phase = t.deltaPosition.SqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
      touches_.push_back(t);
    }
  }
  if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);
}

float InputState::GetAxis(const std::string& name) const {
  if (name == "Mouse X") return (mouse_.x - last_mouse_.x) * 0.1f;
  if (name == "Mouse Y") return (mouse_.y - last_mouse_.y) * 0.1f;
  auto it = axes_.find(name);
  float v = it == axes_.end() ? 0.f : it->second;
  // The arrow keys and WASD drive the two standard axes too.
  if (name == "Horizontal") {
    if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
    if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
  } else if (name == "Vertical") {
    if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
    if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
  }
  return mathf::Clamp(v, -1.f, 1.f);
}

namespace {
const InputState& In() { return Engine::Current().input(); }
ScreenState& Sc() { return Engine::Current().screen(); }
}  // namespace

int Input::touchCount() { return In().touchCount(); }
Touch Input::GetTouch(int i) {
  const auto& t = In().touches();
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::touchSupported() { return In().touchSupported; }
bool Input::multiTouchEnabled() { return In().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool on) {
  Engine::Current().impl_->input_.multiTouchEnabled = on;
}
bool Input::mouseDrivesTouch() { return In().mouseDrivesTouch; }
void Input::SetMouseDrivesTouch(bool on) { Engine::Current().impl_->input_.mouseDrivesTouch = on; }
bool Input::GetMouseButton(int b) { return In().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return In().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return In().GetMouseButtonUp(b); }
Vector3 Input::mousePosition() { return In().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return In().mouseScrollDelta(); }
bool Input::mousePresent() { return In().mousePresent(); }
bool Input::GetKey(KeyCode k) { return In().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return In().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return In().GetKeyUp(k); }
bool Input::anyKeyDown() { return In().anyKeyDown(); }
float Input::GetAxis(const std::string& name) { return In().GetAxis(name); }
Vector3 Input::acceleration() { return In().acceleration(); }

int Screen::width() { return Sc().width; }
int Screen::height() { return Sc().height; }
float Screen::dpi() { return Sc().dpi; }
bool Screen::fullScreen() { return Sc().fullScreen; }
int Screen::sleepTimeout() { return Sc().sleepTimeout; }
void Screen::SetSleepTimeout(int t) { Sc().sleepTimeout = t; }

}  // namespace engine
