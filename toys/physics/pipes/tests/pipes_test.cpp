// The pipe puzzle: every shipped layout joins tap to drain in its correct
// variants and in no other choice of variants; the play: the drawn layouts,
// a press cycling and rechecking, the solve, a layout that starts solved and
// a drawn slot without content.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/ui/build.h"
#include "engine/ui/selectable.h"
#include "toys/physics/pipes/content/pipe_layouts.h"
#include "toys/physics/pipes/pipe_puzzle.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::pipes {
namespace {

using namespace content;  // NOLINT: the layout data under test
using engine::GameObject;
using engine::Scene;

// ---- the layouts ------------------------------------------------------------------

unsigned Opposite(unsigned side) {
  return side == kNorth ? kSouth : side == kSouth ? kNorth : side == kEast ? kWest : kEast;
}
struct Step {
  unsigned side;
  int dc, dr;
};
constexpr Step kSteps[] = {{kNorth, 0, -1}, {kEast, 1, 0}, {kSouth, 0, 1}, {kWest, -1, 0}};

// Whether the variants `chosen` leave no open end: every open side meets an
// open side of its neighbour, or is the tap's or the drain's.
bool NoOpenEnd(const LayoutDef& def, const std::vector<unsigned>& sides) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      for (const Step& s : kSteps) {
        bool open = (sides[static_cast<size_t>(r * kCols + c)] & s.side) != 0;
        int nc = c + s.dc, nr = r + s.dr;
        bool want;
        if (nc < 0 || nc >= kCols || nr < 0 || nr >= kRows)
          want = (c == 0 && r == def.sourceRow && s.side == kWest) ||
                 (c == kCols - 1 && r == def.drainRow && s.side == kEast);
        else
          want = (sides[static_cast<size_t>(nr * kCols + nc)] & Opposite(s.side)) != 0;
        if (open != want) return false;
      }
  return true;
}

// Whether water from the tap reaches the drain along open sides.
bool Joined(const LayoutDef& def, const std::vector<unsigned>& sides) {
  std::vector<bool> seen(sides.size());
  std::vector<int> todo{def.sourceRow * kCols};
  if (!(sides[static_cast<size_t>(todo[0])] & kWest)) return false;
  while (!todo.empty()) {
    int at = todo.back();
    todo.pop_back();
    if (seen[static_cast<size_t>(at)]) continue;
    seen[static_cast<size_t>(at)] = true;
    int r = at / kCols, c = at % kCols;
    if (r == def.drainRow && c == kCols - 1 && (sides[static_cast<size_t>(at)] & kEast)) return true;
    for (const Step& s : kSteps) {
      int nc = c + s.dc, nr = r + s.dr;
      if (nc < 0 || nc >= kCols || nr < 0 || nr >= kRows) continue;
      int n = nr * kCols + nc;
      if ((sides[static_cast<size_t>(at)] & s.side) &&
          (sides[static_cast<size_t>(n)] & Opposite(s.side)))
        todo.push_back(n);
    }
  }
  return false;
}

// Every choice of variants with no open end, piece by piece, cutting a
// choice as soon as it leaves an open end toward a piece already chosen.
int CountClosedChoices(const LayoutDef& def, std::vector<unsigned>& sides, size_t at) {
  if (at == sides.size()) return NoOpenEnd(def, sides) ? 1 : 0;
  int r = static_cast<int>(at) / kCols, c = static_cast<int>(at) % kCols;
  int n = 0;
  for (unsigned v : Variants(def.pieces[at].kind)) {
    bool ok = true;
    if (r > 0) ok = ok && (((v & kNorth) != 0) == ((sides[at - kCols] & kSouth) != 0));
    else ok = ok && !(v & kNorth);
    if (c > 0) ok = ok && (((v & kWest) != 0) == ((sides[at - 1] & kEast) != 0));
    else ok = ok && (((v & kWest) != 0) == (r == def.sourceRow));
    if (!ok) continue;
    sides[at] = v;
    n += CountClosedChoices(def, sides, at + 1);
  }
  return n;
}

TEST(PipeLayouts, EachKindsVariantsAreDistinctOrientations) {
  EXPECT_EQ(Variants(Kind::Straight).size(), 2u);
  EXPECT_EQ(Variants(Kind::Elbow).size(), 4u);
  EXPECT_EQ(Variants(Kind::Cross).size(), 1u);
  for (Kind k : {Kind::Straight, Kind::Elbow, Kind::Cross}) {
    std::set<unsigned> distinct(Variants(k).begin(), Variants(k).end());
    EXPECT_EQ(distinct.size(), Variants(k).size());
  }
}

