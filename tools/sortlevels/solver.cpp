/*
 * Finds move sequences for sorting boards with a best-first search guided by a lower bound on the
 * moves left. Solve checks the puzzle, packs each tube into one integer and sorts the tubes, so
 * boards that differ only in tube order are a single search state. Search explores these states
 * and returns a chain of boards. As sorting loses the tube positions, Solve then replays the chain
 * on the original layout to recover the moves. The packed rule in Amount and the plain one in
 * MoveAmount must agree, or the replay finds no match.
 */
#include "tools/sortlevels/solver.h"

#include <algorithm>
#include <array>
#include <queue>

namespace sortlevels {
namespace {

// A tube packed into 32 bits: one nibble per slot, bottom slot lowest, each
// holding group id + 1, so 0 marks a free slot and an empty tube is 0.
using Code = uint32_t;

constexpr int kMaxTubes = 32;
constexpr int kMaxCapacity = 7;
// An id is stored plus one, so 14 becomes 15, the largest value a nibble holds and the last index
// of the arrays in Bound.
constexpr int kMaxGroupId = 14;

// Rounds the highest set bit up to whole nibbles: 0x21 has 26 leading zeros, and (35 - 26) / 4
// gives 2. Zero is handled apart because __builtin_clz is undefined for it.
int Len(Code c) { return c ? (35 - __builtin_clz(c)) / 4 : 0; }
unsigned Slot(Code c, int i) { return (c >> (4 * i)) & 0xFu; }
// Needs a tube that is not empty; otherwise the shift would be negative.
unsigned Top(Code c) { return Slot(c, Len(c) - 1); }

// Counts the equal units at the top of a tube that is not empty: 2 for 0x2212.
int TopRun(Code c) {
  int n = Len(c);
  unsigned top = Slot(c, n - 1);
  int run = 1;
  while (run < n && Slot(c, n - 1 - run) == top) ++run;
  return run;
}

int BottomRun(Code c) {
  int n = Len(c);
  if (n == 0) return 0;
  unsigned bottom = Slot(c, 0);
  int run = 1;
  while (run < n && Slot(c, run) == bottom) ++run;
  return run;
}

// Counts layers of equal neighbours: 0x2212 reads 2, 1, 2 2 from the bottom and has 3.
int Runs(Code c) {
  int n = Len(c);
  int runs = n ? 1 : 0;
  for (int i = 1; i < n; ++i) runs += Slot(c, i) != Slot(c, i - 1);
  return runs;
}

// The values must have passed Valid, or they would spill into other slots. [1, 0] becomes 0x12.
Code Encode(const std::vector<int>& values) {
  Code c = 0;
  for (size_t i = 0; i < values.size(); ++i) c |= static_cast<Code>(values[i] + 1) << (4 * i);
  return c;
}

// Units moved from tube a onto tube b under the game's rule, 0 when not allowed.
int Amount(Code a, Code b, int cap, bool pour) {
  int la = Len(a);
  if (la == 0) return 0;
  int lb = Len(b);
  if (lb >= cap) return 0;
  if (lb > 0 && Top(b) != Top(a)) return 0;
  // A pour moves as much of the top run as fits: a run of 3 onto a tube with 2 free slots moves 2.
  return pour ? std::min(TopRun(a), cap - lb) : 1;
}

// Needs an amount that Amount allowed: the moved units are then all the same, and the slots they
// are OR-ed into are 0. Moving 2 from 0x112 onto 0x1 leaves 0x2 and 0x111.
void Transfer(Code& a, Code& b, int amount) {
  int la = Len(a);
  int lb = Len(b);
  Code top = Top(a);
  for (int k = 0; k < amount; ++k) {
    a &= ~(Code{0xF} << (4 * (la - 1 - k)));
    b |= top << (4 * (lb + k));
  }
}

// Every ball above its tube's bottom run has to move at least once, and of the
// bottom runs of one colour in several tubes all but one have to move. For
// pouring the same holds counted in layers, since one pour moves one layer.
int Bound(const Code* codes, int n, bool pour) {
  std::array<int, 16> sum{};
  std::array<int, 16> best{};
  int h = 0;
  for (int i = 0; i < n; ++i) {
    Code c = codes[i];
    int len = Len(c);
    if (len == 0) continue;
    unsigned bottom = Slot(c, 0);
    if (pour) {
      h += Runs(c) - 1;
      sum[bottom] += 1;
      best[bottom] = 1;
    } else {
      int run = BottomRun(c);
      h += len - run;
      sum[bottom] += run;
      best[bottom] = std::max(best[bottom], run);
    }
  }
  // For [1,0,2,0], [0,0], [2,2], [1,1,1,2], bottom first, ball sort has 3 + 1 balls above the
  // bottom runs. Colour 1 has bottom runs of 1 and 3, which adds 4 - 3 = 1, so the bound is 5. It
  // is 0 exactly when each tube holds one colour and no colour lies in two tubes.
  for (int k = 0; k < 16; ++k) h += sum[k] - best[k];
  return h;
}

bool Complete(Code c, int cap) { return Len(c) == cap && BottomRun(c) == cap; }

uint64_t Hash(const Code* codes, int n) {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (int i = 0; i < n; ++i) {
    h ^= codes[i];
    h *= 0xff51afd7ed558ccdULL;
    // The table index uses the low bits, so the high bits are folded into them.
    h ^= h >> 32;
  }
  return h;
}

// Node k is a board stored as n_ codes from pool_[k * n_], with its parent and depth at index k of
// parent_ and g_. An object serves one Run, which expects the start board to become node 0.
class Search {
 public:
  Search(int tubes, int cap, bool pour, const SolveOptions& options)
      : n_(tubes),
        cap_(cap),
        pour_(pour),
        weight_(std::max(1, options.weight)),
        max_states_(options.max_states) {
    // The size must stay a power of two, because size - 1 serves as the index mask; Insert keeps
    // this by doubling.
    table_.assign(1 << 12, 0);
  }

