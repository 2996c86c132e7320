// The liquid board: layers from level columns, the tap rules, pours and the
// transfer lock, and the win.
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "games/sorting/colorsort/liquid_data.h"
#include "games/sorting/colorsort/tests/colorsort_test_util.h"
#include "shell/data_controller.h"

namespace colorsort::test {
namespace {

using GameColorSort::GetLiquidDatas;
using GameColorSort::LiquidData;
using GameColorSort::LiquidDataMap;
using Pairs = std::vector<std::pair<int, float>>;
using engine::Vector3;

TEST(LiquidData, EveryRunOfEqualValuesIsOneLayer) {
  struct Case {
    std::vector<int> column;
    std::vector<LiquidData> layers;
  };
  const Case cases[] = {
      {{2, 2, 0, 1}, {{2, 2}, {0, 1}, {1, 1}}},
      {{}, {}},
      {{1, 1, 1, 1}, {{1, 4}}},
      {{0, 1, 0, 1}, {{0, 1}, {1, 1}, {0, 1}, {1, 1}}},
      {{3, 3, 3, 2}, {{3, 3}, {2, 1}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLiquidDatas({c.column}), c.layers) << ::testing::PrintToString(c.column);
  auto map = LiquidDataMap(MakeLevel(1, {{2, 2}, {}, {1}}));
  ASSERT_EQ(map.size(), 3u);
  EXPECT_TRUE(map[1].empty());
}

TEST(Board, LaysOutLayersWithACapOnlyUnderTheBottomOne) {
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(4, {{1, 1, 1, 1}, {0, 1, 0, 1}, {}, {}}));
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Playing);
  ASSERT_EQ(h.Board()->Holders().size(), 4u);
  EXPECT_EQ(Layers(*h.Tube(0)), (Pairs{{1, 4}}));
  EXPECT_EQ(Layers(*h.Tube(1)), (Pairs{{0, 1}, {1, 1}, {0, 1}, {1, 1}}));
  EXPECT_TRUE(h.Tube(0)->IsFull());
  EXPECT_TRUE(h.Tube(2)->Liquids().empty());
  auto capShown = [](const GameColorSort::LiquidColorSort& l) {
    return l._bottomRenderer->gameObject().activeSelf();
  };
  EXPECT_TRUE(capShown(*h.Tube(0)->Liquids()[0]));
  const auto& four = h.Tube(1)->Liquids();
  EXPECT_TRUE(capShown(*four[0]));
  for (size_t i = 1; i < four.size(); ++i) EXPECT_FALSE(capShown(*four[i])) << i;
  // Each layer's base sits at 0.94 of the heights below it.
  float unit = four[0]->_unitSize;
  float y0 = h.Tube(1)->transform().InverseTransformPoint(four[0]->transform().position()).y;
  float y2 = h.Tube(1)->transform().InverseTransformPoint(four[2]->transform().position()).y;
  EXPECT_NEAR(y2 - y0, 0.94f * 2 * unit, 1e-4f);
}

TEST(Board, TwoRowsFromSevenTubesAndAtLeastFourStepsWide) {
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(1, {{0}, {1}, {2}, {3}, {4}, {5}, {}}));
  auto& b = *h.Board();
  float width = 0;
  auto seven = b.PositionsForHolders(7, width);
  EXPECT_FLOAT_EQ(width, 5 * b._minXDistanceBetweenHolders);
  int top = 0;
  for (const auto& p : seven) top += p.y > seven.back().y;
  EXPECT_EQ(top, 4);
  auto two = b.PositionsForHolders(2, width);
  EXPECT_FLOAT_EQ(width, 4 * b._minXDistanceBetweenHolders);
  EXPECT_FLOAT_EQ(two[0].y, b.transform().position().y - 1);
  // The camera shows exactly that width.
  EXPECT_NEAR(b._camera->orthographicSize * 2 * b._camera->aspect(),
              5 * b._minXDistanceBetweenHolders, 1e-3f);
}

TEST(Board, TubesFitTallScreensBelowTheBarsAndAboveTheButtons) {
  // 9:16 and 9:20 screens, one row of six and two rows of seven.
  for (int height : {1920, 2400}) {
    for (int count : {4, 6, 7, 14}) {
      ColorSortHarness h;
      h.Boot(false);
      h.harness().engine().screen().width = 1080;
      h.harness().engine().screen().height = height;
      std::vector<std::vector<int>> columns(static_cast<size_t>(count));
      columns[0] = {0, 0, 0, 0};
      h.Play(MakeLevel(1, columns));
      auto& cam = *h.Board()->_camera;
      for (int i = 0; i < count; ++i) {
        const auto& t = h.Tube(i)->transform();
        // The lifted glass top, and the glass bottom, in the camera's view.
        Vector3 top =
            cam.WorldToViewportPoint(t.TransformPoint({0, 4.3f, 0}) + Vector3{0, 0.5f, 0});
        Vector3 bottom = cam.WorldToViewportPoint(t.TransformPoint({0, -0.1f, 0}));
        Vector3 left = cam.WorldToViewportPoint(t.TransformPoint({-0.6f, 0, 0}));
        Vector3 right = cam.WorldToViewportPoint(t.TransformPoint({0.6f, 0, 0}));
        SCOPED_TRACE(::testing::Message() << height << " high, " << count << " tubes, tube " << i);
        EXPECT_LT(top.y, 0.81f);     // the game bar (8%), the level and the hint stay clear
        EXPECT_GT(bottom.y, 0.13f);  // so do the buttons
        EXPECT_GT(left.x, 0.0f);
        EXPECT_LT(right.x, 1.0f);
      }
    }
  }
}

TEST(Board, TapRulesLiftLowerAndPassTheSelection) {
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(1, {{0, 0, 1}, {2, 2}, {}, {0, 0, 0, 0}}));
  HolderColorSort* a = h.Tube(0);
  const float rest = a->transform().position().y;

