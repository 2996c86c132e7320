/*
 * Create repeats a draw until one is fit: Draw picks two numbers, the second depending on the
 * first for minus, Make turns them into an equation that is true by construction, and Passes and
 * Repeats reject the unsuitable ones. Candidates surrounds the right number with wrong ones.
 * OperatorText and ParseAnswer must agree on the four signs, since a click hands back only the
 * label's text.
 */
#include "toys/physics/mathquiz/question.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Wren::MathGame {

std::vector<int> DrawRange::Values() const {
  if (hi <= lo) return {lo};
  std::vector<int> out;
  out.reserve(static_cast<size_t>(hi - lo));
  for (int v = lo; v < hi; ++v) out.push_back(v);
  return out;
}

int QuizRules::LevelLog(int level) {
  // The logarithm of 0 is minus infinity, which has no int value to truncate to.
  if (level < 1) return 0;
  return static_cast<int>(std::log(static_cast<double>(level)));
}

int QuizRules::OperatorCount(int level) {
  if (level <= 1) return 2;
  if (level <= 3) return 3;
  return 4;
}

DrawRange QuizRules::FirstRange(int operateur, int level) {
  int L = LevelLog(level);
  switch (operateur) {
    case kMinus:
      return {L / 2 + 1, L + 5};  // b
    case kDivide:
      // At levels 4 to 7 L is 1 and the range [3, 4) gives only 3; at levels 8 to 20 the quotient
      // is 4 or 5.
      return {L + 2, 2 * L + 2};  // the quotient
    default:
      return {L / 2 + 1, 2 * L + 5};  // a
  }
}

DrawRange QuizRules::SecondRange(int operateur, int level, int first) {
  int L = LevelLog(level);
  switch (operateur) {
    case kMinus:
      // a is never below b, so no result is negative: b = 3 at level 1 gives a from 3 to 7. Passes
      // then drops the result 0.
      return {first + L / 2, first + 2 * L + 5};  // a, from b
    case kDivide:
      return {level / 2 + 2, level + 3};  // b
    default:
      return {L / 2 + 1, 2 * L + 5};  // b
  }
}

Question QuizRules::Make(int operateur, int first, int second) {
  switch (operateur) {
    case kPlus:
      return {first + second, first, second, kPlus};
    case kMinus:
      return {second - first, second, first, kMinus};
    case kTimes:
      return {first * second, first, second, kTimes};
    case kDivide:
      // Starting from the quotient keeps the division whole: quotient 3 and b = 5 give 15 ÷ 5 = 3.
      return {first, first * second, second, kDivide};
    default:
      return {0, first, second, operateur};
  }
}

Question QuizRules::Draw(int operateur, int level, engine::RandomSource& random) {
  int first = FirstRange(operateur, level).Draw(random);
  int second = SecondRange(operateur, level, first).Draw(random);
  return Make(operateur, first, second);
}

bool QuizRules::Passes(const Question& q, int level) {
  int a = q.number1, b = q.number2;
  // 1. A result the player can type at a glance.
  if (q.result < 1 || q.result > 99) return false;
  // 2. Small numbers in the first levels.
  if (level <= 2 && (q.result >= 10 || a < 1 || b < 1)) return false;
  if (level >= 3 && level <= 4 && (q.result >= 51 || a < 1 || b < 1)) return false;
  switch (q.operateur) {
    case kPlus:
    case kTimes:
      // 3. The operator must not be ambiguous when it is the hidden part.
      if (a + b == a * b) return false;
      // 5. No multiplying by 0 or 1.
      if (q.operateur == kTimes && (a < 2 || b < 2 || q.result < 2)) return false;
      return true;
    // The quotient is truncated, so 5 and 4 fail as well as 4 and 2: 5 / 4 and 5 - 4 both give 1.
    case kMinus:
    case kDivide:
      // 4. The same for - and ÷.
      if (b == 0 || a / b == a - b) return false;
      // 6. A whole quotient of at least 2.
      if (q.operateur == kDivide && (a % b != 0 || a / b < 2)) return false;
      return true;
    default:
      return false;
  }
}

bool QuizRules::Repeats(const Question& q, const Question& previous) { return q == previous; }

Question QuizRules::Fallback(const Question& previous) {
  // 1 + 2 = 3 meets even the limits of the first levels, and swapping the numbers is enough to
  // differ from the previous question.
  Question q{3, 1, 2, kPlus};
  if (Repeats(q, previous)) q = {3, 2, 1, kPlus};
  return q;
}

std::optional<Question> QuizRules::Create(int operateur, int level, const Question& previous,
                                          engine::RandomSource& random, int maxDraws) {
  for (int i = 0; i < maxDraws; ++i) {
    Question q = Draw(operateur, level, random);
    if (Passes(q, level) && !Repeats(q, previous)) return q;
  }
  return std::nullopt;
}

std::vector<int> QuizRules::Candidates(int good, engine::RandomSource& random, int maxDraws) {
  std::vector<int> list{good};
  auto listed = [&](int v) { return std::find(list.begin(), list.end(), v) != list.end(); };
  for (int i = 0; i < maxDraws && list.size() < 4; ++i) {
    // For good = 3 the draws run from 1 to 8. Even good = 1 leaves 1 to 4, just enough for four
    // distinct answers.
    int v = random.Range(1, 2 * good + 3);
    if (!listed(v)) list.push_back(v);
  }
  for (int v = 1; list.size() < 4; ++v)
    if (!listed(v)) list.push_back(v);
  // good was put in first, so without sorting it would sit on the first button each time.
  std::sort(list.begin(), list.end());
  return list;
}

std::string QuizRules::OperatorText(int operateur) {
  switch (operateur) {
    case kPlus:
      return "+";
    case kMinus:
      return "-";
    case kTimes:
      return "x";
    case kDivide:
      return "÷";
    default:
      return "";
  }
}

namespace {
// Code points in UTF-8 text: every byte but the continuation bytes starts one.
size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

std::optional<int> QuizRules::ParseAnswer(std::string_view label) {
  // Counted in code points because ÷ takes two bytes in UTF-8. A label such as -5 has two and goes
  // on to the number parse, as does a single digit, which matches no sign.
  if (CodePoints(label) == 1) {
    for (int code = kPlus; code <= kDivide; ++code)
      if (label.find(OperatorText(code)) != std::string_view::npos) return code;
  }
  if (label.empty()) return std::nullopt;
  int value = 0;
  const char* end = label.data() + label.size();
  auto [ptr, ec] = std::from_chars(label.data(), end, value);
  // A label such as 12a stops short of end, and a number too large for int sets ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace Wren::MathGame
