#include <gtest/gtest.h>

#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

class RulesTest : public TilewickTest {
 protected:
  GamePlayBlockPuzzle& Game() { return *GamePlayBlockPuzzle::Instance(); }
  BlockShapeSpawner& Spawner() { return *BlockShapeSpawner::Instance(); }
  void FillAll() {
    for (auto& cell : Game().blockGrid) cell->SetBlockImage(nullptr, 0);
  }
  int Coins() { return CurrencyManagerBlockPuzzle::Instance()->GetCoinBalance(); }
};

TEST_F(RulesTest, AGameBuildsItsBoardAndOffersThreeShapes) {
  Boot();
  StartGame("btn-classic");
  EXPECT_EQ(Game().blockGrid.size(), 64u);
  EXPECT_EQ(Game().blockGrid[11]->gameObject().name(), "Block-1-3");
  auto* generator = GameBoardGeneratorBlockPuzzle::Instance();
  EXPECT_EQ(generator->startPosx, -((7 * (110 + 6)) / 2));
  for (auto& c : Spawner().ShapeContainers) EXPECT_TRUE(BlockShapeSpawner::ShapeIn(c.get()));
}

TEST_F(RulesTest, DraggingAShapeOntoTheBoardPlacesItAndScores) {
  Boot();
  StartGame("btn-classic");
  h.Advance(0.3);  // the shapes have slid into their containers
  ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[0].get());
  ASSERT_TRUE(shape);
  int cells = static_cast<int>(shape->Layout().ShapeBlocks.size());
  engine::Ref<engine::GameObject> shape_go(&shape->gameObject());

  // Press on the shape, then move so that its anchor rides over cell (3, 3).
  engine::Vector3 at = shape->transform().position();
  h.PointerDown({at.x, at.y});
  h.Frame();
  ASSERT_EQ(Game().currentShape.get(), shape);
  engine::Vector3 anchor = shape->firstBlock.block->position();
  engine::Vector3 centre = shape->transform().position();
  engine::Vector3 target = Game().CellAt(3, 3)->transform().position();
  engine::Vector2 finger{target.x - (anchor.x - centre.x),
                         target.y - (anchor.y - centre.y) - Game().dragOffsetY};
  h.PointerMove({at.x + 40, at.y + 40});
  h.Frame();
  h.PointerMove(finger);
  h.Frame();
  EXPECT_EQ(static_cast<int>(Game().highlightingBlocks.size()), cells);
  h.PointerUp(finger);
  h.Frame();
  EXPECT_FALSE(shape_go);
  EXPECT_EQ(Game().MoveCount, 1);
  EXPECT_TRUE(Game().CellAt(3, 3)->isFilled);
  h.Advance(0.5);
  EXPECT_EQ(ScoreManagerBlockPuzzle::Instance()->GetScore(), 10 * cells);
  // CLASSIC refills only when every container is empty: the others closed up to the front.
  EXPECT_TRUE(BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[0].get()));
  EXPECT_TRUE(BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[1].get()));
  EXPECT_FALSE(BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[2].get()));
}

// A flick as a window delivers it: several pointer events in one frame, and the hand still
// moving when the button comes up. The shape is taken where the press was and tested where
// it was let go.
TEST_F(RulesTest, AFlickIsPlacedWhereThePointerWasLetGo) {
  for (bool press_moves_on : {false, true}) {
    SCOPED_TRACE(press_moves_on ? "moving on from the press" : "still at the press");
    Boot();
    StartGame("btn-classic");
    h.Advance(0.3);
    ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[0].get());
    ASSERT_TRUE(shape);
    engine::Vector3 at = shape->transform().position();
    engine::Vector2 finger = FingerToPlace(*shape, 3, 3);
    auto& in = h.engine().inputInjector();
    in.MouseMove({at.x, at.y});
    in.MouseButton(0, true);
    if (press_moves_on) in.MouseMove({at.x + 30, at.y + 60});
    h.Frame();
    ASSERT_EQ(Game().currentShape.get(), shape);
    in.MouseMove(finger);
    in.MouseButton(0, false);
    in.MouseMove({finger.x, 1});  // off the board, after the release
    h.Frame();
    EXPECT_EQ(Game().MoveCount, 1);
    EXPECT_TRUE(Game().CellAt(3, 3)->isFilled);
    h.Restart();
  }
}

TEST_F(RulesTest, ADropOffTheBoardReturnsTheShape) {
  Boot();
  StartGame("btn-classic");
  h.Advance(0.3);
  ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[1].get());
  ASSERT_TRUE(shape);
  engine::Vector3 at = shape->transform().position();
  h.PointerDown({at.x, at.y});
  h.Frame();
  h.PointerMove({at.x + 30, at.y - 50});
  h.Frame();
  h.PointerUp({at.x + 30, at.y - 50});
  h.Frame();
  h.Advance(0.6);
  EXPECT_EQ(BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[1].get()), shape);
  EXPECT_NEAR(shape->transform().localScale().x, 0.6f, 1e-4);
  EXPECT_EQ(Game().MoveCount, 0);
}

TEST_F(RulesTest, ABoardWhereNoShapeFitsEndsTheGameOnce) {
  Boot();
  StartGame("btn-classic");
  Game().MaxAllowedRescuePerGame = 0;
  int coins = Coins();
  FillAll();
  // The fit test finds the dead end twice (two refills in a row): one game over.
  Spawner().CheckOnBoardShapeStatus();
  Spawner().CheckOnBoardShapeStatus();
  h.Frame();
  EXPECT_FALSE(Stack().gamePlayScreen);
  EXPECT_EQ(Stack().Peek(), "GameOver");
  EXPECT_EQ(Coins(), coins + 10);
  EXPECT_TRUE(engine::Prefs::HasKey("BestScore_CLASSIC"));
}

