// The Animator state machine: default state, transitions on exit time and
// conditions, triggers, events, rebind, play, time modes and posing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

namespace engine {
namespace {

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

// A dialog-like controller: Idle --show--> Show --(exit 1)--> Shown;
// any state --hide--> Idle.
AnimatorControllerPtr DialogController() {
  // Idle is added first and no default is named, so the tests here find an Animator starting in
  // it. "open" alone does not reach Open: "count" starts at 2 and the transition asks for more
  // than 3.
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("show")
      .AddTrigger("hide")
      .AddBool("open")
      .AddFloat("speed", 1.f)
      .AddInt("count", 2);
  AnimatorLayer& l = c->AddLayer("Base");
  l.AddState("Idle", Clip("idle", 1.f, true))
      .AddState("Show", Clip("show", 0.5f))
      .AddState("Shown", Clip("shown", 1.f, true))
      .AddState("Open", Clip("open", 1.f));
  l.AddTransition({"Idle", "Show", {{ConditionMode::If, "show"}}});
  // The exit time is a share of the clip, not seconds: 1 means the end of the 0.5 s "show" clip.
  // With no conditions, time alone takes Show to Shown.
  AnimatorTransition to_shown{"Show", "Shown", {}};
  to_shown.hasExitTime = true;
  to_shown.exitTime = 1.f;
  l.AddTransition(to_shown);
  l.AddTransition({"", "Idle", {{ConditionMode::If, "hide"}}});
  l.AddTransition(
      {"Idle", "Open", {{ConditionMode::If, "open"}, {ConditionMode::Greater, "count", 3}}});
  return c;
}

// Records each message it handles, with its int payload, in order of arrival, and the time beside
// it at the same index in `times`. Tests add it next to the Animator to see which clip events were
// delivered.
class Receiver : public Behaviour {
 public:
  std::vector<std::string> calls;
  std::vector<double> times;
  void Awake() override {
    for (const char* name : {"tick", "showdelaytext", "playallgame"}) {
      // `name` is captured by value; it points to a string literal, so the handler can keep using
      // it after the loop has ended.
      OnMessage(name, [this, name](const std::any& arg) {
        std::string entry = name;
        // The pointer form of any_cast gives null instead of throwing when the payload is not an
        // int. An event with 3 is recorded as "showdelaytext 3", one without a payload as the bare
        // name.
        if (const int* n = std::any_cast<int>(&arg)) entry += " " + std::to_string(*n);
        calls.push_back(entry);
        // Unscaled time keeps running at time scale zero, so the recorded times still tell events
        // apart there.
        times.push_back(Time::unscaledTime());
      });
    }
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Must stay declared before `scene`: members are initialised in declaration order, and `scene`
  // is created from this engine.
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");

  Animator& MakeAnimator(GameObject& go, AnimatorControllerPtr controller) {
    Engine::BuildScope scope(h.engine());
    return go.AddComponent<Animator>(std::move(controller));
  }
  std::string State(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, ReportsItsDefaultStateFromTheStart) {
  GameObject& go = scene.Create("Dialog");
  // The Animator is added while its object is inactive, so the first check shows that the default
  // state is reported before activation and without a frame.
  go.SetActive(false);
  Animator& a = MakeAnimator(go, DialogController());
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  go.SetActive(true);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(3).name, "");  // no such layer
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceByTheTransitionThatUsesIt) {
  GameObject& go = scene.Create("Dialog");
  Animator& a = MakeAnimator(go, DialogController());
  h.Frame();
  a.SetTrigger("show");
  a.SetTrigger("show");  // setting it twice is still one trigger
  // GetBool also reads triggers: true while one is set and not yet consumed.
  EXPECT_TRUE(a.GetBool("show"));
  h.Frame();
  EXPECT_EQ(State(a), "Show");
  EXPECT_FALSE(a.GetBool("show"));
  // 0.6 s is longer than the 0.5 s "show" clip, so the exit-time transition to Shown is due.
  h.Advance(0.6);
  EXPECT_EQ(State(a), "Shown");
  a.SetTrigger("hide");
  h.Frame();
  EXPECT_EQ(State(a), "Idle");
  h.Advance(1.0);
  EXPECT_EQ(State(a), "Idle");  // nothing left to take it to Show again

  // A trigger no transition can use yet waits for one.
  a.SetTrigger("show");
  a.SetTrigger("hide");
  h.Frame();  // any-state "hide" first: Idle -> Idle is not taken; then "show"
  EXPECT_EQ(State(a), "Show");
  EXPECT_TRUE(a.GetBool("hide"));
  // Left set, "hide" would satisfy the any-state transition on a later frame and take Show back to
  // Idle before it could reach Shown.
  a.ResetTrigger("hide");
  h.Advance(0.6);
  EXPECT_EQ(State(a), "Shown");
}

TEST_F(AnimatorTest, StateFollowsExitTimesAndConditions) {
  GameObject& go = scene.Create("Dialog");
  Animator& a = MakeAnimator(go, DialogController());
  a.SetBool("open", true);
  h.Advance(0.2);
  EXPECT_EQ(State(a), "Idle");  // count is 2, not above 3
  a.SetInteger("count", 4);
  h.Frame();
  EXPECT_EQ(State(a), "Open");
  EXPECT_TRUE(a.GetBool("open"));  // bools are not consumed

  // Play changes the state at once, with no frame in between. "open" is still true and "count"
  // still 4, but that transition leaves only from Idle and cannot pull the Animator out of Show.
  a.Play("Show");
  EXPECT_EQ(State(a), "Show");
  // 0.4 s of a 0.5 s clip is 0.8 in normalised time. The next 0.15 s bring the total to 0.55 s,
  // past the exit time.
  h.Advance(0.4);
  EXPECT_EQ(State(a), "Show");
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 0.05f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 0.5f);
  h.Advance(0.15);
  EXPECT_EQ(State(a), "Shown");
}

TEST_F(AnimatorTest, NormalisedTimeGoesPastOneOnAFinishedStateAndCountsLoops) {
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base")
      .AddState("Once", Clip("once", 0.5f))
      .AddState("Loop", Clip("loop", 0.5f, true));
  GameObject& go = scene.Create("A");
  Animator& a = MakeAnimator(go, c);
  // 1 s over a 0.5 s clip gives 2, though "Once" does not loop: normalised time is not held at 1
  // when the clip ends.
  h.Advance(1.0);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.f, 0.05f);
  // The third argument is a normalised start time. From 0.5, another second adds two passes of the
  // 0.5 s loop, hence 2.5 below.
  a.Play("Loop", 0, 0.5f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  h.Advance(1.0);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 0.05f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithDefaultParameters) {
  GameObject& go = scene.Create("Dialog");
  Animator& a = MakeAnimator(go, DialogController());
  a.SetInteger("count", 9);
  a.SetFloat("speed", 3.f);
  a.SetTrigger("show");
  h.Frame();
  EXPECT_EQ(State(a), "Show");
  // No frame runs between this and Rebind, so the trigger is still waiting. Rebind has to clear it
  // along with the state and the changed numbers.
  a.SetTrigger("hide");
  a.Rebind();
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(a.GetInteger("count"), 2);
  EXPECT_EQ(a.GetFloat("speed"), 1.f);
  EXPECT_FALSE(a.GetBool("hide"));
}

TEST_F(AnimatorTest, ReactivationStartsOverUnlessStateIsKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    GameObject& go = scene.Create("Dialog");
    Animator& a = MakeAnimator(go, DialogController());
    a.keepAnimatorStateOnDisable = keep;
    a.SetTrigger("show");
    h.Frame();
    // Switched off and on with no frame between, so the state read below is the result of
    // reactivation alone. "show" was consumed by the frame before.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(State(a), keep ? "Show" : "Idle");
  }
}

TEST_F(AnimatorTest, UnknownNamesAreWarningsThatChangeNothing) {
  LogCapture log;
  GameObject& go = scene.Create("Dialog");
  Animator& a = MakeAnimator(go, DialogController());
  a.Play("Nowhere");
  a.SetTrigger("nope");
  a.SetBool("show", true);  // a trigger, not a bool
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FALSE(a.GetBool("show"));
  // One warning for each of the three calls above. Both counts are taken before the Animator
  // without a controller is used, so they say nothing about its calls.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Without a controller every call is harmless.
  GameObject& bare = scene.Create("Bare");
  Animator& b = MakeAnimator(bare, nullptr);
  b.SetTrigger("show");
  h.Frame();
  EXPECT_EQ(State(b), "");
}

// A countdown clip: three "showdelaytext" events and a closing event.
AnimatorControllerPtr CountdownController() {
  // The clip does not loop and its last event sits exactly at its length, so reaching the end must
  // still fire that event.
  auto clip = Clip("countdown", 3.f);
  clip->AddEvent(0.f, "showdelaytext", 3)
      .AddEvent(1.f, "showdelaytext", 2)
      .AddEvent(2.f, "showdelaytext", 1)
      .AddEvent(3.f, "playallgame");
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base").AddState("Count", clip);
  return c;
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimesAlsoAtTimeScaleZeroWhenUnscaled) {
  Time::SetTimeScale(0);
  GameObject& go = scene.Create("Countdown");
  Receiver& r = go.AddComponent<Receiver>();
  Animator& a = MakeAnimator(go, CountdownController());
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  double start = Time::unscaledTime();
  // Runs 2 s past the end of the clip, so an event that fired again after the finish would show up
  // as an extra entry.
  h.Advance(5.0);
  const std::vector<std::string> expected = {"showdelaytext 3", "showdelaytext 2",
                                             "showdelaytext 1", "playallgame"};
  EXPECT_EQ(r.calls, expected);
  // ASSERT rather than EXPECT: the loop below indexes four entries and must not run on a shorter
  // list.
  ASSERT_EQ(r.times.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(r.times[static_cast<size_t>(i)] - start, i, 0.02);
}

TEST_F(AnimatorTest, AScaledAnimatorStandsStillAtTimeScaleZero) {
  GameObject& go = scene.Create("Countdown");
  Receiver& r = go.AddComponent<Receiver>();
  MakeAnimator(go, CountdownController());
  // `updateMode` keeps its default here, which follows the time scale. One frame is enough for the
  // event at 0; the other three need the clip to move on.
  h.Frame();
  EXPECT_EQ(r.calls.size(), 1u);  // the event at 0
  Time::SetTimeScale(0);
  h.Advance(5.0);
  EXPECT_EQ(r.calls.size(), 1u);
  Time::SetTimeScale(1);
  // These 3 s add to the first frame already played, which carries the clip to its end and the
  // closing event.
  h.Advance(3.0);
  EXPECT_EQ(r.calls.size(), 4u);
}

TEST_F(AnimatorTest, LongFramesStillFireEveryEventOncePerPass) {
  auto clip = Clip("spin", 1.f, true);
  clip->AddEvent(0.5f, "tick");
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base").AddState("Spin", clip);
  GameObject& go = scene.Create("Spinner");
  Receiver& r = go.AddComponent<Receiver>();
  Animator& a = MakeAnimator(go, c);
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  // The clip passes 0.5, 1.5 and 2.5 on the way to 3 s. The second frame, for example, goes from
  // 0.3 to 0.6 and must fire the event in between.
  for (int i = 0; i < 10; ++i) h.engine().Frame(0.3);  // 3 s in jumps that skip over 0.5
  EXPECT_EQ(r.calls.size(), 3u);
  a.speed = 4.f;  // 1.2 s of clip per frame: several passes in one frame
  // Clip time goes from 3 to 4.2 and crosses 3.5 only. The next frame reaches 5.4 and crosses 4.5;
  // the last one reaches 7.4 and crosses both 5.5 and 6.5.
  h.engine().Frame(0.3);
  EXPECT_EQ(r.calls.size(), 4u);
  h.engine().Frame(0.3);
  EXPECT_EQ(r.calls.size(), 5u);
  h.engine().Frame(0.5);  // 2 s of clip: two passes
  EXPECT_EQ(r.calls.size(), 7u);
}

// An empty behaviour that gives a test something to hang its own message handler on.
class Host : public Behaviour {};

TEST_F(AnimatorTest, AHandlerThatMovesTheAnimatorOnStopsTheOldStatesEvents) {
  auto clip = Clip("boom", 1.f, true);
  // Both events share one time, so "playallgame" is still due when the "tick" handler leaves the
  // state. It must be dropped.
  clip->AddEvent(0.2f, "tick").AddEvent(0.2f, "playallgame");
  auto other = Clip("other", 1.f, true);
  other->AddEvent(0.f, "showdelaytext", 7);
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base").AddState("Boom", clip).AddState("Other", other);
  GameObject& go = scene.Create("Bomb");
  Receiver& r = go.AddComponent<Receiver>();
  Animator& a = MakeAnimator(go, c);
  // Calls Play from inside event delivery. Receiver handles "tick" as well, which is how it gets
  // into the recorded list.
  go.AddComponent<Host>().OnMessage("tick", [&](const std::any&) { a.Play("Other"); });
  // The switch comes at about 0.2 s, leaving 0.3 s in Other. That is less than one pass of its 1 s
  // loop, so its event at 0 fires once.
  h.Advance(0.5);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"tick", "showdelaytext 7"}));
  EXPECT_EQ(State(a), "Other");
}