  h.TapTube(2);  // empty, nothing lifted: ignored
  h.Advance(0.3);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(h.Tube(i)->IsPending);

  h.TapTube(0);
  h.Advance(0.3);
  EXPECT_TRUE(a->IsPending);
  EXPECT_TRUE(a->IsFront());
  EXPECT_NEAR(a->transform().position().y, rest + 0.5f, 1e-3f);

  h.TapTube(0);  // the lifted tube again: lowered
  h.Advance(0.3);
  EXPECT_FALSE(a->IsPending);
  EXPECT_NEAR(a->transform().position().y, rest, 1e-3f);

  // A pour that is not allowed (another colour; a full tube of the colour)
  // lowers the lifted tube and lifts the tapped one.
  for (int target : {1, 3}) {
    h.TapTube(0);
    h.Advance(0.3);
    h.TapTube(target);
    h.Advance(0.3);
    EXPECT_FALSE(h.Board()->IsTransfer) << target;
    EXPECT_FALSE(a->IsPending) << target;
    EXPECT_TRUE(h.Tube(target)->IsPending) << target;
    h.TapTube(target);
    h.Advance(0.3);
  }
  EXPECT_EQ(Layers(*a), (Pairs{{0, 2}, {1, 1}}));
}

// Each case pours tube 0 into tube 1.
struct PourCase {
  const char* name;
  std::vector<int> from, to;
  Pairs fromAfter, toAfter;
};

void PrintTo(const PourCase& c, std::ostream* os) { *os << c.name; }

class PourTest : public ::testing::TestWithParam<PourCase> {};

