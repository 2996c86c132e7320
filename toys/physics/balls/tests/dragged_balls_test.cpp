// The dragged balls and the tilt balls: the extra-ball slider, grabs by
// finger id and their release, the drag messages, the handle template, and
// the tilt turned into gravity.
#include "toys/physics/balls/dragged_balls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "shell/scene_helpers_extra.h"
#include "toys/physics/common/ball_manager.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::balls {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using physics::testing::ScreenOf;

// The handle is kinematic, so a ball's pull through the hinge cannot move it; it goes only where
// it is put.
engine::Prefab HandleTemplate() {
  return {
      "DragHandle", [](Scene& s, engine::Transform* parent) -> GameObject& {
        GameObject& handle = s.Create("DragHandle", parent);
        handle.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        handle.AddComponent<engine::HingeJoint2D>();
        return handle;
      }};
}

// Differs from the grey that the ball sprites get, so an indicator's colour tells a running drag
// from a finished one.
const engine::Color kTint{1, 0.5f, 0, 1};

// A stage: the camera with the drag component (and the 2D pointer
// raycaster), the gameplay flag, balls with drag indicators, no gravity.
struct Stage {
  // The template is registered before the drag component is added, so it is there whenever the
  // component looks for it. Passing false leaves that step out for the test of a failed lookup.
  explicit Stage(bool register_handle = true) {
    if (register_handle) engine::Resources::AddTemplate(kDragPrefabPath, HandleTemplate());
    // Gravity is global to the physics and the tilt tests write to it, so each stage sets it again
    // instead of relying on what ran before.
    engine::Physics2D::SetGravity({0, 0});
    scene = &h.engine().CreateScene("2dBalls");
    engine::EventSystem::Of(h.engine());
    engine::Engine::BuildScope build(h.engine());
    auto& cam = physics::testing::MakeCamera(*scene);
    cam.gameObject().AddComponent<engine::Physics2DRaycaster>();
    drag = &cam.gameObject().AddComponent<DragRigidBody2D>();
    scene->Create("BallManager").AddComponent<physics::BallManager>();
  }
  // Builds a ball of radius 0.4 that moves only when something pushes or pulls it. The drag of 5
  // makes it settle soon after a pull, which the position checks after one second count on.
  GameObject& Ball(const std::string& name, Vector2 at) {
    engine::Engine::BuildScope build(h.engine());
    GameObject& ball = scene->Create(name);
    ball.transform().SetPosition({at.x, at.y, 0});
    ball.AddComponent<engine::SpriteRenderer>().color = engine::Color::Gray();
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    // With a gravity scale of 0 the ball stays put even when a tilt test sets gravity to 100, so a
    // later press at its starting point still hits it.
    body.SetGravityScale(0);
    body.SetAngularDrag(5);
    body.SetDrag(5);
    ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
    auto& indicator =
        scene->Create(name + "Indicator", &ball.transform()).AddComponent<engine::SpriteRenderer>();
    auto& events = ball.AddComponent<shell::BlockDragEvents>();
    events.dragColor = kTint;
    // The indicator is a child of the ball with its own renderer, so tinting it leaves the ball's
    // grey sprite alone.
    events.dragIndicatorRenderer = &indicator;
    return ball;
  }
  Vector2 At(const GameObject& go) const {
    Vector3 p = go.transform().position();
    return {p.x, p.y};
  }
  engine::InputInjector& in() { return h.engine().inputInjector(); }
  // The scene and drag pointers lead into this harness's engine, so they are good only as long as
  // the stage lives.
  engine::testing::Harness h;
  Scene* scene = nullptr;
  DragRigidBody2D* drag = nullptr;
};

// ---- the extra balls --------------------------------------------------------------

