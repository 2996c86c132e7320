/*
 * Scrolls content by changing its anchored position, while edges and gaps are measured in the
 * viewport's local space. A drag works from the point and position stored when it began, and
 * LateUpdate then adds spring or glide, samples the drag's velocity and reports a changed
 * normalized position. Scrollbars are written from that position and write back through
 * SetNormalizedPosition, with updating_bars_ there to break the circle.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// A critically damped approach to `target` taking about `smooth_time` seconds.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
  // The floor keeps omega finite when elasticity is zero.
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.f / smooth_time;
  float x = omega * dt;
  // Approximates exp(-x): for x = 1 it gives 1 / 2.715, about 0.368.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // No overshoot past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return rectTransform();
}

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

// All four corners go through the viewport's matrix, so a scaled or rotated content still yields
// an upright box around it.
Rect ScrollRect::contentBounds() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 to_view = v->worldToLocalMatrix();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    Vector3 p = to_view.MultiplyPoint3x4(w);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  Rect b{x0, y0, x1 - x0, y1 - y0};
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Rect view = viewBounds();
  // The pivot shares out the slack: 40 high content in a 100 high view with pivot y 1 gets y
  // lowered by 60, which keeps its top edge and puts the slack below.
  Vector2 pivot = c->pivot();
  if (b.width < view.width) {
    b.x -= (view.width - b.width) * pivot.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    b.y -= (view.height - b.height) * pivot.y;
    b.height = view.height;
  }
  return b;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Rect cb = contentBounds(), vb = viewBounds();
  float csize = axis == 0 ? cb.width : cb.height, vsize = axis == 0 ? vb.width : vb.height;
  float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
  // With nothing to scroll the division below would be by about zero, so the answer is just 0 or
  // 1.
  if (csize <= vsize + 1e-4f) return vmin > cmin + 1e-4f ? 1.f : 0.f;
  // Content 300 high starting 50 below the bottom of a 100 high view gives 50 / 200 = 0.25.
  return (vmin - cmin) / (csize - vsize);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
  RectTransform* c = content_.get();
  RectTransform* view = viewport();
  if (!c || !view || !std::isfinite(v)) return;
  Rect cb = contentBounds(), vb = viewBounds();
  float csize = axis == 0 ? cb.width : cb.height, vsize = axis == 0 ? vb.width : vb.height;
  float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
  // The formula of NormalizedPosition solved for the content's edge: 0.25 with 200 to spare puts
  // it 50 before the view's edge.
  float target_min = vmin - v * (csize - vsize);
  float delta = target_min - cmin;
  if (std::fabs(delta) <= 1e-4f) return;
  // Viewport units into the content parent's units.
  float scale = 1;
  // With a viewport scale of 2 under a parent scale of 1, a delta of 10 becomes 20 parent units.
  if (Transform* parent = c->parent()) {
    float ps = Axis(Vector2(parent->lossyScale()), axis),
          vs = Axis(Vector2(view->lossyScale()), axis);
    if (ps != 0) scale = vs / ps;
  }
  Vector2 ap = c->anchoredPosition();
  SetAxis(ap, axis, Axis(ap, axis) + delta * scale);
  c->SetAnchoredPosition(ap);
  // A jump ends any glide on this axis, and storing the new position keeps LateUpdate from reading
  // the jump as drag speed.
  SetAxis(velocity_, axis, 0);
  prev_position_ = ap;
}

float ScrollRect::RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  // Resistance grows with distance and the result stays below view_size: 50 over the edge of a 100
  // wide view shows as about 21.6.
  return (1 - 1 / (std::fabs(over) * 0.55f / view_size + 1)) * view_size * mathf::Sign(over);
}

// The delta is a move not yet made, so callers can test a position before applying it. Since
// contentBounds is never smaller than the view, a gap can open at only one end of an axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb = contentBounds(), vb = viewBounds();
  if (horizontal) {
    float min = cb.x + delta.x, max = cb.xMax() + delta.x;
    if (min > vb.x)
      offset.x = vb.x - min;
    else if (max < vb.xMax())
      offset.x = vb.xMax() - max;
  }
  if (vertical) {
    float min = cb.y + delta.y, max = cb.yMax() + delta.y;
    if (max < vb.yMax())
      offset.y = vb.yMax() - max;
    else if (min > vb.y)
      offset.y = vb.y - min;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // An axis that may not scroll keeps its present coordinate, whatever the caller worked out.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& out) const {
  RectTransform* v = viewport();
  return v && rect_utility::ScreenPointToLocalPointInRectangle(*v, screen, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // A press alone stops a running glide, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  if (!LocalPoint(e.position, pointer_start_)) return;
  content_start_ = content_->anchoredPosition();
  dragging_ = true;
  beginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!LocalPoint(e.position, local)) return;
  // Measured from the start of the drag rather than from the last event, so no error builds up
  // over many small moves.
  Vector2 position = content_start_ + (local - pointer_start_);
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  // The offset pins the content to the edge, which is all a clamped view needs. Elastic then gives
  // back the damped part: 50 too far ends up about 21.6 too far in a 100 wide view.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect vb = viewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentAnchoredPosition(position);
  drag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !dragging_) return;
  dragging_ = false;
  endDrag.Invoke(e);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;
  // A view with one scrolling axis takes whichever wheel component is larger, so a sideways wheel
  // also moves a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is held at the edge here; Elastic may pass it and is pulled back in LateUpdate.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Without a previous position the first frame after enabling takes no speed sample, so moves
  // made while disabled don't count.
  has_prev_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  h_bar_ = s;
  if (!s) return;
  Ref<ScrollRect> self(this);
  // The listener holds a Ref and tests it, as the scrollbar may outlive this scroll rect.
  s->onValueChanged.AddListener([self](float v) {
    if (self && !self->updating_bars_) self->SetNormalizedPosition(v, 0);
  });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  v_bar_ = s;
  if (!s) return;
  Ref<ScrollRect> self(this);
  s->onValueChanged.AddListener([self](float v) {
    if (self && !self->updating_bars_) self->SetNormalizedPosition(v, 1);
  });
}

void ScrollRect::UpdateScrollbars() {
  // The calls below raise no value event themselves; the flag also makes the bar listeners ignore
  // one that arrives meanwhile.
  updating_bars_ = true;
  Rect cb = contentBounds(), vb = viewBounds();
  if (Scrollbar* h = h_bar_.get()) {
    // The handle shows the visible share: a 100 wide view on 400 wide content gives 0.25.
    h->SetSize(cb.width > 0 ? mathf::Clamp01(vb.width / cb.width) : 1);
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = v_bar_.get()) {
    v->SetSize(cb.height > 0 ? mathf::Clamp01(vb.height / cb.height) : 1);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
  updating_bars_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = static_cast<float>(gameObject().engine().time().unscaledDeltaTime);
  Vector2 offset = CalculateOffset({});
  // While dragging, OnDrag alone places the content, so spring and glide wait for the release.
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float v = Axis(velocity_, axis);
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        // The velocity goes in by reference and is stored below, so the spring carries on smoothly
        // from frame to frame.
        float p = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), v,
                             elasticity, dt);
        // Motion slower than one unit per second is cut off, or it would fade without ever ending.
        if (std::fabs(v) < 1) v = 0;
        SetAxis(position, axis, p);
      } else if (inertia) {
        // The power makes the slowing independent of frame rate: at 0.135, half a second keeps
        // about 0.37 of the speed.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        SetAxis(position, axis, Axis(position, axis) + v * dt);
      } else {
        v = 0;
      }
      SetAxis(velocity_, axis, v);
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && has_prev_) {
    Vector2 now_velocity = (c->anchoredPosition() - prev_position_) / dt;
    // Blending evens out jerky pointer moves: a 0.02 s frame moves the velocity 20% towards the
    // new sample. The glide after release starts from this value.
    velocity_ = Vector2::Lerp(velocity_, now_velocity, dt * 10);
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  prev_position_ = c->anchoredPosition();
  has_prev_ = true;
  Vector2 n = normalizedPosition();
  if (n != last_normalized_) {
    last_normalized_ = n;
    // The bars come first, so listeners of onValueChanged find them already up to date.
    UpdateScrollbars();
    onValueChanged.Invoke(n);
  }
}

}  // namespace engine
