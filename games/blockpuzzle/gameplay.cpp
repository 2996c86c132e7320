#include "games/blockpuzzle/gameplay.h"

#include <cmath>

#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "games/blockpuzzle/audio.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/data/number_format.h"
#include "games/blockpuzzle/help.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/progress.h"
#include "shell/room/room.h"

namespace blockpuzzle {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Tween;
using engine::Vector3;
using CellList = std::vector<Ref<BlockPuzzle>>;

namespace {

GameModeBlockPuzzle Mode() { return GameControllerBlockPuzzle::gameMode; }

void Play(const engine::AudioClipPtr& clip) {
  if (auto* audio = AudioManagerBlockPuzzle::Instance()) audio->PlaySound(clip);
}

}  // namespace

const char* ReasonTag(GameOverReason reason) {
  switch (reason) {
    case GameOverReason::OUT_OF_MOVES:
      return "txt-out-moves";
    case GameOverReason::BOMB_COUNTER_ZERO:
      return "txt-bomb-blast";
    case GameOverReason::TIME_OVER:
      return "txt-time-over";
  }
  return "";
}

// ---- Start ------------------------------------------------------------------------------

void GamePlayBlockPuzzle::Start() {
  if (auto* generator = GameBoardGeneratorBlockPuzzle::Instance()) {
    generator->GenerateBoard();
    SetBoardSize(generator->TotalRows, generator->TotalColumns);
  }
  highlightingBlocks.clear();
  if (timeSlider) timeSlider->gameObject().SetActive(HasClock(Mode()));
  Invoke(
      "CheckForHelp", [this] { CheckForHelp(); }, 0.5f);
}

// ---- Help ---------------------------------------------------------------------------------

void GamePlayBlockPuzzle::CheckForHelp() {
  const GameModeBlockPuzzle mode = Mode();
  if (mode == GameModeBlockPuzzle::TIMED || mode == GameModeBlockPuzzle::BLAST ||
      mode == GameModeBlockPuzzle::ADVANCE) {
    if (engine::Prefs::GetInt("isHelpShown_" + std::string(ModeName(mode)), 0) == 0) {
      auto* help = GetComponent<InGameHelpBlockPuzzle>();
      if (!help) help = &gameObject().AddComponent<InGameHelpBlockPuzzle>();
      help->StartHelp();
      return;
    }
  }
  ShowBasicHelp();
}

void GamePlayBlockPuzzle::ShowBasicHelp() {
  if (engine::Prefs::GetInt("isBasicHelpShown", 0) != 0) return;
  auto* help = GetComponent<InGameHelpBlockPuzzle>();
  if (!help) help = &gameObject().AddComponent<InGameHelpBlockPuzzle>();
  help->ShowBasicHelp();
}

void GamePlayBlockPuzzle::OnHelpPopupClosed() {
  if (Mode() == GameModeBlockPuzzle::TIMED && timeSlider) timeSlider->ResumeTimer();
  ShowBasicHelp();
}

BlockPuzzle* GamePlayBlockPuzzle::CellAt(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  size_t index = static_cast<size_t>(row * columns_ + column);
  return index < blockGrid.size() ? blockGrid[index].get() : nullptr;
}

BoardModel GamePlayBlockPuzzle::Snapshot() const {
  BoardModel board(rows_, columns_);
  for (int i = 0; i < board.size() && i < static_cast<int>(blockGrid.size()); ++i)
    if (BlockPuzzle* cell = blockGrid[i].get()) board.cell(i) = cell->state();
  return board;
}

// ---- Touch --------------------------------------------------------------------------------

void GamePlayBlockPuzzle::OnPointerDown(engine::PointerEventData& e) {
  if (currentShape) return;  // a second finger while a shape is held
  GameObject* hit = e.pointerCurrentRaycast.gameObject;
  ShapeInfoBlockPuzzle* shape = nullptr;
  auto* spawner = BlockShapeSpawner::Existing();
  for (Transform* t = hit ? &hit->transform() : nullptr; t && !shape; t = t->parent()) {
    shape = t->gameObject().GetComponent<ShapeInfoBlockPuzzle>();
    if (!shape && spawner) {
      // A press on a container's free area takes the shape it holds.
      for (const Ref<Transform>& c : spawner->ShapeContainers)
        if (c.get() == t) shape = BlockShapeSpawner::ShapeIn(t);
      if (t == &transform()) break;
    }
  }
  if (!shape || shape->transform().childCount() == 0) return;
  currentShape = shape;
  float size = 1;
  if (auto* generator = GameBoardGeneratorBlockPuzzle::Existing()) size = generator->BlockSize;
  Tween::Kill(&shape->transform());
  shape->transform().SetLocalScale({size, size, 1});
  MoveHeldShape(e, 0);
  Play(blockSelectSound);
  if (isHelpOnScreen) {
    if (auto* help = GetComponent<InGameHelpBlockPuzzle>())
      help->StopHelp();
    else
      isHelpOnScreen = false;
  }
}

void GamePlayBlockPuzzle::MoveHeldShape(const engine::PointerEventData& e, float lift) {
  ShapeInfoBlockPuzzle* shape = currentShape.get();
  if (!shape) return;
  float scale = 1;
  if (auto* canvas = GetComponentInParent<engine::Canvas>()) scale = canvas->scaleFactor();
  Vector3 p{e.position.x, e.position.y + lift * scale, 0};
  shape->transform().SetPosition(p);
}

void GamePlayBlockPuzzle::OnBeginDrag(engine::PointerEventData& e) {
  if (currentShape) MoveHeldShape(e, 0);
}

BlockPuzzle* GamePlayBlockPuzzle::CellUnder(Vector3 world) const {
  for (const Ref<BlockPuzzle>& ref : blockGrid) {
    BlockPuzzle* cell = ref.get();
    if (!cell) continue;
    if (auto* rect = cell->gameObject().rectTransform())
      if (rect->WorldRect().Contains({world.x, world.y})) return cell;
  }
  return nullptr;
}

void GamePlayBlockPuzzle::OnDrag(engine::PointerEventData& e) {
  ShapeInfoBlockPuzzle* shape = currentShape.get();
  if (!shape) return;
  MoveHeldShape(e, dragOffsetY);
  const ShapeLayout& layout = shape->Layout();
  BlockPuzzle* cell = nullptr;
  if (!layout.ShapeBlocks.empty() && shape->firstBlock.block)
    cell = CellUnder(shape->firstBlock.block->position());
  if (cell) {
    hittingBlock = cell;
    CanPlaceShape(cell);
  } else {
    StopHighlighting();
  }
}

void GamePlayBlockPuzzle::OnPointerUp(engine::PointerEventData&) {
  ShapeInfoBlockPuzzle* shape = currentShape.get();
  if (!shape) return;
  if (!highlightingBlocks.empty()) {
    CellList placed = SetImageToPlacingBlocks();
    Play(blockPlaceSound);
    // Out of its container at once, so the refill and the fit test no longer see it.
    shape->transform().SetParent(nullptr, true);
    engine::Object::Destroy(&shape->gameObject());
    currentShape = nullptr;
    MoveCount = engine::mathf::AddSaturated(MoveCount, 1);
    Invoke(
        "CheckBoardStatus", [this, placed] { CheckBoardStatus(placed); }, 0.1f);
  } else {
    StopHighlighting();
    Transform& t = shape->transform();
    if (auto* rect = t.gameObject().rectTransform())
      Tween::AnchorPos(*rect, {0, 0}, 0.5f);
    else
      Tween::LocalMove(t, {0, 0, 0}, 0.5f);
    Tween::Scale(t, 0.6f, 0.5f);
    currentShape = nullptr;
    Play(blockNotPlacedSound);
  }
}

// ---- Highlight and placement -------------------------------------------------------------

bool GamePlayBlockPuzzle::CanPlaceShape(BlockPuzzle* cell) {
  StopHighlighting();
  ShapeInfoBlockPuzzle* shape = currentShape.get();
  if (!cell || !shape) return false;
  hittingBlock = cell;
  BoardModel board = Snapshot();
  std::vector<int> targets = board.Targets(shape->Layout(), cell->rowID, cell->columnID);
  if (targets.empty()) return false;
  for (int index : targets) highlightingBlocks.push_back(blockGrid[index]);
  SetHighLightImage();
  return true;
}

void GamePlayBlockPuzzle::StopHighlighting() {
  for (const Ref<BlockPuzzle>& cell : highlightingBlocks)
    if (cell) cell->StopHighlighting();
  highlightingBlocks.clear();
  hittingBlock = nullptr;
}

void GamePlayBlockPuzzle::SetHighLightImage() {
  engine::SpritePtr sprite = currentShape ? currentShape->blockImage : nullptr;
  for (const Ref<BlockPuzzle>& cell : highlightingBlocks)
    if (cell) cell->SetHighlightImage(sprite);
}

CellList GamePlayBlockPuzzle::SetImageToPlacingBlocks() {
  CellList placed = highlightingBlocks;
  ShapeInfoBlockPuzzle* shape = currentShape.get();
  for (const Ref<BlockPuzzle>& cell : placed)
    if (cell && shape) cell->SetBlockImage(shape->blockImage, shape->ShapeID);
  highlightingBlocks.clear();
  hittingBlock = nullptr;
  return placed;
}

// ---- After a move -----------------------------------------------------------------------------

CellList GamePlayBlockPuzzle::GetEntireRowForRescue(int rowID) {
  CellList out;
  for (int c = 0; c < columns_; ++c)
    if (BlockPuzzle* cell = CellAt(rowID, c)) out.push_back(cell);
  return out;
}

CellList GamePlayBlockPuzzle::GetEntireColumnForRescue(int columnID) {
  CellList out;
  for (int r = 0; r < rows_; ++r)
    if (BlockPuzzle* cell = CellAt(r, columnID)) out.push_back(cell);
  return out;
}

CellList GamePlayBlockPuzzle::GetEntireRow(int rowID) {
  return Snapshot().RowFull(rowID) ? GetEntireRowForRescue(rowID) : CellList{};
}

CellList GamePlayBlockPuzzle::GetEntireColumn(int columnID) {
  return Snapshot().ColumnFull(columnID) ? GetEntireColumnForRescue(columnID) : CellList{};
}

void GamePlayBlockPuzzle::CheckBoardStatus(const CellList& placed) {
  if (game_ended_) return;
  std::vector<int> indices;
  for (const Ref<BlockPuzzle>& cell : placed)
    if (cell) indices.push_back(cell->rowID * columns_ + cell->columnID);
  int n = static_cast<int>(placed.size());
  highlightingBlocks.clear();
  CompletedLines lines = Snapshot().FindCompletedLines(indices);
  if (lines.count() > 0) {
    std::vector<CellList> rows, columns;
    for (int r : lines.rows) rows.push_back(GetEntireRowForRescue(r));
    for (int c : lines.columns) columns.push_back(GetEntireColumnForRescue(c));
    StartRoutine(BreakAllCompletedLines(std::move(rows), std::move(columns), n));
  } else {
    if (auto* spawner = BlockShapeSpawner::Existing()) spawner->FillShapeContainer();
    if (auto* score = ScoreManagerBlockPuzzle::Instance()) score->AddScore(MovePoints(n, 0), true);
  }
  if (HasBombs(Mode()))
    Invoke(
        "UpdateBlockCount", [this] { UpdateBlockCount(); }, 0.5f);
}

engine::Routine GamePlayBlockPuzzle::BreakAllCompletedLines(std::vector<CellList> rows,
                                                            std::vector<CellList> columns,
                                                            int placingShapeBlockCount) {
  int lines = static_cast<int>(rows.size() + columns.size());
  const engine::AudioClipPtr* sounds[] = {&lineClear1, &lineClear2, &lineClear3, &lineClear4};
  if (int sound = LineClearSound(lines)) Play(*sounds[sound - 1]);
  if (auto* score = ScoreManagerBlockPuzzle::Instance())
    score->AddScore(MovePoints(placingShapeBlockCount, lines), true);
  co_await engine::NextFrame();
  for (CellList& row : rows) StartRoutine(BreakThisLine(row));
  if (!rows.empty()) co_await engine::Seconds(0.1);
  for (CellList& column : columns) StartRoutine(BreakThisLine(column));
  if (auto* spawner = BlockShapeSpawner::Existing()) spawner->FillShapeContainer();
  if (HasClock(Mode()) && timeSlider) timeSlider->AddSeconds(kSecondsPerClearedLine * lines);
}

engine::Routine GamePlayBlockPuzzle::BreakThisLine(CellList line) {
  for (const Ref<BlockPuzzle>& cell : line) {
    if (cell) cell->ClearBlock();
    co_await engine::Seconds(0.02);
  }
  co_await engine::NextFrame();
}

bool GamePlayBlockPuzzle::CheckShapeCanPlace(BlockPuzzle* placingBlock,
                                             ShapeInfoBlockPuzzle* placingBlockShape) {
  if (!placingBlockShape) return true;
  if (!placingBlock) return false;
  return Snapshot().CheckShapeCanPlace(placingBlock->rowID, placingBlock->columnID,
                                       &placingBlockShape->Layout());
}

bool GamePlayBlockPuzzle::CanExistingBlocksPlaced(
    const std::vector<ShapeInfoBlockPuzzle*>& OnBoardBlockShapes) {
  std::vector<const ShapeLayout*> shapes;
  for (ShapeInfoBlockPuzzle* s : OnBoardBlockShapes) shapes.push_back(s ? &s->Layout() : nullptr);
  return Snapshot().CanExistingBlocksPlaced(shapes);
}

// ---- Losing, rescue and game over ------------------------------------------------------------

void GamePlayBlockPuzzle::ReportLoss(GameOverReason reason, bool limited) {
  // One loss at a time: two bombs reaching zero together, or a second fit test finding the
  // same dead end, must not open a second offer or end the game twice.
  if (loss_pending_ || game_ended_) return;
  loss_pending_ = true;
  bool may_rescue =
      !limited || MaxAllowedRescuePerGame < 0 || TotalRescueDone < MaxAllowedRescuePerGame;
  if (may_rescue) {
    if (auto* ui = GamePlayUIBlockPuzzle::Instance()) {
      ui->ShowRescue(reason);
      return;
    }
  }
  OnGameOver();
}

void GamePlayBlockPuzzle::OnUnableToPlaceShape() { ReportLoss(GameOverReason::OUT_OF_MOVES, true); }
void GamePlayBlockPuzzle::OnBombCounterOver() {
  ReportLoss(GameOverReason::BOMB_COUNTER_ZERO, true);
}
void GamePlayBlockPuzzle::OnTimeOver() { ReportLoss(GameOverReason::TIME_OVER, false); }

void GamePlayBlockPuzzle::OnGameOver() {
  if (game_ended_) return;
  game_ended_ = true;
  loss_pending_ = true;
  auto* stack = StackManagerBlockPuzzle::Instance();
  int score = 0;
  if (auto* s = ScoreManagerBlockPuzzle::Existing()) score = s->GetScore();
  if (auto* audio = AudioManagerBlockPuzzle::Instance()) audio->PlayGameOverSound();
  if (stack && stack->gameOverScreen) {
    ExtentionMethodsBlockPuzzle::Activate(stack->gameOverScreen.get());
    if (auto* over = stack->gameOverScreen->GetComponent<GameOverBlockPuzzle>())
      over->SetLevelScore(score, 10);
  }
  if (auto* progress = GetComponent<GameProgressManagerBlockPuzzle>())
    progress->ClearProgress();
  else
    engine::Prefs::DeleteKey(SessionKey(Mode()));
  if (stack) stack->DeactivateGamePlay();
}

void GamePlayBlockPuzzle::OnRescueDone(bool isFreeRescue) {
  if (isFreeRescue)
    TotalFreeRescueDone = engine::mathf::AddSaturated(TotalFreeRescueDone, 1);
  else
    TotalRescueDone = engine::mathf::AddSaturated(TotalRescueDone, 1);
  Invoke(
      "ExecuteRescue", [this] { ExecuteRescue(); }, 0.5f);
}

void GamePlayBlockPuzzle::ExecuteRescue() {
  if (game_ended_) return;
  GameOverReason reason = GameOverReason::OUT_OF_MOVES;
  if (auto* ui = GamePlayUIBlockPuzzle::Existing()) reason = ui->currentGameOverReson;
  loss_pending_ = false;
  switch (reason) {
    case GameOverReason::OUT_OF_MOVES: {
      CompletedLines lines = RescueLines(Snapshot());
      std::vector<CellList> rows, columns;
      for (int r : lines.rows) rows.push_back(GetEntireRowForRescue(r));
      for (int c : lines.columns) columns.push_back(GetEntireColumnForRescue(c));
      StartRoutine(BreakAllCompletedLines(std::move(rows), std::move(columns), 0));
      break;
    }
    case GameOverReason::BOMB_COUNTER_ZERO:
      if (HasBombs(Mode())) {
        BoardModel board = Snapshot();
        for (int index : board.Bombs()) {
          BlockPuzzle* cell = blockGrid[index].get();
          if (cell->bombCounter <= 1) cell->SetCounter(cell->bombCounter + kRescueBombBoost);
        }
        for (int index : board.Bombs()) blockGrid[index]->DecreaseCounter();
      }
      break;
    case GameOverReason::TIME_OVER:
      if (HasClock(Mode()) && timeSlider) timeSlider->AddSeconds(kTimeRescueSeconds);
      break;
  }
  if (HasClock(Mode()) && timeSlider) timeSlider->ResumeTimer();
}

bool GamePlayBlockPuzzle::isFreeRescueAvailable() const {
  return MaxAllowedVideoWatchRescue < 0 || TotalFreeRescueDone < MaxAllowedVideoWatchRescue;
}

// ---- Bombs -------------------------------------------------------------------------------------

void GamePlayBlockPuzzle::UpdateBlockCount() {
  if (game_ended_) return;
  for (int index : Snapshot().Bombs())
    if (BlockPuzzle* cell = blockGrid[index].get()) cell->DecreaseCounter();
  if (game_ended_) return;
  if (BombDueAfterMove(MoveCount)) PlaceAtRandomPlace();
}

bool GamePlayBlockPuzzle::CheckRowForBombPlace(int rowIndex) {
  return Snapshot().CheckRowForBombPlace(rowIndex);
}

void GamePlayBlockPuzzle::PlaceAtRandomPlace() {
  if (rows_ <= 0) return;
  std::vector<int> candidates;
  BoardModel board = Snapshot();
  for (int r = 0; r < rows_; ++r)
    if (board.CheckRowForBombPlace(r)) candidates.push_back(r);
  int row = candidates.empty() ? engine::Random::Range(0, rows_)
                               : candidates[engine::Random::Range(0, int(candidates.size()))];
  PlaceBombAtRow(row);
}

void GamePlayBlockPuzzle::PlaceBombAtRow(int rowIndex) {
  std::vector<BlockPuzzle*> empty;
  for (int c = 0; c < columns_; ++c)
    if (BlockPuzzle* cell = CellAt(rowIndex, c); cell && !cell->isFilled) empty.push_back(cell);
  if (empty.empty()) return;
  empty[engine::Random::Range(0, static_cast<int>(empty.size()))]->ConvertToBomb(kBombStartCounter);
}

// ---- Score -------------------------------------------------------------------------------------

void ScoreManagerBlockPuzzle::Start() {
  if (txtScore) txtScore->text = FormatInt(Score);
  if (txtBestScore) {
    std::string key = "BestScore_" + std::string(ModeName(Mode()));
    txtBestScore->text = FormatInt(engine::Prefs::HasKey(key) ? engine::Prefs::GetInt(key) : Score);
  }
}

void ScoreManagerBlockPuzzle::AddScore(int scoreToAdd, bool doAnimate) {
  int last = Score;
  Score = engine::mathf::AddSaturated(Score, scoreToAdd);
  StartRoutine(SetScore(last, Score));
  if (doAnimate && scoreAnimator) {
    if (engine::Input::touchCount() > 0) {
      engine::Vector2 p = engine::Input::GetTouch(0).position;
      scoreAnimator->transform().SetPosition({p.x, p.y, 0});
    }
    if (txtAnimatedText) txtAnimatedText->text = "+" + FormatInt(scoreToAdd);
    scoreAnimator->SetActive(true);
  }
}

engine::Routine ScoreManagerBlockPuzzle::SetScore(int lastScore, int currentScore) {
  long long step = (static_cast<long long>(currentScore) - lastScore) / 10;
  for (int k = 1; k <= 9; ++k) {
    if (txtScore) txtScore->text = FormatGrouped(lastScore + k * step);
    co_await engine::NextFrame();
  }
  if (txtScore) txtScore->text = FormatGrouped(currentScore);
  co_await engine::Seconds(1.0);
  if (scoreAnimator) scoreAnimator->SetActive(false);
}

// ---- Clock -------------------------------------------------------------------------------------

void TimerBlockPuzzle::Start() { ResumeTimer(); }

void TimerBlockPuzzle::OnRanOut() {
  PauseTimer();
  if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnTimeOver();
}

// ---- Alert and rescue routine ------------------------------------------------------------------

void GamePlayUIBlockPuzzle::Start() {
  if (alertWindow && !txtAlertText && alertWindow->transform().childCount() > 0)
    txtAlertText = alertWindow->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
}

void GamePlayUIBlockPuzzle::OnPauseButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = StackManagerBlockPuzzle::Instance(); stack && stack->pauseSceen) {
    stack->pauseSceen->SetActive(true);
    // Drawn above the gameplay screen, which was opened after it.
    stack->pauseSceen->transform().SetAsLastSibling();
  }
}