TEST(DraggedBalls, TheSliderSwitchesTheExtraBallsAndShowsTheTotal) {
  Stage st;
  GameObject* always = nullptr;
  {
    engine::Engine::BuildScope build(st.h.engine());
    GameObject& canvas = st.scene->CreateUI("Canvas");
    canvas.AddComponent<engine::Canvas>();
    st.drag->txtInfo =
        &st.scene->CreateUI("Info", &canvas.transform()).AddComponent<engine::Text>();
    // Thirteen objects are made so that index k is extra ball k; index 0 lies outside the slider's
    // 1 to 12.
    for (int k = 0; k <= 12; ++k)
      st.drag->ExtraBalls.push_back(&st.scene->Create("Extra" + std::to_string(k)));
    always = st.drag->ExtraBalls[0].get();
    // Ball 0 starts switched off, so a loop that wrongly began at index 0 would switch it on at
    // the first row, where the value is 12.
    always->SetActive(false);
  }
  // Gives one character for each of balls 1 to 12, so a row of the table can be compared as a
  // single string.
  auto shown = [&] {
    std::string s;
    for (int k = 1; k <= 12; ++k) s += st.drag->ExtraBalls[k]->activeSelf() ? '1' : '0';
    return s;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The rows run in order on one stage, and a row that changes no ball expects what the row before
  // it left. The text is 12 plus the truncated value: 3.9 becomes 3 and shows 15. Not-a-number,
  // infinity and 3e9 do not fit an int and count as the lowest one, so the text is -2147483648 +
  // 12 = -2147483636.
  struct Case {
    float value;
    const char* shown;  // extra balls 1 to 12
    const char* text;
  } cases[] = {
      {12, "111111111111", "24"},
      {3.9f, "111000000000", "15"},
      {13, "111000000000", "25"},  // outside 0..12: no ball changes
      {-1, "111000000000", "11"},
      {nan, "111000000000", "-2147483636"},
      {inf, "111000000000", "-2147483636"},
      {3e9f, "111000000000", "-2147483636"},
      {0, "000000000000", "12"},
      {-0.5f, "000000000000", "12"},  // truncated toward zero
      {1, "100000000000", "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Called directly with no frame run in between, so nothing but the row's own value reaches the
    // balls.
    st.drag->ApplySliderValue(c.value);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(st.drag->txtInfo->text, c.text);
    EXPECT_FALSE(always->activeSelf()) << "ball 0 is never touched";
  }
  // Every frame the slider's value is applied.
  auto& slider = st.scene->CreateUI("Slider").AddComponent<engine::RadialSlider>();
  slider.SetMaxValue(12);
  // 5.5 is truncated to 5, which gives five balls and the text 12 + 5 = 17.
  slider.SetValue(5.5f);
  st.drag->SliderBalls = &slider;
  st.h.Frame();
  EXPECT_EQ(shown(), "111110000000");
  EXPECT_EQ(st.drag->txtInfo->text, "17");
}

// ---- grabs ------------------------------------------------------------------------

TEST(DraggedBalls, EachFingerKeepsItsOwnBallWhileALowerFingerRestsOnEmptySpace) {
  Stage st;
  GameObject& a = st.Ball("A", {-1, 0});
  GameObject& b = st.Ball("B", {1, 0});
  st.h.Frame();
  // Finger 0 rests on empty space; fingers 1 and 2 take the balls.
  st.in().TouchDown(0, ScreenOf({0, -3, 0}));
  st.h.Frame();
  st.in().TouchDown(1, ScreenOf({-1, 0, 0}));
  st.in().TouchDown(2, ScreenOf({1, 0, 0}));
  st.h.Frame();
  // Three fingers are down but there are two entries: the map is keyed by finger id, and a finger
  // that landed on nothing gets none.
  ASSERT_EQ(st.drag->drags.size(), 2u);
  EXPECT_EQ(st.drag->drags.count(0), 0u);
  EXPECT_EQ(st.drag->drags.at(1).draggedTransform.get(), &a.transform());
  EXPECT_EQ(st.drag->drags.at(2).draggedTransform.get(), &b.transform());
  // Each drag needs a joint of its own; with a shared one, moving finger 2 would also move the
  // ball of finger 1.
  EXPECT_NE(st.drag->drags.at(1).draggedJoint.get(), st.drag->drags.at(2).draggedJoint.get());
  // The drag messages reached the balls' indicators.
  auto* events_a = a.GetComponent<shell::BlockDragEvents>();
  EXPECT_TRUE(events_a->isDragging);
  EXPECT_EQ(events_a->dragIndicatorRenderer->color, kTint);

  // Finger 2 moves its ball up; finger 1 holds still.
  for (int i = 1; i <= 30; ++i) {
    // Finger 0 is the trap here. If a drag followed the first touch in the list and not its own
    // id, ball A would be pulled about 3.2 units toward (0, -3), far beyond the 0.2 allowed below.
    st.in().TouchMove(0, ScreenOf({0, -3, 0}));
    st.in().TouchMove(1, ScreenOf({-1, 0, 0}));
    st.in().TouchMove(2, ScreenOf({1, 2.f * i / 30, 0}));
    st.h.Frame();
  }
  // The balls trail their fingers, so they get a second to catch up before their places are
  // measured.
  st.h.Advance(1);
  EXPECT_LT(Vector2::Distance(st.At(a), {-1, 0}), 0.2f) << "not pulled toward finger 0";
  EXPECT_LT(Vector2::Distance(st.At(b), {1, 2}), 0.2f);

  // Lifting finger 2 lets its ball go; finger 1 still holds its own.
  engine::Ref<GameObject> handle_b(st.drag->drags.at(2).draggedJoint->gameObject());
  st.in().TouchUp(2, ScreenOf({1, 2, 0}));
  st.h.Frame();
  st.h.Frame();
  EXPECT_EQ(st.drag->drags.count(2), 0u);
  // The reference was taken while finger 2 still had its entry, since after the release the map no
  // longer leads to the handle. It turns false once the object is destroyed.
  EXPECT_FALSE(handle_b) << "its handle is gone";
  EXPECT_FALSE(b.GetComponent<shell::BlockDragEvents>()->isDragging);
  // On release the indicator shows the grey of the ball's own sprite again.
  EXPECT_EQ(b.GetComponent<shell::BlockDragEvents>()->dragIndicatorRenderer->color,
            engine::Color::Gray());
  EXPECT_EQ(st.drag->drags.count(1), 1u);
  EXPECT_TRUE(events_a->isDragging);
}

TEST(DraggedBalls, TheTwoMouseButtonsHoldTwoBalls) {
  Stage st;
  GameObject& a = st.Ball("A", {-1, 0});
  GameObject& b = st.Ball("B", {1, 0});
  st.h.Frame();
  st.in().MouseMove(ScreenOf({-1, 0, 0}));
  st.in().MouseButton(0, true);
  st.h.Frame();
  // Over the other ball, the right button goes down in the same frame:
  // finger 0 stays on the first ball, finger 1 begins on the second.
  st.in().MouseMove(ScreenOf({1, 0, 0}));
  st.in().MouseButton(1, true);
  st.h.Frame();
  // The mouse buttons act as fingers 0 and 1. Had finger 0 followed the pointer's jump from x = -1
  // to x = 1, ball A would now be pulled two units across.
  ASSERT_EQ(st.drag->drags.size(), 2u);
  EXPECT_EQ(st.drag->drags.at(0).draggedTransform.get(), &a.transform());
  EXPECT_EQ(st.drag->drags.at(1).draggedTransform.get(), &b.transform());
  // The pointer moves finger 1; finger 0 stays where the left press left it.
  for (int i = 1; i <= 30; ++i) {
    // The one pointer drags ball B from y = 0 to y = -2 in 30 small steps while both buttons are
    // down.
    st.in().MouseMove(ScreenOf({1, -2.f * i / 30, 0}));
    st.h.Frame();
  }
  st.h.Advance(1);
  EXPECT_LT(Vector2::Distance(st.At(a), {-1, 0}), 0.2f);
  EXPECT_LT(Vector2::Distance(st.At(b), {1, -2}), 0.2f);
  st.in().MouseButton(1, false);
  st.in().MouseButton(0, false);
  st.h.Frames(2);
  EXPECT_TRUE(st.drag->drags.empty());
}

TEST(DraggedBalls, ACancelledTouchReleasesAndRestoresTheBodysConstraints) {
  Stage st;
  st.drag->freezeRotation = true;
  GameObject& a = st.Ball("A", {0, 0});
  auto* body = a.GetComponent<engine::Rigidbody2D>();
  // A constraint is set beforehand so that restoring the old value can be told from merely
  // clearing everything on release.
  body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
  st.h.Frame();
  // The second round uses the same finger id and shows that the cancel left behind no entry,
  // handle or constraint that would block or alter a new grab.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    st.in().TouchDown(3, ScreenOf({0, 0, 0}));
    st.h.Frame();
    ASSERT_EQ(st.drag->drags.count(3), 1u) << "the finger grabs again after a cancel";
    // The rotation freeze is added to the body's own constraint and does not replace it.
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX |
                                       engine::RigidbodyConstraints2D::FreezeRotation);
    st.in().TouchUp(3, ScreenOf({0, 0, 0}), /*canceled=*/true);
    st.h.Frames(2);
    EXPECT_TRUE(st.drag->drags.empty());
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX);
    EXPECT_FALSE(a.GetComponent<shell::BlockDragEvents>()->isDragging);
    // Looking the handle up by name proves that the object itself is gone, not just the map entry.
    EXPECT_EQ(GameObject::Find("DragHandle"), nullptr);
  }
}

