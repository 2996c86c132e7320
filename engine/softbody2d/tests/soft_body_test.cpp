#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/log/log.h"
#include "soft_test_util.h"

namespace engine {
namespace {

using namespace softtest;

struct ZeroGravityWorld : SoftWorld {
  ZeroGravityWorld() { settings.gravity = {}; }
};

// ---- Building ------------------------------------------------------------------

TEST(SoftBody, MassesAreEdgeFirstThenInternalWithEdgeAndInternalSprings) {
  SoftBodyDef def = Jelly();
  SoftBody b(def, {3, 1}, 90);
  EXPECT_EQ(b.edgeMassCount(), 24);
  EXPECT_EQ(b.internalMassCount(), 4);
  EXPECT_EQ(b.pointMassCount(), 28);
  // Edge springs 0-1 ... 23-0, then three to the edge and one to each later
  // internal mass for every internal mass.
  ASSERT_EQ(b.springCount(), 24 + 4 * 3 + 6);
  EXPECT_EQ(b.spring(0).massA, 0);
  EXPECT_EQ(b.spring(0).massB, 1);
  EXPECT_EQ(b.spring(23).massA, 23);
  EXPECT_EQ(b.spring(23).massB, 0);
  EXPECT_EQ(b.spring(24).massA, 24);  // the first internal mass ...
  EXPECT_LT(b.spring(24).massB, 24);  // ... to an edge mass
  // Masses start at their rest places at the pose.
  for (int i = 0; i < b.pointMassCount(); ++i) {
    Vector2 want = b.LocalToWorld(b.restPosition(i));
    EXPECT_NEAR(b.pointMass(i).position.x, want.x, 1e-5f);
    EXPECT_NEAR(b.pointMass(i).position.y, want.y, 1e-5f);
  }
  EXPECT_NEAR(b.edgeMass(0).position.x, 3.f, 1e-5f);  // (1.5, 0) turned a quarter
  EXPECT_NEAR(b.edgeMass(0).position.y, 2.5f, 1e-5f);
  EXPECT_EQ(b.baseShape().vertexCount(), 24);
  EXPECT_FALSE(b.clockwise());
  EXPECT_NEAR(b.totalMass(), 28.f, 1e-4f);
}

TEST(SoftBody, BadRecipesAreLoggedAndGiveASafeBody) {
  LogCapture log;
  SoftBodyDef line;
  line.shape = ClosedShape({{0, 0}, {1, 0}});
  SoftBody empty(line);
  EXPECT_EQ(empty.pointMassCount(), 0);
  EXPECT_EQ(empty.ClosestEdgeMass({0, 0}), -1);
  EXPECT_TRUE(log.Contains("at least 3 points", LogLevel::Error));

  SoftBodyDef def = Jelly();
  def.pointMass = -2;
  def.springs.push_back({0, 99});
  SoftBody b(def);
  EXPECT_NEAR(b.pointMass(0).mass, 1.f, 1e-6f);
  EXPECT_EQ(b.springCount(), static_cast<int>(Jelly().springs.size()) + 24);
  EXPECT_TRUE(log.Contains("spring between masses 0 and 99", LogLevel::Error));
  // A mass out of range is an error, and writing to it changes no mass.
  b.pointMass(28).position = {100, 100};
  b.edgeMass(24).position = {100, 100};
  EXPECT_TRUE(log.Contains("no point mass 28", LogLevel::Error));
  EXPECT_TRUE(log.Contains("no edge mass 24", LogLevel::Error));
  EXPECT_LT(MaxDistanceFrom(b, {}), 2.f);
}

// ---- Shape -----------------------------------------------------------------------

TEST(SoftBody, ComesBackToItsRestShapeAfterAPush) {
  ZeroGravityWorld w;
  SoftBody b(Jelly());
  w.Add(b);
  // Squeeze: the right half pushed halfway in, and the body nudged.
  for (int i = 0; i < b.edgeMassCount(); ++i)
    if (b.pointMass(i).position.x > 0.5f) b.pointMass(i).position.x *= 0.5f;
  b.AddForceAtLocalPoint({0, 400}, {1.5f, 0});
  float start = ShapeError(b);
  ASSERT_GT(start, 0.5f);
  Steps(w, StepsFor(1.0));
  EXPECT_LT(ShapeError(b), start * 0.05f) << "settles within about a second";
  Steps(w, StepsFor(2.0));
  EXPECT_LT(ShapeError(b), 0.005f);
  EXPECT_TRUE(AllFinite(b));
}

TEST(SoftBody, MultiplierZeroLetsAMassMoveFreely) {
  ZeroGravityWorld w;
  SoftBodyDef def = Jelly();
  def.kinematic = true;  // the frame stays put
  SoftBody b(def);
  b.SetSpringConstants(0, 0);
  w.Add(b);
  Vector2 out{4, 0};
  b.pointMass(0).position = out;
  b.pointMass(0).shapeMultiplier = 0;
  Steps(w, 20);
  EXPECT_NEAR(b.pointMass(0).position.x, 4.f, 1e-4f);
  b.pointMass(0).shapeMultiplier = 1;
  b.SetAwake(true);
  Steps(w, 50);
  EXPECT_NEAR(b.pointMass(0).position.x, 1.5f, 0.01f);
}

TEST(SoftBody, BothWindingsBehaveAlike) {
  struct Run {
    float rest_y;
    float angle;
    bool clockwise;
    bool stays_unturned;
  };
  auto run = [](bool clockwise) {
    SoftWorld w;
    SoftBody floor(StaticBox({20, 1}), {0, -4.5f});
    SoftBody b(Jelly(1.5f, clockwise), {0, 0});
    w.Add(floor);
    w.Add(b);
    bool unturned = true;
    float area_sign = plane::SignedArea(b.baseShape().vertices()) > 0 ? 1.f : -1.f;
    for (int s = 0; s < StepsFor(3.0); ++s) {
      w.Step(kStep);
      std::vector<Vector2> outline;
      for (int i = 0; i < b.edgeMassCount(); ++i) outline.push_back(b.pointMass(i).position);
      unturned &= plane::SignedArea(outline) * area_sign > 0;  // never turned inside out
    }
    return Run{b.position().y, b.angle(), b.clockwise(), unturned};
  };
  Run ccw = run(false), cw = run(true);
  EXPECT_FALSE(ccw.clockwise);
  EXPECT_TRUE(cw.clockwise);
  EXPECT_TRUE(ccw.stays_unturned);
  EXPECT_TRUE(cw.stays_unturned);
  EXPECT_NEAR(ccw.rest_y, cw.rest_y, 0.01f);
  EXPECT_GT(ccw.rest_y, -2.5f - 0.25f);  // squashed a little, not flattened
  EXPECT_LT(ccw.rest_y, -2.5f + 0.01f);
  EXPECT_NEAR(ccw.angle, 0.f, 2.f);
  EXPECT_NEAR(cw.angle, 0.f, 2.f);
}

// ---- Energy and determinism ---------------------------------------------------

TEST(SoftBody, AFreeBodysEnergyNeverGrows) {
  // With every damping off, only the integrator could add energy; with the
  // defaults it must also drain the wobble while the spin carries on.
  for (bool damped : {false, true}) {
    SCOPED_TRACE(damped ? "damped" : "undamped");
    ZeroGravityWorld w;
    SoftBodyDef def = Jelly();
    if (!damped) {
      def.springDamping = def.wobbleDamping = def.contactDamping = 0;
    }
    def.canSleep = false;
    SoftBody b(def);
    w.Add(b);
    for (int i = 0; i < b.edgeMassCount(); i += 3) b.pointMass(i).position *= 1.3f;
    for (auto& m : b.pointMasses()) m.velocity = plane::Perpendicular(m.position) * 2.f;
    float start = b.KineticEnergy() + b.ElasticEnergy();
    float highest = start, last = start;
    for (int s = 0; s < StepsFor(60.0); ++s) {
      w.Step(kStep);
      last = b.KineticEnergy() + b.ElasticEnergy();
      highest = std::max(highest, last);
    }
    EXPECT_LE(highest, start * 1.001f);
    EXPECT_TRUE(AllFinite(b));
    if (damped) {
      // What is left is the spin (about half the start) with no wobble.
      EXPECT_LT(b.ElasticEnergy(), start * 1e-3f);
      EXPECT_GT(b.KineticEnergy(), start * 0.05f);
    }
  }
}

// Runs a busy scene (a drop, a launch, a drag) and records every mass.
std::vector<Vector2> BusyRun() {
  SoftWorld w;
  SoftBody floor(StaticBox({20, 1}), {0, -4.5f});
  SoftBody wall(StaticBox({0.5f, 20}), {6, 5});
  SoftBody a(Jelly(), {0, 0});
  SoftBody c(Jelly(1.0f), {0.5f, 3});
  for (SoftBody* b : {&floor, &wall, &a, &c}) w.Add(*b);
  std::vector<Vector2> out;
  for (int s = 0; s < StepsFor(4.0); ++s) {
    if (s == 50) a.AddForceAtLocalPoint({8000, 3000}, {-1.5f, 0});
    if (s > 120 && s < 130) {
      a.pointMass(5).position = {-5, 2};
      a.pointMass(5).velocity = {};
    }
    w.Step(kStep);
    for (const SoftBody* b : {&a, &c})
      for (const auto& m : b->pointMasses()) out.push_back(m.position);
  }
  return out;
}

TEST(SoftBody, RepeatRunsAreIdentical) {
  std::vector<Vector2> first = BusyRun(), second = BusyRun();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector2)), 0);
}

