/*
 * Records the collision and trigger events that objects receive and compares their kind, number
 * and order with what the scene should produce. Every test builds a World, attaches recorders
 * through Watch and advances time; the recorders append to one shared log, which is then counted
 * or reduced to a sequence. A recorder's react callback runs while an event is being delivered, so
 * tests can read live state there or destroy and disable objects. Recorders must be attached
 * before the contact of interest, since the log holds only what they heard.
 */
#include <gtest/gtest.h>

#include "physics2d_test_util.h"

namespace engine {
namespace {

using namespace test2d;
using testing::Harness;

// Members are built in the order written and destroyed in reverse: the scene needs the harness,
// and the recorders hold a pointer to the log.
struct World {
  std::vector<Report> log;  // outlives the engine, which reports exits as it ends
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  // All recorders share one log, so entries from different objects keep their relative order. The
  // returned reference lets a test set react or read the last collision.
  Recorder& Watch(GameObject& go) {
    auto& r = go.AddComponent<Recorder>();
    r.log = &log;
    return r;
  }
  uint64_t steps() { return h.engine().GetService<Physics2DWorld>().stepCount(); }
};

TEST(Contacts2D, CollisionEnterStayExitReachBothObjectsOnceAfterTheStep) {
  World w;
  GameObject& ground = Ground(w.scene);
  GameObject& ball = Ball(w.scene, "ball", {0, 1.5f});
  w.Watch(ground);
  Recorder& rb = w.Watch(ball);
  // The start value is far above the limit checked below, so the test also fails if the handler
  // never runs.
  float y_at_enter = 99;
  rb.react = [&](const std::string& what, Collider2D&) {
    if (what == "collision-enter") y_at_enter = ball.transform().position().y;
  };
  w.h.Advance(1.5);
  ASSERT_EQ(Count(w.log, "ball", "collision-enter"), 1);
  ASSERT_EQ(Count(w.log, "ground", "collision-enter"), 1);
  // The transform was already written back when the handler ran.
  EXPECT_LT(y_at_enter, 0.6f);
  // Resting: one stay per step on each side.
  uint64_t before = w.steps();
  int stays = Count(w.log, "ball", "collision-stay");
  w.h.Frames(10);
  // Stays are compared with the world's own step count because a frame need not run exactly one
  // step.
  EXPECT_EQ(Count(w.log, "ball", "collision-stay") - stays, static_cast<int>(w.steps() - before));
  EXPECT_EQ(Count(w.log, "ground", "collision-stay"), Count(w.log, "ball", "collision-stay"));
  // Each step's events arrive together, never twice in one step.
  for (size_t i = 1; i < w.log.size(); ++i) {
    // Only neighbouring entries are compared: the same object hearing the same event twice in a
    // row must have heard it in different steps.
    if (w.log[i].who == w.log[i - 1].who && w.log[i].what == w.log[i - 1].what) {
      EXPECT_NE(w.log[i].step, w.log[i - 1].step);
    }
  }
  // Lift the ball away by code: both sides see the exit.
  ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  // With gravity off the ball stays at height 10 and cannot land again, so the sequence ends with
  // the exit.
  ball.transform().SetPosition({0, 10, 0});
  w.h.Frames(3);
  // One stay stands for the whole run of them, although the log holds one per step.
  std::vector<std::string> expected{"collision-enter", "collision-stay", "collision-exit"};
  EXPECT_EQ(Sequence(w.log, "ball"), expected);
  EXPECT_EQ(Sequence(w.log, "ground"), expected);
}

TEST(Contacts2D, CollisionCarriesOtherSideContactsAndRelativeVelocity) {
  World w;
  Ground(w.scene);
  GameObject& ball = Ball(w.scene, "ball", {0, 3});
  Recorder& r = w.Watch(ball);
  Collision2D enter;
  r.react = [&](const std::string& what, Collider2D&) {
    // The collision is copied here because later stay events replace the recorder's last one.
    if (what == "collision-enter") enter = r.last;
  };
  w.h.Advance(2);
  ASSERT_NE(enter.collider, nullptr);
  EXPECT_EQ(enter.collider->name(), "ground");
  // The names are seen from the receiver: collider is the other side, while otherCollider is the
  // ball's own.
  EXPECT_EQ(enter.otherCollider, ball.GetComponent<CircleCollider2D>());
  // The ground has no body, so rigidbody is null and gameObject is the ground itself.
  EXPECT_EQ(enter.rigidbody, nullptr);
  EXPECT_EQ(enter.gameObject->name(), "ground");
  ASSERT_GE(enter.contactCount(), 1);
  // The normal points from the other collider towards the receiver, so it is up for a ball on the
  // ground.
  EXPECT_NEAR(enter.GetContact(0).normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(enter.GetContact(0).point.y, 0.f, 0.05f);
  // Falling about 2.5 units: the ground comes at the ball upward at several units/s.
  EXPECT_GT(enter.relativeVelocity.y, 4.f);
}

TEST(Contacts2D, TriggerEnterStayExitAsABodyPassesThrough) {
  World w;
  GameObject& zone = Make(w.scene, "zone", {0, 0});
  auto& box = zone.AddComponent<BoxCollider2D>();
  box.SetSize({4, 1});
  box.SetIsTrigger(true);
  GameObject& ball = Ball(w.scene, "ball", {0, 3}, 0.25f);
  w.Watch(zone);
  w.Watch(ball);
  // The zone spans y from -0.5 to 0.5, so a ball of radius 0.25 has left it once its centre is
  // below -0.75. That takes under 0.9 s from y = 3.
  w.h.Advance(2);
  std::vector<std::string> expected{"trigger-enter", "trigger-stay", "trigger-exit"};
  EXPECT_EQ(Sequence(w.log, "ball"), expected);
  // The zone has no body of its own and still hears the same events as the ball.
  EXPECT_EQ(Sequence(w.log, "zone"), expected);
  EXPECT_EQ(Count(w.log, "zone", "trigger-enter"), 1);
  EXPECT_EQ(Count(w.log, "zone", "trigger-exit"), 1);
  EXPECT_LT(ball.transform().position().y, -1.f);  // a trigger does not stop it
}

// Ways to end a contact from inside its own enter handler. Other and Self are relative to the
// ground, whose recorder does the killing.
enum class Kill { OtherDeferred, SelfDeferred, OtherImmediate, DisableOtherCollider };

class DestroyInHandler : public ::testing::TestWithParam<Kill> {};

TEST_P(DestroyInHandler, IsSafeAndTheSurvivorSeesTheExit) {
  World w;
  GameObject& ground = Ground(w.scene);
  GameObject& ball = Ball(w.scene, "ball", {0, 1});
  Recorder& rg = w.Watch(ground);
  w.Watch(ball);
  Kill kill = GetParam();
  rg.react = [&, kill](const std::string& what, Collider2D& other) {
    // The handler also hears stays and the exit caused by the kill, so it must act on the enter
    // alone.
    if (what != "collision-enter") return;
    switch (kill) {
      case Kill::OtherDeferred:
        Object::Destroy(&other.gameObject());
        break;
      case Kill::SelfDeferred:
        Object::Destroy(&ground);
        break;
      case Kill::OtherImmediate:
        // The object is destroyed during event delivery, so other must not be used after this
        // call.
        Object::DestroyImmediate(&other.gameObject());
        break;
      case Kill::DisableOtherCollider:
        other.SetEnabled(false);
        break;
    }
  };
  w.h.Advance(1);
  const std::string survivor = kill == Kill::SelfDeferred ? "ball" : "ground";
  const std::string gone = kill == Kill::SelfDeferred ? "ground" : "ball";
  EXPECT_EQ(Count(w.log, survivor, "collision-enter"), 1);
  // Exactly one exit is required: the survivor must learn of the end, but not once from the
  // removal and again from a later step.
  EXPECT_EQ(Count(w.log, survivor, "collision-exit"), 1);
  EXPECT_EQ(Sequence(w.log, survivor).back(), "collision-exit");
  // Disabling only the collider leaves the ball in the scene, so the checks for a vanished object
  // do not apply.
  if (kill != Kill::DisableOtherCollider) {
    EXPECT_EQ(GameObject::Find(gone), nullptr);
    // The doomed object hears nothing after it was marked.
    EXPECT_EQ(Count(w.log, gone, "collision-stay"), 0);
  }
  w.h.Advance(0.5);
  // More time must not bring a second enter, which would mean the ended contact had been picked up
  // again.
  EXPECT_EQ(Count(w.log, survivor, "collision-enter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DestroyInHandler,
                         ::testing::Values(Kill::OtherDeferred, Kill::SelfDeferred,
                                           Kill::OtherImmediate, Kill::DisableOtherCollider));

TEST(Contacts2D, ChildColliderContactsReachTheBodyObjectToo) {
  World w;
  Ground(w.scene);
  GameObject& body = Make(w.scene, "body", {0, 2});
  // This object has no collider of its own, so the events it hears can only come from the child's
  // collider.
  body.AddComponent<Rigidbody2D>();
  GameObject& head = Make(w.scene, "head", {1, 2}, &body.transform());
  head.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
  w.Watch(body);
  w.Watch(head);
  Recorder& g = w.Watch(*GameObject::Find("ground"));
  w.h.Advance(2);
  EXPECT_EQ(Count(w.log, "head", "collision-enter"), 1);
  EXPECT_EQ(Count(w.log, "body", "collision-enter"), 1);
  // The ground sees the body's object as the other side.
  EXPECT_EQ(g.last.gameObject, &body);
  // The report separates the two: gameObject is the owner of the body, while collider is the
  // child's box that really touched.
  EXPECT_EQ(g.last.collider, head.GetComponent<BoxCollider2D>());
  // The child fell with its parent's body.
  EXPECT_NEAR(head.transform().position().y, 0.25f, 0.05f);
  // An unchanged x shows that the pair came straight down without tipping, although the only
  // collider sits off the body's origin.
  EXPECT_NEAR(head.transform().position().x, 1.f, 1e-3f);
}

// One row of the table below. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct KinematicCase {
  const char* name;
  bool full_contacts;
  bool trigger;
  const char* expected;  // first event on the mover, or "" for none
};

class KinematicOverlap : public ::testing::TestWithParam<KinematicCase> {};

TEST_P(KinematicOverlap, MeetsStaticColliders) {
  const KinematicCase& k = GetParam();
  World w;
  GameObject& board = Make(w.scene, "board", {0, 5});
  auto& bc = board.AddComponent<CircleCollider2D>();
  bc.SetRadius(1);
  bc.SetIsTrigger(k.trigger);
  GameObject& knife = Make(w.scene, "knife", {0, 0});
  auto& rb = knife.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  rb.SetUseFullKinematicContacts(k.full_contacts);
  knife.AddComponent<BoxCollider2D>().SetSize({0.2f, 1});
  rb.SetVelocity({0, 10});
  w.Watch(knife);
  w.Watch(board);
  // The circle spans y from 4 to 6 and the knife is 1 long. At 10 units/s they touch at about 0.35
  // s and part at about 0.65 s, so one second covers the whole pass.
  w.h.Advance(1);
  auto seq = Sequence(w.log, "knife");
  // Wrapping the pointer in a string compares the text, not the address.
  if (std::string(k.expected).empty()) {
    EXPECT_TRUE(seq.empty());
  } else {
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.front(), k.expected);
    EXPECT_EQ(Count(w.log, "knife", k.expected), 1);
    EXPECT_EQ(Count(w.log, "board", k.expected), 1);
    // The exit must be of the same kind as the enter: "collision-enter" is cut at the dash to
    // "collision", giving "collision-exit".
    EXPECT_EQ(seq.back(),
              std::string(k.expected).substr(0, std::string(k.expected).find('-')) + "-exit");
  }
}

// Without the flag a solid pair stays silent, while a trigger is reported even though the flag is
// off.
INSTANTIATE_TEST_SUITE_P(Cases, KinematicOverlap,
                         ::testing::Values(KinematicCase{"solid_without_flag", false, false, ""},
                                           KinematicCase{"solid_with_flag", true, false,
                                                         "collision-enter"},
                                           KinematicCase{"trigger", false, true, "trigger-enter"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts2D, KinematicStopsOnContactWithContactPoints) {
  World w;
  GameObject& board = Make(w.scene, "board", {0, 5});
  board.AddComponent<CircleCollider2D>().SetRadius(1);
  GameObject& knife = Make(w.scene, "knife", {0, 0});
  auto& rb = knife.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  rb.SetUseFullKinematicContacts(true);
  knife.AddComponent<BoxCollider2D>().SetSize({0.2f, 1});
  rb.SetVelocity({0, 10});
  Recorder& r = w.Watch(knife);
  Collision2D hit;
  r.react = [&](const std::string& what, Collider2D&) {
    if (what != "collision-enter") return;
    hit = r.last;
    // Nothing else stops the knife, as a kinematic body is not pushed back by contacts. The
    // handler has to clear the velocity itself.
    rb.SetVelocity({});
  };
  w.h.Advance(1);
  ASSERT_NE(hit.collider, nullptr);
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_LT(hit.GetContact(0).normal.y, -0.9f);  // pushes the knife back down
  float y = knife.transform().position().y;
  // The knife touches when its centre is at 4 - 0.5 = 3.5. A step of 0.02 s at 10 units/s can
  // carry it up to 0.2 further, hence the upper limit of 3.7.
  EXPECT_GT(y, 3.2f);
  EXPECT_LT(y, 3.7f);
  // Stays must go on while the knife rests against the board, even though neither of them moves
  // any more.
  EXPECT_GT(Count(w.log, "knife", "collision-stay"), 5);
}

TEST(Contacts2D, TransformMovedTriggerMeetsAKinematicBody) {
  World w;
  GameObject& zone = Make(w.scene, "zone", {10, 0});
  auto& box = zone.AddComponent<BoxCollider2D>();
  box.SetIsTrigger(true);
  GameObject& mover = Make(w.scene, "mover", {0, 0});
  // Neither side is dynamic, a pair for which Box2D makes no contacts, so these events depend on
  // the world's own overlap pass.
  mover.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  mover.AddComponent<CircleCollider2D>();
  w.Watch(mover);
  w.h.Frames(5);
  EXPECT_TRUE(w.log.empty());
  // The zone has no body and is moved only through its transform, so the pass has to notice that
  // move. At a distance of 0.2 the shapes overlap.
  zone.transform().SetPosition({0.2f, 0, 0});
  w.h.Frames(5);
  EXPECT_EQ(Count(w.log, "mover", "trigger-enter"), 1);
  zone.transform().SetPosition({10, 0, 0});
  w.h.Frames(5);
  EXPECT_EQ(Count(w.log, "mover", "trigger-exit"), 1);
}

TEST(Contacts2D, TogglingTriggerAtRunTimeSwitchesTheKindOfReport) {
  World w;
  GameObject& ground = Ground(w.scene);
  GameObject& ball = Ball(w.scene, "ball", {0, 0.6f});
  w.Watch(ball);
  w.h.Advance(0.5);
  ASSERT_EQ(Count(w.log, "ball", "collision-enter"), 1);
  // The switch happens while the ball rests on the ground, so an existing contact has to change
  // its kind.
  ground.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  w.h.Advance(0.2);
  // The old contact closes as a collision before the pair counts as a trigger, so no collision is
  // left without its exit.
  EXPECT_EQ(Count(w.log, "ball", "collision-exit"), 1);
  EXPECT_EQ(Count(w.log, "ball", "trigger-enter"), 1);
  EXPECT_LT(ball.transform().position().y, 0.4f);  // sinking into what is now a trigger
}

TEST(Contacts2D, IgnoredLayersNeverTouch) {
  World w;
  LayerMask::SetLayerName(8, "Ball");
  LayerMask::SetLayerName(9, "Wall");
  GameObject& ground = Ground(w.scene);
  ground.SetLayer(LayerMask::NameToLayer("Wall"));
  GameObject& ball = Ball(w.scene, "ball", {0, 1});
  ball.SetLayer(LayerMask::NameToLayer("Ball"));
  Physics2D::IgnoreLayerCollision(8, 9);
  // The layers are asked for in the opposite order to show that the setting holds both ways.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  w.Watch(ball);
  w.h.Advance(1);
  EXPECT_TRUE(w.log.empty());
  // One second of free fall is about 4.9 units, which takes the ball from 1 well below the ground
  // it would otherwise rest on.
  EXPECT_LT(ball.transform().position().y, -1.f);
}

TEST(Contacts2D, DisablingTheObjectEndsItsContacts) {
  World w;
  GameObject& ground = Ground(w.scene);
  GameObject& ball = Ball(w.scene, "ball", {0, 0.6f});
  w.Watch(ground);
  w.h.Advance(0.5);
  ASSERT_EQ(Count(w.log, "ground", "collision-enter"), 1);
  ball.SetActive(false);
  // No frame runs after the object is switched off, so the exit has to be delivered within
  // SetActive itself.
  EXPECT_EQ(Count(w.log, "ground", "collision-exit"), 1);
  ball.SetActive(true);
  w.h.Advance(0.2);
  // Switching the object on again starts a new contact, so a second enter is correct here.
  EXPECT_EQ(Count(w.log, "ground", "collision-enter"), 2);
}

}  // namespace
}  // namespace engine
