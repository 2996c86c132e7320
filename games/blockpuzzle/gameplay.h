#pragma once
// One game: the rules component on the gameplay screen, the score, the clock, the alert and
// rescue routine, the rescue offer and the game-over screen.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/board_model.h"
#include "games/blockpuzzle/countdown.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

enum class GameOverReason { OUT_OF_MOVES = 0, BOMB_COUNTER_ZERO = 1, TIME_OVER = 2 };
// "txt-out-moves", "txt-bomb-blast", "txt-time-over".
const char* ReasonTag(GameOverReason reason);

class TimerBlockPuzzle;

class GamePlayBlockPuzzle : public SingletonBlockPuzzle<GamePlayBlockPuzzle>,
                            public engine::IPointerDownHandler,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IPointerUpHandler {
 public:
  std::vector<engine::Ref<BlockPuzzle>> blockGrid;
  engine::Ref<ShapeInfoBlockPuzzle> currentShape;
  engine::Ref<BlockPuzzle> hittingBlock;
  std::vector<engine::Ref<BlockPuzzle>> highlightingBlocks;
  engine::AudioClipPtr blockPlaceSound, blockSelectSound, blockNotPlacedSound;
  engine::AudioClipPtr lineClear1, lineClear2, lineClear3, lineClear4;
  int MaxAllowedRescuePerGame = 1;
  int MaxAllowedVideoWatchRescue = 0;
  int TotalFreeRescueDone = 0;
  int TotalRescueDone = 0;
  int MoveCount = 0;
  engine::SpritePtr BombSprite;
  engine::Ref<TimerBlockPuzzle> timeSlider;
  bool isHelpOnScreen = false;
  // How far above the finger a held shape rides, in canvas units.
  float dragOffsetY = 0;

  // Touch handlers.
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  bool CanPlaceShape(BlockPuzzle* currentHittingBlock);
  void StopHighlighting();
  void SetHighLightImage();
  // Places the held shape on the highlighted cells; returns them.
  std::vector<engine::Ref<BlockPuzzle>> SetImageToPlacingBlocks();
  void CheckBoardStatus(const std::vector<engine::Ref<BlockPuzzle>>& placed);
  engine::Routine BreakAllCompletedLines(std::vector<std::vector<engine::Ref<BlockPuzzle>>> rows,
                                         std::vector<std::vector<engine::Ref<BlockPuzzle>>> columns,
                                         int placingShapeBlockCount);
  engine::Routine BreakThisLine(std::vector<engine::Ref<BlockPuzzle>> breakingLine);
  std::vector<engine::Ref<BlockPuzzle>> GetEntireRow(int rowID);
  std::vector<engine::Ref<BlockPuzzle>> GetEntireColumn(int columnID);
  std::vector<engine::Ref<BlockPuzzle>> GetEntireRowForRescue(int rowID);
  std::vector<engine::Ref<BlockPuzzle>> GetEntireColumnForRescue(int columnID);
  bool CheckShapeCanPlace(BlockPuzzle* placingBlock, ShapeInfoBlockPuzzle* placingBlockShape);
  bool CanExistingBlocksPlaced(const std::vector<ShapeInfoBlockPuzzle*>& OnBoardBlockShapes);

  void OnUnableToPlaceShape();
  void OnBombCounterOver();
  // The clock ran out: the time rescue is always offered.
  void OnTimeOver();
  void OnGameOver();
  void OnRescueDone(bool isFreeRescue);
  void ExecuteRescue();
  bool isFreeRescueAvailable() const;
  void OnRescueDiscarded() { OnGameOver(); }
  void UpdateBlockCount();
  void PlaceAtRandomPlace();
  bool CheckRowForBombPlace(int rowIndex);
  void PlaceBombAtRow(int rowIndex);

  // First-time help: the mode's help screen once ever, then the basic help until the player
  // first picks up a shape.
  void CheckForHelp();
  void ShowBasicHelp();
  void OnHelpPopupClosed();

  // The board as plain cell states, row-major.
  BoardModel Snapshot() const;
  BlockPuzzle* CellAt(int row, int column) const;
  int rows() const { return rows_; }
  // The board's size, set by the generator before it builds (and restores) the cells.
  void SetBoardSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }
  int columns() const { return columns_; }
  // Whether a loss is being handled (rescue offered or game over) or the game has ended.
  bool lossPending() const { return loss_pending_; }
  bool gameEnded() const { return game_ended_; }

  void Start() override;

 private:
  void ReportLoss(GameOverReason reason, bool limited);
  BlockPuzzle* CellUnder(engine::Vector3 world) const;
  void MoveHeldShape(const engine::PointerEventData& e, float lift);
  int rows_ = 0, columns_ = 0;
  bool loss_pending_ = false;
  bool game_ended_ = false;
};

class ScoreManagerBlockPuzzle : public SingletonBlockPuzzle<ScoreManagerBlockPuzzle> {
 public:
  engine::Ref<engine::Text> txtScore, txtAnimatedText, txtBestScore;
  engine::Ref<engine::GameObject> scoreAnimator;
  int Score = 0;
  int bestScore = 0;

  void AddScore(int scoreToAdd, bool doAnimate);
  int GetScore() const { return Score; }
  engine::Routine SetScore(int lastScore, int currentScore);

  void Start() override;
};

// The clock of the clock modes: at zero it stops and the game is over.
class TimerBlockPuzzle : public CountdownBlockPuzzle {
 public:
  void Start() override;

 protected:
  void OnRanOut() override;
};

class GamePlayUIBlockPuzzle : public SingletonBlockPuzzle<GamePlayUIBlockPuzzle> {
 public:
  engine::Ref<engine::GameObject> alertWindow;
  engine::Ref<engine::Text> txtAlertText;
  GameOverReason currentGameOverReson = GameOverReason::OUT_OF_MOVES;

  void OnPauseButtonPressed();
  void ShowAlert();
  void CloseAlert();
  void ShowRescue(GameOverReason reason);
  engine::Routine ShowRescueScreen(GameOverReason reason);

  void Start() override;
};

class RescueBlockPuzzle : public engine::Behaviour {
 public:
  static constexpr int kRescueCoinPrice = 200;
  engine::Ref<engine::Text> txtRescueReason;

  void OnRescueUsingWatchVideo();
  void RescueDoneUsingWatchVideo();
  void OnRescueUsingCoins();
  void OnCloseButtonPressed();
  void Instance_OnRewardedFinished(bool result);

  void OnEnable() override;
};

class GameOverBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txtScore, txtBestScore, txtCoinReward;

  void SetLevelScore(int score, int coinReward);
  void OnHomeButtonPressed();
  void OnReplayButtonPressed();
  void ShowInterstitial() {}
};

}  // namespace blockpuzzle
