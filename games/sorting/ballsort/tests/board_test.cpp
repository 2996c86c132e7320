// The ball-sort board driven through the engine harness: taps at screen
// points, frames stepped one by one.
#include "games/sorting/ballsort/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "games/sorting/ballsort/content/ballsort_look.h"
#include "games/sorting/ballsort/content/ballsort_scenes.h"
#include "games/sorting/ballsort/game_manager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::testing::Harness;
using Game::Holder;
using Game::LevelManager;
using Stacks = std::vector<std::vector<int>>;

Game::Level MakeLevel(int no, const Stacks& stacks) {
  Game::Level level;
  level.no = no;
  for (const auto& s : stacks) level.map.push_back({s});
  return level;
}

class Board : public ::testing::Test {
 protected:
  ~Board() override { LevelManager::LevelCompleted.RemoveAllListeners(); }

  // Builds a play board for `level` of `mode` in a scene of its own.
  LevelManager& Build(const Game::Level& level, Game::GameMode mode = Game::GameMode::Easy) {
    MyGame::GameManager::LoadGameData = {mode, level};
    engine::Scene& scene = h.engine().CreateScene("BallSortMain");
    h.engine().SetActiveScene(&scene);
    engine::Engine::BuildScope scope(h.engine());
    auto& cam_go = scene.Create("Main Camera");
    cam_go.SetTag("MainCamera");
    cam_go.transform().SetPosition({0, 0, -10});
    auto& cam = cam_go.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam_go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    auto& go = scene.Create("LevelManager");
    go.transform().SetPosition({0, ballsort::content::kBoardY, 0});
    auto& board = go.AddComponent<LevelManager>();
    board._minXDistanceBetweenHolders = ballsort::content::kHolderSpacing;
    board._camera = &cam;
    board._holderPrefab = ballsort::content::HolderTemplate();
    board._ballPrefab = ballsort::content::BallTemplate();
    board._tutorialMap = ballsort::content::TutorialMap();
    board_ = &board;
    return board;
  }

  Holder& Tube(int i) { return *board_->holders().at(static_cast<size_t>(i)).get(); }

  // A tap in the middle of tube i, through the camera and the input system.
  void TapTube(int i) {
    Vector3 world = Tube(i).GetBallPosition(1);
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    h.Tap({screen.x, screen.y});
  }

  // The group ids of every tube, bottom first.
  Stacks Contents() {
    Stacks out;
    for (const auto& ref : board_->holders()) {
      std::vector<int> s;
      for (const auto& ball : ref->Balls()) s.push_back(ball->GroupId());
      out.push_back(s);
    }
    return out;
  }

  int Lifted() {
    for (size_t i = 0; i < board_->holders().size(); ++i)
      if (board_->holders()[i]->IsPending()) return static_cast<int>(i);
    return -1;
  }

  int CountCompletions() {
    completions_ = 0;
    LevelManager::LevelCompleted.AddListener([this] { ++completions_; });
    return 0;
  }

  Harness h;
  LevelManager* board_ = nullptr;
  int completions_ = 0;
};

// ---- layout ---------------------------------------------------------------------

struct LayoutCase {
  int tubes;
  int topRow;  // tubes standing in the upper row (all of them for one row)
  float minWidthSteps;
};

class BoardLayout : public Board, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BoardLayout, TubesStandInOneOrTwoCentredRowsAndTheViewIsAtLeastFourStepsWide) {
  const LayoutCase c = GetParam();
  Stacks stacks(static_cast<size_t>(c.tubes));
  LevelManager& board = Build(MakeLevel(1, stacks));
  const float d = ballsort::content::kHolderSpacing;
  float width = 0;
  std::vector<Vector2> points = board.PositionsForHolders(c.tubes, width);
  ASSERT_EQ(static_cast<int>(points.size()), c.tubes);
  EXPECT_GE(width, c.minWidthSteps * d - 1e-4f);
  // The camera shows exactly that width.
  auto* cam = engine::Camera::main();
  EXPECT_NEAR(cam->orthographicSize * 2 * 1080.f / 1920.f, width, 1e-3f);

