#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "soft_test_util.h"

namespace engine {
namespace {

using namespace softtest;

struct Seen {
  int pointMassA;
  int b1, b2;
  Vector2 hit;
  Vector2 normal;
  float penetration;
  Vector2 massBefore;  // the mass's place when the handler ran
  bool bodyAIsJelly;
  bool bodyBIsBox;
};

// A jelly dropped on a static box; every contact its handler sees is kept.
struct Drop {
  SoftWorld world;
  SoftBody box;
  SoftBody jelly;
  std::vector<Seen> seen;

  explicit Drop(bool box_clockwise)
      : box(SoftBodyDef::Static(BoxOutline(box_clockwise)), {0, -4.5f}), jelly(Jelly(), {0, -1}) {
    world.Add(box);
    world.Add(jelly);
    jelly.collision.AddListener([this](SoftContactList& list) {
      for (SoftContact& c : list)
        seen.push_back({c.pointMassA, c.edgeMassB1, c.edgeMassB2, c.hitPoint, c.normal,
                        c.penetration, c.bodyA->pointMass(c.pointMassA).position, c.bodyA == &jelly,
                        c.bodyB == &box});
    });
  }
  // A 6 x 1 box whose top is at y -4, in either winding.
  static ClosedShape BoxOutline(bool clockwise) {
    std::vector<Vector2> v{{-3, -0.5f}, {3, -0.5f}, {3, 0.5f}, {-3, 0.5f}};
    if (clockwise) v = {v[0], v[3], v[2], v[1]};
    return ClosedShape(v);
  }
};

TEST(SoftContacts, AgainstAStaticBoxNameTheMassTheEdgeAndTheHitPoint) {
  // The top edge runs 2 -> 3 counter-clockwise and 1 -> 2 clockwise.
  struct Case {
    bool clockwise;
    int top_b1, top_b2;
  };
  for (const Case& c : std::vector<Case>{{false, 2, 3}, {true, 1, 2}}) {
    SCOPED_TRACE(c.clockwise ? "clockwise box" : "counter-clockwise box");
    Drop d(c.clockwise);
    EXPECT_EQ(d.box.clockwise(), c.clockwise);
    Steps(d.world, StepsFor(1.5));
    ASSERT_FALSE(d.seen.empty());
    std::set<int> masses;
    for (const Seen& s : d.seen) {
      EXPECT_TRUE(s.bodyAIsJelly);
      EXPECT_TRUE(s.bodyBIsBox);
      EXPECT_EQ(s.b1, c.top_b1);
      EXPECT_EQ(s.b2, c.top_b2);
      EXPECT_NEAR(s.hit.y, -4.f, 1e-4f);
      EXPECT_NEAR(s.hit.x, s.massBefore.x, 1e-3f);  // straight below the mass
      EXPECT_NEAR(s.normal.x, 0.f, 1e-5f);
      EXPECT_NEAR(s.normal.y, 1.f, 1e-5f);
      EXPECT_GE(s.penetration, 0.f);
      // Handlers run before the answer: the mass is still in the box.
      EXPECT_LE(s.massBefore.y, -4.f + 1e-5f);
      masses.insert(s.pointMassA);
    }
    // The bottom of the jelly touches: edge masses around index 18 (straight down).
    EXPECT_TRUE(masses.count(18));
    for (int m : masses) EXPECT_LT(m, d.jelly.edgeMassCount());
    EXPECT_GE(MinY(d.jelly), -4.f - 1e-4f);
  }
}

TEST(SoftContacts, IgnoredContactsGetNoAnswer) {
  // Ignoring every contact lets the body fall through; ignoring one mass's
  // lets only that mass sink in.
  {
    Drop d(false);
    d.jelly.collision.AddListener([](SoftContactList& list) {
      for (SoftContact& c : list) c.ignore = true;
    });
    Steps(d.world, StepsFor(1.5));
    EXPECT_LT(d.jelly.position().y, -6.f);
  }
  {
    Drop d(false);
    d.jelly.collision.AddListener([](SoftContactList& list) {
      for (SoftContact& c : list)
        if (c.pointMassA == 18) c.ignore = true;
    });
    Steps(d.world, StepsFor(1.5));
    EXPECT_LT(d.jelly.pointMass(18).position.y, -4.05f);
    for (int i = 0; i < d.jelly.pointMassCount(); ++i) {
      if (i != 18) {
        EXPECT_GE(d.jelly.pointMass(i).position.y, -4.f - 1e-3f) << i;
      }
    }
    // The flags last one pass: the world's last contacts still name mass 18
    // with its flag as the handler left it.
    bool found = false;
    for (const SoftContact& c : d.world.lastContacts())
      if (c.pointMassA == 18) found = c.ignore;
    EXPECT_TRUE(found);
  }
}

TEST(SoftContacts, ASleepingBodyKeepsReportingWhatItRestsOn) {
  Drop d(false);
  ASSERT_TRUE([&] {
    for (int s = 0; s < StepsFor(5.0); ++s) {
      d.world.Step(kStep);
      if (!d.jelly.awake()) return true;
    }
    return false;
  }());
  d.seen.clear();
  Steps(d.world, 3);
  ASSERT_FALSE(d.seen.empty());
  for (const Seen& s : d.seen) EXPECT_NEAR(s.hit.y, -4.f, 1e-4f);
}

// How far a point lies inside a body's outline (0 outside).
float Depth(const SoftBody& b, Vector2 p) {
  if (!b.ContainsPoint(p)) return 0;
  float best = 1e30f;
  for (int i = 0, n = b.edgeMassCount(); i < n; ++i) {
    Vector2 q =
        plane::ClosestPointOnSegment(p, b.pointMass(i).position, b.pointMass((i + 1) % n).position);
    best = std::min(best, (q - p).Magnitude());
  }
  return best;
}

TEST(SoftContacts, AFloorMovedOrRemovedWakesWhatSleptOnIt) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "moved");
    Drop d(false);
    Steps(d.world, StepsFor(5.0));
    ASSERT_FALSE(d.jelly.awake());
    float y = d.jelly.position().y;
    if (remove)
      d.world.Remove(d.box);
    else
      d.box.SetPosition({0, -6.5f});
    EXPECT_TRUE(d.jelly.awake());
    Steps(d.world, StepsFor(0.5));
    EXPECT_LT(d.jelly.position().y, y - 0.5f);
  }
}