// ---- Forces ------------------------------------------------------------------------

TEST(SoftBody, AnOffCentreForceTurnsItAndACentredOneDoesNot) {
  struct Case {
    Vector2 at;  // local point
    int turn;    // sign of the turn
  };
  for (const Case& c : std::vector<Case>{{{1.5f, 0}, 1}, {{-1.5f, 0}, -1}, {{0, 0}, 0}}) {
    ZeroGravityWorld w;
    SoftBody b(Jelly());
    w.Add(b);
    Vector2 force{0, 280};
    b.AddForceAtLocalPoint(force, c.at);
    w.Step(kStep);
    // Whatever the point, the body gains force * step / mass.
    EXPECT_NEAR(b.velocity().y, 280 * kStep / 28, 1e-3f);
    EXPECT_NEAR(b.velocity().x, 0.f, 1e-4f);
    Steps(w, 20);
    if (c.turn == 0) {
      EXPECT_NEAR(b.angle(), 0.f, 0.05f);
    } else {
      EXPECT_GT(b.angle() * static_cast<float>(c.turn), 2.f);
    }
  }
  // A force on the whole body never turns it.
  ZeroGravityWorld w;
  SoftBody b(Jelly(), {0, 0}, 30);
  w.Add(b);
  b.AddForce({500, -200});
  Steps(w, 20);
  EXPECT_NEAR(b.angle(), 30.f, 0.05f);
  EXPECT_NEAR(b.velocity().x, 500 * kStep / 28, 1e-3f);
}

