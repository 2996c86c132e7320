/*
 * Caches rasterised glyphs in a small set of pages. Get rounds the request to a coarse size and
 * offset, looks it up, and on a miss rasterises into a shared scratch bitmap and copies that to a
 * page. Each copy widens the page's dirty box, which TakeDirty hands over for upload. When nothing
 * fits, Get returns null and full() stays true until Reset.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::text {

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

float GlyphAtlas::RasterSize(float size) {
  // 13.3 doubles to 26.6, rounds to 27 and gives 13.5.
  float s = std::round(std::clamp(size, 1.f, kMaxSize) * 2.f) / 2.f;
  return std::max(s, 1.f);
}

float GlyphAtlas::RasterShift(float shift) {
  // The clamp keeps 0.9 at 0.75 instead of rounding it up to a whole pixel.
  int sub = std::clamp(static_cast<int>(std::floor(shift * kSubpixel + 0.5f)), 0, kSubpixel - 1);
  return static_cast<float>(sub) / kSubpixel;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  // Runs one past the last page, where a new one is added if the limit allows.
  for (size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) {
      if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
      auto fresh = std::make_unique<Page>();
      fresh->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
      fresh->ClearDirty();
      pages_.push_back(std::move(fresh));
    }
    if (pages_[p]->packer.Place(w, h, x, y)) {
      page = static_cast<int>(p);
      return true;
    }
  }
  return false;
}

const AtlasGlyph* GlyphAtlas::Get(char32_t cp, float size, bool bold, float shift) {
  float rs = RasterSize(size);
  int sub = static_cast<int>(RasterShift(shift) * kSubpixel);
  // Packs code point (21 bits), doubled size, weight and offset into separate bits. Doubling makes
  // half-pixel sizes whole: 13.5 is stored as 27.
  uint64_t key = static_cast<uint64_t>(cp & 0x1FFFFF) | (static_cast<uint64_t>(rs * 2) << 21) |
                 (static_cast<uint64_t>(bold) << 40) | (static_cast<uint64_t>(sub) << 41);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  font::RasteriseGlyph(cp, rs, bold, static_cast<float>(sub) / kSubpixel, scratch_);
  AtlasGlyph g;
  g.x0 = scratch_.x0;
  g.y0 = scratch_.y0;
  // Glyphs without ink take no page space but are still cached.
  if (scratch_.width > 0 && scratch_.height > 0) {
    int page, x, y;
    if (!Place(scratch_.width + kPadding, scratch_.height + kPadding, page, x, y)) {
      full_ = true;
      return nullptr;
    }
    Page& pg = *pages_[page];
    g.page = page;
    // Padding goes left and above; the next cell's padding clears the other sides.
    g.x = x + kPadding;
    g.y = y + kPadding;
    g.w = scratch_.width;
    g.h = scratch_.height;
    for (int row = 0; row < g.h; ++row)
      std::memcpy(&pg.pixels[static_cast<size_t>(g.y + row) * kPageSize + g.x],
                  &scratch_.coverage[static_cast<size_t>(row) * g.w], g.w);
    pg.dirty_x0 = std::min(pg.dirty_x0, g.x);
    pg.dirty_y0 = std::min(pg.dirty_y0, g.y);
    pg.dirty_x1 = std::max(pg.dirty_x1, g.x + g.w);
    pg.dirty_y1 = std::max(pg.dirty_y1, g.y + g.h);
  }
  // Map growth doesn't move entries, so the pointer stays valid until Reset.
  return &glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::TakeDirty(int page, int& x, int& y, int& w, int& h) {
  if (page < 0 || page >= pageCount()) return false;
  Page& pg = *pages_[page];
  if (pg.dirty_x1 <= pg.dirty_x0 || pg.dirty_y1 <= pg.dirty_y0) return false;
  x = pg.dirty_x0;
  y = pg.dirty_y0;
  w = pg.dirty_x1 - pg.dirty_x0;
  h = pg.dirty_y1 - pg.dirty_y0;
  pg.ClearDirty();
  return true;
}

void GlyphAtlas::Reset() {
  glyphs_.clear();
  for (auto& p : pages_) {
    std::fill(p->pixels.begin(), p->pixels.end(), 0);
    p->packer.Clear();
    // The whole page goes to the device again.
    p->dirty_x0 = p->dirty_y0 = 0;
    p->dirty_x1 = p->dirty_y1 = kPageSize;
  }
  full_ = false;
  // Tells holders of AtlasGlyph pointers that these are now dangling.
  ++generation_;
}

}  // namespace engine::text
