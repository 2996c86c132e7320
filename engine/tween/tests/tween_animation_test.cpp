// The authored tween component: built on start, rebuilt with new timing,
// played forward and backward.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_animation.h"

namespace engine {
namespace {

class TweenAnimationTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");

  void Run(double seconds) {
    double end = h.engine().time().time + seconds;
    while (h.engine().time().time + 1e-9 < end) h.Frame();
  }
  // Gives a linear half turn about y in 0.5 s. A test may still change fields after this returns,
  // before its first frame, because the tween is built when the component starts.
  TweenAnimation& Make(GameObject& go) {
    Engine::BuildScope scope(h.engine());
    auto& anim = go.AddComponent<TweenAnimation>();
    anim.kind = TweenAnimation::Kind::LocalRotate;
    anim.to = {0, 180, 0};
    anim.duration = 0.5f;
    anim.ease = Ease::Linear;
    return anim;
  }
};

TEST_F(TweenAnimationTest, AutoPlaysWhenItStarts) {
  GameObject& go = scene.Create("Board");
  TweenAnimation& anim = Make(go);
  int done = 0;
  anim.onComplete.AddListener([&] { ++done; });
  Run(0.55);
  // The rotation is compared by angle, which tolerates rounding in the quaternion.
  EXPECT_LT(Quaternion::Angle(go.transform().localRotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(anim.tween().IsActive());  // kept for playing backward
}

TEST_F(TweenAnimationTest, PlayedBackwardReturnsAndForwardTurnsAgain) {
  GameObject& go = scene.Create("Board");
  TweenAnimation& anim = Make(go);
  // No frame has run yet, so this takes effect before the component starts. The rotation must then
  // stay put until PlayForward.
  anim.autoPlay = false;
  Run(0.3);
  EXPECT_EQ(go.transform().localRotation(), Quaternion::Identity());
  anim.PlayForward();
  Run(0.55);
  EXPECT_LT(Quaternion::Angle(go.transform().localRotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
  anim.PlayBackward();
  // Half of the 0.5 s way back leaves 90 of the 180 degrees. One frame turns 6 degrees, so the
  // tolerance is half a frame.
  Run(0.25);
  EXPECT_NEAR(Quaternion::Angle(go.transform().localRotation(), Quaternion::Identity()), 90.f, 3.f);
  Run(0.3);
  EXPECT_LT(Quaternion::Angle(go.transform().localRotation(), Quaternion::Identity()), 0.01f);
  anim.PlayForward();
  Run(0.55);
  EXPECT_LT(Quaternion::Angle(go.transform().localRotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
}

TEST_F(TweenAnimationTest, RebuiltWithANewDelayAndDuration) {
  GameObject& go = scene.Create("Bubble");
  TweenAnimation& anim = Make(go);
  anim.kind = TweenAnimation::Kind::Scale;
  anim.useFrom = true;
  anim.from = {0, 0, 0};
  anim.to = {1, 1, 1};
  Run(0.6);
  EXPECT_EQ(go.transform().localScale(), Vector3(1, 1, 1));

  // The new timing is a delay of 0.6 s and a duration of 0.2 s. The checks below fall at 0.55 s,
  // still in the delay, at 0.7 s, halfway through the growth, and at 0.85 s, past the end at 0.8
  // s.
  anim.Rebuild(0.6f, 0.2f);
  anim.PlayForward();
  EXPECT_EQ(go.transform().localScale(), Vector3(0, 0, 0));  // back at its start value
  Run(0.55);
  EXPECT_EQ(go.transform().localScale(), Vector3(0, 0, 0));  // still in its delay
  Run(0.15);
  EXPECT_GT(go.transform().localScale().x, 0.f);
  Run(0.15);
  EXPECT_EQ(go.transform().localScale(), Vector3(1, 1, 1));
  // The duration does not include the delay.
  EXPECT_FLOAT_EQ(anim.tween().Duration(), 0.2f);
}

TEST_F(TweenAnimationTest, ColourKindsGoThroughTheAccessorsAndDestroyingTheObjectKillsTheTween) {
  GameObject& go = scene.Create("Image");
  Color colour{1, 1, 1, 0};
  TweenAnimation* anim;
  {
    // The inner block closes the build scope before the first frame runs, with all fields and
    // accessors set by then.
    Engine::BuildScope scope(h.engine());
    anim = &go.AddComponent<TweenAnimation>();
    anim->kind = TweenAnimation::Kind::Fade;
    anim->toFloat = 1.f;
    anim->duration = 0.4f;
    // The accessors refer to a local variable, so writes made after the object is destroyed would
    // show up in the last check.
    anim->colorGetter = [&] { return colour; };
    anim->colorSetter = [&](Color c) { colour = c; };
  }
  Run(0.2);
  EXPECT_GT(colour.a, 0.f);
  // The handle is taken now because anim points into the object that is about to be destroyed.
  TweenHandle tw = anim->tween();
  Object::Destroy(&go);
  h.Frame();
  EXPECT_FALSE(tw.IsActive());
  float a = colour.a;
  Run(0.4);
  EXPECT_EQ(colour.a, a);
}

}  // namespace
}  // namespace engine