void GamePlayUIBlockPuzzle::ShowAlert() {
  if (!alertWindow) return;
  alertWindow->SetActive(true);
  if (!IsInvoking("CloseAlert"))
    Invoke(
        "CloseAlert", [this] { CloseAlert(); }, 2.0f);
}

void GamePlayUIBlockPuzzle::CloseAlert() {
  if (alertWindow) alertWindow->SetActive(false);
}

void GamePlayUIBlockPuzzle::ShowRescue(GameOverReason reason) {
  currentGameOverReson = reason;
  StartRoutine(ShowRescueScreen(reason));
}

engine::Routine GamePlayUIBlockPuzzle::ShowRescueScreen(GameOverReason reason) {
  auto* gameplay = GamePlayBlockPuzzle::Existing();
  if (HasClock(Mode()) && gameplay && gameplay->timeSlider) gameplay->timeSlider->PauseTimer();
  LocalizationExtentionBlockPuzzle::SetLocalizedTextForTag(txtAlertText.get(), ReasonTag(reason));
  co_await engine::Seconds(0.5);
  if (alertWindow) alertWindow->SetActive(true);
  co_await engine::Seconds(1.5);
  if (alertWindow) alertWindow->SetActive(false);
  if (auto* stack = StackManagerBlockPuzzle::Instance())
    ExtentionMethodsBlockPuzzle::Activate(stack->recueScreen.get());
}

