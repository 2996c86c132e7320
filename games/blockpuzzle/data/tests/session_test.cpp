/*
 * Checks how a game in progress is written to XML and read back, and which damage to a stored
 * session is tolerated. Two sources feed the tests: Sample builds a session in memory for the
 * round trips, and Raw builds XML text by hand so that single elements can be broken or left out.
 * Reading has three outcomes here: a clean session, a session with replaced values and a warning,
 * or no session and one error. LogCapture sees only what is logged while it is alive, so where it
 * is created decides which calls a test judges. SessionLimits carries what the reader checks
 * against, such as known shapes, container count and expected mode.
 */
#include "games/blockpuzzle/data/session.h"

#include <locale>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/content.h"

namespace blockpuzzle {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using M = GameModeBlockPuzzle;

// While alive, the global locale groups thousands with "." and writes decimals with ",".
class GroupingLocale {
 public:
  // std::locale::global installs the new locale and returns the one it replaces, so a single
  // initializer both switches and remembers. The new locale owns the Punct facet.
  GroupingLocale()
      : previous_(std::locale::global(std::locale(std::locale::classic(), new Punct))) {
    // The stream must be created after the switch, since it takes the global locale at
    // construction.
    std::ostringstream probe;
    probe << 1234567;
    EXPECT_EQ(probe.str(), "1.234.567");  // the locale is in force
  }
  // Restoring in the destructor ties the change to a scope, so it also ends when a fatal assertion
  // returns early from a test.
  ~GroupingLocale() { std::locale::global(previous_); }

 private:
  struct Punct : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
    // One character of value 3, meaning groups of three digits, repeated for the higher groups.
    std::string do_grouping() const override { return "\3"; }
  };
  std::locale previous_;
};

// A game in progress on an 8 x 8 board, with what the mode keeps.
SessionData Sample(M mode) {
  SessionData s;
  s.currentMode = mode;
  // -1 marks a cell without a shape id. Id 0 is a real shape, which is why row 5 below holds a 0
  // next to -1 cells.
  s.blockGridInfo.assign(8, std::vector<int>(8, -1));
  s.blockGridInfo[0] = {3, 3, 3, -1, -1, 9, 9, -1};
  s.blockGridInfo[5] = {-1, 0, -1, 11, 11, -1, -1, 7};
  s.blockGridInfo[7] = {12, 12, 12, 12, 12, 12, 12, -1};
  // One entry per container; the middle one is -1, so the round trip also covers a container with
  // no shape.
  s.shapeInfo = {12, -1, 7};
  s.score = 123456;
  s.totalRescueDone = 2;
  s.totalFreeRescueDone = 0;
  s.movesCount = 41;
  // Fields are row, column, counter, with counters at both ends of the accepted range, 9 and 0.
  // Bombs and clock are set only for modes that have them: the reader leaves them empty or 0 in
  // other modes, so setting them regardless would break the equality checks of the round trip.
  if (HasBombs(mode)) s.placedBombInfo = {{0, 3, 9}, {5, 1, 1}, {7, 6, 0}};
  if (HasClock(mode)) s.remainingTime = 12;
  return s;
}

// A stored session written by hand, each element replaceable or left out (nullopt).
struct Raw {
  // Unchanged, these defaults form a valid BLAST session on a 3 x 3 board that reads without a log
  // line. A test that changes one field can therefore blame the outcome on that field.
  std::optional<std::string> mode = "BLAST";
  std::optional<std::string> rows = "<Row>-1,-1,-1</Row><Row>0,-1,3</Row><Row>-1,-1,-1</Row>";
  std::optional<std::string> shapes = "3,-1,0";
  std::optional<std::string> score = "10";
  std::optional<std::string> rescues = "1";
  std::optional<std::string> free_rescues = "0";
  // Sits on the last cell of the 3 x 3 board, so a test that shrinks the board may have to remove
  // or move it.
  std::optional<std::string> bombs = "<Bomb rowID=\"2\" columnID=\"2\" bombCounter=\"5\"/>";
  // Present although BLAST has no clock; the reader ignores it until a test switches to a clock
  // mode.
  std::optional<std::string> time = "30";
  std::optional<std::string> moves = "4";
  // Goes before the top element, the place for an XML declaration, a comment or a document type.
  std::string prolog;

