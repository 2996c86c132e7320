// The quiz's questions: the draw ranges proved for every level from 1 to
// 1,000, a seeded run of the game's own draws at every level, the bounded
// draws' fallbacks and the answer parser.
#include "toys/physics/mathquiz/question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/random/random.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/tests/quiz_fixture.h"

namespace Wren::MathGame {
namespace {

constexpr int kLevels = 1000;
constexpr int kDraws = 10000;  // the game's bound on the draws of one question

TEST(QuizLevels, LogAndOperatorsByLevel) {
  const std::pair<int, int> logs[] = {{1, 0},  {2, 0},  {3, 1},  {7, 1},  {8, 2},
                                      {20, 2}, {21, 3}, {54, 3}, {55, 4}, {148, 4}};
  for (auto [level, L] : logs) EXPECT_EQ(QuizRules::LevelLog(level), L) << level;
  const std::pair<int, int> ops[] = {{1, 2}, {2, 3}, {3, 3}, {4, 4}, {1000, 4}};
  for (auto [level, n] : ops) EXPECT_EQ(QuizRules::OperatorCount(level), n) << level;
}

// Visits every question the draw ranges can give, with the chance of
// drawing it. Each pair of draws makes a different question (the operands,
// or the quotient and divisor, are the draws themselves).
template <typename Fn>
void ForEachDrawable(int op, int level, Fn&& fn) {
  DrawRange first = QuizRules::FirstRange(op, level);
  auto firstCount = first.Values().size();
  for (int f : first.Values()) {
    auto second = QuizRules::SecondRange(op, level, f).Values();
    for (int s : second) fn(QuizRules::Make(op, f, s), 1.0 / firstCount / second.size());
  }
}

// For every level and every operator it admits, at least two questions pass
// the rules, so one always differs from the previous question; and the
// chance of a passing, new question per draw is large enough that the
// game's bounded draw never comes near its cap.
TEST(QuizLevels, EveryLevelAndOperatorHoldsTwoPassingQuestionsAndNeverNeedsTheCap) {
  double worstChance = 1;
  int worstLevel = 0, worstOp = -1;
  for (int level = 1; level <= kLevels; ++level) {
    for (int op = 0; op < QuizRules::OperatorCount(level); ++op) {
      int passing = 0;
      double pass = 0, largest = 0;
      ForEachDrawable(op, level, [&](const Question& q, double chance) {
        if (!QuizRules::Passes(q, level)) return;
        ++passing;
        pass += chance;
        largest = std::max(largest, chance);
      });
      ASSERT_GE(passing, 2) << "level " << level << " operator " << op;
      // Worst case: the previous question is the likeliest passing one.
      double fresh = pass - largest;
      if (fresh < worstChance) {
        worstChance = fresh;
        worstLevel = level;
        worstOp = op;
      }
    }
  }
  // The chance that all draws of one question fail, at the worst level.
  double log10Miss = kDraws * std::log10(1 - worstChance);
  EXPECT_LT(log10Miss, -30) << "level " << worstLevel << " operator " << worstOp
                            << ": a fresh question per draw " << worstChance;
}

TEST(QuizRulesTable, TheRulesRefuseTheAmbiguousAndTheTooHard) {
  struct Case {
    Question q;
    int level;
    bool passes;
  };
  const Case cases[] = {
      {{4, 2, 2, kPlus}, 5, false},      // 2 + 2 = 2 x 2
      {{4, 2, 2, kTimes}, 5, false},     // the same
      {{2, 4, 2, kMinus}, 5, false},     // 4 / 2 = 4 - 2
      {{3, 1, 2, kPlus}, 1, true},       //
      {{10, 6, 4, kPlus}, 1, false},     // levels 1-2: below 10
      {{10, 6, 4, kPlus}, 3, true},      //
      {{51, 30, 21, kPlus}, 4, false},   // levels 3-4: below 51
      {{51, 30, 21, kPlus}, 5, true},    //
      {{100, 50, 50, kPlus}, 9, false},  // never above 99
      {{0, 3, 3, kMinus}, 9, false},     // never below 1
      {{3, 1, 3, kTimes}, 9, false},     // x: every part at least 2
      {{6, 2, 3, kTimes}, 2, true},      //
      {{3, 7, 2, kDivide}, 9, false},    // ÷: b divides a
      {{1, 5, 5, kDivide}, 9, false},    // ÷: quotient at least 2
      {{3, 15, 5, kDivide}, 9, true},    //
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuizRules::Passes(c.q, c.level), c.passes)
        << c.q.number1 << " " << QuizRules::OperatorText(c.q.operateur) << " " << c.q.number2
        << " = " << c.q.result << " at level " << c.level;
}

TEST(QuizAnswers, TheParserCountsCodePointsAndReadsDecimalNumbers) {
  const std::pair<const char*, std::optional<int>> cases[] = {{"+", 0},
                                                              {"-", 1},
                                                              {"x", 2},
                                                              {"÷", 3},
                                                              {"12", 12},
                                                              {"7", 7},
                                                              {"", std::nullopt},
                                                              {"1x", std::nullopt},
                                                              {"xx", std::nullopt},
                                                              {"÷2", std::nullopt},
                                                              {"12 ", std::nullopt}};
  for (auto [label, value] : cases) EXPECT_EQ(QuizRules::ParseAnswer(label), value) << label;
}

TEST(QuizAnswers, CandidatesAtTheCapFillUpWithTheSmallestNumbersNotListed) {
  engine::RandomSource random(3);
  const std::pair<int, std::vector<int>> cases[] = {
      {1, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}}, {10, {1, 2, 3, 10}}, {2, {1, 2, 3, 4}}};
  for (const auto& [good, expected] : cases)
    EXPECT_EQ(QuizRules::Candidates(good, random, 0), expected) << good;
}

TEST(QuizAnswers, TheFallbackDiffersFromTheLastQuestion) {
  Question first = QuizRules::Fallback({});
  EXPECT_EQ(first, (Question{3, 1, 2, kPlus}));
  EXPECT_EQ(QuizRules::Fallback(first), (Question{3, 2, 1, kPlus}));
  EXPECT_TRUE(QuizRules::Passes(first, 1));
  EXPECT_TRUE(QuizRules::Passes(QuizRules::Fallback(first), 1));
}

// The game's own draws, seeded at each level.
class QuizRun : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scene = h.engine().CreateScene("MathGame");
    {
      engine::Engine::BuildScope scope(h.engine());
      testing::BuildQuizFixture(scene);
    }
    game = engine::FindObjectOfType<GameManager>(true);
    ASSERT_NE(game, nullptr);
  }
  // The hidden part of the equation on screen, and the equation with the answer put back.
  struct Shown {
    int hidden = -1;
    int selected = 0;
    std::string parts[4];
  };
  Shown Read() const {
    Shown s;
    const engine::Ref<engine::Text>* parts[] = {&game->questionNumber1, &game->questionOperator,
                                                &game->questionNumber2, &game->questionResult};
    for (int i = 0; i < 4; ++i) {
      s.parts[i] = (*parts[i])->text;
      if (s.parts[i] == "?") s.hidden = s.hidden < 0 ? i : 99;
      auto* selected = (*parts[i])->transform().parent()->Find("Selected");
      if (selected->gameObject().activeSelf()) s.selected |= 1 << i;
    }
    return s;
  }
  engine::testing::Harness h;
  GameManager* game = nullptr;
};

