#include "engine/render/frame_resources.h"

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"
#include "engine/render/raster.h"

namespace engine {
namespace {
constexpr uint64_t kSweepFrames = 300;  // about five seconds at 60 fps
}  // namespace

FrameResources::FrameResources(RenderDevice& device) : device_(device) {}

FrameResources::~FrameResources() { Release(); }

// Forgets the handles as well as destroying them, so the next request makes each resource anew.
// The white block and the dot live in atlas pages and have to go with them.
void FrameResources::Release() {
  for (Page& p : pages_)
    if (p.texture) device_.DestroyTexture(p.texture);
  pages_.clear();
  sprites_.clear();
  for (auto* map : {&own_sprites_, &textures_})
    for (auto& [id, t] : *map)
      if (t.texture) device_.DestroyTexture(t.texture);
  own_sprites_.clear();
  textures_.clear();
  for (auto& [id, t] : targets_)
    if (t.target) device_.DestroyTarget(t.target);
  targets_.clear();
  for (DeviceTexture t : glyph_pages_)
    if (t) device_.DestroyTexture(t);
  glyph_pages_.clear();
  glyphs_.Reset();
  white_ = dot_ = {};
  overflowed_ = false;
}

size_t FrameResources::liveTextures() const {
  return pages_.size() + own_sprites_.size() + textures_.size() + targets_.size() +
         glyph_pages_.size();
}

void FrameResources::BeginFrame() {
  ++frame_;
  if (frame_ % kSweepFrames == 0) Sweep();
  // Done before a region is handed out in this frame, because packing again moves sprites and
  // would spoil coordinates already written.
  if (compact_) {
    // Live sprites are packed again as they are drawn.
    ResetAtlases();
    compact_ = false;
  }
}

void FrameResources::Sweep() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.sprite.expired()) {
      // The packer cannot free a single place, so the area is only counted as lost.
      dead_area_ += it->second.area;
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  // Mostly gone, and at least a page's quarter: pack what lives again.
  const size_t quarter = static_cast<size_t>(kAtlasSize) * kAtlasSize / 4;
  // With 100 units packed, more than 50 must be dead. The minimum size keeps a small atlas from
  // being packed again for little gain. The work itself waits for the next BeginFrame.
  if (dead_area_ > quarter && dead_area_ * 2 > packed_area_) compact_ = true;
  for (auto* map : {&own_sprites_, &textures_}) {
    for (auto it = map->begin(); it != map->end();) {
      if (it->second.owner.expired()) {
        device_.DestroyTexture(it->second.texture);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      device_.DestroyTarget(it->second.target);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameResources::ResetAtlases() {
  // Atlas space of sprites that are gone is only won back by starting over.
  for (Page& p : pages_) p.packer.Clear();
  sprites_.clear();
  white_ = dot_ = {};
  packed_area_ = dead_area_ = 0;
  // The pages' textures are kept for reuse; EndFrame drops the ones that stay empty.
  trim_ = true;
  // Glyphs are kept unless their own atlas is what filled up.
  if (glyphs_.full()) glyphs_.Reset();
  overflowed_ = false;
}

void FrameResources::TrimPages() {
  // Pages fill in order, so the ones left empty after packing again are last.
  while (!pages_.empty() && pages_.back().packer.empty()) {
    device_.DestroyTexture(pages_.back().texture);
    pages_.pop_back();
  }
}

DeviceTexture FrameResources::Upload(const uint8_t* rgba, int w, int h, bool flip,
                                     DeviceTexture reuse, int ow, int oh) {
  const uint8_t* src = rgba;
  // Reverses the order of the rows: with a height of 3, row 0 is taken from row 2.
  if (flip) {
    staging_.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(&staging_[static_cast<size_t>(y) * w * 4],
                  rgba + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4);
    src = staging_.data();
  }
  // The frame hash includes this count, so new pixels cause a redraw even under an old handle.
  ++uploads_;
  // An image of the same size is written into the old texture and keeps its handle. Another size
  // destroys the old texture and returns a new one.
  if (reuse && ow == w && oh == h) {
    device_.UpdateTexture(reuse, 0, 0, w, h, src, w * 4);
    return reuse;
  }
  if (reuse) device_.DestroyTexture(reuse);
  TextureSpec spec;
  spec.width = w;
  spec.height = h;
  return device_.CreateTexture(spec, src);
}

// Tries the pages in order and adds one when the loop runs past the last. Returns false, with out
// untouched, when the page limit is reached.
bool FrameResources::Pack(const uint8_t* rgba, int w, int h, TextureRegion& out, size_t* area) {
  const int p = kPadding, pw = w + 2 * p, ph = h + 2 * p;
  int x = 0, y = 0;
  size_t page = 0;
  for (; page <= pages_.size(); ++page) {
    if (page == pages_.size()) {
      if (static_cast<int>(pages_.size()) >= kAtlasPages) return false;
      Page fresh;
      // Left undefined: every texel a sprite samples is uploaded with it.
      TextureSpec spec;
      spec.width = spec.height = kAtlasSize;
      fresh.texture = device_.CreateTexture(spec, nullptr);
      pages_.push_back(std::move(fresh));
    }
    if (pages_[page].packer.Place(pw, ph, x, y)) break;
  }
  // The image with its edge texels repeated into the padding, so filtering
  // at an edge never reads a neighbour.
  staging_.resize(static_cast<size_t>(pw) * ph * 4);
  for (int row = 0; row < ph; ++row) {
    // The clamp repeats the border. For a width of 4 and a padding of 2, the eight columns read 0,
    // 0, 0, 1, 2, 3, 3, 3.
    int sy = std::clamp(row - p, 0, h - 1);
    const uint8_t* src = rgba + static_cast<size_t>(sy) * w * 4;
    uint8_t* dst = &staging_[static_cast<size_t>(row) * pw * 4];
    for (int col = 0; col < pw; ++col) {
      int sx = std::clamp(col - p, 0, w - 1);
      std::memcpy(dst + col * 4, src + sx * 4, 4);
    }
  }
  device_.UpdateTexture(pages_[page].texture, x, y, pw, ph, staging_.data(), pw * 4);
  ++uploads_;
  packed_area_ += static_cast<size_t>(pw) * ph;
  // The padded area, the same measure as packed_area_, so that Sweep can compare the two.
  if (area) *area = static_cast<size_t>(pw) * ph;
  const float k = 1.f / kAtlasSize;
  out.texture = pages_[page].texture;
  // The region leaves the padding out; it is reached only by filtering at the edges.
  out.s0 = (x + p) * k;
  out.s1 = (x + p + w) * k;
  out.tTop = (y + p) * k;
  out.tBottom = (y + p + h) * k;
  return true;
}

TextureRegion FrameResources::White() {
  if (white_.texture) return white_;
  uint8_t px[4 * 4 * 4];
  std::memset(px, 255, sizeof px);
  // The empty region is not remembered as a success, so the next call tries again.
  if (!Pack(px, 4, 4, white_)) {
    overflowed_ = true;
    return {};
  }
  // The middle of the block: every sample is white.
  float mid_s = (white_.s0 + white_.s1) / 2, mid_t = (white_.tTop + white_.tBottom) / 2;
  white_.s0 = white_.s1 = mid_s;
  white_.tTop = white_.tBottom = mid_t;
  return white_;
}

// A soft white disc that fades to transparent at its rim, so the vertex colour alone tints it. It
// is drawn once and kept until the atlases are reset.
TextureRegion FrameResources::Dot() {
  if (dot_.texture) return dot_;
  SpriteRecipe r;
  r.shape = SpriteRecipe::Shape::Circle;
  r.width = r.height = 32;
  r.gradient = SpriteRecipe::Gradient::Radial;
  r.fill = Color::White();
  r.fill2 = Color::White().WithAlpha(0.f);
  PixelImage img = RasteriseSprite(r);
  if (!Pack(img.rgba.data(), img.width, img.height, dot_)) overflowed_ = true;
  return dot_;
}

TextureRegion FrameResources::Sprite(const SpritePtr& sprite) {
  if (!sprite) return White();
  auto it = sprites_.find(sprite->id());
  if (it != sprites_.end()) return it->second.region;
  const SpriteRecipe& r = sprite->recipe();
  // Too large for the atlas: the sprite gets its own texture, and the entry here saves the check
  // next time.
  if (r.width > kAtlasMaxSprite || r.height > kAtlasMaxSprite) {
    TextureRegion own = SpriteTexture(sprite);
    sprites_[sprite->id()] = {sprite, own, true};
    return own;
  }
  PixelImage img = RasteriseSprite(r);
  AtlasEntry e;
  e.sprite = sprite;
  // A failed sprite is not cached, so it is tried again after the reset; white takes its place
  // until then.
  if (img.empty() || !Pack(img.rgba.data(), img.width, img.height, e.region, &e.area)) {
    overflowed_ = true;
    return White();
  }
  sprites_.emplace(sprite->id(), e);
  return e.region;
}

TextureRegion FrameResources::SpriteTexture(const SpritePtr& sprite) {
  if (!sprite) return White();
  auto it = own_sprites_.find(sprite->id());
  if (it != own_sprites_.end()) return {it->second.texture, 0, 1, 0, 1};
  PixelImage img = RasteriseSprite(sprite->recipe());
  OwnTexture t;
  t.owner = std::static_pointer_cast<const void>(sprite);
  t.w = img.width;
  t.h = img.height;
  // An empty image is cached with texture 0, so it is not rasterised again on each request.
  t.texture = img.empty() ? 0 : Upload(img.rgba.data(), img.width, img.height, true, 0, 0, 0);
  own_sprites_.emplace(sprite->id(), t);
  return {t.texture, 0, 1, 0, 1};
}

DeviceTexture FrameResources::Texture(const TexturePtr& texture) {
  if (!texture) return 0;
  // Render textures give their target's image, and textures made from a sprite share that sprite's
  // own texture. Only the rest upload pixels here.
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture))
    return device_.TargetTexture(Target(rt));
  auto t2 = std::dynamic_pointer_cast<Texture2D>(texture);
  if (!t2) return 0;
  if (t2->sprite()) return SpriteTexture(t2->sprite()).texture;
  OwnTexture& t = textures_[t2->textureId()];
  // The stored number is the revision plus one: revision 4 is kept as 5. Pixels are sent again
  // only when the two no longer match.
  if (t.texture && t.revision == t2->revision() + 1) return t.texture;
  t.owner = std::static_pointer_cast<const void>(texture);
  // t.w and t.h still hold the old size here, which Upload needs to decide whether the texture can
  // be reused.
  t.texture = Upload(t2->pixels().data(), t2->width(), t2->height(), true, t.texture, t.w, t.h);
  t.w = t2->width();
  t.h = t2->height();
  t.revision = t2->revision() + 1;
  return t.texture;
}

DeviceTarget FrameResources::Target(const RenderTexturePtr& texture) {
  if (!texture) return 0;
  TargetEntry& t = targets_[texture->textureId()];
  if (t.target && (t.w != texture->width() || t.h != texture->height())) {
    device_.DestroyTarget(t.target);
    t.target = 0;
  }
  if (!t.target) {
    TargetSpec spec;
    spec.width = texture->width();
    spec.height = texture->height();
    spec.depth = texture->depth() > 0;
    t.target = device_.CreateTarget(spec);
    t.w = texture->width();
    t.h = texture->height();
    t.owner = texture;
    // Not an upload, but a new target has lost its old image, and the changed count makes the
    // frame draw again.
    ++uploads_;
  }
  return t.target;
}

// Looks up and never creates, so a texture must have gone through Texture or Target first;
// otherwise the result is 0.
DeviceTexture FrameResources::Resolve(const engine::Texture* texture) {
  if (!texture) return 0;
  uint64_t id = texture->textureId();
  if (auto it = targets_.find(id); it != targets_.end())
    return device_.TargetTexture(it->second.target);
  if (auto it = textures_.find(id); it != textures_.end()) return it->second.texture;
  if (auto* t2 = dynamic_cast<const Texture2D*>(texture); t2 && t2->sprite()) {
    auto it = own_sprites_.find(t2->sprite()->id());
    if (it != own_sprites_.end()) return it->second.texture;
  }
  return 0;
}

DeviceTexture FrameResources::GlyphPage(int page) {
  if (page < 0) return 0;
  // Makes the missing pages up to the one asked for, so that a page number is also its index.
  while (static_cast<int>(glyph_pages_.size()) <= page) {
    TextureSpec spec;
    spec.width = spec.height = text::GlyphAtlas::kPageSize;
    spec.format = TextureFormat::R8;
    spec.clear = true;  // the padding around glyphs is never uploaded
    glyph_pages_.push_back(device_.CreateTexture(spec, nullptr));
  }
  return glyph_pages_[page];
}

void FrameResources::EndFrame() {
  if (glyphs_.full()) overflowed_ = true;
  // Pages are not trimmed after an overflow, since the frame is about to be packed again.
  if (trim_ && !overflowed_) {
    TrimPages();
    trim_ = false;
  }
  for (int p = 0; p < glyphs_.pageCount(); ++p) {
    int x, y, w, h;
    // Only the changed rectangle is sent. A texel is one byte, so the rectangle starts y rows and
    // x bytes in, and the page size serves as the row stride.
    if (!glyphs_.TakeDirty(p, x, y, w, h)) continue;
    DeviceTexture t = GlyphPage(p);
    const uint8_t* base =
        glyphs_.pagePixels(p) + static_cast<size_t>(y) * text::GlyphAtlas::kPageSize + x;
    device_.UpdateTexture(t, x, y, w, h, base, text::GlyphAtlas::kPageSize);
    ++uploads_;
  }
  // Warns once in the lifetime of this object, however often it overflows.
  if (overflowed_ && !warned_) {
    Log::Warning("drawing: the sprite or glyph atlas is full; starting it over");
    warned_ = true;
  }
}

}  // namespace engine
