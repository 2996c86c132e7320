/*
 * Works out how canvases cover the screen, how canvas groups combine and where screen points meet
 * rects. A root canvas computes its scale and covered pixels and writes them into its own
 * RectTransform, while a nested one copies them from the nearest active canvas above it. The rect
 * helpers build on the result: a screen point becomes a ray, the ray is cut with the rect's plane,
 * and the crossing point is taken into the rect's local space.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_service.h"

namespace engine {

// ---- Canvas -----------------------------------------------------------------

bool Canvas::isRootCanvas() const {
  // Only active and enabled canvases above count, so disabling a parent canvas turns a nested one
  // into a root.
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* other = dynamic_cast<Canvas*>(c.get()); other && other->isActiveAndEnabled())
        return false;
  return true;
}

// Passes the question upwards until a canvas overrides sorting or has no active canvas above it.
// With A over B over C and no overrides, C sorts as A; if B overrides, C sorts as B.
const Canvas& Canvas::sortingCanvas() const {
  if (overrideSorting) return *this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* other = dynamic_cast<Canvas*>(c.get()); other && other->isActiveAndEnabled())
        return other->sortingCanvas();
  return *this;
}

void Canvas::ComputeScale(int screen_width, int screen_height, float& scale, Rect& covered,
                          Vector2& canvas_size) const {
  float w = static_cast<float>(screen_width), h = static_cast<float>(screen_height);
  Vector2 ref = referenceResolution;
  // Zero or negative sizes would break the divisions and logarithms below, so they give scale 1
  // and a covered rect clamped to zero or more.
  if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) {
    scale = 1;
    covered = {0, 0, std::max(w, 0.f), std::max(h, 0.f)};
    canvas_size = {covered.width, covered.height};
    return;
  }
  covered = {0, 0, w, h};
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    scale = constantScaleFactor > 0 ? constantScaleFactor : 1;
    canvas_size = {w / scale, h / scale};
    return;
  }
  float match = mathf::Clamp01(matchWidthOrHeight);
  float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
  // Blending the logarithms gives a geometric mean. A 2160 x 1920 screen on a 1080 x 1920
  // reference has lw = 1 and lh = 0, so a match of 0.5 gives a scale of about 1.41.
  scale = std::exp2(lw + (lh - lw) * match);
  canvas_size = {w / scale, h / scale};
  if (letterbox) {
    // Compares the two shapes by cross-multiplying. A 1920 x 1080 screen gets scale 1080 / 1920 =
    // 0.5625 and a covered rect 607.5 wide starting at x = 656.25. A match strictly between 0 and
    // 1 gets no bars.
    if (match <= 0 && w * ref.y > h * ref.x) {
      // Wider than the reference shape: fit by height, bars left and right.
      scale = h / ref.y;
      canvas_size = ref;
      covered = {(w - ref.x * scale) / 2, 0, ref.x * scale, h};
    } else if (match >= 1 && w * ref.y < h * ref.x) {
      // Taller than the reference shape when matching height: bars above and below.
      scale = w / ref.x;
      canvas_size = ref;
      covered = {0, (h - ref.y * scale) / 2, w, ref.y * scale};
    }
  }
}

void Canvas::Refresh(int screen_width, int screen_height) {
  if (renderMode == RenderMode::WorldSpace) {
    // Only the stored values are set; the RectTransform of a world-space canvas is left as it was
    // placed.
    scale_ = 1;
    screen_rect_ = {0, 0, static_cast<float>(screen_width), static_cast<float>(screen_height)};
    return;
  }
  if (!isRootCanvas()) {
    // A nested canvas lives in its parent's space.
    for (Transform* t = transform().parent(); t; t = t->parent())
      if (auto* parent = t->gameObject().GetComponent<Canvas>();
          parent && parent->isActiveAndEnabled()) {
        // Copies what the parent holds at this moment, so the parent has to be refreshed first for
        // the values to be current.
        scale_ = parent->scale_;
        screen_rect_ = parent->screen_rect_;
        break;
      }
    return;
  }
  Vector2 size;
  ComputeScale(screen_width, screen_height, scale_, screen_rect_, size);
  // A canvas under another transform keeps its own placement even when it counts as a root.
  if (RectTransform* rt = rectTransform(); rt && !transform().parent()) {
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    // The centre of the covered pixels, together with size times scale, makes world units equal
    // screen pixels.
    rt->SetAnchoredPosition(screen_rect_.center());
    rt->SetLocalRotation(Quaternion::Identity());
    rt->SetLocalScale({scale_, scale_, scale_});
  }
}

void Canvas::Awake() {
  Engine& e = gameObject().engine();
  UiService::Of(e);
  Refresh(e.screen().width, e.screen().height);
}

void Canvas::OnEnable() {
  Engine& e = gameObject().engine();
  UiService::Of(e).AddCanvas(this);
  Refresh(e.screen().width, e.screen().height);
}

void Canvas::OnDisable() {
  // FindService may return null, in which case there is no list to leave.
  if (auto* s = gameObject().engine().FindService<UiService>()) s->RemoveCanvas(this);
}

// ---- CanvasGroup --------------------------------------------------------------

CanvasGroup::State CanvasGroup::Apply(const State& parents, const CanvasGroup& g) {
  // Works downwards from the parents' state, whereas Resolve walks upwards; the two must follow
  // the same rules. Parents at 0.5 and a group at 0.5 give 0.25, or 0.5 when the group ignores its
  // parents.
  if (g.ignoreParentGroups) return {g.alpha, g.interactable, g.blocksRaycasts};
  return {parents.alpha * g.alpha, parents.interactable && g.interactable,
          parents.blocksRaycasts && g.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& go) {
  State s;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so that the other groups on the same object are still folded in before
      // the walk ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

// ---- Rect helpers ---------------------------------------------------------------

namespace rect_utility {
namespace {
// Keeps overwriting `found` on the way up, so the outermost active canvas wins. The rect's own
// object is included.
Canvas* RootCanvasOf(const RectTransform& rect) {
  Canvas* found = nullptr;
  for (const Transform* t = &rect; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
  return found;
}

bool ScreenRay(const RectTransform& rect, Vector2 screen, Ray& ray) {
  Canvas* canvas = RootCanvasOf(rect);
  if (canvas && !canvas->isScreenSpace()) {
    return canvas->screenPointToRay && canvas->screenPointToRay(screen, ray);
  }
  // Starts far back and points along z, so x and y stay the screen pixels. A rect under no canvas
  // is treated the same way.
  ray = {{screen.x, screen.y, -100000.f}, {0, 0, 1}};
  return true;
}
}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, Vector3& world) {
  Ray ray;
  if (!ScreenRay(rect, screen, ray)) return false;
  Vector3 n = rect.forward();
  float denom = Vector3::Dot(n, ray.direction);
  // The ray runs along the rect's plane, as when the rect is turned edge-on: there is no single
  // crossing point and the division would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  float t = Vector3::Dot(rect.position() - ray.origin, n) / denom;
  world = ray.GetPoint(t);
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, world)) return false;
  Vector3 p = rect.InverseTransformPoint(world);
  local = {p.x, p.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  Vector2 local;
  // `local` is filled only on success, so the order of the two tests matters. Testing in local
  // space also covers rotated and scaled rects.
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

void ScreenCorners(const RectTransform& rect, Vector2 out[4]) {
  Vector3 c[4];
  rect.GetWorldCorners(c);
  for (int i = 0; i < 4; ++i) out[i] = {c[i].x, c[i].y};
}
}  // namespace rect_utility

}  // namespace engine
