// The saved session in the running game: what is written, when, and what the next game makes
// of it.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "games/blockpuzzle/currency.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/progress.h"
#include "games/blockpuzzle/tests/scene_fixture.h"

namespace blockpuzzle::testing {
namespace {

struct ModeCase {
  GameModeBlockPuzzle mode;
  const char* button;
};

const ModeCase kModes[] = {{GameModeBlockPuzzle::CLASSIC, "btn-classic"},
                           {GameModeBlockPuzzle::TIMED, "btn-timed"},
                           {GameModeBlockPuzzle::BLAST, "btn-blast"},
                           {GameModeBlockPuzzle::ADVANCE, "btn-advance"},
                           {GameModeBlockPuzzle::CHALLENGE, "btn-challenge"}};

void PrintTo(const ModeCase& m, std::ostream* os) { *os << ModeName(m.mode); }

std::string CaseName(const ::testing::TestParamInfo<ModeCase>& info) {
  return std::string(ModeName(info.param.mode));
}

// What a player would see of a game: every cell, the offered shapes and the counters.
struct GameView {
  std::vector<CellState> cells;
  std::vector<int> offered;
  int score = 0, moves = 0, rescues = 0;
  int clock = -1;
  bool operator==(const GameView&) const = default;
};

class SessionFlowTest : public TilewickTest {
 protected:
  GamePlayBlockPuzzle& Game() { return *GamePlayBlockPuzzle::Instance(); }
  GameProgressManagerBlockPuzzle& Progress() { return *GameProgressManagerBlockPuzzle::Instance(); }
  BlockShapeSpawner& Spawner() { return *BlockShapeSpawner::Instance(); }
  ScoreManagerBlockPuzzle& Score() { return *ScoreManagerBlockPuzzle::Instance(); }
  int Coins() { return CurrencyManagerBlockPuzzle::Instance()->GetCoinBalance(); }

  GameView View() {
    GameView v;
    BoardModel board = Game().Snapshot();
    for (int i = 0; i < board.size(); ++i) v.cells.push_back(board.cell(i));
    for (auto& c : Spawner().ShapeContainers) {
      ShapeInfoBlockPuzzle* s = BlockShapeSpawner::ShapeIn(c.get());
      v.offered.push_back(s ? s->ShapeID : -1);
    }
    v.score = Score().GetScore();
    v.moves = Game().MoveCount;
    v.rescues = Game().TotalRescueDone;
    if (HasClock(GameControllerBlockPuzzle::gameMode))
      v.clock = Game().timeSlider->GetRemainingTime();
    return v;
  }

  // Puts a game in progress on the board: blocks of the offered shapes' ids, bombs in the
  // bomb modes, a score, moves, a used rescue and, in the clock modes, 12.7 s left.
  void PlaySomeMoves(GameModeBlockPuzzle mode) {
    std::vector<int> ids;
    for (auto& c : Spawner().ShapeContainers)
      ids.push_back(BlockShapeSpawner::ShapeIn(c.get())->ShapeID);
    for (int i = 0; i < 9; ++i) Game().CellAt(7 - i % 3, i % 8)->ConvertToFilledBlock(ids[i % 3]);
    if (HasBombs(mode)) {
      Game().CellAt(2, 5)->ConvertToBomb(6);
      Game().CellAt(7, 1)->ConvertToBomb(2);  // a bomb on a block keeps the block's id
    }
    Score().AddScore(1234, false);
    Game().MoveCount = 17;
    Game().TotalRescueDone = 1;
    if (HasClock(mode)) Game().timeSlider->SetTime(12.7f);
  }
};

class EveryMode : public SessionFlowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EveryMode, AWrittenSessionReadsBackAsTheSameGame) {
  const ModeCase m = GetParam();
  Boot();
  StartGame(m.button);
  PlaySomeMoves(m.mode);
  std::optional<PreviousSessionData> now = Progress().CurrentSession();
  ASSERT_TRUE(now);
  Progress().SaveGame();
  std::string stored = engine::Prefs::GetString(SessionKey(m.mode));
  EXPECT_NE(stored.find("<ModeName>" + std::string(ModeName(m.mode)) + "</ModeName>"),
            std::string::npos);
  EXPECT_EQ(stored.find("<Bomb ") != std::string::npos, HasBombs(m.mode));
  std::optional<PreviousSessionData> back = Progress().GetPreviousSessionData();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *now);
  EXPECT_EQ(back->score, 1234);
  EXPECT_EQ(back->movesCount, 17);
  EXPECT_EQ(back->remainingTime, HasClock(m.mode) ? 12 : 0);
  EXPECT_EQ(back->placedBombInfo.size(), HasBombs(m.mode) ? 2u : 0u);
}

