/*
 * Turns button and label calls into a per-frame list of controls and works out button clicks from
 * one pointer. A pre-update hook empties the list and samples the pointer; calls made later in the
 * frame are tested against that sample and appended. Callers pass rectangles with y down, while
 * the pointer and the hit tests use screen space with y up.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {
  controls_.reserve(16);
  engine.GetService<RenderService>().AddOverlay(this, 100);
  hook_ = engine.AddHook(
      Phase::PreUpdate, [this] { BeginFrame(); }, -90);
}

ImmediateGui::~ImmediateGui() {
  engine_.RemoveHook(hook_);
  // The lookup may yield null at teardown, so the overlay is removed only while the render service
  // still exists.
  if (auto* r = engine_.FindService<RenderService>()) r->RemoveOverlay(this);
}

void ImmediateGui::BeginFrame() {
  controls_.clear();
  const InputState& in = engine_.input();
  // The primary pointer: the first touch, else the mouse (which may drive it).
  bool down_now, held, up_now;
  Vector2 pos;
  if (in.touchCount() > 0) {
    const Touch& t = in.GetTouch(0);
    pos = t.position;
    down_now = t.phase == TouchPhase::Began;
    up_now = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !up_now;
  } else {
    Vector3 m = in.mousePosition();
    pos = {m.x, m.y};
    down_now = in.GetMouseButtonDown(0);
    up_now = in.GetMouseButtonUp(0);
    held = in.GetMouseButton(0);
  }
  // Kept until the next press, so a release can still be tested against the place where the press
  // began.
  if (down_now) press_pos_ = pos;
  // Reads the previous frame's held_, so it must come before the next line overwrites it.
  released_ = up_now && held_;
  held_ = held && !up_now;
  pos_ = pos;
}

Rect ImmediateGui::ToScreen(Rect gui) const {
  float h = static_cast<float>(engine_.screen().height);
  // On a screen 1080 high, a box at y 100 that is 50 high gets its lower edge at 930.
  return {gui.x, h - gui.y - gui.height, gui.width, gui.height};
}

float ImmediateGui::TextSizeFor(std::string_view label, Rect pixel_rect) {
  float size = std::clamp(std::floor(pixel_rect.height * 0.45f), 8.f, 64.f);
  if (label.empty()) return size;
  // A little room on both sides; the width grows with the size, so scale
  // down to the width, then step down past any rounding in the measure.
  const float room = pixel_rect.width * 0.92f;
  float width = font::LineWidth(label, size, false);
  // In a 100 by 50 box the size starts at 22 and the room is 92; a label measuring 120 wide drops
  // to 16.
  if (width > room && width > 0) size = std::max(1.f, std::floor(size * room / width));
  while (size > 1 && font::LineWidth(label, size, false) > room) size -= 1;
  return size;
}

void ImmediateGui::Add(ImmediateControl c) {
  c.screenRect = ToScreen(c.rect);
  if (c.textSize <= 0) c.textSize = TextSizeFor(c.label, c.rect);
  controls_.push_back(std::move(c));
}

bool ImmediateGui::DoButton(Rect pixel_rect, const std::string& label) {
  ImmediateControl c;
  c.rect = pixel_rect;
  c.screenRect = ToScreen(pixel_rect);
  c.label = label;
  c.textSize = TextSizeFor(label, pixel_rect);
  c.hovered = c.screenRect.Contains(pos_);
  bool pressed_inside = c.screenRect.Contains(press_pos_);
  // Sliding off the button clears this and sliding back sets it again, because the press position
  // stays put.
  c.pressed = held_ && pressed_inside && c.hovered;
  controls_.push_back(std::move(c));
  return released_ && pressed_inside && controls_.back().hovered;
}

bool ImmediateGui::Button(Rect pixel_rect, const std::string& label) {
  return Of(Engine::Current()).DoButton(pixel_rect, label);
}

void ImmediateGui::Label(Rect pixel_rect, const std::string& text) {
  ImmediateGui& gui = Of(Engine::Current());
  ImmediateControl c;
  c.rect = pixel_rect;
  c.label = text;
  gui.Add(std::move(c));
}

}  // namespace engine
