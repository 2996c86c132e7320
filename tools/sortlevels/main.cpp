// sortlevels: makes and checks the sorting games' level files.
//   sortlevels generate --game ballsort --mode Easy --count 150 --seed 1 --out Easy.json
//   sortlevels solve Easy.json --game ballsort [--moves]
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/log/log.h"
#include "games/sorting/kit/levels/level_reader.h"
#include "tools/sortlevels/generator.h"
#include "tools/sortlevels/solver.h"

namespace {

using namespace sortlevels;

// Accepts a mode's file stem or its number. Only modes the game has are tried, so "3" is found for
// colour sort but gives -1 for ball sort.
int ModeFromName(const std::string& name, SortGame game) {
  for (int m = 0; m < ModeCount(game); ++m) {
    if (name == ModeFileStem(m) || name == std::to_string(m)) return m;
  }
  return -1;
}

// Any name other than "colorsort" means ball sort; the option checks in main let only the two
// known names through.
SortGame GameFromName(const std::string& name) {
  return name == "colorsort" ? SortGame::ColorSort : SortGame::BallSort;
}

// Returns the process exit code: 2 for an unknown mode, 1 when generating or writing fails, 0 on
// success.
int Generate(const std::string& game_name, const std::string& mode_name, int count, uint64_t seed,
             const std::string& out) {
  GenerateOptions o;
  o.game = GameFromName(game_name);
  o.mode = ModeFromName(mode_name, o.game);
  o.count = count;
  o.seed = seed;
  if (o.mode < 0) {
    std::cerr << "unknown mode '" << mode_name << "' for " << game_name << "\n";
    return 2;
  }
  GenerateResult r = GenerateMode(o);
  if (!r.ok) {
    std::cerr << "generation failed: " << r.error << "\n";
    return 1;
  }
  std::vector<Level> levels;
  for (const auto& g : r.levels) levels.push_back(g.level);
  // Reached only with a full set of levels, because opening the output file empties what was there
  // before.
  if (!WriteTextFile(out, LevelFileText(levels))) {
    std::cerr << "cannot write '" << out << "'\n";
    return 1;
  }
  // A successful result holds at least one level, so front and back exist. Lengths never fall
  // within a mode, so these two are also the smallest and largest.
  int first = r.levels.front().moves;
  int last = r.levels.back().moves;
  std::cout << "wrote " << levels.size() << " levels to " << out << " (shortest solutions " << first
            << " to " << last << " moves)\n";
  return 0;
}

// Goes on after a level that fails, so one run reports on the whole file. The exit code is 0 only
// when each level was solved and the reader counted no errors.
int SolveFile(const std::string& path, const std::string& game_name, std::size_t max_states,
              bool print_moves) {
  SortGame game = GameFromName(game_name);
  LevelReadResult file =
      ReadLevelFile(path, game == SortGame::BallSort ? kBallSortRules : kColorSortRules);
  if (!file.readable) return 1;
  int failures = 0;
  for (const Level& level : file.group) {
    auto t0 = std::chrono::steady_clock::now();
    SolveOptions o;
    o.max_states = max_states;
    SolveResult r = Solve(PuzzleFromLevel(level, game, kTubeCapacity), o);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("level %d: %s", level.no, ToString(r.status));
    if (r.status == SolveStatus::Solved) {
      std::printf(", %zu moves%s", r.moves.size(), r.shortest ? " (shortest)" : "");
    } else {
      // Running into the state cap counts as a failure just like an unsolvable board, so a larger
      // max_states can change the exit code.
      ++failures;
    }
    std::printf(", %zu states expanded, %zu met, %.2f ms\n", r.states_expanded, r.states_stored,
                ms);
    if (print_moves && !r.moves.empty()) {
      std::printf("  ");
      // Tubes are indexed from 0 inside and shown from 1: a move from 0 to 3 prints as 1>4.
      for (const Move& m : r.moves) std::printf(" %d>%d", m.from + 1, m.to + 1);
      std::printf("\n");
    }
  }
  return failures == 0 && file.errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes and checks the sorting games' level files"};
  // Exactly one subcommand is required, so when generate was not given, the last line of main can
  // take it to be solve.
  app.require_subcommand(1);

  // Both subcommands bind --game to this variable, which is fine because only one of them runs.
  std::string game = "ballsort";
  std::string mode = "Easy";
  int count = 150;
  uint64_t seed = 1;
  std::string out;
  auto* gen = app.add_subcommand("generate", "write one mode's level file");
  gen->add_option("--game", game, "ballsort or colorsort")
      ->check(CLI::IsMember({"ballsort", "colorsort"}));
  gen->add_option("--mode", mode, "Easy, Normal, Hard or (colour sort) Expert");
  // The lower limit matches GenerateMode, which refuses a count below 1.
  gen->add_option("--count", count, "levels to write")->check(CLI::Range(1, 10000));
  gen->add_option("--seed", seed, "random seed");
  gen->add_option("--out", out, "file to write")->required();

  std::string file;
  std::size_t max_states = 2'000'000;
  bool print_moves = false;
  auto* solve = app.add_subcommand("solve", "solve every level of a level file");
  solve->add_option("file", file, "level file")->required();
  solve->add_option("--game", game, "ballsort or colorsort")
      ->check(CLI::IsMember({"ballsort", "colorsort"}));
  solve->add_option("--max-states", max_states, "boards kept before giving up on a level");
  solve->add_flag("--moves", print_moves, "print the moves (tubes counted from 1)");

  // Returns from main with CLI11's exit code on a parse error or a help request.
  CLI11_PARSE(app, argc, argv);
  if (*gen) return Generate(game, mode, count, seed, out);
  return SolveFile(file, game, max_states, print_moves);
}
