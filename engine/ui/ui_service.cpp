/*
 * Keeps canvases in step with the screen, lays out their trees and flattens them into node lists
 * for painting and pointer picking. Refresh runs before the update: it refreshes root canvases,
 * then nested ones, then fits and places children if anything uses layout. Painting and raycasting
 * both sort the canvases and walk each one with the same Walker, which carries transforms, group
 * state and clips from parent to child. Nodes come out back to front, so Raycast reads canvases
 * and nodes in reverse to report the topmost hit first.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <typeinfo>

#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

// Accepts either winding, so mirrored quads work. A point on an edge gives a zero cross product,
// which sets neither flag and counts as inside.
bool InQuad(Vector2 p, const Vector2 c[4]) {
  // Corners go round the quad; inside when p is on the same side of every edge.
  bool neg = false, pos = false;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = c[i], b = c[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross < 0) neg = true;
    if (cross > 0) pos = true;
    if (neg && pos) return false;
  }
  return true;
}

// Takes x and y only; a rotated mask therefore clips to its surrounding box, not to its tilted
// shape.
Rect Bounds(const Vector3 c[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that don't meet give a zero size, never a negative one: 0 to 10 against 20 to 30 gives x
  // 20, width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The UI kind of a component by its dynamic type, cached per type so the
// walk costs no dynamic_cast per component.
UiBehaviour* AsUi(Component* c) {
  struct Entry {
    const std::type_info* type;
    bool ui;
  };
  // One cache per thread, so no lock is needed. It gains one entry per type met and is searched
  // linearly.
  thread_local std::vector<Entry> cache;
  const std::type_info* type = &typeid(*c);
  for (const Entry& e : cache)
    if (e.type == type) return e.ui ? static_cast<UiBehaviour*>(c) : nullptr;
  bool ui = dynamic_cast<UiBehaviour*>(c) != nullptr;
  cache.push_back({type, ui});
  return ui ? static_cast<UiBehaviour*>(c) : nullptr;
}

// Walks one canvas depth first and appends its nodes to `out`. `depth` runs through the whole
// walk, so it orders graphics within one canvas only.
struct Walker {
  Canvas* canvas;
  std::vector<UiNode>& out;
  bool raycast_only;
  const Vector2* point = nullptr;  // screen-space raycasts: keep only graphics under it
  int depth = 0;

  // Group state and clip are passed by value: what a node changes reaches its descendants but not
  // its siblings.
  void Visit(Transform& t, const Matrix4x4& parent_world, const Rect& parent_rect,
             bool parent_is_rect, CanvasGroup::State group, bool clipped, Rect clip, bool is_root) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    Rect rect{};
    Matrix4x4 world;
    bool is_rect = t.is_rect();
    if (is_root) {
      // The root's parents are not walked, so its own world matrix starts the chain.
      world = t.localToWorldMatrix();
      if (is_rect) rect = static_cast<RectTransform&>(t).rect();
    } else {
      Vector3 lp;
      if (is_rect) {
        auto& rt = static_cast<RectTransform&>(t);
        // Under a parent without a rect the anchors have no area to refer to and add nothing.
        Rect pr = parent_is_rect ? parent_rect : Rect{};
        Vector2 amin = rt.anchorMin(), amax = rt.anchorMax(), pivot = rt.pivot();
        // In a parent 600 wide starting at x 0, anchors 0 to 1 with a size delta of -20 give a
        // width of 580. With pivot 0.5 and no anchored offset, the rect starts at -290 and the
        // local x is 300.
        Vector2 span{pr.width * (amax.x - amin.x), pr.height * (amax.y - amin.y)};
        Vector2 size = span + rt.sizeDelta();
        rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        Vector2 ap = rt.anchoredPosition();
        lp = {pr.x + pr.width * amin.x + span.x * pivot.x + ap.x,
              pr.y + pr.height * amin.y + span.y * pivot.y + ap.y, rt.z()};
      } else {
        lp = t.localPosition();
      }
      world = parent_world * Matrix4x4::TRS(lp, t.localRotation(), t.localScale());
    }

    // Components: nested canvases, groups, masks, then the graphics.
    Graphic* graphics[4];
    // Graphics are only gathered here and emitted after the loop, so a mask or group later in the
    // component list still affects them. At most four enabled ones per object are kept.
    int graphic_count = 0;
    bool mask = false;
    for (auto& c : go.components()) {
      if (c.get() == &t) continue;
      UiBehaviour* ub = AsUi(c.get());
      if (!ub || !ub->enabled()) continue;
      switch (ub->uiKind()) {
        case UiKind::Canvas:
          // A nested canvas that sorts on its own is walked separately.
          if (!is_root && static_cast<Canvas*>(ub)->overrideSorting) return;
          break;
        case UiKind::CanvasGroup:
          group = CanvasGroup::Apply(group, *static_cast<CanvasGroup*>(ub));
          break;
        case UiKind::RectMask:
          mask = true;
          break;
        case UiKind::Graphic:
          if (graphic_count < 4) graphics[graphic_count++] = static_cast<Graphic*>(ub);
          break;
        default:
          break;
      }
    }
    Vector3 corners[4];
    if (graphic_count > 0 || mask) {
      corners[0] = world.MultiplyPoint3x4({rect.xMin(), rect.yMin(), 0});
      corners[1] = world.MultiplyPoint3x4({rect.xMin(), rect.yMax(), 0});
      corners[2] = world.MultiplyPoint3x4({rect.xMax(), rect.yMax(), 0});
      corners[3] = world.MultiplyPoint3x4({rect.xMax(), rect.yMin(), 0});
    }
    // Comes before the graphics are emitted, so a mask also clips those on its own object. Nested
    // masks can only narrow the clip.
    if (mask) {
      Rect r = Bounds(corners);
      clip = clipped ? Intersect(clip, r) : r;
      clipped = true;
    }
    for (int i = 0; i < graphic_count; ++i) {
      Graphic* g = graphics[i];
      // Numbered before any filter, so a graphic has the same depth in a draw walk and in a
      // raycast walk of an unchanged tree.
      int d = depth++;
      if (raycast_only) {
        if (!g->raycastTarget || !group.blocksRaycasts) continue;
        if (point) {
          Vector2 q[4] = {corners[0], corners[1], corners[2], corners[3]};
          if (!InQuad(*point, q) || (clipped && !clip.Contains(*point))) continue;
        }
      } else if (!g->drawsSomething()) {
        continue;
      }
      UiNode n;
      n.graphic = g;
      n.canvas = canvas;
      for (int k = 0; k < 4; ++k) n.corners[k] = corners[k];
      n.clip = clip;
      n.clipped = clipped;
      n.group = group;
      n.sortOrder = canvas->sortingOrder;
      n.depth = d;
      if (!raycast_only) {
        n.color = g->drawColor(group);
        // Skips fully transparent graphics when drawing only; raycasts don't look at colour, so
        // these can still be hit.
        if (n.color.a <= 0) continue;
      }
      out.push_back(n);
    }
    // Children follow their parent's graphics and so paint over them, later siblings over earlier
    // ones.
    for (Transform* child : t.children())
      Visit(*child, world, rect, is_rect, group, clipped, clip, false);
  }
};

// Layout: fitters bottom-up, then groups top-down.
void FitSizes(Transform& t) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  // Children go first because a parent's preferred size may depend on sizes their own fitters set.
  for (Transform* child : t.children()) FitSizes(*child);
  for (auto& c : go.components())
    if (UiBehaviour* u = AsUi(c.get()); u && u->uiKind() == UiKind::SizeFitter && u->enabled())
      static_cast<ContentSizeFitter*>(u)->Fit();
}

void PlaceChildren(Transform& t) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  // A group acts before the descent because it may resize a child that holds a group of its own.
  for (auto& c : go.components())
    if (UiBehaviour* u = AsUi(c.get()); u && u->uiKind() == UiKind::LayoutGroup && u->enabled())
      static_cast<LayoutGroup*>(u)->SetLayout();
  for (Transform* child : t.children()) PlaceChildren(*child);
}

}  // namespace

namespace layout_utility {
// Runs both passes under `root` right away, for callers that can't wait for the next Refresh. An
// inactive root is left as it is.
void ForceRebuild(RectTransform& root) {
  FitSizes(root);
  PlaceChildren(root);
}
}  // namespace layout_utility

UiService::UiService(Engine& engine) : engine_(engine), raycaster_(*this) {
  engine.GetService<RaycasterRegistry>().Add(&raycaster_);
  engine.GetService<EventSystem>();
  engine.GetService<RenderService>().AddOverlay(this, 0);
  hook_ = engine.AddHook(
      Phase::PreUpdate, [this] { Refresh(); }, -100);
}

// Undoes the registrations, which hold pointers to this object. The services are looked up with
// FindService because they may already be gone.
UiService::~UiService() {
  engine_.RemoveHook(hook_);
  if (auto* r = engine_.FindService<RaycasterRegistry>()) r->Remove(&raycaster_);
  if (auto* r = engine_.FindService<RenderService>()) r->RemoveOverlay(this);
}

void UiService::AddCanvas(Canvas* c) {
  // Adding a canvas twice has no effect. The list holds bare pointers that Refresh follows, so a
  // canvas must be removed before it is destroyed.
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiService::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

void UiService::SortedCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  // A canvas sorted as part of another is left out, since the walk of that other one reaches it;
  // listing it would produce its nodes twice.
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && &c->sortingCanvas() == c) out.push_back(c);
  // Stable and in place (canvases are few; std::stable_sort would allocate).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
      std::swap(out[j], out[j - 1]);
}

void UiService::Refresh() {
  const ScreenState& screen = engine_.screen();
  // Root canvases first, so nested ones copy fresh values.
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->Refresh(screen.width, screen.height);
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && !c->isRootCanvas()) c->Refresh(screen.width, screen.height);
  if (layout_users_ <= 0) return;
  SortedCanvases(sorted_);
  for (Canvas* c : sorted_) {
    // All sizes in the canvas are fitted before any child is placed, so groups work with the new
    // sizes.
    FitSizes(c->transform());
    PlaceChildren(c->transform());
  }
}

void UiService::Collect(Canvas& canvas, std::vector<UiNode>& out, bool raycast_only,
                        const Vector2* point) const {
  Walker w{&canvas, out, raycast_only, point};
  bool clipped = false;
  Rect clip{};
  if (canvas.isScreenSpace() && canvas.isRootCanvas()) {
    Rect full{0, 0, static_cast<float>(engine_.screen().width),
              static_cast<float>(engine_.screen().height)};
    // A root canvas that doesn't cover exactly the whole screen starts with its own screen rect as
    // the clip.
    if (!(canvas.screenRect() == full)) {
      clipped = true;
      clip = canvas.screenRect();
    }
  }
  CanvasGroup::State group;
  // The walk begins at the canvas, so groups on its ancestors have to be resolved beforehand.
  if (Transform* p = canvas.transform().parent()) group = CanvasGroup::Resolve(p->gameObject());
  w.Visit(canvas.transform(), Matrix4x4::Identity(), Rect{}, false, group, clipped, clip, true);
}

void UiService::CollectDrawList(UiDrawList& out) const {
  out.items.clear();
  out.canvases.clear();
  SortedCanvases(out.canvases);
  // Appends canvas by canvas in sorting order, so the list's order is the paint order.
  for (Canvas* c : out.canvases) Collect(*c, out.items, false);
}

void UiService::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
  SortedCanvases(sorted_);
  for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
    Canvas& canvas = **it;
    nodes_.clear();
    Vector2 p = screen;
    float distance = 0;
    Vector3 world_point{screen.x, screen.y, 0};
    Matrix4x4 to_plane;  // identity for screen-space canvases
    bool world = !canvas.isScreenSpace();
    if (world) {
      Ray ray;
      if (!canvas.screenPointToRay || !canvas.screenPointToRay(screen, ray)) continue;
      Transform& ct = canvas.transform();
      Vector3 n = ct.forward();
      float denom = Vector3::Dot(n, ray.direction);
      // The ray runs almost parallel to the canvas plane, so dividing by `denom` would give a huge
      // or infinite distance.
      if (std::fabs(denom) < 1e-6f) continue;
      // Distance along the ray to the plane: an offset of 10 along the normal with `denom` 0.5
      // gives 20. A negative result means the plane lies behind the origin.
      distance = Vector3::Dot(ct.position() - ray.origin, n) / denom;
      if (distance < 0) continue;
      world_point = ray.GetPoint(distance);
      to_plane = ct.worldToLocalMatrix();
      Vector3 lp = to_plane.MultiplyPoint3x4(world_point);
      // World-space hits are tested in the canvas's own plane, and the corners below are brought
      // into the same space.
      p = {lp.x, lp.y};
    } else if (!canvas.screenRect().Contains(screen)) {
      continue;
    }
    // A world canvas passes no point, because its corners are in world units and can't be compared
    // with screen pixels during the walk.
    Collect(canvas, nodes_, true, world ? nullptr : &screen);
    for (auto n = nodes_.rbegin(); n != nodes_.rend(); ++n) {
      Vector2 c[4];
      for (int k = 0; k < 4; ++k) {
        Vector3 v = world ? to_plane.MultiplyPoint3x4(n->corners[k]) : n->corners[k];
        c[k] = {v.x, v.y};
      }
      if (!InQuad(p, c)) continue;
      if (n->clipped && !world && !n->clip.Contains(screen)) continue;
      RaycastResult r;
      r.gameObject = &n->graphic->gameObject();
      r.distance = distance;
      r.worldPosition = world_point;
      // Points against the canvas's forward direction.
      r.worldNormal = world ? canvas.transform().forward() * -1.f : Vector3{0, 0, -1};
      r.sortOrder = n->sortOrder;
      r.depth = n->depth;
      // Every hit is appended, not just the top one, and `out` is not cleared here, so earlier
      // results stay in it.
      out.push_back(r);
    }
  }
}

}  // namespace engine
