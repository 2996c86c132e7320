// The quick games' steps that run inside a frame: drawing a quiz question
// (with its retries) and its four answers at a few levels, the tic-tac-toe
// computer's choice, and a whole headless frame of each running scene.
#include <benchmark/benchmark.h>

#include "engine/random/random.h"
#include "engine/testing/harness.h"
#include "engine/ui/press.h"
#include "shell/content/scenes.h"
#include "shell/hub/entry_scenes.h"
#include "toys/physics/mathquiz/content/mathquiz_scene.h"
#include "toys/physics/mathquiz/question.h"
#include "toys/physics/tictactoe/content/tictactoe_scene.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace {

using Wren::MathGame::Question;
using Wren::MathGame::QuizRules;

// One question as the game asks it: a drawn operator, the retried draws,
// then the four sorted answers.
void BM_QuizQuestion(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::RandomSource random(7);
  Question previous;
  int64_t failed = 0;
  for (auto _ : state) {
    int op = random.Range(0, QuizRules::OperatorCount(level));
    auto q = QuizRules::Create(op, level, previous, random, 10000);
    if (!q) {
      ++failed;
      continue;
    }
    previous = *q;
    benchmark::DoNotOptimize(QuizRules::Candidates(q->result, random, 10000));
  }
  if (failed) state.SkipWithError("a draw reached its cap");
}
BENCHMARK(BM_QuizQuestion)->Arg(1)->Arg(4)->Arg(20)->Arg(150)->Arg(1000);

// The computer's choice on a board with no blocking rule (the random draws)
// and on one where the last rule row applies.
void BM_TrisComputerMove(benchmark::State& state) {
  toys::TrisController::Board board{};
  if (state.range(0) == 0) {
    board = {1, 2, 0, 0, 0, 0, 0, 0, 1};  // X on 0 and 8: a gapped pair, no rule
  } else {
    board = {0, 0, 0, 0, 1, 0, 1, 0, 0};  // X on 4 and 6: the last rule row
  }
  engine::RandomSource random(3);
  auto draw = [&random] { return random.Range(0, 9); };
  for (auto _ : state) benchmark::DoNotOptimize(toys::TrisController::ChooseCell(board, draw));
  state.SetLabel(state.range(0) == 0 ? "random draws" : "last rule row");
}
BENCHMARK(BM_TrisComputerMove)->Arg(0)->Arg(1);

// One headless frame of a scene after it has started (the quiz with its
// game running behind the time bar).
void SceneFrame(benchmark::State& state, const char* name, const char* play) {
  // The app's build list, so the game bar's overlay comes with the scene.
  engine::testing::HarnessOptions o;
  o.build_list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  engine::testing::Harness h(o);
  engine::testing::SetPressFunction([](engine::Engine& e, const std::string& button) {
    return engine::PressButtonByName(e, button);
  });
  h.Boot();
  h.engine().LoadScene(name, engine::LoadSceneMode::Single, false);
  h.Advance(0.5);
  if (play && !h.Press(play)) state.SkipWithError("no play button");
  h.Advance(0.5);
  for (auto _ : state) h.Frame();
}
void BM_FrameTrisBoard(benchmark::State& state) {
  SceneFrame(state, tictactoe::content::kTrisSceneName, nullptr);
}
void BM_FrameMathGame(benchmark::State& state) {
  SceneFrame(state, mathquiz::content::kMathSceneName, "PlayButton");
}
BENCHMARK(BM_FrameTrisBoard);
BENCHMARK(BM_FrameMathGame)->Iterations(400);  // inside one game at level 1 (8 s)

}  // namespace

BENCHMARK_MAIN();
