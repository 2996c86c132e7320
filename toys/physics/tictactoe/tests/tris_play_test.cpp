// Tic-tac-toe play: the win test, turns and refused taps, wins, losses and
// draws with their panels and sounds, the Continue button's interstitials,
// the countdown behind a panel, and the board skins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/testing/shell_harness.h"
#include "toys/physics/tictactoe/tests/tris_fixture.h"
#include "toys/physics/tictactoe/tris_board_setting.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace toys {
namespace {

using Board = TrisController::Board;

TEST(TrisWinTest, FindsEveryLineOfEitherSideAndTheLaterOfADoubleLine) {
  struct Case {
    const char* name;
    Board board;
    int line, owner;
  };
  const Case cases[] = {
      {"empty", {}, -1, 0},
      {"top row X", {1, 1, 1, 2, 2, 0, 0, 0, 0}, 0, 1},
      {"middle row O", {1, 1, 0, 2, 2, 2, 1, 0, 0}, 1, 2},
      {"bottom row X", {2, 2, 0, 0, 0, 0, 1, 1, 1}, 2, 1},
      {"left column O", {2, 1, 1, 2, 0, 0, 2, 1, 0}, 3, 2},
      {"middle column X", {2, 1, 0, 0, 1, 2, 0, 1, 0}, 4, 1},
      {"right column O", {1, 1, 2, 0, 0, 2, 1, 0, 2}, 5, 2},
      {"falling diagonal X", {1, 2, 0, 0, 1, 2, 0, 0, 1}, 6, 1},
      {"rising diagonal O", {1, 1, 2, 0, 2, 0, 2, 1, 0}, 7, 2},
      {"two X's and a gap", {1, 0, 1, 0, 2, 0, 0, 2, 0}, -1, 0},
      {"double line: top row and left column", {1, 1, 1, 1, 2, 2, 1, 2, 0}, 3, 1},
      {"double line: both diagonals", {1, 2, 1, 2, 1, 2, 1, 0, 1}, 7, 1},
      {"full, no line", {2, 1, 2, 1, 1, 2, 1, 2, 1}, -1, 0},
  };
  for (const Case& c : cases) {
    auto found = TrisController::FindLine(c.board);
    EXPECT_EQ(found.line, c.line) << c.name;
    EXPECT_EQ(found.owner, c.owner) << c.name;
  }
}

// Counts Show calls on the four interstitial units together, so the result does not depend on
// which of them served the ad. The total runs from the last ClearCalls, so a caller compares the
// count before and after a step.
int InterstitialShows(shell::testing::ShellHarness& h) {
  const auto& ids = h.ids();
  int n = 0;
  for (const auto& call : h.ads().calls())
    if (call.method == "Show" &&
        (call.ad_unit_id == ids.interstitialCustomId || call.ad_unit_id == ids.interstitialIdHf ||
         call.ad_unit_id == ids.interstitialIdMf || call.ad_unit_id == ids.interstitialIdLf))
      ++n;
  return n;
}

class TrisPlay : public ::testing::Test {
 protected:
  // The loads finish before the scene is built, so ads are ready from the first tap. The analytics
  // are cleared before the build as well: Start sends its event in the frame at the end, and
  // clearing later would lose it.
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    h.analytics().Clear();
    h.ads().ClearCalls();
    f.Build(h.engine());
    h.Frame();  // Start
  }
  TrisController& c() { return f.board(); }
  // Both flags are needed: tuoTurno is true again as soon as the O is placed, while cantTouch
  // holds until the O's fade ends.
  bool PlayerMayMove() { return c().tuoTurno && !c().cantTouch; }
  // Waits for the player's turn and taps a cell.
  void Tap(int cell) {
    // A full exchange takes about a second, 0.5 s for the X's fade and 0.5 s for the O's, so three
    // seconds leave room to spare.
    ASSERT_TRUE(h.harness().RunUntil([&] { return PlayerMayMove(); }, 3)) << "cell " << cell;
    c().CliccaHotspot(cell);
    // The X's fade started (the board may already be cleared by a draw).
    ASSERT_TRUE(engine::Tween::IsTweening(c().xObj[cell]->GetComponent<engine::Image>()));
  }
  // The X's in order, the computer's random cells queued for its moves.
  void Play(const std::vector<int>& xs, std::deque<int> draws) {
    // The queue feeds only the random moves; a blocking move comes from the rule table and takes
    // nothing from it. Play returns right after the last tap, before any answer by the computer.
    f.draws = std::move(draws);
    for (int x : xs) Tap(x);
  }
  int Pieces(int side) {
    int n = 0;
    for (int cell : c().matrice) n += cell == side;
    return n;
  }
  // Checks the cells, the pieces and the line images separately, because Ripeti resets each of
  // them on its own.
  bool BoardClear() {
    for (int i = 0; i < 9; ++i)
      if (c().matrice[i] != 0 || c().xObj[i]->activeSelf() || c().oObj[i]->activeSelf())
        return false;
    for (const auto& line : c().lineeVittoria)
      if (line->activeSelf()) return false;
    return true;
  }
  const std::string& Channel(int ch) { return c().AudioSourcesClips[ch]->lastClipName(); }
  // Plays a win of the player's: X 0, O 3, X 2, O 5, X 1 completes the top row.
  void Win() { Play({0, 2, 1}, {3, 5}); }
  // Plays a loss: X 0, O 4, X 8, O 2, X 1, O 6 completes the rising diagonal.
  void Lose() {
    // X's on 0 and 8 are not neighbours, so no rule applies and the O's are drawn. After X 1 the
    // pair 0, 1 points to cell 2, but an O is already there, so the draw of 6 stands and completes
    // 2, 4, 6.
    Play({0, 8, 1}, {4, 2, 6});
    // The third O is placed only after the last X has faded in, so the loss comes about half a
    // second after the final tap.
    ASSERT_TRUE(h.harness().RunUntil([&] { return c()._vinto; }, 1));
  }

