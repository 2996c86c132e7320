#pragma once
// One tic-tac-toe board: the player's X against the computer's O on nine
// cells numbered row by row (0 1 2 on top, 6 7 8 at the bottom). Boards
// follow one another without end: a completed line fades in and then clears
// the board; a full board with no line is a draw and clears at once.
//
// The computer looks only at the player's pieces: it blocks a pair of X's
// lying next to each other on a line (the rule table, first row first) and
// otherwise draws a random empty cell. It never looks for a win of its own.
#include <array>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
}

namespace toys {

class TrisController : public engine::Behaviour {
 public:
  using Board = std::array<int, 9>;  // 0 empty, 1 the player's X, 2 the computer's O

  static constexpr int kEmpty = 0;
  static constexpr int kPlayer = 1;
  static constexpr int kComputer = 2;

  // The eight win lines, numbered as the line images.
  static constexpr std::array<std::array<int, 3>, 8> kLines{
      {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}}};
  // The computer's blocking rules, in the order they are tried: two X's on
  // the first two cells and the third empty sends the O to the third.
  static constexpr std::array<std::array<int, 3>, 16> kRules{{{0, 1, 2},
                                                              {3, 4, 5},
                                                              {6, 7, 8},
                                                              {1, 2, 0},
                                                              {4, 5, 3},
                                                              {7, 8, 6},
                                                              {0, 3, 6},
                                                              {1, 4, 7},
                                                              {2, 5, 8},
                                                              {3, 6, 0},
                                                              {4, 7, 1},
                                                              {5, 8, 2},
                                                              {0, 4, 8},
                                                              {4, 8, 0},
                                                              {2, 4, 6},
                                                              {4, 6, 2}}};

  // A complete line: its number and owner; line -1 when there is none.
  struct Line {
    int line = -1;
    int owner = kEmpty;
  };
  // The win test's scan: X lines in table order, then O lines; the last
  // complete line found is the result (a double line shows the later one).
  static Line FindLine(const Board& board);
  // The target of the first rule row that applies, or -1.
  static int RuleTarget(const Board& board);
  // The computer's cell on a board with at least one empty cell: the rule
  // target, or else cells from `draw` (0..8) until an empty one comes up.
  static int ChooseCell(const Board& board, const std::function<int()>& draw);

  // Authored.
  std::vector<engine::Color> colori;  // [1] the player's line colour, [2] the computer's
  std::array<engine::Ref<engine::GameObject>, 9> xObj, oObj;
  std::array<engine::Ref<engine::GameObject>, 8> lineeVittoria;
  // 0 the player wins, 1 draw, 2 the computer wins, 3 a piece is placed.
  std::array<engine::AudioClipPtr, 4> suoni;
  // Channel 0 plays the piece sound, channel 1 the result sounds.
  std::vector<engine::Ref<engine::AudioSource>> AudioSourcesClips;
  float pieceFadeTime = 0.5f;
  float lineFadeTime = 0.8f;

  // State.
  Board matrice{};
  bool tuoTurno = true;    // the player may move; false: the computer moves next frame
  bool cantTouch = false;  // taps on cells are ignored
  bool _vinto = false;     // a line was completed on this board

  // The cell buttons.
  void CliccaHotspot(int val);
  // Places piece `cosa` (1 X, 2 O) in cell `dove`, fading it in.
  void Compari(int cosa, int dove);
  void ControllaSeVinto();
  void RoundOpponent();
  bool IsPieno() const;
  // The turn hand-over at the end of an X's and of an O's fade.
  void TuoTurno();
  void SuoTurno();
  void Pareggio();
  void Ripeti();
  // Plays a clip on a channel unless that channel is busy.
  void PlayAudio(const engine::AudioClipPtr& clip, float volume, int channel);

  // The computer's random source (the engine's shared one unless replaced).
  std::function<int()> drawCell;

  void Update() override;

 private:
  engine::Graphic* ImageOf(const engine::Ref<engine::GameObject>& object) const;
};

}  // namespace toys
