#pragma once
// The quiz's scores in the settings store: the last game's score and level,
// the best score, and whether the last game set it.
namespace Wren::MathGame {

struct ScoreManager {
  // Stores the last score and level; a score above the stored best becomes
  // the best (an equal one does not). Saves the store.
  static void SaveScore(int lastScore, int level);
  static int GetLastScore();
  static int GetLastLevel();
  static int GetBestScore();
  static bool GetLastScoreIsBest();
};

}  // namespace Wren::MathGame
