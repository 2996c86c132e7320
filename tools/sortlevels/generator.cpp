/*
 * Builds the levels of one mode by drawing random boards, solving each and keeping a rising
 * selection. GenerateMode walks the mode's shapes in order, fills a pool of solved candidates per
 * shape, sorts it by solution length and picks levels from its shorter part. The length of the
 * last level added is the floor for the next group, and a set of board keys keeps duplicates out.
 * All randomness comes from one seeded source, so the order of the draws is part of the result.
 * LevelFileText and WriteTextFile then turn the levels into a file.
 */
#include "tools/sortlevels/generator.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/random/random.h"
#include "games/sorting/kit/levels/level_reader.h"

namespace sortlevels {
namespace {

// At most this many boards are drawn per level of a group before the
// generator gives up on the group.
constexpr int kMaxDrawsPerLevel = 40;

// Walks down from the last element and swaps each with one at or below it, so the upper end i + 1
// has to be exclusive.
template <typename T>
void Shuffle(std::vector<T>& v, engine::RandomSource& rng) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.Range(0, i + 1)]);
}

// Full tubes of `colours` random colours from the palette, then the spare tubes.
Puzzle RandomFill(engine::RandomSource& rng, SortGame game, LevelShape shape) {
  // The first shape.colours entries of the shuffled palette become the board's colours, so a shape
  // may not ask for more than kColourCount.
  std::vector<int> palette(kColourCount);
  for (int i = 0; i < kColourCount; ++i) palette[i] = i;
  Shuffle(palette, rng);
  std::vector<int> units;
  for (int c = 0; c < shape.colours; ++c) units.insert(units.end(), kTubeCapacity, palette[c]);
  Shuffle(units, rng);
  Puzzle p;
  p.game = game;
  p.capacity = kTubeCapacity;
  for (int t = 0; t < shape.colours; ++t) {
    p.tubes.emplace_back(units.begin() + t * kTubeCapacity,
                         units.begin() + (t + 1) * kTubeCapacity);
  }
  // The tubes added by the resize are empty vectors: the spare tubes.
  p.tubes.resize(shape.colours + shape.spare_tubes);
  return p;
}

// A tube that starts full of one colour would be a free gift.
bool HasFinishedTube(const Puzzle& p) {
  for (const auto& t : p.tubes) {
    if (static_cast<int>(t.size()) == p.capacity &&
        std::all_of(t.begin(), t.end(), [&](int v) { return v == t.front(); })) {
      return true;
    }
  }
  return false;
}

// Sorting the tubes gives boards that differ only in tube order the same key: [1,0],[0,1] and
// [0,1],[1,0] count as one board.
std::vector<std::vector<int>> Key(const Puzzle& p) {
  auto key = p.tubes;
  std::sort(key.begin(), key.end());
  return key;
}

// Gives each game and mode its own random sequence for the same user seed: mode 1 adds 0x101 for
// ball sort and 0x201 for colour sort. The unsigned product may wrap, which is well defined.
uint64_t ModeSeed(uint64_t seed, SortGame game, int mode) {
  return seed * 0x9E3779B97F4A7C15ULL + (game == SortGame::BallSort ? 0x100u : 0x200u) +
         static_cast<uint64_t>(mode);
}

struct Candidate {
  Puzzle puzzle;
  int moves;
  std::size_t states;
};

}  // namespace

// Has to match the number of cases ModeShapes handles for the game.
int ModeCount(SortGame game) { return game == SortGame::BallSort ? 3 : 4; }

