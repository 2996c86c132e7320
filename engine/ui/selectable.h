#pragma once
// Controls: the selectable base (interactable, state transitions), button,
// toggle and toggle group, slider, radial slider and scrollbar.
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class Transition { None, ColorTint, SpriteSwap, Animation };

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // kept for authoring; tints change at once
};

struct SpriteState {
  SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
};

class Selectable : public UiBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  AnimationTriggers animationTriggers;

  // The graphic the transition tints (or swaps the sprite of).
  Graphic* targetGraphic() const { return target_graphic_.get(); }
  void SetTargetGraphic(Graphic* g);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag and the canvas groups above it.
  bool IsInteractable() const;

  SelectionState currentSelectionState() const;
  // The same, given whether the canvas groups above allow interaction.
  SelectionState SelectionStateFor(bool groups_interactable) const;
  // The tint and sprite of the current state (for the target graphic).
  Color currentTint() const { return TintFor(CanvasGroup::Resolve(gameObject()).interactable); }
  Color TintFor(bool groups_interactable) const;
  SpritePtr currentSprite(const SpritePtr& normal) const;
  // The animation trigger of the current state, and an event raised with the
  // trigger name when the state changes (an animator binds to it).
  const std::string& currentTrigger() const;
  Event<const std::string&> animationTriggerRaised;

  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  void Select();

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void StateChanged();
  bool has_selection_ = false;

 private:
  Ref<Graphic> target_graphic_;
  bool interactable_ = true;
  bool pointer_inside_ = false, pointer_down_ = false;
  SelectionState last_state_ = SelectionState::Normal;
  bool last_state_known_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  AuthoredEvent<> onClick;
  // Clicks as a pointer click would (when active and interactable).
  bool Press();
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  AuthoredEvent<bool> onValueChanged;
  // Shown while on (its alpha is faded to 0 when off).
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool is_on_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public UiBehaviour {
 public:
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool notify);
  bool CanTurnOff(const Toggle* t) const;
  std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  AuthoredEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  bool draggable = true;  // off: only code sets the value
  // Parts moved to show the value (optional).
  RectTransform* fillRect() const { return fill_rect_.get(); }
  RectTransform* handleRect() const { return handle_rect_.get(); }
  void SetFillRect(RectTransform* r) {
    fill_rect_ = r;
    UpdateVisuals();
  }
  void SetHandleRect(RectTransform* r) {
    handle_rect_ = r;
    UpdateVisuals();
  }

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnEnable() override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& e);
  void UpdateVisuals();
  bool CanDrag(const PointerEventData& e) const;
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Ref<RectTransform> fill_rect_, handle_rect_;
};

// A slider whose value follows the angle of the pointer around the centre of
// its rect: the minimum at `startAngle` (degrees, 90 = up), growing clockwise
// (or counter-clockwise) to the maximum after a full turn. A drag does not
// wrap past the ends. The range is 0 to 1 unless set.
class RadialSlider : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
 public:
  AuthoredEvent<float> onValueChanged;
  float startAngle = 90;
  bool clockwise = true;
  // The filled image showing the value (its fill amount follows), optional.
  Image* fillImage() const { return fill_image_.get(); }
  void SetFillImage(Image* img) {
    fill_image_ = img;
    UpdateVisuals();
  }
  // A handle moved around the centre at `handleRadius` (optional).
  RectTransform* handleRect() const { return handle_rect_.get(); }
  void SetHandleRect(RectTransform* r) {
    handle_rect_ = r;
    UpdateVisuals();
  }
  float handleRadius = 0;

  // The range; the value is kept inside it (a change of range that moves the
  // value notifies). Min above max works as the swapped range.
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a share of the turn, 0 at the minimum and 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  // The value for a screen point (without wrapping logic).
  float ValueAt(Vector2 screen) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void Follow(const PointerEventData& e, bool first);
  // The share of the turn at a screen point (the current share off the rect).
  float TurnAt(Vector2 screen) const;
  float min_ = 0, max_ = 1, value_ = 0;
  Ref<Image> fill_image_;
  Ref<RectTransform> handle_rect_;
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  AuthoredEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  int numberOfSteps = 0;  // 0: continuous
  RectTransform* handleRect() const { return handle_rect_.get(); }
  void SetHandleRect(RectTransform* r) {
    handle_rect_ = r;
    UpdateVisuals();
  }

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& e);
  float value_ = 0, size_ = 0.2f;
  float grab_offset_ = 0;  // where on the handle the pointer took it (normalized)
  Ref<RectTransform> handle_rect_;
};

}  // namespace engine
