// The slime controller: the bar, its completion, the vibration steps per
// skin, the skins and their rewarded unlock, and the gameplay-ad pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/testing/shell_harness.h"
#include "shell/vibration.h"
#include "toys/tactile/slime/game_play_sctipt.h"
#include "toys/tactile/slime/mesh_deformer.h"

namespace slime {
namespace {

using shell::testing::ShellHarness;

// Builds a booted shell with loaded ads and a small scene holding a deformer, a bar, the vibration
// switch and a controller with three skins. Tests move sliderCurrentValue and _textureIndex by
// hand, since the scene has no bar driver.
class SlimeController : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    // Drops the events recorded while booting, so the tests can compare the whole list of design
    // events.
    h.analytics().Clear();
    engine::Scene& scene = h.engine().CreateScene("Slimy");
    engine::Engine::BuildScope build(h.engine());
    engine::GameObject& blob = scene.Create("Blob");
    auto mesh = engine::Mesh::Make("Tiny");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2};
    blob.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    deformer = &blob.AddComponent<MeshDeformer>();

    engine::GameObject& canvas = scene.CreateUI("Canvas");
    canvas.AddComponent<engine::Canvas>();
    bar = &scene.CreateUI("Bar", &canvas.transform()).AddComponent<engine::Image>();
    bar->type = engine::ImageType::Filled;
    bar->SetFillAmount(0);

    scene.Create("Manager").AddComponent<StressReducerManager>();
    engine::GameObject& go = scene.Create("Controller");
    c = &go.AddComponent<gamePlaySctipt>();
    c->slider = bar;
    c->material = engine::Material::Make();
    c->skyboxMaterial = engine::Material::Make("Unlit/Texture");
    for (int i = 0; i < 3; ++i) {
      c->textures.push_back(std::make_shared<engine::Texture2D>(4, 4));
      // Each skin gets its own numbers, 10, 20, 30 for the spring and 1, 2, 3 for the damping, so
      // a wrong index shows up in the checks.
      c->springForces.push_back(10.f + 10.f * i);
      c->dampingForces.push_back(1.f + i);
      c->AdIcons.push_back(&scene.Create("AdIcon" + std::to_string(i)));
    }
    completion = &scene.Create("Completion").AddComponent<engine::ParticleSystem>();
    // With no automatic start, isPlaying can turn true only through the controller's own Play.
    completion->main.playOnAwake = false;
    c->completionParticles = completion;
    popUp = &scene.CreateUI("AdPopUp", &canvas.transform());
    popUp->SetActive(false);
    c->countdown.commercialAdPopUp = popUp;
    c->countdown.delayPopUpDisplay = 10;
    c->countdown.resetTime = 10;
  }
  // A touch stays down over the following frames until Touch(false), so one call is enough for a
  // long hold.
  void Touch(bool down) {
    auto& in = h.engine().inputInjector();
    if (down)
      in.TouchDown(0, {540, 900});
    else
      in.TouchUp(0, {540, 900});
  }

  ShellHarness h;
  MeshDeformer* deformer = nullptr;
  engine::Image* bar = nullptr;
  gamePlaySctipt* c = nullptr;
  engine::ParticleSystem* completion = nullptr;
  engine::GameObject* popUp = nullptr;
};

TEST_F(SlimeController, TheBarFollowsTheValueWhileTouchedAndCompletesOncePerSkin) {
  // Lets Start run first; it sets both flags and would otherwise overwrite what a test puts in
  // them.
  h.Frame();
  c->sliderCurrentValue = 0.4f;
  h.Frame();
  EXPECT_EQ(bar->fillAmount(), 0.f) << "untouched, the bar stands still";
  Touch(true);
  h.Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
  c->sliderCurrentValue = 0.995f;
  h.Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.995f);
  // The bar was at 0.4 when this frame tested it, so the value was copied and the effect is not
  // due until the next frame.
  EXPECT_TRUE(c->isbarCompleted);
  shell::Vibration::ClearRecord();
  c->sliderCurrentValue = 0.2f;  // past 0.99 the bar no longer follows
  h.Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.995f);
  EXPECT_FALSE(c->isbarCompleted);
  EXPECT_TRUE(completion->isPlaying());
  EXPECT_GE(shell::Vibration::record().vibrations, 1);
  // Stopped and cleared so that a second Play within the next ten frames would be noticed.
  completion->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  h.Frames(10);
  EXPECT_FALSE(completion->isPlaying()) << "once per visit";

  // Skin 0 needs no ad, so it is applied at once. The bar still stands at 0.995, which makes the
  // effect due on the very next touched frame.
  c->ChangeSlim(0);  // re-arms the effect
  EXPECT_TRUE(c->isbarCompleted);
  h.Frame();
  EXPECT_FALSE(c->isbarCompleted);
  EXPECT_TRUE(completion->isPlaying());
}

