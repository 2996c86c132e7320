/*
 * Drives the screens with button presses and the back key, and checks the stack of open screens,
 * the short input lock after a press, the timed game's clock and the reset. The stack lists screen
 * names from bottom to top, and Peek() gives the top one. A press locks input for about a quarter
 * of a second, so the scene tests wait between actions with Settle() or the fixture's Press(),
 * except where the timing itself is under test. The last three tests build a bare scene with just
 * the objects they need.
 */
#include <gtest/gtest.h>

#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/screens.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

using Names = std::vector<std::string>;

TEST_F(TilewickTest, OpensOnTheModeSelectionAboveTheMainScreen) {
  Boot();
  EXPECT_EQ(Stack().screenStack, (Names{"MainScreen", "SelectMode"}));
  EXPECT_TRUE(Shown(Stack().mainMenu));
  EXPECT_TRUE(Shown(Stack().selectModeScreen));
}

TEST_F(TilewickTest, BackKeyWalksDownTheStackToTheQuitConfirmation) {
  Boot();
  // Unlike the fixture's Press(), h.Back() does not wait, so a Settle() follows each one.
  h.Back();
  Settle();
  EXPECT_EQ(Stack().screenStack, (Names{"MainScreen"}));
  h.Advance(0.3);  // the closing animation hides the window 0.2 s later
  EXPECT_FALSE(Shown(Stack().selectModeScreen));

  h.Back();
  Settle();
  EXPECT_EQ(Stack().Peek(), "Quit-Confirm-Game");
  EXPECT_TRUE(Shown(Stack().quitConfirmGameScreen));

  // Back closes the confirmation again; Stay does the same.
  h.Back();
  Settle();
  EXPECT_EQ(Stack().screenStack, (Names{"MainScreen"}));
  // Opens the confirmation once more, this time to leave it by its button.
  h.Back();
  Settle();
  Press("btn-stay");
  EXPECT_EQ(Stack().screenStack, (Names{"MainScreen"}));
  EXPECT_FALSE(h.engine().quit_requested());
}

TEST_F(TilewickTest, QuitEndsTheWholeAppHalfASecondLater) {
  Boot();
  h.Back();
  Settle();
  h.Back();
  Settle();
  // Uses h.Press(), because the fixture's Press() would add 0.3 s to the measured delay. The
  // checks then fall at 0.45 s and 0.55 s, on either side of the half second.
  ASSERT_TRUE(h.Press("btn-quit"));
  h.Advance(0.45);
  EXPECT_FALSE(h.engine().quit_requested());
  h.Advance(0.1);
  // Either state is accepted, as the engine may already have acted on the request.
  EXPECT_TRUE(h.engine().quit_requested() || h.engine().stopped());
}

TEST_F(TilewickTest, BackKeyInsideAndAfterAGame) {
  Boot();
  StartGame("btn-classic");
  // Starting a game replaces the whole stack: MainScreen and SelectMode are both gone from it.
  EXPECT_EQ(Stack().screenStack, (Names{"GamePlay"}));
  ASSERT_TRUE(Stack().gamePlayScreen);

  h.Back();
  Settle();
  EXPECT_EQ(Stack().Peek(), "Paused");
  EXPECT_TRUE(Shown(Stack().pauseSceen));
  h.Back();
  Settle();
  EXPECT_EQ(Stack().Peek(), "GamePlay");

  // Home from the pause screen drops the game and shows the main screen.
  h.Back();
  Settle();
  Press("btn-pause-home");
  // The reference turns empty once the game screen is gone, so this tells a dropped game from a
  // hidden one.
  EXPECT_FALSE(Stack().gamePlayScreen);
  EXPECT_EQ(Stack().Peek(), "MainScreen");
  h.Back();
  Settle();
  EXPECT_EQ(Stack().Peek(), "Quit-Confirm-Game");
}