TEST(DraggedBalls, ATouchThatSlidesOntoABallNeverGrabsIt) {
  Stage st;
  GameObject& a = st.Ball("A", {0, 0});
  st.h.Frame();
  st.in().TouchDown(0, ScreenOf({0, -2, 0}));
  st.h.Frame();
  for (int i = 1; i <= 10; ++i) {
    // The finger climbs 0.2 a frame from y = -2 and ends on the ball's centre at step 10. It is
    // well inside the 0.4 radius from step 9, so a grab that tested held touches, and not just new
    // ones, would take the ball.
    st.in().TouchMove(0, ScreenOf({0, -2.f + 0.2f * i, 0}));
    st.h.Frame();
  }
  st.h.Frames(10);
  EXPECT_TRUE(st.drag->drags.empty());
  // Without gravity or a grab nothing moves the ball, so the tolerance can be this tight.
  EXPECT_LT(Vector2::Distance(st.At(a), {0, 0}), 1e-3f);
  EXPECT_FALSE(a.GetComponent<shell::BlockDragEvents>()->isDragging);
}

TEST(DraggedBalls, ZeroDampingIsWarnedOnceAndPullsAsWithOne) {
  Stage st;
  st.drag->dragDamping = 0;
  engine::LogCapture log;
  st.h.Frames(3);
  // Three frames give a single warning because the first one writes 1 into the field, and the
  // later frames find nothing to correct.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(
      log.Contains("Drag damping is set to 0! This is unsupported behavior. Setting "
                   "dragDamping to 1..."));
  EXPECT_EQ(st.drag->dragDamping, 1);
}

