#pragma once
// The glyph atlas: glyphs rasterised once (per code point, pixel size, weight
// and quarter-pixel offset) into a few one-channel pages that a device
// samples. Its size is bounded: when every page is full it starts over
// (generation() changes, so users drop what they hold and ask again).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/shelf_packer.h"

namespace engine::text {

struct AtlasGlyph {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;  // texels of the page (rows top first); w == 0: nothing to draw
  int x0 = 0, y0 = 0;              // the bitmap's top-left from the pen (y down)
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;
  static constexpr int kPadding = 2;      // clear texels around every glyph
  static constexpr int kSubpixel = 4;     // horizontal offsets per pixel
  static constexpr float kMaxSize = 256;  // larger text is drawn scaled up from this size

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The size glyphs are rasterised at for a wanted size (half pixels), and
  // the pen offset they are rasterised at for a wanted one (quarter pixels).
  static float RasterSize(float size);
  static float RasterShift(float shift);
  // The glyph at `size` (see RasterSize) with the pen `shift` (0..1) pixels
  // past a whole pixel; null when the atlas is full (see full()).
  const AtlasGlyph* Get(char32_t cp, float size, bool bold, float shift);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // One byte a texel, kPageSize rows top first.
  const uint8_t* pagePixels(int page) const { return pages_[page]->pixels.data(); }
  // The part of a page changed since the last call (false when none).
  bool TakeDirty(int page, int& x, int& y, int& w, int& h);

  // A glyph did not fit since the last Reset.
  bool full() const { return full_; }
  // Forgets every glyph (pages are kept, cleared).
  void Reset();
  uint64_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Page {
    std::vector<uint8_t> pixels;
    ShelfPacker packer{kPageSize};
    int dirty_x0, dirty_y0, dirty_x1, dirty_y1;
    void ClearDirty() {
      dirty_x0 = dirty_y0 = kPageSize;
      dirty_x1 = dirty_y1 = 0;
    }
  };
  bool Place(int w, int h, int& page, int& x, int& y);
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  font::GlyphBitmap scratch_;
  bool full_ = false;
  uint64_t generation_ = 1;
};

}  // namespace engine::text
