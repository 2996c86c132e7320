/*
 * Works out how UI graphics look: their colour, the sprite and rectangle of an image, the
 * triangles of a partly filled image, and the laid-out lines of a text. Colour combines the
 * graphic's own value with the tint of the Selectable that owns it and the state of the canvas
 * groups above it. That same owner can also replace an image's sprite, which then feeds its size
 * and aspect. Text goes through cached layouts, which its size and line queries share.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font.h"
#include "engine/ui/selectable.h"

namespace engine {

// ---- Graphic -----------------------------------------------------------------

Canvas* Graphic::canvas() const {
  // The search starts at the object itself, and a disabled canvas is passed over in favour of one
  // further up.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

Color Graphic::tint() const { return tint(CanvasGroup::Resolve(gameObject()).interactable); }

Color Graphic::tint(bool groups_interactable) const {
  // Only a Selectable sets itself as the tint owner.
  auto* s = static_cast<const Selectable*>(tint_owner_.get());
  // The owner may be disabled or pointed at another graphic while still recorded here, so it is
  // checked on every call; otherwise a stale tint would remain.
  if (s && s->isActiveAndEnabled() && s->targetGraphic() == this)
    return s->TintFor(groups_interactable);
  return Color::White();
}

Color Graphic::drawColor(const CanvasGroup::State& groups) const {
  Color c = color * tint(groups.interactable);
  // Groups act twice: interactable selects the tint, and alpha fades the result. An alpha of 0.8
  // with an opaque tint, fadeAlpha 0.5 and group alpha 0.5 ends at 0.2.
  c.a *= fadeAlpha * groups.alpha;
  return c;
}

Color Graphic::drawColor() const { return drawColor(CanvasGroup::Resolve(gameObject())); }

Vector2 Graphic::preferredSize() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect().size() : Vector2{};
}

// ---- Image -------------------------------------------------------------------

SpritePtr Image::activeSprite() const {
  auto* s = static_cast<const Selectable*>(tintOwner());
  if (s && s->isActiveAndEnabled() && s->targetGraphic() == this &&
      s->transition == Transition::SpriteSwap)
    return s->currentSprite(sprite);
  return sprite;
}

Vector2 Image::preferredSize() const {
  SpritePtr s = activeSprite();
  if (!s) return {};
  Canvas* c = canvas();
  // Without a canvas the reference is 100, so a sprite 200 pixels wide at 200 pixels per unit has
  // a preferred width of 100.
  float ref = c ? c->referencePixelsPerUnit : 100.f;
  return s->pixelSize() * (ref / s->pixelsPerUnit());
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !activeSprite()) return;
  Vector2 size = preferredSize();
  // Anchors are brought together so the size is the rect's own.
  Vector2 mid = (rt->anchorMin() + rt->anchorMax()) * 0.5f;
  Vector3 lp = rt->localPosition();
  rt->SetAnchors(mid, mid);
  rt->SetSizeDelta(size);
  // Restored last, because the anchor and size changes can move the rect.
  rt->SetLocalPosition(lp);
}

// Shrinks the rect to the sprite's aspect and shares out the spare space by the pivot. A square
// sprite in a 200 by 100 rect is 100 wide, starting 50 in with pivot x 0.5, or at the left edge
// with pivot x 0. Sliced and tiled images keep the full rect.
Rect Image::drawRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  SpritePtr s = activeSprite();
  if (!preserveAspect || !s || type == ImageType::Sliced || type == ImageType::Tiled) return r;
  Vector2 ps = s->pixelSize();
  if (ps.x <= 0 || ps.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = ps.x / ps.y;
  Vector2 pivot = rt->pivot();
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
}

namespace {
// Where a ray from c (inside or on the unit square) leaves the square.
Vector2 ExitPoint(Vector2 c, float degrees) {
  float a = degrees * kDeg2Rad;
  Vector2 d{std::cos(a), std::sin(a)};
  // The nearest side ahead wins. Near-zero components are skipped: from corner (0, 0) at 90
  // degrees the cosine can come out slightly negative, which would give t = 0 and collapse the
  // point onto the corner.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  Vector2 p = c + d * t;
  return {mathf::Clamp01(p.x), mathf::Clamp01(p.y)};
}

void Quad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
  out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}
}  // namespace

// Writes three points per triangle in unit-square coordinates, replacing what out held. The fill
// amount matters only for the Filled type; at zero the list stays empty.
void Image::FillTriangles(std::vector<Vector2>& out) const {
  out.clear();
  float f = fill_amount_;
  if (type != ImageType::Filled) {
    Quad(out, 0, 0, 1, 1);
    return;
  }
  if (f <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far end: an amount of 0.25 covers x from 0.75 to 1.
      if (fillOrigin == 1)
        Quad(out, 1 - f, 0, 1, 1);
      else
        Quad(out, 0, 0, f, 1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        Quad(out, 0, 1 - f, 1, 1);
      else
        Quad(out, 0, 0, 1, f);
      return;
    default:
      break;
  }
  // Radial fills: a fan from the centre of turning over the swept angle.
  int o = ((fillOrigin % 4) + 4) % 4;
  Vector2 centre;
  float start, range;
  if (fillMethod == FillMethod::Radial90) {
    static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    centre = corners[o];
    range = 90;
    // Origin 0 turns from 90 down to 0 degrees about corner (0, 0), so the whole range stays
    // inside the square.
    start = 90.f - 90.f * o;  // clockwise start
  } else if (fillMethod == FillMethod::Radial180) {
    static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    centre = edges[o];
    range = 180;
    start = 180.f - 90.f * o;
  } else {
    centre = {0.5f, 0.5f};
    range = 360;
    // Origins 0 to 3 start at the bottom, right, top and left.
    start = -90.f + 90.f * o;
  }
  float sweep = range * f;
  float dir = fillClockwise ? -1.f : 1.f;
  if (!fillClockwise && range < 360) start -= range;  // the other end of the half or quarter
  // Boundary points: the start, every square corner passed, the end.
  std::vector<float> angles{0};
  static const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Vector2& q : square) {
    Vector2 v = q - centre;
    // In a quarter fill one corner is the centre itself and has no direction.
    if (v.SqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(v.y, v.x) * kRad2Deg;
    // Degrees turned from the start in the fill direction. For a clockwise half of a full circle
    // from the top, start is 90 and sweep 180: the corners at 45 and -45 degrees give 45 and 135
    // and are kept, while the others give 225 and 315 and are dropped. Leaving out a passed corner
    // would cut it off with a straight edge.
    float progress = mathf::Repeat((a - start) * dir, 360.f);
    if (progress > 1e-4f && progress < sweep - 1e-4f) angles.push_back(progress);
  }
  angles.push_back(sweep);
  // Corners were found in the square's order, not the order the sweep meets them.
  std::sort(angles.begin(), angles.end());
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    Vector2 a = ExitPoint(centre, start + dir * angles[i]);
    Vector2 b = ExitPoint(centre, start + dir * angles[i + 1]);
    out.insert(out.end(), {centre, a, b});
  }
}

// ---- Text --------------------------------------------------------------------

const char* Text::fontFile() const { return font::FilePath(bold()); }

float Text::lineHeight() const {
  return font::LineHeight(static_cast<float>(fontSize), bold()) * lineSpacing;
}

text::TextStyle Text::Style(float wrap_width) const {
  text::TextStyle s;
  s.size = static_cast<float>(fontSize);
  s.bold = bold();
  s.rich = supportRichText;
  s.lineSpacing = lineSpacing;
  s.wrapWidth = wrap_width;
  return s;
}

// Lays the text out again only when the text or a style field differs. A field added to Style must
// also be compared here, or changes to it would return the old layout. The reference points into
// the cache, so a later call can overwrite it.
const text::TextLayout& Text::LayoutFor(CachedLayout& cache, float wrap_width) const {
  text::TextStyle s = Style(wrap_width);
  if (!cache.valid || cache.text != text || cache.style.size != s.size ||
      cache.style.bold != s.bold || cache.style.rich != s.rich ||
      cache.style.lineSpacing != s.lineSpacing || cache.style.wrapWidth != s.wrapWidth) {
    cache.text = text;
    cache.style = s;
    cache.valid = true;
    text::Layout(text, s, cache.layout);
  }
  return cache.layout;
}

const text::TextLayout& Text::layout() const {
  float width = 0;
  // The width is at least 1 because 0 means no wrapping; a collapsed rect would otherwise lay out
  // as one long line.
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    if (RectTransform* rt = rectTransform()) width = std::max(rt->rect().width, 1.f);
  return LayoutFor(wrapped_, width);
}

// Uses its own cache, so alternating between width and height queries does not force a new layout
// each time.
float Text::preferredWidth() const { return LayoutFor(unwrapped_, 0).width; }

std::vector<std::string> Text::Lines() const {
  const text::TextLayout& l = layout();
  std::vector<std::string> out;
  out.reserve(l.lines.size());
  for (size_t i = 0; i < l.lines.size(); ++i) out.push_back(l.LineText(i));
  return out;
}

// With wrapping on, the height depends on the rect's current width, so set the width before
// asking.
float Text::preferredHeight() const {
  if (text.empty()) return 0;
  return layout().height;
}

}  // namespace engine
