/*
 * Checks the query side of Physics2D (rays, lines, overlaps, circle casts and 3D rays), along with
 * layer names and the colliders' own point tests. Most tests start from Row, a line of three boxes
 * whose faces lie at round coordinates, so the expected distances can be worked out by hand.
 * Masks, the trigger switch and the start-inside switch are then varied to see which boxes drop
 * out of the same query.
 */
#include <gtest/gtest.h>

#include "physics2d_test_util.h"

namespace engine {
namespace {

using namespace test2d;
using testing::Harness;

struct Row {
  // Must stay above scene, whose initializer calls it: members are initialized in declaration
  // order.
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  // Three boxes on the x axis at 2, 4 and 6, on layers 8, 9, 8.
  Row() {
    LayerMask::SetLayerName(8, "Ball");
    LayerMask::SetLayerName(9, "Wall");
    for (int i = 0; i < 3; ++i) {
      GameObject& go = Make(scene, "box" + std::to_string(i), {2.f + 2 * i, 0});
      // The default size is one unit, so the boxes span x = 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5,
      // with their tops at y = 0.5.
      go.AddComponent<BoxCollider2D>();
      go.SetLayer(i == 1 ? 9 : 8);
    }
  }
};

TEST(Queries2D, RaysReturnHitsInDistanceOrderAndRespectMasks) {
  Row r;
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "box0");
  EXPECT_EQ(all[1].collider->name(), "box1");
  EXPECT_EQ(all[2].collider->name(), "box2");
  // The near face of box0 is at 2 - 0.5 = 1.5, and its normal points back at the ray's origin.
  EXPECT_NEAR(all[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(all[0].point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(all[0].normal.x, -1.f, 1e-4f);
  EXPECT_EQ(all[0].transform, &all[0].collider->transform());

  RaycastHit2D wall =
      Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, LayerMask::GetMask({"Wall"}));
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall.collider->name(), "box1");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));  // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // A length of 10 reaches all three boxes, but only box0 and box2 are on the "Ball" layer.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Ball"})).size(), 2u);
  // From far right, going left: order reverses.
  auto back = Physics2D::LinecastAll({10, 0}, {0, 0});
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].collider->name(), "box2");
  // A capped fill.
  RaycastHit2D two[2];
  // Three boxes lie on the ray but there are two slots: the nearest two are kept and the result is
  // the number written.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, two), 2);
  EXPECT_EQ(two[1].collider->name(), "box1");
  // "Ignore Raycast" is left out by default.
  GameObject::Find("box0")->SetLayer(layers::kIgnoreRaycast);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->name(), "box1");
}

TEST(Queries2D, RayStartingInsideAndZeroLengthRays) {
  Row r;
  RaycastHit2D in = Physics2D::Raycast({2, 0}, {1, 0});
  ASSERT_TRUE(in);
  EXPECT_EQ(in.collider->name(), "box0");
  EXPECT_EQ(in.distance, 0.f);
  // With no direction and no length the ray becomes a point test at (4, 0.2), which is inside
  // box1.
  RaycastHit2D dot = Physics2D::Raycast({4, 0.2f}, {0, 0}, 0);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot.collider->name(), "box1");
  Physics2D::SetQueriesStartInColliders(false);
  // The box holding the origin is now skipped, so the same ray goes on to box1.
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}).collider->name(), "box1");
}

TEST(Queries2D, TriggersCanBeLeftOutOfQueries) {
  Row r;
  GameObject::Find("box0")->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->name(), "box0");
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->name(), "box1");
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
}

TEST(Queries2D, OverlapsWithMasksCapsAndDepthOrder) {
  Row r;
  // Seen from x = 4, the neighbours' nearest faces at 2.5 and 5.5 are 1.5 away: a radius of 1.6
  // reaches both and 1.4 reaches neither.
  EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.6f).size(), 3u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.4f).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.6f, LayerMask::GetMask({"Ball"})).size(), 2u);
  Collider2D* cap[2] = {};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({4, 0}, 5, cap), 2);
  EXPECT_NE(cap[1], nullptr);
  // A width of 2.2 around x = 3 covers 1.9 to 4.1, which meets box0 and box1 but stops short of
  // box2 at 5.5.
  EXPECT_EQ(Physics2D::OverlapBoxAll({3, 0}, {2.2f, 0.5f}, 0).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapBoxAll({3, 3}, {0.5f, 0.5f}, 0).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapArea({1.9f, -0.1f}, {2.1f, 0.1f})->name(), "box0");
  // Two colliders at one point: the nearer depth first.
  GameObject& front = Make(r.scene, "front", {2, 0});
  // Make places objects at z = 0, so the depth is set afterwards. The lower z counts as nearer.
  front.transform().SetPosition({2, 0, -1});
  front.AddComponent<CircleCollider2D>();
  auto at = Physics2D::OverlapPointAll({2, 0});
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0]->name(), "front");
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0})->name(), "front");
}