  // Values are inserted as they are, without escaping, so a field can hold child elements or an
  // entity reference as well as plain text.
  std::string Xml() const {
    std::string x = prolog + "<Session>";
    auto add = [&x](const char* name, const std::optional<std::string>& v) {
      // nullopt leaves the element out, while an empty string writes it with no content. The
      // reader treats the two differently: a missing score refuses the session, an empty one reads
      // 0 with a warning.
      if (v) x += std::string("<") + name + ">" + *v + "</" + name + ">";
    };
    add("ModeName", mode);
    add("BlockData", rows);
    add("ShapeInfo", shapes);
    add("Score", score);
    add("TotalRescueDone", rescues);
    add("TotalFreeRescueDone", free_rescues);
    add("PlacedBombs", bombs);
    add("RemainingTime", time);
    add("MovesCount", moves);
    return x + "</Session>";
  }
};

// Each mode is read twice, with the limits of the shipped catalogue and with the default limits,
// and neither may log anything.
TEST(SessionXmlTest, WriteThenReadGivesTheSameSessionInEveryMode) {
  std::optional<ShapeCatalog> catalog = LoadShapeCatalog();
  ASSERT_TRUE(catalog);
  for (M mode : kAllModes) {
    SCOPED_TRACE(std::string(ModeName(mode)));
    SessionData session = Sample(mode);
    std::string xml = SessionXml::Write(session);
    ASSERT_FALSE(xml.empty());
    // Created after the write, so the check for an empty log covers the reads.
    LogCapture log;
    SessionLimits limits = LimitsForCatalog(*catalog);
    // The expected mode has to follow the loop; a session of another mode would be refused.
    limits.expected_mode = mode;
    EXPECT_EQ(SessionXml::Read(xml, limits), session);
    EXPECT_EQ(SessionXml::Read(xml), session);
    EXPECT_TRUE(log.lines().empty());
    // Writing the read session again gives the same text.
    EXPECT_EQ(SessionXml::Write(*SessionXml::Read(xml)), xml);
  }
}

