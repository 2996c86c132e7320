/*
 * Lays out boxes under one fixed panel and compares their world rects with positions worked out by
 * hand. Each test adds a layout component to the panel, creates children, runs a frame so the UI
 * service performs the layout, then reads the results. World y grows upward while the groups stack
 * downward, so expected tops are subtracted from the panel's top edge at 900. Some tests change
 * the component and run another frame, which relies on layout being redone every frame.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/ui/tests/ui_test_util.h"

namespace engine {
namespace {

using testing::Harness;
using uitest::MakeBox;
using uitest::MakeCanvas;

class LayoutTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order and each of the next ones needs an earlier one, so
  // this order must stay.
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& canvas = MakeCanvas(scene);
  // A 600 x 800 panel at (100, 100): its top-left corner is at (100, 900).
  GameObject& panel = MakeBox(scene, &canvas.transform(), "Panel", {100, 100, 600, 800}, false);

  // The boxes all start at the panel's bottom-left corner, so any other position a test reads was
  // set by the layout.
  std::vector<GameObject*> Children(int n, Vector2 size) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(
          &MakeBox(scene, &panel.transform(), "C" + std::to_string(i), {0, 0, size.x, size.y}));
    return out;
  }
  static Rect R(GameObject* go) { return go->rectTransform()->WorldRect(); }
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  auto& group = panel.AddComponent<VerticalLayoutGroup>();
  // The checks read these as left 10, right 20 and top 30: x is 100 + 10 and the padded width is
  // 600 - 30.
  group.padding = {10, 20, 30, 40};
  group.spacing = 5;
  auto kids = Children(3, {100, 50});
  h.Frame();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(R(kids[i]).x, 110);
    // One step is a height of 50 plus the spacing of 5, so the third top is 900 - 30 - 110 = 760.
    EXPECT_FLOAT_EQ(R(kids[i]).yMax(), 900 - 30 - i * 55.f);
    EXPECT_EQ(R(kids[i]).size(), (Vector2{100, 50}));
  }
  // Controlling and expanding the width fills the padded width; inactive children are skipped.
  group.childControlWidth = true;
  group.childForceExpandWidth = true;
  kids[1]->SetActive(false);
  h.Frame();
  EXPECT_FLOAT_EQ(R(kids[0]).width, 600 - 30);
  // With the middle child inactive, the third moves up into the second slot, at 815.
  EXPECT_FLOAT_EQ(R(kids[2]).yMax(), 900 - 30 - 55.f);
}

TEST_F(LayoutTest, HorizontalGroupAlignsItsBlock) {
  struct Case {
    TextAnchor anchor;
    // The block is 3 * 100 + 2 * 10 = 320 wide and 80 high. Centred, it starts at x 240 with its
    // top at 540.
    float first_x, first_y_top;
  } cases[] = {{TextAnchor::UpperLeft, 100, 900},
               {TextAnchor::MiddleCenter, 100 + (600 - 320) / 2.f, 900 - (800 - 80) / 2.f},
               {TextAnchor::LowerRight, 100 + 600 - 320, 100 + 80}};
  auto& group = panel.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 10;
  auto kids = Children(3, {100, 80});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    group.childAlignment = c.anchor;
    h.Frame();
    EXPECT_FLOAT_EQ(R(kids[0]).x, c.first_x);
    EXPECT_FLOAT_EQ(R(kids[2]).x, c.first_x + 220);
    EXPECT_FLOAT_EQ(R(kids[1]).yMax(), c.first_y_top);
  }
}

TEST_F(LayoutTest, ControlledChildSizesShareTheSpaceByFlexibleWeights) {
  auto& group = panel.AddComponent<HorizontalLayoutGroup>();
  group.childControlWidth = true;
  group.childControlHeight = true;
  group.childForceExpandHeight = true;
  auto kids = Children(2, {10, 10});
  auto& a = kids[0]->AddComponent<LayoutElement>();
  a.preferredWidth = 100;
  a.flexibleWidth = 1;
  auto& b = kids[1]->AddComponent<LayoutElement>();
  b.preferredWidth = 100;
  b.flexibleWidth = 3;
  h.Frame();
  EXPECT_FLOAT_EQ(R(kids[0]).width, 200);  // 100 + 400 * 1/4
  // The other three quarters of the spare 400: 100 + 300.
  EXPECT_FLOAT_EQ(R(kids[1]).width, 400);
  EXPECT_FLOAT_EQ(R(kids[1]).x, 300);
  EXPECT_FLOAT_EQ(R(kids[0]).height, 800);
}

TEST_F(LayoutTest, GridFillsRowsOfTheConstraintCount) {
  auto& grid = panel.AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 100};
  grid.spacing = {10, 20};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  auto kids = Children(7, {1, 1});
  h.Frame();
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(R(kids[i]).x, 100 + (i % 3) * 110.f);
    EXPECT_FLOAT_EQ(R(kids[i]).yMax(), 900 - (i / 3) * 120.f);
    EXPECT_EQ(R(kids[i]).size(), (Vector2{100, 100}));
  }
  // Seven cells in three columns need three rows, so axis 1 gives 340.
  EXPECT_FLOAT_EQ(grid.PreferredSize(1), 3 * 100 + 2 * 20);
  // Flexible: as many columns as fit the width (600: five of 110).
  grid.constraint = GridLayoutGroup::Constraint::Flexible;
  h.Frame();
  // Five columns take 540 of the 600 and a sixth would need 650, so child 5 opens the second row.
  EXPECT_FLOAT_EQ(R(kids[5]).x, 100);
  EXPECT_FLOAT_EQ(R(kids[5]).yMax(), 900 - 120.f);
  // Starting at the lower right corner.
  grid.startCorner = GridLayoutGroup::Corner::LowerRight;
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  h.Frame();
  // The block stays at the upper left and only the filling order turns round: child 0 takes the
  // third column of the third row.
  EXPECT_FLOAT_EQ(R(kids[0]).x, 100 + 2 * 110.f);
  EXPECT_FLOAT_EQ(R(kids[0]).yMax(), 900 - 2 * 120.f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsGroup) {
  auto& group = panel.AddComponent<VerticalLayoutGroup>();
  group.spacing = 10;
  group.padding = {0, 0, 5, 5};
  auto& fitter = panel.AddComponent<ContentSizeFitter>();
  fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Children(4, {100, 50});
  h.Frame();
  EXPECT_FLOAT_EQ(panel.rectTransform()->rect().height, 4 * 50 + 3 * 10 + 10);
  MakeBox(scene, &panel.transform(), "More", {0, 0, 100, 50});
  // Rebuilds at once, without a frame, so the fifth child already counts: 250 + 40 + 10 = 300.
  layout_utility::ForceRebuild(*panel.rectTransform());
  EXPECT_FLOAT_EQ(panel.rectTransform()->rect().height, 5 * 50 + 4 * 10 + 10);
}

}  // namespace
}  // namespace engine