TEST_F(TilewickTest, BackKeyOnTheGameOverScreenOpensTheMainScreen) {
  Boot();
  StartGame("btn-classic");
  // Ends the game by a direct call, which spares the test from playing to a lost board.
  GamePlayBlockPuzzle::Instance()->OnGameOver();
  h.Frame();
  EXPECT_EQ(Stack().Peek(), "GameOver");
  EXPECT_FALSE(Stack().gamePlayScreen);
  h.Back();
  Settle();
  EXPECT_EQ(Stack().Peek(), "MainScreen");
  EXPECT_TRUE(Shown(Stack().mainMenu));
}

TEST_F(TilewickTest, BackKeyDoesNothingOnAScreenItDoesNotKnow) {
  Boot();
  // Puts only the name on the stack and opens no window. All three entries must remain, so Back
  // neither pops the unknown screen nor reaches the ones below it.
  Stack().Push("Help-Classic");
  h.Back();
  Settle();
  EXPECT_EQ(Stack().screenStack, (Names{"MainScreen", "SelectMode", "Help-Classic"}));
}

TEST_F(TilewickTest, InputLockRefusesASecondPressWithinAQuarterSecond) {
  Boot();
  // Close the mode selection, then try to open the settings 0.1 s later.
  ASSERT_TRUE(h.Press("btn-close-mode"));
  h.Advance(0.1);
  EXPECT_FALSE(InputManagerBlockPuzzle::isTouchAvailable);
  // The press itself succeeds even under the lock, because the button is found. The refusal shows
  // only in the stack and the hidden settings screen.
  ASSERT_TRUE(h.Press("btn-options-settings"));
  EXPECT_EQ(Stack().Peek(), "MainScreen");
  EXPECT_FALSE(Shown(Stack().settingsScreen));

  h.Advance(0.2);  // 0.3 s after the first press
  EXPECT_TRUE(InputManagerBlockPuzzle::isTouchAvailable);
  ASSERT_TRUE(h.Press("btn-options-settings"));
  EXPECT_EQ(Stack().Peek(), "Settings");
}

TEST_F(TilewickTest, InputLockTurnsTheEventSystemOffAndBackOn) {
  Boot();
  auto* input = InputManagerBlockPuzzle::Instance();
  // The second argument says whether to take the lock. This call takes it for 0.25 s, so the next
  // one is refused; input is still off at 0.2 s and back on at 0.3 s.
  EXPECT_TRUE(input->canInput(0.25f, true));
  EXPECT_FALSE(input->eventSystem->enabled());
  EXPECT_FALSE(input->canInput(0.25f, true));
  h.Advance(0.2);
  EXPECT_FALSE(input->eventSystem->enabled());
  h.Advance(0.1);
  EXPECT_TRUE(input->eventSystem->enabled());
  // Asking without taking the lock leaves input on.
  EXPECT_TRUE(input->canInput(0.25f, false));
  EXPECT_TRUE(InputManagerBlockPuzzle::isTouchAvailable);
}

TEST_F(TilewickTest, PausingATimedGameStopsTheClockAndClosingRunsItAgain) {
  Boot();
  StartGame("btn-timed");
  auto* gameplay = GamePlayBlockPuzzle::Instance();
  TimerBlockPuzzle* clock = gameplay->timeSlider.get();
  ASSERT_TRUE(clock && clock->gameObject().activeInHierarchy());
  EXPECT_TRUE(clock->isTicking());

  h.Back();
  Settle();
  EXPECT_FALSE(clock->isTicking());
  // The time is read after the pause has settled, so two more seconds must leave it unchanged.
  float held = clock->timeRemaining;
  h.Advance(2);
  EXPECT_FLOAT_EQ(clock->timeRemaining, held);
  h.Back();
  Settle();
  EXPECT_TRUE(clock->isTicking());

  // Home, then a new timed game paused and closed: its clock runs again.
  h.Back();
  Settle();
  Press("btn-pause-home");
  // Home leads to the main screen, so the mode selection has to be opened again before a mode can
  // be picked.
  Press("btn-play");
  StartGame("btn-timed");
  TimerBlockPuzzle* next = GamePlayBlockPuzzle::Instance()->timeSlider.get();
  // The first game is gone by now, so the old pointer is only compared and must not be read
  // through. A different clock shows that pausing works on the current game's timer, not on the
  // first one's.
  ASSERT_TRUE(next && next != clock);
  h.Back();
  Settle();
  h.Back();
  Settle();
  EXPECT_TRUE(next->isTicking());
}

