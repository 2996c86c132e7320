#pragma once
// The saved session of the game in progress: written into the settings store when the app goes
// to the background, read back by the board generator when the next game of that mode starts,
// deleted once it has been restored and when a game ends.
#include <optional>
#include <string>

#include "games/blockpuzzle/data/session.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

using PreviousSessionData = SessionData;

class GameProgressManagerBlockPuzzle : public SingletonBlockPuzzle<GameProgressManagerBlockPuzzle> {
 public:
  // The text resource the session is written over (below the game's content folder).
  std::string boardTemplateResource = "BoardTemplate.xml";
  // The largest board a stored session may describe; a bigger one is refused.
  int maxSessionRows = 10;
  int maxSessionColumns = 10;

  // Writes the current game under the mode's key. Nothing is written (and an error is logged)
  // when the template cannot be loaded or lacks an element.
  void SaveGame();
  // The stored session of the current mode; none when nothing is stored, and none with a logged
  // error when the stored text does not read or describes a board, a shape, a bomb or a clock
  // this game cannot have.
  std::optional<PreviousSessionData> GetPreviousSessionData();
  // Deletes the current mode's session.
  void ClearProgress();

  // The session the running game would write now (none without a running game).
  std::optional<PreviousSessionData> CurrentSession() const;
  // The limits a stored session of the current mode must keep.
  SessionLimits CurrentLimits() const;

  void OnApplicationPause(bool pause) override;
};

}  // namespace blockpuzzle