  // Declared before the fixture, so the harness is destroyed after it and the engine outlives the
  // scene built on it.
  shell::testing::ShellHarness h;
  testing::TrisFixture f;
};

TEST_F(TrisPlay, AMoveFadesItsPieceInAndHandsTheTurnOverAtTheFadesEnd) {
  Tap(4);
  auto* x = c().xObj[4]->GetComponent<engine::Image>();
  EXPECT_TRUE(c().xObj[4]->activeSelf());
  EXPECT_FLOAT_EQ(x->color.a, 0);
  EXPECT_EQ(Channel(0), "Place");
  // The turn stays with the player until the fade's end calls TuoTurno; until then only cantTouch
  // holds back further taps.
  EXPECT_TRUE(c().tuoTurno);
  EXPECT_TRUE(c().cantTouch);
  h.Advance(0.25);
  EXPECT_GT(x->color.a, 0.1f);
  EXPECT_LT(x->color.a, 0.9f);
  // The fade ends: the computer moves in the next frame.
  ASSERT_TRUE(h.harness().RunUntil([&] { return !c().tuoTurno; }, 0.5));
  EXPECT_FLOAT_EQ(x->color.a, 1);
  // The hand-over only clears tuoTurno. The O is placed by the next Update that sees the flag,
  // hence one more frame.
  EXPECT_EQ(Pieces(TrisController::kComputer), 0);
  h.Frame();
  EXPECT_EQ(Pieces(TrisController::kComputer), 1);
  EXPECT_TRUE(c().tuoTurno);
  EXPECT_TRUE(c().cantTouch);
  // Just past the O's 0.5 s fade, whose end calls SuoTurno and lifts cantTouch.
  h.Advance(0.52);
  EXPECT_TRUE(PlayerMayMove());
}

