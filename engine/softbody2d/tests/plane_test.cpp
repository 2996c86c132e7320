/*
 * Pins down the conventions of the 2D plane helpers: counter-clockwise is positive for cross
 * products, rotations and signed areas, angles between vectors are unsigned degrees, and positions
 * along a segment run from 0 to 1. Results that small whole inputs make exact are compared with
 * EXPECT_EQ, rounded ones with a tolerance. The tests keep no shared state and can run in any
 * order.
 */
#include "engine/softbody2d/plane.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using namespace plane;

// The tolerance is absolute and applies to each axis on its own, which suits the small coordinates
// used here. A miss is recorded without stopping the test, so later cases still run.
void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST(Plane, PerpendicularCrossAndRotationAgreeOnCounterClockwise) {
  EXPECT_EQ(Perpendicular({1, 0}), Vector2(0, 1));
  // The quarter turn maps (x, y) to (-y, x), so (2, 3) becomes (-3, 2).
  EXPECT_EQ(Perpendicular({2, 3}), Vector2(-3, 2));
  EXPECT_GT(Cross({1, 0}, {0, 1}), 0.f);  // b counter-clockwise of a
  EXPECT_LT(Cross({0, 1}, {1, 0}), 0.f);
  EXPECT_EQ(Cross({2, 2}, {4, 4}), 0.f);
  struct Case {
    Vector2 v;
    float degrees;
    Vector2 want;
  };
  // (1, 1) has length 1.4142136 and points at 45 degrees, so another 45 puts its whole length on
  // the y axis. 450 is a full turn plus 90, which shows that angles past 360 wrap.
  for (const Case& c : std::vector<Case>{{{1, 0}, 90, {0, 1}},
                                         {{1, 0}, -90, {0, -1}},
                                         {{0, 2}, 180, {0, -2}},
                                         {{1, 1}, 45, {0, 1.4142136f}},
                                         {{3, -1}, 360, {3, -1}},
                                         {{1, 0}, 450, {0, 1}}})
    ExpectNear(RotateDegrees(c.v, c.degrees), c.want);
  ExpectNear(RotateDegrees({5, 0}, 90), Perpendicular({5, 0}));
}

TEST(Plane, AngleBetweenVectorsInDegrees) {
  EXPECT_NEAR(AngleDegrees({1, 0}, {0, 3}), 90.f, 1e-4f);
  EXPECT_NEAR(AngleDegrees({1, 0}, {0, -3}), 90.f, 1e-4f);  // unsigned
  EXPECT_NEAR(AngleDegrees({1, 0}, {-1, 0}), 180.f, 1e-4f);
  EXPECT_NEAR(AngleDegrees({2, 2}, {1, 1}), 0.f, 1e-2f);
  EXPECT_EQ(AngleDegrees({0, 0}, {1, 0}), 0.f);  // no direction
}

TEST(Plane, ClosestPointOnSegmentClampsToTheEnds) {
  struct Case {
    Vector2 p;
    Vector2 want;
    float t;
  };
  Vector2 a{0, 0}, b{4, 0};
  // Unclamped, the positions along a-b would be 2/4 = 0.5, -3/4, 9/4 and 1/4. The second and third
  // fall outside the segment and are clamped to 0 and 1.
  for (const Case& c : std::vector<Case>{{{2, 3}, {2, 0}, 0.5f},
                                         {{-3, 1}, {0, 0}, 0.f},
                                         {{9, -2}, {4, 0}, 1.f},
                                         {{1, 0}, {1, 0}, 0.25f}}) {
    // Starts outside 0 to 1, so a call that never writes t fails the check.
    float t = -1;
    ExpectNear(ClosestPointOnSegment(c.p, a, b, &t), c.want);
    EXPECT_NEAR(t, c.t, 1e-6f);
  }
  float t = -1;
  // Both ends coincide, so the length to divide by is zero. The result must still be that point
  // with t exactly 0, not NaN.
  EXPECT_EQ(ClosestPointOnSegment({5, 5}, {1, 1}, {1, 1}, &t), Vector2(1, 1));  // a point
  EXPECT_EQ(t, 0.f);
}

TEST(Plane, PointInPolygonForEitherWindingAndConcaveOutlines) {
  std::vector<Vector2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  std::vector<Vector2> square_cw(square.rbegin(), square.rend());
  // An L: the square with its top-right quarter cut away.
  std::vector<Vector2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case {
    Vector2 p;
    bool in_square;
    bool in_ell;
  };
  // (1.5, 1.5) lies in the cut-away quarter, so it tells the L from the square. (-0.1, 1) is level
  // with the L's inner edge from (2, 1) to (1, 1), where a horizontal ray would run along an edge
  // and through corners.
  for (const Case& c : std::vector<Case>{{{1, 1.f / 3}, true, true},
                                         {{1.5f, 1.5f}, true, false},
                                         {{0.5f, 1.5f}, true, true},
                                         {{-0.1f, 1}, false, false},
                                         {{3, 3}, false, false},
                                         {{1.5f, 0.5f}, true, true}}) {
    EXPECT_EQ(PointInPolygon(c.p, square), c.in_square) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointInPolygon(c.p, square_cw), c.in_square) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointInPolygon(c.p, ell), c.in_ell) << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(PointInPolygon({0.5f, 0.5f}, std::vector<Vector2>{{0, 0}, {1, 1}}));
  // The square is 2 * 2 = 4, negative when wound clockwise, and the L loses a 1 * 1 corner,
  // leaving 3.
  EXPECT_NEAR(SignedArea(square), 4.f, 1e-6f);
  EXPECT_NEAR(SignedArea(square_cw), -4.f, 1e-6f);
  EXPECT_NEAR(SignedArea(ell), 3.f, 1e-6f);
  EXPECT_FALSE(IsClockwise(square));
  EXPECT_TRUE(IsClockwise(square_cw));
}

TEST(Plane, SegmentsCrossGivesBothParameters) {
  float s = -1, t = -1;
  // The first segment climbs from y = -1 to 3 and meets y = 0 after 1 of its 4 units, so s is
  // 0.25. The second is met halfway from x = -2 to 2.
  EXPECT_TRUE(SegmentsCross({0, -1}, {0, 3}, {-2, 0}, {2, 0}, &s, &t));
  EXPECT_NEAR(s, 0.25f, 1e-6f);
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  EXPECT_FALSE(SegmentsCross({0, 1}, {0, 3}, {-2, 0}, {2, 0}));  // stops short
  EXPECT_FALSE(SegmentsCross({0, 0}, {1, 0}, {0, 1}, {1, 1}));   // parallel
}

}  // namespace
}  // namespace engine
