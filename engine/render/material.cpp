/*
 * Answers parameter lookups by name, with a default where a name was never set, and reads or
 * writes single pixels of a texture held in memory. The getters search with find and never insert,
 * so reading a parameter does not make HasProperty report it afterwards.
 */
#include "engine/render/material.h"

#include <cmath>

namespace engine {

bool Material::unlit() const {
  // rfind with position 0 can match only at the start, which makes this a prefix test:
  // "UI/Default" is unlit, "Custom/UI" is not.
  return shader_.rfind("Unlit", 0) == 0 || shader_.rfind("Sprites", 0) == 0 ||
         shader_.rfind("UI", 0) == 0;
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

Vector4 Material::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4{} : it->second;
}

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  if (it != colors_.end()) return it->second;
  return name == "_Color" ? Color::White() : Color::Clear();
}

TexturePtr Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& name) const {
  return floats_.count(name) || vectors_.count(name) || colors_.count(name) ||
         textures_.count(name);
}

}  // namespace engine

namespace engine {

Color Texture2D::GetPixel(int x, int y) const {
  if (sprite_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Rows are stored top first while y counts up from the bottom: in a 4 x 3 texture, pixel (1, 0)
  // starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (sprite_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  const float v[4] = {c.r, c.g, c.b, c.a};
  // Clamping comes before the narrowing to a byte, so 1.2 is stored as 255 instead of wrapping
  // round.
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(std::lround(mathf::Clamp01(v[i]) * 255.f));
}

}  // namespace engine
