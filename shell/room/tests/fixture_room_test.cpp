// A room made by cg_add_room appears in the hub with its label, tab and icon,
// and its button opens it under the game bar.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"

namespace shell {
namespace {

// The callback returns true to go on and false once a match is found, so the first object visited
// with this name is the result, or null if there is none.
engine::GameObject* Find(engine::Engine& e, const std::string& name) {
  engine::GameObject* found = nullptr;
  e.ForEachObject(
      [&](engine::GameObject& go) {
        if (go.name() == name) found = &go;
        return found == nullptr;
      },
      true);
  return found;
}

TEST(RoomKit, ARoomMadeWithTheKitIsOfferedByTheHubWithItsLabelAndIconAndOpens) {
  // The registration is also the source of the expected icon values further down.
  const EntryScene* room = EntryScenes::Find("FixtureRoom");
  ASSERT_NE(room, nullptr) << "registered by its content library";
  engine::testing::HarnessOptions o;
  o.build_list = content::MakeBuildList(EntryScenes::Registered());
  engine::testing::Harness h(o);
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == kMainMenuSceneName; }, 6));
  h.Frames(2);

  // The tile's name is "Entry_" plus the registered name, not the label.
  engine::GameObject* tile = Find(h.engine(), "Entry_FixtureRoom");
  ASSERT_NE(tile, nullptr);
  engine::Transform* label = tile->transform().Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text, "Fixture Room");
  engine::Transform* tag = tile->transform().Find("Tag/TagText");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->gameObject().GetComponent<engine::Text>()->text, "TOY");
  // Its own icon, part by part.
  for (int i = 0; i < 2; ++i) {
    engine::Transform* part = tile->transform().Find("Icon" + std::to_string(i));
    ASSERT_NE(part, nullptr) << i;
    auto* image = part->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    // Part i of the tile must match icon[i] of the registration: Icon0 is the purple star, Icon1
    // the sun-coloured part with the default shape.
    EXPECT_EQ(image->sprite->recipe().fill, room->icon[static_cast<size_t>(i)].color);
    EXPECT_EQ(image->sprite->recipe().shape, room->icon[static_cast<size_t>(i)].shape);
  }
  // The fixture registers two parts, so numbering must stop at Icon1.
  EXPECT_EQ(tile->transform().Find("Icon2"), nullptr);

  ASSERT_TRUE(h.Press("ToysBtn"));
  h.Advance(0.5);
  ASSERT_TRUE(h.Press("Entry_FixtureRoom"));
  h.Advance(1.6);
  EXPECT_EQ(h.ActiveSceneName(), "FixtureRoom");
  // The game bar is loaded as a second scene beside the room, which stays the active one.
  EXPECT_NE(h.engine().GetSceneByBuildIndex(kGameBarOverlayIndex), nullptr);
  // The recipe creates this text, so finding it shows that the recipe ran and not just that a
  // scene of that name is active.
  EXPECT_NE(Find(h.engine(), "Greeting"), nullptr);
}

}  // namespace
}  // namespace shell
