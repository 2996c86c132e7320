#pragma once
// Sprites are recipes (shape, fill, gradient, outline, highlight) or a small
// image file, made into a texture once by the drawing backend.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

struct SpriteRecipe {
  enum class Shape {
    Rect,
    RoundedRect,
    Circle,
    Ellipse,
    Triangle,
    Capsule,
    Ring,
    Star,
    Polygon,
    Image
  };
  enum class Gradient { None, Vertical, Horizontal, Radial };
  Shape shape = Shape::Rect;
  int width = 64;  // texture pixels
  int height = 64;
  Color fill = Color::White();
  Color fill2 = Color::White();  // gradient end colour
  Gradient gradient = Gradient::None;
  Color outline = Color::Clear();
  float outline_width = 0;   // pixels
  float corner_radius = 0;   // pixels, rounded rects and capsules
  bool highlight = false;    // a soft highlight and a darker rim, for round pieces
  int sides = 6;             // polygons and stars
  float inner_ratio = 0.5f;  // rings and stars
  std::string image_path;    // Shape::Image: a PNG path relative to the source root
};

class Sprite {
 public:
  Sprite(std::string name, SpriteRecipe recipe, float pixels_per_unit = 100.f)
      : name_(std::move(name)),
        recipe_(std::move(recipe)),
        pixels_per_unit_(pixels_per_unit),
        id_(NextId()) {}
  const std::string& name() const { return name_; }
  const SpriteRecipe& recipe() const { return recipe_; }
  // Size in texture pixels; world size is pixels / pixelsPerUnit.
  Vector2 pixelSize() const {
    return {static_cast<float>(recipe_.width), static_cast<float>(recipe_.height)};
  }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  Vector2 worldSize() const { return pixelSize() / pixels_per_unit_; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { pivot_ = p; }
  // Nine-slice border in pixels (left, bottom, right, top); zero: stretch whole.
  Vector4 border() const { return border_; }
  void SetBorder(Vector4 b) { border_ = b; }
  uint64_t id() const { return id_; }

  static std::shared_ptr<Sprite> Make(std::string name, SpriteRecipe recipe, float ppu = 100.f) {
    return std::make_shared<Sprite>(std::move(name), std::move(recipe), ppu);
  }

 private:
  static uint64_t NextId() {  // sprites may be made on any thread
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  std::string name_;
  SpriteRecipe recipe_;
  float pixels_per_unit_;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 border_{};
  uint64_t id_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
