#include "engine/ui/immediate_gui.h"

namespace engine {

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {
  controls_.reserve(16);
  engine.GetService<RenderService>().AddOverlay(this, 100);
  hook_ = engine.AddHook(
      Phase::PreUpdate, [this] { BeginFrame(); }, -90);
}

ImmediateGui::~ImmediateGui() {
  engine_.RemoveHook(hook_);
  if (auto* r = engine_.FindService<RenderService>()) r->RemoveOverlay(this);
}

void ImmediateGui::BeginFrame() {
  controls_.clear();
  InputState& in = engine_.input();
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
  if (down_now) press_pos_ = pos;
  released_ = up_now && held_;
  held_ = held && !up_now;
  pos_ = pos;
}

Rect ImmediateGui::ToScreen(Rect gui) const {
  float h = static_cast<float>(engine_.screen().height);
  return {gui.x, h - gui.y - gui.height, gui.width, gui.height};
}

bool ImmediateGui::DoButton(Rect pixel_rect, const std::string& label) {
  ImmediateControl c;
  c.rect = pixel_rect;
  c.screenRect = ToScreen(pixel_rect);
  c.label = label;
  c.hovered = c.screenRect.Contains(pos_);
  bool pressed_inside = c.screenRect.Contains(press_pos_);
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
  c.screenRect = gui.ToScreen(pixel_rect);
  c.label = text;
  gui.controls_.push_back(std::move(c));
}

}  // namespace engine
