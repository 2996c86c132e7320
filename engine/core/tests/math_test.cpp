/*
 * Checks the conventions of the math types that other code builds on: the order and direction of
 * Euler rotations, matrix inverses, integer sums that stop at the ends of the range, and rounding.
 * Each test computes values directly and needs no engine.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/math.h"

namespace engine {
namespace {

TEST(Math, EulerRoundTripsAndRotatesLeftHanded) {
  for (Vector3 e :
       {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 270, 45}, Vector3{300, 10, 350}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    // Compares the rotations, not the angles, since one rotation has several spellings:
    // (300,10,350) is the same as (-60,10,-10).
    EXPECT_LT(Quaternion::Angle(a, b), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  // A quarter turn about z takes right to up, and one about y takes forward to right; a wrong sign
  // in either would give -1.
  Vector3 v = Quaternion::Euler(0, 0, 90) * Vector3::Right();
  EXPECT_NEAR(v.y, 1, 1e-5);
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
}

TEST(Math, LookRotationAndMatrixInverse) {
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  Vector3 f = q * Vector3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  // Uneven scale together with a rotation, so the inverse has to undo each part in the right
  // order.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p = m.Inverse().MultiplyPoint(m.MultiplyPoint({5, 6, 7}));
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 6, 1e-4);
  EXPECT_NEAR(p.z, 7, 1e-4);
}

TEST(Math, AddSaturatedHoldsAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    // kMax - 5 + 10 would pass the end by 5 and stops at kMax. Operands of opposite sign cannot
    // overflow, so kMax + kMin is exactly -1.
    int a, b, sum;
  } cases[] = {{2, 3, 5},        {kMax - 5, 10, kMax}, {kMax, kMax, kMax},
               {kMax, 1, kMax},  {kMin + 2, -5, kMin}, {kMin, kMin, kMin},
               {kMax, kMin, -1}, {-7, 3, -4}};
  for (const Case& c : cases)
    EXPECT_EQ(mathf::AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Math, RoundsHalfToEven) {
  EXPECT_EQ(mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(mathf::RoundToInt(-2.5f), -2);
  // The value climbs from 0 to 2 and comes back, so 3 is one step down from the top.
  EXPECT_FLOAT_EQ(mathf::PingPong(3, 2), 1);
}

}  // namespace
}  // namespace engine
