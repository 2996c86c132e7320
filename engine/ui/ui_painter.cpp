// Render packets of the UI: every canvas's images and texts, back to front,
// then the immediate-mode controls, in the frame's screen pass.
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/text_painter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

// A graphic's rect on the target: P(u, v) over its unit square, pixels y up.
struct Frame {
  Vector2 bl, right, up;  // origin and edge vectors
  Vector2 At(float u, float v) const { return bl + right * u + up * v; }
};

// Turns the node's corners into target pixels. Fails, so that the caller skips the node, when a
// world-space canvas has no main camera or a corner can't be projected. A node without a canvas
// counts as screen space.
bool MakeFrame(const UiNode& node, Frame& f) {
  Vector2 p[4];
  bool world = node.canvas && !node.canvas->isScreenSpace();
  const Camera* cam = world ? Camera::main() : nullptr;
  if (world && !cam) return false;
  for (int i = 0; i < 4; ++i) {
    Vector3 w = node.corners[i];
    if (world) {
      Vector3 s = cam->WorldToScreenPoint(w);
      // A perspective projection is meaningless at or behind the eye, so one corner before the
      // near plane drops the whole graphic; it is not cut at the plane.
      if (!cam->orthographic && s.z < cam->nearClipPlane) return false;
      w = s;
    }
    p[i] = {w.x, w.y};
  }
  // corners: bl, tl, tr, br
  f.bl = p[0];
  // Three corners fix the parallelogram; At(1, 1) yields p[1] + p[3] - p[0] and p[2] is not read.
  f.right = p[3] - p[0];
  f.up = p[1] - p[0];
  return true;
}

// Whether a screen-space node drawn in `f` can show at all: its box meets
// the target and, when clipped, its clip. A text's glyphs may overflow its
// box, so its box is grown by its laid-out size first. World-space canvases
// are not tested.
bool MayShow(const UiNode& node, const Frame& f, const Text* text, int width, int height) {
  if (node.canvas && !node.canvas->isScreenSpace()) return true;
  // The frame may be rotated or mirrored, so the box is taken over all four corners.
  Vector2 c[4] = {f.At(0, 0), f.At(1, 0), f.At(0, 1), f.At(1, 1)};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (text) {
    Rect r = text->gameObject().rectTransform()->rect();
    float kx = r.width > 0 ? f.right.Magnitude() / r.width : 1.f;
    float ky = r.height > 0 ? f.up.Magnitude() / r.height : 1.f;
    float k = std::max({kx, ky, node.canvas ? node.canvas->scaleFactor() : 1.f});
    const text::TextLayout& layout = text->layout();
    // Alignment decides which way glyphs overflow, so the box grows on every side by the larger
    // dimension. A 300 x 20 layout at scale 2 adds 600 all round: this may keep a hidden text but
    // should not lose a visible one.
    float grow = std::max(layout.width, layout.height) * k;
    x0 -= grow;
    x1 += grow;
    y0 -= grow;
    y1 += grow;
  }
  auto meets = [&](float rx0, float ry0, float rx1, float ry1) {
    return x1 >= rx0 && x0 <= rx1 && y1 >= ry0 && y0 <= ry1;
  };
  if (!meets(0, 0, static_cast<float>(width), static_cast<float>(height))) return false;
  if (node.clipped && !meets(node.clip.x, node.clip.y, node.clip.x + node.clip.width,
                             node.clip.y + node.clip.height))
    return false;
  return true;
}

// Turns graphics into vertices while holding one DrawState for them all. Each change edits `st_`
// and sends it whole to the writer, so texture and scissor persist from one draw to the next. The
// fill buffer belongs to the caller and is reused between images.
class Painter {
 public:
  Painter(OverlayContext& c, std::vector<Vector2>& fill) : c_(c), fill_(fill) {
    st_.builtin = BuiltinProgram::Ui;
    st_.clipMatrix = c.screenMatrix;
    c.writer.SetState(st_);
  }