TEST_P(PourTest, MovesAsMuchOfTheTopRunAsFits) {
  const PourCase& c = GetParam();
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(1, {c.from, c.to, {7, 8}}));  // a third tube that keeps the board unsorted
  HolderColorSort* src = h.Tube(0);
  const engine::Vector3 home = src->transform().position();
  h.Pour(0, 1);
  EXPECT_EQ(Layers(*src), c.fromAfter);
  EXPECT_EQ(Layers(*h.Tube(1)), c.toAfter);
  // The tube is back in its place, upright, drawn among the others.
  EXPECT_NEAR(engine::Vector3::Distance(src->transform().position(), home), 0, 1e-3f);
  EXPECT_NEAR(src->transform().rotation().w, 1, 1e-4f);
  EXPECT_FALSE(src->IsFront());
  EXPECT_FALSE(src->IsPending);
  EXPECT_FALSE(src->_liquidLine->gameObject().activeSelf());
  // A tube that received its first layer shows it with the bottom cap.
  if (c.to.empty()) {
    EXPECT_TRUE(h.Tube(1)->Liquids()[0]->IsBottomLiquid());
  }

  // Undo takes exactly this pour back: the layers, their caps and their places.
  ASSERT_TRUE(h.Board()->HaveUndo());
  h.Board()->OnClickUndo();
  h.Frames(1);
  EXPECT_FALSE(h.Board()->HaveUndo());
  for (int i : {0, 1}) {
    const HolderColorSort& tube = *h.Tube(i);
    Pairs loaded;
    for (const auto& d : GameColorSort::GetLiquidDatas({i == 0 ? c.from : c.to}))
      loaded.push_back({d.groupId, d.value});
    EXPECT_EQ(Layers(tube), loaded) << "tube " << i;
    for (size_t k = 0; k < tube.Liquids().size(); ++k) {
      EXPECT_EQ(tube.Liquids()[k]->IsBottomLiquid(), k == 0) << "tube " << i << " layer " << k;
      if (k > 0) {
        EXPECT_GT(tube.Liquids()[k]->transform().position().y,
                  tube.Liquids()[k - 1]->transform().position().y);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Board, PourTest,
    ::testing::Values(
        PourCase{"ThreeOntoTwoMovesTwo", {1, 0, 0, 0}, {0, 0}, {{1, 1}, {0, 1}}, {{0, 4}}},
        PourCase{"WholeRunWhenItFits", {3, 2, 2, 2}, {2}, {{3, 1}}, {{2, 4}}},
        PourCase{"IntoAnEmptyTube", {1, 1, 0, 0}, {}, {{1, 2}}, {{0, 2}}},
        PourCase{"LastLayerLeavesTheTubeEmpty", {5, 5}, {5}, {}, {{5, 3}}},
        PourCase{"OneUnitOfRoom", {0, 2, 2, 2}, {1, 1, 2}, {{0, 1}, {2, 2}}, {{1, 2}, {2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, TheStreamSoundsLouderForMoreLiquid) {
  for (auto [units, volume] : {std::pair{1, 0.2f}, std::pair{4, 0.8f}}) {
    ColorSortHarness h;
    h.Boot(false);
    h.Play(MakeLevel(1, {std::vector<int>(static_cast<size_t>(units), 3), {}}));
    h.TapTube(0);
    h.Advance(0.3);
    h.TapTube(1);
    // Half way: the liquid runs.
    ASSERT_TRUE(h.RunUntil([&] { return h.Tube(0)->_liquidLine->gameObject().activeSelf(); }, 3));
    EXPECT_FLOAT_EQ(h.Tube(0)->_audio->volume(), volume) << units;
    EXPECT_TRUE(h.Tube(0)->_audio->isPlaying());
  }
}

TEST(Board, TapsDuringAPourAreLostNotQueued) {
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(1, {{0, 0}, {0}, {1, 2}, {}}));
  h.TapTube(0);
  h.Advance(0.3);
  h.TapTube(1);
  ASSERT_TRUE(h.Board()->IsTransfer);
  // Taps on every tube while the liquid flies: none lifts or pours.
  h.Advance(0.4);
  for (int i : {2, 3, 1, 0}) {
    h.TapTube(i);
    h.Frames(2);
    EXPECT_TRUE(h.Board()->IsTransfer);
  }
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(h.Tube(i)->IsPending) << i;
  ASSERT_TRUE(h.RunUntil([&] { return !h.Board()->IsTransfer; }, 5));
  h.Advance(0.5);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(h.Tube(i)->IsPending) << i;
  EXPECT_EQ(Layers(*h.Tube(0)), Pairs{});
  EXPECT_EQ(Layers(*h.Tube(1)), (Pairs{{0, 3}}));
  EXPECT_EQ(Layers(*h.Tube(2)), (Pairs{{1, 1}, {2, 1}}));
  // Once the pour is over, taps work again.
  h.TapTube(2);
  h.Advance(0.3);
  EXPECT_TRUE(h.Tube(2)->IsPending);
}

TEST(Board, AWinRaisesTheEventOnceAndStoresProgress) {
  ColorSortHarness h;
  h.Boot(false);
  shell::DataController::SetLevelColorSortNormal(3);
  engine::Prefs::SetInt("Normal_Level_Complete", 2);
  WinCounter wins;
  int& raised = wins.count;
  // Two pours win: the first leaves the board unsorted.
  h.Play(MakeLevel(3, {{4, 4, 6}, {6, 6, 6}, {4, 4}, {}}), 1);
  h.Pour(0, 1);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Playing);
  h.TapTube(2);
  h.Advance(0.3);
  h.TapTube(0);
  // The win comes as the liquid settles, while the tube still tilts back.
  ASSERT_TRUE(h.RunUntil([&] { return raised > 0; }, 5));
  EXPECT_TRUE(h.Board()->IsTransfer);
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Over);
  ASSERT_TRUE(h.RunUntil([&] { return !h.Board()->IsTransfer; }, 5));
  EXPECT_EQ(h.Tube(2)->transform().position().x, h.Tube(2)->OriginalPoint.x);

  // No second win on this board, by the test or by taps.
  h.Board()->CheckAndGameOver();
  h.Board()->OverTheGame();
  h.TapTube(1);
  h.Advance(0.3);
  EXPECT_FALSE(h.Tube(1)->IsPending);
  EXPECT_EQ(raised, 1);

  EXPECT_EQ(engine::Prefs::GetInt("Normal_Level_Complete", 0), 3);
  EXPECT_EQ(shell::DataController::LevelColorSortNormal(), 4);
  auto texts = h.shell().analytics().Texts();
  EXPECT_EQ(
      std::count(texts.begin(), texts.end(), "progression Complete _Game_ColorSorting_Normal_L3"),
      1)
      << ::testing::PrintToString(texts);
}

TEST(Board, ExpertWinsCountOnTheExpertCounter) {
  ColorSortHarness h;
  h.Boot(false);
  shell::DataController::SetLevelColorSortExpert(1);
  h.Play(MakeLevel(1, {{9, 9}, {9, 9}}), 3);
  h.Pour(0, 1);
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Over);
  EXPECT_EQ(shell::DataController::LevelColorSortExpert(), 2);
  // A counter at the int maximum (hand-edited data) stays there on the next win.
  shell::DataController::SetLevelColorSortExpert(std::numeric_limits<int>::max());
  h.Play(MakeLevel(1, {{9, 9}, {9, 9}}), 3);
  h.Pour(0, 1);
  EXPECT_EQ(shell::DataController::LevelColorSortExpert(), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::Prefs::GetInt("3_Level_Complete", 0), 1);
  auto texts = h.shell().analytics().Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "progression Complete _Game_ColorSorting_3_L1"),
            texts.end());
}

