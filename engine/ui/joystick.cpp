/*
 * Turns one pointer's drag over the rect into a two-axis value. A press claims the pointer, its
 * drags move the handle and write the axes, and its release, or disabling the component, centres
 * the handle and writes zero.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void OnScreenJoystick::Follow(const PointerEventData& e) {
  RectTransform* rt = rectTransform();
  Vector2 local;
  if (!rt || !rect_utility::ScreenPointToLocalPointInRectangle(*rt, e.position, local)) return;
  Rect r = rt->rect();
  float range = movementRange > 0 ? movementRange : std::min(r.width, r.height) / 2;
  if (range <= 0) return;
  Vector2 offset = local - r.center();
  if (!horizontalEnabled) offset.x = 0;
  if (!verticalEnabled) offset.y = 0;
  // With range 50, an offset of (60, 80) becomes (30, 40), and the value below is (0.6, 0.8).
  if (offset.Magnitude() > range) offset = offset.Normalized() * range;
  if (RectTransform* h = handle_.get()) {
    h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    h->SetAnchoredPosition(offset);
  }
  Vector2 v = offset / range;
  // Only the value is zeroed; the handle has already moved.
  if (v.Magnitude() < deadZone) v = {};
  Write(v);
}

void OnScreenJoystick::Write(Vector2 v) {
  value_ = v;
  InputInjector& in = gameObject().engine().inputInjector();
  if (!horizontalAxis.empty()) in.SetAxis(horizontalAxis, v.x);
  if (!verticalAxis.empty()) in.SetAxis(verticalAxis, v.y);
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
  // Here -100 means that no pointer holds the stick.
  if (pointer_ != -100 && pointer_ != e.pointerId) return;  // one finger at a time
  pointer_ = e.pointerId;
  Follow(e);
}

void OnScreenJoystick::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointer_) Follow(e);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = -100;
  if (RectTransform* h = handle_.get()) h->SetAnchoredPosition({});
  Write({});
}

void OnScreenJoystick::OnDisable() {
  // An idle stick leaves the axes unwritten.
  if (pointer_ == -100 && value_ == Vector2{}) return;
  pointer_ = -100;
  if (RectTransform* h = handle_.get()) h->SetAnchoredPosition({});
  Write({});
}

}  // namespace engine
