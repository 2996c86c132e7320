// The authored press, opened from the hub: nine fruit kinds in the fixed
// child layout, the line running into the sensor and recycled, and a press
// of the button crushing the fruit under the head.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "toys/tactile/base/kit/room_test.h"
#include "toys/tactile/press/content/press_scene.h"
#include "toys/tactile/press/hydrolic_press.h"

namespace toys::press {
namespace {

using engine::GameObject;

class PressContent : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = kit::testing::OpenRoom(content::kSceneName);
    line = ParallexingScript::instance.get();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(hydrolicPress::instance.get(), nullptr);
  }
  std::unique_ptr<shell::hubtest::HubHarness> hub;
  ParallexingScript* line = nullptr;
};

TEST_F(PressContent, TheNineFruitTemplatesKeepTheChildLayout) {
  ASSERT_EQ(line->fruitPrefabs.size(), static_cast<size_t>(content::kFruitKinds));
  std::set<std::string> tags;
  int own_sounds = 0;
  for (const engine::Prefab& prefab : line->fruitPrefabs) {
    SCOPED_TRACE(prefab.name);
    GameObject& unit = engine::Instantiate(prefab);
    engine::Transform& t = unit.transform();
    ASSERT_GE(t.childCount(), 4);
    GameObject& body = t.GetChild(0)->gameObject();
    EXPECT_TRUE(IsFruitTag(body.tag()));
    tags.insert(body.tag());
    EXPECT_NE(body.GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(body.GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(t.GetChild(1)->gameObject().GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_EQ(t.GetChild(2)->localScale().x, 0);
    EXPECT_FALSE(t.GetChild(3)->gameObject().activeSelf());
    if (t.childCount() == 5) {
      ++own_sounds;
      EXPECT_NE(t.GetChild(4)->gameObject().GetComponent<engine::AudioSource>(), nullptr);
    }
    engine::Object::Destroy(&unit);
  }
  EXPECT_EQ(tags.size(), static_cast<size_t>(content::kFruitKinds));
  EXPECT_EQ(own_sounds, content::kFruitsWithOwnSound);
}

TEST_F(PressContent, TheLineRunsIntoTheSensorAndAPressCrushesTheFruitUnderTheHead) {
  // Unpressed, fruit rides into the sensor and is replaced: the line stays full.
  size_t units = line->fruits.size();
  hub->Advance(6);
  EXPECT_EQ(line->fruits.size(), units);

  int crushed = 0;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(hub->Press("PressButton"));
    hub->Advance(0.9);
    for (auto& ref : line->fruits)
      if (ref && ref->transform().GetChild(3)->gameObject().activeSelf()) ++crushed;
  }
  EXPECT_GT(crushed, 0);
  // Crushed units stay in the line until they are hidden, 3.5 s after the hit.
  hub->Advance(4);
  EXPECT_EQ(line->fruits.size(), units);
}

}  // namespace
}  // namespace toys::press
