// The gameplay screen fits tall and taller phones and leaves the top band to the game bar.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/graphic.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

struct Screen {
  int width, height;
  const char* name;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class GameplayLayout : public ::testing::TestWithParam<Screen> {};

void ForEachShownGraphic(engine::Transform& t, const std::function<void(engine::Graphic&)>& fn) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* g = t.gameObject().GetComponent<engine::Graphic>()) fn(*g);
  for (engine::Transform* child : t.children()) ForEachShownGraphic(*child, fn);
}

TEST_P(GameplayLayout, EveryPieceLiesOnScreenBelowTheTopBand) {
  const Screen screen = GetParam();
  engine::testing::HarnessOptions o = SceneOptions();
  o.screen_width = screen.width;
  o.screen_height = screen.height;
  engine::testing::Harness h(o);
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
  const float top = screen.height * 0.92f;
  int checked = 0;
  for (engine::Transform* child : game->transform().children()) {
    ForEachShownGraphic(*child, [&](engine::Graphic& g) {
      engine::Rect r = g.gameObject().rectTransform()->WorldRect();
      EXPECT_GE(r.xMin(), -0.5f) << g.gameObject().name();
      EXPECT_LE(r.xMax(), screen.width + 0.5f) << g.gameObject().name();
      EXPECT_GE(r.yMin(), -0.5f) << g.gameObject().name();
      EXPECT_LE(r.yMax(), top) << g.gameObject().name();
      ++checked;
    });
  }
  EXPECT_GT(checked, 64);
}

INSTANTIATE_TEST_SUITE_P(Phones, GameplayLayout,
                         ::testing::Values(Screen{1080, 1920, "Ratio9x16"},
                                           Screen{1080, 2400, "Ratio9x20"},
                                           Screen{540, 960, "Window"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blockpuzzle::testing