TEST_F(SlimeController, EachSkinVibratesItsStepAgainAndAgainWhileTouched) {
  struct Row {
    int skin;
    int64_t ms;
    float wait;
  };
  // Repeats the controller's step table by hand, so a change to a step there has to be made here
  // too.
  const Row table[] = {{0, 30, 0.1f},  {1, 200, 0.1f},  {2, 20, 0.1f},  {3, 150, 0.1f},
                       {4, 200, 0.1f}, {5, 50, 0.1f},   {6, 20, 0.1f},  {7, 50, 0.05f},
                       {8, 200, 0.1f}, {9, 30, 0.1f},   {10, 40, 0.1f}, {11, 500, 0.1f},
                       {12, 30, 0.1f}, {13, 200, 0.1f}, {14, 30, 0.1f}, {15, 20, 0.1f},
                       {16, 50, 0.05f}};
  for (const Row& r : table) {
    VibrationStep step;
    ASSERT_TRUE(gamePlaySctipt::VibrationFor(r.skin, step));
    EXPECT_EQ(step.milliseconds, r.ms) << r.skin;
    EXPECT_FLOAT_EQ(step.wait, r.wait) << r.skin;
  }
  VibrationStep none;
  EXPECT_FALSE(gamePlaySctipt::VibrationFor(17, none));
  EXPECT_FALSE(gamePlaySctipt::VibrationFor(-1, none));

  h.Frame();
  // These three cover the usual wait of 0.1 s, the short one of 0.05 s and the longest vibration,
  // 500 ms.
  for (int skin : {0, 7, 11}) {
    // Set directly, because the controller has only three skins and ChangeSlim would refuse 7 and
    // 11.
    c->_textureIndex = skin;
    shell::Vibration::ClearRecord();
    Touch(true);
    h.Advance(1.0);
    Touch(false);
    h.Frame();
    // The wait also lets the pending routine set _isVibrate again; without that the next skin
    // would start with its steps off.
    h.Advance(0.3);  // the last step's wait runs out
    VibrationStep step;
    gamePlaySctipt::VibrationFor(skin, step);
    auto rec = shell::Vibration::record();
    EXPECT_EQ(rec.lastMilliseconds, step.milliseconds) << skin;
    // One step per wait and a frame or two: about 1 / (wait + frame).
    double period = step.wait + 1.0 / 60;
    // For a wait of 0.1 s the lower bound is 1 / 0.133, cut to 7, which allows two extra frames
    // per step.
    EXPECT_GE(rec.vibrations, static_cast<int>(1.0 / (period + 1.0 / 60))) << skin;
    // The upper bound for the same wait is 10: the float 0.1 is slightly above a tenth, so the
    // quotient is cut to 9 before 1 is added.
    EXPECT_LE(rec.vibrations, static_cast<int>(1.0 / step.wait) + 1) << skin;
  }

  // With no pattern for the skin, nothing vibrates and the step stays off.
  c->_textureIndex = 17;
  shell::Vibration::ClearRecord();
  Touch(true);
  h.Advance(0.5);
  EXPECT_EQ(shell::Vibration::record().vibrations, 0);
  // The routine closed the gate and left before its wait, so nothing opens it again while the
  // touch lasts.
  EXPECT_FALSE(c->_isVibrate);
  Touch(false);
  h.Frame();

  // The switch stops the steps.
  c->_textureIndex = 0;
  // Skin 17 left the gate closed. It is opened by hand so that the silence below comes from the
  // switch and not from the gate.
  c->_isVibrate = true;
  c->btnVibrate();
  EXPECT_FALSE(StressReducerManager::instance->_canVibrate);
  shell::Vibration::ClearRecord();
  Touch(true);
  h.Advance(0.5);
  EXPECT_EQ(shell::Vibration::record().vibrations, 0);
}

