/*
 * Runs small scenes through the harness and checks that bodies, transforms and queries agree with
 * each other. Each test builds its objects, lets time pass or steps the world by hand, then reads
 * the result from the transform, the body or a point query. Several queries come straight after a
 * setter with no frame between, so they also require pending changes to count at once. Expected
 * values come from free-fall sums or shape geometry, with tolerances for the error of discrete
 * steps.
 */
#include <gtest/gtest.h>

#include "physics2d_test_util.h"

namespace engine {
namespace {

using namespace test2d;
using testing::Harness;

TEST(Bodies2D, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  GameObject& ball = Ball(scene, "ball", {0, 10});
  h.Advance(1.0);
  float y = ball.transform().position().y;
  // Free fall for 1 s covers 0.5 * 9.81 = 4.905 units, so the ball should be near 5.095. The 0.4
  // margin absorbs the error of stepping.
  EXPECT_NEAR(y, 10 - 0.5f * 9.81f, 0.4f);
  EXPECT_LT(ball.GetComponent<Rigidbody2D>()->velocity().y, -9.f);
  Physics2D::SetGravity({0, 0});
  auto& rb = *ball.GetComponent<Rigidbody2D>();
  // Turning gravity off leaves the speed already gained, over 9 units/s downward, so it has to be
  // cleared for the ball to hold its height.
  rb.SetVelocity({});
  h.Advance(0.5);
  EXPECT_NEAR(ball.transform().position().y, y, 1e-3f);
}

TEST(Bodies2D, TransformMovedByCodeMovesTheBodyBeforeTheStep) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& wall = Make(scene, "wall", {50, 0});
  wall.AddComponent<BoxCollider2D>();
  GameObject& kin = Make(scene, "kin", {60, 0});
  kin.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  kin.AddComponent<BoxCollider2D>();
  // The frame runs with the objects at their old places, so the moves below change colliders that
  // the world has already seen.
  h.Frame();
  wall.transform().SetPosition({3, 0, 0});
  kin.transform().SetPosition({-3, 0, 0});
  // No frame runs between the moves and these queries, so a query itself has to see the new
  // transform poses. The miss at x = 50 shows that the old shape is gone.
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), wall.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), kin.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({50, 0}), nullptr);
  h.Frame();
  // The step must take the pose from the transform. Writing the old body pose back would return
  // the object to x = 60.
  EXPECT_NEAR(kin.GetComponent<Rigidbody2D>()->position().x, -3.f, 1e-5f);
  // A rotated static box is rotated in the world too.
  wall.transform().SetEulerAngles({0, 0, 45});
  // A 1 by 1 box reaches only 0.5 up when upright, but its corner reaches about 0.707 when turned
  // by 45 degrees, so 0.65 is hit only if the rotation counts.
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0.65f}), wall.GetComponent<BoxCollider2D>());
}

TEST(Bodies2D, BodyTypeChangesAtRunTime) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& knife = Make(scene, "knife", {0, 0});
  auto& rb = knife.AddComponent<Rigidbody2D>();
  knife.AddComponent<BoxCollider2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  h.Advance(0.5);
  // Exact equality holds because gravity must not move a kinematic body at all.
  EXPECT_EQ(knife.transform().position().y, 0.f);
  rb.SetBodyType(RigidbodyType2D::Dynamic);
  rb.SetMass(2);
  EXPECT_NEAR(rb.mass(), 2.f, 1e-6f);
  rb.AddForce({10, 0}, ForceMode2D::Impulse);
  // The impulse shows in the velocity before any step: 10 / 2 = 5. This also proves that the mass
  // set just above is the one in use.
  EXPECT_NEAR(rb.velocity().x, 5.f, 1e-4f);  // impulse / mass
  rb.AddTorque(1, ForceMode2D::Impulse);
  EXPECT_GT(rb.angularVelocity(), 0.f);
  h.Advance(0.5);
  // In 0.5 s the knife falls about 1.2 units and drifts about 2.5 at 5 units/s, so both limits
  // leave slack.
  EXPECT_LT(knife.transform().position().y, -0.5f);
  EXPECT_GT(knife.transform().position().x, 2.f);
  EXPECT_NE(knife.transform().eulerAngles().z, 0.f);
}

TEST(Bodies2D, ConstraintsFreezeAxesAndRotation) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& a = Ball(scene, "a", {0, 0});
  auto& rb = *a.GetComponent<Rigidbody2D>();
  // The two flags combine to 2 | 4 = 6, which leaves only movement along x free.
  rb.SetConstraints(RigidbodyConstraints2D::FreezePositionY |
                    RigidbodyConstraints2D::FreezeRotation);
  rb.SetVelocity({1, 0});
  rb.AddTorque(5, ForceMode2D::Impulse);
  h.Advance(1);
  EXPECT_NEAR(a.transform().position().y, 0.f, 1e-4f);
  // One second at 1 unit/s gives about 1, so freezing y must not slow x.
  EXPECT_GT(a.transform().position().x, 0.9f);
  EXPECT_EQ(rb.angularVelocity(), 0.f);
  rb.SetConstraints(RigidbodyConstraints2D::None);
  // Lifting the constraints must let gravity act again: half a second of fall is about 1.2 units,
  // well past the 0.5 limit.
  h.Advance(0.5);
  EXPECT_LT(a.transform().position().y, -0.5f);
}