  const float top_y = points.front().y;
  int top = 0;
  for (const Vector2& p : points) top += std::abs(p.y - top_y) < 1e-4f;
  EXPECT_EQ(top, c.topRow);
  // Each row is centred on the board and its tubes stand d apart, in column order.
  auto check_row = [&](int from, int n) {
    float sum = 0;
    for (int i = from; i < from + n; ++i) {
      sum += points[static_cast<size_t>(i)].x;
      if (i > from) {
        EXPECT_NEAR(points[static_cast<size_t>(i)].x - points[static_cast<size_t>(i - 1)].x, d,
                    1e-4f);
      }
    }
    EXPECT_NEAR(sum / n, 0.f, 1e-4f);
  };
  check_row(0, c.topRow);
  if (c.topRow < c.tubes) {
    check_row(c.topRow, c.tubes - c.topRow);
    EXPECT_GT(points.front().y, points.back().y);
  } else {
    EXPECT_NEAR(top_y, ballsort::content::kBoardY - 1, 1e-4f);
  }
  // The tubes made for the level stand on those points.
  for (int i = 0; i < c.tubes; ++i) {
    Vector3 at = Tube(i).transform().position();
    EXPECT_NEAR(at.x, points[static_cast<size_t>(i)].x, 1e-4f);
    EXPECT_NEAR(at.y, points[static_cast<size_t>(i)].y, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, BoardLayout,
                         ::testing::Values(LayoutCase{2, 2, 4}, LayoutCase{4, 4, 4},
                                           LayoutCase{6, 6, 6}, LayoutCase{7, 4, 5},
                                           LayoutCase{11, 6, 7}, LayoutCase{14, 7, 8}));

struct ScreenCase {
  int width, height, tubes;
};

class BoardFits : public Board, public ::testing::WithParamInterface<ScreenCase> {};

// Every tube and every lifted ball stays inside the view, below the top 8%
// and the level plate (15% in all) and above the bar's buttons (11%).
TEST_P(BoardFits, TubesAndLiftedBallsStayClearOfTheBars) {
  const ScreenCase c = GetParam();
  h.engine().screen().width = c.width;
  h.engine().screen().height = c.height;
  Build(MakeLevel(1, Stacks(static_cast<size_t>(c.tubes), std::vector<int>{1, 2, 3, 4})));
  auto* cam = engine::Camera::main();
  const float r = ballsort::content::kBallRadius;
  for (int i = 0; i < c.tubes; ++i) {
    Holder& tube = Tube(i);
    Vector3 hover = cam->WorldToViewportPoint(tube.PendingPoint() + Vector3{0, r, 0});
    Vector3 bottom = cam->WorldToViewportPoint(tube.transform().position() +
                                               Vector3{0, ballsort::content::kTubeBottom, 0});
    Vector3 side = cam->WorldToViewportPoint(tube.transform().position() +
                                             Vector3{ballsort::content::kTubeWidth / 2, 0, 0});
    EXPECT_LE(hover.y, 0.85f) << "tube " << i;
    EXPECT_GE(bottom.y, 0.11f) << "tube " << i;
    EXPECT_LE(side.x, 1.f) << "tube " << i;
    EXPECT_GE(side.x, 0.f) << "tube " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardFits,
                         ::testing::Values(ScreenCase{1080, 1920, 4}, ScreenCase{1080, 1920, 6},
                                           ScreenCase{1080, 1920, 8}, ScreenCase{1080, 1920, 11},
                                           ScreenCase{1080, 1920, 14}, ScreenCase{1080, 2400, 4},
                                           ScreenCase{1080, 2400, 6}, ScreenCase{1080, 2400, 8},
                                           ScreenCase{1080, 2400, 11}, ScreenCase{1080, 2400, 14}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_" +
                                  std::to_string(info.param.tubes) + "Tubes";
                         });

TEST_F(Board, BallsStandInTheirSlotsBottomFirstWithTheirGroupsLook) {
  Build(MakeLevel(3, {{4, 5, 11}, {}}));
  const Holder& tube = Tube(0);
  ASSERT_EQ(tube.Balls().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Vector3 at = tube.Balls()[static_cast<size_t>(i)]->transform().position();
    Vector3 slot = tube.GetBallPosition(i);
    EXPECT_NEAR(at.x, slot.x, 1e-5f);
    EXPECT_NEAR(at.y, slot.y, 1e-5f);
  }
  Game::Ball* top = tube.TopBall();
  EXPECT_EQ(top->GroupId(), 11);
  EXPECT_EQ(top->_renderer->sprite(), ballsort::content::BallSprites()[11]);
  EXPECT_EQ(top->_markRenderer->sprite(), ballsort::content::MarkSprites()[11]);
}

TEST_F(Board, AGroupWithoutAPictureKeepsTheTemplatesLookAndWarns) {
  Build(MakeLevel(1, {{0}, {}}));
  Game::Ball* ball = Tube(0).TopBall();
  engine::SpritePtr before = ball->_renderer->sprite();
  engine::LogCapture log;
  ball->SetGroupId(12);
  EXPECT_TRUE(log.Contains("No Color Found for Id", engine::LogLevel::Warning));
  EXPECT_EQ(ball->GroupId(), 12);
  EXPECT_EQ(ball->_renderer->sprite(), before);
}

// ---- taps -----------------------------------------------------------------------

TEST_F(Board, TapsLiftLowerPassTheSelectionAndMoveByTheRules) {
  // 0: [0 1]  1: [1]  2: [1 1 1 1] (full)  3: []  4: [0]
  Build(MakeLevel(1, {{0, 1}, {1}, {1, 1, 1, 1}, {}, {0}}));
  TapTube(3);
  EXPECT_EQ(Lifted(), -1) << "an empty tube with nothing lifted";
  h.Tap({5, 5});  // empty space
  EXPECT_EQ(Lifted(), -1);

  TapTube(0);
  EXPECT_EQ(Lifted(), 0);
  TapTube(0);
  EXPECT_EQ(Lifted(), -1) << "the lifted tube tapped again lowers its ball";
  TapTube(0);
  EXPECT_EQ(Lifted(), 0);

  TapTube(4);  // top 0 under a lifted 1: another group
  EXPECT_EQ(Lifted(), 4) << "the selection passes to the tapped tube";
  EXPECT_FALSE(board_->HaveUndo());

  TapTube(1);  // lifted 0 onto a 1
  EXPECT_EQ(Lifted(), 1);
  TapTube(2);  // lifted 1 onto a full tube of 1s
  EXPECT_EQ(Lifted(), 2) << "a full tube of the same group takes no ball";
  EXPECT_EQ(Contents(), (Stacks{{0, 1}, {1}, {1, 1, 1, 1}, {}, {0}}));

  TapTube(1);  // lifted 1 (tube 2) onto tube 1's 1: allowed
  EXPECT_EQ(Contents(), (Stacks{{0, 1}, {1, 1}, {1, 1, 1}, {}, {0}}));
  EXPECT_EQ(Lifted(), -1);
  EXPECT_TRUE(board_->HaveUndo());

  TapTube(4);
  TapTube(3);  // onto an empty tube: always allowed
  EXPECT_EQ(Contents(), (Stacks{{0, 1}, {1, 1}, {1, 1, 1}, {0}, {}}));
}

TEST_F(Board, ALiftedBallHoversAboveItsTubeAndSettlesBackWhenLowered) {
  Build(MakeLevel(1, {{2, 3}, {}}));
  TapTube(0);
  h.Frames(30);
  Game::Ball* ball = Tube(0).TopBall();
  Vector3 hover = Tube(0).PendingPoint();
  EXPECT_NEAR(ball->transform().position().y, hover.y, 1e-5f);
  TapTube(0);
  h.Frames(30);
  EXPECT_NEAR(ball->transform().position().y, Tube(0).GetBallPosition(1).y, 1e-5f);
  EXPECT_FALSE(ball->isMoving());
}

TEST_F(Board, ATapDuringAFlightReplacesItAndTheBallEndsWhereTheLastTapSends) {
  // 0: [5 7]  1: [7]  2: []  3: [6 5]
  Build(MakeLevel(1, {{5, 7}, {7}, {}, {6, 5}}));
  TapTube(0);
  TapTube(1);  // the 7 flies from tube 0 to tube 1 ...
  Game::Ball* moved = Tube(1).TopBall();
  ASSERT_TRUE(moved->isMoving());
  TapTube(1);  // ... and is lifted again before it has landed
  EXPECT_TRUE(Tube(1).IsPending());
  EXPECT_EQ(Tube(1).PendingBall(), moved);
  TapTube(2);  // and sent on to the empty tube
  EXPECT_EQ(Contents(), (Stacks{{5}, {7}, {7}, {6, 5}}));
  h.Frames(60);
  EXPECT_FALSE(moved->isMoving());
  Vector3 slot = Tube(2).GetBallPosition(0);
  EXPECT_NEAR(moved->transform().position().x, slot.x, 1e-5f);
  EXPECT_NEAR(moved->transform().position().y, slot.y, 1e-5f);
  EXPECT_EQ(moved->transform().position().z, 0.f);
}

TEST_F(Board, AFlightEndsExactlyOnItsTargetInABoundedNumberOfFrames) {
  Build(MakeLevel(1, {{1}, {}}));
  TapTube(0);
  TapTube(1);
  Game::Ball* ball = Tube(1).TopBall();
  int frames = 0;
  while (ball->isMoving() && frames < 120) {
    h.Frame();
    ++frames;
  }
  EXPECT_LT(frames, 60);
  Vector3 slot = Tube(1).GetBallPosition(0);
  EXPECT_EQ(ball->transform().position().x, slot.x);
  EXPECT_EQ(ball->transform().position().y, slot.y);
}

TEST_F(Board, RemovingFromAnEmptyTubeIsRefusedWithAnError) {
  Build(MakeLevel(1, {{1}, {}}));
  engine::LogCapture log;
  EXPECT_EQ(Tube(1).RemoveTopBall(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// ---- undo -----------------------------------------------------------------------

TEST_F(Board, UndoTakesMovesBackInReverseOrderAndIsRefusedWithNothingToUndo) {
  const Stacks start{{0, 1, 2}, {2}, {}, {}, {5, 6}};
  Build(MakeLevel(1, start));
  board_->OnClickUndo();
  EXPECT_EQ(Contents(), start) << "nothing to undo";

  const int moves[3][2] = {{0, 1}, {0, 2}, {1, 3}};
  for (const auto& m : moves) {
    TapTube(m[0]);
    TapTube(m[1]);
  }
  ASSERT_EQ(Contents(), (Stacks{{0}, {2}, {1}, {2}, {5, 6}}));

  board_->OnClickUndo();
  EXPECT_EQ(Contents(), (Stacks{{0}, {2, 2}, {1}, {}, {5, 6}}));
  board_->OnClickUndo();
  EXPECT_EQ(Contents(), (Stacks{{0, 1}, {2, 2}, {}, {}, {5, 6}}));
  EXPECT_TRUE(board_->HaveUndo());
  board_->OnClickUndo();
  EXPECT_EQ(Contents(), start);
  EXPECT_FALSE(board_->HaveUndo());
  board_->OnClickUndo();
  EXPECT_EQ(Contents(), start);
  h.Frames(60);
  // The balls are back in their slots too.
  for (int t = 0; t < 5; ++t)
    for (size_t i = 0; i < Tube(t).Balls().size(); ++i)
      EXPECT_NEAR(Tube(t).Balls()[i]->transform().position().y,
                  Tube(t).GetBallPosition(static_cast<int>(i)).y, 1e-5f);
}

// ---- win ------------------------------------------------------------------------

TEST_F(Board, TheWinRaisesTheEventOnceStoresTheProgressAndEndsPlay) {
  engine::Prefs::SetInt("levelballsortnormal", 4);
  CountCompletions();
  // Two tubes of one group are not a win; the second move makes every group one tube.
  Build(MakeLevel(4, {{3, 3, 3}, {3}, {6, 6, 6}, {6}}), Game::GameMode::Normal);
  TapTube(1);
  TapTube(0);
  EXPECT_EQ(completions_, 0) << "two tubes of group 6 are not sorted";
  TapTube(3);
  TapTube(2);
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(board_->CurrentState(), LevelManager::State::Over);
  EXPECT_EQ(engine::Prefs::GetInt("Normal_Level_Complete", 0), 4);
  EXPECT_EQ(engine::Prefs::GetInt("levelballsortnormal", 0), 5);
  EXPECT_TRUE(engine::Prefs::HasKey(LevelManager::kTutorialKey));

  // Nothing more happens on this board: taps, undo and a second win test.
  Stacks done = Contents();
  TapTube(0);
  TapTube(1);
  board_->OnClickUndo();
  board_->OverTheGame();
  EXPECT_EQ(Contents(), done);
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(engine::Prefs::GetInt("levelballsortnormal", 0), 5);
}

TEST_F(Board, ABoardSortedWhenLoadedIsWonOnlyAfterAMove) {
  CountCompletions();
  Build(MakeLevel(2, {{1, 1}, {}, {2}}));
  h.Frames(3);
  EXPECT_EQ(completions_, 0);
  EXPECT_EQ(board_->CurrentState(), LevelManager::State::Playing);
  TapTube(0);
  TapTube(1);  // a 1 onto the empty tube: now two tubes of 1s
  EXPECT_EQ(completions_, 0);
  board_->OnClickUndo();  // the win test runs after an undo too
  EXPECT_EQ(completions_, 1);
}

TEST_F(Board, ReplayingAnEarlierLevelNeverLowersTheRecordOrTheCounter) {
  engine::Prefs::SetInt("Easy_Level_Complete", 9);
  engine::Prefs::SetInt("levelballsorteasy", 10);
  Build(MakeLevel(3, {{1, 1, 1}, {1}}));
  TapTube(1);
  TapTube(0);
  ASSERT_EQ(board_->CurrentState(), LevelManager::State::Over);
  EXPECT_EQ(engine::Prefs::GetInt("Easy_Level_Complete", 0), 9);
  EXPECT_EQ(engine::Prefs::GetInt("levelballsorteasy", 0), 10);
}

// ---- tutorial ---------------------------------------------------------------------

// The ten scripted taps of the tutorial level, by tube.
constexpr int kScript[10] = {0, 1, 0, 2, 3, 2, 0, 1, 0, 3};

std::vector<int> Marked(LevelManager& board) {
  std::vector<int> out;
  for (size_t i = 0; i < board.holders().size(); ++i)
    if (board.holders()[i]->HintMarker()->activeSelf()) out.push_back(static_cast<int>(i));
  return out;
}

TEST_F(Board, TheTutorialLevelGatesEveryTapAndMarksTheNextTubeUntilTheWin) {
  CountCompletions();
  Game::Level tutorial{1, ballsort::content::TutorialMap()};
  Build(tutorial);
  ASSERT_TRUE(board_->TutorialPending());
  EXPECT_EQ(Marked(*board_), (std::vector<int>{0}));
  // Next markers after each step, as the balls stand before the step's own move.
  const std::vector<std::vector<int>> markers = {{1}, {0}, {2}, {3}, {2}, {0}, {1}, {0}, {3}, {}};
  for (int step = 0; step < 10; ++step) {
    // Every other tube is ignored completely.
    for (int t = 0; t < 4; ++t) {
      if (t == kScript[step]) continue;
      int lifted = Lifted();
      TapTube(t);
      EXPECT_EQ(Lifted(), lifted) << "step " << step << " tube " << t;
      EXPECT_EQ(board_->TutorialIndex(), step);
    }
    TapTube(kScript[step]);
    EXPECT_EQ(board_->TutorialIndex(), step + 1);
    EXPECT_EQ(Marked(*board_), markers[static_cast<size_t>(step)]) << "after step " << step;
  }
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(engine::Prefs::GetInt(LevelManager::kTutorialKey, -1), 0);
}

// An undo in the tutorial takes it back to the step its move began at, with that step's tube
// marked, and the level can still be finished from there.
struct TutorialUndoCase {
  int tapsBefore;  // scripted taps made before the undo
  int backTo;      // the step the undo goes back to
  std::vector<int> marked;
};

class TutorialUndo : public Board, public ::testing::WithParamInterface<TutorialUndoCase> {};

TEST_P(TutorialUndo, GoesBackToTheStepItsMoveBeganAtAndTheLevelCanBeFinished) {
  const TutorialUndoCase& c = GetParam();
  CountCompletions();
  Build(Game::Level{1, ballsort::content::TutorialMap()});
  const Stacks loaded = Contents();
  for (int step = 0; step < c.tapsBefore; ++step) TapTube(kScript[step]);
  board_->OnClickUndo();
  h.Advance(0.5);
  EXPECT_EQ(board_->TutorialIndex(), c.backTo);
  EXPECT_EQ(Marked(*board_), c.marked);
  EXPECT_EQ(Lifted(), -1);
  if (c.backTo == 0) {
    EXPECT_EQ(Contents(), loaded);
  }
  for (int step = c.backTo; step < 10; ++step) {
    TapTube(kScript[step]);
    EXPECT_EQ(board_->TutorialIndex(), step + 1) << "step " << step;
  }
  EXPECT_EQ(completions_, 1);
}

// After the first move; and after three moves with the fourth move's ball lifted.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialUndo,
                         ::testing::Values(TutorialUndoCase{2, 0, {0}},
                                           TutorialUndoCase{7, 4, {3}}));

// true: the tutorial level once "BallSortTutorial" exists; false: another
// level of a new player (one ball of tube 3 swapped).
class TutorialOff : public Board, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialOff, NoTapIsGatedAndNoMarkerShows) {
  const bool key_stored = GetParam();
  if (key_stored) engine::Prefs::SetInt(LevelManager::kTutorialKey, 0);
  Game::Level level = key_stored ? Game::Level{1, ballsort::content::TutorialMap()}
                                 : MakeLevel(1, {{1, 0, 2, 0}, {0, 0}, {2, 2}, {1, 1, 2, 1}});
  Build(level);
  EXPECT_FALSE(board_->TutorialPending());
  EXPECT_TRUE(Marked(*board_).empty());
  TapTube(3);  // not the scripted first tube
  EXPECT_EQ(Lifted(), 3);
  TapTube(2);
  EXPECT_EQ(board_->TutorialIndex(), 0);
  EXPECT_TRUE(Marked(*board_).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialOff, ::testing::Bool());

}  // namespace