  void SetClip(bool clipped, Rect clip) {
    st_.clipped = clipped;
    if (!clipped) {
      c_.writer.SetState(st_);
      return;
    }
    // Rounds outward so partly covered pixels stay visible: x 10.4 with width 5.2 ends at 15.6,
    // giving pixels 10 to 16 and a width of 6.
    int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    PixelRect r{x0, y0, static_cast<int>(std::ceil(clip.x + clip.width)) - x0,
                static_cast<int>(std::ceil(clip.y + clip.height)) - y0};
    // An empty clip becomes a zero scissor with `clipped` still set, which differs from having no
    // clip.
    if (r.width <= 0 || r.height <= 0) r = {0, 0, 0, 0};
    st_.scissor = r;
    c_.writer.SetState(st_);
  }

  // A quad of the frame's unit square [u0,u1]x[v0,v1] with sprite
  // coordinates [s0,s1]x[t0,t1] (t up) in `region`.
  void Quad(const Frame& f, const TextureRegion& region, float u0, float v0, float u1, float v1,
            float s0, float t0, float s1, float t1, Color col) {
    Vector2 a = f.At(u0, v0), b = f.At(u1, v0), d = f.At(u1, v1), e = f.At(u0, v1);
    const Vertex q[4] = {MakeVertex(a.x, a.y, 0, region.U(s0), region.V(t0), col),
                         MakeVertex(b.x, b.y, 0, region.U(s1), region.V(t0), col),
                         MakeVertex(d.x, d.y, 0, region.U(s1), region.V(t1), col),
                         MakeVertex(e.x, e.y, 0, region.U(s0), region.V(t1), col)};
    // The texture state must be sent before the vertices that use it.
    Use(region.texture);
    c_.writer.Quad(q);
  }

  void Use(DeviceTexture t) {
    st_.texture = t;
    c_.writer.SetState(st_);
  }