// Each case looks for the part that depends on its mode, then for the parts that are the same in
// every sample. Searching for fragments leaves the order of the elements open.
TEST(SessionXmlTest, WritesTheElementsOfTheMode) {
  struct Case {
    M mode;
    const char* expected;
  } cases[] = {
      {M::CLASSIC, "<ModeName>CLASSIC</ModeName>"},
      {M::TIMED, "<RemainingTime>12</RemainingTime>"},
      {M::BLAST,
       "<PlacedBombs><Bomb rowID=\"0\" columnID=\"3\" bombCounter=\"9\"/>"
       "<Bomb rowID=\"5\" columnID=\"1\" bombCounter=\"1\"/>"
       "<Bomb rowID=\"7\" columnID=\"6\" bombCounter=\"0\"/></PlacedBombs>"},
      {M::CHALLENGE, "<RemainingTime>12</RemainingTime>"},
  };
  for (const Case& c : cases) {
    std::string xml = SessionXml::Write(Sample(c.mode));
    EXPECT_NE(xml.find(c.expected), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Row>3,3,3,-1,-1,9,9,-1</Row>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ShapeInfo>12,-1,7</ShapeInfo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Score>123456</Score>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<MovesCount>41</MovesCount>"), std::string::npos) << xml;
    // The stored text carries no XML declaration, although the reader accepts one.
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
  }
  // Modes without bombs or clock leave those elements as the template has them.
  SessionData classic = Sample(M::CLASSIC);
  // CLASSIC has neither bombs nor clock, so neither this bomb nor the 5 seconds below may reach
  // the text; the clock element keeps the template's 60.
  classic.placedBombInfo = {{1, 1, 4}};
  classic.remainingTime = 5;
  std::string xml = SessionXml::Write(classic);
  EXPECT_NE(xml.find("<PlacedBombs/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<RemainingTime>60</RemainingTime>"), std::string::npos) << xml;
  // A bomb mode with no bombs writes the element without children.
  SessionData blast = Sample(M::BLAST);
  blast.placedBombInfo.clear();
  EXPECT_NE(SessionXml::Write(blast).find("<PlacedBombs/>"), std::string::npos);
}

// The sample's score of 123456 would come out as 123.456 if the writer formatted it with the
// global locale.
TEST(SessionXmlTest, WritingIgnoresTheProcessLocale) {
  std::string before = SessionXml::Write(Sample(M::CHALLENGE));
  std::string after;
  // Declared outside the block so that the comparisons, and any failure text they print, run after
  // the old locale is back.
  std::optional<SessionData> read;
  {
    // Holds the changed locale for exactly the write and the read in this block.
    GroupingLocale german;
    after = SessionXml::Write(Sample(M::CHALLENGE));
    read = SessionXml::Read(after);
  }
  EXPECT_EQ(before, after);
  EXPECT_EQ(read, Sample(M::CHALLENGE));
}

// Given a template, Write returns an optional and fails when the template cannot take all the
// data.
TEST(SessionXmlTest, WriteNeedsEveryTemplateElement) {
  LogCapture log;
  EXPECT_FALSE(SessionXml::Write(Sample(M::CLASSIC), "<T><ModeName/></T>"));
  EXPECT_TRUE(log.Contains("BoardTemplate", LogLevel::Error));
  // This template is not even well formed. Together with the incomplete one above it accounts for
  // the two errors counted next.
  EXPECT_FALSE(SessionXml::Write(Sample(M::CLASSIC), "<T>"));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A template that already holds rows gets them replaced, not added to.
  std::string tmpl(SessionXml::BoardTemplate());
  // 12 is the length of "<BlockData/>", so the whole empty element is exchanged for one that
  // already has a row.
  tmpl.replace(tmpl.find("<BlockData/>"), 12, "<BlockData><Row>5,5,5</Row></BlockData>");
  std::optional<std::string> xml = SessionXml::Write(Sample(M::TIMED), tmpl);
  ASSERT_TRUE(xml);
  // A leftover row of three cells would stand among rows of eight, and the reader refuses rows of
  // unequal length, so equality shows that the old row is gone.
  EXPECT_EQ(SessionXml::Read(*xml), Sample(M::TIMED));
}

TEST(SessionXmlTest, BuiltInTemplateIsTheShippedFile) {
  // The comparison is exact, white space included. Whoever edits the file must edit the built-in
  // text the same way.
  EXPECT_EQ(ReadContentFile("BoardTemplate.xml"), std::string(SessionXml::BoardTemplate()));
}

// Starts from text that the writer did not produce, so a mistake shared by writer and reader
// cannot hide as it could in a round trip.
TEST(SessionXmlTest, ReadsAHandWrittenSession) {
  LogCapture log;
  std::optional<SessionData> s = SessionXml::Read(Raw{}.Xml());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->currentMode, M::BLAST);
  EXPECT_EQ(s->blockGridInfo,
            (std::vector<std::vector<int>>{{-1, -1, -1}, {0, -1, 3}, {-1, -1, -1}}));
  EXPECT_EQ(s->shapeInfo, (std::vector<int>{3, -1, 0}));
  EXPECT_EQ(s->score, 10);
  EXPECT_EQ(s->totalRescueDone, 1);
  EXPECT_EQ(s->movesCount, 4);
  EXPECT_EQ(s->placedBombInfo, (std::vector<PlacedBomb>{{2, 2, 5}}));
  EXPECT_EQ(s->remainingTime, 0);  // BLAST has no clock
  EXPECT_TRUE(log.lines().empty());
}

