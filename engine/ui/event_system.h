#pragma once
// The event system: each frame (PreUpdate) it reads the pointers (every touch,
// or the mouse when there is no touch), raycasts through the registered
// raycasters and delivers pointer events to handler components.
//
// Delivery: an event goes to the first object, from the hit object up through
// its parents, that has an active component implementing the handler; every
// such component on that object receives it. Enter and exit go to each object
// of the hovered chain that is entered or left.
//
// Order of one tap: down, up, click. Of a drag past the threshold: down,
// initialize potential drag, begin drag, drag (every moving frame), up, drop
// (on the object under the release), end drag; no click follows a drag.
//
// Pointer ids: touches by finger id; the mouse buttons -1 (left), -2 (right),
// -3 (middle). Touches that the mouse drives (InputState::mouseDrivesTouch:
// touch 0 from the left button, touch 1 from the right) are handled as the
// mouse, and pointer ids 0 and 1 then also answer for -1 and -2.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/ui_event.h"

namespace engine {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
 public:
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;  // screen pixels
  Vector2 delta;     // since last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object the pointer is over
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object under the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;           // the object that takes drags
  std::vector<Ref<GameObject>> hovered;  // the entered chain, child first
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

// Handler interfaces; a component implements the ones it answers.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData&) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData&) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData&) = 0;
};

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  Select,
  Deselect,
  Count
};

// A component that implements handler interfaces but answers only some kinds
// lets the others pass on to its parents.
class IEventFilter {
 public:
  virtual ~IEventFilter() = default;
  virtual bool HandlesEvent(EventTriggerType type) const = 0;
};

// Authored pointer events on an object: a scene recipe binds handlers to the
// kinds it needs; the other kinds pass on to the parents.
class EventTrigger : public Behaviour,
                     public IEventFilter,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
 public:
  using TriggerEvent = AuthoredEvent<BaseEventData&>;
  // The event of one kind (made on first use).
  TriggerEvent& On(EventTriggerType type);
  // Binds an authored handler.
  void AddTrigger(EventTriggerType type, TriggerEvent::Listener fn, std::string method = {});
  bool HandlesEvent(EventTriggerType type) const override;

  void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Raise(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Raise(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }
  void OnSelect(BaseEventData& e) override { Raise(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Raise(EventTriggerType::Deselect, e); }

 private:
  void Raise(EventTriggerType type, BaseEventData& e);
  std::unique_ptr<TriggerEvent> events_[static_cast<int>(EventTriggerType::Count)];
};

// Finding and calling handlers.
namespace execute_events {
// Whether a component takes events now (active, enabled, and wanting the kind).
bool Accepts(Component& c, EventTriggerType type);

template <typename H>
bool HasHandler(GameObject& go, EventTriggerType type) {
  if (!go.activeInHierarchy()) return false;
  for (auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && Accepts(*c, type)) return true;
  return false;
}
// The first object from `go` up through its parents with a handler of H.
template <typename H>
GameObject* GetEventHandler(GameObject* go, EventTriggerType type) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject(), type)) return &t->gameObject();
  return nullptr;
}
// Calls every handler of H on `go`; returns whether there was one.
template <typename H, typename F>
bool Execute(GameObject* go, EventTriggerType type, F&& call) {
  if (!go || !go->activeInHierarchy()) return false;
  Ref<GameObject> keep(go);
  bool any = false;
  // By index: a handler may add components to the object.
  for (size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    H* h = dynamic_cast<H*>(c);
    if (!h || !Accepts(*c, type)) continue;
    any = true;
    call(*h);
  }
  return any;
}
// Execute on the first handler object up the hierarchy; returns that object.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, EventTriggerType type, F&& call) {
  GameObject* target = GetEventHandler<H>(go, type);
  if (target) Execute<H>(target, type, call);
  return target;
}
}  // namespace execute_events

class EventSystem : public Service {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  // The event system of the current engine (made, with the UI service, on first use).
  static EventSystem& current();
  static EventSystem& Of(Engine& engine);

  // When off, no pointer events are delivered at all (pointers held at the
  // moment are released: up, end drag and exit, without clicks).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // Movement in pixels from the press before a drag begins.
  int pixelDragThreshold = 10;
  // Presses of the same object within this time count up clickCount.
  double doubleClickTime = 0.3;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  // Whether the pointer is over an object any raycaster hits (-1: the mouse).
  bool IsPointerOverGameObject(int pointer_id = -1) const;
  // The same, counting only UI graphics on canvases.
  bool IsPointerOverControl(int pointer_id = -1) const;
  // The pointer's data, or null when the pointer is not down or known.
  const PointerEventData* GetPointerData(int pointer_id) const;

  // Every hit under a screen point, through every raycaster, front first.
  void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out);

  // Text typed this frame (from the window's text input); it goes to the
  // selected input field. Once the backend gives text, keys no longer type.
  void SubmitText(const std::string& utf8);
  std::string TakeTypedText();
  bool hasTextInput() const { return text_input_seen_; }

  // One frame of pointer processing (the PreUpdate hook runs it).
  void Process();

  Engine& engine() { return engine_; }

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;  // pressed and not yet released
    bool live = false;  // processed this frame (or released this frame)
    bool seen = false;
    bool is_mouse = false;
    bool ui_hit = false;        // the current hit is a canvas graphic
    Ref<GameObject> press_hit;  // keeps pointerPressRaycast's object checked
  };
  Pointer& GetPointer(int id);
  const Pointer* FindPointer(int id) const;
  void ProcessPointer(Pointer& p, Vector2 pos, bool pressed, bool released, bool hover,
                      const RaycastResult* shared_hit, bool shared_ui);
  void ReleaseAll();
  void UpdateHover(PointerEventData& data, GameObject* over);
  void ProcessDrag(PointerEventData& data);
  void Release(Pointer& p, GameObject* over, bool allow_click);
  void RaycastFirst(Vector2 pos, RaycastResult& out, bool& ui_hit);

  Engine& engine_;
  bool enabled_ = true;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::vector<Pointer> pointers_;
  std::vector<RaycastResult> hits_;
  std::string typed_, frame_text_;
  bool text_input_seen_ = false;
  bool processing_ = false, release_pending_ = false;
  bool mouse_is_touches_ = false;
  int hook_ = 0;
};

}  // namespace engine