TEST(Queries2D, CircleCastMeetsTheNearestFaceWithAnOutwardNormal) {
  Row r;
  RaycastHit2D h = Physics2D::CircleCast({0, 0}, 0.25f, {1, 0});
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->name(), "box0");
  // The distance is the travel of the circle's centre, which stops one radius before the face: 1.5
  // - 0.25 = 1.25. The centroid is that stopping point.
  EXPECT_NEAR(h.distance, 1.25f, 0.02f);
  EXPECT_NEAR(h.normal.x, -1.f, 1e-3f);
  EXPECT_NEAR(h.centroid.x, 1.25f, 0.02f);
  // Passing above the row at height 0.6 a circle of radius 0.2 misses; 0.2 more hits.
  EXPECT_FALSE(Physics2D::CircleCast({0, 0.8f}, 0.2f, {1, 0}));
  // The row's top is at y = 0.5. Centred at 0.8 the circle reaches down to 0.6 and clears it;
  // centred at 0.6 it reaches 0.4 and hits.
  EXPECT_TRUE(Physics2D::CircleCast({0, 0.6f}, 0.2f, {1, 0}));
  EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.25f, {1, 0}, 10).size(), 3u);
}

TEST(Queries2D, ThreeDimensionalRayMeetsCollidersAtTheirDepth) {
  Row r;
  Ray straight{{4, 0.3f, -10}, {0, 0, 1}};
  RaycastHit2D h = Physics2D::GetRayIntersection(straight);
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->name(), "box1");
  // The colliders lie in the plane z = 0, ten units ahead of a ray that starts at z = -10.
  EXPECT_NEAR(h.distance, 10.f, 1e-4f);
  // A slanted ray crosses z = 0 at x = 6.
  Ray slant{{1, 0, -5}, Vector3(5, 0, 5).Normalized()};
  // The x and z parts are equal, so the 5 units of z needed to reach the plane also add 5 to x: 1
  // + 5 = 6, the centre of box2.
  RaycastHit2D s = Physics2D::GetRayIntersection(slant);
  ASSERT_TRUE(s);
  EXPECT_EQ(s.collider->name(), "box2");
  EXPECT_FALSE(Physics2D::GetRayIntersection({{20, 0, -10}, {0, 0, 1}}));
}

TEST(Queries2D, LayerNamesAndMasks) {
  // No Harness is created here, so the test puts the name table back to its built-in entries
  // itself.
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(10, "Cells"));
  // Bits 0 and 10 together make 1 + 1024 = 1025.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Cells"}), 1 | (1 << 10));
  {
    LogCapture capture;
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    // Layers are bits of a 32-bit mask, so 31 is the last valid index.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
  }
  EXPECT_EQ(LayerMask::LayerToName(10), "Cells");
  EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Cells"})).Contains(10));
  EXPECT_FALSE(LayerMask(LayerMask::GetMask({"Cells"})).Contains(0));
}

TEST(Queries2D, ColliderOwnPointTestsAndDistances) {
  Row r;
  auto* b0 = GameObject::Find("box0")->GetComponent<BoxCollider2D>();
  auto* b1 = GameObject::Find("box1")->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(b0->OverlapPoint({2.4f, 0.4f}));
  EXPECT_FALSE(b0->OverlapPoint({2.6f, 0}));
  Vector2 c = b0->ClosestPoint({0, 0});
  EXPECT_NEAR(c.x, 1.5f, 0.02f);
  ColliderDistance2D d = b0->Distance(*b1);
  EXPECT_TRUE(d.isValid);
  // The facing sides are at x = 2.5 and x = 3.5.
  EXPECT_NEAR(d.distance, 1.f, 0.03f);
  EXPECT_FALSE(d.isOverlapped());
}

}  // namespace
}  // namespace engine
