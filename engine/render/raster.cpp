/*
 * Computes sprite pixels on the CPU. For drawn shapes, RasteriseSprite finds each pixel's signed
 * distance to the outline, negative inside, and derives edge coverage, rim shading and the outline
 * band from that one number. Image recipes take a separate path: LoadPngFile, then Resample to the
 * recipe's size, or Placeholder when loading fails. SpritePixelCache keeps each result under the
 * sprite's id, so the per-pixel work is not repeated on later requests.
 */
#include "engine/render/raster.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/paths.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance from p to a closed polygon (negative inside), any winding.
float PolygonDistance(const std::vector<Vector2>& v, Vector2 p) {
  // Distances stay squared until the return, which saves a root per edge. The polygon needs at
  // least one vertex, as v[0] is read at once.
  float d = Vector2::Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    // t is the nearest point along the edge, held between its ends. The small floor avoids
    // dividing by zero when two vertices coincide.
    float t = mathf::Clamp01(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-12f));
    Vector2 b = w - e * t;
    d = std::min(d, Vector2::Dot(b, b));
    // Each edge crossing the horizontal line through p on one side flips the flag, so an odd
    // number of crossings means inside. Pairing >= with < keeps a vertex shared by two edges from
    // counting twice.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return (inside ? -1.f : 1.f) * std::sqrt(d);
}

float BoxDistance(Vector2 p, Vector2 half, float radius) {
  // The corner radius cannot exceed half the shorter side. The box is shrunk by it and the
  // distance reduced by it again: half (10, 5), radius 2 and p (12, 0) give 4 - 2 = 2 outside.
  radius = std::min(radius, std::min(half.x, half.y));
  float qx = std::fabs(p.x) - (half.x - radius), qy = std::fabs(p.y) - (half.y - radius);
  return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

std::vector<Vector2> RegularPolygon(int sides, float radius, float inner, bool star) {
  std::vector<Vector2> v;
  // Fewer than three sides would enclose no area. A star alternates outer and inner vertices, so 5
  // points need 10.
  int n = std::max(sides, 3) * (star ? 2 : 1);
  for (int i = 0; i < n; ++i) {
    float a = kPi / 2 + 2 * kPi * i / n;  // first vertex at the top
    float r = (star && (i % 2)) ? radius * inner : radius;
    v.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return v;
}

bool IsRound(SpriteRecipe::Shape s) {
  using S = SpriteRecipe::Shape;
  return s == S::Circle || s == S::Ellipse || s == S::Capsule || s == S::Ring;
}

}  // namespace

Color PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool LoadPngFile(const std::string& path, PixelImage& out, std::string* error) {
  int w = 0, h = 0, n = 0;
  std::string full = ContentPath(path);
  // Asking for 4 channels makes the result RGBA whatever the file holds; n only receives the
  // file's own count.
  unsigned char* data = stbi_load(full.c_str(), &w, &h, &n, 4);
  if (!data) {
    // The caller may pass no error string. On failure out is left unchanged.
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return false;
  }
  out.width = w;
  out.height = h;
  // The pixels are copied because the decoder's buffer has to be released with stbi_image_free.
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

namespace {

PixelImage Placeholder(int w, int h) {
  PixelImage img;
  img.width = std::max(w, 1);
  img.height = std::max(h, 1);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = 255;
    img.rgba[i + 1] = 0;
    img.rgba[i + 2] = 255;
    img.rgba[i + 3] = 255;
  }
  return img;
}

// Bilinear resample to the recipe's size, so the sprite's pixel size holds.
PixelImage Resample(const PixelImage& src, int w, int h) {
  if (src.width == w && src.height == h) return src;
  PixelImage out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Maps pixel centres, not corners, and clamps so that borders repeat. Going from 2 to 4
    // pixels, output 1 lands at 0.25: three quarters of source pixel 0 and one quarter of pixel 1.
    float sy = std::clamp((y + 0.5f) * src.height / h - 0.5f, 0.f, src.height - 1.f);
    int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, src.height - 1);
    float fy = sy - y0;
    for (int x = 0; x < w; ++x) {
      float sx = std::clamp((x + 0.5f) * src.width / w - 0.5f, 0.f, src.width - 1.f);
      int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, src.width - 1);
      float fx = sx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) {
          return src.rgba[(static_cast<size_t>(yy) * src.width + xx) * 4 + c];
        };
        float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
        float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        out.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  }
  return out;
}

}  // namespace

