// First-time help: each mode's help screen once ever, the basic help until the first pick-up.
#include <gtest/gtest.h>

#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/help.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

class HelpTest : public TilewickTest {
 protected:
  // Set in the constructor so that it already holds when a test body calls Boot.
  HelpTest() { skipHelp = false; }
  GamePlayBlockPuzzle& Game() { return *GamePlayBlockPuzzle::Instance(); }
  // Gives null for a screen that is missing as well as for one that exists but is hidden, so a
  // false result covers both ways of closing.
  engine::GameObject* Screen(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy() ? go : nullptr;
  }
  // Presses the first offered shape and lets go where it was.
  void PickUpAndDropFirstShape() {
    auto* spawner = BlockShapeSpawner::Instance();
    ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(spawner->ShapeContainers[0].get());
    ASSERT_TRUE(shape);
    engine::Vector3 at = shape->transform().position();
    h.PointerDown({at.x, at.y});
    // A frame passes between press and release so that the pick-up is handled before the pointer
    // goes up again.
    h.Frame();
    h.PointerUp({at.x, at.y});
    h.Frame();
  }
};

struct ModeHelp {
  const char* button;
  const char* mode;
  const char* screen;  // null: only the basic help
};

// Lets the test framework print the mode's name for a parameter in place of its raw bytes.
void PrintTo(const ModeHelp& m, std::ostream* os) { *os << m.mode; }

class FirstGame : public HelpTest, public ::testing::WithParamInterface<ModeHelp> {};

// Walks through a player's first two games of a mode. Where a mode has its own screen, the basic
// help has to wait until that one is closed; the second game must show neither.
TEST_P(FirstGame, ShowsTheModesHelpScreenOnceEverThenTheBasicHelp) {
  const ModeHelp& m = GetParam();
  Boot();
  StartGame(m.button);
  // For the timed mode this gives "isHelpShown_TIMED".
  std::string flag = std::string("isHelpShown_") + m.mode;
  if (m.screen) {
    ASSERT_TRUE(Screen(m.screen));
    EXPECT_EQ(Stack().Peek(), m.screen);
    // The flag is stored while the screen is still open, so help counts as shown even if the
    // player never closes it.
    EXPECT_EQ(engine::Prefs::GetInt(flag), 1);
    EXPECT_FALSE(Game().isHelpOnScreen);
    Press("btn-help-close");
    h.Advance(0.3);
    EXPECT_FALSE(Screen(m.screen));
  } else {
    EXPECT_FALSE(engine::Prefs::HasKey(flag));
  }
  // The basic help over the board until the first shape is picked up.
  EXPECT_TRUE(Game().isHelpOnScreen);
  engine::GameObject* basic = Screen("Help-Classic");
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->transform().parent(), &Game().transform());
  PickUpAndDropFirstShape();
  EXPECT_FALSE(Game().isHelpOnScreen);
  EXPECT_FALSE(Screen("Help-Classic"));
  EXPECT_FALSE(Game().GetComponent<InGameHelpBlockPuzzle>());
  EXPECT_EQ(engine::Prefs::GetInt("isBasicHelpShown"), 1);

  // The next game of the mode starts with no help at all.
  Press("btn-pause");
  Press("btn-pause-reset");
  // A reset keeps the game play off for 0.1 seconds before starting it again, so the wait has to
  // be longer than that.
  h.Advance(1.0);
  if (m.screen) {
    EXPECT_FALSE(Screen(m.screen));
  }
  EXPECT_FALSE(Screen("Help-Classic"));
  EXPECT_FALSE(Game().isHelpOnScreen);
}

// Modes with a null screen must also leave their flag unwritten, which the test checks through
// HasKey.
const ModeHelp kModeHelp[] = {{"btn-classic", "CLASSIC", nullptr},
                              {"btn-timed", "TIMED", "Help-TimeMode"},
                              {"btn-blast", "BLAST", "Help-Bomb-Mode"},
                              {"btn-advance", "ADVANCE", "Help-Advance-Mode"},
                              {"btn-challenge", "CHALLENGE", nullptr}};

INSTANTIATE_TEST_SUITE_P(Modes, FirstGame, ::testing::ValuesIn(kModeHelp),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(HelpTest, TheTimedClockStandsStillUnderItsHelpScreen) {
  Boot();
  StartGame("btn-timed");
  TimerBlockPuzzle& clock = *Game().timeSlider;
  ASSERT_TRUE(Screen("Help-TimeMode"));
  EXPECT_FALSE(clock.isTicking());
  // Compared exactly after three seconds, so even one tick under the help screen fails the test.
  float held = clock.timeRemaining;
  h.Advance(3.0);
  EXPECT_EQ(clock.timeRemaining, held);
  // Its demonstration clock runs down meanwhile and raises nothing.
  auto* demo = Screen("Help-TimeMode")->GetComponentInChildren<Timer_HelpBlockPuzzle>();
  ASSERT_TRUE(demo);
  EXPECT_LT(demo->timeRemaining, 20.0f);
  Press("btn-help-close");
  h.Advance(0.3);
  EXPECT_TRUE(clock.isTicking());
  h.Advance(1.0);
  // A second of play must take off more than 0.9 seconds, which leaves room for the frame in which
  // the clock resumes.
  EXPECT_LT(clock.timeRemaining, held - 0.9f);
}

TEST_F(HelpTest, TheDemonstrationClockStopsFillingAtZero) {
  Boot();
  StartGame("btn-timed");
  auto* demo = Screen("Help-TimeMode")->GetComponentInChildren<Timer_HelpBlockPuzzle>();
  ASSERT_TRUE(demo);
  // A quarter second runs out within the half second that follows. The time may end slightly below
  // zero, but the real game must not be lost and the help screen must stay on top.
  demo->SetTime(0.25f);
  h.Advance(0.5);
  EXPECT_LE(demo->timeRemaining, 0.0f);
  EXPECT_FALSE(Game().lossPending());
  EXPECT_EQ(Stack().Peek(), "Help-TimeMode");
}

}  // namespace
}  // namespace blockpuzzle::testing
