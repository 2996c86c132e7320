// What a camera would draw, and in which order.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/render_service.h"
#include "engine/render/sorting_layer.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Builds the draw list of one orthographic camera and compares the names of the listed renderers,
// in order, with what sorting and culling should give. The fixture's constructor places the camera
// at z = -10, looking along +z with a view 10 units high. Tests add sprites or primitives, change
// them or the camera, and then ask for the names, which builds a new list on each call. Two
// further tests cover sorting layer names and sprite bounds.
testing::HarnessOptions Options(int width, int height, double dt = 1.0 / 60.0, uint64_t seed = 1) {
  testing::HarnessOptions o;
  o.screen_width = width;
  o.screen_height = height;
  o.frame_dt = dt;
  o.seed = seed;
  return o;
}

class DrawListTest : public ::testing::Test {
 protected:
  // The body runs after the member initialisers, so scene is already valid here although it is
  // declared further down. cam has no initialiser and gets its value only here.
  DrawListTest() {
    cam = &scene.Create("Cam").AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->transform().SetPosition({0, 0, -10});
  }
  // Inside the fixture and its tests this name hides the class engine::Sprite, which is why the
  // class is written with its namespace.
  SpriteRenderer& Sprite(const char* name, Vector3 pos, const char* layer = "Default",
                         int order = 0) {
    auto& sr = scene.Create(name).AddComponent<SpriteRenderer>();
    sr.SetSprite(engine::Sprite::Make(name, {}));
    sr.SetSortingLayerName(layer);
    sr.SetSortingOrder(order);
    sr.transform().SetPosition(pos);
    return sr;
  }
  std::vector<std::string> Names() {
    DrawList list;
    list.Build(*cam, h.engine().GetService<RenderService>());
    std::vector<std::string> out;
    for (const auto& item : list.items()) out.push_back(item.renderer->gameObject().name());
    return out;
  }
  testing::Harness h{Options(1080, 1920)};
  Scene& scene = h.engine().CreateScene("T");
  Camera* cam;
};

// The values pull against each other so that each rule shows: order 100 cannot lift "background"
// out of its lower layer, and order -5 cannot push "front_low" below Default. Within Default at
// order 0, z = 5 is 15 units from the camera and z = -5 only 5, so the far one comes first. The
// ties have equal order and depth, which leaves creation order.
TEST_F(DrawListTest, SortingLayerThenOrderThenDistanceThenCreation) {
  Sprite("front_low", {0, 0, 0}, "Front", -5);
  Sprite("default_high", {0, 0, 0}, "Default", 10);
  Sprite("default_far", {0, 0, 5}, "Default", 0);
  Sprite("default_near", {0, 0, -5}, "Default", 0);
  Sprite("background", {0, 0, 0}, "Background", 100);
  Sprite("tie_a", {1, 0, 0}, "Default", 3);
  Sprite("tie_b", {-1, 0, 0}, "Default", 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"background", "default_far", "default_near", "tie_a",
                                               "tie_b", "default_high", "front_low"}));
}

TEST_F(DrawListTest, CullingMaskDisabledAndOffscreenRenderersAreLeftOut) {
  Sprite("shown", {0, 0, 0});
  auto& hidden_layer = Sprite("layer5", {0, 0, 0});
  hidden_layer.gameObject().SetLayer(5);
  Sprite("disabled", {0, 0, 0}).SetEnabled(false);
  Sprite("inactive", {0, 0, 0}).gameObject().SetActive(false);
  Sprite("far_right", {20, 0, 0});
  // Ten units behind the camera, which stands at z = -10.
  Sprite("behind", {0, 0, -20});
  // The right edge of the view is 5 * 1080 / 1920 = 2.8125. The sprite's centre is 0.3 beyond it,
  // so testing the centre alone would wrongly drop it.
  Sprite("edge", {2.8125f + 0.3f, 0, 0});  // partly inside the view
  // Clears bit 5 and leaves the other layers visible. The later mask is the exact opposite and
  // keeps only layer 5.
  cam->cullingMask = ~(1u << 5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"shown", "edge"}));
  cam->cullingMask = 1u << 5;
  EXPECT_EQ(Names(), (std::vector<std::string>{"layer5"}));
}

TEST_F(DrawListTest, PerspectiveSortsMeshesBackToFront) {
  cam->orthographic = false;
  cam->transform().SetPosition({0, 0, -10});
  // The first element is spelled out as a pair so that the list's type can be deduced. Distances
  // from the camera are 10, 5 and 20, and creation order differs from the expected order, so only
  // sorting by distance can pass.
  for (auto [name, z] : {std::pair{"mid", 0.f}, {"near", -5.f}, {"far", 10.f}}) {
    GameObject& go = Primitives::Create(scene, PrimitiveType::Cube);
    go.SetName(name);
    go.transform().SetPosition({0, 0, z});
  }
  GameObject& beside = Primitives::Create(scene, PrimitiveType::Sphere);
  beside.SetName("outside_fov");
  beside.transform().SetPosition({30, 0, 0});
  EXPECT_EQ(Names(), (std::vector<std::string>{"far", "mid", "near"}));
}

TEST_F(DrawListTest, UnknownSortingLayerIsLoggedAndFallsBackToDefault) {
  // Has to exist before the sprite is made, because the error is logged while the layer name is
  // being set.
  LogCapture log;
  auto& sr = Sprite("x", {0, 0, 0}, "NoSuchLayer");
  EXPECT_EQ(sr.sortingLayerName(), "Default");
  EXPECT_TRUE(log.Contains("NoSuchLayer", LogLevel::Error));
  int id = SortingLayer::Add("Overlay");
  // Adding an existing name returns its id and makes no second layer.
  EXPECT_EQ(SortingLayer::Add("Overlay"), id);
  EXPECT_GT(SortingLayer::GetLayerValueFromName("Overlay"),
            SortingLayer::GetLayerValueFromName("UI"));
}

TEST_F(DrawListTest, SpriteBoundsFollowThePivotAndScale) {
  SpriteRecipe recipe;
  recipe.width = 200;
  recipe.height = 100;
  auto sprite = engine::Sprite::Make("wide", recipe);  // 2 x 1 units
  auto& sr = scene.Create("S").AddComponent<SpriteRenderer>();
  sr.SetSprite(sprite);
  sr.transform().SetPosition({1, 1, 0});
  sr.transform().SetLocalScale({2, 3, 1});
  Bounds b = sr.bounds();
  EXPECT_EQ(b.center, (Vector3{1, 1, 0}));
  // 2 x 1 units scaled by 2 and 3 give a size of 4 x 3, and extents are half of that. A sprite is
  // flat, so z stays 0.
  EXPECT_EQ(b.extents, (Vector3{2, 1.5f, 0}));
  // The renderer holds this same sprite, so moving the pivot must show in its bounds without
  // setting the sprite again. With the pivot at the lower left corner, the minimum lands on the
  // position.
  const_cast<engine::Sprite&>(*sprite).SetPivot({0, 0});
  EXPECT_EQ(sr.bounds().min(), (Vector3{1, 1, 0}));
}

}  // namespace
}  // namespace engine
