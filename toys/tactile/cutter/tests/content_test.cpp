// The authored cutter, opened from the hub: every vegetable template meets
// both rules (its tag and its slice count agree), the position tables fit
// them, and cutting a vegetable through to the next one works with the
// authored knife and board.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "toys/tactile/base/kit/room_test.h"
#include "toys/tactile/cutter/content/cutter_scene.h"
#include "toys/tactile/cutter/gravityscale.h"

namespace toys::cutter {
namespace {

using engine::GameObject;

TEST(CutterContent, EveryVegetableMeetsTheTagAndTheSliceRuleAndTheTablesFit) {
  auto room = kit::testing::OpenRoom(content::kSceneName);
  shell::hubtest::HubHarness& hub = *room;
  gravityscale* g = engine::FindObjectOfType<gravityscale>();
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(g->carrotprefab.empty());
  for (const engine::Prefab& prefab : g->carrotprefab) {
    SCOPED_TRACE(prefab.name);
    GameObject& veg = engine::Instantiate(prefab);
    // The tag picks the table when the scene is made, the slice count when a
    // vegetable arrives: they have to agree.
    bool carrot = veg.CompareTag("carrot");
    EXPECT_EQ(veg.transform().childCount(),
              carrot ? content::kCarrotSlices : content::kCucumberSlices);
    engine::Object::Destroy(&veg);
  }
  EXPECT_GE(g->poitioofknifeforcucumber.size(), static_cast<size_t>(content::kCucumberSlices));
  EXPECT_GE(g->poitioofknifeforcarrot.size(), static_cast<size_t>(content::kCarrotSlices));
  ASSERT_TRUE(g->knife);

  // Cut through two vegetables with the button.
  int presses = 0;
  GameObject* first = g->carr.get();
  while (g->carr.get() == first && presses < 30) {
    ASSERT_TRUE(hub.Press("CutButton"));
    hub.Frames(1);
    if (presses == 0) {
      EXPECT_TRUE(g->knife->GetCurrentAnimatorStateInfo(0).IsName("KNIFE2ANIUM"));
    }
    hub.Advance(0.3);
    ++presses;
  }
  hub.Advance(1.0);
  EXPECT_NE(g->carr.get(), first);
  EXPECT_TRUE(g->check);
  // 15 or 17 cuts, and at most one press in the transition.
  EXPECT_GE(presses, 15);
  EXPECT_LE(presses, 18);
}

}  // namespace
}  // namespace toys::cutter
