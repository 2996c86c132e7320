/*
 * Turns the running game into a session text under its mode's key, and a stored text back into
 * data. When the app pauses, SaveGame takes a snapshot from CurrentSession and has SessionXml
 * write it over the board template; if a step fails, the text stored earlier stays.
 * GetPreviousSessionData reads within the bounds of CurrentLimits. Saving, loading and clearing
 * all take the key from the controller's static game mode, so that mode must be set first.
 */
#include "games/blockpuzzle/progress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

namespace {

GameModeBlockPuzzle Mode() { return GameControllerBlockPuzzle::gameMode; }

// The rules component of this game: the one beside the manager, else the scene's.
GamePlayBlockPuzzle* GameOf(const engine::Behaviour& manager) {
  if (auto* beside = manager.GetComponent<GamePlayBlockPuzzle>()) return beside;
  return GamePlayBlockPuzzle::Existing();
}

}  // namespace

void GameProgressManagerBlockPuzzle::OnApplicationPause(bool pause) {
  if (pause) SaveGame();
}

std::optional<PreviousSessionData> GameProgressManagerBlockPuzzle::CurrentSession() const {
  GamePlayBlockPuzzle* game = GameOf(*this);
  // A game that has ended (its screen goes at the end of the frame) is no longer saved.
  if (!game || game->gameEnded() || game->destroy_pending()) return std::nullopt;
  const GameModeBlockPuzzle mode = Mode();
  PreviousSessionData s;
  s.currentMode = mode;
  const int rows = game->rows(), columns = game->columns();
  for (int r = 0; r < rows; ++r) {
    std::vector<int>& row = s.blockGridInfo.emplace_back();
    for (int c = 0; c < columns; ++c) {
      BlockPuzzle* cell = game->CellAt(r, c);
      // A missing cell is written as -1 rather than skipped, so an entry's index remains its
      // column.
      row.push_back(cell ? cell->blockID : -1);
    }
  }
  if (auto* spawner = BlockShapeSpawner::Existing()) {
    for (const engine::Ref<engine::Transform>& container : spawner->ShapeContainers) {
      ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(container.get());
      // An empty container also takes its slot: shapes 4 and 7 around an empty middle one give 4,
      // -1, 7, which keeps each shape with its container.
      s.shapeInfo.push_back(shape ? shape->ShapeID : -1);
    }
  }
  if (auto* score = ScoreManagerBlockPuzzle::Existing()) s.score = score->GetScore();
  s.totalRescueDone = game->TotalRescueDone;
  s.totalFreeRescueDone = game->TotalFreeRescueDone;
  // Bombs are listed apart from the grid, as row, column and counter, because the grid holds just
  // the block IDs.
  if (HasBombs(mode)) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (BlockPuzzle* cell = game->CellAt(r, c); cell && cell->isBomb)
          s.placedBombInfo.push_back({r, c, cell->bombCounter});
  }
  if (HasClock(mode) && game->timeSlider) {
    // Whole seconds, truncated; a clock run out (a little below zero) is 0.
    s.remainingTime = std::max(0, static_cast<int>(game->timeSlider->timeRemaining));
  }
  s.movesCount = game->MoveCount;
  return s;
}

void GameProgressManagerBlockPuzzle::SaveGame() {
  std::optional<PreviousSessionData> session = CurrentSession();
  if (!session) return;
  const std::string key = SessionKey(Mode());
  std::optional<std::string> board_template = ReadContentFile(boardTemplateResource);
  if (!board_template) {
    engine::Log::Errorf("BoardTemplate \"", boardTemplateResource, "\" could not be loaded; ", key,
                        " is not written");
    return;
  }
  std::optional<std::string> text = SessionXml::Write(*session, *board_template);
  if (!text) return;  // the writer logged why
  // Reached only with a complete text, so a failed write never replaces a good session. Save
  // follows at once because an app in the background may be ended without another call.
  engine::Prefs::SetString(key, *text);
  engine::Prefs::Save();
}

// Built from the live scene, so the clock and the spawner should exist before a session is read;
// without them, their limits keep the defaults of SessionLimits.
SessionLimits GameProgressManagerBlockPuzzle::CurrentLimits() const {
  SessionLimits limits;
  limits.expected_mode = Mode();
  limits.max_rows = maxSessionRows;
  limits.max_columns = maxSessionColumns;
  limits.max_bomb_counter = kBombStartCounter;
  if (GamePlayBlockPuzzle* game = GameOf(*this); game && game->timeSlider)
    limits.max_remaining_time = game->timeSlider->MaxTimeCounter;
  if (auto* spawner = BlockShapeSpawner::Existing()) {
    limits.containers = static_cast<int>(spawner->ShapeContainers.size());
    // Only the shapes this mode draws from may stand on the board or be offered.
    limits.is_shape = [list = spawner->ActiveShapeBlockModule
                                  ? *spawner->ActiveShapeBlockModule
                                  : std::vector<ShapeBlockSpawn>{}](GameModeBlockPuzzle, int id) {
      // The list was copied into the lambda, so the check does not depend on the spawner staying
      // alive. An empty list accepts no shape.
      return std::any_of(list.begin(), list.end(),
                         [id](const ShapeBlockSpawn& s) { return s.BlockID == id; });
    };
  }
  return limits;
}

std::optional<PreviousSessionData> GameProgressManagerBlockPuzzle::GetPreviousSessionData() {
  const std::string key = SessionKey(Mode());
  std::string text = engine::Prefs::GetString(key, "");
  // Nothing stored is the normal case for a first game, so it returns before the reader could
  // report an error.
  if (text.empty()) return std::nullopt;
  return SessionXml::Read(text, CurrentLimits());
}

void GameProgressManagerBlockPuzzle::ClearProgress() {
  engine::Prefs::DeleteKey(SessionKey(Mode()));
}

}  // namespace blockpuzzle