  SolveResult Run(std::vector<Code> start, std::vector<std::vector<Code>>& path) {
    SolveResult result;
    std::sort(start.begin(), start.end());
    Insert(start.data(), kNone, 0);
    Push(0, 0, Bound(start.data(), n_, pour_));
    std::vector<Code> cur(n_);
    std::vector<Code> next(n_);
    while (!open_.empty()) {
      Entry e = open_.top();
      open_.pop();
      // The queue cannot change an entry in place, so a shorter way pushes a second one and the
      // outdated one is dropped here.
      if (e.g != g_[e.node]) continue;  // reached again by a shorter way since
      if (e.f == e.g) {                 // bound 0: the board is won
        result.status = SolveStatus::Solved;
        // At weight 1 the bound never overestimates, so no entry still in the queue can lead to a
        // shorter win. This holds because a win is tested when popped, not when found.
        result.shortest = weight_ == 1;
        for (uint32_t k = e.node; k != kNone; k = parent_[k]) {
          path.emplace_back(pool_.begin() + size_t{k} * n_, pool_.begin() + size_t{k + 1} * n_);
        }
        // The parents lead from the win back to the start; after the reversal path[0] is the start
        // board.
        std::reverse(path.begin(), path.end());
        break;
      }
      ++result.states_expanded;
      // Copied out because Insert grows pool_, which may move its storage while this board is
      // still being expanded.
      std::copy_n(pool_.begin() + size_t{e.node} * n_, n_, cur.begin());
      const int g = e.g + 1;
      for (int i = 0; i < n_; ++i) {
        Code a = cur[i];
        if (a == 0 || Complete(a, cap_)) continue;
        if (i > 0 && cur[i - 1] == a) continue;  // same tube as the one before
        const bool pure = BottomRun(a) == Len(a);
        bool empty_tried = false;
        for (int j = 0; j < n_; ++j) {
          if (j == i) continue;
          Code b = cur[j];
          if (b == 0) {
            // Empty tubes are all alike; a pure tube poured whole into one
            // gives back the same board.
            if (empty_tried || (pure && (pour_ || Len(a) == 1))) continue;
            // In ball sort a pure tube of two or more balls may still give one away, since that
            // makes a new board.
            empty_tried = true;
          } else if (j > 0 && cur[j - 1] == b && j - 1 != i) {
            // Sorting puts equal tubes side by side, so only the first is tried as a target. If
            // that twin is the source itself, this one must stay, or two tubes of the same colour
            // could never be joined.
            continue;
          }
          int amount = Amount(a, b, cap_, pour_);
          if (amount == 0) continue;
          next = cur;
          Transfer(next[i], next[j], amount);
          std::sort(next.begin(), next.end());
          uint32_t found = Find(next.data());
          if (found == kNone) {
            // Only a board not met before can hit the cap; the result then carries no moves.
            if (g_.size() >= max_states_) {
              result.status = SolveStatus::StateCapReached;
              result.states_stored = g_.size();
              return result;
            }
            uint32_t k = Insert(next.data(), e.node, g);
            Push(k, g, Bound(next.data(), n_, pour_));
          } else if (g < g_[found]) {
            // A shorter way to a known board: depth and parent change together, and the board is
            // queued again so its successors are updated too.
            g_[found] = static_cast<uint16_t>(g);
            parent_[found] = e.node;
            Push(found, g, Bound(next.data(), n_, pour_));
          }
        }
      }
    }
    // The queue ran empty without a win, so no board the search can reach is solved.
    if (result.status != SolveStatus::Solved) result.status = SolveStatus::Unsolvable;
    result.states_stored = g_.size();
    return result;
  }

