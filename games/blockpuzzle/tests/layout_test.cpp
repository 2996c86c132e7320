// The gameplay screen fits tall and taller phones and leaves the top band to the game bar.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

// A screen size in pixels, with the name that its generated test carries.
struct Screen {
  int width, height;
  const char* name;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Stands apart from the scene fixture because each case builds its own harness with its own screen
// size.
class GameplayLayout : public ::testing::TestWithParam<Screen> {};

// Visits a parent before its children and stops at an inactive object, so nothing below a hidden
// piece is measured.
void ForEachShownGraphic(engine::Transform& t, const std::function<void(engine::Graphic&)>& fn) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* g = t.gameObject().GetComponent<engine::Graphic>()) fn(*g);
  for (engine::Transform* child : t.children()) ForEachShownGraphic(*child, fn);
}

TEST_P(GameplayLayout, EveryPieceLiesOnScreenBelowTheTopBand) {
  const Screen screen = GetParam();
  // The size has to be in the options before the harness is built from them.
  engine::testing::HarnessOptions o = SceneOptions();
  o.screen_width = screen.width;
  o.screen_height = screen.height;
  engine::testing::Harness h(o);
  // Presses made through the harness find their button by name with this function, so it is set
  // before the first h.Press.
  engine::testing::SetPressFunction([](engine::Engine& e, const std::string& name) {
    return engine::PressButtonByName(e, name);
  });
  h.Boot();
  MarkHelpSeen();
  h.Advance(0.3);
  // CHALLENGE shows every piece: the clock, the board and the shapes.
  ASSERT_TRUE(h.Press("btn-challenge"));
  h.Advance(1.5);
  auto* game = GamePlayBlockPuzzle::Instance();
  ASSERT_TRUE(game);
  // World y grows upwards, so the band is the top 8 percent of the screen: at a height of 1920 the
  // pieces must end at or below 1766.4.
  const float top = screen.height * 0.92f;
  int checked = 0;
  for (engine::Transform* child : game->transform().children()) {
    ForEachShownGraphic(*child, [&](engine::Graphic& g) {
      engine::Rect r = g.gameObject().rectTransform()->WorldRect();
      // Half a pixel of slack at the sides and the bottom absorbs rounding; the limit under the
      // top band has none.
      EXPECT_GE(r.xMin(), -0.5f) << g.gameObject().name();
      EXPECT_LE(r.xMax(), screen.width + 0.5f) << g.gameObject().name();
      EXPECT_GE(r.yMin(), -0.5f) << g.gameObject().name();
      EXPECT_LE(r.yMax(), top) << g.gameObject().name();
      ++checked;
    });
  }
  // Without this bound the test would pass with nothing measured, for example if the pieces were
  // all hidden.
  EXPECT_GT(checked, 64);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and 10
// to 20 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The text a button shows: its label or its icon (the first shown text under it).
std::string ShownText(engine::GameObject& button) {
  for (engine::Text* t : button.GetComponentsInChildren<engine::Text>(false))
    if (t->gameObject().activeInHierarchy() && !t->text.empty()) return t->text;
  return "";
}

class AuthoredScreens : public TilewickTest {};

// The main screen's round buttons show what they open and each opens a screen; the windows'
// close buttons show a cross.
TEST_F(AuthoredScreens, RoundButtonsShowWhatTheyOpenAndCloseButtonsACross) {
  Boot();
  // The mode selection opens on its own at the start and has to be closed to reach the main
  // screen's buttons.
  Press("btn-close-mode");
  h.Advance(0.1);
  engine::GameObject* main = engine::GameObject::Find("MainScreen");
  ASSERT_TRUE(main);
  int round = 0;
  for (engine::Button* b : main->GetComponentsInChildren<engine::Button>(false)) {
    engine::GameObject& go = b->gameObject();
    engine::Vector2 size = go.rectTransform()->sizeDelta();
    // A button counts as round when its width equals its height; the others are left out of the
    // count.
    if (size.x != size.y) continue;
    ++round;
    EXPECT_FALSE(ShownText(go).empty()) << go.name() << " shows nothing";
  }
  // The count is exact: the settings and language buttons tested below. Another square button on
  // the main screen fails here until the test knows what it opens.
  EXPECT_EQ(round, 2) << "a round button that opens nothing";
  EXPECT_EQ(ShownText(*engine::GameObject::Find("btn-options-language")), "EN");
  const struct {
    const char* button;
    // A pointer to member, so each row names which of the stack manager's screens its button must
    // show.
    engine::Ref<engine::GameObject> StackManagerBlockPuzzle::*screen;
    const char* close;
  } opens[] = {
      {"btn-options-settings", &StackManagerBlockPuzzle::settingsScreen, "btn-close-settings"},
      {"btn-options-language", &StackManagerBlockPuzzle::selectLanguageScreen,
       "btn-close-language"}};
  for (const auto& o : opens) {
    Press(o.button);
    EXPECT_TRUE(Shown(Stack().*o.screen)) << o.button;
    EXPECT_EQ(ShownText(*engine::GameObject::Find(o.close)), "\xE2\x9C\x95") << o.close;
    Press(o.close);
    // Gives the closed window time to go before the next row presses its button.
    h.Advance(0.3);
  }
  Press("btn-play");
  EXPECT_EQ(ShownText(*engine::GameObject::Find("btn-close-mode")), "\xE2\x9C\x95");
}

// The first-time help's banner leaves the board and the offered shapes in view.
TEST_F(AuthoredScreens, TheFirstHelpBannerCoversNeitherTheBoardNorTheShapes) {
  // Must come before Boot, or the banner would not be there to measure.
  skipHelp = false;
  Boot();
  StartGame("btn-classic");
  h.Advance(1.0);
  engine::GameObject* bubble = engine::GameObject::Find("Bubble");
  ASSERT_TRUE(bubble && bubble->activeInHierarchy());
  engine::Rect banner = bubble->rectTransform()->WorldRect();
  auto* game = GamePlayBlockPuzzle::Instance();
  for (const auto& cell : game->blockGrid)
    EXPECT_FALSE(Overlap(banner, cell->gameObject().rectTransform()->WorldRect()))
        << cell->gameObject().name();
  for (const auto& container : BlockShapeSpawner::Instance()->ShapeContainers) {
    ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(container.get());
    // Each container must offer a shape here, since an empty one would leave nothing to compare
    // with the banner.
    ASSERT_TRUE(shape);
    // The blocks are compared one by one, so the banner may cross an empty part of a shape's
    // bounds but not a visible block.
    for (engine::Transform* block : shape->transform().children())
      EXPECT_FALSE(Overlap(banner, block->gameObject().rectTransform()->WorldRect()))
          << shape->gameObject().name();
  }
}

// Two aspect ratios at the same width, plus the first ratio at half size, which catches pieces
// that fit only at full resolution.
INSTANTIATE_TEST_SUITE_P(Phones, GameplayLayout,
                         ::testing::Values(Screen{1080, 1920, "Ratio9x16"},
                                           Screen{1080, 2400, "Ratio9x20"},
                                           Screen{540, 960, "Window"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blockpuzzle::testing