// Every case must still give a session. The columns are the expected score, clock, number of bombs
// and number of warnings, where a warning is due only when a value that matters to the mode had to
// be replaced.
TEST(SessionXmlTest, TolerableOddities) {
  struct Case {
    const char* what;
    Raw raw;
    int score;
    int remaining_time;
    size_t bombs;
    int warnings;
  } cases[] = {
      {"score not a number reads 0",
       [] {
         Raw r;
         r.score = "lots";
         return r;
       }(),
       0, 0, 1, 1},
      {"empty score reads 0",
       [] {
         // Empty is not the same as missing here: the element is there, so its value falls back to
         // 0 instead of refusing the session.
         Raw r;
         r.score = "";
         return r;
       }(),
       0, 0, 1, 1},
      {"clock not a number reads 60",
       [] {
         Raw r;
         // The clock's fallback is 60, not 0, and the mode has to be switched because BLAST would
         // not look at the value. TIMED has no bombs, so the default bomb is dropped without a
         // warning.
         r.mode = "TIMED";
         r.time = "soon";
         return r;
       }(),
       10, 60, 0, 1},
      {"numbers with white space",
       [] {
         Raw r;
         // White space around a number belongs to its accepted form and costs no warning.
         r.score = " 10\n";
         return r;
       }(),
       10, 0, 1, 0},
      {"no bombs element",
       [] {
         Raw r;
         // A missing bomb list means no bombs, even in BLAST, and is not worth a warning. Most
         // other elements of a session are required.
         r.bombs.reset();
         return r;
       }(),
       10, 0, 0, 0},
      {"clock ignored outside clock modes",
       [] {
         Raw r;
         // The same kind of text costs a warning in TIMED; here the clock is not looked at.
         r.time = "x";
         return r;
       }(),
       10, 0, 1, 0},
      {"clock missing outside clock modes",
       [] {
         Raw r;
         r.time.reset();
         return r;
       }(),
       10, 0, 1, 0},
      {"bombs ignored outside bomb modes",
       [] {
         Raw r;
         r.mode = "ADVANCE";
         // In a bomb mode this entry would refuse the whole session, because its row is no number
         // and two attributes are missing.
         r.bombs = "<Bomb rowID=\"x\"/>";
         return r;
       }(),
       10, 0, 0, 0},
      {"other elements are ignored",
       [] {
         Raw r;
         // Unknown children beside the bombs and the rows are passed over and not counted, so the
         // result still has one bomb and three rows.
         r.bombs = *r.bombs + "<Note/>";
         r.rows = *r.rows + "<Other/>";
         return r;
       }(),
       10, 0, 1, 0},
      {"declaration and comments",
       [] {
         Raw r;
         r.prolog = "<?xml version=\"1.0\"?><!-- saved -->";
         return r;
       }(),
       10, 0, 1, 0},
  };
  for (const Case& c : cases) {
    LogCapture log;
    std::optional<SessionData> s = SessionXml::Read(c.raw.Xml());
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(s->score, c.score) << c.what;
    EXPECT_EQ(s->remainingTime, c.remaining_time) << c.what;
    EXPECT_EQ(s->placedBombInfo.size(), c.bombs) << c.what;
    // The count is exact, so a second message about the same value would fail the case.
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
  }
}

// Takes a plain function pointer, to which only a lambda without captures converts. A case that
// needs a local variable has to build its Raw itself, as "too many rows" does below.
Raw With(void (*change)(Raw&)) {
  Raw r;
  change(r);
  return r;
}

