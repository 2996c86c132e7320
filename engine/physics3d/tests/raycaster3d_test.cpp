/*
 * Checks that a screen position, sent through a tilted perspective camera, finds the collider seen
 * there. Each box centre is projected to the screen and cast back, first with a plain physics ray
 * and then through the raycaster, and both must name the same box.
 */
#include <gtest/gtest.h>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;

TEST(PhysicsRaycaster, ScreenPointThroughAPerspectiveCameraHitsTheExpectedCollider) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& cam_go = scene.Create("Main Camera");
  cam_go.transform().SetPosition({0, 5, -10});
  cam_go.transform().LookAt({0, 0, 0});
  auto& cam = cam_go.AddComponent<Camera>();
  auto& rc = cam_go.AddComponent<PhysicsRaycaster>();
  const Vector3 spots[3] = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 2}};
  for (int i = 0; i < 3; ++i) {
    GameObject& go = scene.Create("box" + std::to_string(i));
    go.transform().SetPosition(spots[i]);
    go.AddComponent<BoxCollider>();
  }
  for (int i = 0; i < 3; ++i) {
    Vector3 s = cam.WorldToScreenPoint(spots[i]);
    // Through the camera, as a behaviour would do it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam.ScreenPointToRay(s), hit, 100));
    EXPECT_EQ(hit.collider->name(), "box" + std::to_string(i));
    std::vector<RaycastResult> out;
    rc.Raycast({s.x, s.y}, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].gameObject->name(), "box" + std::to_string(i));
    // The reported distance must be measured from the ray's origin, not from the world origin or
    // along the view axis.
    EXPECT_NEAR(out[0].distance,
                Vector3::Distance(out[0].worldPosition, cam.ScreenPointToRay(s).origin), 1e-3f);
  }
  // An empty spot: nothing.
  Vector3 s = cam.WorldToScreenPoint({0, 0, 40});
  std::vector<RaycastResult> out;
  rc.Raycast({s.x, s.y}, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(h.engine().GetService<RaycasterRegistry>().raycasters().size(), 1u);
}

}  // namespace
}  // namespace engine
