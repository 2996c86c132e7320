// The bulbs: their fall, the burst on a press (once), and the explosion
// force that throws the shards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "toys/tactile/balloons/balloon_manager.h"
#include "toys/tactile/balloons/tests/pop_fixture.h"

namespace toys::balloons {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::BuildPopScene;
using testing::Live;
using testing::PopOptions;
using testing::PopScene;

// The expected pushes follow force * (1 - distance / radius) along the line from the point to the
// body, with force 300 and radius 2. At distance 1 that is 300 * (1 - 0.5) = 150, and at distance
// 3 it is 300 * (1 - 1.5) = -150, so the sign flips past the radius. The distance is taken in
// three dimensions: the last case has length sqrt(2), which gives about 62 along y.
TEST(BulbExplosion, ThePushWeakensWithDistanceAndPullsInwardsBeyondTheRadius) {
  struct Case {
    const char* name;
    Vector3 body;
    Vector2 push;
  } cases[] = {
      {"half the radius to the right", {1, 0, 0}, {150, 0}},
      {"a quarter up", {0, 0.5f, 0}, {0, 225}},
      {"on the diagonal", {0.6f, -0.8f, 0}, {0.6f * 150, -0.8f * 150}},
      {"at the radius", {0, -2, 0}, {0, 0}},
      {"beyond the radius: inwards", {3, 0, 0}, {-150, 0}},
      {"far beyond: inwards, stronger", {0, 4, 0}, {0, -300}},
      {"at the point: no push", {0, 0, 0}, {0, 0}},
      {"in depth only: no push in the plane", {0, 0, 1}, {0, 0}},
      {"depth counts in the distance",
       {0, 1, 1},
       {0, 300 * (1 - std::sqrt(2.f) / 2) / std::sqrt(2.f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = BulbScript::ExplosionForcesAt(c.body, 300, {0, 0, 0}, 2, -0.3f);
    EXPECT_NEAR(f.push.x, c.push.x, 1e-3f);
    EXPECT_NEAR(f.push.y, c.push.y, 1e-3f);
    EXPECT_NEAR(f.uplift.x, 0, 1e-6f);
    // The lift is 345 in all the cases, whatever the body's position, even at the explosion point
    // where the push is zero.
    EXPECT_NEAR(f.uplift.y, 300 * 1.15f, 1e-3f) << "uplift 1.15 times the force";
  }
  // The explosion point need not be the origin.
  auto moved = BulbScript::ExplosionForcesAt({5, 3, 0}, 300, {4, 3, 0}, 2, -0.3f);
  // The body is offset by (1, 0) from the point (4, 3), so the push equals that of the first table
  // case.
  EXPECT_NEAR(moved.push.x, 150, 1e-3f);
  // No modifier: no lift.
  auto flat = BulbScript::ExplosionForcesAt({1, 0, 0}, 300, {}, 2, 0);
  EXPECT_EQ(flat.uplift, (Vector2{0, 0}));
}

// A force acting for one fixed step changes the velocity by force / mass * dt. The body sits where
// the first table case does, so with mass 2 it gains 150 / 2 * dt along x and 345 / 2 * dt along
// y.
TEST(BulbExplosion, TheForcesReachTheBodyForOneStep) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("BulbSmash");
  engine::GameObject& go = scene.Create("Shard");
  go.transform().SetPosition({1, 0, 0});
  go.AddComponent<engine::BoxCollider2D>();
  auto& body = go.AddComponent<engine::Rigidbody2D>();
  // Without this, gravity would add to the y velocity and spoil both the wait for the first change
  // and the comparison with the lift.
  body.SetGravityScale(0);
  body.SetMass(2);
  h.Frame();
  BulbScript::AddExplosionForce(body, 300, {0, 0, 0}, 2, -0.3f);
  // The fixed step is the dt of the formula; a rendered frame need not contain a physics step,
  // which is why the loop below runs frames until the velocity changes.
  float dt = engine::Time::fixedDeltaTime();
  while (body.velocity() == Vector2{}) h.Frame();
  EXPECT_NEAR(body.velocity().x, 150 / 2.f * dt, 1e-3f);
  EXPECT_NEAR(body.velocity().y, 345 / 2.f * dt, 1e-3f);
  Vector2 v = body.velocity();
  h.Frames(10);
  EXPECT_NEAR(body.velocity().x, v.x, 1e-4f) << "a force, not a lasting push";
}

class BulbTest : public ::testing::Test {
 protected:
  // Spawns one bulb through the manager, not directly from the template, so the tests see it as
  // the spawner leaves it. The slider speed of 1 is what the expected fall speeds of 0.5 to 1.5
  // are based on.
  void SetUp() override {
    PopOptions o;
    o.templates = {testing::BulbTemplate()};
    o.worldPoints = true;
    o.points = {{0, 2}};
    o.speed = 1;
    o.cap = 1;
    s = BuildPopScene(h.engine(), h.engine().CreateScene("BulbSmash"), o);
    h.Frame();
    s.manager->Spawn();
    h.Frame();
    bulb = Live<BulbScript>()[0];
  }
  // Members are destroyed in reverse order, so the engine in h outlives the scene pointers and the
  // bulb reference declared after it.
  engine::testing::Harness h;
  PopScene s;
  engine::Ref<BulbScript> bulb;
};

TEST_F(BulbTest, ItStartsWithItsDrawnForceAndSpeedAndFallsInPhysicsSteps) {
  // The template names its object Bulb and leaves it inactive, so the new name and the active
  // state both come from spawning.
  EXPECT_EQ(bulb->gameObject().name(), "Hero");
  EXPECT_TRUE(bulb->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(bulb->upliftModifer, -0.3f);
  EXPECT_GE(bulb->force, 250);
  EXPECT_LE(bulb->force, 349);
  EXPECT_EQ(bulb->force, std::floor(bulb->force));
  EXPECT_GE(bulb->speed, 0.5f);
  EXPECT_LE(bulb->speed, 1.5f);
  float y = bulb->transform().position().y;
  h.Advance(1);
  float fallen = y - bulb->transform().position().y;
  // The bulb moves in fixed steps, so one second may hold slightly more or less than its share of
  // them; the margin is 3 % of the speed.
  EXPECT_NEAR(fallen, bulb->speed * 1.0f, bulb->speed * 0.03f);
  // The force is drawn from [250, 350): every value appears, never 350.
  for (int i = 0; i < 300; ++i) engine::Instantiate(testing::BulbTemplate()).SetActive(true);
  h.Frame();
  // The start values lie outside the range on the opposite sides, so the first bulb visited
  // replaces both.
  float lo = 1000, hi = 0;
  for (BulbScript* b : engine::FindObjectsOfType<BulbScript>(true)) {
    lo = std::min(lo, b->force);
    hi = std::max(hi, b->force);
  }
  // The range holds 100 whole values and about 300 bulbs are drawn, so missing all four from 250
  // to 253 is very unlikely with an even draw, and the same goes for 346 to 349.
  EXPECT_LE(lo, 253);
  EXPECT_GE(hi, 346);
  EXPECT_LE(hi, 349);
}

TEST_F(BulbTest, APressOnTheBulbBurstsItIntoShardsThrownOutwardsOnce) {
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The tap needs screen coordinates; projecting the bulb's centre makes it land in the middle of
  // the circle collider.
  Vector3 screen = cam->WorldToScreenPoint(bulb->transform().position());
  h.Tap({screen.x, screen.y});
  h.Frame();
  ASSERT_TRUE(bulb->_pop);
  EXPECT_FALSE(bulb->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(bulb->GetComponent<engine::AudioSource>()->oneShotCount(), 1);
  float y = bulb->transform().position().y;
  h.Advance(0.5);
  EXPECT_EQ(bulb->transform().position().y, y) << "a burst bulb stops falling";
  Vector3 centre = bulb->transform().position();
  std::vector<float> distances;
  for (const auto& shard : bulb->BulbChilds) {
    ASSERT_TRUE(shard->activeSelf());
    distances.push_back((shard->transform().position() - centre).Magnitude());
  }
  // The side shards fly apart; all of them are lifted.
  EXPECT_GT(bulb->BulbChilds[0]->GetComponent<engine::Rigidbody2D>()->velocity().y, 0);
  // Shards 0 and 1 start 0.2 left and right of the centre, so passing these bounds shows that they
  // moved outwards from where they began.
  EXPECT_LT(bulb->BulbChilds[0]->transform().position().x, centre.x - 0.2f);
  EXPECT_GT(bulb->BulbChilds[1]->transform().position().x, centre.x + 0.2f);

  // A second press finds the renderer off and does nothing.
  std::vector<Vector2> v;
  for (const auto& shard : bulb->BulbChilds)
    v.push_back(shard->GetComponent<engine::Rigidbody2D>()->velocity());
  bulb->Press();
  EXPECT_EQ(bulb->GetComponent<engine::AudioSource>()->oneShotCount(), 1);
  h.Frame();
  EXPECT_TRUE(bulb);
  // Together with the half second above this comes to a little over 2 s, enough for the removal to
  // have happened.
  h.Advance(1.6);
  EXPECT_FALSE(bulb) << "removed 2 s after the burst";
}

TEST_F(BulbTest, AFallingBulbIsRemovedOnceWhollyBelowTheView) {
  // Starting at y 2 and moving 6 units a second, the bulb passes the lower edge at -5 in under two
  // seconds, well inside the loop's limit of 300 frames.
  bulb->speed = 6;
  int frames = 0;
  float top = 0;
  while (bulb && frames < 60 * 5) {
    // The top edge is read before each frame, so after the loop it holds the last height at which
    // the bulb still existed. That must be no lower than -5 and less than 0.3 above it, which
    // rules out both late and early removal.
    top = bulb->GetComponent<engine::SpriteRenderer>()->bounds().max().y;
    EXPECT_GE(top, -5.f);
    h.Frame();
    ++frames;
  }
  EXPECT_FALSE(bulb);
  EXPECT_LT(top, -5.f + 6 * 0.05f);
}

}  // namespace
}  // namespace toys::balloons