TEST(PipeLayouts, TheCorrectVariantsJoinTapToDrainAndNoOtherChoiceLeavesNoOpenEnd) {
  ASSERT_EQ(Layouts().size(), 4u);
  for (size_t i = 0; i < Layouts().size(); ++i) {
    const LayoutDef& def = Layouts()[i];
    std::vector<unsigned> sides;
    for (const PieceDef& p : def.pieces) {
      ASSERT_GE(p.correct, 0);
      ASSERT_LT(p.correct, static_cast<int>(Variants(p.kind).size()));
      sides.push_back(Variants(p.kind)[static_cast<size_t>(p.correct)]);
    }
    EXPECT_TRUE(NoOpenEnd(def, sides)) << "layout " << i + 1;
    EXPECT_TRUE(Joined(def, sides)) << "layout " << i + 1;
    std::vector<unsigned> scratch(sides.size());
    // Any joined look without open ends is a closed choice: there is one.
    EXPECT_EQ(CountClosedChoices(def, scratch, 0), 1) << "layout " << i + 1;
  }
}

// ---- the play ---------------------------------------------------------------------

// A layout of the fixture: its pieces' option counts and correct variants.
struct FixtureLayout {
  std::vector<int> options;
  std::vector<int> correct;
};

void BuildFixture(Scene& scene, const std::vector<FixtureLayout>& slots) {
  GameObject& canvas = engine::ui::MakeCanvas(scene, "Canvas", 0);
  auto& manager = scene.Create("PipeManager").AddComponent<PipeManager>();
  physics::testing::AddAdPopUp(scene, manager.countdown, 60);
  for (size_t k = 0; k < slots.size(); ++k) {
    if (slots[k].options.empty()) continue;
    PipeManager::Slot& s = manager.slot(static_cast<int>(k) + 1);
    GameObject& root = scene.CreateUI("Pipes" + std::to_string(k + 1), &canvas.transform());
    s.Pipes = &root;
    for (size_t i = 0; i < slots[k].options.size(); ++i) {
      engine::Button& b = engine::ui::MakeButton(scene, &root.transform(),
                                                 "Piece" + std::to_string(i),
                                                 engine::ui::At::Centre({0, 0}, {10, 10}), {});
      auto& changer = b.gameObject().AddComponent<PipeChanger>();
      changer.CorrectID = slots[k].correct[i];
      for (int o = 0; o < slots[k].options[i]; ++o)
        changer.Options.push_back(&scene.CreateUI("Option", &b.transform()));
      b.onClick.Bind(changer, &PipeChanger::btnChange, "PipeChanger.btnChange");
      s.PipesL.push_back(&changer);
    }
    GameObject& water = scene.CreateUI("Water", &root.transform());
    water.SetActive(false);
    s.WaterEffectPipe = &water;
    root.SetActive(false);
  }
}

struct PipesStage {
  explicit PipesStage(std::vector<FixtureLayout> slots, uint64_t seed = 1)
      : room("PipePuzzle", [slots](Scene& s) { BuildFixture(s, slots); }) {
    room.Boot(false);
    engine::Random::Seed(seed);
    room.OpenRoom();
    room.Frames(2);  // the shown layout's pieces start
    manager = PipeManager::instance;
  }
  PipeChanger& Piece(size_t i) { return *manager->Pipes.at(i); }
  engine::Button& ButtonOf(size_t i) { return *Piece(i).GetComponent<engine::Button>(); }
  int Shown(size_t i) {
    int shown = -1, count = 0;
    for (size_t o = 0; o < Piece(i).Options.size(); ++o)
      if (Piece(i).Options[o]->activeSelf()) shown = static_cast<int>(o), ++count;
    EXPECT_EQ(count, 1);
    return shown;
  }
  // Presses piece `i` until it shows `oid`.
  void TurnTo(size_t i, int oid) {
    for (int guard = 0; Piece(i).Oid != oid && guard < 8; ++guard) ButtonOf(i).Press();
  }
  bool Solved() { return manager->WaterEffect && manager->WaterEffect->activeSelf(); }
  physics::testing::RoomHarness room;
  PipeManager* manager = nullptr;
};

const FixtureLayout kTwoPieces{{4, 2}, {1, 0}};

