/*
 * Sizes the touch box from StretchBall's two finger flags: restSize at Start, then a new size only
 * when the held state changes.
 */
#include "toys/tactile/stretchball/grab_area.h"

#include "toys/tactile/stretchball/stretch_ball.h"

namespace stretchball {

void StretchGrabArea::Start() {
  if (auto* box = area.get()) box->SetSize(restSize);
}

void StretchGrabArea::Update() {
  StretchBall* b = ball.get();
  engine::BoxCollider* box = area.get();
  if (!b || !box) return;
  bool held = b->toccoOn_0 || b->toccoOn_1;
  if (held == held_) return;
  held_ = held;
  box->SetSize(held ? heldSize : restSize);
}

}  // namespace stretchball