TEST_P(EveryMode, TheAppClosedMidGameResumesOnTheSameBoardInTheNextGameOfThatMode) {
  const ModeCase m = GetParam();
  Boot();
  StartGame(m.button);
  PlaySomeMoves(m.mode);
  GameView before = View();
  // The window is closed: the engine raises the pause event, then quits.
  h.Restart();
  Boot();
  ASSERT_TRUE(engine::Prefs::HasKey(SessionKey(m.mode)));
  StartGame(m.button);
  GameView after = View();
  if (HasClock(m.mode)) {
    // Saved as 12 whole seconds; the clock has run since the game came back.
    EXPECT_EQ(after.clock, 11);
    after.clock = before.clock = 0;
  }
  EXPECT_EQ(after, before);
  // Used once: gone from the store as soon as the board is back.
  EXPECT_FALSE(engine::Prefs::HasKey(SessionKey(m.mode)));

  // Sent to the background again, the resumed game writes a new session of itself.
  Game().MoveCount = 18;
  h.engine().RaisePause(true);
  h.engine().RaisePause(false);
  std::optional<PreviousSessionData> again = Progress().GetPreviousSessionData();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->movesCount, 18);
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::ValuesIn(kModes), CaseName);

TEST_F(SessionFlowTest, AGameLeftThroughHomeOrResetWritesNothing) {
  Boot();
  StartGame("btn-classic");
  PlaySomeMoves(GameModeBlockPuzzle::CLASSIC);
  Press("btn-pause");
  Press("btn-pause-reset");
  h.Advance(0.3);
  EXPECT_FALSE(engine::Prefs::HasKey("GameProgressCLASSIC"));
  h.Advance(0.5);
  EXPECT_EQ(Score().GetScore(), 0);  // a fresh game
  PlaySomeMoves(GameModeBlockPuzzle::CLASSIC);
  Press("btn-pause");
  Press("btn-pause-home");
  h.Frame();
  EXPECT_FALSE(Stack().gamePlayScreen);
  h.Restart();
  Boot();
  EXPECT_FALSE(engine::Prefs::HasKey("GameProgressCLASSIC"));
  StartGame("btn-classic");
  EXPECT_EQ(Score().GetScore(), 0);
  EXPECT_EQ(Game().MoveCount, 0);
  for (const CellState& c : View().cells) EXPECT_FALSE(c.isFilled);
}

TEST_F(SessionFlowTest, AGameThatEndsDeletesItsSessionAndOtherModesWaitForTheirOwnGame) {
  Boot();
  StartGame("btn-classic");
  PlaySomeMoves(GameModeBlockPuzzle::CLASSIC);
  h.engine().RaisePause(true);
  h.engine().RaisePause(false);
  ASSERT_TRUE(engine::Prefs::HasKey("GameProgressCLASSIC"));
  // This game goes on and ends: its mode's session goes with it.
  Game().MaxAllowedRescuePerGame = 0;
  Game().OnGameOver();
  h.engine().RaisePause(true);  // same frame: the ended game is not written again
  h.Frame();
  EXPECT_FALSE(engine::Prefs::HasKey("GameProgressCLASSIC"));

  // A CLASSIC session is not seen by a TIMED game.
  Press("btn-gameover-home");
  Press("btn-play");
  StartGame("btn-classic");
  PlaySomeMoves(GameModeBlockPuzzle::CLASSIC);
  h.Restart();
  Boot();
  StartGame("btn-timed");
  EXPECT_EQ(Score().GetScore(), 0);
  EXPECT_TRUE(engine::Prefs::HasKey("GameProgressCLASSIC"));
}

TEST_F(SessionFlowTest, AMissingBoardTemplateIsALoggedErrorAndWritesNothing) {
  Boot();
  StartGame("btn-classic");
  Progress().boardTemplateResource = "NoSuchTemplate.xml";
  engine::LogCapture log;
  Progress().SaveGame();
  EXPECT_TRUE(log.Contains("NoSuchTemplate.xml", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("GameProgressCLASSIC is not written", engine::LogLevel::Error));
  EXPECT_FALSE(engine::Prefs::HasKey("GameProgressCLASSIC"));
}

struct CorruptCase {
  const char* name;
  GameModeBlockPuzzle mode;
  const char* button;
  std::string xml;
  const char* reason;  // part of the logged error
};

std::string Session(const char* mode, const std::string& rows, const std::string& shapes,
                    const std::string& extra = "") {
  return "<BoardTemplate><ModeName>" + std::string(mode) + "</ModeName><BlockData>" + rows +
         "</BlockData><ShapeInfo>" + shapes +
         "</ShapeInfo><Score>500</Score><TotalRescueDone>0</TotalRescueDone>"
         "<TotalFreeRescueDone>0</TotalFreeRescueDone>" +
         extra + "<MovesCount>3</MovesCount></BoardTemplate>";
}

std::string Rows(int rows, int columns, int id = -1) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    out += "<Row>";
    for (int c = 0; c < columns; ++c) out += (c ? "," : "") + std::to_string(id);
    out += "</Row>";
  }
  return out;
}

