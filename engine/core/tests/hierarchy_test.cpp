// Transforms, rect layout and the object hierarchy.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Compares each component by itself; the tolerance takes up float rounding from the rotations.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class HierarchyTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
};

TEST_F(HierarchyTest, WorldAndLocalSpaceThroughParents) {
  Transform& p = scene.Create("P").transform();
  p.SetPosition({1, 2, 0});
  p.SetRotation(Quaternion::Euler(0, 0, 90));
  p.SetLocalScale({2, 2, 2});
  Transform& c = scene.Create("C", &p).transform();
  c.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1,0,0) doubles to (2,0,0), turns 90 degrees about z to
  // (0,2,0), and moves by (1,2,0) to (1,4,0).
  ExpectNear(c.position(), {1, 4, 0});
  ExpectNear(p.InverseTransformPoint(c.position()), {1, 0, 0});
  // A direction follows the rotation but not the scale, so it keeps length 1.
  ExpectNear(c.right(), {0, 1, 0});
  c.SetPosition({5, 5, 0});
  ExpectNear(c.position(), {5, 5, 0});
  // Re-parenting keeps the world position unless asked not to.
  c.SetParent(nullptr);
  ExpectNear(c.position(), {5, 5, 0});
  c.SetParent(&p, false);
  // Without a parent the local position was the world one, (5,5,0). Passing false keeps those
  // local numbers, so this time it is the world position that changes.
  ExpectNear(c.localPosition(), {5, 5, 0});
}

TEST_F(HierarchyTest, ChildrenBySiblingIndexAndByName) {
  Transform& p = scene.Create("P").transform();
  Transform& a = scene.Create("A", &p).transform();
  Transform& b = scene.Create("B", &p).transform();
  scene.Create("Deep", &b);
  EXPECT_EQ(p.childCount(), 2);
  EXPECT_EQ(p.GetChild(1), &b);
  // A slash steps down a level; a plain name that matches no child gives null.
  EXPECT_EQ(p.Find("B/Deep")->name(), "Deep");
  EXPECT_EQ(p.Find("C"), nullptr);
  b.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &b);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  LogCapture log;
  EXPECT_EQ(p.GetChild(5), nullptr);
  EXPECT_TRUE(log.Contains("out of range", LogLevel::Error));
  // No cycles.
  p.SetParent(&b);
  EXPECT_EQ(p.parent(), nullptr);
}

TEST_F(HierarchyTest, RectLayoutFromAnchorsPivotAndSize) {
  GameObject& canvas = scene.CreateUI("Canvas");
  RectTransform& root = *canvas.rectTransform();
  root.SetSizeDelta({1080, 1920});
  RectTransform& panel = *scene.CreateUI("Panel", &root).rectTransform();
  panel.Stretch(40, 100, 40, 100);
  // The margins come off both sides: 1080 - 40 - 40 = 1000 wide and 1920 - 100 - 100 = 1720 high.
  EXPECT_EQ(panel.rect().width, 1000);
  EXPECT_EQ(panel.rect().height, 1720);
  RectTransform& button = *scene.CreateUI("Button", &panel).rectTransform();
  button.SetAnchors({1, 1}, {1, 1});
  button.SetPivot({1, 1});
  button.SetSizeDelta({200, 100});
  button.SetAnchoredPosition({-10, -10});
  // Anchor and pivot are both the top right corner, and world zero is the canvas centre. The right
  // edge is 540 - 40 - 10 = 490 and the top is 960 - 100 - 10 = 850.
  Rect w = button.WorldRect();
  EXPECT_NEAR(w.xMax(), 1080 / 2.f - 40 - 10, 1e-3);
  EXPECT_NEAR(w.yMax(), 1920 / 2.f - 100 - 10, 1e-3);
  EXPECT_NEAR(w.width, 200, 1e-3);
  // Setting a world position moves the anchored position to match.
  button.SetPosition({0, 0, 0});
  // The position is that of the pivot, the right edge here, so the centre lies half the width of
  // 200 to its left, at -100.
  EXPECT_NEAR(button.WorldRect().center().x, 100 - 200, 1e-3);
}

TEST_F(HierarchyTest, KeptObjectsChangeScene) {
  GameObject& root = scene.Create("Root");
  GameObject& child = scene.Create("Child", &root.transform());
  DontDestroyOnLoad(child);  // keeps its root, with a warning
  EXPECT_EQ(&root.scene(), &h.engine().keptScene());
  EXPECT_EQ(&child.scene(), &h.engine().keptScene());
  // The root left together with the child that was passed, so the old scene has no roots.
  EXPECT_EQ(scene.rootCount(), 0);
}

}  // namespace
}  // namespace engine
