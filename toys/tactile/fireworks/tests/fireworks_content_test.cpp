// The authored fireworks scene, opened from the hub as in the app: a tap
// launches one firework that bangs, sparkles and hides itself again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/particles.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/app_entries.h"
#include "toys/tactile/base/motion.h"
#include "toys/tactile/fireworks/content/fireworks_scene.h"
#include "toys/tactile/fireworks/firework_controller.h"

namespace toys::fireworks_content {
namespace {

class FireworksContent : public ::testing::Test {
 protected:
  void OpenFromHub() {
    h->Boot();
    ASSERT_TRUE(h->harness().RunUntil(
        [&] { return h->ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
    h->Frames(2);
    ASSERT_TRUE(h->harness().Press("ToysBtn"));
    h->Advance(0.5);
    ASSERT_TRUE(h->harness().Press("Entry_Firework"));
    ASSERT_TRUE(
        h->harness().RunUntil([&] { return h->ActiveSceneName() == kFireworkSceneName; }, 4));
    h->Advance(0.6);
    controller = engine::FindObjectOfType<FireworkController>();
    ASSERT_NE(controller, nullptr);
  }
  int Active() {
    int n = 0;
    for (auto& f : controller->FireworkParticles) n += f->activeSelf() ? 1 : 0;
    return n;
  }

  std::unique_ptr<shell::testing::ShellHarness> h =
      std::make_unique<shell::testing::ShellHarness>(shell::testing::AppEntryOptions());
  FireworkController* controller = nullptr;
};

TEST_F(FireworksContent, ATapLaunchesOneFireworkThatHidesItselfAgain) {
  engine::LogCapture log;
  OpenFromHub();
  ASSERT_EQ(controller->FireworkParticles.size(), 8u);
  EXPECT_TRUE(controller->tutorialHand->activeSelf());
  EXPECT_EQ(Active(), 0);
  for (auto& f : controller->FireworkParticles)
    EXPECT_NE(f->GetComponent<Deactivation>(), nullptr) << f->name();

  h->harness().Tap({300, 1200});
  h->Frame();
  ASSERT_EQ(Active(), 1);
  engine::GameObject& f = *controller->FireworkParticles[controller->particleIndex];
  EXPECT_TRUE(f.GetComponent<engine::AudioSource>()->isPlaying()) << "it bangs";
  bool sparkling = false;
  for (auto* ps : f.GetComponentsInChildren<engine::ParticleSystem>()) sparkling |= ps->isPlaying();
  EXPECT_TRUE(sparkling);

  h->Advance(Deactivation::kDelay + 0.1);
  EXPECT_EQ(Active(), 0) << "hidden again, ready for another lift";

  // A drag draws the trail; the hand has gone after the touched frames.
  h->harness().Drag({200, 400}, {800, 1400}, 0.4);
  h->Frame();
  EXPECT_FALSE(controller->tutorialHand->activeSelf());
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace toys::fireworks_content
