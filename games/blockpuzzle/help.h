#pragma once
// The first-time help: a mode's help screen on its first game, the basic help with its pointing
// hand until the player first picks up a shape, and the help screens' demonstration clock.
#include "engine/core/game_object.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "games/blockpuzzle/countdown.h"

namespace blockpuzzle {

// Added to the gameplay screen's root while help is needed.
class InGameHelpBlockPuzzle : public engine::Behaviour {
 public:
  // The basic help screen while it shows.
  engine::Ref<engine::GameObject> helpObject;

  // Shows the mode's help screen (TIMED, BLAST, ADVANCE; the clock stands still under the TIMED
  // one) and remembers that it was shown; other modes get the basic help.
  void StartHelp();
  // Shows the basic help over the gameplay screen.
  void ShowBasicHelp();
  // The player picked up a shape: the basic help goes for good and this component removes
  // itself.
  void StopHelp();
};

// The basic help screen: a hand that shows the drag from the first shape container to the
// board, over and over.
class HelpClassicBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> handImage;
  engine::Vector2 firstPosition, secondPosition;
  // Where the hand points, from the first container's centre, in canvas units.
  engine::Vector2 handOffset{40, -80};
  // The screen's fading group (optional).
  engine::Ref<engine::GameObject> fadeGroup;

  void StartHelp();
  engine::Routine AnimateInLoop();

  void Start() override;
};

// The close button of a mode help screen; closing it lets the game go on.
class HelpPopupBlockPuzzle : public engine::Behaviour {
 public:
  void OnCloseButtonPressed();
  void OnDisable() override;
};

// The demonstration clock of a help screen: it runs down like the game's clock, but at zero it
// only stops filling; it raises nothing.
class Timer_HelpBlockPuzzle : public CountdownBlockPuzzle {
 public:
  void OnEnable() override { ResumeTimer(); }
  void OnDisable() override { PauseTimer(); }
};

}  // namespace blockpuzzle
