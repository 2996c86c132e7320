#include "games/blockpuzzle/data/string_table.h"

#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/content.h"

namespace blockpuzzle {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(StringTableTest, FirstEntryOfATagWinsAtAnyDepth) {
  std::optional<StringTable> table = StringTable::Parse(R"(<?xml version="1.0"?>
<Resources>
  <group>
    <deeper><string name="txt-play" text="Play"/></deeper>
  </group>
  <string name="txt-play" text="Second"/>
  <string name="txt-quit" text="Quit &amp; leave &#233;"/>
  <string name="txt-nested" text="Outer"><string name="txt-inner" text="Inner"/></string>
  <string name="txt-empty" text=""/>
</Resources>)",
                                                        "strings-test");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Text("txt-play"), "Play");
  EXPECT_EQ(table->Text("txt-quit"), "Quit & leave \xC3\xA9");
  EXPECT_EQ(table->Text("txt-inner"), "Inner");
  ASSERT_NE(table->Find("txt-empty"), nullptr);
  EXPECT_EQ(*table->Find("txt-empty"), "");
  EXPECT_EQ(table->Find("txt-missing"), nullptr);
  EXPECT_EQ(table->Text("txt-missing"), "");
  EXPECT_EQ(table->source(), "strings-test");
  EXPECT_EQ(table->size(), 5u);
}

TEST(StringTableTest, EntryWithoutBothAttributesIsSkippedAndLogged) {
  LogCapture log;
  std::optional<StringTable> table = StringTable::Parse(
      R"(<Resources><string name="a"/><string text="x"/><string name="b" text="B"/></Resources>)",
      "strings-xx");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 1u);
  EXPECT_EQ(table->Text("b"), "B");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("strings-xx", LogLevel::Error));
}

TEST(StringTableTest, BadTablesAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string xml;
    const char* logged;
  } cases[] = {
      {"malformed", "<Resources><string name=\"a\" text=\"b\"></Resources>", "malformed XML"},
      {"not XML", "just some text", "malformed XML"},
      {"empty", "", "malformed XML"},
      {"other top element", "<Strings><string name=\"a\" text=\"b\"/></Strings>", "\"Strings\""},
      {"document type",
       "<!DOCTYPE Resources><Resources><string name=\"a\" text=\"b\"/></Resources>",
       "document type"},
      {"external entity",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<Resources><string name=\"a\" text=\"&x;\"/></Resources>",
       "document type"},
      {"entity expansion",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
       "<Resources><string name=\"a\" text=\"&b;&b;&b;\"/></Resources>",
       "document type"},
      {"over the size limit",
       "<Resources><string name=\"a\" text=\"" + std::string(kMaxStringTableBytes, 'x') +
           "\"/></Resources>",
       "over the limit"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(StringTable::Parse(c.xml, "strings-de")) << c.what;
    EXPECT_TRUE(log.Contains("strings-de", LogLevel::Error)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.what;
  }
}

TEST(StringTableTest, UndeclaredEntitiesStayLiteral) {
  std::optional<StringTable> table =
      StringTable::Parse(R"(<Resources><string name="a" text="&unknown;"/></Resources>)", "t");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Text("a"), "&unknown;");
}