  void DrawImage(const UiNode& node, const Image& img, const Frame& f) {
    SpritePtr sprite = img.activeSprite();
    // Without a sprite the white region is used, so the node's colour shows as a flat fill.
    TextureRegion region = sprite ? c_.resources.Sprite(sprite) : c_.resources.White();
    Color col = node.color;
    Rect full = img.gameObject().rectTransform()->rect();
    Rect dr = img.drawRect();
    // The drawn rect can differ from the full rect, so it is expressed in the frame's unit square.
    // With full x -100 and width 200, a drawn x of -50 and width 100 give u0 0.25 and du 0.5. A
    // zero-sized rect takes offset 0 and extent 1 to avoid dividing by zero.
    float u0 = full.width > 0 ? (dr.x - full.x) / full.width : 0,
          v0 = full.height > 0 ? (dr.y - full.y) / full.height : 0;
    float du = full.width > 0 ? dr.width / full.width : 1,
          dv = full.height > 0 ? dr.height / full.height : 1;
    if (img.type == ImageType::Filled) {
      img.FillTriangles(fill_);
      Use(region.texture);
      for (size_t i = 0; i + 2 < fill_.size(); i += 3) {
        uint32_t base;
        Vertex* v = c_.writer.Vertices(3, base);
        for (int k = 0; k < 3; ++k) {
          Vector2 q = fill_[i + k];
          // The same fill point serves as position and as sprite coordinate, so a partial fill
          // cuts the picture instead of squeezing it.
          Vector2 pos = f.At(u0 + q.x * du, v0 + q.y * dv);
          v[k] = MakeVertex(pos.x, pos.y, 0, region.U(q.x), region.V(q.y), col);
        }
        c_.writer.Triangle(base, base + 1, base + 2);
      }
      return;
    }
    Vector4 border = sprite ? sprite->border() : Vector4{};
    // The drawn sizes are divisors below, so an empty rect takes the plain quad, as does a sprite
    // without borders.
    bool sliced = img.type == ImageType::Sliced && sprite &&
                  (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) && dr.width > 0 &&
                  dr.height > 0;
    if (!sliced) {
      Quad(f, region, u0, v0, u0 + du, v0 + dv, 0, 0, 1, 1, col);
      return;
    }
    // Nine slices: borders keep their size in canvas units, the middle stretches.
    Vector2 px = sprite->pixelSize();
    // Canvas units per sprite pixel: with 100 reference pixels and a sprite of 50 per unit, a 10
    // pixel border is 20 units wide.
    float unit =
        (img.canvas() ? img.canvas()->referencePixelsPerUnit : 100.f) / sprite->pixelsPerUnit();
    float bl = border.x * unit / dr.width, br = border.z * unit / dr.width;
    float bb = border.y * unit / dr.height, bt = border.w * unit / dr.height;
    // Borders wider than the rect shrink in proportion until they meet: 0.9 and 0.6 become 0.6 and
    // 0.4, leaving no middle.
    if (bl + br > 1) {
      float k = 1 / (bl + br);
      bl *= k;
      br *= k;
    }
    if (bb + bt > 1) {
      float k = 1 / (bb + bt);
      bb *= k;
      bt *= k;
    }
    float us[4] = {0, bl, 1 - br, 1}, vs[4] = {0, bb, 1 - bt, 1};
    // Sprite coordinates use the unshrunk borders, so a border that had to shrink is squeezed, not
    // cropped.
    float ss[4] = {0, border.x / px.x, 1 - border.z / px.x, 1},
          ts[4] = {0, border.y / px.y, 1 - border.w / px.y, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !img.fillCenter) continue;
        Quad(f, region, u0 + us[i] * du, v0 + vs[j] * dv, u0 + us[i + 1] * du, v0 + vs[j + 1] * dv,
             ss[i], ts[j], ss[i + 1], ts[j + 1], col);
      }
  }

  void DrawText(const UiNode& node, const Text& text, const Frame& f) {
    Rect r = text.gameObject().rectTransform()->rect();
    // Edge lengths rather than x and y extents, so that rotated text keeps its scale.
    float rect_w = f.right.Magnitude(), rect_h = f.up.Magnitude();
    float fallback = node.canvas ? node.canvas->scaleFactor() : 1.f;
    // Pixels per canvas unit along the rect's edges.
    float kx = r.width > 0 ? rect_w / r.width : fallback;
    float ky = r.height > 0 ? rect_h / r.height : fallback;
    Vector2 ux = rect_w > 0 ? f.right / rect_w : Vector2{1, 0};
    // A rect without height has no up direction, so the right vector is turned a quarter
    // anticlockwise.
    Vector2 uy = rect_h > 0 ? f.up / rect_h : Vector2{-ux.y, ux.x};
    TextPlacement p;
    p.origin = f.At(0, 1);
    p.right = ux * kx;
    // Text runs down from the top-left origin while pixel y points up, hence the minus.
    p.down = uy * -ky;
    p.width = r.width;
    p.height = r.height;
    // TextAnchor has to number its values row by row, three to a row: 5 gives column 2, row 1.
    p.column = static_cast<int>(text.alignment) % 3;
    p.row = static_cast<int>(text.alignment) / 3;
    p.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    p.italic = text.italic();
    p.color = node.color;
    c_.stats.texts += PaintText(c_.writer, c_.resources, text.layout(), p);
    Use(st_.texture);  // back to the UI program
  }

  void DrawImmediate(const ImmediateControl& ctl, text::TextLayout& layout) {
    const Rect& b = ctl.screenRect;
    TextureRegion white = c_.resources.White();
    // Pressed wins over hovered when both are set.
    float shade = (ctl.pressed ? 150 : ctl.hovered ? 225 : 200) / 255.f;
    Frame box{{b.x, b.y}, {b.width, 0}, {0, b.height}};
    Quad(box, white, 0, 0, 1, 1, 0, 0, 1, 1, {shade, shade, shade, 230 / 255.f});
    // A one-pixel outline.
    Color edge{60 / 255.f, 60 / 255.f, 60 / 255.f, 1};
    // One pixel as a fraction of the box: 0.005 for a width of 200. An empty box gets 0, so
    // nothing is divided by zero.
    float ow = b.width > 0 ? 1 / b.width : 0, oh = b.height > 0 ? 1 / b.height : 0;
    Quad(box, white, 0, 0, 1, oh, 0, 0, 1, 1, edge);
    Quad(box, white, 0, 1 - oh, 1, 1, 0, 0, 1, 1, edge);
    Quad(box, white, 0, 0, ow, 1, 0, 0, 1, 1, edge);
    Quad(box, white, 1 - ow, 0, 1, 1, 0, 0, 1, 1, edge);
    if (ctl.label.empty()) return;
    text::TextStyle style;
    // The control carries its text size (fitted to its box by the engine).
    style.size = std::max(
        1.f, std::floor(ctl.textSize > 0 ? ctl.textSize : ImmediateGui::TextSizeFor(ctl.label, ctl.rect)));
    // Markup in a label is shown as plain characters.
    style.rich = false;
    text::Layout(ctl.label, style, layout);
    TextPlacement p;
    p.origin = {b.x, b.y + b.height};
    p.width = b.width;
    p.height = b.height;
    // The middle cell of the same three by three placement that DrawText uses.
    p.column = 1;
    p.row = 1;
    p.color = {30 / 255.f, 30 / 255.f, 30 / 255.f, 1};
    c_.stats.texts += PaintText(c_.writer, c_.resources, layout, p);
    // Sends the UI state again after the text, ready for the next control's box.
    Use(st_.texture);
  }

 private:
  OverlayContext& c_;
  std::vector<Vector2>& fill_;
  DrawState st_;
};

}  // namespace