TEST(SoftBody, AKinematicBodyIgnoresForcesAndGravityAndHoldsItsPose) {
  SoftWorld w;
  SoftBodyDef def = Jelly();
  def.kinematic = true;
  SoftBody b(def, {1, 2}, 10);
  w.Add(b);
  b.AddForce({5000, 0});
  b.AddForceAtLocalPoint({0, 5000}, {1.5f, 0});
  Steps(w, 50);
  EXPECT_EQ(b.position(), Vector2(1, 2));
  EXPECT_EQ(b.angle(), 10.f);
  EXPECT_LT(ShapeError(b), 1e-4f);
  EXPECT_LT(MaxSpeed(b), 1e-3f);
  // Made dynamic, it falls.
  b.SetKinematic(false);
  Steps(w, 10);
  EXPECT_LT(b.position().y, 1.9f);
}

TEST(SoftBody, SettingThePoseCarriesTheMassesAlong) {
  SoftBody b(Jelly(), {0, 0});
  Vector2 v0 = b.pointMass(3).position - b.pointMass(0).position;
  b.SetPosition({5, -1});
  b.SetAngle(90);
  EXPECT_EQ(b.position(), Vector2(5, -1));
  Vector2 v1 = b.pointMass(3).position - b.pointMass(0).position;
  EXPECT_NEAR(v1.x, -v0.y, 1e-4f);
  EXPECT_NEAR(v1.y, v0.x, 1e-4f);
  EXPECT_NEAR(b.edgeMass(0).position.x, 5.f, 1e-4f);
  EXPECT_NEAR(b.edgeMass(0).position.y, 0.5f, 1e-4f);
  Vector2 local = b.WorldToLocal(b.LocalToWorld({0.3f, -0.7f}));
  EXPECT_NEAR(local.x, 0.3f, 1e-5f);
  EXPECT_NEAR(local.y, -0.7f, 1e-5f);
}