TEST_F(TilewickTest, ResetStartsANewGameInTheSameMode) {
  Boot();
  StartGame("btn-blast");
  engine::GameObject* first = Stack().gamePlayScreen.get();
  h.Back();
  Settle();
  Press("btn-pause-reset");
  h.Advance(0.3);
  ASSERT_TRUE(Stack().gamePlayScreen);
  // The old address is only compared, since the reset has replaced the object it pointed to.
  EXPECT_NE(Stack().gamePlayScreen.get(), first);
  // The fixture sets this static mode to CLASSIC before each test, so BLAST comes from the button
  // and has survived the reset.
  EXPECT_EQ(GameControllerBlockPuzzle::gameMode, GameModeBlockPuzzle::BLAST);
  EXPECT_EQ(Stack().Peek(), "GamePlay");
}

TEST(CanvasScaleSetter, ATallScreenMatchesTheWidth) {
  struct Case {
    int width, height;
    float authored, expected;
  };
  // A match value of 0 follows the width and 1 the height. Both cases are authored with 1: at 2160
  // / 1080 = 2.0 it becomes 0, and at 1920 / 1080 = 1.78 it stays 1. The screen size is a harness
  // option, so each case builds its own harness.
  for (Case c : {Case{1080, 2160, 1, 0}, Case{1080, 1920, 1, 1}}) {
    engine::testing::HarnessOptions o;
    o.screen_width = c.width;
    o.screen_height = c.height;
    engine::testing::Harness h(o);
    engine::Scene& scene = h.engine().CreateScene("T");
    h.engine().SetActiveScene(&scene);
    scene.Create("Controller").AddComponent<GameControllerBlockPuzzle>();
    auto& canvas_go = scene.CreateUI("Canvas");
    auto& canvas = canvas_go.AddComponent<engine::Canvas>();
    canvas.matchWidthOrHeight = c.authored;
    canvas_go.AddComponent<CanvasScaleSetterBlockPuzzle>();
    h.Frame();
    EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, c.expected) << c.width << "x" << c.height;
  }
}

TEST(PopupAnimation, AWindowWithoutContentOpensAndClosesAtOnce) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  h.engine().SetActiveScene(&scene);
  auto& window = scene.CreateUI("Settings");
  auto& popup = window.AddComponent<PopupAnimationBlockPuzzle>();
  h.Frame();
  EXPECT_FALSE(popup.AnimateOnLoad);
  EXPECT_FALSE(popup.AnimateOnDestroy);
  EXPECT_FALSE(popup.UseBackgroundFadeEffect);
  // No frame runs between these calls and their checks, so the window has to change state within
  // the call, without waiting for an animation.
  ExtentionMethodsBlockPuzzle::Deactivate(&window);
  EXPECT_FALSE(window.activeSelf());
  ExtentionMethodsBlockPuzzle::Activate(&window);
  EXPECT_TRUE(window.activeSelf());
  // Activate also pushes the window's object name onto the stack.
  EXPECT_EQ(StackManagerBlockPuzzle::Instance()->Peek(), "Settings");
}

TEST(SingletonBlockPuzzle, FindsOrMakesOneInstancePerScene) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  h.engine().SetActiveScene(&scene);
  // The scene holds no instance yet, so this call creates one on an object named "Controller"; the
  // next call finds the same one.
  GameInfoBlockPuzzle* made = GameInfoBlockPuzzle::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject().name(), "Controller");
  EXPECT_EQ(GameInfoBlockPuzzle::Instance(), made);
  // A second one destroys its own object.
  auto& dup = scene.Create("Duplicate");
  dup.AddComponent<GameInfoBlockPuzzle>();
  // The Ref turns false when its object is destroyed, so it can still be tested after the frame,
  // when the plain reference may no longer be used.
  engine::Ref<engine::GameObject> dup_ref(&dup);
  h.Frame();
  EXPECT_FALSE(dup_ref);
  EXPECT_EQ(GameInfoBlockPuzzle::Instance(), made);
}

}  // namespace
}  // namespace blockpuzzle::testing
