/*
 * Holds the state and value logic of the clickable controls. Pointer and selection events set
 * flags in Selectable, and its state, tint, sprite and trigger are worked out from those flags
 * when asked for. Value changes in the toggle, sliders and scrollbar go through a Set method that
 * settles the value and refreshes the visuals before it tells listeners. Drags turn the pointer
 * into a share of a track or of a full turn, which is then mapped onto the value. Overrides of
 * OnPointerDown, OnEnable and OnDisable call Selectable's version first, since the flags and the
 * tint depend on it.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

// ---- Selectable ------------------------------------------------------------------

void Selectable::SetTargetGraphic(Graphic* g) {
  // The old graphic is released only if this control still owns its tint; another selectable may
  // have claimed it since.
  if (Graphic* old = target_graphic_.get(); old && old->tintOwner() == this)
    old->SetTintOwner(nullptr);
  target_graphic_ = g;
  if (g) g->SetTintOwner(this);
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    // Only the press is dropped. The pointer_inside_ flag stays, so a control enabled again under
    // the pointer shows as highlighted at once.
    pointer_down_ = false;
    if (auto* es = gameObject().engine().FindService<EventSystem>();
        es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  StateChanged();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::Resolve(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  return SelectionStateFor(CanvasGroup::Resolve(gameObject()).interactable);
}

// The order of the tests is the priority: Disabled hides everything, and hovering hides Selected.
// A press dragged off the control stops showing as Pressed but keeps its flag, so it shows again
// when the pointer returns.
Selectable::SelectionState Selectable::SelectionStateFor(bool groups_interactable) const {
  if (!interactable_ || !groups_interactable) return SelectionState::Disabled;
  if (pointer_down_ && pointer_inside_) return SelectionState::Pressed;
  if (pointer_inside_) return SelectionState::Highlighted;
  if (has_selection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

// The groups' state is a parameter, so a caller that has already resolved it need not do so again.
// Transitions other than ColorTint get plain white.
Color Selectable::TintFor(bool groups_interactable) const {
  if (transition != Transition::ColorTint) return Color::White();
  Color c;
  switch (SelectionStateFor(groups_interactable)) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  return c * colors.colorMultiplier;
}

// Normal, and any state without a sprite of its own, falls back to the sprite passed in.
SpritePtr Selectable::currentSprite(const SpritePtr& normal) const {
  SpritePtr s;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted:
      s = spriteState.highlightedSprite;
      break;
    case SelectionState::Pressed:
      s = spriteState.pressedSprite;
      break;
    case SelectionState::Selected:
      s = spriteState.selectedSprite;
      break;
    case SelectionState::Disabled:
      s = spriteState.disabledSprite;
      break;
    default:
      break;
  }
  return s ? s : normal;
}

// The result refers to a field of animationTriggers, so it must not be kept longer than this
// object lives.
const std::string& Selectable::currentTrigger() const {
  switch (currentSelectionState()) {
    case SelectionState::Highlighted:
      return animationTriggers.highlightedTrigger;
    case SelectionState::Pressed:
      return animationTriggers.pressedTrigger;
    case SelectionState::Selected:
      return animationTriggers.selectedTrigger;
    case SelectionState::Disabled:
      return animationTriggers.disabledTrigger;
    default:
      return animationTriggers.normalTrigger;
  }
}

void Selectable::StateChanged() {
  SelectionState s = currentSelectionState();
  // Repeated calls in one state raise nothing, which lets Update call this every frame. The new
  // state is stored before the trigger goes out, so a listener that calls back in doesn't raise it
  // twice.
  if (last_state_known_ && s == last_state_) return;
  last_state_ = s;
  last_state_known_ = true;
  if (transition == Transition::Animation) animationTriggerRaised.Invoke(currentTrigger());
}

void Selectable::Select() {
  if (!IsInteractable()) return;
  EventSystem::Of(gameObject().engine()).SetSelectedGameObject(&gameObject());
}

void Selectable::Awake() {
  // A graphic assigned earlier is kept; otherwise the one on the same object is used.
  if (!target_graphic_) SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  if (Graphic* g = target_graphic_.get()) g->SetTintOwner(this);
  // Forgetting the last state makes the next line raise the trigger even if the state is the same
  // as before disabling.
  last_state_known_ = false;
  StateChanged();
}

// The exit, up or deselect event may not reach a disabled control, so the flags are cleared here
// and no old hover or press survives.
void Selectable::OnDisable() { pointer_inside_ = pointer_down_ = has_selection_ = false; }

void Selectable::Update() {
  // Only animation transitions need watching (tints are read when drawn).
  if (transition != Transition::Animation) {
    Behaviour::Update();
    return;
  }
  // A canvas group can change whether this control is interactable without an event to it, so the
  // state is polled.
  StateChanged();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  StateChanged();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  StateChanged();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  if (IsInteractable()) Select();
  // Set even when the control isn't interactable; SelectionStateFor reports Disabled first, so the
  // flag doesn't show.
  pointer_down_ = true;
  StateChanged();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pointer_down_ = false;
  StateChanged();
}
void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
  StateChanged();
}
void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
  StateChanged();
}

// ---- Button ----------------------------------------------------------------------

bool Button::Press() {
  // Pointer clicks and PressButtonByName both end here, so neither can fire a button that is
  // inactive or blocked by a group.
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

// ---- Toggle and ToggleGroup -----------------------------------------------------------

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // The mark is hidden by its alpha alone; its object stays active.
  if (Graphic* g = graphic_.get()) g->fadeAlpha = is_on_ ? 1.f : 0.f;
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  ToggleGroup* g = group_.get();
  // The group's rules bind only while both the group and this toggle are active.
  bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that must keep one stays on.
  if (grouped && !on && !g->allowSwitchOff && !g->CanTurnOff(this)) return;
  // This toggle is on before the group switches the others off, so their listeners already find
  // the new choice in place.
  is_on_ = on;
  if (grouped && on) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(is_on_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = g;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    // A toggle that joins while on takes over, switching off the others with events.
    if (is_on_) g->NotifyToggleOn(this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // May repeat an earlier registration; Register ignores a toggle it already holds.
  if (ToggleGroup* g = group_.get()) g->Register(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out entries whose toggle no longer exists.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// True if some other toggle in the group is on, so that switching this one off doesn't leave the
// group empty.
bool ToggleGroup::CanTurnOff(const Toggle* t) const {
  for (auto& r : toggles_)
    if (r && r.get() != t && r->isOn()) return true;
  return false;
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
  // Listeners run inside the loop and may register or remove toggles, which would invalidate
  // iterators; the index is checked against the current size each time.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* o = toggles_[i].get();
    if (!o || o == t || !o->is_on_) continue;
    // Written directly instead of through Set, so the rule about keeping one on isn't applied
    // here.
    o->is_on_ = false;
    o->ShowGraphic();
    if (notify) o->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, or the last toggle would refuse to go off; the old setting is put back
  // afterwards.
  allowSwitchOff = true;
  for (size_t i = 0; i < toggles_.size(); ++i)
    if (Toggle* t = toggles_[i].get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::Start() {
  // One toggle on when the group may not be all off; only the first when several are.
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(on.front(), true);
  // With none on, the first registered toggle is switched on through SetIsOn, so its listeners
  // hear of it.
  if (!allowSwitchOff && on.empty() && !toggles_.empty() && toggles_.front())
    toggles_.front()->SetIsOn(true);
}

// ---- Slider ------------------------------------------------------------------------

namespace {
bool Horizontal(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// The pointer along a rect's axis, 0 at its start and 1 at its end.
bool AlongRect(const RectTransform& area, Vector2 screen, bool horizontal, float& t) {
  Vector2 local;
  if (!rect_utility::ScreenPointToLocalPointInRectangle(area, screen, local)) return false;
  Rect r = area.rect();
  float size = horizontal ? r.width : r.height;
  // An empty rect has no positions to tell apart, and this keeps the division below from being by
  // zero.
  if (size <= 0) return false;
  // Not limited to 0..1: a pointer beyond the rect gives a value outside, and callers clamp it
  // later.
  t = horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
  return true;
}

// The rect spans the given share of its parent along the axis and the parent's whole breadth
// across it.
void SetAxisAnchors(RectTransform& rt, bool horizontal, float min, float max) {
  Vector2 amin = rt.anchorMin(), amax = rt.anchorMax();
  if (horizontal) {
    amin = {min, 0};
    amax = {max, 1};
  } else {
    amin = {0, min};
    amax = {1, max};
  }
  rt.SetAnchors(amin, amax);
}

// Ranges as the sliders keep them: min may stand above max.
float ClampToRange(float v, float min, float max) {
  // With min 10 and max 0 the limits become 0 and 10, so 12 ends as 10. Infinities and NaN become
  // the lower limit.
  float lo = std::min(min, max), hi = std::max(min, max);
  return std::isfinite(v) ? mathf::Clamp(v, lo, hi) : lo;
}
// The share of the range a value stands at (0 for an empty range).
float ShareOfRange(float v, float min, float max) {
  return mathf::Approximately(min, max) ? 0.f : mathf::InverseLerp(min, max, v);
}
float AtShareOfRange(float share, float min, float max) {
  // The share is clamped first, so the result stays between the ends, also in a falling range:
  // 0.25 from 10 to 0 is 7.5.
  return mathf::LerpUnclamped(min, max, mathf::Clamp01(share));
}
}  // namespace

float Slider::Clamped(float v) const {
  v = ClampToRange(v, min_, max_);
  if (whole_) v = mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  // An unchanged value still needs a redraw, because the range may have moved: 5 of 0..10 fills
  // half, 5 of 0..20 a quarter.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetMinValue(float v) {
  if (min_ == v) return;
  min_ = v;
  // Fits the stored value into the new range. Listeners hear of it only if the value had to move,
  // as when 3 becomes 5 under a new minimum of 5.
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  if (max_ == v) return;
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  if (whole_ == on) return;
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const { return ShareOfRange(value_, min_, max_); }

void Slider::SetNormalizedValue(float n) { SetValue(AtShareOfRange(n, min_, max_)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into range and draws it without telling listeners, since enabling is
  // no user change.
  Set(value_, false);
}

bool Slider::CanDrag(const PointerEventData& e) const {
  return draggable && isActiveAndEnabled() && IsInteractable() && e.button == InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The press itself already moves the value, so a click on the track works without a drag.
  if (CanDrag(e)) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (CanDrag(e)) UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // Handle and fill are placed by anchors, which are fractions of their parent, so the pointer is
  // measured in that same parent. The slider's own rect serves when neither has a rect parent.
  if (RectTransform* h = handle_rect_.get(); h && h->parent() && h->parent()->is_rect())
    area = static_cast<RectTransform*>(h->parent());
  else if (RectTransform* f = fill_rect_.get(); f && f->parent() && f->parent()->is_rect())
    area = static_cast<RectTransform*>(f->parent());
  else
    area = rectTransform();
  float t;
  if (!area || !AlongRect(*area, e.position, Horizontal(direction), t)) return;
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool h = Horizontal(direction), rev = Reversed(direction);
  if (RectTransform* f = fill_rect_.get()) {
    // At 0.3 the fill covers 0 to 0.3, or 0.7 to 1 when the direction is reversed.
    if (rev)
      SetAxisAnchors(*f, h, 1 - n, 1);
    else
      SetAxisAnchors(*f, h, 0, n);
  }
  if (RectTransform* hr = handle_rect_.get()) {
    float p = rev ? 1 - n : n;
    // Equal anchors pin the handle to one point along the axis, so its length there is its own and
    // doesn't stretch with the track.
    SetAxisAnchors(*hr, h, p, p);
  }
}

// ---- RadialSlider --------------------------------------------------------------------

float RadialSlider::TurnAt(Vector2 screen) const {
  RectTransform* rt = rectTransform();
  Vector2 local;
  if (!rt || !rect_utility::ScreenPointToLocalPointInRectangle(*rt, screen, local))
    return normalizedValue();
  Vector2 v = local - rt->rect().center();
  // The exact centre has no direction, so the current share is kept.
  if (v.SqrMagnitude() < 1e-6f) return normalizedValue();
  float angle = std::atan2(v.y, v.x) * kRad2Deg;
  float turned = (startAngle - angle) * (clockwise ? 1.f : -1.f);
  // Repeat brings negative turns back into one circle. With startAngle 90, a pointer straight to
  // the right has angle 0: clockwise that is 90 / 360 = 0.25, the other way -90 becomes 270 and
  // gives 0.75.
  return mathf::Repeat(turned, 360.f) / 360.f;
}

// Tells which value the point stands for without setting it.
float RadialSlider::ValueAt(Vector2 screen) const {
  return mathf::LerpUnclamped(min_, max_, TurnAt(screen));
}

void RadialSlider::Follow(const PointerEventData& e, bool first) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
  float n = TurnAt(e.position);
  // A press may jump to any place on the ring; only a drag is stopped at the start.
  if (!first) {
    // Crossing the start while dragging holds at the end it came from.
    float was = normalizedValue();
    // A drag from 0.9 to 0.05 has passed the start, so it holds at 1; from 0.1 to 0.95 it holds at
    // 0.
    if (was > 0.75f && n < 0.25f)
      n = 1;
    else if (was < 0.25f && n > 0.75f)
      n = 0;
  }
  SetNormalizedValue(n);
}

void RadialSlider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  Follow(e, true);
}

void RadialSlider::OnDrag(PointerEventData& e) { Follow(e, false); }

void RadialSlider::SetValue(float v) { Set(v, true); }
void RadialSlider::SetValueWithoutNotify(float v) { Set(v, false); }

void RadialSlider::SetMinValue(float v) {
  // A bound that isn't finite is ignored, as it would spoil the clamp and every share taken from
  // the range.
  if (!std::isfinite(v) || v == min_) return;
  min_ = v;
  Set(value_, true);
}

void RadialSlider::SetMaxValue(float v) {
  if (!std::isfinite(v) || v == max_) return;
  max_ = v;
  Set(value_, true);
}

float RadialSlider::normalizedValue() const { return ShareOfRange(value_, min_, max_); }

void RadialSlider::SetNormalizedValue(float n) { SetValue(AtShareOfRange(n, min_, max_)); }

void RadialSlider::Set(float v, bool notify) {
  v = ClampToRange(v, min_, max_);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, since a new bound alters the share that is drawn.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void RadialSlider::UpdateVisuals() {
  float n = normalizedValue();
  if (Image* img = fill_image_.get()) img->SetFillAmount(n);
  RectTransform* h = handle_rect_.get();
  RectTransform* rt = rectTransform();
  if (!h || !rt) return;
  Rect r = rt->rect();
  // Without a radius set, the handle runs on the largest circle that fits the rect.
  float radius = handleRadius > 0 ? handleRadius : std::min(r.width, r.height) / 2;
  // Undoes TurnAt: startAngle 90, clockwise, at 0.25 gives angle 0, which puts the handle to the
  // right of the centre.
  float a = (startAngle - (clockwise ? 1.f : -1.f) * n * 360.f) * kDeg2Rad;
  // Anchored at the middle, so the anchored position below is an offset from the centre.
  h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  h->SetAnchoredPosition(Vector2{std::cos(a), std::sin(a)} * radius);
}

// ---- Scrollbar -------------------------------------------------------------------------

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? mathf::Clamp01(s) : 0.f;
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::isfinite(v) ? mathf::Clamp01(v) : 0.f;
  // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.6 * 4 = 2.4 rounds to 2
  // and gives 0.5.
  if (numberOfSteps > 1)
    v = mathf::Round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handle_rect_.get();
  if (!h) return;
  // The handle takes up size_ of the track and the value moves it over the rest. Size 0.2 and
  // value 0.25 give 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  float move = 1 - size_;
  float min = Reversed(direction) ? 1 - value_ * move - size_ : value_ * move;
  SetAxisAnchors(*h, Horizontal(direction), min, min + size_);
}

void Scrollbar::FollowPointer(const PointerEventData& e) {
  RectTransform* area = rectTransform();
  if (RectTransform* h = handle_rect_.get(); h && h->parent() && h->parent()->is_rect())
    area = static_cast<RectTransform*>(h->parent());
  float t;
  if (!area || !AlongRect(*area, e.position, Horizontal(direction), t)) return;
  if (Reversed(direction)) t = 1 - t;
  // A handle that fills the track can't move, and the division below would be by zero.
  if (size_ >= 1) return;
  // Finds the value that puts the handle's centre at the pointer, less the grab offset: t 0.5 with
  // size 0.2 gives 0.4 / 0.8 = 0.5. Set clamps what falls outside.
  SetValue((t - grab_offset_ - size_ / 2) / (1 - size_));
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
  // Cleared first, so that a press on the bare track centres the handle on the pointer.
  grab_offset_ = 0;
  RectTransform* h = handle_rect_.get();
  if (h && rect_utility::RectangleContainsScreenPoint(*h, e.position)) {
    // Keep the point of the handle that was taken under the pointer.
    RectTransform* area = h->parent() && h->parent()->is_rect()
                              ? static_cast<RectTransform*>(h->parent())
                              : rectTransform();
    float t;
    if (area && AlongRect(*area, e.position, Horizontal(direction), t)) {
      if (Reversed(direction)) t = 1 - t;
      // Distance from the handle's centre to the pointer. At value 0.25 and size 0.2 the centre is
      // 0.3, so a grab at 0.35 stores 0.05, and FollowPointer then gives 0.25 again without a
      // jump.
      grab_offset_ = t - (value_ * (1 - size_) + size_ / 2);
    }
    // Taking hold of the handle leaves the value alone; only the drag changes it.
    return;
  }
  FollowPointer(e);
}

// Nothing to prepare, as OnPointerDown has already stored the grab offset.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
  FollowPointer(e);
}

}  // namespace engine