TEST_F(SlimeController, AnUnlockedSkinSetsTheSpringDampingAndTexturesAndIsReported) {
  // Stored before the first frame because Start hides the icons of the skins that are unlocked at
  // that moment.
  shell::DataController::SetUnlockSlim(2);
  h.Frame();
  // Skin 0 was not unlocked here, yet its icon is hidden too: it is open from the beginning.
  EXPECT_FALSE(c->AdIcons[0]->activeSelf());
  EXPECT_TRUE(c->AdIcons[1]->activeSelf());
  EXPECT_FALSE(c->AdIcons[2]->activeSelf());

  // Both flags are turned off first, so finding them on afterwards proves that applying the skin
  // set them.
  c->_isVibrate = false;
  c->isbarCompleted = false;
  c->ChangeSlim(2);
  EXPECT_EQ(c->_textureIndex, 2);
  // Skin 2 has the spring 10 + 10 * 2 = 30 and the damping 1 + 2 = 3.
  EXPECT_FLOAT_EQ(deformer->springForce, 30.f);
  EXPECT_FLOAT_EQ(deformer->damping, 3.f);
  EXPECT_EQ(c->material->mainTexture(), c->textures[2]);
  EXPECT_EQ(c->skyboxMaterial->mainTexture(), c->textures[2]);
  EXPECT_EQ(c->skyboxMaterial->GetTexture("_EmissionMap"), c->textures[2]);
  EXPECT_TRUE(c->_isVibrate);
  EXPECT_TRUE(c->isbarCompleted);
  // The event name is the unlock's prefix followed by the skin index.
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"Slimy2"}));

  // A skin the controller does not have: logged, nothing changes.
  c->ChangeSlim(7);
  // Calls applyTextureFun directly to reach its own range check, which ChangeSlim would otherwise
  // answer first.
  c->applyTextureFun(-1);
  EXPECT_EQ(c->_textureIndex, 2);
  EXPECT_EQ(c->material->mainTexture(), c->textures[2]);
  EXPECT_EQ(h.DesignEvents().size(), 1u);
}

TEST_F(SlimeController, ALockedSkinAsksForARewardedAdAndTheRewardAppliesIt) {
  h.Frame();
  c->ChangeSlim(1);
  EXPECT_EQ(c->SlimId, 1);
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockSlimTexture");
  EXPECT_EQ(h.ads().ShownAdUnit(), h.ids().rewardedHfId);
  // Asking for the ad must not change the look; the old skin stays until the reward arrives.
  EXPECT_EQ(c->_textureIndex, 0);
  EXPECT_TRUE(h.DesignEvents().empty());

  h.ads().EarnReward();
  h.Frame();
  EXPECT_TRUE(shell::DataController::GetUnlockSlim(1));
  EXPECT_EQ(c->_textureIndex, 1);
  EXPECT_FALSE(c->AdIcons[1]->activeSelf());
  // Exactly one event, and only after the reward: the request itself reported nothing.
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"Slimy1"}));
}

TEST_F(SlimeController, TheAdPopUpShowsFromSixSecondsLeftAndStaysToTheAd) {
  h.Frame();
  // About 6.1 s of the 10 are left here, just short of the range in which the pop-up appears.
  h.Advance(3.9);
  EXPECT_FALSE(popUp->activeSelf());
  h.Advance(0.2);  // 10 - 4.1 s: inside (4, 6]
  EXPECT_TRUE(popUp->activeSelf());
  h.Advance(4.0);  // below 4 s it stays up
  EXPECT_TRUE(popUp->activeSelf());
  h.analytics().Clear();
  // Brings the total to about 10.1 s, past the end of the countdown, so the pop-up closes and the
  // ad is requested under the gameplay placement.
  h.Advance(2.0);
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "Slimy_GamePlay");
}

}  // namespace
}  // namespace slime
