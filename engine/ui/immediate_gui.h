#pragma once
// Immediate-mode controls drawn at pixel rectangles, called every frame from
// behaviour code. Rectangles are in GUI space: pixels from the screen's
// top-left corner, y growing down. Each frame's controls are kept in a list
// the drawing backend draws (cleared at the start of the next frame).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/render_service.h"
#include "engine/text/text_layout.h"

namespace engine {

struct ImmediateControl {
  Rect rect;        // GUI space (top-left origin, y down)
  Rect screenRect;  // the same on the screen (bottom-left origin, y up)
  std::string label;
  // The label's text size in pixels (the font's em size): it fits the box,
  // so a label is never cut off at its sides.
  float textSize = 0;
  bool hovered = false;  // the pointer is over it
  bool pressed = false;  // held down on it
};

class ImmediateGui : public Service, public ScreenOverlay {
 public:
  explicit ImmediateGui(Engine& engine);
  ~ImmediateGui() override;
  // Draws this frame's controls over the canvases (ui_painter.cpp).
  void PaintOverlay(OverlayContext& context) override;
  static ImmediateGui& Of(Engine& engine) { return engine.GetService<ImmediateGui>(); }

  // A button: true on the frame a press that began inside it is released inside it.
  static bool Button(Rect pixel_rect, const std::string& label);
  bool DoButton(Rect pixel_rect, const std::string& label);
  // A label (drawn only).
  static void Label(Rect pixel_rect, const std::string& text);
  // A control whose state its caller keeps (a control that takes its input
  // elsewhere); its screen rect and, when not set, its text size are filled in.
  void Add(ImmediateControl control);

  // The text size of a label in a box: 0.45 of the box's height (8 to 64
  // pixels), smaller when that would not fit the box's width.
  static float TextSizeFor(std::string_view label, Rect pixel_rect);

  // This frame's controls, in call order.
  const std::vector<ImmediateControl>& controls() const { return controls_; }
  // GUI space to screen space.
  Rect ToScreen(Rect gui) const;

 private:
  void BeginFrame();
  Engine& engine_;
  std::vector<ImmediateControl> controls_;
  int hook_ = 0;
  bool held_ = false, released_ = false;
  Vector2 press_pos_, pos_;
  text::TextLayout label_layout_;
};

}  // namespace engine
