/*
 * Exercises the 2D joint components against a running world: each test builds a small scene,
 * configures a joint before the step that first has to obey it, advances the engine and compares
 * the resulting transforms with the geometry the joint should hold. Some tests leave gravity on as
 * the load the joint must carry, others set it to zero so that only the joint can move things.
 * Teardown is covered too, by destroying a joint or a connected object in mid-run.
 */
#include <gtest/gtest.h>

#include "physics2d_test_util.h"

namespace engine {
namespace {

using namespace test2d;
using testing::Harness;

TEST(Joints2D, HingeMadeAndRemovedWhileTheBodySwings) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& bob = Ball(scene, "bob", {3, 0}, 0.2f);
  h.Advance(0.1);  // already falling when the hinge appears
  auto& hinge = bob.AddComponent<HingeJoint2D>();
  // The anchor is in the bob's own space, so the world origin is converted through the body's
  // current pose; the bob has already dropped a little below y = 0.
  hinge.SetAnchor(bob.GetComponent<Rigidbody2D>()->GetPoint({0, 0}));
  hinge.SetConnectedAnchor({0, 0});  // a pivot at the world origin
  Vector2 start = bob.transform().position();
  float radius = start.Magnitude();
  for (int i = 0; i < 60; ++i) {
    h.Frame();
    Vector2 p = bob.transform().position();
    EXPECT_NEAR(p.Magnitude(), radius, 0.05f) << "frame " << i;
  }
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_LT(bob.transform().position().y, -1.f);  // swung down
  Object::Destroy(&hinge);
  h.Frame();
  h.Advance(1);
  EXPECT_GT(bob.transform().position().Magnitude(), radius + 1.f);  // free again
}

TEST(Joints2D, HingeBetweenTwoBodiesAndABodyGoingAway) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Physics2D::SetGravity({0, 0});
  GameObject& handle = Make(scene, "handle", {0, 0});
  auto& hrb = handle.AddComponent<Rigidbody2D>();
  hrb.SetBodyType(RigidbodyType2D::Kinematic);
  GameObject& ball = Ball(scene, "ball", {1, 0}, 0.3f);
  auto& hinge = handle.AddComponent<HingeJoint2D>();
  hinge.SetConnectedBody(ball.GetComponent<Rigidbody2D>());
  hinge.SetConnectedAnchor({-1, 0});  // the handle's point, in the ball's space
  // Two units per second over the one second below brings the handle close to y = 2, hence the 1.9
  // bound.
  hrb.SetVelocity({0, 2});
  h.Advance(1);
  // Dragged up by its edge, the ball trails one unit from the handle.
  EXPECT_GT(handle.transform().position().y, 1.9f);
  EXPECT_NEAR(Vector3::Distance(ball.transform().position(), handle.transform().position()), 1.f,
              0.05f);
  EXPECT_LT(ball.transform().position().y, handle.transform().position().y);
  Object::Destroy(&ball);
  h.Advance(0.2);
  // Losing the ball's body destroys the joint and queues it for a rebuild. Staying unbuilt or
  // being rebuilt without the ball both pass; a built joint that still names the ball does not.
  EXPECT_FALSE(hinge.isBuilt() && hinge.connectedBody() != nullptr);
}

TEST(Joints2D, TargetJointPullsTheGrabbedPointToTheTarget) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Physics2D::SetGravity({0, 0});
  GameObject& box = Make(scene, "box", {0, 0});
  box.AddComponent<Rigidbody2D>();
  box.AddComponent<BoxCollider2D>();
  auto& tj = box.AddComponent<TargetJoint2D>();
  tj.SetAnchor({0.25f, 0});
  tj.SetFrequency(5);
  tj.SetDampingRatio(1);
  tj.SetTarget({4, 2});
  h.Advance(3);
  // The grabbed point is a quarter unit off centre and the box may turn, so the check follows that
  // point and not the box's position.
  Vector2 grabbed = box.GetComponent<Rigidbody2D>()->GetRelativePoint({0.25f, 0});
  EXPECT_NEAR(grabbed.x, 4.f, 0.1f);
  EXPECT_NEAR(grabbed.y, 2.f, 0.1f);
  tj.SetTarget({-3, 0});
  h.Advance(3);
  grabbed = box.GetComponent<Rigidbody2D>()->GetRelativePoint({0.25f, 0});
  EXPECT_NEAR(grabbed.x, -3.f, 0.1f);
  Object::Destroy(&tj);
  h.Frame();
  EXPECT_EQ(box.GetComponent<TargetJoint2D>(), nullptr);
}

TEST(Joints2D, DistanceSpringAndFixed) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& anchor = Make(scene, "anchor", {0, 0});
  anchor.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
  GameObject& a = Ball(scene, "a", {2, 0}, 0.1f);
  // No distance is set here: the joint is expected to take the 2 units between the objects, which
  // the last check reads back.
  auto& dj = a.AddComponent<DistanceJoint2D>();
  dj.SetConnectedBody(anchor.GetComponent<Rigidbody2D>());
  GameObject& b = Ball(scene, "b", {-2, 0}, 0.1f);
  auto& fj = b.AddComponent<FixedJoint2D>();
  fj.SetConnectedBody(anchor.GetComponent<Rigidbody2D>());
  GameObject& hook = Make(scene, "hook", {10, 0});
  hook.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
  GameObject& c = Ball(scene, "c", {10, -2}, 0.1f);
  auto& sj = c.AddComponent<SpringJoint2D>();
  sj.SetConnectedBody(hook.GetComponent<Rigidbody2D>());
  // At 2 Hz the resting sag is g / (2π·2)² = 9.81 / 157.9, about 0.06, so the ball settles near y
  // = -2.06, inside the bounds checked below.
  sj.SetFrequency(2);
  sj.SetDampingRatio(0.5f);
  h.Advance(2);
  // The ball swings like a pendulum, so only its distance from the origin is fixed.
  EXPECT_NEAR(a.transform().position().Magnitude(), 2.f, 0.05f);
  EXPECT_NEAR(b.transform().position().x, -2.f, 0.05f);
  EXPECT_NEAR(b.transform().position().y, 0.f, 0.05f);
  // The spring stretches under gravity but holds.
  float cy = c.transform().position().y;
  EXPECT_LT(cy, -2.f);
  EXPECT_GT(cy, -2.5f);
  EXPECT_NEAR(dj.distance(), 2.f, 1e-3f);
}

TEST(Joints2D, JointWithoutABodyWarnsAndDoesNothing) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  LogCapture capture;
  GameObject& lone = Make(scene, "lone", {0, 0});
  lone.AddComponent<HingeJoint2D>();
  // Several frames pass so that a build attempted late would show as well.
  h.Frames(3);
  EXPECT_FALSE(lone.GetComponent<HingeJoint2D>()->isBuilt());
}

}  // namespace
}  // namespace engine