TEST_F(TrisPlay, TapsAreRefusedOnATakenCellInAFadeOnTheComputersTurnAndWhileALineShows) {
  // A single X matches no rule, so the computer takes the drawn cell 0.
  f.draws = {0};
  Tap(4);
  c().CliccaHotspot(1);  // in the X's fade
  EXPECT_EQ(c().matrice[1], 0);
  ASSERT_TRUE(h.harness().RunUntil([&] { return !c().tuoTurno; }, 1));
  c().CliccaHotspot(1);  // the computer's turn
  EXPECT_EQ(c().matrice[1], 0);
  h.Frame();
  ASSERT_EQ(c().matrice[0], TrisController::kComputer);
  c().CliccaHotspot(1);  // in the O's fade
  EXPECT_EQ(c().matrice[1], 0);
  h.Advance(0.55);
  ASSERT_TRUE(PlayerMayMove());
  c().CliccaHotspot(4);  // taken by the player
  c().CliccaHotspot(0);  // taken by the computer
  EXPECT_EQ(c().matrice[4], TrisController::kPlayer);
  EXPECT_EQ(c().matrice[0], TrisController::kComputer);
  EXPECT_TRUE(PlayerMayMove()) << "a refused tap does not start a move";

  // Starts a fresh board. Both fades have ended by now, so no leftover hand-over can disturb the
  // moves that follow.
  c().Ripeti();
  Win();
  ASSERT_TRUE(c()._vinto);
  // At 0.6 s the piece fade (0.5 s) is over and the line fade (0.8 s) is not. TuoTurno did nothing
  // because _vinto is set, so the turn has not passed on and cantTouch still refuses all nine
  // taps.
  h.Advance(0.6);  // the X's fade is over; the line still shows
  EXPECT_FALSE(BoardClear());
  for (int cell = 0; cell < 9; ++cell) c().CliccaHotspot(cell);
  EXPECT_EQ(Pieces(TrisController::kPlayer), 3);
}

TEST_F(TrisPlay, AWinShowsTheLineThePanelAt03SecondsAndClearsTheBoardAt08Seconds) {
  Win();
  EXPECT_TRUE(c()._vinto);
  auto* line = c().lineeVittoria[0]->GetComponent<engine::Image>();
  EXPECT_TRUE(c().lineeVittoria[0]->activeSelf());
  // The line takes its colour at alpha 0 and fades in, so the colour is compared with the alpha
  // put back to 1.
  EXPECT_EQ(line->color.WithAlpha(1), c().colori[1]);
  EXPECT_FLOAT_EQ(line->color.a, 0);
  EXPECT_EQ(Channel(1), "Win");
  // The steps bracket the two delays: 0.28 s and 0.32 s lie on either side of the panel delay of
  // 0.3 s, 0.77 s and 0.82 s on either side of the line fade of 0.8 s.
  h.Advance(0.28);
  EXPECT_FALSE(f.setting->congratsPanel->activeSelf());
  EXPECT_FALSE(f.setting->isGameOver);
  h.Advance(0.04);
  EXPECT_TRUE(f.setting->congratsPanel->activeSelf());
  EXPECT_FALSE(f.setting->defeatedPanel->activeSelf());
  EXPECT_TRUE(f.setting->isGameOver);
  h.Advance(0.45);
  EXPECT_FALSE(BoardClear());
  h.Advance(0.05);
  EXPECT_TRUE(BoardClear());
  EXPECT_FALSE(c()._vinto);
  EXPECT_TRUE(PlayerMayMove()) << "the player opens the board after a win";
  EXPECT_TRUE(f.setting->congratsPanel->activeSelf()) << "the panel waits for Continue";
  f.setting->Continue();
  EXPECT_FALSE(f.setting->congratsPanel->activeSelf());
  EXPECT_FALSE(f.setting->isGameOver);
}

TEST_F(TrisPlay, ALossShowsTheComputersLineAndTheDefeatPanelAndThePlayerOpensNext) {
  Lose();
  EXPECT_TRUE(c().lineeVittoria[7]->activeSelf());
  EXPECT_EQ(c().lineeVittoria[7]->GetComponent<engine::Image>()->color.WithAlpha(1), c().colori[2]);
  EXPECT_EQ(Channel(1), "Lose");
  h.Advance(0.32);
  EXPECT_TRUE(f.setting->defeatedPanel->activeSelf());
  EXPECT_FALSE(f.setting->congratsPanel->activeSelf());
  h.Advance(0.5);
  EXPECT_TRUE(BoardClear());
  // Leaves time for a wrongly passed turn to show: an O would be on the board by now.
  // RoundOpponent had already set tuoTurno back to true, and Ripeti leaves it so.
  h.Advance(0.5);
  EXPECT_TRUE(PlayerMayMove());
  EXPECT_EQ(Pieces(TrisController::kComputer), 0);
}

