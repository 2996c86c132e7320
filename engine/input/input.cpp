/*
 * Turns raw input events into a steady picture of one frame. The injector only appends to a queue;
 * BeginFrame, meant to run once at the start of a frame, drains it into the held, pressed and
 * released states, the touch list, the axes and the acceleration. Events that would hide another
 * in the same frame go back on the queue for the next one. The static Input and Screen functions
 * at the end read the current engine's state, so they need an engine to be current.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace engine {

// Like the other injector calls, this changes no visible state: the event waits for BeginFrame.
// The fields are kind, id, down, a vector and a name, and those an event has no use for stay zero
// or empty.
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
// A cancel carries the same data as a release; only the kind differs, and with it the phase the
// touch ends in.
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
// The value travels in the x of the vector, and this is the one event that uses the name.
void InputInjector::SetAxis(const std::string& name, float v) {
  state_.queue_.push_back({InputState::RawEvent::Axis, 0, false, {v, 0, 0}, name});
}
void InputInjector::SetAccelerometer(Vector3 g) {
  state_.queue_.push_back({InputState::RawEvent::Accel, 0, false, g, {}});
}
// The `down` field carries whether a mouse is there.
void InputInjector::SetMousePresent(bool present) {
  state_.queue_.push_back({InputState::RawEvent::MousePresent, 0, present, {}, {}});
}

// The injector keeps a reference to this very object, since it writes straight into its queue.
InputState::InputState() : injector_(*this) {}

void InputState::BeginFrame() {
  // Presses, releases and scrolling last one frame, so they are cleared here. What is held, and
  // the mouse position, carry over.
  down_ = {};
  up_ = {};
  scroll_ = {};
  keys_down_.clear();
  keys_up_.clear();
  // Taken before the queued moves are applied, so that the mouse axes measure the whole frame's
  // movement.
  last_mouse_ = mouse_;

  // Ended touches leave; moved ones rest unless they move again.
  for (auto it = real_touches_.begin(); it != real_touches_.end();) {
    Touch& t = it->second;
    // An ended touch was left in the map for a full frame so that callers could see its last
    // phase; it goes only now.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      it = real_touches_.erase(it);
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    ++it;
  }

  // Apply queued events. A release of something pressed this very frame waits
  // for the next frame, so a press and its release are never seen as one. A
  // pointer that moves after its button or finger went down or up this frame
  // waits too, so the frame sees each press and release where it happened (a
  // flick that starts moving at once, or a mouse still moving as its button
  // comes up, is not seen at its later position).
  std::set<int> began_touches, ended_touches;
  // Set only by a press that began in this frame. A release of a button held from before goes
  // through at once.
  std::array<bool, 3> pressed_now{};
  bool mouse_changed = false;  // a mouse button went down or up this frame
  std::set<int> keys_pressed_now;
  // Once one device's event waits, its later events wait too (their order is kept);
  // other devices go on. The mouse's position and buttons are one device.
  std::set<std::pair<int, int>> waiting;  // (device kind, id)
  std::vector<RawEvent> later;            // empty vectors never allocate
  // Events of kind 0 have no order to keep with others. They are not deferred below, so (0, 0)
  // does not get into `waiting`.
  auto device = [](const RawEvent& e) {
    switch (e.kind) {
      case RawEvent::MouseMove:
      case RawEvent::MouseButton:
        return std::make_pair(1, 0);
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
  // A click queued whole shows the rule: the press is applied and sets pressed_now, the release is
  // deferred, and a move after it waits as well because the mouse is then in `waiting`. The next
  // frame applies the release first, and the move, coming after a button change, waits one frame
  // more.
  while (!queue_.empty()) {
    RawEvent& e = queue_.front();
    // An event of a device that already waits skips the switch altogether; applying it would let
    // it overtake the earlier one.
    bool defer = waiting.count(device(e)) > 0;
    if (!defer) switch (e.kind) {
        case RawEvent::MouseMove:
          if (mouse_changed) {
            defer = true;
            break;
          }
          mouse_ = {e.v.x, e.v.y};
          break;
        case RawEvent::MouseButton:
          // The id indexes arrays of three, so events for other buttons are dropped here.
          if (e.id < 0 || e.id > 2) break;
          if (e.down) {
            // A repeated press of a button that is already held is not a new press: it sets no
            // edge and does not hold back the release.
            if (!held_[e.id]) {
              down_[e.id] = true;
              pressed_now[e.id] = true;
              mouse_changed = true;
            }
            held_[e.id] = true;
          } else {
            if (pressed_now[e.id]) {
              defer = true;
              break;
            }
            // A release without a press sets no edge, and does not make later moves wait.
            if (held_[e.id]) {
              up_[e.id] = true;
              mouse_changed = true;
            }
            held_[e.id] = false;
          }
          break;
        case RawEvent::Scroll:
          scroll_ += Vector2{e.v.x, e.v.y};
          break;
        case RawEvent::TouchDown: {
          if (ended_touches.count(e.id)) {
            defer = true;  // the finger's last touch ends this frame; the new one starts next
            break;
          }
          Touch t;
          t.fingerId = e.id;
          t.phase = TouchPhase::Began;
          t.position = t.rawPosition = {e.v.x, e.v.y};
          // Replaces whatever is stored for this finger, so a second down without an up starts the
          // touch afresh.
          real_touches_[e.id] = t;
          began_touches.insert(e.id);
          break;
        }
        case RawEvent::TouchMove: {
          if (began_touches.count(e.id)) {
            defer = true;
            break;
          }
          auto it = real_touches_.find(e.id);
          // A move for a finger that is not down is dropped, as is a release further on.
          if (it == real_touches_.end()) break;
          Vector2 p{e.v.x, e.v.y};
          // Adds up when several moves fall in one frame: from x 10 to 14 to 20 gives 4 + 6 = 10,
          // the full distance since the last frame.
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
          // The touch stays in the map with this phase, and the next BeginFrame removes it.
          it->second.phase = e.kind == RawEvent::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
          ended_touches.insert(e.id);
          break;
        }
        case RawEvent::Key: {
          auto k = static_cast<KeyCode>(e.id);
          if (e.down) {
            // Repeated presses that arrive while a key is held, such as key repeat, leave
            // keys_down_ alone.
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
            // erase returns how many it removed, so a key that was not held gives no release.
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
      // `e` refers to the front of the queue, so its device is noted and its content moved out
      // before pop_front destroys it.
      waiting.insert(device(e));
      later.push_back(std::move(e));
    }
    queue_.pop_front();
  }
  // Put back only after the loop. What makes an event wait holds for the whole frame, so pushing
  // it back inside the loop would keep the queue from ever running empty. In `later` they also
  // keep their order, ahead of whatever is injected next.
  for (RawEvent& e : later) queue_.push_back(std::move(e));

  // Comes after the queue so that it sees this frame's keys, and it replaces what an accelerometer
  // event has just set.
  if (accelerometerFromArrowKeys) acceleration_ = ArrowKeyTilt();

  // Touch list: real touches in finger order, else the mouse's touches.
  touches_.clear();
  for (auto& [id, t] : real_touches_) touches_.push_back(t);
  touches_from_mouse_ = false;
  // Any real touch silences the mouse's touches, so the two kinds are not mixed in one list.
  if (touches_.empty() && mouseDrivesTouch) {
    // While button 1 is held the first finger stays where it was and the second follows the mouse,
    // so one mouse can make a two-finger gesture.
    AddMouseTouch(0, mouse_touches_[0], held_[1]);
    AddMouseTouch(1, mouse_touches_[1], false);
    touches_from_mouse_ = !touches_.empty();
  }
  // Cuts only the list callers see; the other fingers are still tracked in real_touches_.
  if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);
}

// Adds the touch that a mouse button stands for, if it has one this frame. `mt` remembers between
// frames where the finger is and whether it began. A button already held when its press was not
// turned into a touch, say because the option was off, gives none until it is pressed again.
void InputState::AddMouseTouch(int button, MouseTouch& mt, bool hold_still) {
  Touch t;
  t.fingerId = button;
  if (down_[button]) {
    t.phase = TouchPhase::Began;
    mt.active = true;
    mt.position = mouse_;
  } else if (mt.active && (up_[button] || held_[button])) {
    // A finger held still keeps its old position, so its delta is zero and it reads as Stationary.
    Vector2 p = hold_still ? mt.position : mouse_;
    t.deltaPosition = p - mt.position;
    mt.position = p;
    if (up_[button]) {
      t.phase = TouchPhase::Ended;
      mt.active = false;
    } else {
      t.phase = t.deltaPosition.SqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    }
  } else {
    return;
  }
  t.position = t.rawPosition = mt.position;
  touches_.push_back(t);
}

// Opposite keys cancel out. With nothing left the result is (0, -1, 0); otherwise it has length 1,
// so Right with Up gives about (0.71, 0.71, 0).
Vector3 InputState::ArrowKeyTilt() const {
  Vector3 v;
  if (GetKey(KeyCode::LeftArrow)) v.x -= 1;
  if (GetKey(KeyCode::RightArrow)) v.x += 1;
  if (GetKey(KeyCode::UpArrow)) v.y += 1;
  if (GetKey(KeyCode::DownArrow)) v.y -= 1;
  if (v.SqrMagnitude() == 0) return {0, -1, 0};
  return v.Normalized();
}

float InputState::GetAxis(const std::string& name) const {
  // A tenth of the distance moved in this frame: 30 to the right gives 3. It returns before the
  // clamp, so the mouse axes can go beyond 1.
  if (name == "Mouse X") return (mouse_.x - last_mouse_.x) * 0.1f;
  if (name == "Mouse Y") return (mouse_.y - last_mouse_.y) * 0.1f;
  auto it = axes_.find(name);
  // A name nobody has set reads as 0 and is not an error.
  float v = it == axes_.end() ? 0.f : it->second;
  // The arrow keys and WASD drive the two standard axes too.
  if (name == "Horizontal") {
    if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
    if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
  } else if (name == "Vertical") {
    if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
    if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
  }
  // Keys add to the injected value, so the sum can pass the limit: 0.5 with D held is 1.5 and
  // comes back as 1.
  return mathf::Clamp(v, -1.f, 1.f);
}

namespace {
// Read-only access, which is why the setters below go through impl_ instead.
const InputState& In() { return Engine::Current().input(); }
ScreenState& Sc() { return Engine::Current().screen(); }
}  // namespace

int Input::touchCount() { return In().touchCount(); }
Touch Input::GetTouch(int i) {
  const auto& t = In().touches();
  // An index out of range gives a default Touch, so a caller's loop may outlive a touch without
  // failing.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::touchSupported() { return In().touchSupported; }
bool Input::multiTouchEnabled() { return In().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool on) {
  // The touch list is cut in BeginFrame, so a change shows from the next frame on. The same holds
  // for the mouse's touches and the arrow key tilt.
  Engine::Current().impl_->input_.multiTouchEnabled = on;
}
bool Input::mouseDrivesTouch() { return In().mouseDrivesTouch; }
void Input::SetMouseDrivesTouch(bool on) { Engine::Current().impl_->input_.mouseDrivesTouch = on; }
bool Input::accelerometerFromArrowKeys() { return In().accelerometerFromArrowKeys; }
void Input::SetAccelerometerFromArrowKeys(bool on) {
  Engine::Current().impl_->input_.accelerometerFromArrowKeys = on;
}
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
// Sc() gives a reference that can be written to, so this takes effect at once and needs no frame.
void Screen::SetSleepTimeout(int t) { Sc().sleepTimeout = t; }

}  // namespace engine
