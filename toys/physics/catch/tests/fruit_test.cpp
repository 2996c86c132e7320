// The fruit catch: the spawn pace and its steps, the items and the lives,
// the bucket that follows the pointer, the countdown and the game over.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "toys/physics/catch/tests/catch_fixture.h"

namespace catchgames {
namespace {

using engine::GameObject;
using engine::Vector3;

class FruitCatch : public ::testing::Test {
 protected:
  FruitCatch() : h(testing::Options(testing::AllScenes())) {
    h.Boot();
    engine::SceneManager::LoadScene("GamePlayFruit");
    h.Frames(2);  // the load, then the scene's start
  }
  GamePlayFruit& Game() { return *GamePlayFruit::Instance(); }
  LifeController& Lives() { return *LifeController::instance(); }
  // The items in play, by name.
  std::multiset<std::string> Items() {
    std::multiset<std::string> out;
    for (auto& prefab : Game().ball_Prefab)
      h.engine().ForEachObject([&](GameObject& go) {
        if (go.name() == prefab.name && !go.destroy_pending()) out.insert(go.name());
        return true;
      }, false);
    return out;
  }
  // Drops template `index` from just above `at`.
  GameObject& Drop(int index, Vector3 at) {
    GameObject& item = engine::Instantiate(Game().ball_Prefab[index], at, {});
    item.GetComponent<engine::Rigidbody2D>()->SetGravityScale(1);
    return item;
  }
  shell::testing::ShellHarness h;
};

TEST_F(FruitCatch, TheFirstItemWaitsTheAuthoredTimeAndThenThePaceIsThreeSeconds) {
  EXPECT_FLOAT_EQ(Game().waitTime, 3);
  EXPECT_FLOAT_EQ(Game().g, 0.05f);
  h.Advance(0.95);
  EXPECT_TRUE(Items().empty());
  h.Advance(0.1);
  ASSERT_EQ(Items().size(), 1u);
  h.Advance(2.8);
  EXPECT_EQ(Items().size(), 1u);
  h.Advance(0.3);
  EXPECT_EQ(Items().size(), 2u);
}

TEST_F(FruitCatch, ThePaceStepsAtItsScoresAndASkippedStepIsLost) {
  struct Step {
    int score;
    float wait, gravity;
  } steps[] = {{9, 3, 0.05f},  {10, 2, 0.1f},  {24, 2, 0.1f},   {25, 1.5f, 0.3f},
               {51, 1.5f, 0.3f}, {69, 1.5f, 0.3f}, {70, 0.5f, 0.5f}, {90, 0.5f, 0.5f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.score);
    Game().ScoreValue = s.score;
    Game().Generate_new_ball();
    EXPECT_FLOAT_EQ(Game().waitTime, s.wait);
    EXPECT_FLOAT_EQ(Game().g, s.gravity);
  }
  // Each item falls with the gravity of its spawn.
  h.engine().ForEachObject([&](GameObject& go) {
    if (auto* body = go.GetComponent<engine::Rigidbody2D>(); body && go.name() != "Bucket") {
      EXPECT_GT(body->gravityScale(), 0.f);
    }
    return true;
  }, false);
}

TEST_F(FruitCatch, AtFiveLivesNoHeartIsSpawnedAndTheRedrawSkipsTheBadItemToo) {
  Lives().TotalLifes = 5;
  engine::LogCapture log;
  for (int i = 0; i < 200; ++i) Game().Generate_new_ball();
  auto items = Items();
  EXPECT_EQ(items.count("Heart"), 0u);
  EXPECT_TRUE(log.Contains("HANDLED"));
  EXPECT_GT(items.count("Bomb"), 0u);  // drawn directly, never by the redraw
  Lives().TotalLifes = 4;
  for (int i = 0; i < 100; ++i) Game().Generate_new_ball();
  EXPECT_GT(Items().count("Heart"), 0u);
}

TEST_F(FruitCatch, WhatTheBucketCatchesCountsAndGoes) {
  struct Case {
    int index;
    int lives;
    int livesAfter;
    int scoreAfter;
    const char* sound;
  } cases[] = {
      {0, 3, 3, 1, "fruit"},  // a fruit scores
      {5, 3, 4, 0, "fruit"},  // a heart gives a life
      {5, 5, 5, 0, "fruit"},  // not past five: only the sound
      {4, 3, 2, 0, "error"},  // a bad item costs one
  };
  auto* source = GameObject::Find("Bucket")->GetComponent<engine::AudioSource>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Game().ScoreValue = 0;
    Lives().TotalLifes = c.lives;
    GameObject& item = Drop(c.index, {0, -3.8f, 0});
    engine::Ref<GameObject> ref = &item;
    h.Frames(4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Lives().TotalLifes, c.livesAfter);
    EXPECT_EQ(Game().ScoreValue, c.scoreAfter);
    EXPECT_EQ(source->lastClipName(), c.sound);
  }
  EXPECT_EQ(Lives().Lifes->text, "LIFE : 2");
  // The hearts show the lives: the first two can be pressed, the rest not.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Lives().HealthSprites[i]->interactable(), i < 2) << i;
}

TEST_F(FruitCatch, AFruitThatFallsPastTheBucketCostsALife) {
  engine::Ref<GameObject> plum = &Drop(2, {2.5f, -4.5f, 0});
  h.Advance(0.6);
  EXPECT_FALSE(plum);
  EXPECT_EQ(Lives().TotalLifes, 2);
  EXPECT_EQ(Game().ScoreValue, 0);
  // A bad item on the floor is only removed.
  engine::Ref<GameObject> bomb = &Drop(4, {2.5f, -4.5f, 0});
  h.Advance(0.6);
  EXPECT_FALSE(bomb);
  EXPECT_EQ(Lives().TotalLifes, 2);
}

TEST_F(FruitCatch, TheTutorialIsSeenOnceTheScorePassesTwo) {
  EXPECT_TRUE(Game().tutorialHand->activeSelf());
  for (int i = 1; i <= 3; ++i) {
    Game().FruitCaught();
    EXPECT_EQ(engine::Prefs::HasKey("TutorialFruit"), i == 3) << i;
  }
  EXPECT_FALSE(Game().tutorialHand->activeSelf());
  EXPECT_EQ(Game().ScoreInGame->text, "SCORE : 3");
}

TEST_F(FruitCatch, TheBucketFollowsThePointerWhileItIsDownWithinTheScreen) {
  auto& bucket = *GameObject::Find("Bucket")->GetComponent<BucketController>();
  // The camera shows 2.8125 units either side; the bucket sprite is 0.64 wide.
  EXPECT_NEAR(bucket.maxWidth, 2.8125f - 0.32f, 0.01f);
  engine::Camera* cam = engine::Camera::main();
  auto screenX = [&](float x) { return cam->WorldToScreenPoint({x, 0, 0}).x; };
  h.harness().PointerMove({screenX(2), 300});
  h.Frames(5);
  EXPECT_NEAR(bucket.transform().position().x, 0, 0.01f);  // not down: it stays
  bucket.DoMove();
  h.Frames(5);
  EXPECT_NEAR(bucket.transform().position().x, 2, 0.05f);
  EXPECT_NEAR(bucket.transform().position().y, -4, 0.01f);
  h.harness().PointerMove({screenX(9), 300});
  h.Frames(5);
  EXPECT_NEAR(bucket.transform().position().x, bucket.maxWidth, 0.05f);
  bucket.StopMove();
  h.harness().PointerMove({screenX(-1), 300});
  h.Frames(5);
  EXPECT_NEAR(bucket.transform().position().x, bucket.maxWidth, 0.05f);
}

TEST_F(FruitCatch, TwoLossesInOneStepEndTheGameOnce) {
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  Lives().TotalLifes = 1;
  Drop(4, {-0.3f, -3.8f, 0});
  Drop(4, {0.3f, -3.8f, 0});
  h.Frames(4);
  EXPECT_TRUE(Game().Gameover);
  EXPECT_EQ(Lives().TotalLifes, 0);
  EXPECT_EQ(GamePlayFruit::adcountFruit, 1);
  EXPECT_FALSE(Game().PauseButton->activeSelf());
  h.Advance(1.1);
  EXPECT_EQ(h.CloseShownAd(), "FruitCatchGameOver");
  h.Advance(2);
  EXPECT_EQ(h.CloseShownAd(), "");
}

TEST_F(FruitCatch, TheCountdownRunsUntilTheGameOverAndNotBehindItsPanel) {
  h.Advance(14.5);
  EXPECT_TRUE(Game().countdown.commercialAdPopUp->activeSelf());
  Lives().TotalLifes = 1;
  Lives().Negate();
  ASSERT_TRUE(Game().Gameover);
  float left = Game().countdown.delayPopUpDisplay;
  // Even with time running again behind the panel, the count stands.
  engine::Time::SetTimeScale(1);
  h.Advance(10);
  EXPECT_FLOAT_EQ(Game().countdown.delayPopUpDisplay, left);
  // No more items come either.
  auto before = Items();
  h.Advance(5);
  EXPECT_EQ(Items(), before);
}

}  // namespace
}  // namespace catchgames
