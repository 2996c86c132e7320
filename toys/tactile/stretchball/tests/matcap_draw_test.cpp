// The ball's matcap shader on the OpenGL device: the ball shows the colour
// of its skin's "_MatCap" picture where its normal faces the camera, and the
// stretched look when the picture is swapped.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tests/draw_fixture.h"
#include "toys/tactile/base/kit/stage.h"
#include "toys/tactile/stretchball/content/stretchball_look.h"

namespace stretchball {
namespace {

using engine::Color;
namespace draw = platform::testing;

// A picture of one colour in the middle and another at the rim.
engine::TexturePtr Cap(const char* name, Color centre, Color rim) {
  return toys::kit::MakeTexture(name, 64, [=](float u, float v) {
    float x = u * 2 - 1, y = v * 2 - 1;
    return x * x + y * y < 0.25f ? centre : rim;
  });
}

TEST(MatCapDraw, TheBallShowsItsSkinsPictureByItsNormalAndTheStretchedLookWhenSwapped) {
  engine::testing::Harness h{draw::Screen(100, 100)};
  engine::Scene& scene = h.engine().CreateScene("Ball");
  platform::HeadlessBackend backend;
  ASSERT_TRUE(backend.Open());
  draw::OrthoCamera(scene, 2, Color::Black());

  const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1}, green{0.1f, 0.8f, 0.2f, 1};
  auto resting = Cap("test-resting", red, blue);
  auto stretched = Cap("test-stretched", green, blue);
  auto material = engine::Material::Make(content::kMatCapShader);
  material->SetTexture("_MatCap", resting);
  auto& ball = scene.Create("Palla").AddComponent<engine::SkinnedMeshRenderer>();
  ball.SetSharedMesh(content::MakeBallMesh());
  ball.SetSharedMaterial(material);

  // Facing the camera the normal reads the middle of the picture; near the
  // outline it reads the rim.
  draw::Pixels p = draw::DrawFrame(h, backend);
  EXPECT_TRUE(draw::Near(p.At(50, 50), red, 0.06f)) << p.At(50, 50).r << " " << p.At(50, 50).g;
  EXPECT_TRUE(draw::Near(p.At(50, 72), blue, 0.06f));
  EXPECT_TRUE(draw::Near(p.At(50, 95), Color::Black(), 0.02f));  // outside the ball

  material->SetTexture("_MatCap", stretched);
  p = draw::DrawFrame(h, backend);
  EXPECT_TRUE(draw::Near(p.At(50, 50), green, 0.06f));
  // Pulled out, the ball reaches past its outline, still in its picture's colours.
  ball.SetBlendShapeWeight(0, 60);
  ball.transform().LookAt({0, 1, 0}, engine::Vector3::Forward());
  p = draw::DrawFrame(h, backend);
  EXPECT_FALSE(draw::Near(p.At(50, 90), Color::Black(), 0.02f));
}

}  // namespace
}  // namespace stretchball
