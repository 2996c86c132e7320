#pragma once
// Scenes and pixel reads for drawing tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

namespace platform::testing {

// The authored shaders of the drawing tests (tests/content/*.glsl).
inline void RegisterTestShaders() {
  auto& lib = engine::ShaderLibrary::Global();
  const std::string dir = "platform/headless/tests/content/";
  lib.Register("Test/CutOff", dir + "cutoff.glsl");
  lib.Register("Test/MatCap", dir + "matcap.glsl");
  lib.Register("Test/Invert", dir + "invert.glsl");
  lib.Register("Test/Broken", dir + "broken.glsl");
  lib.Register("Test/Mask", dir + "mask.glsl", {{"Mask", "On"}});
}

inline engine::testing::HarnessOptions Screen(int w, int h) {
  engine::testing::HarnessOptions o;
  o.screen_width = w;
  o.screen_height = h;
  return o;
}

// An orthographic camera at z = -10 showing `size` units above and below the centre.
inline engine::Camera& OrthoCamera(engine::Scene& scene, float size, engine::Color background) {
  auto& cam = scene.Create("Main Camera").AddComponent<engine::Camera>();
  cam.gameObject().SetTag("MainCamera");
  cam.orthographic = true;
  cam.orthographicSize = size;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = background;
  cam.transform().SetPosition({0, 0, -10});
  return cam;
}

inline engine::SpriteRecipe Recipe(engine::SpriteRecipe::Shape shape, int w, int h,
                                   engine::Color fill) {
  engine::SpriteRecipe r;
  r.shape = shape;
  r.width = w;
  r.height = h;
  r.fill = fill;
  return r;
}

inline engine::SpritePtr Square(
    const char* name, engine::Color c, int px = 100,
    engine::SpriteRecipe::Shape shape = engine::SpriteRecipe::Shape::Rect) {
  engine::SpriteRecipe r;
  r.shape = shape;
  r.width = r.height = px;
  r.fill = c;
  return engine::Sprite::Make(name, r);
}

struct Pixels {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  // (x, y) with y up from the bottom row, as screen points.
  engine::Color At(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
};

// Runs a frame, draws it and reads it back.
template <typename Backend>
Pixels DrawFrame(engine::testing::Harness& h, Backend& backend) {
  h.Frame();
  backend.Draw(h.engine());
  Pixels p;
  EXPECT_TRUE(backend.ReadPixels(p.rgba, p.width, p.height));
  return p;
}

inline bool Near(engine::Color a, engine::Color b, float tol = 0.02f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

}  // namespace platform::testing