 private:
  // Marks both the missing parent of the start board and a failed Find.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  struct Entry {
    uint32_t f;
    uint32_t g;
    uint32_t node;
  };
  // priority_queue keeps its greatest element on top, so the comparison says which entry comes
  // later.
  struct Later {
    // Lowest f first; among equal f the deepest board, which is nearer a win.
    bool operator()(const Entry& a, const Entry& b) const {
      return a.f != b.f ? a.f > b.f : a.g < b.g;
    }
  };

  void Push(uint32_t node, int g, int h) {
    // A weight above 1 favours boards that look close to a win, at the price of the
    // shortest-solution guarantee.
    open_.push({static_cast<uint32_t>(g + weight_ * h), static_cast<uint32_t>(g), node});
  }

  uint32_t Find(const Code* codes) const {
    size_t mask = table_.size() - 1;
    // Probes slot after slot until it meets the board or a free slot. It ends because Insert keeps
    // at least half the table free. The codes themselves are compared, as different boards can
    // share a slot.
    for (size_t s = Hash(codes, n_) & mask;; s = (s + 1) & mask) {
      uint32_t slot = table_[s];
      if (slot == 0) return kNone;
      if (std::equal(codes, codes + n_, pool_.begin() + size_t{slot - 1} * n_)) return slot - 1;
    }
  }

  // The codes must not point into pool_, which may move when it grows.
  uint32_t Insert(const Code* codes, uint32_t parent, int g) {
    uint32_t k = static_cast<uint32_t>(g_.size());
    pool_.insert(pool_.end(), codes, codes + n_);
    parent_.push_back(parent);
    g_.push_back(static_cast<uint16_t>(g));
    // The 2049th board in 4096 slots doubles the table. The loop below places the new node too, as
    // it is already in g_.
    if (g_.size() * 2 > table_.size()) {
      table_.assign(table_.size() * 2, 0);
      for (uint32_t slot = 1; slot <= g_.size(); ++slot) Place(slot);
    } else {
      Place(k + 1);
    }
    return k;
  }

  void Place(uint32_t slot) {
    size_t mask = table_.size() - 1;
    size_t s = Hash(&pool_[size_t{slot - 1} * n_], n_) & mask;
    while (table_[s] != 0) s = (s + 1) & mask;
    table_[s] = slot;
  }