TEST(PipePlay, StartsDrawOnlyLayoutsOneToFourAndShowOnlyThatOne) {
  std::set<int> drawn;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    PipesStage st(std::vector<FixtureLayout>(12, kTwoPieces), seed);
    ASSERT_NE(st.manager, nullptr);
    drawn.insert(st.manager->layout);
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(st.manager->slot(k).Pipes->activeSelf(), k == st.manager->layout);
    EXPECT_EQ(st.manager->Pipes.size(), 2u);
    EXPECT_FALSE(st.Solved()) << "no check runs at start";
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
}

TEST(PipePlay, ADrawnSlotWithoutContentFallsBackToLayoutOne) {
  int fallbacks = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::LogCapture log;
    PipesStage st({kTwoPieces}, seed);
    EXPECT_EQ(st.manager->layout, 1);
    EXPECT_TRUE(st.manager->slot(1).Pipes->activeSelf());
    EXPECT_EQ(st.manager->Pipes.size(), 2u);
    if (log.Contains("has no content; showing layout 1", engine::LogLevel::Error)) ++fallbacks;
  }
  EXPECT_GT(fallbacks, 0) << "some seed drew an empty slot";
}

TEST(PipePlay, APressCyclesThroughTheOptionsAndASingleOptionPieceStays) {
  PipesStage st({{{4, 1, 2}, {3, 0, 1}}});
  // Keep the layout unsolved while cycling piece 0: piece 2 off its variant.
  st.TurnTo(2, 0);
  int start = st.Piece(0).Oid;
  EXPECT_EQ(st.Shown(0), start);
  for (int i = 1; i <= 5; ++i) {
    st.ButtonOf(0).Press();
    EXPECT_EQ(st.Piece(0).Oid, (start + i) % 4);
    EXPECT_EQ(st.Shown(0), st.Piece(0).Oid);
    EXPECT_EQ(st.Piece(0).correct, st.Piece(0).Oid == 3);
  }
  st.ButtonOf(1).Press();
  st.ButtonOf(1).Press();
  EXPECT_EQ(st.Piece(1).Oid, 0);
  EXPECT_EQ(st.Shown(1), 0);
  EXPECT_TRUE(st.Piece(1).correct);
  EXPECT_FALSE(st.Solved());
  // The single-option piece's press rechecks: with the others right, it solves.
  st.TurnTo(0, 3);
  st.TurnTo(2, 1);
  EXPECT_TRUE(st.Solved());
}

TEST(PipePlay, ASolveLocksEveryButtonShowsTheWaterAndReloadsWithTheOverlayThreeSecondsLater) {
  PipesStage st({kTwoPieces});
  st.TurnTo(1, 1);  // off its variant first, so turning piece 0 does not solve
  st.TurnTo(0, 1);
  EXPECT_FALSE(st.Solved());
  st.TurnTo(1, 0);
  EXPECT_TRUE(st.Solved());
  EXPECT_FALSE(st.ButtonOf(0).interactable());
  EXPECT_FALSE(st.ButtonOf(1).interactable());
  st.room.Advance(2.9);
  EXPECT_EQ(st.room.RoomLoads(), 1);
  st.room.Advance(0.3);
  st.room.Frames(3);
  EXPECT_EQ(st.room.RoomLoads(), 2);
  EXPECT_EQ(st.room.OverlayLoads(), 1);
  ASSERT_NE(PipeManager::instance, nullptr);
  EXPECT_FALSE(PipeManager::instance->WaterEffect->activeSelf()) << "a fresh layout";
}

TEST(PipePlay, ALayoutThatStartsSolvedWaitsForAChangeAndAFullCycleSolvesIt) {
  PipesStage st({kTwoPieces});
  // Make the drawn variants the correct ones.
  st.Piece(0).CorrectID = st.Piece(0).Oid;
  st.Piece(1).CorrectID = st.Piece(1).Oid;
  st.Piece(0).correct = st.Piece(1).correct = true;
  st.room.Frames(30);
  EXPECT_FALSE(st.Solved());
  for (int i = 0; i < 3; ++i) {
    st.ButtonOf(0).Press();
    EXPECT_FALSE(st.Solved()) << "press " << i + 1;
  }
  st.ButtonOf(0).Press();
  EXPECT_TRUE(st.Solved());
}

TEST(PipePlay, TheCountdownAsksForTheGameplayInterstitial) {
  PipesStage st({kTwoPieces});
  st.room.shell().StartAds();
  st.room.shell().FinishAllLoads();
  st.room.Advance(61);
  EXPECT_EQ(st.room.TakeShownInterstitial(), "PipePuzzle_GamePlay");
}

}  // namespace
}  // namespace toys::pipes
