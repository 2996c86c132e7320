/*
 * Plays one board as a small state machine driven by taps, Update and the ends of fades. A move
 * from either side goes through Compari, which blocks taps, starts the fade and fills the cell,
 * and then through ControllaSeVinto, which looks for a line or a full board. The fade's end passes
 * the turn on unless a line was completed, and Ripeti returns everything to the opening state.
 */
#include "toys/physics/tictactoe/tris_controller.h"

#include "engine/random/random.h"
#include "engine/tween/fades.h"
#include "engine/ui/graphic.h"
#include "toys/physics/tictactoe/tris_board_setting.h"

namespace toys {

TrisController::Line TrisController::FindLine(const Board& board) {
  Line found;
  for (int owner : {kPlayer, kComputer}) {
    for (int i = 0; i < static_cast<int>(kLines.size()); ++i) {
      const auto& cells = kLines[i];
      if (board[cells[0]] == owner && board[cells[1]] == owner && board[cells[2]] == owner)
        found = {i, owner};
    }
  }
  return found;
}

int TrisController::RuleTarget(const Board& board) {
  for (const auto& rule : kRules)
    if (board[rule[0]] == kPlayer && board[rule[1]] == kPlayer && board[rule[2]] == kEmpty)
      return rule[2];
  return -1;
}

// The board must have an empty cell, or the loop would never end. Draws outside 0 to 8 or on a
// taken cell are thrown away: with cell 4 taken, draws of 4 and then 7 give 7.
int TrisController::ChooseCell(const Board& board, const std::function<int()>& draw) {
  int target = RuleTarget(board);
  if (target >= 0) return target;
  do {
    target = draw();
  } while (target < 0 || target > 8 || board[target] != kEmpty);
  return target;
}

bool TrisController::IsPieno() const {
  for (int cell : matrice)
    if (cell == kEmpty) return false;
  return true;
}

engine::Graphic* TrisController::ImageOf(const engine::Ref<engine::GameObject>& object) const {
  return object ? object->GetComponent<engine::Graphic>() : nullptr;
}

void TrisController::Update() {
  if (!tuoTurno) RoundOpponent();
}

void TrisController::CliccaHotspot(int val) {
  if (cantTouch || !tuoTurno) return;
  if (val < 0 || val > 8 || matrice[val] != kEmpty) return;
  Compari(kPlayer, val);
  ControllaSeVinto();
}

void TrisController::Compari(int cosa, int dove) {
  cantTouch = true;
  const engine::Ref<engine::GameObject>& piece = cosa == kPlayer ? xObj[dove] : oObj[dove];
  engine::Graphic* image = ImageOf(piece);
  PlayAudio(suoni[3], 1, 0);
  auto handOver = [this, cosa] {
    if (cosa == kPlayer)
      TuoTurno();
    else
      SuoTurno();
  };
  if (image) {
    image->color = engine::Color::White().WithAlpha(0);
    engine::Fades::Fade(*image, 1, pieceFadeTime).SetLink(this).OnComplete(handOver);
  } else {
    // A cell without its piece art still takes its turn after the fade time.
    engine::Tween::DelayedCall(pieceFadeTime, handOver).SetLink(this);
  }
  if (piece) piece->SetActive(true);
  matrice[dove] = cosa;
}

// A winning X's fade ends at 0.5 s, before the line's at 0.8 s; the _vinto test keeps the computer
// from moving on the finished board.
void TrisController::TuoTurno() {
  if (!_vinto) tuoTurno = false;
}

void TrisController::SuoTurno() {
  if (_vinto) return;
  tuoTurno = true;
  cantTouch = false;
}

void TrisController::RoundOpponent() {
  if (_vinto || IsPieno()) return;
  int target = ChooseCell(
      matrice, drawCell ? drawCell : [] { return engine::Random::Range(0, 9); });
  Compari(kComputer, target);
  // Set at once so that the next Update does not place a second O; cantTouch still blocks the
  // player until the O has faded in. It must come before the win test, which may reset the board.
  tuoTurno = true;
  ControllaSeVinto();
}

void TrisController::ControllaSeVinto() {
  Line line = FindLine(matrice);
  if (line.line < 0) {
    // Reached only without a line, so a ninth piece that completes one counts as a win and not as
    // a draw.
    if (IsPieno()) Pareggio();
    return;
  }
  const engine::Ref<engine::GameObject>& lineObject = lineeVittoria[line.line];
  engine::Color colour =
      line.owner < static_cast<int>(colori.size()) ? colori[line.owner] : engine::Color::White();
  engine::Graphic* image = ImageOf(lineObject);
  if (lineObject) lineObject->SetActive(true);
  if (image) {
    image->color = colour.WithAlpha(0);
    engine::Fades::Fade(*image, 1, lineFadeTime).SetLink(this).OnComplete([this] { Ripeti(); });
  } else {
    engine::Tween::DelayedCall(lineFadeTime, [this] { Ripeti(); }).SetLink(this);
  }
  TrisBoardSetting* setting = TrisBoardSetting::Instance();
  if (line.owner == kPlayer) {
    PlayAudio(suoni[0], 1, 1);
    if (setting) StartRoutine(setting->ShowCongrats());
  } else {
    PlayAudio(suoni[2], 1, 1);
    if (setting) StartRoutine(setting->ShowDefeated());
  }
  // Holds the board still while the line shows: tuoTurno keeps Update from moving, cantTouch
  // refuses taps, and _vinto stops the piece's own fade from changing either.
  tuoTurno = true;
  cantTouch = true;
  _vinto = true;
}

void TrisController::Pareggio() {
  PlayAudio(suoni[1], 1, 1);
  Ripeti();
}

void TrisController::Ripeti() {
  tuoTurno = true;
  cantTouch = false;
  for (int i = 0; i < 9; ++i) {
    if (xObj[i]) xObj[i]->SetActive(false);
    if (oObj[i]) oObj[i]->SetActive(false);
    matrice[i] = kEmpty;
  }
  for (const auto& line : lineeVittoria)
    if (line) line->SetActive(false);
  _vinto = false;
}

void TrisController::PlayAudio(const engine::AudioClipPtr& clip, float volume, int channel) {
  if (channel < 0 || channel >= static_cast<int>(AudioSourcesClips.size())) return;
  engine::AudioSource* source = AudioSourcesClips[channel].get();
  if (!source || source->isPlaying()) return;
  source->SetVolume(volume);
  source->SetClip(clip);
  source->Play();
}

}  // namespace toys