// Each mode after the first starts with the shape that ended the one before, such as 6 colours and
// 2 spare tubes for ball sort modes 0 and 1.
std::vector<LevelShape> ModeShapes(SortGame game, int mode) {
  if (game == SortGame::BallSort) {
    switch (mode) {
      case 0:
        return {{3, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
      case 1:
        return {{6, 2}, {7, 2}, {8, 2}, {9, 2}};
      case 2:
        return {{9, 2}, {10, 2}, {11, 2}, {12, 2}};
      default:
        return {};
    }
  }
  switch (mode) {
    case 0:
      return {{3, 3}, {3, 2}, {4, 2}, {5, 2}};
    case 1:
      return {{5, 2}, {6, 2}, {7, 2}, {8, 2}};
    case 2:
      return {{8, 2}, {9, 2}, {10, 2}};
    case 3:
      return {{10, 2}, {11, 2}, {12, 2}};
    default:
      return {};
  }
}

Level TutorialLevel() { return Level{1, {{{1, 0, 2, 0}}, {{0, 0}}, {{2, 2}}, {{1, 1, 1, 2}}}}; }

GenerateResult GenerateMode(const GenerateOptions& options) {
  GenerateResult result;
  const std::vector<LevelShape> shapes = ModeShapes(options.game, options.mode);
  if (shapes.empty()) {
    result.error = "unknown mode";
    return result;
  }
  if (options.count < 1) {
    result.error = "the level count must be at least 1";
    return result;
  }
  engine::RandomSource rng(ModeSeed(options.seed, options.game, options.mode));
  std::set<std::vector<std::vector<int>>> used;
  int prev_moves = 0;

  // Takes the next number, starting at 1, and raises the floor prev_moves, so levels must be added
  // in order of rising length.
  auto add = [&](const Puzzle& p, LevelShape shape, int moves, std::size_t states) {
    GeneratedLevel g;
    g.level = LevelFromPuzzle(p, static_cast<int>(result.levels.size()) + 1);
    g.shape = shape;
    g.moves = moves;
    g.states = states;
    result.levels.push_back(std::move(g));
    used.insert(Key(p));
    prev_moves = moves;
  };

  // The tutorial counts as level 1 and uses up one place of the first group.
  if (options.game == SortGame::BallSort && options.mode == 0) {
    Puzzle tutorial = PuzzleFromLevel(TutorialLevel(), SortGame::BallSort, kTubeCapacity);
    SolveResult r = Solve(tutorial, options.solve);
    add(tutorial, {3, 1}, static_cast<int>(r.moves.size()), r.states_stored);
  }

  const int groups = static_cast<int>(shapes.size());
  for (int gi = 0; gi < groups; ++gi) {
    const LevelShape shape = shapes[gi];
    // Running totals spread the rounding, and the last one equals count. With 150 levels in 5
    // groups the first ends at 30; after the tutorial it wants 29 more. With fewer levels than
    // groups, some groups want none and are skipped.
    const int end = static_cast<int>(int64_t{gi + 1} * options.count / groups);
    const int want = end - static_cast<int>(result.levels.size());
    if (want <= 0) continue;
    // Draw candidates, keep the solvable ones that are at least as long as the
    // level before, and spread the group over the shorter part of them, so the
    // next group still finds enough longer boards.
    std::vector<Candidate> pool;
    const int target = want * std::max(1, options.candidates_per_level);
    for (int draws = 0; draws < want * kMaxDrawsPerLevel; ++draws) {
      int fitting = static_cast<int>(std::count_if(
          pool.begin(), pool.end(), [&](const Candidate& c) { return c.moves >= prev_moves; }));
      // Rejected boards count as draws too. For 30 levels at 4 candidates each, drawing goes on
      // for at least 120 boards, then until 30 fit, and ends at 1200 at the latest.
      if (draws >= target && fitting >= want) break;
      Puzzle p = RandomFill(rng, options.game, shape);
      if (HasFinishedTube(p) || used.count(Key(p))) continue;
      SolveResult r = Solve(p, options.solve);
      // The solver reports a solution as shortest only at weight 1, so a larger weight in
      // options.solve would reject every board here. Boards that hit the state cap are dropped as
      // well.
      if (r.status != SolveStatus::Solved || !r.shortest || r.moves.empty()) continue;
      used.insert(Key(p));
      pool.push_back({std::move(p), static_cast<int>(r.moves.size()), r.states_stored});
    }
    // Stable, so boards of equal length keep their draw order and a seed gives the same file
    // again.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Candidate& a, const Candidate& b) { return a.moves < b.moves; });
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](const Candidate& c) { return c.moves < prev_moves; }),
               pool.end());
    if (static_cast<int>(pool.size()) < want) {
      std::ostringstream s;
      s << "only " << pool.size() << " of " << want << " boards with " << shape.colours
        << " colours and " << shape.spare_tubes << " spare tubes solve in " << prev_moves
        << " moves or more";
      result.error = s.str();
      return result;
    }
    const int window = std::min(static_cast<int>(pool.size()), 2 * want);
    for (int j = 0; j < want; ++j) {
      // Spaces the picks evenly from the first to the last board of the window. With want 30 and
      // window 60 the indexes run 0, 2, 4 and so on up to 59. The window is never smaller than
      // want, so no index repeats; want 1 is handled apart because it would divide by zero.
      int index = want == 1 ? 0 : static_cast<int>((int64_t{j} * (window - 1)) / (want - 1));
      const Candidate& c = pool[index];
      add(c.puzzle, shape, c.moves, c.states);
    }
  }
  result.ok = true;
  return result;
}

std::string LevelFileText(const std::vector<Level>& levels) {
  std::ostringstream s;
  s << "{\"levels\": [\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    s << "  {\"no\": " << levels[i].no << ", \"map\": [";
    for (size_t t = 0; t < levels[i].map.size(); ++t) {
      // An empty tube is written with an empty values list, so the number of tubes survives in the
      // file.
      s << (t ? ", " : "") << "{\"values\": [";
      const auto& v = levels[i].map[t].values;
      for (size_t k = 0; k < v.size(); ++k) s << (k ? ", " : "") << v[k];
      s << "]}";
    }
    s << "]}" << (i + 1 < levels.size() ? "," : "") << "\n";
  }
  s << "]}\n";
  return s.str();
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // returned below.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace sortlevels
