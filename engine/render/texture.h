#pragma once
// Textures a material or a UI image can show: a sprite's texture, a texture
// made from pixels, or a render texture that a camera draws into.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class Texture {
 public:
  virtual ~Texture() = default;
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Unique for the run; backends key their device textures by it.
  uint64_t textureId() const { return id_; }

 protected:
  Texture() : id_(NextId()) {}

 private:
  static uint64_t NextId() {  // sprites may be made on any thread
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  std::string name_;
  uint64_t id_;
};
using TexturePtr = std::shared_ptr<Texture>;

// A texture from a sprite recipe, or from RGBA pixels set by code.
class Texture2D : public Texture {
 public:
  explicit Texture2D(SpritePtr sprite) : sprite_(std::move(sprite)) {
    if (sprite_) SetName(sprite_->name());
  }
  Texture2D(int width, int height)
      : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
  }
  const SpritePtr& sprite() const { return sprite_; }
  int width() const override { return sprite_ ? sprite_->recipe().width : width_; }
  int height() const override { return sprite_ ? sprite_->recipe().height : height_; }

  // Pixel access for code-made textures; (0, 0) is the bottom-left pixel.
  bool hasPixels() const { return !sprite_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Marks the pixels as changed so backends upload them again.
  void Apply() { ++revision_; }
  uint64_t revision() const { return revision_; }
  // Rows top first, RGBA bytes (the layout backends upload).
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  SpritePtr sprite_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

// A texture a camera can draw into.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24)
      : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), depth_(depth) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  int depth() const { return depth_; }
  // Resizing makes backends recreate the device texture.
  void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }
  static std::shared_ptr<RenderTexture> Make(int w, int h, int depth = 24) {
    return std::make_shared<RenderTexture>(w, h, depth);
  }

 private:
  int width_, height_, depth_;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