TEST_F(TrisPlay, ADrawEndingOnAnXClearsAtOnceWithNoPanelAndTheComputerOpensNext) {
  // X 4, O 0 (drawn); X 1, O 7 (rule); X 6, O 2 (rule); X 3, O 5 (rule); X 8 fills the board.
  Play({4, 1, 6, 3}, {0});
  Tap(8);
  EXPECT_TRUE(BoardClear()) << "a draw clears the board at once";
  EXPECT_EQ(Channel(1), "Draw");
  // Ripeti has lifted cantTouch although the last X's fade is still running.
  EXPECT_TRUE(PlayerMayMove());
  h.Advance(0.6);
  EXPECT_FALSE(f.setting->congratsPanel->activeSelf());
  EXPECT_FALSE(f.setting->defeatedPanel->activeSelf());
  EXPECT_FALSE(f.setting->isGameOver);
  EXPECT_EQ(f.setting->currentIndex, 0);
  // The last X's fade ended after the reset and passed the turn on.
  EXPECT_EQ(Pieces(TrisController::kComputer), 1);
  EXPECT_EQ(Pieces(TrisController::kPlayer), 0);
}

TEST_F(TrisPlay, ADrawEndingOnAnOLetsThePlayerOpenNext) {
  // The computer opens (after a draw on an X): O 4; X 0, O 8; X 2, O 1; X 7, O 6; X 3, O 5.
  f.draws = {4};
  // Sets by hand the state that a draw ending on an X leaves behind, an empty board with the turn
  // passed on, so that the computer makes the first and the ninth move.
  c().tuoTurno = false;
  h.Frame();
  ASSERT_EQ(c().matrice[4], TrisController::kComputer);
  // The one neighbouring pair with its third cell on a line is 0, 3, whose target 6 is already an
  // O, so every answer comes from the queue.
  Play({0, 2, 7, 3}, {8, 1, 6, 5});
  ASSERT_TRUE(h.harness().RunUntil([&] { return Channel(1) == "Draw"; }, 1));
  EXPECT_TRUE(BoardClear());
  // The last O's fade ends after the reset and calls SuoTurno, which only confirms the player's
  // turn; after an X it would have passed the turn to the computer.
  h.Advance(0.6);
  EXPECT_TRUE(PlayerMayMove());
  EXPECT_EQ(Pieces(TrisController::kComputer), 0);
  EXPECT_FALSE(f.setting->isGameOver);
}

TEST_F(TrisPlay, ABusyChannelDropsTheNextClip) {
  c().PlayAudio(c().suoni[0], 1, 1);
  // The second clip is dropped, not queued: the channel still names the first clip and its play
  // count stays at 1.
  c().PlayAudio(c().suoni[2], 0.5f, 1);
  EXPECT_EQ(Channel(1), "Win");
  EXPECT_EQ(c().AudioSourcesClips[1]->playCount(), 1);
  // Long enough for the first clip to end and free the channel.
  h.Advance(0.3);
  c().PlayAudio(c().suoni[2], 0.5f, 1);
  EXPECT_EQ(Channel(1), "Lose");
  EXPECT_FLOAT_EQ(c().AudioSourcesClips[1]->volume(), 0.5f);
}

TEST_F(TrisPlay, ContinueAsksForAnInterstitialOnPresses258) {
  // The counter goes 1, then 2, which asks for an ad and sets it to -1. From there it takes three
  // presses to pass 1 again, so the requests fall on presses 2, 5 and 8.
  std::vector<int> asked;
  for (int press = 1; press <= 9; ++press) {
    int before = InterstitialShows(h);
    f.setting->Continue();
    h.Frame();
    if (InterstitialShows(h) > before) {
      asked.push_back(press);
      EXPECT_EQ(shell::AdManager::Instance()->adLocation, "TrisBoard_ConinueBtn");
      // The ad is closed and the next one loaded, so that a later request finds one ready to show.
      h.ads().CloseAd();
      h.FinishAllLoads();
    }
  }
  EXPECT_EQ(asked, (std::vector<int>{2, 5, 8}));
}

TEST_F(TrisPlay, TheCountdownStandsStillBehindAPanelAndGoesOnAfterContinue) {
  h.Advance(1);
  float running = f.setting->countdown.delayPopUpDisplay;
  EXPECT_LT(running, 30);
  Win();
  ASSERT_TRUE(h.harness().RunUntil([&] { return f.setting->isGameOver; }, 1));
  float frozen = f.setting->countdown.delayPopUpDisplay;
  std::string text = f.setting->countdown.secondsCountText;
  h.Advance(5);
  EXPECT_FLOAT_EQ(f.setting->countdown.delayPopUpDisplay, frozen);
  EXPECT_EQ(f.setting->countdown.secondsCountText, text);
  // The first Continue press of the test, so it brings up no interstitial and the countdown goes
  // on at once.
  f.setting->Continue();
  h.Advance(2);
  // The tolerance covers the frame steps by which the countdown advances.
  EXPECT_NEAR(f.setting->countdown.delayPopUpDisplay, frozen - 2, 0.05f);
}

