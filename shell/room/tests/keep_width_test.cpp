// The toys' cameras keep their authored width on screens narrower than 9:16,
// orthographic and perspective, and follow a resized screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "shell/room/toy_parts.h"

namespace shell::room {
namespace {

using engine::Vector3;

// The world half-width seen at `depth` in front of the camera.
float HalfWidth(engine::Camera& cam, float depth) {
  return cam.ViewportToWorldPoint({1, 0.5f, depth}).x - cam.transform().position().x;
}

TEST(KeepWidth, TheWidthSeenAt9By16IsKeptOnNarrowerScreensOnly) {
  struct Case {
    int w, h;
    bool narrower;
  } cases[] = {{1080, 1920, false}, {864, 1920, true}, {720, 1920, true}, {1200, 1920, false}};
  for (bool ortho : {true, false}) {
    // The width both cameras show on a 9:16 screen.
    float wanted = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (ortho ? " ortho" : " persp"));
      engine::testing::HarnessOptions o;
      o.screen_width = c.w;
      o.screen_height = c.h;
      engine::testing::Harness h(std::move(o));
      engine::Scene& scene = h.engine().CreateScene("T");
      engine::GameObject& go = scene.Create("Main Camera");
      auto& cam = go.AddComponent<engine::Camera>();
      cam.orthographic = ortho;
      cam.orthographicSize = 8;
      cam.fieldOfView = 50;
      go.transform().SetPosition({0, 0, -10});
      KeepAuthoredWidth(cam);  // applied at once, before any frame
      float seen = HalfWidth(cam, 10);
      if (c.w == 1080) wanted = seen;
      if (c.narrower) {
        EXPECT_NEAR(seen, wanted, 1e-3f);
        EXPECT_GT(ortho ? cam.orthographicSize : cam.fieldOfView, ortho ? 8.f : 50.f);
      } else {
        EXPECT_EQ(ortho ? cam.orthographicSize : cam.fieldOfView, ortho ? 8.f : 50.f);
      }
    }
  }
}

TEST(KeepWidth, AResizedScreenIsFollowedAndANewAuthoredViewTaken) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  engine::Camera& cam = MakeToyCamera(scene, engine::Color::White(), 8);
  h.Frame();
  EXPECT_EQ(cam.orthographicSize, 8.f);
  h.engine().screen().width = 864;
  h.Frame();
  EXPECT_NEAR(cam.orthographicSize, 10.f, 1e-4f);
  cam.GetComponent<KeepWidth>()->authored = 4;
  h.Frame();
  EXPECT_NEAR(cam.orthographicSize, 5.f, 1e-4f);
  h.engine().screen().width = 1080;
  h.Frame();
  EXPECT_EQ(cam.orthographicSize, 4.f);
}

}  // namespace
}  // namespace shell::room
