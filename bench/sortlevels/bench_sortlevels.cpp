// The level solver over every shipped level file: one benchmark per mode
// solves all of its levels; the counters give per-level median and worst
// time and boards expanded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/assets/paths.h"
#include "games/sorting/kit/levels/level_reader.h"
#include "tools/sortlevels/generator.h"
#include "tools/sortlevels/solver.h"

namespace {

using namespace sortlevels;

// One level file's puzzles. SolveMode receives a pointer to one of these, so the vector holding
// them must not grow or move once benchmarks are registered.
struct ModeFile {
  std::string name;
  SortGame game;
  std::vector<Puzzle> puzzles;
};

std::vector<ModeFile> LoadAll() {
  std::vector<ModeFile> files;
  for (SortGame game : {SortGame::BallSort, SortGame::ColorSort}) {
    const char* folder = game == SortGame::BallSort ? "ballsort" : "colorsort";
    const LevelRules& rules = game == SortGame::BallSort ? kBallSortRules : kColorSortRules;
    for (int mode = 0; mode < ModeCount(game); ++mode) {
      std::string stem(ModeFileStem(mode));
      LevelReadResult r = ReadLevelFile(engine::ContentPath("games/sorting/" + std::string(folder) +
                                                            "/content/levels/" + stem + ".json"),
                                        rules);
      ModeFile f{std::string(folder) + "/" + stem, game, {}};
      for (const Level& level : r.group) {
        f.puzzles.push_back(PuzzleFromLevel(level, game, rules.capacity));
      }
      files.push_back(std::move(f));
    }
  }
  return files;
}

// Nearest-rank percentile for p from 0 to 1, or 0 for an empty list. It takes the vector by value
// because sorting the caller's copy would lose the match between index and level. With 10 values,
// p = 0.5 gives 0.5 * 9 + 0.5 = 5, the upper of the two middle values, and p = 1 gives 9.5, cut to
// 9, the largest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

void SolveMode(benchmark::State& state, const ModeFile* file) {
  // Any real time is below 1e300, so the first pass always replaces it.
  std::vector<double> best_ms(file->puzzles.size(), 1e300);
  std::vector<double> states(file->puzzles.size(), 0);
  std::vector<double> moves(file->puzzles.size(), 0);
  for (auto _ : state) {
    for (size_t i = 0; i < file->puzzles.size(); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      SolveResult r = Solve(file->puzzles[i]);
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      benchmark::DoNotOptimize(r.moves.data());
      if (r.status != SolveStatus::Solved) state.SkipWithError("a shipped level did not solve");
      // The fastest pass stands for each level, which filters out scheduling noise. The state and
      // move counts below are simply overwritten, so the last pass is the one reported.
      best_ms[i] = std::min(best_ms[i], ms);
      states[i] = static_cast<double>(r.states_expanded);
      moves[i] = static_cast<double>(r.moves.size());
    }
  }
  state.counters["levels"] = static_cast<double>(file->puzzles.size());
  state.counters["median_ms"] = Percentile(best_ms, 0.5);
  state.counters["worst_ms"] = Percentile(best_ms, 1.0);
  state.counters["median_states"] = Percentile(states, 0.5);
  state.counters["worst_states"] = Percentile(states, 1.0);
  state.counters["median_moves"] = Percentile(moves, 0.5);
  state.counters["worst_moves"] = Percentile(moves, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  // Loaded before anything is timed, and static so that the ModeFile pointers handed to the
  // benchmarks stay valid through the run.
  static const std::vector<ModeFile> files = LoadAll();
  for (const ModeFile& f : files) {
    benchmark::RegisterBenchmark(("Solve/" + f.name).c_str(), SolveMode, &f)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
  benchmark::Initialize(&argc, argv);
  // A mistyped flag ends the program before any solving starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
