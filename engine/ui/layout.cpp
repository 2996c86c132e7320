/*
 * Measures rects and arranges the children of layout groups. The utility functions answer minimum,
 * preferred and flexible size for an axis, 0 for width and 1 for height; a group's preferred size
 * is built from its children's, so measuring recurses down nested groups. SetLayout then places
 * the children from the group's current rect, and a fitter resizes its own rect to its measured
 * size. A nested group uses its new size only if its parent was laid out before it.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace layout_utility {
namespace {
// The first enabled element decides; disabled ones are passed over, so a later one can take
// effect.
LayoutElement* ElementOf(const RectTransform& rect) {
  for (auto& c : rect.gameObject().components())
    if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && e->enabled()) return e;
  return nullptr;
}
LayoutGroup* GroupOf(const RectTransform& rect) {
  for (auto& c : rect.gameObject().components())
    if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled()) return g;
  return nullptr;
}
Graphic* GraphicOf(const RectTransform& rect) {
  for (auto& c : rect.gameObject().components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) return g;
  return nullptr;
}
// The size a rect has without a LayoutElement's say. A group comes before a graphic, so a panel
// with a background image is measured by its children and not by its sprite.
float Own(const RectTransform& rect, int axis) {
  if (LayoutGroup* g = GroupOf(rect)) return g->PreferredSize(axis);
  if (Graphic* g = GraphicOf(rect)) {
    // Texts and sprites know their size; other graphics keep the rect's.
    if (dynamic_cast<Text*>(g))
      return axis == 0 ? static_cast<Text*>(g)->preferredWidth()
                       : static_cast<Text*>(g)->preferredHeight();
    // The axis acts as a switch: for axis 1 the width term is multiplied by 0 and only the height
    // remains. An image with no sprite falls through to the rect's size.
    if (auto* img = dynamic_cast<Image*>(g); img && img->activeSprite())
      return img->preferredSize().x * (1 - axis) + img->preferredSize().y * axis;
  }
  Rect r = rect.rect();
  return axis == 0 ? r.width : r.height;
}
}  // namespace

float MinSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    // A negative value counts as unset, which lets 0 be given as a real value.
    if (v >= 0) return v;
  }
  return 0;
}

float PreferredSize(const RectTransform& rect, int axis) {
  float min = MinSize(rect, axis);
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // A set preference replaces the measured size but cannot go below the minimum: preferred 40
    // with minimum 60 gives 60.
    if (v >= 0) return std::max(v, min);
  }
  return std::max(Own(rect, axis), min);
}

float FlexibleSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}
}  // namespace layout_utility

// ---- LayoutGroup ---------------------------------------------------------------

void LayoutGroup::OnEnable() { UiService::Of(gameObject().engine()).AddLayoutUser(1); }
void LayoutGroup::OnDisable() {
  // Takes back the count added in OnEnable, so the two must stay paired. The service is looked up
  // without being required, since it may be absent at shutdown.
  if (auto* s = gameObject().engine().FindService<UiService>()) s->AddLayoutUser(-1);
}
void ContentSizeFitter::OnEnable() { UiService::Of(gameObject().engine()).AddLayoutUser(1); }
void ContentSizeFitter::OnDisable() {
  if (auto* s = gameObject().engine().FindService<UiService>()) s->AddLayoutUser(-1);
}

// Collects the active rect children in hierarchy order. A single enabled element with ignoreLayout
// is enough to leave a child out, even when it is not the first element on that child.
void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
  out.clear();
  for (Transform* t : transform().children()) {
    if (!t->is_rect() || !t->gameObject().activeSelf()) continue;
    bool ignore = false;
    for (auto& c : t->gameObject().components())
      if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && e->enabled() && e->ignoreLayout)
        ignore = true;
    if (!ignore) out.push_back(static_cast<RectTransform*>(t));
  }
}

// Takes x and y as distances right and down from the parent's top-left corner. Both anchors sit on
// that corner, so the size delta is the size itself. With a centred pivot, x 10, y 20, w 100 and h
// 40 give the anchored position (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
  Vector2 pivot = child.pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta({w, h});
  child.SetAnchoredPosition({x + w * pivot.x, -y - h * (1 - pivot.y)});
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // The value is read as a cell in a grid of three by three: 5 is column 2, row 1, which gives 1
  // across and 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;  // rows: upper, middle, lower
}

// ---- Horizontal and vertical ------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  std::vector<RectTransform*> kids;
  Children(kids);
  int main = vertical_ ? 1 : 0;
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float total = 0;
  for (RectTransform* k : kids) {
    bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    float s = controlled ? layout_utility::PreferredSize(*k, axis)
                         : (axis == 0 ? k->rect().width : k->rect().height);
    // Sizes add up along the main axis, while across it the largest child counts. Children of 50,
    // 30 and 20 with spacing 10 and padding 8 need 128 along the main axis.
    total = axis == main ? total + s : std::max(total, s);
  }
  if (axis == main && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  return total + pad;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  RectTransform* self = rectTransform();
  if (!self) return;
  std::vector<RectTransform*> kids;
  Children(kids);
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  if (kids.empty()) return;
  Rect r = self->rect();
  int main = vertical_ ? 1 : 0, cross = 1 - main;
  float inner[2] = {r.width - padding.horizontal(), r.height - padding.vertical()};
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  size_t n = kids.size();

  // Sizes along the main axis.
  std::vector<float> size(n), slot(n);
  float min_total = 0, pref_total = 0, flex_total = 0;
  std::vector<float> mins(n), prefs(n), flexes(n);
  for (size_t i = 0; i < n; ++i) {
    RectTransform& k = *kids[i];
    if (control[main]) {
      mins[i] = layout_utility::MinSize(k, main);
      prefs[i] = layout_utility::PreferredSize(k, main);
    } else {
      // Minimum equals preferred here, so a child whose size is not controlled has nothing to give
      // up.
      mins[i] = prefs[i] = main == 0 ? k.rect().width : k.rect().height;
    }
    flexes[i] = layout_utility::FlexibleSize(k, main);
    // Forced expansion gives a child at least one share of the spare space; a larger flexible
    // value still counts in full.
    if (expand[main]) flexes[i] = std::max(flexes[i], 1.f);
    min_total += mins[i];
    pref_total += prefs[i];
    flex_total += flexes[i];
  }
  float available = inner[main] - spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    float s = prefs[i];
    if (control[main] && available < pref_total) {
      // Children shrink from preferred towards minimum by a common fraction. Minimums 20 and 40,
      // preferences 100 and 80 and 120 available give t = 0.5, so both become 60. Below the
      // minimum total t is 0, and the children overflow at their minimums.
      float t = pref_total > min_total
                    ? mathf::Clamp01((available - min_total) / (pref_total - min_total))
                    : 0;
      s = mins[i] + (prefs[i] - mins[i]) * t;
    }
    slot[i] = s;
    // Spare space is split by flexible share: 100 left over with shares 1 and 3 adds 25 and 75.
    if (available > pref_total && flex_total > 0)
      slot[i] += (available - pref_total) * flexes[i] / flex_total;
    // An uncontrolled child keeps its own size; only its slot grows.
    size[i] = control[main] ? slot[i] : s;
  }
  float used = spacing * static_cast<float>(n - 1);
  for (float s : slot) used += s;

  // Along the main axis: the block is aligned when it does not fill the space.
  float align_main = AlignmentOnAxis(main), align_cross = AlignmentOnAxis(cross);
  float pos = (main == 0 ? padding.left : padding.top) + (inner[main] - used) * align_main;
  for (size_t i = 0; i < n; ++i) {
    RectTransform& k = *kids[i];
    float cs;
    if (control[cross]) {
      float pref = layout_utility::PreferredSize(k, cross);
      // Without expansion the child gets its preferred size, capped at the inner space, unless a
      // flexible size above 0 makes it fill that space.
      cs = expand[cross] ? inner[cross] : std::min(pref, inner[cross]);
      if (!expand[cross] && layout_utility::FlexibleSize(k, cross) > 0) cs = inner[cross];
    } else {
      cs = cross == 0 ? k.rect().width : k.rect().height;
    }
    float cpos = (cross == 0 ? padding.left : padding.top) + (inner[cross] - cs) * align_cross;
    // A child smaller than its slot sits in it by the alignment.
    float mpos = pos + (slot[i] - size[i]) * align_main;
    if (main == 0)
      Place(k, mpos, cpos, size[i], cs);
    else
      Place(k, cpos, mpos, cs, size[i]);
    // Advances by the slot and not the child's size, so the spare space around a smaller child is
    // kept.
    pos += slot[i] + spacing;
  }
}

// ---- Grid ------------------------------------------------------------------------

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
  columns = rows = 1;
  if (count <= 0) return;
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::min(k, count);
    // Rounds up, so a part-filled line still counts: 7 children in 3 columns need 3 rows.
    rows = (count + k - 1) / k;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::min(k, count);
    columns = (count + k - 1) / k;
  } else {
    RectTransform* self = rectTransform();
    float width = self ? self->rect().width - padding.horizontal() : 0;
    // A row has one gap fewer than it has cells, so one spacing is added to the width before
    // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant
    // absorbs rounding just under a whole number.
    int fit =
        cellSize.x + spacing.x > 0
            ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
            : count;
    // At least one column remains even when a cell is wider than the group.
    columns = std::clamp(fit, 1, count);
    rows = (count + columns - 1) / columns;
  }
  // Filling down columns replaces the shape found above: the height now fixes the rows, and the
  // columns follow from the count.
  if (startAxis == Axis::Vertical && constraint == Constraint::Flexible) {
    RectTransform* self = rectTransform();
    float height = self ? self->rect().height - padding.vertical() : 0;
    int fit =
        cellSize.y + spacing.y > 0
            ? static_cast<int>(std::floor((height + spacing.y + 0.001f) / (cellSize.y + spacing.y)))
            : count;
    rows = std::clamp(fit, 1, count);
    columns = (count + rows - 1) / rows;
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  std::vector<RectTransform*> kids;
  Children(kids);
  int n = static_cast<int>(kids.size());
  int cols, rows;
  // The flexible width is measured from a nearly square grid, so it does not depend on the current
  // rect. Five children give 3 columns and 2 rows.
  if (constraint == Constraint::Flexible && axis == 0) {
    cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    rows = n > 0 ? (n + cols - 1) / cols : 0;
  } else {
    GridShape(n, cols, rows);
  }
  // GridShape reports one by one for no children; resetting both leaves just the padding.
  if (n == 0) cols = rows = 0;
  if (axis == 0)
    return padding.horizontal() + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  return padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  RectTransform* self = rectTransform();
  if (!self) return;
  std::vector<RectTransform*> kids;
  Children(kids);
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols, rows;
  GridShape(n, cols, rows);
  Rect r = self->rect();
  // The block of cells is aligned as a whole, so a part-filled last line does not shift on its
  // own.
  float block_w = cols * cellSize.x + (cols - 1) * spacing.x;
  float block_h = rows * cellSize.y + (rows - 1) * spacing.y;
  float x0 = padding.left + (r.width - padding.horizontal() - block_w) * AlignmentOnAxis(0);
  float y0 = padding.top + (r.height - padding.vertical() - block_h) * AlignmentOnAxis(1);
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = i % cols;
      row = i / cols;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // Mirroring the index makes the fill start from the opposite side: with 3 columns, column 0
    // becomes 2.
    if (right) col = cols - 1 - col;
    if (lower) row = rows - 1 - row;
    Place(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

// ---- ContentSizeFitter -------------------------------------------------------------

void ContentSizeFitter::Fit() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  FitMode modes[2] = {horizontalFit, verticalFit};
  // Width is fitted before height because a wrapped text's preferred height depends on the width
  // just set.
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    float want = modes[axis] == FitMode::MinSize ? layout_utility::MinSize(*rt, axis)
                                                 : layout_utility::PreferredSize(*rt, axis);
    // Read afresh for this axis, after any change made for the previous one.
    Rect r = rt->rect();
    Vector2 sd = rt->sizeDelta();
    // If the anchors supply 200 and the delta 20, the current size is 220; wanting 150 moves the
    // delta to -50.
    float current = axis == 0 ? r.width : r.height;
    // The part of the size that comes from the anchors stays; the delta makes up the rest.
    if (axis == 0)
      sd.x += want - current;
    else
      sd.y += want - current;
    rt->SetSizeDelta(sd);
  }
}

}  // namespace engine
