/*
 * Draws one frame's UI through SDL's renderer: first the canvas nodes collected by UiService, in
 * list order, then the immediate-mode controls on top. Each visible node gets its clip rectangle,
 * then a frame made from its four corners, and is then painted as an image or as text. Image
 * geometry is queued and sent in one call for as long as texture and clip stay the same. Text and
 * controls are copied straight to the renderer, so the queue must be flushed before them, or they
 * would end up beneath images that come earlier in the list.
 */
#include "platform/headless/ui_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_service.h"
#include "platform/headless/text_cache.h"

namespace platform {

using namespace engine;

namespace {

// Channels are clamped to 0..1 and rounded, so 0.5 gives 127.5 and then 128, and anything above 1
// gives 255.
SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A graphic's rect on the target: P(u, v) over its unit square, SDL pixels (y down).
struct Frame {
  // The edge vectors need not follow the axes. For an upright rect, up has a negative y, as SDL's
  // y runs down.
  SDL_FPoint bl, right, up;  // origin and edge vectors
  // With bl (100, 300), right (200, 0) and up (0, -50), At(0.5, 1) is (200, 250), the middle of
  // the top edge.
  SDL_FPoint At(float u, float v) const {
    return {bl.x + right.x * u + up.x * v, bl.y + right.y * u + up.y * v};
  }
  // An edge of 50 pixels for a rect 25 units high gives 2; a rect without height gives 1 to avoid
  // the division.
  float pixelsPerUnitY(float rect_h) const {
    return rect_h > 0 ? std::sqrt(up.x * up.x + up.y * up.y) / rect_h : 1.f;
  }
};

// Queued vertices belong to texture_ and to the clip now set in the renderer, so a change of
// either has to flush first.
class UiPainter {
 public:
  explicit UiPainter(UiDrawContext& c) : c_(c) {}

