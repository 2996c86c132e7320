#pragma once
// Canvases, canvas groups, rect masks and rect helpers.
//
// A screen-space canvas lays its root RectTransform over the screen: the root
// is sized to the screen divided by the scale factor and scaled back up, so
// the world coordinates of everything on it are screen pixels (origin
// bottom-left, y up). By default the canvas scales to a 1080 x 1920 reference
// by width; a screen wider than the reference shape is fitted by height
// instead, with the canvas centred and bars left and right (letterbox).
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// What kind of UI component a UiBehaviour is (found with one cast per
// component when the canvases are walked).
enum class UiKind { Other, Canvas, Graphic, CanvasGroup, RectMask, LayoutGroup, SizeFitter };

class UiBehaviour : public Behaviour {
 public:
  virtual UiKind uiKind() const { return UiKind::Other; }
  RectTransform* rectTransform() const { return gameObject().rectTransform(); }
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::Canvas; }

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;          // higher draws in front and is hit first
  bool overrideSorting = false;  // a nested canvas with its own sorting order
  // Scaling (screen-space root canvases).
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;   // 0: match width, 1: match height (log blend between)
  bool letterbox = true;          // keep the reference shape whole when matching one side
  float constantScaleFactor = 1;  // ConstantPixelSize
  float referencePixelsPerUnit = 100;
  // World-space (and camera-space) canvases: the camera ray through a screen
  // point, for raycasts. Unset: a world-space canvas is never hit.
  std::function<bool(Vector2 screen, Ray& ray)> screenPointToRay;

  // The scale from canvas units to screen pixels (1 for world-space canvases).
  float scaleFactor() const { return scale_; }
  // The screen pixels the canvas covers.
  Rect screenRect() const { return screen_rect_; }
  bool isRootCanvas() const;
  // The canvas that sorts this one: itself when root or overriding.
  const Canvas& sortingCanvas() const;
  int effectiveSortingOrder() const { return sortingCanvas().sortingOrder; }
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

  // Resizes the root to the screen (done every frame and on enable).
  void Refresh(int screen_width, int screen_height);
  // The scale factor and covered rect for a screen size (pure; for tests and tools).
  void ComputeScale(int screen_width, int screen_height, float& scale, Rect& covered,
                    Vector2& canvas_size) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scale_ = 1;
  Rect screen_rect_{};
};

// Alpha, interactability and raycast blocking for a subtree. Groups multiply
// down the hierarchy until a group that ignores its parents.
class CanvasGroup : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::CanvasGroup; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined state of every active group on the object and its parents.
  static State Resolve(const GameObject& go);
  // Folds one group into a state gathered from the parents.
  static State Apply(const State& parents, const CanvasGroup& group);
};

// Clips the graphics below it to its rect (a scroll view's viewport): they are
// drawn only inside it and can be hit only inside it.
class RectMask : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::RectMask; }
};

// Rect helpers for screen-space points (pixels, origin bottom-left).
namespace rect_utility {
// A screen point into the rect's local space (relative to its pivot); false
// when the point cannot be mapped (a world-space canvas without a camera).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local);
// Whether the screen point lies inside the rect.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
// The rect's corners on the screen (screen-space canvases): bl, tl, tr, br.
void ScreenCorners(const RectTransform& rect, Vector2 out[4]);
// A screen point into world space on a screen-space canvas (pixels).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, Vector3& world);
}  // namespace rect_utility

}  // namespace engine
