// The two authored catch games as the app has them: opened from the hub,
// played with the mouse to their game over, and restarted.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/catch/bucket_catch.h"
#include "toys/physics/catch/fruit_catch.h"

namespace catchgames {
namespace {

using engine::GameObject;

class CatchContent : public ::testing::Test {
 protected:
  CatchContent() : h(Options()) {
    GamePlayBasket::adcountBasket = 0;
    GamePlayFruit::adcountFruit = 0;
  }
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.build_list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
    o.screen_width = 540;
    o.screen_height = 960;
    return o;
  }
  // The hub's Games tab, then the entry's button.
  void Open(const std::string& entry) {
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
    h.Advance(7);  // past the hub's tutorial hand
    ASSERT_TRUE(h.Press("GameBtn"));
    h.Advance(0.6);
    ASSERT_TRUE(h.Press("Entry_" + entry));
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == entry; }, 3));
    h.Advance(0.6);
  }
  bool OverlayLoaded() {
    return h.engine().GetSceneByBuildIndex(shell::kGameBarOverlayIndex) != nullptr;
  }
  bool Shown(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  engine::testing::Harness h;
};

TEST_F(CatchContent, TheBucketCatchIsPlayedFromTheHubToItsGameOverAndRestartsUnderTheGameBar) {
  Open("GamePlaybasket");
  EXPECT_TRUE(OverlayLoaded());
  auto* colours = ColorManager::instance();
  ASSERT_NE(colours, nullptr);
  ASSERT_EQ(colours->unique_Colors.size(), 3u);
  // Play by the rules: before each ball arrives, turn the bucket of its colour
  // into the middle. Three catches, then a wrong bucket on purpose.
  auto bucketInMiddle = [&] {
    for (GameObject* b : {colours->Basket_One.get(), colours->Basket_Two.get(),
                          colours->Basket_Three.get()})
      if (b->GetComponent<BucketStates>()->current_pos == Positions::state_2) return b;
    return static_cast<GameObject*>(nullptr);
  };
  auto ball = [&] { return GameObject::Find("Ball(Clone)") ? GameObject::Find("Ball(Clone)")
                                                           : GameObject::Find("Ball"); };
  for (int caught = 0; caught < 3; ++caught) {
    ASSERT_TRUE(h.RunUntil([&] { return ball() != nullptr; }, 4));
    GameObject* current = ball();
    for (int turns = 0; turns < 3 && ColourOf(*bucketInMiddle()) != ColourOf(*current); ++turns) {
      ASSERT_TRUE(h.Press("RotateButton"));
      h.Advance(0.5);
    }
    ASSERT_TRUE(h.RunUntil([&] { return GamePlayBasket::Instance()->ScoreValue == caught + 1; }, 6))
        << caught;
  }
  EXPECT_EQ(TextOf("ScoreInGame"), "3");
  EXPECT_FALSE(Shown("TutorialHand"));
  ASSERT_TRUE(h.RunUntil([&] { return ball() != nullptr; }, 4));
  GameObject* last = ball();
  while (ColourOf(*bucketInMiddle()) == ColourOf(*last)) {
    ASSERT_TRUE(h.Press("RotateButton"));
    h.Advance(0.5);
  }
  ASSERT_TRUE(h.RunUntil([&] { return Shown("GameOverPanel"); }, 6));
  EXPECT_EQ(TextOf("FinalScore"), "Score : 3");
  EXPECT_EQ(engine::Time::timeScale(), 0);

  ASSERT_TRUE(h.Press("GameOverRestartButton"));
  ASSERT_TRUE(h.RunUntil([&] { return OverlayLoaded() && Shown("ScoreInGame"); }, 3));
  h.Advance(0.5);
  EXPECT_EQ(h.ActiveSceneName(), "GamePlaybasket");
  EXPECT_EQ(GamePlayBasket::Instance()->ScoreValue, 0);
  EXPECT_TRUE(OverlayLoaded());
}

TEST_F(CatchContent, TheFruitCatchFollowsTheMouseLosesItsLivesAndRestartsUnderTheGameBar) {
  Open("GamePlayFruit");
  EXPECT_TRUE(OverlayLoaded());
  EXPECT_EQ(TextOf("ScoreInGame"), "SCORE : 0");
  EXPECT_EQ(TextOf("Lifes"), "LIFE : 3");
  GameObject* bucket = GameObject::Find("Bucket");
  ASSERT_NE(bucket, nullptr);
  // The mouse held down on the play area, moved right: the bucket follows.
  engine::Camera* cam = engine::Camera::main();
  engine::Vector3 right = cam->WorldToScreenPoint({1.5f, -1, 0});
  engine::Vector3 middle = cam->WorldToScreenPoint({0, -1, 0});
  h.PointerDown({middle.x, middle.y});
  h.Advance(0.1);
  h.PointerMove({right.x, right.y});
  h.Advance(0.2);
  EXPECT_NEAR(bucket->transform().position().x, 1.5f, 0.05f);
  h.PointerUp({right.x, right.y});
  h.Advance(0.1);
  // Left alone, the game ends once three fruit have fallen past (the bucket
  // catches what falls into it, which may give or take lives too).
  ASSERT_TRUE(h.RunUntil([&] { return Shown("GameOverPanel"); }, 240));
  EXPECT_FALSE(Shown("PauseButton"));
  EXPECT_EQ(TextOf("Lifes"), "LIFE : 0");

  ASSERT_TRUE(h.Press("GameOverRestartButton"));
  ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == "GamePlayFruit" && Shown("PauseButton"); }, 3));
  EXPECT_FALSE(OverlayLoaded()) << "the restart loads the scene alone";
  ASSERT_TRUE(h.RunUntil([&] { return OverlayLoaded(); }, 2)) << "its keeper adds the game bar";
  EXPECT_EQ(TextOf("Lifes"), "LIFE : 3");
}

}  // namespace
}  // namespace catchgames
