#pragma once
// A scroll view: content moved inside a viewport by drags, with inertia and
// an elastic, clamped or unrestricted edge. Normalized positions run 0..1 per
// axis (0: content's left / bottom edge at the viewport's, 1: right / top).
// Motion runs on unscaled time in LateUpdate.
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  AuthoredEvent<Vector2> onValueChanged;  // the normalized position
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back (smoothing time)
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  // The visible area (the scroll rect itself when unset).
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = r; }
  Scrollbar* horizontalScrollbar() const { return h_bar_.get(); }
  Scrollbar* verticalScrollbar() const { return v_bar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  void SetVerticalScrollbar(Scrollbar* s);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float v, int axis);
  void StopMovement() { velocity_ = {}; }

  // Content and view bounds in the viewport's local space (min x, min y, size).
  Rect contentBounds() const;
  Rect viewBounds() const;

  // Raised with the event data, for code that follows the drags.
  Event<PointerEventData&> beginDrag, drag, endDrag;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // How far the content lies outside the view (to move it back in), per axis.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  bool LocalPoint(Vector2 screen, Vector2& out) const;
  void UpdateScrollbars();
  static float RubberDelta(float over, float view_size);

  Ref<RectTransform> content_, viewport_;
  Ref<Scrollbar> h_bar_, v_bar_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointer_start_;  // viewport-local point at drag start
  Vector2 content_start_;  // content anchored position at drag start
  Vector2 prev_position_;
  bool has_prev_ = false;
  Vector2 last_normalized_{-1, -1};
  bool updating_bars_ = false;
};

}  // namespace engine
