#pragma once
// Layout groups place their active children in a row, a column or a grid;
// a content size fitter sizes its rect to what its layout asks for. The UI
// service applies them every frame (before the event system), first sizes
// bottom-up (fitters), then positions top-down (groups). Driven children get
// top-left anchors (0, 1); their pivots are kept.
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Per-child layout sizes; a negative value means "not set".
class LayoutElement : public UiBehaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::LayoutGroup; }
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  virtual void SetLayout() = 0;
  // The size this group asks for (axis 0: width, 1: height).
  virtual float PreferredSize(int axis) const = 0;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Active children taking part in layout, in sibling order.
  void Children(std::vector<RectTransform*>& out) const;
  // Puts a child at (x, y) from the parent's top-left (y grows down) with size (w, h).
  static void Place(RectTransform& child, float x, float y, float w, float h);
  // Alignment along an axis as 0 (start), 0.5 or 1 (end); axis 1 counts from the top.
  float AlignmentOnAxis(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  void SetLayout() override;
  float PreferredSize(int axis) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  float PreferredSize(int axis) const override;
  // Columns and rows for `count` children at the current width and height.
  void GridShape(int count, int& columns, int& rows) const;
};

class ContentSizeFitter : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::SizeFitter; }
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Sizes the rect now.
  void Fit();
  void OnEnable() override;
  void OnDisable() override;
};

namespace layout_utility {
// The sizes of a rect for layout (axis 0: width, 1: height): a LayoutElement's
// values first, then a layout group's or a graphic's own, else the rect's size.
float MinSize(const RectTransform& rect, int axis);
float PreferredSize(const RectTransform& rect, int axis);
float FlexibleSize(const RectTransform& rect, int axis);
// Applies every fitter and layout group under `root` now.
void ForceRebuild(RectTransform& root);
}  // namespace layout_utility

}  // namespace engine
