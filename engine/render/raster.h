#pragma once
// Turns sprite recipes into RGBA pixels: shapes with anti-aliased edges,
// gradients, outlines, and a highlight with a darker rim for round pieces.
// Image sprites load a PNG; a missing or broken file is a logged error and a
// magenta placeholder of the recipe's size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

// RGBA bytes, rows top first (the layout textures are uploaded in).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left pixel.
  Color At(int x, int y) const;
  const uint8_t* Row(int y) const { return rgba.data() + static_cast<size_t>(y) * width * 4; }
};

PixelImage RasteriseSprite(const SpriteRecipe& recipe);

// Reads a PNG (a content path, see engine/assets/paths.h). On failure
// returns false with `error` naming the reason.
bool LoadPngFile(const std::string& path, PixelImage& out, std::string* error = nullptr);

// Pixels of each sprite, made once per sprite id.
class SpritePixelCache {
 public:
  const PixelImage& Get(const Sprite& sprite);
  size_t size() const { return images_.size(); }
  void Clear() { images_.clear(); }

 private:
  std::unordered_map<uint64_t, std::unique_ptr<PixelImage>> images_;
};

}  // namespace engine