// ---- Rescue offer and game over
// ------------------------------------------------------------------

void RescueBlockPuzzle::OnEnable() {
  if (auto* ui = GamePlayUIBlockPuzzle::Existing())
    LocalizationExtentionBlockPuzzle::SetLocalizedTextForTag(txtRescueReason.get(),
                                                             ReasonTag(ui->currentGameOverReson));
}

void RescueBlockPuzzle::OnRescueUsingWatchVideo() {
  if (!CanInput()) return;
  shell::room::ShowRewarded(
      *this, [this] { RescueDoneUsingWatchVideo(); }, "KeepPlayingPanel_Tilewick");
}

void RescueBlockPuzzle::RescueDoneUsingWatchVideo() {
  if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnRescueDone(false);
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void RescueBlockPuzzle::OnRescueUsingCoins() {
  if (!CanInput()) return;
  auto* currency = CurrencyManagerBlockPuzzle::Instance();
  if (!currency || !currency->deductBalance(kRescueCoinPrice)) return;
  if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnRescueDone(false);
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void RescueBlockPuzzle::OnCloseButtonPressed() {
  PlayClick();
  if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnGameOver();
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
  shell::room::ShowInterstitial("KeepPlayingPanel_Tilewick", 1.0f);
}

void RescueBlockPuzzle::Instance_OnRewardedFinished(bool result) {
  if (!result) return;
  if (auto* gameplay = GamePlayBlockPuzzle::Existing()) gameplay->OnRescueDone(true);
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void GameOverBlockPuzzle::SetLevelScore(int score, int coinReward) {
  std::string key = "BestScore_" + std::string(ModeName(Mode()));
  int best = engine::Prefs::HasKey(key) ? engine::Prefs::GetInt(key) : score;
  if (score >= best) {
    best = score;
    engine::Prefs::SetInt(key, score);
  }
  if (txtScore) txtScore->text = FormatInt(score);
  if (txtBestScore) txtBestScore->text = FormatInt(best);
  if (txtCoinReward) txtCoinReward->text = FormatInt(coinReward);
  if (auto* currency = CurrencyManagerBlockPuzzle::Instance()) currency->AddCoinBalance(coinReward);
}

void GameOverBlockPuzzle::OnHomeButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = StackManagerBlockPuzzle::Instance())
    ExtentionMethodsBlockPuzzle::Activate(stack->mainMenu.get());
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void GameOverBlockPuzzle::OnReplayButtonPressed() {
  if (!CanInput()) return;
  PlayClick();
  if (auto* stack = StackManagerBlockPuzzle::Instance()) stack->ActivateGamePlay();
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

}  // namespace blockpuzzle
