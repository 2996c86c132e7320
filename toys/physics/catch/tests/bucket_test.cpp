// The bucket catch: the balls, their colours and speeds, the catching
// position, the rotation and its lock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "toys/physics/catch/tests/catch_fixture.h"

namespace catchgames {
namespace {

using engine::GameObject;
using engine::Vector3;

// Each test gets a freshly booted shell with the bucket scene loaded and started, but with no ball
// yet: the first one comes a frame later. The helpers look objects up anew on each call, so their
// answers follow balls that come and go.
class BucketCatch : public ::testing::Test {
 protected:
  BucketCatch() : h(testing::Options(testing::AllScenes())) {
    h.Boot();
    engine::SceneManager::LoadScene("GamePlaybasket");
    h.Frames(2);  // the load, then the scene's start
  }
  GamePlayBasket& Game() { return *GamePlayBasket::Instance(); }
  ColorManager& Colours() { return *ColorManager::instance(); }
  GameObject& Bucket(const char* name) { return *GameObject::Find(name); }
  std::vector<GameObject*> Balls() {
    std::vector<GameObject*> out;
    h.engine().ForEachObject([&](GameObject& go) {
      // Balls already marked for removal may still be listed, and counting them would hide a
      // catch.
      if (go.name() == "Ball" && !go.destroy_pending()) out.push_back(&go);
      return true;
    }, false);
    return out;
  }
  // The one ball in play, held still at `at` with the colour of `bucket`.
  GameObject& BallAt(Vector3 at, const char* bucket) {
    auto balls = Balls();
    // The caller must see to it that just one ball exists, since the first of the list is the one
    // moved.
    EXPECT_EQ(balls.size(), 1u);
    GameObject& ball = *balls.front();
    // Without speed the ball stays where the test puts it, so only the chosen contact can happen.
    ball.GetComponent<move>()->speed = 0;
    // The colour is carried by the sprite, so swapping the sprite is enough to make the ball match
    // a bucket.
    ball.GetComponent<engine::SpriteRenderer>()->SetSprite(
        testing::Sprite("ball_" + ColourOf(Bucket(bucket))));
    ball.transform().SetPosition(at);
    return ball;
  }
  shell::testing::ShellHarness h;
};

TEST_F(BucketCatch, TheFirstBallComesAHundredthOfASecondIn) {
  EXPECT_TRUE(Balls().empty());  // the scene has started; the call is pending
  h.Frame();
  ASSERT_EQ(Balls().size(), 1u);
  Vector3 p = Balls().front()->transform().position();
  EXPECT_LE(std::abs(p.x), 2.5f);
  // The ball starts above the visible area and flies in.
  EXPECT_GT(p.y, 5.5f);
}

TEST_F(BucketCatch, TheRoundsColoursAreThreeAndNoBallRepeatsTheLastOne) {
  ASSERT_EQ(Colours().unique_Colors.size(), 3u);
  std::set<std::string> buckets;
  for (const char* b : {"Basket_One", "Basket_Two", "Basket_Three"}) {
    buckets.insert(ColourOf(Bucket(b)));
    // Each cap wears its bucket's colour.
    GameObject& cap = Bucket(b).transform().GetChild(0)->gameObject();
    EXPECT_EQ(ColourOf(cap), ColourOf(Bucket(b)));
  }
  EXPECT_EQ(buckets.size(), 3u);
  h.Frame();
  // No colour index is negative, so the first draw can't clash with it.
  int last = -1;
  // The draw is random; many rounds make a repeated colour or one outside the three buckets very
  // likely to show.
  for (int i = 0; i < 60; ++i) {
    Colours().Ball_Color();
    EXPECT_NE(Colours().randomcolor, last);
    last = Colours().randomcolor;
    EXPECT_TRUE(buckets.count(ColourOf(*Colours().Ball)));
  }
}

TEST_F(BucketCatch, OnlyTheRightBucketInTheCatchingPositionScores) {
  h.Frame();
  // The right colour, but bucket one stands in position 1: nothing happens.
  GameObject& ball = BallAt(Bucket("Basket_One").transform().position(), "Basket_One");
  // A few frames let physics report the contact and the game react before the result is read.
  h.Frames(3);
  EXPECT_EQ(Game().ScoreValue, 0);
  EXPECT_FALSE(Game().gameIsOver());
  EXPECT_FALSE(ball.destroy_pending());
  // Bucket two stands in the catching position: its colour scores and the ball goes.
  BallAt(Bucket("Basket_Two").transform().position(), "Basket_Two");
  // The same ball is used again, as the first contact left it in play. No new one follows the
  // catch, because it never reached the respawn line.
  h.Frames(3);
  EXPECT_EQ(Game().ScoreValue, 1);
  EXPECT_EQ(Game().ScoreInGame->text, "1");
  EXPECT_TRUE(Balls().empty());
  EXPECT_FALSE(Game().gameIsOver());
}

TEST_F(BucketCatch, ABallMeetingABucketOfAnotherColourEndsTheGame) {
  h.Frame();
  // A score set by hand, so the final text can be told apart from an untouched 0.
  Game().ScoreValue = 2;
  BallAt(Bucket("Basket_Two").transform().position(), "Basket_One");
  h.Frames(3);
  EXPECT_TRUE(Game().gameIsOver());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Game().GameOver->activeSelf());
  EXPECT_EQ(Game().Score->text, "Score : 2");
}

TEST_F(BucketCatch, TheRespawnLineAsksForTheNextBallAndThePlayersSinkTakesStrays) {
  h.Frame();
  // A Ref turns empty when its object is destroyed, which lets the check further down ask about
  // the ball without touching freed memory.
  engine::Ref<GameObject> first = &BallAt({0, -1.9f, 0}, "Basket_Three");
  h.Frames(3);
  // Crossing the line brings a second ball while the first stays in play.
  EXPECT_EQ(Balls().size(), 2u);
  EXPECT_FALSE(Game().gameIsOver());
  first->transform().SetPosition({0, -4.6f, 0});
  h.Frames(3);
  EXPECT_FALSE(first);
  EXPECT_EQ(Balls().size(), 1u);
  // A stray that reaches the sink is removed without ending the game, unlike one that meets a
  // bucket of another colour.
  EXPECT_FALSE(Game().gameIsOver());
}

TEST_F(BucketCatch, AFlyingBallIsCaughtWhenTheBucketOfItsColourIsTurnedUnderIt) {
  h.Frame();
  ASSERT_EQ(Balls().size(), 1u);
  GameObject& ball = *Balls().front();
  std::string colour = ColourOf(ball);
  // Turn until the ball's bucket is in the catching position, then let it fly.
  for (int turns = 0; turns < 3; ++turns) {
    bool ready = false;
    for (auto* states : engine::FindObjectsOfType<BucketStates>())
      ready |= states->current_pos == Positions::state_2 && ColourOf(states->gameObject()) == colour;
    if (ready) break;
    ASSERT_TRUE(h.harness().Press("RotateButton"));
    // Longer than the button's lock, so the next press is accepted.
    h.Advance(0.45);
  }
  // Stops on either outcome, so a wrong catch is reported by the checks below and not as a
  // timeout.
  ASSERT_TRUE(h.harness().RunUntil([&] { return Game().ScoreValue == 1 || Game().gameIsOver(); }, 10));
  EXPECT_EQ(Game().ScoreValue, 1);
  EXPECT_FALSE(Game().gameIsOver());
}

TEST_F(BucketCatch, TheRotateButtonTurnsEveryBucketAndLocksForTheSlide) {
  auto* button = GameObject::Find("RotateButton")->GetComponent<engine::Button>();
  // Read before the press, as the places the buckets should reach.
  Vector3 state1 = StateRefrences::Instance()->state1->position();
  Vector3 state3 = StateRefrences::Instance()->state3->position();
  ASSERT_TRUE(h.harness().Press("RotateButton"));
  // The stored position changes at once on the press, while the bucket itself is still sliding.
  auto pos = [&](const char* b) { return Bucket(b).GetComponent<BucketStates>()->current_pos; };
  EXPECT_EQ(pos("Basket_One"), Positions::state_3);
  EXPECT_EQ(pos("Basket_Two"), Positions::state_1);
  EXPECT_EQ(pos("Basket_Three"), Positions::state_2);
  EXPECT_FALSE(button->interactable());
  // A press on the locked button is refused, so a second turn can't start during the slide.
  EXPECT_FALSE(h.harness().Press("RotateButton"));
  h.Advance(0.3);
  EXPECT_FALSE(button->interactable());
  // Together with the 0.3 before, 0.42 seconds have passed: the lock ends somewhere between the
  // two checks.
  h.Advance(0.12);
  EXPECT_TRUE(button->interactable());
  EXPECT_LT(Vector3::Distance(Bucket("Basket_One").transform().position(), state3), 0.01f);
  EXPECT_LT(Vector3::Distance(Bucket("Basket_Two").transform().position(), state1), 0.01f);
  // The other way only changes the stored position.
  Bucket("Basket_One").GetComponent<BucketStates>()->SwitchState_AntiClockWise();
  EXPECT_EQ(pos("Basket_One"), Positions::state_1);
  // More than a full slide's time, to show that the bucket stays at the third place although its
  // stored position is now the first.
  h.Advance(0.5);
  EXPECT_LT(Vector3::Distance(Bucket("Basket_One").transform().position(), state3), 0.01f);
}

TEST_F(BucketCatch, BallsSpeedUpWithTheScoreAcrossTheGapsOfTheLadder) {
  // The rows sit on both sides of each change: 5 and 6, 15 and 16, 25 and 26. Scores of 15 and 25
  // still have the speed of the step below, and from 26 on it stays at 4.
  struct Row {
    int score;
    float speed;
  } rows[] = {{0, 2.5f}, {5, 2.5f},  {6, 3},   {14, 3}, {15, 3}, {16, 3.5f},
              {24, 3.5f}, {25, 3.5f}, {26, 4}, {99, 4}, {100, 4}, {250, 4}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(GamePlayBasket::SpeedFor(r.score, 2.5f), r.speed) << r.score;
  // A ball made at a score takes its speed from the ladder.
  h.Frame();
  Game().ScoreValue = 20;
  Game().NewBall();
  h.Frame();
  auto balls = Balls();
  ASSERT_EQ(balls.size(), 2u);
  EXPECT_FLOAT_EQ(balls.back()->GetComponent<move>()->speed, 3.5f);
  // The speed is fixed when a ball is made, so the one already in play keeps 2.5 after the score
  // jumps to 20.
  EXPECT_FLOAT_EQ(balls.front()->GetComponent<move>()->speed, 2.5f);
}

TEST_F(BucketCatch, TheTutorialIsSeenAtTheThirdCatch) {
  EXPECT_TRUE(Game().tutorialHand->activeSelf());
  h.Frame();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // A catch leaves no ball behind, so from the second round on the test asks for one itself.
    if (Balls().empty()) {
      Game().NewBall();
      h.Frame();
    }
    BallAt(Bucket("Basket_Two").transform().position(), "Basket_Two");
    h.Frames(3);
    // The key must be missing after the first and second catch and present after the third, which
    // is round 2 counted from zero.
    EXPECT_EQ(engine::Prefs::HasKey("TutorialBasket"), i == 2);
  }
  EXPECT_FALSE(Game().tutorialHand->activeSelf());
}

}  // namespace
}  // namespace catchgames