TEST(DraggedBalls, WithoutTheHandleTemplateNothingIsGrabbed) {
  // The capture starts before the stage is built, so it hears the warning however early the
  // component looks for its template.
  engine::LogCapture log;
  Stage st(/*register_handle=*/false);
  GameObject& a = st.Ball("A", {0, 0});
  st.h.Frame();
  EXPECT_TRUE(log.Contains(kDragPrefabPath, engine::LogLevel::Warning));
  EXPECT_EQ(st.drag->dragPrefab, nullptr);
  st.in().TouchDown(0, ScreenOf({0, 0, 0}));
  st.h.Frames(2);
  EXPECT_TRUE(st.drag->drags.empty());
  EXPECT_FALSE(a.GetComponent<shell::BlockDragEvents>()->isDragging);
  // No rotation freeze may be left on the body either: a grab that cannot get its handle must
  // leave the ball as it was.
  EXPECT_EQ(a.GetComponent<engine::Rigidbody2D>()->constraints(),
            engine::RigidbodyConstraints2D::None);
}

TEST(DraggedBalls, TheTimedAdRunsOnTheDragComponent) {
  physics::testing::RoomHarness h("2dBalls", [](Scene& scene) {
    auto& cam = physics::testing::MakeCamera(scene);
    auto& drag = cam.gameObject().AddComponent<DragRigidBody2D>();
    physics::testing::AddAdPopUp(scene, drag.countdown, 7);
  });
  h.Open();
  // The count is set to 7 seconds, and the extra tenth carries the run just past its end.
  h.Advance(7.1);
  EXPECT_EQ(h.TakeShownInterstitial(), "MetalBalls_GamePlay");
}

