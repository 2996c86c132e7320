/*
 * Checks how a canvas fits the screen, how screen points map into rects, and what a canvas hands
 * over for drawing and hit testing. Each test builds its own harness and scene, runs a frame so
 * that scale and layout settle, then reads the results. Expected values mix two units: sizes set
 * on a rect are canvas units, while world rects, corners and pointer positions are screen pixels.
 * The canvas scale factor converts the first into the second.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/tests/ui_test_util.h"

namespace engine {
namespace {

using testing::Harness;
using testing::HarnessOptions;
using uitest::MakeBox;
using uitest::MakeCanvas;

// The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 that is 0.5625 by
// height, so the canvas covers 1080 * 0.5625 = 607.5 pixels with a bar of 656.25 on each side. On
// taller screens the width decides and the canvas grows: 1600 / (720 / 1080) = 2400.
TEST(CanvasScaling, MatchesWidthAndLetterboxesWiderScreens) {
  struct Case {
    int w, h;
    float scale;
    Vector2 size;
    Rect covered;
  } cases[] = {
      {1080, 1920, 1, {1080, 1920}, {0, 0, 1080, 1920}},  // 9:16
      {540, 960, 0.5f, {1080, 1920}, {0, 0, 540, 960}},   // the window's first size
      {1080, 2400, 1, {1080, 2400}, {0, 0, 1080, 2400}},  // 9:20: taller canvas
      {720, 1600, 720 / 1080.f, {1080, 2400}, {0, 0, 720, 1600}},
      {1920, 1080, 0.5625f, {1080, 1920}, {(1920 - 607.5f) / 2, 0, 607.5f, 1080}},  // wide: bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    HarnessOptions o;
    o.screen_width = c.w;
    o.screen_height = c.h;
    // The screen size is an option given at construction, so each case needs a harness of its own.
    Harness h(o);
    Scene& s = h.engine().CreateScene("T");
    GameObject& go = MakeCanvas(s);
    // A corner badge anchored to the top right, 100 x 100 canvas units.
    GameObject& badge = s.CreateUI("Badge", &go.transform());
    RectTransform& b = *badge.rectTransform();
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({100, 100});
    h.Frame();
    Canvas& canvas = *go.GetComponent<Canvas>();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(go.rectTransform()->rect().width, c.size.x, 1e-2f);
    EXPECT_NEAR(go.rectTransform()->rect().height, c.size.y, 1e-2f);
    EXPECT_NEAR(canvas.screenRect().x, c.covered.x, 1e-2f);
    EXPECT_NEAR(canvas.screenRect().width, c.covered.width, 1e-2f);
    Rect br = b.WorldRect();
    // The badge must follow the covered area and not the screen: in the wide case its right edge
    // is at 656.25 + 607.5 = 1263.75, well short of 1920.
    EXPECT_NEAR(br.xMax(), c.covered.xMax(), 1e-2f);
    EXPECT_NEAR(br.yMax(), c.covered.yMax(), 1e-2f);
    EXPECT_NEAR(br.width, 100 * c.scale, 1e-2f);
  }
}

TEST(CanvasScaling, FollowsTheScreenWhenItChanges) {
  Harness h;
  Scene& s = h.engine().CreateScene("T");
  GameObject& go = MakeCanvas(s);
  h.engine().screen().width = 540;
  h.engine().screen().height = 1200;
  // The canvas already exists when the screen changes; this frame is what refits it. 540 / 1080
  // gives 0.5, and 1200 / 0.5 gives a height of 2400.
  h.Frame();
  EXPECT_NEAR(go.GetComponent<Canvas>()->scaleFactor(), 0.5f, 1e-6f);
  EXPECT_NEAR(go.rectTransform()->rect().height, 2400, 1e-2f);
}

TEST(RectHelpers, ScreenPointsToLocalPointsAndContainment) {
  HarnessOptions o;
  o.screen_width = 540;
  o.screen_height = 960;  // canvas scale 0.5
  Harness h(o);
  Scene& s = h.engine().CreateScene("T");
  GameObject& cv = MakeCanvas(s);
  GameObject& box = s.CreateUI("Box", &cv.transform());
  RectTransform& rt = *box.rectTransform();
  rt.SetSizeDelta({200, 100});  // centred on the canvas: screen 220..320 x 245..295
  rt.SetLocalEulerAngles({0, 0, 0});
  h.Frame();
  Vector2 local;
  // The box is centred at (270, 480), so this point is 50 pixels to its right. Divided by the
  // scale of 0.5, that is 100 local units, the right edge.
  ASSERT_TRUE(rect_utility::ScreenPointToLocalPointInRectangle(rt, {320, 480}, local));
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(rect_utility::RectangleContainsScreenPoint(rt, {270, 480}));
  EXPECT_FALSE(rect_utility::RectangleContainsScreenPoint(rt, {330, 480}));
  // Turned a quarter: the rect now stands upright.
  rt.SetLocalEulerAngles({0, 0, 90});
  // Upright, the box spans x 245 to 295 and y 430 to 530 in pixels, which takes in this point and
  // leaves out the next. No frame runs after the turn, so the test relies on the new rotation
  // counting at once.
  EXPECT_TRUE(rect_utility::RectangleContainsScreenPoint(rt, {270, 520}));
  EXPECT_FALSE(rect_utility::RectangleContainsScreenPoint(rt, {320, 480}));
}

TEST(DrawList, OrdersByCanvasThenHierarchyAndAppliesGroupsAndMasks) {
  Harness h;
  Scene& s = h.engine().CreateScene("T");
  // The canvas with the higher order is created first, so creation order alone could not produce
  // the expected list.
  GameObject& front = MakeCanvas(s, "Front", 2);
  GameObject& back = MakeCanvas(s, "Back", 0);
  MakeBox(s, &front.transform(), "F", {0, 0, 100, 100});
  GameObject& panel = MakeBox(s, &back.transform(), "Panel", {100, 100, 200, 200});
  panel.AddComponent<RectMask>();
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& child = MakeBox(s, &panel.transform(), "Child", {150, 150, 400, 400});
  child.GetComponent<Image>()->color = Color{1, 0, 0, 0.8f};
  GameObject& hidden = MakeBox(s, &back.transform(), "Hidden", {0, 0, 10, 10});
  hidden.AddComponent<CanvasGroup>().alpha = 0;
  h.Frame();

  UiDrawList list;
  UiService::Of(h.engine()).CollectDrawList(list);
  std::vector<std::string> names;
  for (const UiNode& n : list.items) names.push_back(n.graphic->name());
  // Back canvas first, parents before children. "Hidden" is absent because its group alpha is 0.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Child", "F"}));
  const UiNode& c = list.items[1];
  // The child's own alpha times the group's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(c.color.a, 0.4f);
  EXPECT_TRUE(c.clipped);
  EXPECT_EQ(c.clip, (Rect{100, 100, 200, 200}));
  // Box positions are relative to the parent: 100 + 150 = 250. The child reaches to 650, but the
  // mask cuts it at 300.
  EXPECT_EQ(c.corners[0], (Vector3{250, 250, 0}));
  EXPECT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases.back(), front.GetComponent<Canvas>());
  // The mask also limits what can be hit.
  std::vector<RaycastResult> hits;
  UiService::Of(h.engine()).Raycast({280, 280}, hits);
  // Both the child and the panel lie under (280, 280), and the topmost comes first, the reverse of
  // draw order. The later point (500, 500) is inside the child's rect but outside the mask, so it
  // hits nothing.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &child);
  hits.clear();
  UiService::Of(h.engine()).Raycast({500, 500}, hits);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace engine
