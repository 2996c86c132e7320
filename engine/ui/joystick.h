#pragma once
// An on-screen joystick: drag on its rect to move the handle; it writes its
// value (-1..1 per axis) to the named input axes through the input injector
// (readable from the next frame, as any injected input).
#include <string>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

class OnScreenJoystick : public UiBehaviour,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // How far the handle travels, in canvas units; 0: half the rect's smaller side.
  float movementRange = 0;
  float deadZone = 0;  // values below it read 0
  bool horizontalEnabled = true, verticalEnabled = true;
  RectTransform* handle() const { return handle_.get(); }
  void SetHandle(RectTransform* r) { handle_ = r; }

  Vector2 value() const { return value_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDisable() override;

 private:
  void Follow(const PointerEventData& e);
  void Write(Vector2 v);
  Vector2 value_;
  Ref<RectTransform> handle_;
  int pointer_ = -100;
};

}  // namespace engine
