/*
 * Tests the level reader from text, from disk and through CheckLevel directly. Most tests build a
 * file text with File(), read it under a set of rules while a LogCapture records the log, and then
 * compare the result record with the captured lines. The bad-input tests are tables of cases, each
 * naming a fragment that the error message must contain. LevelFileTest adds real files in the test
 * temp directory and removes them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "games/sorting/kit/levels/level_reader.h"

namespace sortlevels {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Three colours of four in four tubes, the last one empty.
constexpr const char* kGoodLevel1 =
    R"({"no": 1, "map": [{"values": [2, 0, 1, 1]}, {"values": [0, 2, 1, 0]},)"
    R"( {"values": [2, 1, 0, 2]}, {"values": []}]})";
// Two colours over three tubes, two of them half full: each id appears 1 + 2 + 1 = 4 times, which
// is what the rules ask for.
constexpr const char* kGoodLevel2 =
    R"({"no": 2, "map": [{"values": [0, 1]}, {"values": [1, 0, 1, 0]}, {"values": [1, 0]}]})";

// Pastes the level texts into the file wrapper unchecked, so a test can also pass an entry that is
// not a valid level.
std::string File(const std::vector<std::string>& levels) {
  std::string s = R"({"levels": [)";
  for (size_t i = 0; i < levels.size(); ++i) s += (i ? ", " : "") + levels[i];
  return s + "]}";
}

TEST(LevelReader, ReadsValidFileIntoRecords) {
  LogCapture log;
  LevelReadResult r = ReadLevelText(File({kGoodLevel1, kGoodLevel2}), "Easy.json", kBallSortRules);
  EXPECT_TRUE(r.readable);
  EXPECT_EQ(r.errors, 0);
  // The error count in the result and the number of logged errors are checked separately, as
  // callers may rely on either one.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(r.group.levels.size(), 2u);
  const Level& l1 = r.group.levels[0];
  EXPECT_EQ(l1.no, 1);
  ASSERT_EQ(l1.map.size(), 4u);
  EXPECT_EQ(l1.map[0].values, (std::vector<int>{2, 0, 1, 1}));
  EXPECT_EQ(l1.map[2].values, (std::vector<int>{2, 1, 0, 2}));
  EXPECT_TRUE(l1.map[3].values.empty());
  EXPECT_EQ(r.group.levels[1].no, 2);
  EXPECT_EQ(r.group.levels[1].map.size(), 3u);
}

TEST(LevelReader, IgnoresUnknownMembersAndReadsMissingOnesAsEmpty) {
  LogCapture log;
  // Unknown members at every depth; the third tube has no "values" (an empty tube).
  std::string text =
      R"({"version": 7, "levels": [{"no": 1, "hint": "x", "map": [)"
      R"({"values": [0, 0, 1, 1], "cap": 4}, {"values": [1, 1, 0, 0]}, {}]}], "extra": {"a": []}})";
  // Ids 0 and 1 both appear 2 + 2 = 4 times, so the level is playable and nothing but the unknown
  // and missing members is under test.
  LevelReadResult r = ReadLevelText(text, "Normal.json", kColorSortRules);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(r.group.levels.size(), 1u);
  ASSERT_EQ(r.group.levels[0].map.size(), 3u);
  EXPECT_TRUE(r.group.levels[0].map[2].values.empty());
}

TEST(LevelReader, LevelsMissingGivesEmptyModeWithError) {
  LogCapture log;
  LevelReadResult r = ReadLevelText(R"({"other": 1})", "Hard.json", kBallSortRules);
  // The text is a JSON object, so it stays readable even though there are no levels to serve.
  EXPECT_TRUE(r.readable);
  EXPECT_TRUE(r.group.levels.empty());
  EXPECT_TRUE(log.Contains("Hard.json", LogLevel::Error));
}

// Files that cannot be read at all: the mode is left empty, one error names the file.
struct BadFileCase {
  const char* name;
  std::string text;
  // A fragment that the logged error must contain, so that a case cannot pass by failing for a
  // different reason.
  const char* reason;
};

TEST(LevelReader, UnreadableTextLeavesModeEmpty) {
  const std::string good = File({kGoodLevel1});
  // The last two cases are built to reach one particular check. The nested text is 200000 bytes,
  // below the 4 MiB limit, so it gets past the size check to the nesting check. The oversized text
  // is well-formed JSON, so its size is the sole reason to refuse it.
  const std::vector<BadFileCase> cases = {
      {"empty", "", "not valid JSON"},
      {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
      {"garbage", "\x01\xff{levels", "not valid JSON"},
      {"trailing garbage", good + " x", "not valid JSON"},
      {"array at top", "[1, 2, 3]", "not a JSON object"},
      {"number at top", "42", "not a JSON object"},
      {"levels not an array", R"({"levels": {"no": 1}})", "not an array"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nests deeper"},
      {"oversized", R"({"levels": [], "pad": ")" + std::string(kMaxLevelFileBytes, ' ') + "\"}",
       "limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    LevelReadResult r = ReadLevelText(c.text, "Bad.json", kBallSortRules);
    EXPECT_TRUE(r.group.levels.empty());
    EXPECT_GE(r.errors, 1);
    // Exactly one line: a whole-file failure must not be reported twice. It is an ASSERT because
    // the checks below read the last line, which has to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines().back().text.find("Bad.json"), std::string::npos)
        << log.lines().back().text;
    EXPECT_NE(log.lines().back().text.find(c.reason), std::string::npos) << log.lines().back().text;
  }
}

// One bad level among good ones: it is skipped, the error names the file and
// its position, and the good levels are kept and numbered by position.
struct BadLevelCase {
  const char* name;
  std::string level;
  // Must appear in the same log line as the file name and the position.
  const char* reason;
};

TEST(LevelReader, ALongValueInTheFileIsLoggedAsABoundedPrefix) {
  // One MiB stays under the file limit, so the text is parsed and it is the value itself that gets
  // rejected.
  const std::string huge(1 << 20, 'v');
  LogCapture log;
  ReadLevelText(File({kGoodLevel1, R"({"no": 2, "map": [{"values": [")" + huge + R"("]}]})"}),
                "Easy.json", kBallSortRules);
  ASSERT_TRUE(log.Contains("not a whole number", LogLevel::Error));
  // Covers every captured line, so the summary about skipped levels is held to the same bound.
  for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 300u);
}

TEST(LevelReader, BadLevelIsSkippedAndOthersKept) {
  // The cases keep the rest of the level valid where the rule allows it. In "over capacity", ids 0
  // and 1 both appear four times and the fault is the five values in tube 1; in "colour short", id
  // 1 is complete and id 0 has three. Id 12 is the first one past the range 0..11.
  const std::vector<BadLevelCase> cases = {
      {"no tubes", R"({"no": 2, "map": []})", "has no tubes"},
      {"map missing", R"({"no": 2})", "has no tubes"},
      {"map not an array", R"({"no": 2, "map": 5})", "not an array"},
      {"level not an object", "[1, 2]", "not a JSON object"},
      {"tube not an object", R"({"no": 2, "map": [[0, 0, 0, 0]]})", "tube 1 is not"},
      {"values not an array", R"({"no": 2, "map": [{"values": "0000"}]})", "not an array"},
      {"negative id",
       R"({"no": 2, "map": [{"values": [0, 0, 0, 0]}, {"values": [-1, -1, -1, -1]}]})",
       "group id -1"},
      {"unknown id", R"({"no": 2, "map": [{"values": [12, 12, 12, 12]}, {"values": []}]})",
       "group id 12"},
      {"fractional id", R"({"no": 2, "map": [{"values": [0.5, 0, 0, 0]}]})", "not a whole number"},
      {"string id", R"({"no": 2, "map": [{"values": ["0", 0, 0, 0]}]})", "not a whole number"},
      {"huge id", R"({"no": 2, "map": [{"values": [99999999999999999999, 0, 0, 0]}]})",
       "not a whole number"},
      {"over capacity", R"({"no": 2, "map": [{"values": [0, 0, 0, 0, 1]}, {"values": [1, 1, 1]}]})",
       "more than the capacity"},
      {"colour short", R"({"no": 2, "map": [{"values": [0, 0, 0]}, {"values": [1, 1, 1, 1]}]})",
       "group id 0 appears 3 times"},
      {"no colour", R"({"no": 2, "map": [{"values": []}, {"values": []}]})", "holds no colour"},
      {"too many tubes",
       R"({"no": 2, "map": [{"values": [0, 0, 0, 0]})" +
           [] {
             // Thirty empty tubes after one full tube make 31, over the limit of 24, while the
             // single colour is complete.
             std::string s;
             for (int i = 0; i < 30; ++i) s += R"(, {"values": []})";
             return s;
           }() +
           "]}",
       "more than 24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The bad entry sits between two good ones, so the test shows both that the earlier level is
    // kept and that the later one moves up.
    LevelReadResult r = ReadLevelText(
        File({kGoodLevel1, c.level, R"({"no": 3, "map": [{"values": [5, 5, 5, 5]}]})"}),
        "Normal.json", kBallSortRules);
    EXPECT_TRUE(r.readable);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.group.levels.size(), 2u);
    EXPECT_EQ(r.group.levels[0].no, 1);
    EXPECT_EQ(r.group.levels[1].no, 2);  // the level from position 3 is served as level 2
    EXPECT_EQ(r.group.levels[1].map[0].values, (std::vector<int>{5, 5, 5, 5}));
    bool found = false;
    // A skipped level produces its own error and a summary line, so the whole log is searched. One
    // single line must carry the file, the position and the reason.
    for (const auto& line : log.lines()) {
      if (line.level == LogLevel::Error && line.text.find("Normal.json") != std::string::npos &&
          line.text.find("position 2") != std::string::npos &&
          line.text.find(c.reason) != std::string::npos) {
        found = true;
      }
    }
    // Prints the first captured line on failure; the empty check is needed because front() on an
    // empty list is undefined.
    EXPECT_TRUE(found) << (log.lines().empty() ? "" : log.lines().front().text);
  }
}

TEST(LevelReader, ColourCountIsAParameter) {
  LogCapture log;
  LevelRules three{3, 4, 24};
  // Group 3 is fine with twelve colours but unknown with three.
  std::string level = R"({"no": 1, "map": [{"values": [3, 3, 3, 3]}, {"values": []}]})";
  // The same text is read under both rule sets, so the different outcome can come from the colour
  // count alone.
  EXPECT_EQ(ReadLevelText(File({level}), "a.json", kBallSortRules).group.levels.size(), 1u);
  EXPECT_TRUE(ReadLevelText(File({level}), "a.json", three).group.levels.empty());
  EXPECT_TRUE(log.Contains("outside 0..2", LogLevel::Error));
}

TEST(LevelReader, NumberDifferingFromPositionIsServedByPosition) {
  // Covers a wrong number, a negative one, a string and no member at all. Each fragment brings its
  // own trailing comma, so the empty one still leaves valid JSON. The missing member reads as 0,
  // which differs from position 2.
  for (const char* no : {R"("no": 7,)", R"("no": -1,)", R"("no": "one",)", ""}) {
    SCOPED_TRACE(no);
    LogCapture log;
    std::string level = std::string("{") + no + R"("map": [{"values": [1, 1, 1, 1]}]})";
    LevelReadResult r = ReadLevelText(File({kGoodLevel1, level}), "Hard.json", kBallSortRules);
    ASSERT_EQ(r.group.levels.size(), 2u);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.group.levels[1].no, 2);
    // One error and no more: nothing is skipped, so the summary line must not appear.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Hard.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains("served as level 2", LogLevel::Error));
  }
}

TEST(LevelReader, CheckLevelAcceptsPlayableLevels) {
  // Ids 0 and 1 appear four times each over two tubes, and the third tube is empty. The inner pair
  // of braces fills a tube's values.
  Level level{1, {{{0, 1, 0, 1}}, {{1, 0, 1, 0}}, {{}}}};
  EXPECT_EQ(CheckLevel(level, kBallSortRules), "");
  EXPECT_EQ(CheckLevel(level, kColorSortRules), "");
  EXPECT_NE(CheckLevel(level, LevelRules{2, 3, 24}), "");  // capacity 3: tube over capacity
}

// Gives tests real files to read. Write records each path it creates, and TearDown, which the
// framework also runs after a failed assertion, deletes them.
class LevelFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) { return ::testing::TempDir() + "/sortlevels_" + name; }
  void Write(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the content is on disk before a
    // test reads it. Binary mode keeps the byte count exact, which the size test needs.
    std::ofstream(path, std::ios::binary) << text;
    written_.push_back(path);
  }
  void TearDown() override {
    for (const auto& p : written_) std::remove(p.c_str());
  }
  std::vector<std::string> written_;
};

TEST_F(LevelFileTest, ReadsFileFromDisk) {
  std::string path = Path("good.json");
  Write(path, File({kGoodLevel1, kGoodLevel2}));
  LevelReadResult r = ReadLevelFile(path, kBallSortRules);
  EXPECT_TRUE(r.readable);
  EXPECT_EQ(r.group.levels.size(), 2u);
}

TEST_F(LevelFileTest, MissingOrOversizedFileGivesEmptyMode) {
  LogCapture log;
  // This path is never written, so the read has to fail at opening.
  std::string missing = Path("missing.json");
  LevelReadResult r = ReadLevelFile(missing, kBallSortRules);
  EXPECT_TRUE(r.group.levels.empty());
  EXPECT_TRUE(log.Contains(missing, LogLevel::Error));
  EXPECT_TRUE(log.Contains("cannot be opened", LogLevel::Error));

  std::string big = Path("big.json");
  // Trailing spaces are allowed in JSON, so the content would be valid and its size is the one
  // thing wrong with it.
  Write(big, File({kGoodLevel1}) + std::string(kMaxLevelFileBytes, ' '));
  // Drops the lines of the first read, so the checks below can match only what the second read
  // logged.
  log.Clear();
  r = ReadLevelFile(big, kBallSortRules);
  EXPECT_TRUE(r.group.levels.empty());
  EXPECT_TRUE(log.Contains(big, LogLevel::Error));
  EXPECT_TRUE(log.Contains("limit", LogLevel::Error));
}

TEST(LevelReader, ModeFileStems) {
  // The values 4 and -1 lie just outside the known modes on either side.
  EXPECT_EQ(ModeFileStem(0), "Easy");
  EXPECT_EQ(ModeFileStem(1), "Normal");
  EXPECT_EQ(ModeFileStem(2), "Hard");
  EXPECT_EQ(ModeFileStem(3), "Expert");
  EXPECT_EQ(ModeFileStem(4), "");
  EXPECT_EQ(ModeFileStem(-1), "");
}

}  // namespace
}  // namespace sortlevels