// Paints the collected nodes in list order, so later ones cover earlier ones, and changes the
// scissor only where the clip differs from the previous one.
void UiService::PaintOverlay(OverlayContext& context) {
  CollectDrawList(draw_list_);
  Painter painter(context, fill_);
  // Points into `draw_list_.items`, which must not change size during the loop.
  const UiNode* last_clip = nullptr;
  for (const UiNode& node : draw_list_.items) {
    if (!node.graphic || !node.graphic->drawsSomething() || node.color.a <= 0) continue;
    if (!last_clip || last_clip->clipped != node.clipped || !(last_clip->clip == node.clip)) {
      // Set before the visibility tests, so `last_clip` matches the writer's state even when this
      // node is then skipped.
      painter.SetClip(node.clipped, node.clip);
      last_clip = &node;
    }
    Frame f;
    if (!MakeFrame(node, f)) continue;
    if (node.graphic->uiKind() != UiKind::Graphic) continue;
    auto* img = dynamic_cast<const Image*>(node.graphic);
    auto* text = img ? nullptr : dynamic_cast<const Text*>(node.graphic);
    // Off the screen or outside its mask: nothing to draw (a long scrolled
    // list would otherwise fill the frame with hidden quads and glyphs).
    if (!MayShow(node, f, text, context.width, context.height)) continue;
    if (img)
      painter.DrawImage(node, *img, f);
    else if (text)
      painter.DrawText(node, *text, f);
    // Counts the nodes that passed every test above, not the collected ones.
    ++context.stats.uiItems;
  }
}

void ImmediateGui::PaintOverlay(OverlayContext& context) {
  // Immediate controls draw only quads and text, so the fill buffer stays empty.
  std::vector<Vector2> unused;
  Painter painter(context, unused);
  painter.SetClip(false, {});
  for (const ImmediateControl& ctl : controls_) painter.DrawImmediate(ctl, label_layout_);
}

}  // namespace engine