// Every pour is recorded; undo takes pours back last first, is refused while a pour runs and
// does nothing once the level is won.
TEST(Board, UndoTakesPoursBackLastFirst) {
  ColorSortHarness h;
  h.Boot(false);
  h.Play(MakeLevel(1, {{0, 1}, {1}, {0}, {}}));
  EXPECT_FALSE(h.Board()->HaveUndo());
  h.Board()->OnClickUndo();  // nothing to undo
  EXPECT_EQ(Layers(*h.Tube(0)), (Pairs{{0, 1}, {1, 1}}));
  // Undo during a pour is refused; the pour is recorded.
  h.TapTube(0);
  h.Advance(0.3);
  h.TapTube(1);
  ASSERT_TRUE(h.Board()->IsTransfer);
  h.Board()->OnClickUndo();
  ASSERT_TRUE(h.RunUntil([&] { return !h.Board()->IsTransfer; }, 5));
  EXPECT_EQ(Layers(*h.Tube(0)), (Pairs{{0, 1}}));
  EXPECT_EQ(Layers(*h.Tube(1)), (Pairs{{1, 2}}));
  EXPECT_TRUE(h.Board()->HaveUndo());
  h.Pour(0, 3);
  EXPECT_EQ(Layers(*h.Tube(0)), Pairs{});
  EXPECT_EQ(Layers(*h.Tube(3)), (Pairs{{0, 1}}));
  // With a tube lifted, undo lowers it first; the pours go back last first.
  h.TapTube(2);
  h.Advance(0.3);
  ASSERT_TRUE(h.Tube(2)->IsPending);
  h.Board()->OnClickUndo();
  h.Advance(0.3);
  EXPECT_FALSE(h.Tube(2)->IsPending);
  EXPECT_EQ(Layers(*h.Tube(0)), (Pairs{{0, 1}}));
  EXPECT_EQ(Layers(*h.Tube(3)), Pairs{});
  h.Board()->OnClickUndo();
  h.Board()->OnClickUndo();  // nothing left
  EXPECT_FALSE(h.Board()->HaveUndo());
  EXPECT_EQ(Layers(*h.Tube(0)), (Pairs{{0, 1}, {1, 1}}));
  EXPECT_EQ(Layers(*h.Tube(1)), (Pairs{{1, 1}}));
  EXPECT_EQ(Layers(*h.Tube(2)), (Pairs{{0, 1}}));

  // After the win, undo changes nothing.
  h.Pour(0, 1);
  h.Pour(0, 2);
  ASSERT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Over);
  ASSERT_TRUE(h.Board()->HaveUndo());
  h.Board()->OnClickUndo();
  EXPECT_EQ(Layers(*h.Tube(1)), (Pairs{{1, 2}}));
  EXPECT_EQ(Layers(*h.Tube(2)), (Pairs{{0, 2}}));
}

TEST(Board, WithoutAChosenLevelTheModesCurrentOneIsPlayed) {
  ColorSortHarness h;
  h.Boot(false);
  shell::DataController::SetLevelColorSortHard(2);
  engine::LogCapture logs;
  h.Play(GameColorSort::LevelColorSort{}, 2);
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::Playing);
  EXPECT_EQ(h.Board()->Level.no, 2);
  EXPECT_FALSE(h.Board()->Holders().empty());
  EXPECT_TRUE(logs.Contains("no level was chosen", engine::LogLevel::Warning));
}

TEST(Board, ACounterPastTheLastLevelLeavesTheBoardIdle) {
  ColorSortHarness h;
  h.Boot(false);
  shell::DataController::SetLevelColorSortHard(100000);
  engine::LogCapture logs;
  h.Play(GameColorSort::LevelColorSort{}, 2);
  EXPECT_EQ(h.Board()->CurrentState, LevelManagerColorSort::State::None);
  EXPECT_TRUE(h.Board()->Holders().empty());
  EXPECT_TRUE(logs.Contains("has no tubes", engine::LogLevel::Error));
}

}  // namespace
}  // namespace colorsort::test