TEST_F(RulesTest, ABoardWhereAShapeFitsGoesOn) {
  Boot();
  StartGame("btn-classic");
  Game().MaxAllowedRescuePerGame = 0;
  FillAll();
  // Free exactly the cells the first offered shape needs, nothing else.
  ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[0].get());
  ASSERT_TRUE(shape);
  for (const ShapeBlock& b : shape->Layout().ShapeBlocks) {
    BlockPuzzle* cell = Game().CellAt(2 + b.rowID, 2 + b.columnID);
    cell->isFilled = false;
    cell->blockID = -1;
  }
  Spawner().CheckOnBoardShapeStatus();
  h.Advance(2.5);
  EXPECT_TRUE(Stack().gamePlayScreen);
  EXPECT_FALSE(Game().lossPending());
  EXPECT_EQ(Stack().Peek(), "GamePlay");
}

TEST_F(RulesTest, OutOfMovesOffersTheRescueUpToTheLimit) {
  Boot();
  StartGame("btn-classic");
  ASSERT_EQ(Game().MaxAllowedRescuePerGame, 1);
  FillAll();
  Spawner().CheckOnBoardShapeStatus();
  Spawner().CheckOnBoardShapeStatus();
  h.Advance(2.1);  // the alert, then the offer
  EXPECT_EQ(Stack().Peek(), "Rescue");
  CurrencyManagerBlockPuzzle::Instance()->AddCoinBalance(100);
  Press("btn-rescue-coins");
  EXPECT_EQ(Coins(), 0);
  h.Advance(1.0);  // the rescue clears rows and columns 2 to 4
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Game().CellAt(3, i)->isFilled) << i;
  EXPECT_EQ(ScoreManagerBlockPuzzle::Instance()->GetScore(), 1800);
  EXPECT_EQ(Game().TotalRescueDone, 1);

  // The next dead end, past the limit, ends the game.
  FillAll();
  Spawner().CheckOnBoardShapeStatus();
  h.Frame();
  EXPECT_EQ(Stack().Peek(), "GameOver");
}

TEST_F(RulesTest, TwoBombsReachingZeroTogetherEndTheGameOnce) {
  Boot();
  StartGame("btn-blast");
  Game().MaxAllowedRescuePerGame = 0;
  int coins = Coins();
  Game().CellAt(0, 0)->ConvertToBomb(1);
  Game().CellAt(5, 5)->ConvertToBomb(1);
  Game().CellAt(6, 6)->ConvertToBomb(4);
  Game().UpdateBlockCount();
  h.Frame();
  EXPECT_EQ(Stack().Peek(), "GameOver");
  EXPECT_EQ(Coins(), coins + 10);
}

TEST_F(RulesTest, BombsCountDownAfterEveryMoveAndDropOnSchedule) {
  Boot();
  StartGame("btn-blast");
  BlockPuzzle* bomb = Game().CellAt(2, 2);
  bomb->ConvertToBomb(kBombStartCounter);
  EXPECT_EQ(bomb->txtCounter->text, "9");
  Game().CellAt(4, 0)->SetBlockImage(nullptr, 1);  // a row that can take a bomb
  Game().MoveCount = 5;
  Game().UpdateBlockCount();
  EXPECT_EQ(bomb->bombCounter, 8);
  EXPECT_EQ(Game().Snapshot().Bombs().size(), 2u);  // move 5 drops one
  Game().MoveCount = 6;
  Game().UpdateBlockCount();
  EXPECT_EQ(Game().Snapshot().Bombs().size(), 2u);
}

TEST_F(RulesTest, TheClockRunsDownInTimedAndEachClearedLineAddsFiveSeconds) {
  Boot();
  StartGame("btn-timed");
  TimerBlockPuzzle& clock = *Game().timeSlider;
  float start = clock.timeRemaining;
  h.Advance(1.0);
  EXPECT_NEAR(clock.timeRemaining, start - 1.0f, 0.11f);

  // A full row cleared by a move adds 5 s (never above the maximum).
  for (int c = 0; c < 7; ++c) Game().CellAt(0, c)->SetBlockImage(nullptr, 0);
  clock.SetTime(20);
  BlockPuzzle* last = Game().CellAt(0, 7);
  last->SetBlockImage(nullptr, 0);
  Game().CheckBoardStatus({engine::Ref<BlockPuzzle>(last)});
  h.Advance(0.2);  // the column pass of the clear starts 0.1 s after the rows
  EXPECT_NEAR(clock.timeRemaining, 25.0f - 0.2f, 0.15f);
  EXPECT_EQ(ScoreManagerBlockPuzzle::Instance()->GetScore(), 110);

  // Run out: the rescue is offered once, with the clock stopped.
  clock.SetTime(0.3f);
  h.Advance(0.5);
  EXPECT_FALSE(clock.isTicking());
  EXPECT_TRUE(Game().lossPending());
  h.Advance(2.1);
  EXPECT_EQ(Stack().Peek(), "Rescue");
  EXPECT_EQ(GamePlayUIBlockPuzzle::Instance()->currentGameOverReson, GameOverReason::TIME_OVER);
  // The time rescue adds 30 s and the clock runs again.
  CurrencyManagerBlockPuzzle::Instance()->AddCoinBalance(200);
  Press("btn-rescue-coins");
  h.Advance(0.6);
  EXPECT_TRUE(clock.isTicking());
  EXPECT_NEAR(clock.timeRemaining, 30.0f, 0.6f);
}

}  // namespace
}  // namespace blockpuzzle::testing