TEST(SoftContacts, TwoSoftBodiesStackWithoutSinkingIntoEachOther) {
  // A small jelly dropped on a big one, in a box just wide enough for the big one.
  SoftWorld w;
  SoftBody floor(StaticBox({20, 1}), {0, -4.5f});
  SoftBody left(StaticBox({1, 20}), {-2.1f, 5});
  SoftBody right(StaticBox({1, 20}), {2.1f, 5});
  SoftBody lower(Jelly(), {0, -2.5f});
  SoftBody upper(Jelly(1.0f), {0.3f, 0.5f});
  for (SoftBody* b : {&floor, &left, &right, &lower, &upper}) w.Add(*b);
  int between = 0;
  upper.collision.AddListener([&](SoftContactList& list) {
    for (SoftContact& c : list) {
      if (c.bodyA != &lower && c.bodyB != &lower) continue;
      ++between;
      SoftBody& b = *c.bodyB;
      EXPECT_GE(c.edgeMassB1, 0);
      EXPECT_LT(c.edgeMassB1, b.edgeMassCount());
      EXPECT_EQ(c.edgeMassB2, (c.edgeMassB1 + 1) % b.edgeMassCount());
      EXPECT_LT(c.pointMassA, c.bodyA->pointMassCount());
    }
  });
  float deepest = 0;
  for (int s = 0; s < StepsFor(3.0); ++s) {
    w.Step(kStep);
    for (const auto& m : upper.pointMasses()) deepest = std::max(deepest, Depth(lower, m.position));
    for (const auto& m : lower.pointMasses()) deepest = std::max(deepest, Depth(upper, m.position));
  }
  EXPECT_GT(between, 0);
  EXPECT_LT(deepest, 0.05f);
  EXPECT_GT(upper.position().y, lower.position().y + 2.f);  // on top, squashed a little
  EXPECT_LT(ShapeError(upper), 0.3f);
}

TEST(SoftContacts, AHandlerMayRemoveABodyDuringTheStep) {
  SoftWorld w;
  SoftBody floor(StaticBox({20, 1}), {0, -4.5f});
  SoftBody jelly(Jelly(), {0, -2});
  w.Add(floor);
  w.Add(jelly);
  int calls = 0;
  jelly.collision.AddListener([&](SoftContactList&) {
    ++calls;
    w.Remove(jelly);
  });
  Steps(w, StepsFor(1.0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(w.bodyCount(), 1);
  EXPECT_EQ(jelly.world(), nullptr);
  EXPECT_TRUE(w.lastContacts().empty());
  Vector2 where = jelly.position();
  Steps(w, 5);
  EXPECT_EQ(jelly.position(), where);  // no longer stepped
}

}  // namespace
}  // namespace engine