  // A null texture draws plain vertex colours. The vectors are emptied but keep their memory for
  // the next batch, and texture_ stays as it is.
  void Flush() {
    if (!indices_.empty())
      SDL_RenderGeometry(c_.renderer, texture_, vertices_.data(),
                         static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
  }
  void Use(SDL_Texture* t) {
    if (t != texture_) {
      Flush();
      texture_ = t;
    }
  }
  // A quad of the frame's unit square [u0,u1]x[v0,v1] with texture coords [s0,s1]x[t0,t1] (t up).
  void Quad(const Frame& f, float u0, float v0, float u1, float v1, float s0, float t0, float s1,
            float t1, SDL_Color col) {
    // Indices count from the start of the batch, so each shape is offset by the vertices already
    // queued.
    int base = static_cast<int>(vertices_.size());
    // Texture t runs up here but down in SDL, hence 1 - t.
    vertices_.push_back({f.At(u0, v0), col, {s0, 1 - t0}});
    vertices_.push_back({f.At(u1, v0), col, {s1, 1 - t0}});
    vertices_.push_back({f.At(u1, v1), col, {s1, 1 - t1}});
    vertices_.push_back({f.At(u0, v1), col, {s0, 1 - t1}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The points lie in the unit square of the drawn area. They serve both as texture coordinates
  // and, scaled by du, dv and moved by u0, v0, as places in the frame.
  void Tri(const Frame& f, Vector2 a, Vector2 b, Vector2 d, float u0, float v0, float du, float dv,
           SDL_Color col) {
    int base = static_cast<int>(vertices_.size());
    for (Vector2 p : {a, b, d})
      vertices_.push_back({f.At(u0 + p.x * du, v0 + p.y * dv), col, {p.x, 1 - p.y}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
  }

  void SetClip(const UiNode& node) {
    // Geometry queued under the old clip has to be drawn before the clip changes.
    Flush();
    if (!node.clipped) {
      SDL_RenderSetClipRect(c_.renderer, nullptr);
      return;
    }
    // Clips have y up from the bottom: on a target 600 high, y 100 and height 200 put the top at
    // 600 - 100 - 200 = 300.
    SDL_Rect r{static_cast<int>(std::floor(node.clip.x)),
               static_cast<int>(std::floor(c_.height - node.clip.y - node.clip.height)),
               static_cast<int>(std::ceil(node.clip.width)),
               static_cast<int>(std::ceil(node.clip.height))};
    // A clip with no area stays a zero-sized rectangle, because passing null would turn clipping
    // off.
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(c_.renderer, &r);
  }

  // Returns false when the node has to be skipped: a world-space canvas without a main camera, or
  // a corner in front of a perspective camera's near plane. Screen-space corners are already
  // pixels and only need y flipped.
  bool MakeFrame(const UiNode& node, Frame& f) {
    SDL_FPoint p[4];
    bool world = node.canvas && !node.canvas->isScreenSpace();
    const Camera* cam = world ? Camera::main() : nullptr;
    if (world && !cam) return false;
    for (int i = 0; i < 4; ++i) {
      Vector3 w = node.corners[i];
      if (world) {
        Vector3 s = cam->WorldToScreenPoint(w);
        // Dividing by a depth near or below zero would throw the corner far off or mirror it, so
        // one such corner drops the whole node.
        if (!cam->orthographic && s.z < cam->nearClipPlane) return false;
        w = s;
      }
      p[i] = {w.x, static_cast<float>(c_.height) - w.y};
    }
    // corners: bl, tl, tr, br
    f.bl = p[0];
    // Three corners define the frame as a parallelogram; p[2] takes part in the near plane test
    // alone.
    f.right = {p[3].x - p[0].x, p[3].y - p[0].y};
    f.up = {p[1].x - p[0].x, p[1].y - p[0].y};
    return true;
  }

  void DrawImage(const UiNode& node, const Image& img, const Frame& f) {
    SpritePtr sprite = img.activeSprite();
    SDL_Texture* tex = sprite ? c_.spriteTexture(*sprite) : nullptr;
    Use(tex);
    SDL_Color col = ToSdl(node.color);
    Rect full = img.gameObject().rectTransform()->rect();
    Rect dr = img.drawRect();
    // The drawn area as fractions of the full rect: in a rect 200 wide, an area starting 50 in and
    // 100 wide gives u0 0.25 and du 0.5.
    float u0 = full.width > 0 ? (dr.x - full.x) / full.width : 0,
          v0 = full.height > 0 ? (dr.y - full.y) / full.height : 0;
    float du = full.width > 0 ? dr.width / full.width : 1,
          dv = full.height > 0 ? dr.height / full.height : 1;
    if (img.type == ImageType::Filled) {
      fill_.clear();
      img.FillTriangles(fill_);
      for (size_t i = 0; i + 2 < fill_.size(); i += 3)
        Tri(f, fill_[i], fill_[i + 1], fill_[i + 2], u0, v0, du, dv, col);
      return;
    }
    // The border holds left, bottom, right and top in x, y, z, w, in sprite pixels.
    Vector4 border = sprite ? sprite->border() : Vector4{};
    bool sliced = img.type == ImageType::Sliced && sprite &&
                  (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) && dr.width > 0 &&
                  dr.height > 0;
    if (!sliced) {
      Quad(f, u0, v0, u0 + du, v0 + dv, 0, 0, 1, 1, col);
      return;
    }
    // Nine slices: borders keep their size in canvas units, the middle stretches.
    Vector2 px = sprite->pixelSize();
    // Canvas units for one sprite pixel: 100 against a sprite of 50 pixels per unit gives 2, so a
    // 10 pixel border takes 20 units, or 0.1 of an area 200 wide.
    float unit =
        (img.canvas() ? img.canvas()->referencePixelsPerUnit : 100.f) / sprite->pixelsPerUnit();
    float bl = border.x * unit / dr.width, br = border.z * unit / dr.width;
    float bb = border.y * unit / dr.height, bt = border.w * unit / dr.height;
    // Borders wider than the area shrink in proportion until they meet: 0.9 and 0.6 become 0.6 and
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
    // Texture cuts use the sprite's own pixels, so shrunken borders still show their whole part of
    // the image.
    float ss[4] = {0, border.x / px.x, 1 - border.z / px.x, 1},
          ts[4] = {0, border.y / px.y, 1 - border.w / px.y, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !img.fillCenter) continue;
        Quad(f, u0 + us[i] * du, v0 + vs[j] * dv, u0 + us[i + 1] * du, v0 + vs[j + 1] * dv, ss[i],
             ts[j], ss[i + 1], ts[j + 1], col);
      }
  }

  void DrawText(const UiNode& node, const Text& text, const Frame& f) {
    Flush();
    Rect r = text.gameObject().rectTransform()->rect();
    float scale = f.pixelsPerUnitY(r.height);
    if (r.height <= 0) scale = node.canvas ? node.canvas->scaleFactor() : 1.f;
    // The font is rasterised at its final pixel size, so the line textures are copied without
    // scaling.
    int px = std::clamp(static_cast<int>(std::lround(text.fontSize * scale)), 1, 512);
    std::vector<std::string> lines = text.Lines();
    float line_h = text.lineHeight() * scale;
    float block_h = line_h * lines.size();
    float rect_w = std::sqrt(f.right.x * f.right.x + f.right.y * f.right.y);
    float rect_h = std::sqrt(f.up.x * f.up.x + f.up.y * f.up.y);
    // Alignment counts row by row: 5 gives column 2 and row 1, right and middle. Half of each is
    // the share of the free space put before the text.
    int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    // Top of the block, measured down from the rect's top edge.
    float top = (rect_h - block_h) * row * 0.5f;
    SDL_FPoint origin = f.At(0, 1);  // top-left (y down from here)
    SDL_Color c = ToSdl(node.color);
    int ascent = c_.text.Ascent(px, text.bold());
    float skip = static_cast<float>(c_.text.LineSkip(px, text.bold()));
    for (size_t i = 0; i < lines.size(); ++i) {
      float y = top + line_h * i;
      // Truncation applies to top-aligned text, allows half a pixel for rounding and keeps the
      // first line even when it does not fit.
      if (text.verticalOverflow == VerticalWrapMode::Truncate && row == 0 &&
          y + line_h > rect_h + 0.5f && i > 0)
        break;
      // An empty line draws nothing but still takes its height, since y comes from the index.
      if (lines[i].empty()) continue;
      TextCache::Entry e = c_.text.Get(lines[i], px, text.bold(), text.italic());
      if (!e.texture) continue;
      float x = (rect_w - e.w) * col * 0.5f;
      // Centre the font's line box in the text's line height.
      float baseline_shift = (line_h - skip) * 0.5f;
      SDL_FRect dst{origin.x + x, origin.y + y + baseline_shift, static_cast<float>(e.w),
                    static_cast<float>(e.h)};
      (void)ascent;
      // The cached texture is shared by texts of different colours, so the tint is set again
      // before each copy.
      SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(e.texture, c.a);
      SDL_RenderCopyF(c_.renderer, e.texture, nullptr, &dst);
      ++c_.texts;
    }
  }

  void DrawImmediate(const ImmediateControl& ctl) {
    Flush();
    SDL_FRect box{ctl.screenRect.x, c_.height - ctl.screenRect.y - ctl.screenRect.height,
                  ctl.screenRect.width, ctl.screenRect.height};
    Uint8 shade = ctl.pressed ? 150 : ctl.hovered ? 225 : 200;
    SDL_SetRenderDrawColor(c_.renderer, shade, shade, shade, 230);
    SDL_RenderFillRectF(c_.renderer, &box);
    SDL_SetRenderDrawColor(c_.renderer, 60, 60, 60, 255);
    SDL_RenderDrawRectF(c_.renderer, &box);
    if (ctl.label.empty()) return;
    // The control carries its text size (fitted to its box by the engine).
    int px = std::max(
        1, static_cast<int>(ctl.textSize > 0 ? ctl.textSize
                                             : ImmediateGui::TextSizeFor(ctl.label, ctl.rect)));
    TextCache::Entry e = c_.text.Get(ctl.label, px, false);
    if (!e.texture) return;
    SDL_FRect dst{box.x + (box.w - e.w) / 2, box.y + (box.h - e.h) / 2, static_cast<float>(e.w),
                  static_cast<float>(e.h)};
    SDL_SetTextureColorMod(e.texture, 30, 30, 30);
    SDL_SetTextureAlphaMod(e.texture, 255);
    SDL_RenderCopyF(c_.renderer, e.texture, nullptr, &dst);
    ++c_.texts;
  }

 private:
  UiDrawContext& c_;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vector2> fill_;
};

}  // namespace

void DrawUi(Engine& engine, UiDrawContext& c) {
  UiPainter painter(c);
  if (auto* ui = engine.FindService<UiService>()) {
    // Kept between calls so that the vectors reuse their memory; it has to be emptied before
    // collecting.
    static thread_local UiDrawList list;
    list.items.clear();
    list.canvases.clear();
    ui->CollectDrawList(list);
    const UiNode* last_clip = nullptr;
    for (const UiNode& node : list.items) {
      if (!node.graphic || !node.graphic->drawsSomething() || node.color.a <= 0) continue;
      // SetClip ends the batch, so it is called just for the first visible node and when the clip
      // differs from the last one set.
      if (!last_clip || last_clip->clipped != node.clipped || !(last_clip->clip == node.clip)) {
        painter.SetClip(node);
        last_clip = &node;
      }
      Frame f;
      if (!painter.MakeFrame(node, f)) continue;
      if (auto* img = dynamic_cast<const Image*>(node.graphic)) {
        painter.DrawImage(node, *img, f);
      } else if (auto* text = dynamic_cast<const Text*>(node.graphic)) {
        painter.DrawText(node, *text, f);
      }
      ++c.items;
    }
    // The last images must be drawn under their own clip before it is removed for the controls.
    painter.Flush();
    SDL_RenderSetClipRect(c.renderer, nullptr);
  }
  if (auto* gui = engine.FindService<ImmediateGui>())
    for (const auto& ctl : gui->controls()) painter.DrawImmediate(ctl);
  painter.Flush();
}

}  // namespace platform
