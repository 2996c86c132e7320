/*
 * Keeps the last game's score and level, the best score and a new-best flag in Prefs, where the
 * game-over menu reads them back through the getters.
 */
#include "toys/physics/mathquiz/score_manager.h"

#include "engine/prefs/prefs.h"

namespace Wren::MathGame {

using engine::Prefs;

void ScoreManager::SaveScore(int lastScore, int level) {
  Prefs::SetInt("LAST_SCORE", lastScore);
  Prefs::SetInt("LAST_LEVEL", level);
  // Compared before the best is overwritten. Equalling the best does not count as a new one, nor
  // does a first game of 0.
  if (GetBestScore() < lastScore) {
    Prefs::SetInt("LAST_SCORE_IS_NEW_BEST", 1);
    Prefs::SetInt("BEST_SCORE", lastScore);
  } else {
    Prefs::SetInt("LAST_SCORE_IS_NEW_BEST", 0);
  }
  Prefs::Save();
}

int ScoreManager::GetLastScore() { return Prefs::GetInt("LAST_SCORE", 0); }
int ScoreManager::GetLastLevel() { return Prefs::GetInt("LAST_LEVEL", 0); }
int ScoreManager::GetBestScore() { return Prefs::GetInt("BEST_SCORE", 0); }
bool ScoreManager::GetLastScoreIsBest() { return Prefs::GetInt("LAST_SCORE_IS_NEW_BEST", 0) == 1; }

}  // namespace Wren::MathGame