TEST(SoftBody, ClosestEdgeMassOfAWorldPoint) {
  // A square: edge masses 0 (-1,-1), 1 (1,-1), 2 (1,1), 3 (-1,1), one
  // internal mass at (0.9, 0.9) that is never the answer.
  SoftBodyDef def;
  def.shape = ClosedShape::Box({2, 2});
  def.internal = {{0.9f, 0.9f}};
  SoftBody b(def, {10, 0});
  struct Case {
    Vector2 p;
    int want;
  };
  for (const Case& c : std::vector<Case>{{{8, -2}, 0},
                                         {{12, -1.5f}, 1},
                                         {{11.2f, 1.3f}, 2},
                                         {{10.9f, 0.9f}, 2},  // on the internal mass
                                         {{9, 5}, 3},
                                         {{10, -3}, 0},  // a tie goes to the lower index
                                         {{10, 0}, 0}}) {
    EXPECT_EQ(b.ClosestEdgeMass(c.p), c.want) << c.p.x << "," << c.p.y;
  }
  b.SetAngle(180);  // masses follow: 2 is now bottom-left
  EXPECT_EQ(b.ClosestEdgeMass({8, -2}), 2);
  EXPECT_TRUE(b.ContainsPoint({10.5f, 0.5f}));
  EXPECT_FALSE(b.ContainsPoint({11.5f, 0.5f}));
}

// ---- Hard cases --------------------------------------------------------------------

TEST(SoftBody, TheHardestLaunchDoesNotPassThroughAWall) {
  // The jelly's hardest fling: pull 10, force 100, so 100 * 10^2 on the body
  // and again at the grabbed edge point. Light masses fly much faster.
  struct Case {
    float point_mass;
    float max_speed;
    float wall;  // thickness
    Vector2 dir;
  };
  for (const Case& c : std::vector<Case>{{1, 60, 0.25f, {1, 0.2f}},
                                         {0.05f, 60, 0.1f, {1, 0.1f}},
                                         {0.05f, 1000, 0.05f, {1, -0.1f}},
                                         {0.05f, 1000, 0.05f, {0.2f, -1}}}) {
    SCOPED_TRACE(c.point_mass);
    SCOPED_TRACE(c.max_speed);
    SoftWorld w;
    SoftBody floor(StaticBox({40, c.wall}), {0, -4 - c.wall / 2});
    SoftBody wall(StaticBox({c.wall, 40}), {6 + c.wall / 2, 0});
    SoftBodyDef def = Jelly();
    def.pointMass = c.point_mass;
    def.maxSpeed = c.max_speed;
    SoftBody b(def, {0, -2.4f});
    for (SoftBody* x : {&floor, &wall, &b}) w.Add(*x);
    Vector2 force = c.dir.Normalized() * (100.f * 10 * 10);
    b.AddForce(force);
    b.AddForceAtLocalPoint(force, b.baseShape().vertex(12));
    float fastest = 0;
    for (int s = 0; s < StepsFor(3.0); ++s) {
      w.Step(kStep);
      fastest = std::max(fastest, MaxSpeed(b));
      ASSERT_LE(MaxX(b), 6.f + 1e-3f) << "step " << s;
      ASSERT_GE(MinY(b), -4.f - 1e-3f) << "step " << s;
    }
    EXPECT_TRUE(AllFinite(b));
    EXPECT_GT(fastest, 10.f);
    EXPECT_LE(fastest, 3 * c.max_speed + 1e-3f);
    EXPECT_LT(ShapeError(b), 0.6f) << "holds its shape after the hits";
  }
}

