// The pendulum: the holding force and the rod, the arrow-key pushes, the
// crate sound, the coloured stick line and the pointer's target joint.
#include "toys/physics/balls/pendulum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/testing/harness.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::balls {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using physics::testing::ScreenOf;

TEST(PendulumForce, ItPullsToThePivotAndCancelsGravitysRadialPart) {
  // The force is speed squared over the rod length, toward the pivot, plus whatever cancels
  // gravity along the rod. Through the bottom at speed 3 on a rod of 2 that is 9 / 2 = 4.5, plus
  // 9.8. Level with the pivot, gravity runs along the circle and needs no cancelling. On the pivot
  // the rod has no direction, so the answer must be zero and not a division by zero.
  struct Case {
    const char* name;
    Vector2 pivot, bob, velocity, gravity, force;
  } cases[] = {
      {"hanging at rest: gravity cancelled", {0, 2}, {0, 0}, {0, 0}, {0, -9.8f}, {0, 9.8f}},
      {"level with the pivot: no radial gravity", {0, 0}, {2, 0}, {0, 0}, {0, -9.8f}, {0, 0}},
      {"swinging through the bottom", {0, 2}, {0, 0}, {3, 0}, {0, -9.8f}, {0, 4.5f + 9.8f}},
      {"no gravity", {0, 1}, {0, 0}, {2, 0}, {0, 0}, {0, 4}},
      {"on the pivot: none", {1, 1}, {1, 1}, {2, 0}, {0, -9.8f}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vector2 f = Pendulum::HoldingForce(c.pivot, c.bob, c.velocity, c.gravity);
    EXPECT_NEAR(f.x, c.force.x, 1e-4) << c.name;
    EXPECT_NEAR(f.y, c.force.y, 1e-4) << c.name;
  }
}

struct PendulumStage {
  PendulumStage() {
    engine::Physics2D::SetGravity({0, -9.8f});
    scene = &h.engine().CreateScene("pendulum");
    engine::Engine::BuildScope build(h.engine());
    physics::testing::MakeCamera(*scene);
    GameObject& pivot_go = scene->Create("Pivot");
    pivot_go.transform().SetPosition({0, 2, 0});
    pivot = &pivot_go.AddComponent<engine::Rigidbody2D>();
    pivot->SetBodyType(engine::RigidbodyType2D::Static);
    GameObject& bob_go = scene->Create("Bob");
    // The bob starts at rest, level with the pivot and 1.5 to its right. That distance becomes the
    // rod length, and gravity alone sets the swing going, with its lowest point at 2 - 1.5 = 0.5.
    bob_go.transform().SetPosition({1.5f, 2, 0});
    bob = &bob_go.AddComponent<engine::Rigidbody2D>();
    // A mass of 1 makes a push of 2 show directly as a speed of 2 in the arrow-key test.
    bob->SetMass(1);
    bob_go.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
    bob_go.AddComponent<engine::LineRenderer>();
    pendulum = &bob_go.AddComponent<Pendulum>();
    pendulum->joint = &pivot_go.transform();
    force = &bob_go.AddComponent<Pendulum_Force>();
    // BallBody stays unset, so these tests also cover the component falling back to the body on
    // its own object.
    force->PivotBody = pivot;
    force->TangentForce = 2;
  }
  // Measured from the physics bodies and not from the drawn line, so it shows the true drift of
  // the bob.
  float Rod() const { return Vector2::Distance(bob->position(), pivot->position()); }
  engine::testing::Harness h;
  Scene* scene = nullptr;
  engine::Rigidbody2D* pivot = nullptr;
  engine::Rigidbody2D* bob = nullptr;
  Pendulum* pendulum = nullptr;
  Pendulum_Force* force = nullptr;
};

TEST(PendulumSwing, TheBobKeepsItsRodLengthAndTheRodIsDrawn) {
  PendulumStage st;
  // The starting values are picked to be beaten: 2 is the height the bob starts from, and -10 lies
  // below anything it can reach.
  float lowest = 2, highest = -10, worst = 0;
  for (int i = 0; i < 30 * 60; ++i) {
    st.h.Frame();
    // Keeps the largest error of the whole run, so a rod that stretches for a moment and recovers
    // is still caught.
    worst = std::max(worst, std::fabs(st.Rod() - 1.5f));
    lowest = std::min(lowest, st.bob->position().y);
    // The first second is left out; otherwise the starting height of 2 would itself pass for the
    // bob having swung back up.
    if (i > 60) highest = std::max(highest, st.bob->position().y);
  }
  EXPECT_LT(worst, 0.05f) << "over half a minute of swinging";
  EXPECT_LT(lowest, 0.6f) << "it swings down through the bottom";
  EXPECT_GT(highest, 1.5f) << "and back up";
  // The bob started at 2 from rest, so rising clearly above that would mean the rod force is
  // feeding energy into the swing.
  EXPECT_LT(highest, 2.1f) << "gaining no height";
  auto* line = st.bob->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->startWidth, 0.1f);
  EXPECT_EQ(line->endWidth, 0.1f);
  ASSERT_EQ(line->positionCount(), 2);
  // Point 1 is the pivot's end of the rod and point 0 the bob's.
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 2, 0}));
  EXPECT_LT(Vector3::Distance(line->GetPosition(0), st.bob->transform().position()), 0.5f);
}

