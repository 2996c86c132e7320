// The authored balloon and bulb scenes, opened from the hub: every entry is a
// toy (the falling-object "BrickBreaker" too), the spawners run with their
// sliders and cap, a spawned object pops on a tap, and every pump skin bursts
// after a few presses from its first size.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/tests/hub_test_util.h"
#include "toys/tactile/balloons/balloon_manager.h"
#include "toys/tactile/balloons/balloon_pumping.h"
#include "toys/tactile/balloons/content/balloons_scenes.h"
#include "toys/tactile/base/kit/room_test.h"

namespace toys::balloons {
namespace {

using engine::GameObject;

using kit::testing::RegisteredHub;

// Checks the entry table first and then the built hub, so a wrong tab in the data and a wrong tag
// on the tile fail at different places.
TEST(BalloonRooms, EveryEntryIsAToyAndBrickBreakerIsOnTheToysTab) {
  for (const char* name : {content::kBalloonPop, content::kBulbSmash, content::kBrickBreaker,
                           content::kWoodSmasher, content::kBalloonPumping}) {
    SCOPED_TRACE(name);
    const shell::EntryScene* e = shell::EntryScenes::Find(name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tab, shell::Tab::Toys);
    EXPECT_TRUE(e->listed);
  }
  shell::hubtest::HubHarness hub{RegisteredHub()};
  hub.BootToHub();
  ASSERT_TRUE(hub.Press("ToysBtn"));
  hub.Advance(0.5);
  GameObject* tile = hub.Find("Entry_BrickBreaker");
  ASSERT_NE(tile, nullptr);
  // The path is relative to the tile, so the tag read belongs to this entry and not to a
  // neighbour.
  engine::Transform* tag = tile->transform().Find("Tag/TagText");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->gameObject().GetComponent<engine::Text>()->text, "TOY");
  hub.OpenEntry(content::kBrickBreaker);
}

// The bulbs field picks how a spawned object is popped: bulbs are scene objects pressed by a
// direct call, while balloons are canvas buttons pressed by name through the hub.
TEST(BalloonRooms, EachPopSceneSpawnsFromItsSlidersAndATapPopsWhatItSpawned) {
  struct Case {
    const char* scene;
    bool bulbs;
  } cases[] = {{content::kBalloonPop, false},
               {content::kBrickBreaker, false},
               {content::kWoodSmasher, false},
               {content::kBulbSmash, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A new hub for each case boots from the start, so no spawner or live object carries over from
    // the scene before.
    shell::hubtest::HubHarness hub{RegisteredHub()};
    hub.BootToHub();
    hub.OpenEntry(c.scene);
    BalloonManager* m = BalloonManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->FrequencySlider && m->SpeedSlider && m->ValText);
    EXPECT_EQ(m->maxLiveObjects, content::kMaxLiveObjects);
    EXPECT_EQ(m->eventString, std::string(c.scene) + "_GamePlay");
    EXPECT_EQ(m->BalloonPos.size(), 5u);
    // Four seconds give the spawner time to put out at least one object at the authored slider
    // settings; without one there would be nothing to pop below.
    hub.Advance(4);
    ASSERT_GT(m->liveCount(), 0);
    EXPECT_FALSE(m->ValText->text.empty());
    if (c.bulbs) {
      BulbScript* bulb = engine::FindObjectOfType<BulbScript>();
      ASSERT_NE(bulb, nullptr);
      // The authored bulb has six shards, unlike the four of the test template in the fixture.
      EXPECT_EQ(bulb->BulbChilds.size(), 6u);
      bulb->Press();
      EXPECT_TRUE(bulb->_pop);
    } else {
      BalloonPop* pop = engine::FindObjectOfType<BalloonPop>();
      ASSERT_NE(pop, nullptr);
      EXPECT_EQ(pop->transform().parent()->gameObject().name(), "Canvas");
      ASSERT_TRUE(hub.Press(pop->gameObject().name()));
      // Several balloons may be alive under the same name, and the press finds its target by name,
      // so the one hit need not be the one found above. Any popped balloon therefore counts.
      bool popped = false;
      for (BalloonPop* b : engine::FindObjectsOfType<BalloonPop>()) popped |= b->_pop;
      EXPECT_TRUE(popped);
    }
  }
}

// Growth raises the x scale and a burst resets it, so a drop in x across one press is the sign of
// a burst. The bursting press is counted too: a skin that grows twice and bursts on the next press
// gives 3, the lowest count accepted.
TEST(BalloonRooms, EverySkinOfThePumpBurstsAfterAFewPressesFromItsFirstSize) {
  shell::hubtest::HubHarness hub{RegisteredHub()};
  hub.BootToHub();
  hub.OpenEntry(content::kBalloonPumping);
  balloonPumping* pump = balloonPumping::Instance.get();
  ASSERT_NE(pump, nullptr);
  ASSERT_EQ(pump->balloons.size(), static_cast<size_t>(content::kSkinCount));
  ASSERT_EQ(pump->AdIcons.size(), static_cast<size_t>(content::kSkinCount));
  for (int id = 0; id < content::kSkinCount; ++id) {
    SCOPED_TRACE(id);
    // Setting the index directly skips the skin buttons, with their ads and scene reload. It is
    // set again for each skin because a burst returns to the stored selection.
    pump->_balloonIndex = id;
    GameObject& b = *pump->balloons[id];
    // A burst shows the stored skin and hides the others, so the next one has to be switched on by
    // hand.
    b.SetActive(true);
    // A burst puts the balloon back at its first size.
    int presses = 0;
    bool burst = false;
    // The bound of ten ends the loop for a skin that never bursts, and the checks below then fail
    // instead of the test hanging.
    while (!burst && presses < 10) {
      float before = b.transform().localScale().x;
      pump->fillTheBalloon(nullptr);
      // Waiting for the full growth matters: the next press compares the current scale with the
      // limit, and a half-grown balloon would need more presses.
      hub.Advance(2.6);  // the grow tween ends
      ++presses;
      burst = b.transform().localScale().x < before;
    }
    EXPECT_TRUE(burst);
    EXPECT_GE(presses, 3);
    EXPECT_LE(presses, 5);
    // A reset that lost the depth would leave the balloon flat.
    EXPECT_NE(b.transform().localScale().z, 0);
  }
}

}  // namespace
}  // namespace toys::balloons