// ---- the tilt balls ---------------------------------------------------------------

TEST(TiltBalls, TheTiltBecomesTheGravityAndAHeldBallKeepsTheLast) {
  Stage st;
  GameObject& a = st.Ball("A", {0, 0});
  auto& tilt = a.AddComponent<BallPhysics>();
  // Gravity is the reading's x and y times 100, and z is dropped: (0.01, -0.02, -1) gives (1, -2).
  // A device lying flat therefore has almost no pull, although its z reading is a full -1.
  struct Case {
    const char* name;
    Vector3 reading;
    Vector2 gravity;
  } cases[] = {
      {"lying flat: near zero", {0.01f, -0.02f, -1}, {1, -2}},
      {"upright", {0, -1, 0}, {0, -100}},
      {"tilted left", {-0.5f, -0.8f, 0}, {-50, -80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st.in().SetAccelerometer(c.reading);
    st.h.Frames(2);
    EXPECT_NEAR(engine::Physics2D::gravity().x, c.gravity.x, 1e-3);
    EXPECT_NEAR(engine::Physics2D::gravity().y, c.gravity.y, 1e-3);
  }
  // Held, the ball keeps the last gravity.
  st.h.PointerDown(ScreenOf({0, 0, 0}));
  st.h.Frame();
  EXPECT_TRUE(tilt._dragging);
  st.in().SetAccelerometer({1, 0, 0});
  st.h.Frames(3);
  // -50 comes from the last row of the table; the new reading of 1 would have given 100.
  EXPECT_NEAR(engine::Physics2D::gravity().x, -50, 1e-3);
  st.h.PointerUp(ScreenOf({0, 0, 0}));
  st.h.Frames(2);
  EXPECT_FALSE(tilt._dragging);
  // Once the ball is let go the waiting reading is taken up: 1 times 100.
  EXPECT_NEAR(engine::Physics2D::gravity().x, 100, 1e-3);
  // Without the gameplay flag nothing is written.
  physics::BallManager::instance()->_gameplay = false;
  // This reading would set x to 0, so an x that stays at 100 shows that nothing was written.
  st.in().SetAccelerometer({0, 1, 0});
  st.h.Frames(2);
  EXPECT_NEAR(engine::Physics2D::gravity().x, 100, 1e-3);
}

TEST(TiltBalls, AContactSoundsUnlessTheOtherSideIsSounding) {
  Stage st;
  // One second of sound, long enough for the first ball to be still playing when the second one
  // handles the same contact.
  auto clip = engine::AudioClip::Create("clack", 1, engine::kAudioRate,
                                        std::vector<float>(engine::kAudioRate, 0.1f));
  auto make = [&](const char* name, Vector2 at) -> engine::AudioSource& {
    GameObject& ball = st.Ball(name, at);
    ball.AddComponent<BallPhysics>();
    auto& s = ball.AddComponent<engine::AudioSource>();
    // Without this a source could start by itself, and the play count would no longer speak for
    // the contact alone.
    s.SetPlayOnAwake(false);
    s.SetClip(clip);
    return s;
  };
  engine::AudioSource& left = make("Left", {-1, 0});
  engine::AudioSource& right = make("Right", {1, 0});
  st.h.Frame();
  // The surfaces are 2 - 0.8 = 1.2 apart. With a drag of 5, a speed of 12 carries the ball at most
  // 12 / 5 = 2.4, so it reaches the other; a speed below 6 would stop short.
  GameObject::Find("Left")->GetComponent<engine::Rigidbody2D>()->SetVelocity({12, 0});
  ASSERT_TRUE(st.h.RunUntil([&] { return left.isPlaying() || right.isPlaying(); }, 2));
  // The extra frame gives the second ball its chance to play too, which would raise the sum below
  // to 2.
  st.h.Frame();
  // The first side to hear the contact plays; the other finds it sounding.
  EXPECT_EQ(left.playCount() + right.playCount(), 1);
}

}  // namespace
}  // namespace toys::balls
