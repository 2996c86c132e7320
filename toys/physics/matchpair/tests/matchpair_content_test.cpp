// The authored table as the app has it: at its build index, every pair id on
// exactly two toys and as many pairs to win as are laid out, and played from
// the hub with the mouse to the win panel.
#include <gtest/gtest.h>

#include <map>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/matchpair/content/matchpair_scene.h"
#include "toys/physics/matchpair/game_match_manager.h"
#include "toys/physics/matchpair/match_checker.h"

namespace matchpair {
namespace {

using engine::GameObject;

// Uses the list the shell itself registers, so scene indices and hub entries match the app's. The
// 540 by 960 screen is the space that the pointer positions below are measured in.
engine::testing::HarnessOptions AppOptions() {
  engine::testing::HarnessOptions o;
  o.build_list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  o.screen_width = 540;
  o.screen_height = 960;
  return o;
}

// Groups the objects that carry an ObjectsClassification by its ObjectNum. The map is ordered, so
// the pairs are later played in ascending id. The pointers are borrowed from the engine and are
// good only while the scene's objects live.
std::map<int, std::vector<GameObject*>> ToysById(engine::Engine& e) {
  std::map<int, std::vector<GameObject*>> out;
  e.ForEachObject(
      [&](GameObject& go) {
        if (auto* id = go.GetComponent<ObjectsClassification>()) out[id->ObjectNum].push_back(&go);
        return true;
      },
      false);
  return out;
}

TEST(MatchPairContent, TheTableIsAtItsIndexAndEveryPairIdIsOnExactlyTwoToys) {
  engine::BuildList list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  // Asserted, not just expected, because the next line indexes the list and a shorter one would be
  // read past its end.
  ASSERT_GT(list.size(), static_cast<size_t>(GameMatchManager::kSceneIndex));
  EXPECT_EQ(list[GameMatchManager::kSceneIndex].name, content::kSceneName);

  engine::testing::Harness h(AppOptions());
  h.Boot();
  engine::SceneManager::LoadScene(content::kSceneName);
  h.Frames(3);
  auto toys = ToysById(h.engine());
  // Without this floor an empty map would pass, as the loop below would have nothing to check.
  EXPECT_GE(toys.size(), 4u);
  for (const auto& [id, pair] : toys) {
    EXPECT_EQ(pair.size(), 2u) << "pair id " << id;
    for (GameObject* toy : pair) EXPECT_TRUE(toy->CompareTag(GameMatchManager::kDragTag));
  }
  EXPECT_EQ(GameMatchManager::Instance()->MaxPairsToCollect, static_cast<int>(toys.size()));
}

TEST(MatchPairContent, EveryPairDraggedIntoTheBoxFromTheHubWinsTheTable) {
  engine::testing::Harness h(AppOptions());
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == shell::kMainMenuSceneName; }, 6));
  h.Advance(7);
  ASSERT_TRUE(h.Press("ToysBtn"));
  h.Advance(0.6);
  ASSERT_TRUE(h.Press("Entry_GameMatch"));
  ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == content::kSceneName; }, 3));
  h.Advance(1);
  EXPECT_NE(h.engine().GetSceneByBuildIndex(shell::kGameBarOverlayIndex), nullptr);

  engine::Camera* cam = engine::Camera::main();
  auto screen = [&](engine::Vector3 w) {
    engine::Vector3 s = cam->WorldToScreenPoint(w);
    return engine::Vector2{s.x, s.y};
  };
  const engine::Vector3 box = GameObject::Find("MatchBox")->transform().position();
  // The mouse down on a toy, a slow move to the box, the mouse up.
  auto drag = [&](GameObject& toy) {
    engine::Vector2 from = screen(toy.transform().position());
    engine::Vector2 to = screen(box + engine::Vector3{0, 1, 0});
    h.PointerDown(from);
    h.Frames(2);
    // The fraction i / 30 runs from 1/30 to 1: i = 15 is halfway and i = 30 lands exactly on the
    // target. A frame after each move lets the game see the path instead of one jump.
    for (int i = 1; i <= 30; ++i) {
      h.PointerMove(from + (to - from) * (i / 30.f));
      h.Frames(1);
    }
    h.PointerUp(to);
    h.Advance(1.6);
  };
  auto toys = ToysById(h.engine());
  int pairs = 0;
  for (auto& [id, pair] : toys) {
    // A toy alone in the box must take slot 0 and still be there after a further wait; its partner
    // then has to clear both.
    drag(*pair[0]);
    EXPECT_EQ(MatchChecker::instance()->ObjectsList[0].get(), pair[0]) << id;
    h.Advance(1);
    EXPECT_EQ(MatchChecker::instance()->ObjectsList[0].get(), pair[0]) << id << " stays";
    drag(*pair[1]);
    EXPECT_FALSE(pair[0]->activeSelf()) << id;
    EXPECT_FALSE(pair[1]->activeSelf()) << id;
    EXPECT_EQ(GameMatchManager::Instance()->pairsCount, ++pairs);
  }
  EXPECT_TRUE(GameMatchManager::Instance()->WinPanel->activeSelf());
  ASSERT_TRUE(h.Press("NextButton"));
  // Instance() is tested first because it may be null while the table loads again. A fresh table
  // has a count of 0 and a hidden win panel.
  ASSERT_TRUE(h.RunUntil([&] { return GameMatchManager::Instance() &&
                                      GameMatchManager::Instance()->pairsCount == 0 &&
                                      !GameMatchManager::Instance()->WinPanel->activeSelf(); },
                         3));
}

}  // namespace
}  // namespace matchpair