TEST(PendulumSwing, EachArrowPushesTheBobAlongItsCircleAndBothTogetherCancel) {
  struct Case {
    const char* name;
    bool left, right;
    Vector2 velocity;  // straight after, the bob hanging below the pivot
  } cases[] = {{"left arrow", true, false, {-2, 0}},
               {"right arrow", false, true, {2, 0}},
               {"both arrows", true, true, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendulumStage st;
    // Without gravity the bob hangs still, so whatever speed it shows comes from the keys alone.
    engine::Physics2D::SetGravity({0, 0});
    // Straight below the pivot the circle runs level, so a push along it is purely sideways. The
    // distance is still 1.5, the same rod length as at the stage's usual starting point.
    st.bob->transform().SetPosition({0, 0.5f, 0});
    st.h.Frame();
    auto& in = st.h.engine().inputInjector();
    if (c.left) in.Key(engine::KeyCode::LeftArrow, true);
    if (c.right) in.Key(engine::KeyCode::RightArrow, true);
    st.h.Frame();
    // The push of 2 on a mass of 1 gives a speed of 2, and the two opposite pushes add up to 0.
    EXPECT_NEAR(st.bob->velocity().x, c.velocity.x, 1e-3);
    EXPECT_NEAR(st.bob->velocity().y, c.velocity.y, 1e-3);
    // Held keys push only on the frame they go down.
    st.h.Frame();
    // The speed is compared without its direction, because the bob has begun to turn along its
    // circle. A second push from the held key would bring it to about 4.
    EXPECT_NEAR(st.bob->velocity().Magnitude(), c.velocity.Magnitude(), 0.05f);
  }
}

TEST(PendulumSwing, HittingACrateSoundsAndOtherThingsDoNot) {
  struct Case {
    const char* tag;
    int sounds;
  } cases[] = {{"crate", 1}, {"Untagged", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    PendulumStage st;
    auto clip = engine::AudioClip::Create("thud", 1, engine::kAudioRate,
                                          std::vector<float>(engine::kAudioRate / 10, 0.1f));
    engine::AudioSource* source = nullptr;
    {
      engine::Engine::BuildScope build(st.h.engine());
      source = &st.bob->gameObject().AddComponent<engine::AudioSource>();
      // Keeps the source silent until the collision handler uses it.
      source->SetPlayOnAwake(false);
      auto& sound = st.bob->gameObject().AddComponent<pendulumsoundforgame>();
      sound.asource = source;
      sound.clip = clip;
      // On the bob's path, left of the bottom.
      GameObject& box = st.scene->Create("Box");
      // The tag is the one thing that differs between the two runs; the box stands in the way in
      // both.
      box.SetTag(c.tag);
      // The centre is 0.9 across and 1.2 down from the pivot, which is exactly the rod length of
      // 1.5. The box has no body of its own, so it stays fixed when it is hit.
      box.transform().SetPosition({-0.9f, 0.8f, 0});
      box.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.3f});
    }
    // Down through the bottom and on until it meets the box and turns back.
    ASSERT_TRUE(st.h.RunUntil([&] { return st.bob->velocity().x > 0.1f; }, 3));
    EXPECT_LT(st.bob->position().x, -0.2f) << "it met the box";
    EXPECT_EQ(source->oneShotCount(), c.sounds);
  }
}

TEST(PendulumSwing, TheStickLineRunsFromStickToJustAboveTheBall) {
  engine::testing::Harness h;
  Scene& scene = h.engine().CreateScene("pendulum");
  pendulumstickline* stick = nullptr;
  {
    engine::Engine::BuildScope build(h.engine());
    GameObject& go = scene.Create("StickLine");
    stick = &go.AddComponent<pendulumstickline>();
    stick->lr = &go.AddComponent<engine::LineRenderer>();
    // The value is added to the ball's height: -1 + 0.25 = -0.75 at the lower end of the line.
    stick->value = 0.25f;
    stick->col = engine::Color::Hex(0x3366cc);
    stick->stickpoint = &scene.Create("Stick").transform();
    stick->stickpoint->SetPosition({0, 3, 0});
    stick->ballpoint = &scene.Create("Ball").transform();
    stick->ballpoint->SetPosition({1, -1, 0});
  }
  h.Frame();
  EXPECT_EQ(stick->lr->GetPosition(0), (Vector3{0, 3, 0}));
  EXPECT_EQ(stick->lr->GetPosition(1), (Vector3{1, -0.75f, 0}));
  // The one colour must reach both ends, or the line would shade from one to the other.
  EXPECT_EQ(stick->lr->startColor, engine::Color::Hex(0x3366cc));
  EXPECT_EQ(stick->lr->endColor, engine::Color::Hex(0x3366cc));
}