TEST(Bodies2D, MovePositionPushesAndLandsExactly) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Physics2D::SetGravity({0, 0});
  GameObject& paddle = Make(scene, "paddle", {0, 0});
  auto& rb = paddle.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  paddle.AddComponent<BoxCollider2D>();
  // The ball's left edge starts at 1.2 - 0.25 = 0.95, inside the path of a paddle whose centre
  // travels to x = 1.
  GameObject& ball = Ball(scene, "ball", {1.2f, 0}, 0.25f);
  h.Frame();
  for (int i = 1; i <= 10; ++i) {
    rb.MovePosition({0.1f * i, 0});
    // Stepping the world directly pairs each request with one step. Moving 0.1 in 0.02 s means the
    // paddle travels at 5 units/s, which is what pushes the ball.
    h.engine().GetService<Physics2DWorld>().Simulate(0.02f);
  }
  EXPECT_NEAR(rb.position().x, 1.f, 1e-4f);
  EXPECT_NEAR(paddle.transform().position().x, 1.f, 1e-4f);
  // The velocity used to reach each target must not remain afterwards, so it is back to the zero
  // it had before.
  EXPECT_EQ(rb.velocity(), Vector2(0, 0));
  EXPECT_GT(ball.GetComponent<Rigidbody2D>()->velocity().x, 0.5f);
}

TEST(Bodies2D, ColliderSizeChangesAtRunTime) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& c = Make(scene, "c", {0, 0});
  auto& circle = c.AddComponent<CircleCollider2D>();
  h.Frame();
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
  circle.SetRadius(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), &circle);
  // With radius 1 the circle now spans x from 4 to 6, so 0.9 misses and 5.5 hits.
  circle.SetOffset({5, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
  EXPECT_TRUE(circle.OverlapPoint({5.5f, 0}));
  EXPECT_NEAR(circle.bounds().center.x, 5.f, 1e-4f);
  circle.SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0}), nullptr);
  // Scale counts.
  circle.SetEnabled(true);
  c.transform().SetLocalScale({2, 2, 1});
  circle.Refresh();
  // Scale 2 doubles both offset and radius: centre 10, radius 2, right edge 12. The point 11.9 is
  // therefore inside.
  EXPECT_TRUE(circle.OverlapPoint({10 + 1.9f, 0}));
}

TEST(Bodies2D, PolygonAndEdgeColliders) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& p = Make(scene, "p", {0, 0});
  auto& poly = p.AddComponent<PolygonCollider2D>();
  // An L shape (not convex).
  poly.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_TRUE(poly.OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly.OverlapPoint({1.5f, 0.5f}));
  // This point lies in the notch of the L, within its bounding box but outside the outline.
  EXPECT_FALSE(poly.OverlapPoint({1.5f, 1.5f}));
  // Box2D polygons are convex, so an L needs at least two of them.
  EXPECT_GE(poly.shapeCount(), 2);
  // Degenerate points make no shape and no crash.
  {
    LogCapture capture;
    // The three points lie on one line and enclose no area. The earlier L must go as well, which
    // the zero shape count confirms.
    poly.SetPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_FALSE(poly.OverlapPoint({1, 1}));
    EXPECT_EQ(poly.shapeCount(), 0);
  }
  GameObject& e = Make(scene, "e", {0, -3});
  e.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {0, -1}, {5, 0}});
  GameObject& ball = Ball(scene, "ball", {0, 0 - 1.5f}, 0.25f);
  h.Advance(1.5);
  // The lowest point of the edge is local -1 on an object at -3, so -4 in the world. The ball
  // settles about one radius above it.
  EXPECT_NEAR(ball.transform().position().y, -4 + 0.25f, 0.1f);
}

TEST(Bodies2D, AreaEffectorPushesDynamicBodiesInside) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Physics2D::SetGravity({0, 0});
  GameObject& area = Make(scene, "area", {0, 0});
  auto& box = area.AddComponent<BoxCollider2D>();
  box.SetSize({4, 4});
  box.SetIsTrigger(true);
  auto& fx = area.AddComponent<AreaEffector2D>();
  // At 90 degrees the force points straight up, so x velocity should stay at zero.
  fx.forceAngle = 90;
  fx.forceMagnitude = 10;
  GameObject& inside = Ball(scene, "inside", {0, 0}, 0.2f);
  GameObject& outside = Ball(scene, "outside", {10, 0}, 0.2f);
  // At mass 1 a force of 10 gives about 3 units/s after 0.3 s and under half a unit of travel, so
  // the ball is still inside the area.
  h.Advance(0.3);
  EXPECT_GT(inside.GetComponent<Rigidbody2D>()->velocity().y, 1.f);
  EXPECT_NEAR(inside.GetComponent<Rigidbody2D>()->velocity().x, 0.f, 1e-4f);
  EXPECT_EQ(outside.GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));
}

TEST(Bodies2D, RemovingTheBodyLeavesStaticColliders) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& a = Ball(scene, "a", {0, 5});
  h.Advance(0.2);
  float y = a.transform().position().y;
  Object::Destroy(a.GetComponent<Rigidbody2D>());
  h.Advance(0.5);
  // With the body gone nothing may move the object, so the height has to match exactly.
  EXPECT_EQ(a.transform().position().y, y);
  EXPECT_EQ(Physics2D::OverlapPoint({0, y}), a.GetComponent<CircleCollider2D>());
  EXPECT_EQ(a.GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
  // And a body added later takes the collider over.
  a.AddComponent<Rigidbody2D>();
  h.Advance(0.3);
  // A fall of 0.3 s is about 0.44 units, which shows that the existing collider did not keep the
  // object static.
  EXPECT_LT(a.transform().position().y, y - 0.1f);
}

}  // namespace
}  // namespace engine