TEST_F(TrisPlay, StartHidesTheIconsOfUnlockedSkinsAndSendsTheStartEvent) {
  EXPECT_FALSE(f.setting->AdsIcon[0]->activeSelf());
  EXPECT_TRUE(f.setting->AdsIcon[1]->activeSelf());
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"TrisBoard0"}));
}

TEST_F(TrisPlay, AnUnlockedSkinResetsEveryBoardAndMovesTheMark) {
  Play({4}, {0});
  ASSERT_EQ(Pieces(TrisController::kPlayer), 1);
  // Skin 0 is unlocked, so choosing it goes straight to ApplySkin, which resets the boards even
  // though the skin does not change.
  f.setting->ChangeTrisBoard(0);  // the current one too
  EXPECT_TRUE(BoardClear());
  EXPECT_TRUE(f.setting->TrisBoards[0]->activeSelf());

  shell::DataController::SetUnlockTrisBoard(2);
  f.setting->ChangeTrisBoard(2);
  EXPECT_FALSE(f.setting->TrisBoards[0]->activeSelf());
  EXPECT_TRUE(f.setting->TrisBoards[2]->activeSelf());
  EXPECT_FALSE(f.setting->SelectionImage[0]->activeSelf());
  EXPECT_TRUE(f.setting->SelectionImage[2]->activeSelf());
  EXPECT_FALSE(f.setting->AdsIcon[2]->activeSelf());
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"TrisBoard0"})) << "no event on a change";
}

TEST_F(TrisPlay, ALockedSkinAsksForARewardedAdAndOnlyTheRewardUnlocksIt) {
  f.setting->ChangeTrisBoard(1);
  EXPECT_EQ(f.setting->TrisBoardIndex, 1);
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockTrisBoard");
  ASSERT_TRUE(h.ads().ShownAdUnit().has_value());
  // Closing without the reward must leave the skin locked and the first board showing.
  h.ads().CloseAd();  // closed before the reward
  h.Frame();
  EXPECT_FALSE(shell::DataController::GetUnlockTrisBoard(1));
  EXPECT_TRUE(f.setting->TrisBoards[0]->activeSelf());
  EXPECT_FALSE(f.setting->TrisBoards[1]->activeSelf());
  EXPECT_TRUE(f.setting->AdsIcon[1]->activeSelf());

  // The first ad is used up, so another has to load before the second try.
  h.FinishAllLoads();
  f.setting->ChangeTrisBoard(1);
  h.ads().EarnReward();
  h.Frame();
  EXPECT_TRUE(shell::DataController::GetUnlockTrisBoard(1));
  EXPECT_TRUE(f.setting->TrisBoards[1]->activeSelf());
  EXPECT_FALSE(f.setting->TrisBoards[0]->activeSelf());
  EXPECT_TRUE(f.setting->SelectionImage[1]->activeSelf());
  EXPECT_FALSE(f.setting->AdsIcon[1]->activeSelf());
}

TEST(TrisSkinsWithoutAds, ALockedSkinWithNoAdReadyChangesOnlyTheRememberedIndex) {
  shell::testing::ShellHarness h;
  h.Boot();
  ASSERT_TRUE(h.StartAds());  // slots still loading
  testing::TrisFixture f;
  f.Build(h.engine());
  h.Frame();
  // ChangeTrisBoard stores the index of a locked skin before it asks for the ad, so the index
  // changes even though no ad can be shown and nothing is unlocked.
  f.setting->ChangeTrisBoard(2);
  h.Frames(3);
  EXPECT_EQ(f.setting->TrisBoardIndex, 2);
  EXPECT_FALSE(shell::DataController::GetUnlockTrisBoard(2));
  EXPECT_TRUE(f.setting->TrisBoards[0]->activeSelf());
  EXPECT_FALSE(f.setting->TrisBoards[2]->activeSelf());
  EXPECT_TRUE(f.setting->SelectionImage[0]->activeSelf());
}

}  // namespace
}  // namespace toys