  int n_;
  int cap_;
  bool pour_;
  int weight_;
  size_t max_states_;
  std::vector<Code> pool_;
  std::vector<uint32_t> parent_;
  std::vector<uint16_t> g_;
  std::vector<uint32_t> table_;  // node + 1, 0 for a free slot
  std::priority_queue<Entry, std::vector<Entry>, Later> open_;
};

// These limits let Encode fit a tube into 32 bits, so they are checked before packing.
bool Valid(const Puzzle& p) {
  if (p.tubes.empty() || p.tubes.size() > kMaxTubes) return false;
  if (p.capacity < 1 || p.capacity > kMaxCapacity) return false;
  for (const auto& t : p.tubes) {
    if (static_cast<int>(t.size()) > p.capacity) return false;
    for (int v : t) {
      if (v < 0 || v > kMaxGroupId) return false;
    }
  }
  return true;
}

std::vector<Code> Canonical(const Puzzle& p) {
  std::vector<Code> codes;
  codes.reserve(p.tubes.size());
  for (const auto& t : p.tubes) codes.push_back(Encode(t));
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace

Puzzle PuzzleFromLevel(const Level& level, SortGame game, int capacity) {
  Puzzle p;
  p.game = game;
  p.capacity = capacity;
  for (const auto& column : level.map) p.tubes.push_back(column.values);
  return p;
}

Level LevelFromPuzzle(const Puzzle& puzzle, int no) {
  Level level;
  level.no = no;
  for (const auto& t : puzzle.tubes) level.map.push_back(LevelColumn{t});
  return level;
}

// Works on unpacked tubes and returns 0 for bad indexes or a move the rule forbids.
int MoveAmount(const Puzzle& p, int from, int to) {
  const int n = static_cast<int>(p.tubes.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return 0;
  const auto& a = p.tubes[from];
  const auto& b = p.tubes[to];
  if (a.empty() || static_cast<int>(b.size()) >= p.capacity) return 0;
  if (!b.empty() && b.back() != a.back()) return 0;
  if (p.game == SortGame::BallSort) return 1;
  int run = 1;
  while (run < static_cast<int>(a.size()) && a[a.size() - 1 - run] == a.back()) ++run;
  return std::min(run, p.capacity - static_cast<int>(b.size()));
}

// Leaves the board untouched when the move is not allowed. The amount is fixed beforehand, since
// it would change as units move.
bool ApplyMove(Puzzle& p, int from, int to) {
  int amount = MoveAmount(p, from, to);
  if (amount == 0) return false;
  auto& a = p.tubes[from];
  auto& b = p.tubes[to];
  for (int k = 0; k < amount; ++k) {
    b.push_back(a.back());
    a.pop_back();
  }
  return true;
}

// Tubes need not be full: a colour only has to lie in one tube, with nothing else in it.
bool IsSolved(const Puzzle& p) {
  std::vector<int> seen;
  for (const auto& t : p.tubes) {
    if (t.empty()) continue;
    for (int v : t) {
      if (v != t.front()) return false;
    }
    if (std::find(seen.begin(), seen.end(), t.front()) != seen.end()) return false;
    seen.push_back(t.front());
  }
  return true;
}

// A board that cannot be packed also gives 0, so 0 alone does not prove a win.
int LowerBound(const Puzzle& p) {
  if (!Valid(p)) return 0;
  std::vector<Code> codes = Canonical(p);
  return Bound(codes.data(), static_cast<int>(codes.size()), p.game == SortGame::ColorSort);
}

const char* ToString(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved:
      return "solved";
    case SolveStatus::Unsolvable:
      return "unsolvable";
    case SolveStatus::StateCapReached:
      return "state cap reached";
    case SolveStatus::Invalid:
      return "invalid";
  }
  return "?";
}

SolveResult Solve(const Puzzle& puzzle, const SolveOptions& options) {
  if (!Valid(puzzle)) return {};
  const int n = static_cast<int>(puzzle.tubes.size());
  Search search(n, puzzle.capacity, puzzle.game == SortGame::ColorSort, options);
  std::vector<std::vector<Code>> path;
  SolveResult result = search.Run(Canonical(puzzle), path);
  if (result.status != SolveStatus::Solved) return result;
  // Replay the chain of boards on the tubes in their layout order.
  Puzzle board = puzzle;
  // path[0] is the start board, so a path of 6 boards yields 5 moves.
  for (size_t step = 1; step < path.size(); ++step) {
    bool found = false;
    for (int i = 0; i < n && !found; ++i) {
      for (int j = 0; j < n && !found; ++j) {
        int amount = MoveAmount(board, i, j);
        if (amount == 0) continue;
        Puzzle trial = board;
        ApplyMove(trial, i, j);
        // Compares in sorted form, because the chain does not know tube positions. If several
        // moves fit, the first is taken; the boards they give differ only in tube order, so the
        // rest of the chain still fits.
        if (Canonical(trial) == path[step]) {
          board = std::move(trial);
          result.moves.push_back({i, j, amount});
          found = true;
        }
      }
    }
    if (!found) return SolveResult{};  // cannot happen: every step is one legal move
  }
  return result;
}

}  // namespace sortlevels