// Each case breaks one thing and names a fragment of the reason it expects. The numeric cases
// mostly stand one step outside the accepted range, which places the limits: 3 to 16 rows and
// columns, clock 0 to 60, bomb counter 0 to 9.
TEST(SessionXmlTest, BadSessionsYieldNoneWithTheReason) {
  const std::string row = "<Row>-1,-1,-1</Row>";
  struct Case {
    const char* what;
    std::string xml;
    // A fragment of the expected error text. Rewording the reader's messages means changing these
    // as well.
    const char* logged;
  } cases[] = {
      {"malformed", "<Session><ModeName>BLAST</Session>", "malformed XML"},
      {"empty text", "", "malformed XML"},
      {"document type", With([](Raw& r) { r.prolog = "<!DOCTYPE Session>"; }).Xml(),
       "document type"},
      {"external entity", With([](Raw& r) {
                            r.prolog =
                                "<!DOCTYPE Session [<!ENTITY s SYSTEM \"file:///etc/passwd\">]>";
                            // The score refers to the entity declared above, but the expected
                            // reason is the document type: the session is refused for the
                            // declaration itself, not for what the score would become.
                            r.score = "&s;";
                          }).Xml(),
       "document type"},
      {"over the size limit", std::string(300 << 10, ' ') + Raw{}.Xml(), "over the limit"},
      {"mode missing", With([](Raw& r) { r.mode.reset(); }).Xml(), "\"ModeName\" is missing"},
      {"mode in lower case", With([](Raw& r) { r.mode = "blast"; }).Xml(), "not a mode name"},
      {"mode as a number", With([](Raw& r) { r.mode = "3"; }).Xml(), "not a mode name"},
      {"mode with spaces", With([](Raw& r) { r.mode = " BLAST"; }).Xml(), "not a mode name"},
      {"board missing", With([](Raw& r) { r.rows.reset(); }).Xml(), "\"BlockData\" is missing"},
      {"no rows", With([](Raw& r) { r.rows = ""; }).Xml(), "0 rows"},
      {"too few rows",
       With([](Raw& r) { r.rows = "<Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>"; }).Xml(), "2 rows"},
      {"too many rows",
       [&] {
         Raw r;
         r.rows = "";
         // Seventeen rows, one more than the limit of 16.
         for (int i = 0; i < 17; ++i) *r.rows += row;
         // Without the bomb, the number of rows is the one thing left to object to.
         r.bombs.reset();
         return r.Xml();
       }(),
       "more than 16 rows"},
      {"rows of unequal length", With([](Raw& r) {
                                   // The reason counts rows from 0, so the short second row is
                                   // reported as row 1.
                                   r.rows =
                                       "<Row>-1,-1,-1</Row><Row>-1,-1</Row><Row>-1,-1,-1</Row>";
                                 }).Xml(),
       "row 1 has 2 cells"},
      {"too few columns",
       With([](Raw& r) { r.rows = "<Row>-1,-1</Row><Row>-1,-1</Row><Row>-1,-1</Row>"; }).Xml(),
       "2 columns"},
      {"too many columns", With([](Raw& r) {
                             std::string wide = "<Row>-1";
                             // One cell before the loop and sixteen in it make 17 entries, one
                             // over the limit.
                             for (int i = 0; i < 16; ++i) wide += ",-1";
                             wide += "</Row>";
                             r.rows = wide + wide + wide;
                           }).Xml(),
       "too many entries"},
      {"cell not a number", With([](Raw& r) {
                              r.rows = "<Row>-1,x,-1</Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>";
                            }).Xml(),
       "not a number"},
      {"empty cell entry", With([](Raw& r) {
                             // Two commas in a row enclose an empty entry. It is refused instead
                             // of skipped, since skipping it would shift the cells after it.
                             r.rows = "<Row>-1,,-1</Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>";
                           }).Xml(),
       "not a number"},
      {"empty row",
       With([](Raw& r) { r.rows = "<Row></Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>"; }).Xml(),
       "not a number"},
      {"cell below -1", With([](Raw& r) {
                          // -1 is the lowest value a cell may hold. On the board a bad id refuses
                          // the session, while in the offered shapes it costs only that one shape.
                          r.rows = "<Row>-1,-2,-1</Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>";
                        }).Xml(),
       "no shape of BLAST"},
      {"cell above the largest id",
       With([](Raw& r) {
         // Read is called without a catalogue here, so the id fails against the general upper
         // limit, not against a list of known shapes.
         r.rows = "<Row>-1,1000,-1</Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>";
       }).Xml(),
       "no shape of BLAST"},
      {"shapes missing", With([](Raw& r) { r.shapes.reset(); }).Xml(), "\"ShapeInfo\" is missing"},
      {"score missing", With([](Raw& r) { r.score.reset(); }).Xml(), "\"Score\" is missing"},
      {"score negative", With([](Raw& r) { r.score = "-10"; }).Xml(), "Score is negative"},
      {"rescues missing", With([](Raw& r) { r.rescues.reset(); }).Xml(), "\"TotalRescueDone\""},
      {"rescues negative", With([](Raw& r) { r.rescues = "-1"; }).Xml(), "negative"},
      {"free rescues missing", With([](Raw& r) { r.free_rescues.reset(); }).Xml(),
       "\"TotalFreeRescueDone\""},
      {"moves missing", With([](Raw& r) { r.moves.reset(); }).Xml(), "\"MovesCount\""},
      {"moves negative", With([](Raw& r) { r.moves = "-4"; }).Xml(), "MovesCount is negative"},
      {"clock missing in TIMED", With([](Raw& r) {
                                   // Only a mode with a clock requires the element; the same
                                   // omission in BLAST is tolerated.
                                   r.mode = "TIMED";
                                   r.time.reset();
                                 }).Xml(),
       "\"RemainingTime\" is missing"},
      {"clock over the maximum", With([](Raw& r) {
                                   r.mode = "CHALLENGE";
                                   // The default maximum is 60, so 61 is the first value refused.
                                   // It is not cut down to 60.
                                   r.time = "61";
                                 }).Xml(),
       "RemainingTime 61"},
      {"clock negative", With([](Raw& r) {
                           r.mode = "TIMED";
                           // This is a proper number out of range, so it refuses the session; text
                           // that is no number falls back to 60 with a warning.
                           r.time = "-1";
                         }).Xml(),
       "RemainingTime -1"},
      {"bomb below the board",
       With([](Raw& r) { r.bombs = "<Bomb rowID=\"3\" columnID=\"0\" bombCounter=\"5\"/>"; }).Xml(),
       "lies off the 3 x 3 board"},
      {"bomb left of the board", With([](Raw& r) {
                                   // Row 0 is valid, so the column alone puts this bomb off the
                                   // board.
                                   r.bombs =
                                       "<Bomb rowID=\"0\" columnID=\"-1\" bombCounter=\"5\"/>";
                                 }).Xml(),
       "lies off"},
      {"bomb counter too high", With([](Raw& r) {
                                  // 9 is the highest counter the default limits allow.
                                  r.bombs = "<Bomb rowID=\"0\" columnID=\"0\" bombCounter=\"10\"/>";
                                }).Xml(),
       "counter 10"},
      {"bomb counter negative", With([](Raw& r) {
                                  r.bombs = "<Bomb rowID=\"0\" columnID=\"0\" bombCounter=\"-1\"/>";
                                }).Xml(),
       "counter -1"},
      {"bomb attribute missing",
       With([](Raw& r) { r.bombs = "<Bomb rowID=\"0\" columnID=\"0\"/>"; }).Xml(), "lacks"},
      {"bomb attribute not a number",
       With([](Raw& r) { r.bombs = "<Bomb rowID=\"a\" columnID=\"0\" bombCounter=\"1\"/>"; }).Xml(),
       "lacks"},
      {"two bombs on one cell", With([](Raw& r) {
                                  // Either bomb would be accepted alone. The clash is about the
                                  // cell, so their different counters do not matter, and the
                                  // default clock of 30 is valid for CHALLENGE.
                                  r.mode = "CHALLENGE";
                                  r.bombs =
                                      "<Bomb rowID=\"1\" columnID=\"1\" bombCounter=\"1\"/>"
                                      "<Bomb rowID=\"1\" columnID=\"1\" bombCounter=\"2\"/>";
                                }).Xml(),
       "shares row 1, column 1"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(SessionXml::Read(c.xml)) << c.what;
    // Exactly one error per bad session means that the reader stops at the first problem and does
    // not report it again further out.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.what << ": " << c.xml;
    EXPECT_TRUE(log.Contains("no session is restored", LogLevel::Error)) << c.what;
  }
}

// A bad offered shape costs only that shape: its container reads as empty (the refill gives
// it a new one), with a warning; the board, the bombs, the counters and the clock stand.
TEST(SessionXmlTest, ABadOfferedShapeRestoresNoShapeForItsContainerAndKeepsTheRest) {
  struct Case {
    const char* what;
    const char* shapes;
    // Holds one entry per container, three by default, whatever the length of the stored list:
    // "1,2" is filled up to 1, 2, -1 and "1,2,3,4" is cut to 1, 2, 3.
    std::vector<int> read;
    const char* warned;
  } cases[] = {
      {"an id of no shape", "12,25,7", {12, -1, 7}, "ShapeInfo entry 1 holds 25"},
      {"not a number", "12,x,7", {12, -1, 7}, "ShapeInfo entry 1 \"x\" is not a number"},
      {"an empty entry", "12,,7", {12, -1, 7}, "not a number"},
      {"below -1", "1,-7,3", {1, -1, 3}, "holds -7"},
      {"too few", "1,2", {1, 2, -1}, "2 entries for 3 containers"},
      {"too many", "1,2,3,4", {1, 2, 3}, "4 entries for 3 containers"},
      {"empty", "", {-1, -1, -1}, "not a number"},
  };
  SessionLimits limits;
  // Makes 25 the first id without a shape, while the ids 0 and 3 on the default board stay valid.
  limits.max_shape_id = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Raw raw;
    raw.shapes = c.shapes;
    LogCapture log;
    std::optional<SessionData> s = SessionXml::Read(raw.Xml(), limits);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->shapeInfo, c.read);
    // The board is compared in full, since a bad offered shape must not disturb a cell.
    EXPECT_EQ(s->blockGridInfo,
              (std::vector<std::vector<int>>{{-1, -1, -1}, {0, -1, 3}, {-1, -1, -1}}));
    EXPECT_EQ(s->score, 10);
    EXPECT_EQ(s->movesCount, 4);
    EXPECT_EQ(s->placedBombInfo.size(), 1u);
    // The session is restored, so the complaint has to stay a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(c.warned, LogLevel::Warning)) << log.lines().size();
  }
}