TEST(StringTableAssetTest, OnlyOfferedCodesNameATable) {
  struct Case {
    const char* code;
    std::optional<std::string> asset;
  } cases[] = {
      {"en", "strings-en"},         {"EN", "strings-en"},
      {"Fr", "strings-fr"},         {"de", "strings-de"},
      {"ES", "strings-es"},         {"it", "strings-it"},
      {"PT", "strings-pt"},         {"SV", std::nullopt},
      {"", std::nullopt},           {"en ", std::nullopt},
      {"../en", std::nullopt},      {"../../../etc/passwd", std::nullopt},
      {"en/../../x", std::nullopt}, {"strings-en", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StringTableAsset(c.code), c.asset) << c.code;
  EXPECT_EQ(StringTableContentPath("strings-fr"), "strings/strings-fr.xml");
  EXPECT_EQ(StringTableContentPath("strings-../x"), std::nullopt);
  EXPECT_EQ(StringTableContentPath("strings-sv"), std::nullopt);
}

TEST(SystemLanguageCodeTest, FirstContainedNameGivesTheCode) {
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {
      {"English", "EN"},
      {"French", "FR"},
      {"German", "DE"},
      {"Italian", "IT"},
      {"Japanese", "JA"},
      {"Korean", "KO"},
      {"Portuguese", "PT"},
      {"Russian", "RU"},
      {"Spanish", "ES"},
      {"Swedish", "SV"},
      {"Turkish", "TR"},
      {"Chinese", "EN"},
      {"", "EN"},
      {"Brazilian Portuguese", "PT"},
      {"Swiss German", "DE"},
      {"english", "EN"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemLanguageCode(c.name), c.code) << c.name;
}

// A reader over a fixed set of files that records what it was asked for.
struct FakeFiles {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
  TextReader Reader() {
    return [this](std::string_view path) -> std::optional<std::string> {
      asked.emplace_back(path);
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

std::string Table(const char* play) {
  return std::string("<Resources><string name=\"txt-play\" text=\"") + play + "\"/></Resources>";
}

TEST(LoadStringTableTest, FallsBackToEnglish) {
  struct Case {
    const char* what;
    const char* code;
    std::map<std::string, std::string> files;
    const char* play;  // the text the loaded table gives
    LogLevel level;    // the most severe line logged
    int lines;         // log lines at that level
  } cases[] = {
      {"offered and present",
       "FR",
       {{"strings/strings-fr.xml", Table("Jouer")}, {"strings/strings-en.xml", Table("Play")}},
       "Jouer",
       LogLevel::Debug,
       0},
      {"code without a table",
       "SV",
       {{"strings/strings-en.xml", Table("Play")}},
       "Play",
       LogLevel::Warning,
       1},
      {"table missing",
       "de",
       {{"strings/strings-en.xml", Table("Play")}},
       "Play",
       LogLevel::Error,
       1},
      {"table malformed",
       "de",
       {{"strings/strings-de.xml", "<Resources>"}, {"strings/strings-en.xml", Table("Play")}},
       "Play",
       LogLevel::Error,
       2},
      {"english missing too", "de", {}, "", LogLevel::Error, 2},
      {"english itself missing", "en", {}, "", LogLevel::Error, 1},
  };
  for (const Case& c : cases) {
    FakeFiles files{c.files, {}};
    LogCapture log;
    StringTable table = LoadStringTable(c.code, files.Reader());
    EXPECT_EQ(table.Text("txt-play"), c.play) << c.what;
    if (c.level == LogLevel::Debug) {
      EXPECT_TRUE(log.lines().empty()) << c.what;
    } else {
      EXPECT_EQ(log.Count(c.level), c.lines) << c.what;
      EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), c.lines) << c.what;
    }
  }
}

TEST(LoadStringTableTest, StoredCodeNeverReachesTheReader) {
  FakeFiles files{{{"strings/strings-en.xml", Table("Play")}}, {}};
  LogCapture log;
  for (const char* code : {"../../../../etc/passwd", "/etc/passwd", "en/../../secret", "x\n"}) {
    StringTable table = LoadStringTable(code, files.Reader());
    EXPECT_EQ(table.Text("txt-play"), "Play") << code;
  }
  for (const std::string& path : files.asked) EXPECT_EQ(path, "strings/strings-en.xml");
}

TEST(ShippedStringsTest, TagListHasNoRepeats) {
  std::set<std::string_view> tags(StringTags().begin(), StringTags().end());
  EXPECT_EQ(tags.size(), StringTags().size());
  for (std::string_view tag : {"txt-out-moves", "txt-bomb-blast", "txt-time-over"}) {
    EXPECT_TRUE(tags.count(tag)) << tag;
  }
}

TEST(ShippedStringsTest, EveryOfferedLanguageHasEveryTagAndNothingElse) {
  ASSERT_GE(LanguageList().size(), 5u);
  std::set<std::string> texts_of_play;
  for (const Langauge& language : LanguageList()) {
    SCOPED_TRACE(std::string(language.LangaugeCode));
    std::optional<std::string> asset = StringTableAsset(language.LangaugeCode);
    ASSERT_TRUE(asset);
    std::optional<std::string> path = StringTableContentPath(*asset);
    ASSERT_TRUE(path);
    std::optional<std::string> text = ReadContentFile(*path, kMaxStringTableBytes);
    ASSERT_TRUE(text);
    LogCapture log;
    std::optional<StringTable> table = StringTable::Parse(*text, *asset);
    ASSERT_TRUE(table);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (std::string_view tag : StringTags()) {
      const std::string* entry = table->Find(tag);
      ASSERT_NE(entry, nullptr) << tag;
      EXPECT_FALSE(entry->empty()) << tag;
    }
    EXPECT_EQ(table->size(), StringTags().size()) << "a table has tags the game does not use";
    texts_of_play.insert(table->Text("txt-play"));
  }
  // Each table is its own language, not a copy of another.
  EXPECT_EQ(texts_of_play.size(), LanguageList().size());
}

TEST(ShippedStringsTest, LoadsThroughTheContentReader) {
  LogCapture log;
  StringTable table = LoadStringTable("IT", ContentReader());
  EXPECT_EQ(table.source(), "strings-it");
  EXPECT_EQ(table.Text("txt-play"), "Gioca");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace blockpuzzle
