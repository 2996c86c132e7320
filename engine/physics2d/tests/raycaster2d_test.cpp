/*
 * Checks that a camera's Physics2DRaycaster turns a screen point into a list of colliders sorted
 * from front to back. World points are projected to the screen by the same camera and fed back to
 * the raycaster, so no pixel coordinates are written down. The event mask and the raycaster's
 * place in the registry are checked with the same scene.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/render/camera.h"
#include "physics2d_test_util.h"

namespace engine {
namespace {

using namespace test2d;
using testing::Harness;

TEST(Raycaster2D, ScreenPointThroughTheCameraFindsCollidersFrontFirst) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& cam_go = scene.Create("Main Camera");
  cam_go.transform().SetPosition({0, 0, -10});
  auto& cam = cam_go.AddComponent<Camera>();
  // Under an orthographic camera depth does not shift the screen point, so a point projected from
  // z = 0 also passes through the circle at z = -1.
  cam.orthographic = true;
  cam.orthographicSize = 5;
  auto& rc = cam_go.AddComponent<Physics2DRaycaster>();
  GameObject& back = Make(scene, "back", {2, 0});
  back.AddComponent<BoxCollider2D>().SetSize({2, 2});
  GameObject& front = Make(scene, "front", {2, 0});
  front.transform().SetPosition({2, 0, -1});
  front.AddComponent<CircleCollider2D>();
  LayerMask::SetLayerName(12, "Hidden");
  GameObject& hidden = Make(scene, "hidden", {-2, 0});
  hidden.AddComponent<CircleCollider2D>();
  hidden.SetLayer(12);

  auto& registry = h.engine().GetService<RaycasterRegistry>();
  ASSERT_EQ(registry.raycasters().size(), 1u);
  Vector3 screen = cam.WorldToScreenPoint({2, 0, 0});
  std::vector<RaycastResult> out;
  rc.Raycast({screen.x, screen.y}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].gameObject, &front);
  EXPECT_EQ(out[1].gameObject, &back);
  // The camera stands at z = -10 and the circle at z = -1, which is 9 units apart before the near
  // plane is taken off.
  EXPECT_NEAR(out[0].distance, 9.f - cam.nearClipPlane, 1e-3f);  // from the near plane
  EXPECT_LT(out[0].distance, out[1].distance);

  Vector3 off = cam.WorldToScreenPoint({-2, 0, 0});
  // Emptied before each call so that the size checks count a single raycast.
  out.clear();
  rc.Raycast({off.x, off.y}, out);
  ASSERT_EQ(out.size(), 1u);
  // The complement admits every layer except 12.
  rc.eventMask = ~LayerMask::GetMask({"Hidden"});
  out.clear();
  rc.Raycast({off.x, off.y}, out);
  EXPECT_TRUE(out.empty());

  rc.SetEnabled(false);
  // Disabling the component is enough to take it out of the registry; it need not be destroyed.
  EXPECT_TRUE(registry.raycasters().empty());
}

}  // namespace
}  // namespace engine