TEST_F(AnimatorTest, ClipsPoseTransformsActiveFlagsSpritesAndSetters) {
  GameObject& root = scene.Create("Root");
  GameObject& lid = scene.Create("Lid", &root.transform());
  GameObject& glow = scene.Create("Glow", &lid.transform());
  auto red = Sprite::Make("red", {});
  auto blue = Sprite::Make("blue", {});
  std::shared_ptr<Sprite> shown;
  float alpha = -1;
  auto clip = Clip("open", 1.f);
  // Paths start at the Animator's own object: "" is Root and "Lid/Glow" its grandchild.
  // "Missing/Child" matches nothing, and the other curves must still be applied.
  clip->AddCurve("Lid", AnimProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 2))
      .AddCurve("Lid", AnimProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 1, 90))
      .AddCurve("", AnimProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 3))
      .AddCurve("Lid/Glow", AnimProperty::Active, AnimationCurve::Stepped({{0, 0}, {0.5f, 1}}))
      .AddCurve(
          "Lid", [&](GameObject&, float v) { alpha = v; }, AnimationCurve::Linear(0, 0, 1, 1))
      .AddSprites("", {{0.f, red}, {0.75f, blue}},
                  [&](GameObject&, const std::shared_ptr<Sprite>& s) { shown = s; })
      .AddCurve("Missing/Child", AnimProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base").AddState("Open", clip);
  MakeAnimator(root, c);
  // A quarter of the way, the line from 0 to 2 gives y = 0.5. Glow's stepped curve holds 0 until
  // 0.5 s, and red stays until 0.75 s.
  h.Frames(15);  // 0.25 s
  EXPECT_NEAR(lid.transform().localPosition().y, 0.5f, 1e-3f);
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_EQ(shown, red);
  h.Frames(30);  // 0.75 s
  EXPECT_TRUE(glow.activeSelf());
  EXPECT_EQ(shown, blue);
  // The total is now 1.25 s on a 1 s clip that does not loop, so the pose holds the last keys and
  // can be compared exactly.
  h.Advance(0.5);
  EXPECT_EQ(lid.transform().localPosition().y, 2.f);
  EXPECT_NEAR(lid.transform().localEulerAngles().z, 90.f, 0.01f);
  EXPECT_EQ(root.transform().localScale().x, 3.f);
  EXPECT_EQ(alpha, 1.f);
}

