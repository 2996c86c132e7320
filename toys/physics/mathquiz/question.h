#pragma once
// The quiz's questions: number, operator, number, equals, result, drawn from
// ranges that widen with the level and kept only when every rule holds.
// Everything here is pure (the random source is passed in), so the draw
// ranges can be checked for every level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random/random.h"

namespace Wren::MathGame {

// Operator codes.
enum Operator { kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3 };

struct Question {
  int result = 0;
  int number1 = 0;
  int number2 = 0;
  int operateur = -1;
  bool operator==(const Question&) const = default;
};

// A uniform integer from [lo, hi); an empty range gives lo.
struct DrawRange {
  int lo = 0, hi = 0;
  int Draw(engine::RandomSource& random) const { return random.Range(lo, hi); }
  // Every value a draw can give, in order.
  std::vector<int> Values() const;
};

struct QuizRules {
  // ln(level), truncated: 0 for levels 1-2, 1 for 3-7, 2 for 8-20, ...
  static int LevelLog(int level);
  // How many operators the level admits: + and - at 1, x from 2, ÷ from 4.
  static int OperatorCount(int level);
  // The two draws of a question: + and x draw a then b, - draws b then a,
  // ÷ draws the quotient then b (a is their product).
  static DrawRange FirstRange(int operateur, int level);
  static DrawRange SecondRange(int operateur, int level, int first);
  static Question Make(int operateur, int first, int second);
  // One candidate question, not yet tested.
  static Question Draw(int operateur, int level, engine::RandomSource& random);
  // The rules every question must pass, but the one against repeats.
  static bool Passes(const Question& q, int level);
  // The same question as the previous one: result and both numbers and the operator.
  static bool Repeats(const Question& q, const Question& previous);
  // A question that passes at every level and differs from `previous`.
  static Question Fallback(const Question& previous);
  // A question for `operateur` at `level` that is not `previous`, drawn at
  // most `maxDraws` times; nullopt when none passed.
  static std::optional<Question> Create(int operateur, int level, const Question& previous,
                                        engine::RandomSource& random, int maxDraws);

  // Four sorted, distinct answers holding `good`: draws from [1, 2 good + 3);
  // after `maxDraws` draws the smallest numbers not yet listed fill it up.
  static std::vector<int> Candidates(int good, engine::RandomSource& random, int maxDraws);

  // "+", "-", "x", "÷"; any other code is empty.
  static std::string OperatorText(int operateur);
  // An answer label: one character that holds an operator sign gives its
  // code; otherwise a decimal integer. Anything else is nullopt.
  static std::optional<int> ParseAnswer(std::string_view label);
};

}  // namespace Wren::MathGame
