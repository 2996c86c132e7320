// The authored fireworks scene, opened from the hub as in the app: a tap
// launches one firework that bangs, sparkles and hides itself again.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/particles.h"
#include "toys/tactile/base/kit/room_test.h"
#include "toys/tactile/base/motion.h"
#include "toys/tactile/fireworks/content/fireworks_scene.h"
#include "toys/tactile/fireworks/firework_controller.h"

namespace toys::fireworks_content {
namespace {

int Active(const FireworkController& controller) {
  int n = 0;
  for (auto& f : controller.FireworkParticles) n += f->activeSelf() ? 1 : 0;
  return n;
}

TEST(FireworksContent, ATapLaunchesOneFireworkThatHidesItselfAgain) {
  engine::LogCapture log;
  auto room = kit::testing::OpenRoom(kFireworkSceneName);
  shell::hubtest::HubHarness& hub = *room;
  ASSERT_EQ(hub.Active(), kFireworkSceneName);
  hub.Advance(0.6);
  FireworkController* controller = engine::FindObjectOfType<FireworkController>();
  ASSERT_NE(controller, nullptr);
  auto& in = hub.shell().harness();
  ASSERT_EQ(controller->FireworkParticles.size(), 8u);
  EXPECT_TRUE(controller->tutorialHand->activeSelf());
  EXPECT_EQ(Active(*controller), 0);
  for (auto& f : controller->FireworkParticles)
    EXPECT_NE(f->GetComponent<Deactivation>(), nullptr) << f->name();

  in.Tap({300, 1200});
  hub.Frames(1);
  ASSERT_EQ(Active(*controller), 1);
  engine::GameObject& f = *controller->FireworkParticles[controller->particleIndex];
  EXPECT_TRUE(f.GetComponent<engine::AudioSource>()->isPlaying()) << "it bangs";
  bool sparkling = false;
  for (auto* ps : f.GetComponentsInChildren<engine::ParticleSystem>()) sparkling |= ps->isPlaying();
  EXPECT_TRUE(sparkling);

  hub.Advance(Deactivation::kDelay + 0.1);
  EXPECT_EQ(Active(*controller), 0) << "hidden again, ready for another lift";

  // A drag draws the trail; the hand has gone after the touched frames.
  in.Drag({200, 400}, {800, 1400}, 0.4);
  hub.Frames(1);
  EXPECT_FALSE(controller->tutorialHand->activeSelf());
  EXPECT_EQ(Active(*controller), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace toys::fireworks_content