TEST_F(QuizRun, EveryLevelAsksValidNewQuestionsWithTheAnswerAmongFourSortedCandidates) {
  const std::string ops[] = {"+", "-", "x", "÷"};
  std::map<int, std::set<int>> seenOps;
  for (int level = 1; level <= kLevels; ++level) {
    engine::Random::Seed(level);
    game->level = level;
    Question previous{game->_result, game->_number1, game->_number2, game->_operateur};
    for (int k = 0; k < 40; ++k) {
      engine::LogCapture log;
      game->ChooseOperator();
      ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << "level " << level << ": no fallback";
      Question q{game->_result, game->_number1, game->_number2, game->_operateur};
      ASSERT_TRUE(QuizRules::Passes(q, level)) << "level " << level;
      ASSERT_NE(q, previous) << "level " << level << ": a repeat";
      ASSERT_LT(q.operateur, QuizRules::OperatorCount(level)) << "level " << level;
      seenOps[level].insert(q.operateur);
      if (level <= 2) {
        ASSERT_LT(q.result, 10);
      }
      ASSERT_FALSE(q.operateur == kPlus && q.number1 == 2 && q.number2 == 2);
      ASSERT_FALSE(q.operateur == kTimes && q.number1 == 2 && q.number2 == 2);
      ASSERT_FALSE(q.operateur == kMinus && q.number1 == 4 && q.number2 == 2);
      previous = q;

      // One part hidden and marked; the answer it stands for.
      Shown s = Read();
      ASSERT_GE(s.hidden, 0);
      ASSERT_LT(s.hidden, 4) << "exactly one part is hidden";
      ASSERT_EQ(s.selected, 1 << s.hidden);
      const int values[] = {q.number1, q.operateur, q.number2, q.result};
      ASSERT_EQ(game->GOODANSWER, values[s.hidden]);
      std::vector<std::string> labels;
      for (const auto& r : game->reponses) labels.push_back(r->text);
      if (s.hidden == 1) {
        ASSERT_EQ(labels, (std::vector<std::string>{"+", "-", "x", "÷"}));
        ASSERT_EQ(game->reponses[0]->fontSize, game->operatorFontSize);
        ASSERT_EQ(game->reponses[1]->fontSize, game->operatorFontSize);
      } else {
        ASSERT_EQ(s.parts[1], ops[q.operateur]);
        std::vector<int> answers;
        for (const auto& l : labels) answers.push_back(std::stoi(l));
        ASSERT_TRUE(std::is_sorted(answers.begin(), answers.end()));
        ASSERT_EQ(std::adjacent_find(answers.begin(), answers.end()), answers.end());
        ASSERT_NE(std::find(answers.begin(), answers.end(), game->GOODANSWER), answers.end());
        ASSERT_GE(answers.front(), 1);
        ASSERT_LT(answers.back(), 2 * game->GOODANSWER + 3);
        for (const auto& r : game->reponses) ASSERT_EQ(r->fontSize, game->numberFontSize);
      }
    }
  }
  EXPECT_EQ(seenOps[1], (std::set<int>{kPlus, kMinus}));
  EXPECT_EQ(seenOps[2], (std::set<int>{kPlus, kMinus, kTimes}));
  EXPECT_EQ(seenOps[3], (std::set<int>{kPlus, kMinus, kTimes}));
  EXPECT_EQ(seenOps[4], (std::set<int>{kPlus, kMinus, kTimes, kDivide}));
  EXPECT_EQ(seenOps[1000], (std::set<int>{kPlus, kMinus, kTimes, kDivide}));
}

TEST_F(QuizRun, AtTheCapTheGameLogsAndAsksAFixedQuestion) {
  game->maxQuestionDraws = 0;
  engine::LogCapture log;
  game->CreateQuestion(kMinus);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ((Question{game->_result, game->_number1, game->_number2, game->_operateur}),
            (Question{3, 1, 2, kPlus}));
  game->CreateQuestion(kTimes);
  EXPECT_EQ((Question{game->_result, game->_number1, game->_number2, game->_operateur}),
            (Question{3, 2, 1, kPlus}));
}

}  // namespace
}  // namespace Wren::MathGame
