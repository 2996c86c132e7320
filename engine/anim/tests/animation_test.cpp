// The single-clip player: play by name, end of a clip, looping, events.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Gives each test a fresh object with a 0.5 second clip that has an event at its very end, and a
// looping clip of 0.25 seconds without events.
class AnimationTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the harness must come before the scene and
  // the scene before the object.
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  GameObject& go = scene.Create("Player");
  Animation* anim = nullptr;
  int finished = 0;

  void SetUp() override {
    auto intro = std::make_shared<AnimationClip>("Intro", 0.5f);
    intro->AddCurve("", AnimProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 0.5f, 5));
    intro->AddEvent(0.5f, "OnFinished");
    auto idle = std::make_shared<AnimationClip>("Idle", 0.25f, true);
    idle->AddCurve("", AnimProperty::LocalScaleY, AnimationCurve::Linear(0, 1, 0.25f, 2));
    // Clip events arrive as messages, and this handler counts them so that tests can check for
    // missed or repeated ones.
    go.AddComponent<Host>().OnMessage("OnFinished", [this](const std::any&) { ++finished; });
    Engine::BuildScope scope(h.engine());
    anim = &go.AddComponent<Animation>();
    anim->clip = intro;
    anim->AddClip(intro);
    anim->AddClip(idle);
  }
  class Host : public Behaviour {};
};

TEST_F(AnimationTest, PlaysItsDefaultClipOnStartAndStopsAtTheEnd) {
  h.Frame();
  EXPECT_TRUE(anim->IsPlaying("Intro"));
  h.Advance(0.3);
  EXPECT_TRUE(anim->isPlaying());
  h.Advance(0.3);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(go.transform().localPosition().x, 5.f);
  EXPECT_EQ(finished, 1);
  // Time running on after the end must not fire the end event again.
  h.Advance(1.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(AnimationTest, PlayByNameLoopsUntilStoppedAndUnknownNamesAreRefused) {
  LogCapture log;
  EXPECT_TRUE(anim->Play("Idle"));
  // One second is four passes of this clip, so still playing shows that it loops.
  h.Advance(1.0);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  EXPECT_FALSE(anim->IsPlaying("Intro"));
  anim->Stop("Intro");
  EXPECT_TRUE(anim->isPlaying());
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("Outro"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(anim->Play("Intro"));  // from the start again
  // 0.6 seconds passes the end at 0.5, and a count of exactly 1 also shows that the clip had not
  // finished earlier in the test.
  h.Advance(0.6);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace engine
