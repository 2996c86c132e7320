#pragma once
// The device textures a frame uses, made once and kept while they are used:
// the sprite atlas (sprite recipes rasterised once, packed into a few pages),
// standalone textures (code-made pixels, large sprites, textures an authored
// shader samples), render targets of render textures, and the glyph atlas's
// pages. Entries of sprites and textures that no longer exist are dropped
// every few seconds; when most of the sprite atlas is held by sprites that
// are gone it is packed again and pages no longer needed are let go, so what
// is kept follows what the scenes hold.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shelf_packer.h"

namespace engine {

// Where an image sits in a device texture: s left to right, t from the
// image's bottom edge to its top edge.
struct TextureRegion {
  DeviceTexture texture = 0;
  float s0 = 0, s1 = 1;
  float tBottom = 0, tTop = 1;
  float U(float u) const { return s0 + (s1 - s0) * u; }
  float V(float v) const { return tBottom + (tTop - tBottom) * v; }
};

class FrameResources : public TextureResolver {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kAtlasPages = 16;
  static constexpr int kAtlasMaxSprite = 512;  // larger sprites get their own texture
  static constexpr int kPadding = 2;

  explicit FrameResources(RenderDevice& device);
  ~FrameResources() override;
  FrameResources(const FrameResources&) = delete;
  FrameResources& operator=(const FrameResources&) = delete;

  // Once a frame, before building: drops what no longer exists (now and then).
  void BeginFrame();
  // Once a frame, after building: sends new glyphs to the device.
  void EndFrame();
  // An atlas ran out of room this frame; the frame should be built again
  // after ResetAtlases().
  bool overflowed() const { return overflowed_; }
  void ResetAtlases();

  // A sprite in the atlas (or its own texture when large).
  TextureRegion Sprite(const SpritePtr& sprite);
  // A sprite as its own texture with v up (for meshes and authored shaders).
  TextureRegion SpriteTexture(const SpritePtr& sprite);
  // A white texel, and a soft round dot (particles without a sprite).
  TextureRegion White();
  TextureRegion Dot();
  // A texture as a material samples it (v up); uploads changed pixels.
  DeviceTexture Texture(const TexturePtr& texture);
  // The render target of a render texture (made again when its size changed).
  DeviceTarget Target(const RenderTexturePtr& texture);
  // For the device at submit time: looks up what Texture() prepared.
  DeviceTexture Resolve(const engine::Texture* texture) override;

  text::GlyphAtlas& glyphs() { return glyphs_; }
  DeviceTexture GlyphPage(int page);

  // Counts every upload of pixels: frames that differ only in texture
  // contents differ in it.
  uint64_t uploads() const { return uploads_; }
  size_t liveTextures() const;
  size_t atlasSprites() const { return sprites_.size(); }
  int atlasPages() const { return static_cast<int>(pages_.size()); }
  // Drops every device texture (made again on use).
  void Release();

 private:
  struct AtlasEntry {
    std::weak_ptr<const engine::Sprite> sprite;
    TextureRegion region;
    bool own = false;  // its own texture (large sprite)
    size_t area = 0;   // texels it takes in the atlas
  };
  struct OwnTexture {
    std::weak_ptr<const void> owner;
    DeviceTexture texture = 0;
    uint64_t revision = 0;
    int w = 0, h = 0;
  };
  struct TargetEntry {
    std::weak_ptr<const RenderTexture> owner;
    DeviceTarget target = 0;
    int w = 0, h = 0;
  };
  struct Page {
    DeviceTexture texture = 0;
    ShelfPacker packer{kAtlasSize};
  };
  bool Pack(const uint8_t* rgba, int w, int h, TextureRegion& out, size_t* area = nullptr);
  void TrimPages();
  DeviceTexture Upload(const uint8_t* rgba, int w, int h, bool flip, DeviceTexture reuse, int ow,
                       int oh);
  void Sweep();

  RenderDevice& device_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasEntry> sprites_;      // by sprite id
  std::unordered_map<uint64_t, OwnTexture> own_sprites_;  // by sprite id
  std::unordered_map<uint64_t, OwnTexture> textures_;     // by texture id
  std::unordered_map<uint64_t, TargetEntry> targets_;     // by texture id
  TextureRegion white_, dot_;
  text::GlyphAtlas glyphs_;
  uint64_t glyph_generation_ = 0;
  std::vector<DeviceTexture> glyph_pages_;
  std::vector<uint8_t> staging_;
  uint64_t uploads_ = 0;
  uint64_t frame_ = 0;
  size_t packed_area_ = 0, dead_area_ = 0;
  bool compact_ = false, trim_ = false;
  bool overflowed_ = false;
  bool warned_ = false;
};

}  // namespace engine