TEST(SoftBody, AOneStepDragAcrossTheScreenStaysBounded) {
  // A grabbed edge mass is put 30 units away in one step with no speed and
  // held there (as a pull does every step), then let go. Held by a kinematic
  // body (as a pull holds it) the body stays put; held by a dynamic one the
  // body is hauled after the mass, no faster than its speed limit.
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    SoftWorld w;
    SoftBody floor(StaticBox({80, 1}), {0, -4.5f});
    SoftBody b(Jelly(), {0, -2.5f});
    w.Add(floor);
    w.Add(b);
    Steps(w, 10);
    Vector2 hold = b.position();
    Vector2 far = hold + Vector2{-30, 8};
    b.SetKinematic(kinematic);
    b.pointMass(12).shapeMultiplier = 0;
    float limit = 3 * b.settings.maxSpeed + 1e-3f;
    float fastest = 0;
    for (int s = 0; s < 25; ++s) {
      b.pointMass(12).position = far;
      b.pointMass(12).velocity = {};
      if (kinematic) b.SetPosition(hold);
      b.SetAwake(true);
      w.Step(kStep);
      ASSERT_TRUE(AllFinite(b));
      fastest = std::max(fastest, MaxSpeed(b));
      // Nothing but the held mass strays from the body.
      for (int i = 0; i < b.pointMassCount(); ++i) {
        if (i != 12) {
          ASSERT_LT((b.pointMass(i).position - b.centerOfMass()).Magnitude(), 6.f);
        }
      }
    }
    EXPECT_LE(fastest, limit);
    if (kinematic) {
      EXPECT_EQ(b.position(), hold);
    }
    // Let go: the stretch drains away and the shape comes back.
    b.pointMass(12).shapeMultiplier = 1;
    b.SetKinematic(false);
    w.Step(kStep);
    float released = b.ElasticEnergy(), released_total = released + b.KineticEnergy();
    ASSERT_GT(released, 1000.f);
    fastest = 0;
    for (int s = 0; s < StepsFor(3.0); ++s) {
      w.Step(kStep);
      ASSERT_TRUE(AllFinite(b));
      fastest = std::max(fastest, MaxSpeed(b));
      if (s == StepsFor(1.0)) {
        EXPECT_LT(b.ElasticEnergy(), released * 0.01f);
      }
    }
    EXPECT_LE(fastest, limit);
    EXPECT_LT(b.ElasticEnergy(), released * 0.001f);
    EXPECT_LT(ShapeError(b), 0.2f);
    if (kinematic) {
      // Nothing flings it: it ends near where it was held, barely moving.
      EXPECT_LT(b.KineticEnergy() + b.ElasticEnergy(), released_total * 0.001f);
      EXPECT_LT((b.position() - hold).Magnitude(), 4.f);
      EXPECT_GE(MinY(b), -4.f - 1e-3f);
    }
  }
}

// ---- Rest ------------------------------------------------------------------------

TEST(SoftBody, RestsWithoutJitterAndSleeps) {
  SoftWorld w;
  SoftBody floor(StaticBox({20, 1}), {0, -4.5f});
  SoftBody b(Jelly(), {0, -1});
  w.Add(floor);
  w.Add(b);
  ASSERT_TRUE([&] {
    for (int s = 0; s < StepsFor(4.0); ++s) {
      w.Step(kStep);
      if (!b.awake()) return true;
    }
    return false;
  }());
  std::vector<Vector2> before;
  for (const auto& m : b.pointMasses()) before.push_back(m.position);
  Steps(w, 100);
  for (int i = 0; i < b.pointMassCount(); ++i) EXPECT_EQ(b.pointMass(i).position, before[i]);
  EXPECT_EQ(MaxSpeed(b), 0.f);
  // A force wakes it.
  float y = b.position().y;
  b.AddForce({0, 2000});
  EXPECT_TRUE(b.awake());
  Steps(w, 5);
  EXPECT_GT(b.position().y, y + 0.05f);
}

}  // namespace
}  // namespace engine