TEST_F(AnimatorTest, ColourChannelsGoThroughRegisteredAccessors) {
  struct Tint : Component {
    Color color = Color::White();
  };
  // The first accessor reads the colour and the second writes it; each returns whether the object
  // has a Tint. The comma expressions assign first and then yield true.
  AnimationBindings::RegisterColor(
      [](GameObject& go, Color& out) {
        if (auto* t = go.GetComponent<Tint>()) return out = t->color, true;
        return false;
      },
      [](GameObject& go, Color c) {
        if (auto* t = go.GetComponent<Tint>()) return t->color = c, true;
        return false;
      });
  GameObject& go = scene.Create("Tinted");
  Tint& tint = go.AddComponent<Tint>();
  auto clip = Clip("fade", 0.5f);
  clip->AddCurve("", AnimProperty::ColorA, AnimationCurve::Linear(0, 1, 0.5f, 0))
      .AddCurve("", AnimProperty::ColorG, AnimationCurve::Constant(0, 0.5f, 0.25f));
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base").AddState("Fade", clip);
  MakeAnimator(go, c);
  h.Advance(0.6);
  // Alpha has faded to 0 and green is held at 0.25. Red and blue have no curve and must keep the 1
  // they had in white.
  EXPECT_EQ(tint.color, Color(1, 0.25f, 1, 0));
}

}  // namespace
}  // namespace engine