std::vector<CorruptCase> CorruptCases() {
  using M = GameModeBlockPuzzle;
  const std::string board = Rows(8, 8);
  return {
      {"malformed", M::CLASSIC, "btn-classic", "<BoardTemplate><ModeName>CLASSIC", "malformed"},
      {"too_many_rows", M::CLASSIC, "btn-classic", Session("CLASSIC", Rows(12, 8), "0,0,0"),
       "more than 10 rows"},
      {"too_many_columns", M::CLASSIC, "btn-classic", Session("CLASSIC", Rows(8, 12), "0,0,0"),
       "too many entries"},
      {"too_few_rows", M::CLASSIC, "btn-classic", Session("CLASSIC", Rows(2, 8), "0,0,0"),
       "2 rows"},
      {"bomb_off_board", M::BLAST, "btn-blast",
       Session("BLAST", board, "0,0,0",
               "<PlacedBombs><Bomb rowID=\"8\" columnID=\"2\" bombCounter=\"4\"/></PlacedBombs>"),
       "off the"},
      {"bomb_counter", M::BLAST, "btn-blast",
       Session("BLAST", board, "0,0,0",
               "<PlacedBombs><Bomb rowID=\"1\" columnID=\"2\" bombCounter=\"40\"/></PlacedBombs>"),
       "counter"},
      {"clock", M::TIMED, "btn-timed",
       Session("TIMED", board, "0,0,0", "<RemainingTime>900</RemainingTime>"), "RemainingTime"},
      {"other_mode", M::CLASSIC, "btn-classic", Session("BLAST", board, "0,0,0"), "mode"},
  };
}

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptSession : public SessionFlowTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSession, StartsANewGameAndLeavesCoinsAndBestScoresAlone) {
  const CorruptCase& c = GetParam();
  Boot();
  engine::Prefs::SetString(SessionKey(c.mode), c.xml);
  CurrencyManagerBlockPuzzle::Instance()->AddCoinBalance(50);
  int coins = Coins();
  for (GameModeBlockPuzzle m : kAllModes)
    engine::Prefs::SetInt("BestScore_" + std::string(ModeName(m)), 4321);
  engine::LogCapture log;
  StartGame(c.button);
  EXPECT_TRUE(log.Contains(SessionKey(c.mode), engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains(c.reason, engine::LogLevel::Error)) << log.lines().back().text;
  EXPECT_FALSE(engine::Prefs::HasKey(SessionKey(c.mode)));
  GameView v = View();
  for (const CellState& cell : v.cells) EXPECT_FALSE(cell.isFilled);
  EXPECT_EQ(v.score, 0);
  EXPECT_EQ(v.moves, 0);
  EXPECT_EQ(Coins(), coins);
  for (GameModeBlockPuzzle m : kAllModes)
    EXPECT_EQ(engine::Prefs::GetInt("BestScore_" + std::string(ModeName(m))), 4321);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptSession, ::testing::ValuesIn(CorruptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Amounts near the int maximum, from stored data, saturate there: the coins of a game over,
// the score and the moves of a placement. Nothing wraps, and the session written afterwards
// is read back whole.
TEST_F(SessionFlowTest, StoredAmountsNearTheMaximumSaturateInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Boot();
  engine::Prefs::SetInt(kCoinBalanceKey, kMax - 5);
  std::string session = Session("CLASSIC", Rows(8, 8), "-1,-1,-1");
  session.replace(session.find("<Score>500"), 10, "<Score>" + std::to_string(kMax - 3));
  session.replace(session.find("<MovesCount>3"), 13, "<MovesCount>" + std::to_string(kMax));
  engine::Prefs::SetString("GameProgressCLASSIC", session);
  h.Restart();
  Boot();
  ASSERT_EQ(Coins(), kMax - 5);
  StartGame("btn-classic");
  ASSERT_EQ(Score().GetScore(), kMax - 3);

  // A placement.
  ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(Spawner().ShapeContainers[0].get());
  ASSERT_TRUE(shape);
  engine::Vector3 at = shape->transform().position();
  h.Drag({at.x, at.y}, FingerToPlace(*shape, 3, 3), 0.2);
  h.Advance(0.5);
  ASSERT_TRUE(Game().CellAt(3, 3)->isFilled);
  EXPECT_EQ(Score().GetScore(), kMax);
  EXPECT_EQ(Game().MoveCount, kMax);
  h.engine().RaisePause(true);
  h.engine().RaisePause(false);
  std::optional<PreviousSessionData> saved = Progress().GetPreviousSessionData();
  ASSERT_TRUE(saved) << "the session with the saturated score was refused";
  EXPECT_EQ(saved->score, kMax);

  // The game over's 10 coins.
  Game().OnGameOver();
  h.Frame();
  EXPECT_EQ(Coins(), kMax);
  EXPECT_EQ(engine::Prefs::GetInt(kCoinBalanceKey), kMax);
  EXPECT_EQ(engine::Prefs::GetInt("BestScore_CLASSIC"), kMax);
}

// One bad offered shape in a saved session: the board, the score and the moves come back, and
// only that container misses its shape (the refill deals with it).
TEST_F(SessionFlowTest, ABadOfferedShapeLosesOnlyThatShape) {
  for (const char* shapes : {"12,25,7", "12,x,7"}) {
    SCOPED_TRACE(shapes);
    Boot();
    std::string rows = Rows(8, 8);
    rows.replace(rows.find("-1,-1"), 5, "9,9");  // two blocks in row 0
    engine::Prefs::SetString("GameProgressCLASSIC", Session("CLASSIC", rows, shapes));
    engine::LogCapture log;
    StartGame("btn-classic");
    EXPECT_TRUE(log.Contains("ShapeInfo entry 1", engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(Game().CellAt(0, 0)->isFilled);
    EXPECT_TRUE(Game().CellAt(0, 1)->isFilled);
    EXPECT_EQ(Score().GetScore(), 500);
    EXPECT_EQ(Game().MoveCount, 3);
    // The two good shapes, closed up to the first containers; CLASSIC refills once all are used.
    EXPECT_EQ(View().offered, (std::vector<int>{12, 7, -1}));
    h.Restart();
  }
}

TEST_F(SessionFlowTest, ABombSavedAtZeroGoesOffAgainWhenTheGameResumes) {
  Boot();
  // Saved while the bomb offer was open: the bomb that went off stands at 0.
  engine::Prefs::SetString(
      "GameProgressBLAST",
      Session("BLAST", Rows(8, 8), "-1,-1,-1",
              "<PlacedBombs><Bomb rowID=\"3\" columnID=\"3\" bombCounter=\"0\"/>"
              "<Bomb rowID=\"5\" columnID=\"1\" bombCounter=\"6\"/></PlacedBombs>"));
  StartGame("btn-blast");
  EXPECT_TRUE(Game().CellAt(3, 3)->isBomb);
  EXPECT_TRUE(Game().lossPending());
  h.Advance(2.1);
  EXPECT_EQ(Stack().Peek(), "Rescue");
  EXPECT_EQ(GamePlayUIBlockPuzzle::Instance()->currentGameOverReson,
            GameOverReason::BOMB_COUNTER_ZERO);
  CurrencyManagerBlockPuzzle::Instance()->AddCoinBalance(200);
  Press("btn-rescue-coins");
  h.Advance(0.6);
  EXPECT_EQ(Game().CellAt(3, 3)->bombCounter, 3);
  EXPECT_EQ(Game().CellAt(5, 1)->bombCounter, 5);
  EXPECT_FALSE(Game().lossPending());
}

TEST_F(SessionFlowTest, ASessionSavedWithTheOutOfMovesOfferOpenRaisesItAgainCountedAsBefore) {
  Boot();
  StartGame("btn-classic");
  for (auto& cell : Game().blockGrid) cell->ConvertToFilledBlock(0);
  Spawner().CheckOnBoardShapeStatus();
  h.Advance(2.1);
  ASSERT_EQ(Stack().Peek(), "Rescue");
  h.Restart();
  Boot();
  StartGame("btn-classic");
  h.Advance(2.3);
  EXPECT_EQ(Stack().Peek(), "Rescue");
  EXPECT_EQ(Game().TotalRescueDone, 0);
}

}  // namespace
}  // namespace blockpuzzle::testing