void BuildPendulumDrag(Scene& scene) {
  physics::testing::MakeCamera(scene);
  GameObject& bob = scene.Create("Bob");
  // Without gravity the bob waits at the origin until it is pressed, so the tests can aim at fixed
  // points.
  bob.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
  bob.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
  GameObject& drag = scene.Create("Drag");
  auto& d = drag.AddComponent<DragTarget>();
  // Both values differ from the defaults of 1 and 5, so finding them on the joint shows that they
  // were copied from the component.
  d.m_Damping = 0.7f;
  d.m_Frequency = 4;
  physics::testing::AddAdPopUp(scene, d.countdown, 30);
}

TEST(PendulumDrag, APressOnABodyHoldsItOnATargetJointThatFollowsThePointer) {
  physics::testing::RoomHarness h("pendulum", BuildPendulumDrag);
  h.Open();
  auto& drag = *GameObject::Find("Drag")->GetComponent<DragTarget>();
  GameObject& bob = *GameObject::Find("Bob");
  auto& harness = h.shell().harness();
  // The press is off centre but well within the radius of 0.5, so an anchor placed at the body's
  // centre would be noticed.
  harness.PointerDown(ScreenOf({0.2f, 0.1f, 0}));
  h.Frame();
  auto* joint = bob.GetComponent<engine::TargetJoint2D>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(drag.m_TargetJoint.get(), joint);
  EXPECT_EQ(joint->dampingRatio(), 0.7f);
  EXPECT_EQ(joint->frequency(), 4);
  // The bob sits unturned at the origin, so the pressed point reads the same in its own space as
  // in the world.
  EXPECT_NEAR(joint->anchor().x, 0.2f, 1e-3);
  EXPECT_NEAR(joint->anchor().y, 0.1f, 1e-3);
  harness.PointerMove(ScreenOf({1.5f, 2, 0}));
  h.Frame();
  EXPECT_NEAR(joint->target().x, 1.5f, 1e-3);
  EXPECT_NEAR(joint->target().y, 2, 1e-3);
  h.Advance(2);
  // The grabbed point has come to the pointer.
  auto* body = bob.GetComponent<engine::Rigidbody2D>();
  // The anchor is turned into world space because the joint brings the grabbed point, not the
  // body's centre, to the pointer.
  EXPECT_LT(Vector2::Distance(body->GetRelativePoint(joint->anchor()), {1.5f, 2}), 0.05f);
  harness.PointerUp(ScreenOf({1.5f, 2, 0}));
  h.Frames(2);
  // Releasing removes the joint from the body and also leaves the component's reference empty,
  // ready for the next press.
  EXPECT_EQ(bob.GetComponent<engine::TargetJoint2D>(), nullptr);
  EXPECT_FALSE(drag.m_TargetJoint);
}

TEST(PendulumDrag, APressOnEmptySpaceDoesNothingAndSkipsThatFramesTick) {
  physics::testing::RoomHarness h("pendulum", BuildPendulumDrag);
  h.Open();
  auto& drag = *GameObject::Find("Drag")->GetComponent<DragTarget>();
  h.Frame();
  // Read after a full frame, so the only frame between this and the next reading is the one with
  // the press.
  float before = drag.countdown.delayPopUpDisplay;
  h.shell().harness().PointerDown(ScreenOf({2, -3, 0}));
  h.Frame();
  // A press that hits no body ends that frame's update before the countdown, so the value must be
  // exactly equal.
  EXPECT_EQ(drag.countdown.delayPopUpDisplay, before);
  EXPECT_FALSE(drag.m_TargetJoint);
  h.Frame();
  EXPECT_LT(drag.countdown.delayPopUpDisplay, before) << "held, the count runs again";
  h.shell().harness().PointerUp(ScreenOf({2, -3, 0}));
  h.Frame();
  float released = drag.countdown.delayPopUpDisplay;
  h.Frame();
  EXPECT_LT(drag.countdown.delayPopUpDisplay, released);
  // Part of the 30 seconds has already run off, so a further 30 are enough to bring up the ad
  // despite the skipped frame.
  h.Advance(30);
  EXPECT_EQ(h.TakeShownInterstitial(), "Pendulam_GamePlay");
}

}  // namespace
}  // namespace toys::balls