// Texts of a stored session that the reader's lines quote are bounded, however long.
TEST(SessionXmlTest, LogLinesQuoteABoundedPrefixOfTheStoredText) {
  // These 100,000 characters pass the size limit, whereas the 307,200 spaces of the bad session
  // case do not, so the reader gets as far as quoting the value.
  const std::string huge(100000, 'Z');  // within the size limit of a session
  Raw mode, score, shape;
  mode.mode = huge;
  score.score = huge;
  shape.shapes = "1," + huge + ",3";
  // Covers three separate messages: the mode refuses the session with an error, while score and
  // offered shape each give a warning and a fallback.
  for (const Raw* raw : {&mode, &score, &shape}) {
    LogCapture log;
    // The result is dropped on purpose, as some of these texts restore a session and some do not.
    SessionXml::Read(raw->Xml());
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
      EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 80);
      // The opening quote followed by the first letters shows that the value is quoted from its
      // start, not just left out to keep the line short.
      EXPECT_NE(line.text.find("\"ZZZZ"), std::string::npos) << line.text.substr(0, 80);
    }
  }
}

TEST(SessionXmlTest, LimitsNameTheKnownShapesAndTheMode) {
  std::optional<ShapeCatalog> catalog = LoadShapeCatalog();
  ASSERT_TRUE(catalog);
  // The catalogue makes the check depend on the mode: an id must be in the list that the session's
  // mode draws from.
  SessionLimits limits = LimitsForCatalog(*catalog);
  // Shape 27 belongs to the second list only.
  Raw advance;
  advance.mode = "ADVANCE";
  advance.shapes = "27,-1,-1";
  Raw blast;
  blast.shapes = "27,-1,-1";
  Raw blast_board;
  blast_board.rows = "<Row>27,-1,-1</Row><Row>-1,-1,-1</Row><Row>-1,-1,-1</Row>";
  LogCapture log;
  EXPECT_EQ(SessionXml::Read(advance.Xml(), limits)->shapeInfo, (std::vector<int>{27, -1, -1}));
  // Offered, a shape of the other list is dropped; on the board it refuses the session.
  EXPECT_EQ(SessionXml::Read(blast.Xml(), limits)->shapeInfo, (std::vector<int>{-1, -1, -1}));
  // Same wording as the refusal below, so the level is what tells the dropped shape from the
  // refused session.
  EXPECT_TRUE(log.Contains("27, which is no shape of BLAST", LogLevel::Warning));
  EXPECT_FALSE(SessionXml::Read(blast_board.Xml(), limits));
  EXPECT_TRUE(log.Contains("27, which is no shape of BLAST", LogLevel::Error));
  // Without the catalogue any id up to the limit.
  EXPECT_EQ(SessionXml::Read(blast.Xml())->shapeInfo, (std::vector<int>{27, -1, -1}));

  // The key in the expected message comes from the mode asked for, and BLAST is the mode found in
  // the text.
  limits.expected_mode = M::TIMED;
  // Clearing first keeps the messages of the reads above from satisfying the next check.
  log.Clear();
  EXPECT_FALSE(SessionXml::Read(Raw{}.Xml(), limits));
  EXPECT_TRUE(log.Contains("GameProgressTIMED: the session is for mode BLAST", LogLevel::Error));

  SessionLimits tight;
  // Both limits are tightened at once: two containers make "-1,-1" a complete list, and a highest
  // counter of 4 makes the default bomb's 5 too high.
  tight.containers = 2;
  tight.max_bomb_counter = 4;
  log.Clear();
  Raw two;
  two.shapes = "-1,-1";
  EXPECT_FALSE(SessionXml::Read(two.Xml(), tight));  // bomb counter 5
  // With the bomb gone the same session reads, so the counter was its only obstacle.
  two.bombs.reset();
  EXPECT_TRUE(SessionXml::Read(two.Xml(), tight));
}

// The keys are spelled out in full and not put together from ModeName, so renaming a mode fails
// here instead of quietly changing its key.
TEST(SessionKeyTest, IsGameProgressAndTheModeName) {
  EXPECT_EQ(SessionKey(M::CLASSIC), "GameProgressCLASSIC");
  EXPECT_EQ(SessionKey(M::TIMED), "GameProgressTIMED");
  EXPECT_EQ(SessionKey(M::BLAST), "GameProgressBLAST");
  EXPECT_EQ(SessionKey(M::ADVANCE), "GameProgressADVANCE");
  EXPECT_EQ(SessionKey(M::CHALLENGE), "GameProgressCHALLENGE");
  // ParseModeName has to undo ModeName for every mode, since the name is what a stored session
  // carries.
  for (M mode : kAllModes) EXPECT_EQ(ParseModeName(ModeName(mode)), mode);
}

}  // namespace
}  // namespace blockpuzzle
