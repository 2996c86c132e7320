/*
 * Turns the frame's touches or mouse state into events on game objects. In the PreUpdate hook,
 * Process finds what lies under each pointer, and ProcessPointer then runs hover, press, drag and
 * release in that order. The state of each pointer stays in pointers_ between frames, which ties a
 * press to its later drag and click. Handlers can destroy objects or disable the system midway, so
 * objects are held through Ref, enabled_ is tested again between steps, and ReleaseAll ends
 * whatever is still held.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/ui_service.h"

namespace engine {

using ET = EventTriggerType;

// ---- EventTrigger --------------------------------------------------------------

EventTrigger::TriggerEvent& EventTrigger::On(EventTriggerType type) {
  // Slots are made on first use and indexed by the enum's value, so a type nobody asked for stays
  // null; HandlesEvent and Raise test for that.
  auto& slot = events_[static_cast<int>(type)];
  if (!slot) slot = std::make_unique<TriggerEvent>();
  return *slot;
}

void EventTrigger::AddTrigger(EventTriggerType type, TriggerEvent::Listener fn,
                              std::string method) {
  On(type).AddPersistentListener(std::move(fn), std::move(method));
}

bool EventTrigger::HandlesEvent(EventTriggerType type) const {
  auto& slot = events_[static_cast<int>(type)];
  // A slot that On() made but that has no bound handler answers false, so merely asking for an
  // event does not count as handling it.
  return slot && slot->hasBoundHandlers();
}

void EventTrigger::Raise(EventTriggerType type, BaseEventData& e) {
  if (auto& slot = events_[static_cast<int>(type)]) slot->Invoke(e);
}

namespace execute_events {
bool Accepts(Component& c, EventTriggerType type) {
  // A Behaviour must be enabled as well as active; other components are judged by their object
  // alone.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (!b->isActiveAndEnabled()) return false;
  } else if (!c.gameObject().activeInHierarchy()) {
    return false;
  }
  // A filter decides for each event type; without one, passing the activity test is enough.
  if (auto* f = dynamic_cast<IEventFilter*>(&c)) return f->HandlesEvent(type);
  return true;
}
}  // namespace execute_events

using execute_events::Execute;
using execute_events::ExecuteHierarchy;
using execute_events::GetEventHandler;

// ---- EventSystem -----------------------------------------------------------------

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  // GetPointer and GetPointerData give out addresses inside this vector, and growing past its
  // capacity would invalidate them. Up to 16 pointer ids fit without that.
  pointers_.reserve(16);
  hits_.reserve(64);
  hook_ = engine.AddHook(
      Phase::PreUpdate, [this] { Process(); }, 0);
}

// The hook's lambda holds `this`, so it must not outlive the object.
EventSystem::~EventSystem() { engine_.RemoveHook(hook_); }

EventSystem& EventSystem::Of(Engine& engine) {
  UiService::Of(engine);  // the canvases' raycaster comes with it
  return engine.GetService<EventSystem>();
}

EventSystem& EventSystem::current() { return Of(Engine::Current()); }

void EventSystem::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on) return;
  // Called from a handler while Process is still working on a pointer. Releasing now would change
  // that pointer's state under it, so Process does it at the end. Enabling again within the same
  // frame does not cancel the release.
  if (processing_) {
    release_pending_ = true;
    return;
  }
  ReleaseAll();
}

void EventSystem::ReleaseAll() {
  release_pending_ = false;
  for (size_t i = 0; i < pointers_.size(); ++i) {
    Pointer& p = pointers_[i];
    // Without an object under it and with clicks disallowed, the release sends pointer-up and,
    // after a drag, end-drag, but neither a click nor a drop.
    if (p.down) Release(p, nullptr, false);
    UpdateHover(p.data, nullptr);
    p.live = false;
    p.data.pointerCurrentRaycast = {};
    p.ui_hit = false;
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // selecting_ makes the call ignore a selection change requested from inside OnDeselect or
  // OnSelect, which would otherwise recurse.
  if (selecting_ || go == selected_.get()) return;
  selecting_ = true;
  BaseEventData e;
  if (GameObject* old = selected_.get())
    Execute<IDeselectHandler>(old, ET::Deselect, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  selected_ = go;
  if (go) Execute<ISelectHandler>(go, ET::Select, [&](ISelectHandler& h) { h.OnSelect(e); });
  selecting_ = false;
}

// Touches use their finger id; the mouse buttons are -1 left, -2 right and -3 middle. An entry is
// kept after release and reused for the same id, so the last press and its time are still there to
// count a double tap.
EventSystem::Pointer& EventSystem::GetPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.data.pointerId == id) return p;
  pointers_.emplace_back();
  Pointer& p = pointers_.back();
  p.data.pointerId = id;
  p.is_mouse = id < 0;
  p.data.button = id == -2   ? InputButton::Right
                  : id == -3 ? InputButton::Middle
                             : InputButton::Left;
  return p;
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
  // While the mouse stands in for touches, finger 0 maps to -1 and finger 1 to -2, so code that
  // asks by finger id finds the mouse pointers.
  if (mouse_is_touches_ && (id == 0 || id == 1)) id = -1 - id;
  for (const Pointer& p : pointers_)
    if (p.data.pointerId == id) return &p;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  const Pointer* p = FindPointer(pointer_id);
  return p && p->live && p->data.pointerCurrentRaycast.gameObject != nullptr;
}

// Narrower than IsPointerOverGameObject: the hit must also have come from the canvases' own
// raycaster, not from another registered one.
bool EventSystem::IsPointerOverControl(int pointer_id) const {
  const Pointer* p = FindPointer(pointer_id);
  return p && p->live && p->ui_hit && p->data.pointerCurrentRaycast.gameObject != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointer_id) const {
  const Pointer* p = FindPointer(pointer_id);
  return p && p->live ? &p->data : nullptr;
}

// Does not clear `out` first; a caller that reuses the vector has to empty it.
void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
  for (PointerRaycaster* r : engine_.GetService<RaycasterRegistry>().raycasters())
    r->Raycast(screen, out);
}

// The registry's order is the priority: the first raycaster with any hit decides, and later ones
// are not asked. hits_ is a shared buffer, hence the clear for each raycaster.
void EventSystem::RaycastFirst(Vector2 pos, RaycastResult& out, bool& ui_hit) {
  UiService* ui = engine_.FindService<UiService>();
  const PointerRaycaster* canvas_raycaster = ui ? ui->raycaster() : nullptr;
  for (PointerRaycaster* r : engine_.GetService<RaycasterRegistry>().raycasters()) {
    hits_.clear();
    r->Raycast(pos, hits_);
    if (!hits_.empty()) {
      out = hits_.front();
      ui_hit = r == canvas_raycaster;
      return;
    }
  }
  out = {};
  ui_hit = false;
}

void EventSystem::SubmitText(const std::string& utf8) {
  typed_ += utf8;
  text_input_seen_ = true;
}

// Hands the frame's text out once; a second call in the same frame gets an empty string.
std::string EventSystem::TakeTypedText() {
  std::string out;
  out.swap(frame_text_);
  return out;
}

void EventSystem::Process() {
  // Text submitted since the last frame becomes this frame's text, and what nobody took is
  // dropped. This comes before the enabled_ test, so text still moves on while the system is off.
  frame_text_.clear();
  frame_text_.swap(typed_);
  if (!enabled_) return;
  processing_ = true;
  const InputState& in = engine_.input();
  const std::vector<Touch>& touches = in.touches();
  Vector2 mouse = in.mousePosition();
  bool mouse_touch = in.touchesFromMouse();
  mouse_is_touches_ = in.mouseDrivesTouch && (touches.empty() || mouse_touch);
  // Touches made from the mouse go through the mouse branch, so one press is not handled twice.
  // Real touches take over from the mouse entirely.
  bool use_touches = !touches.empty() && !mouse_touch;

  for (Pointer& p : pointers_) p.seen = false;
  if (use_touches) {
    for (size_t i = 0; i < touches.size() && enabled_; ++i) {
      const Touch& t = touches[i];
      Pointer& p = GetPointer(t.fingerId);
      bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      bool pressed = !ended && !p.down;  // Began, or a touch first seen while held
      p.seen = true;
      ProcessPointer(p, t.position, pressed, ended, true, nullptr, false);
    }
  } else {
    RaycastResult hit;
    bool ui_hit = false;
    // The three buttons share one position, so one raycast serves them all.
    RaycastFirst(mouse, hit, ui_hit);
    for (int b = 0; b < 3 && enabled_; ++b) {
      Pointer& p = GetPointer(-1 - b);
      p.seen = true;
      bool pressed = in.GetMouseButtonDown(b) && !p.down;
      // The second test covers a button that is no longer held although its up was not seen while
      // p.down was set. A button that goes down and up within one frame is pressed now and
      // released on the next.
      bool released = p.down && (in.GetMouseButtonUp(b) || !in.GetMouseButton(b));
      // Only the left button drives hover; otherwise enter and exit would be sent once for each
      // button.
      ProcessPointer(p, mouse, pressed, released, b == 0, &hit, ui_hit);
      if (b == 0 && enabled_) {
        Vector2 scroll = in.mouseScrollDelta();
        p.data.scrollDelta = scroll;
        if (scroll.SqrMagnitude() > 0)
          ExecuteHierarchy<IScrollHandler>(hit.gameObject, ET::Scroll,
                                           [&](IScrollHandler& h) { h.OnScroll(p.data); });
      }
    }
  }
  // Pointers not seen this frame: a touch that vanished without ending is
  // released; the others are no longer over anything.
  for (size_t i = 0; i < pointers_.size() && enabled_; ++i) {
    Pointer& p = pointers_[i];
    if (p.seen) continue;
    // No click is allowed, since nobody knows where the lost touch ended.
    if (p.down) Release(p, nullptr, false);
    // A mouse pointer set aside by real touches keeps its hovered objects; clearing `live` is
    // enough to take it out of the queries.
    if (!p.is_mouse) UpdateHover(p.data, nullptr);
    p.live = false;
  }
  processing_ = false;
  // Carries out the release that SetEnabled put off, now that no loop is working on a pointer.
  if (release_pending_) ReleaseAll();
}

void EventSystem::ProcessPointer(Pointer& p, Vector2 pos, bool pressed, bool released, bool hover,
                                 const RaycastResult* shared_hit, bool shared_ui) {
  PointerEventData& d = p.data;
  d.used = false;
  // Must be worked out before the position is overwritten. It is zero on a press or a first
  // sighting: a finger lifted at (100, 100) and put down at (900, 400) has not moved by (800,
  // 300).
  d.delta = (pressed || !p.live) ? Vector2{} : pos - d.position;
  d.position = pos;
  if (shared_hit) {
    d.pointerCurrentRaycast = *shared_hit;
    p.ui_hit = shared_ui;
  } else {
    RaycastFirst(pos, d.pointerCurrentRaycast, p.ui_hit);
  }
  p.live = true;
  // press_hit becomes null when the pressed object is destroyed, and the plain pointer in the
  // raycast result has to be cleared with it.
  if (!p.press_hit) d.pointerPressRaycast.gameObject = nullptr;
  // Held as a Ref because a hover handler below may destroy the object before the press uses it.
  Ref<GameObject> over(d.pointerCurrentRaycast.gameObject);

  if (hover) UpdateHover(d, over.get());

  if (pressed) {
    p.down = true;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Set anew for each press, so a handler that switches it off to start dragging at once affects
    // only the current press.
    d.useDragThreshold = true;
    d.pressPosition = pos;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    p.press_hit = over;
    // A press elsewhere than on the selected object's handler clears the selection.
    if (GetEventHandler<ISelectHandler>(over.get(), ET::Select) != selected_.get())
      SetSelectedGameObject(nullptr);
    // The nearest object upwards that takes pointer-down becomes the pressed one. If there is
    // none, the nearest click handler does, so an object that handles only clicks can still be
    // clicked.
    GameObject* pressed_go = ExecuteHierarchy<IPointerDownHandler>(
        over.get(), ET::PointerDown, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed_go)
      pressed_go = GetEventHandler<IPointerClickHandler>(over.get(), ET::PointerClick);
    double now = engine_.time().unscaledTime;
    // Counts from press to press on the same object. With doubleClickTime at 0.3, presses at 10.0
    // and 10.2 count 1 and 2, and one at 10.6 starts again at 1.
    if (pressed_go && pressed_go == d.lastPress.get() && now - d.clickTime < doubleClickTime)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed_go;
    d.rawPointerPress = over.get();
    // Looked up once and kept until release, so the drag stays with this object wherever the
    // pointer goes. It can differ from the pressed object, as with a list that scrolls under its
    // buttons.
    d.pointerDrag = GetEventHandler<IDragHandler>(over.get(), ET::Drag);
    if (GameObject* drag = d.pointerDrag.get())
      Execute<IInitializePotentialDragHandler>(
          drag, ET::InitializePotentialDrag,
          [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
  // A handler above may have disabled the system; the release is then left to ReleaseAll.
  if (p.down && enabled_) ProcessDrag(d);
  if (released && p.down && enabled_) Release(p, over.get(), true);
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    float t = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and just starts the drag.
    bool start = !d.useDragThreshold || (d.position - d.pressPosition).SqrMagnitude() >= t * t;
    if (!start) return;
    Execute<IBeginDragHandler>(d.pointerDrag.get(), ET::BeginDrag,
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // From here on the release can no longer count as a click, even on the same object.
    d.eligibleForClick = false;
    // The pressed object, when it is not the dragged one, is let go without a click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
      Execute<IPointerUpHandler>(d.pointerPress.get(), ET::PointerUp,
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // pointerDrag is tested again because OnBeginDrag may have destroyed it.
  if (d.dragging && d.IsPointerMoving() && d.pointerDrag)
    Execute<IDragHandler>(d.pointerDrag.get(), ET::Drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends pointer-up, then a click or a drop, then end-drag. The drop comes before the drag fields
// are cleared, so its handler can still read pointerDrag to learn what was dropped.
void EventSystem::Release(Pointer& p, GameObject* over, bool allow_click) {
  PointerEventData& d = p.data;
  p.down = false;
  Ref<GameObject> press = d.pointerPress;
  Ref<GameObject> over_ref(over);
  Execute<IPointerUpHandler>(press.get(), ET::PointerUp,
                             [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* click_handler =
      GetEventHandler<IPointerClickHandler>(over_ref.get(), ET::PointerClick);
  // The click handler found under the pointer now must be the object pressed earlier: pressing one
  // button and letting go over another clicks neither.
  if (allow_click && press && press.get() == click_handler && d.eligibleForClick) {
    Execute<IPointerClickHandler>(press.get(), ET::PointerClick,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  } else if (d.pointerDrag && d.dragging && over_ref) {
    ExecuteHierarchy<IDropHandler>(over_ref.get(), ET::Drop, [&](IDropHandler& h) { h.OnDrop(d); });
  }
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (press) d.lastPress = press;
  if (d.pointerDrag && d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag.get(), ET::EndDrag,
                             [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
  p.press_hit = nullptr;
  // A lifted finger is over nothing, while the mouse stays where it is and keeps its hover.
  if (!p.is_mouse) UpdateHover(d, nullptr);
}

// Compares the old chain of object and parents with the new one and tells only those that differ.
// Moving between two buttons in one panel sends exit to the first and enter to the second, and
// nothing to the panel.
void EventSystem::UpdateHover(PointerEventData& d, GameObject* over) {
  bool stale = false;
  for (auto& h : d.hovered) stale = stale || !h;
  // Skips the work when nothing changed. A destroyed object in the chain forces a rebuild. With
  // nothing under the pointer, the chain must also be empty, since a destroyed pointerEnter reads
  // as null too and its parents still need their exit.
  if (over == d.pointerEnter.get() && !stale && (over != nullptr || d.hovered.empty())) return;
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = over ? &over->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(&t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
    return std::any_of(list.begin(), list.end(),
                       [g](const Ref<GameObject>& r) { return r.get() == g; });
  };
  std::vector<Ref<GameObject>> old;
  // Handlers called below see `hovered` empty; the new chain is stored only after the last enter
  // event.
  old.swap(d.hovered);
  for (auto& h : old)
    if (GameObject* g = h.get(); g && !contains(chain, g))
      Execute<IPointerExitHandler>(g, ET::PointerExit,
                                   [&](IPointerExitHandler& e) { e.OnPointerExit(d); });
  d.pointerEnter = over;
  for (auto& c : chain)
    if (GameObject* g = c.get(); g && !contains(old, g))
      Execute<IPointerEnterHandler>(g, ET::PointerEnter,
                                    [&](IPointerEnterHandler& e) { e.OnPointerEnter(d); });
  d.hovered = std::move(chain);
}

}  // namespace engine
