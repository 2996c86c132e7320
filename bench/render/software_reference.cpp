/*
 * Draws a frame into a surface in memory: each camera's background and sprites first, then the UI
 * texts on top. Sprite textures are kept by sprite id and line textures by size, weight and
 * string, so the first Draw pays for making them and later ones reuse them. Both caches only grow
 * until the destructor empties them. Line images are white with glyph coverage as alpha, and Draw
 * tints them while copying.
 */
#include "bench/render/software_reference.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/raster.h"
#include "engine/render/render_service.h"
#include "engine/text/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_service.h"

namespace bench {

using namespace engine;

SoftwareReference::SoftwareReference(int width, int height) : w_(width), h_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

// Textures go first, because destroying the renderer would free them too, and the surface goes
// last because the renderer draws into it.
SoftwareReference::~SoftwareReference() {
  for (auto& [id, t] : sprites_) SDL_DestroyTexture(t);
  for (auto& [k, l] : lines_) SDL_DestroyTexture(l.texture);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

SDL_Texture* SoftwareReference::LineTexture(const std::string& line, float size, bool bold, int& w,
                                            int& h) {
  // Size and weight are part of the key, since they change the pixels: "Go" in bold at 40 is
  // "40.000000b:Go".
  std::string key = std::to_string(size) + (bold ? "b:" : ":") + line;
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
  }
  // White glyph coverage composed into one line image.
  w = std::max(1, static_cast<int>(std::ceil(font::LineWidth(line, size, bold))) + 2);
  h = std::max(1, static_cast<int>(std::ceil(font::LineHeight(size, bold))));
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  // Clears just the alpha bytes (3, 7, 11 and so on), leaving transparent white.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
  float pen = 0, base = font::Ascent(size, bold);
  font::GlyphBitmap g;
  for (char32_t cp : font::DecodeUtf8(line)) {
    // The fraction of the pen goes to the rasteriser and the whole part to the placement: at 12.75
    // the glyph is shifted by 0.75 and placed from column 12.
    font::RasteriseGlyph(cp, size, bold, pen - std::floor(pen), g);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        int px = static_cast<int>(pen) + g.x0 + x, py = static_cast<int>(base) + g.y0 + y;
        // Glyphs may reach past the line's box; without this test they would spill into a
        // neighbouring row or outside the buffer.
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        uint8_t& a = rgba[(static_cast<size_t>(py) * w + px) * 4 + 3];
        // The larger coverage wins, so the empty corner of one glyph's box cannot erase its
        // neighbour.
        a = std::max(a, g.coverage[static_cast<size_t>(y) * g.width + x]);
      }
    pen += font::Advance(cp, size, bold);
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  lines_[key] = {t, w, h};
  return t;
}

void SoftwareReference::Draw(Engine& engine) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  RenderService& service = engine.GetService<RenderService>();
  static thread_local DrawList list;
  for (Camera* cam : service.CamerasByDepth()) {
    Color bg = cam->backgroundColor;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255),
                           static_cast<Uint8>(bg.g * 255), static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderFillRect(renderer_, nullptr);
    list.Build(*cam, service);
    for (const DrawItem& item : list.items()) {
      if (item.kind != RendererKind::Sprite) continue;
      auto& sr = static_cast<SpriteRenderer&>(*item.renderer);
      if (!sr.sprite()) continue;
      // A reference into the map: a new id starts as null, and assigning t below fills the cache
      // entry.
      SDL_Texture*& t = sprites_[sr.sprite()->id()];
      if (!t) {
        PixelImage img = RasteriseSprite(sr.sprite()->recipe());
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              img.width, img.height);
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      Bounds b = sr.bounds();
      Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
      // Screen y runs upwards and SDL's downwards, so the top edge comes from hi.y: at height
      // 1920, a sprite from 900 to 1000 starts at 920 and is 100 high.
      SDL_FRect dst{lo.x, h_ - hi.y, hi.x - lo.x, hi.y - lo.y};
      SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
    }
  }
  static thread_local UiDrawList ui;
  engine.GetService<UiService>().CollectDrawList(ui);
  for (const UiNode& node : ui.items) {
    // Gives null for graphics that are not texts, which are passed over.
    auto* text = dynamic_cast<const Text*>(node.graphic);
    if (!text || text->text.empty()) continue;
    float scale = node.canvas ? node.canvas->scaleFactor() : 1.f;
    int w, h;
    SDL_Texture* t = LineTexture(text->text, text->fontSize * scale, text->bold(), w, h);
    // Copied at the texture's own size, so the glyphs are not stretched to the node's rectangle.
    SDL_FRect dst{node.corners[1].x, h_ - node.corners[1].y, static_cast<float>(w),
                  static_cast<float>(h)};
    // Multiplies the white line image down to a dark grey of 50 per channel.
    SDL_SetTextureColorMod(t, 50, 50, 50);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  }
}

}  // namespace bench
