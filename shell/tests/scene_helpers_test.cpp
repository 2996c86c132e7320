/*
 * Tests three scene helper components through a harness that runs the engine by frames or by
 * seconds. Each test builds its objects inside a BuildScope and reads the results after that scope
 * has closed. Each also makes its own Harness, so no scene is shared between tests.
 */
#include "shell/scene_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace shell {
namespace {

using engine::testing::Harness;

TEST(CameraSwitch, NextCameraWrapsToTheFirstAndShowsOnlyIt) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  CameraSwitch* sw = nullptr;
  engine::GameObject* cams[3];
  {
    engine::Engine::BuildScope scope(h.engine());
    for (int i = 0; i < 3; ++i) cams[i] = &scene.Create("Cam" + std::to_string(i));
    sw = &scene.Create("Switch").AddComponent<CameraSwitch>();
    for (auto* c : cams) sw->objects.push_back(c);
    // Set before the scope closes, because the text is checked right after it, with no frame run
    // in between.
    sw->m_CurrentActiveObject = 2;
  }
  EXPECT_EQ(sw->text, "Cam2");
  sw->NextCamera();
  EXPECT_EQ(sw->m_CurrentActiveObject, 0);
  EXPECT_EQ(sw->text, "Cam0");
  EXPECT_TRUE(cams[0]->activeSelf());
  EXPECT_FALSE(cams[1]->activeSelf());
  EXPECT_FALSE(cams[2]->activeSelf());
}

TEST(BehaviourEnableDisable, FlipsTheComponentEveryPeriodAfterOneSecond) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  CameraFollow* target = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& go = scene.Create("Blinker");
    target = &go.AddComponent<CameraFollow>();
    auto& t = go.AddComponent<BehaviourEnableDisable>();
    t.m_BehaviourComponent = target;
    t.m_TogglePeriod = 0.5f;
  }
  h.Advance(0.9);
  EXPECT_TRUE(target->enabled());
  // The clock now stands at 1.1 s, past the first flip at 1 s and short of the next at 1.5 s; the
  // last step goes to 1.6 s.
  h.Advance(0.2);
  EXPECT_FALSE(target->enabled());
  h.Advance(0.5);
  EXPECT_TRUE(target->enabled());
}

TEST(CameraShake, ShakesWhileTheDurationLastsThenReturnsHome) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  CameraShake* shake = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& go = scene.Create("Camera");
    go.transform().SetLocalPosition({1, 2, -10});
    shake = &go.AddComponent<CameraShake>();
  }
  shake->shakeDuration = 0.5f;
  h.Frames(2);
  EXPECT_NE(shake->transform().localPosition().x, 1.0f);
  // 0.6 s outlasts the 0.5 s shake. The exact comparisons below ask for the original position
  // itself, not one close to it.
  h.Advance(0.6);
  EXPECT_EQ(shake->shakeDuration, 0);
  EXPECT_EQ(shake->transform().localPosition().x, 1.0f);
  EXPECT_EQ(shake->transform().localPosition().z, -10.0f);
}

}  // namespace
}  // namespace shell