PixelImage RasteriseSprite(const SpriteRecipe& r) {
  using S = SpriteRecipe::Shape;
  // Keeps the size between 1 and 4096, which bounds the buffer and rules out division by zero
  // below.
  int w = std::clamp(r.width, 1, 4096), h = std::clamp(r.height, 1, 4096);
  // Images return early, so gradient, highlight and outline settings do not apply to them.
  if (r.shape == S::Image) {
    PixelImage img;
    std::string error;
    if (r.image_path.empty()) {
      Log::Errorf("sprite image: no image file given; using a placeholder");
      return Placeholder(w, h);
    }
    if (!LoadPngFile(r.image_path, img, &error)) {
      Log::Errorf("sprite image ", r.image_path, ": ", error, "; using a placeholder");
      return Placeholder(w, h);
    }
    return Resample(img, w, h);
  }

  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  Vector2 half{w * 0.5f, h * 0.5f};
  // Half the shorter side, so circles, rings and stars fit a texture that is not square.
  float radius = std::min(half.x, half.y);
  std::vector<Vector2> poly;
  if (r.shape == S::Triangle) poly = {{-half.x, -half.y}, {half.x, -half.y}, {0, half.y}};
  if (r.shape == S::Polygon) poly = RegularPolygon(r.sides, radius, r.inner_ratio, false);
  if (r.shape == S::Star) poly = RegularPolygon(r.sides, radius, r.inner_ratio, true);
  bool round = r.highlight && IsRound(r.shape);
  bool shaded = r.highlight;
  float outline = std::max(r.outline_width, 0.f);

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel centre, origin at the middle, y up.
      Vector2 p{x + 0.5f - half.x, half.y - (y + 0.5f)};
      float d;
      switch (r.shape) {
        case S::Rect:
          d = BoxDistance(p, half, 0);
          break;
        case S::RoundedRect:
          d = BoxDistance(p, half, r.corner_radius);
          break;
        case S::Capsule:
          // Without a corner radius the ends become full half circles.
          d = BoxDistance(p, half, r.corner_radius > 0 ? r.corner_radius : radius);
          break;
        case S::Circle:
          d = p.Magnitude() - radius;
          break;
        case S::Ellipse: {
          // k is 1 on the ellipse's edge. Scaling by the shorter radius turns it into an
          // approximate pixel distance, exact for a circle.
          float k = Length(p.x / half.x, p.y / half.y);
          d = (k - 1.f) * radius;
          break;
        }
        case S::Ring: {
          float inner = radius * mathf::Clamp01(r.inner_ratio);
          // Distance from the middle line of the band, less half its thickness. With radius 10 and
          // inner 6, a point at 9 gives 1 - 2 = -1, so it is inside.
          d = std::fabs(p.Magnitude() - (radius + inner) * 0.5f) - (radius - inner) * 0.5f;
          break;
        }
        default:
          // poly was filled before the loop for Triangle, Polygon and Star.
          d = PolygonDistance(poly, p);
          break;
      }
      // Rect edges lie on the texture border; keep them fully covered.
      float coverage = r.shape == S::Rect ? 1.f : mathf::Clamp01(0.5f - d);
      uint8_t* out = img.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      if (coverage <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      float t = 0;
      switch (r.gradient) {
        case SpriteRecipe::Gradient::Vertical:
          t = (y + 0.5f) / h;
          break;  // fill at the top
        case SpriteRecipe::Gradient::Horizontal:
          t = (x + 0.5f) / w;
          break;  // fill at the left
        case SpriteRecipe::Gradient::Radial:
          t = mathf::Clamp01(p.Magnitude() / radius);
          break;
        case SpriteRecipe::Gradient::None:
          break;
      }
      Color c =
          r.gradient == SpriteRecipe::Gradient::None ? r.fill : Color::Lerp(r.fill, r.fill2, t);
      if (shaded) {
        // Darker rim towards the edge, soft highlight up and to the left.
        float rim_width = std::max(radius * 0.22f, 1.f);
        // Zero deeper than the rim and 1 at the edge; squaring it gathers the darkening near the
        // edge, up to 35 percent. With radius 50 the rim is 11 wide, and 5.5 inside the edge the
        // colour is multiplied by 0.9125.
        float rim = mathf::Clamp01((d + rim_width) / rim_width);
        float dark = 1.f - 0.35f * rim * rim;
        c = {c.r * dark, c.g * dark, c.b * dark, c.a};
        Vector2 hc{-radius * 0.32f, radius * 0.36f};
        float hr = radius * (round ? 0.38f : 0.3f);
        float hd = (p - hc).Magnitude() / hr;
        float glow = mathf::Clamp01(1.f - hd);
        glow = glow * glow * 0.55f;
        // Moves each channel towards white, by at most 0.55 at the highlight's centre, so no
        // channel passes 1 because of it.
        c = {c.r + (1 - c.r) * glow, c.g + (1 - c.g) * glow, c.b + (1 - c.b) * glow, c.a};
      }
      if (outline > 0) {
        // Inner band of the outline's width, anti-aliased on its inner edge.
        float band = mathf::Clamp01(d + outline + 0.5f);
        c = Color::Lerp(c, r.outline, band);
      }
      out[0] = ToByte(c.r);
      out[1] = ToByte(c.g);
      out[2] = ToByte(c.b);
      // Coverage goes into alpha alone; the colour is not premultiplied.
      out[3] = ToByte(c.a * coverage);
    }
  }
  return img;
}

const PixelImage& SpritePixelCache::Get(const Sprite& sprite) {
  auto it = images_.find(sprite.id());
  // Only the id is compared, so a changed recipe under the same id keeps its old pixels until
  // Clear.
  if (it != images_.end()) return *it->second;
  auto img = std::make_unique<PixelImage>(RasteriseSprite(sprite.recipe()));
  const PixelImage& ref = *img;
  // The map owns the image through a pointer, so the returned reference survives rehashing; Clear
  // ends its life.
  images_.emplace(sprite.id(), std::move(img));
  return ref;
}

}  // namespace engine
