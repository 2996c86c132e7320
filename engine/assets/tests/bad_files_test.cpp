// Every way an outside file can be bad, each with the one error it logs: the
// file's path and, for a value, where in the document it sits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/file.h"
#include "engine/assets/json.h"
#include "engine/assets/xml.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Gives each test a temporary folder of its own and removes it with its contents afterwards.
class BadFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "assets-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so the pattern must be writable and dir_
    // can be taken from it only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure through it instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    // Binary mode writes the bytes unchanged, so file sizes match the limits under test. The
    // temporary stream closes at the end of this statement, before anything reads the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string dir_;
};

// What a reader made of the file: whether it gave a usable value.
using Reader = std::function<bool(const std::string& path)>;

// Reads one int member of a named section. An absent section can still be asked for a key, which
// is how the missing-section case gets the full "app.count" in its message.
bool ReadInt(const std::string& path, const char* section, const char* key) {
  auto doc = ReadJsonFile(path, 1024);
  if (!doc) return false;
  // Without a fallback argument, Get logs an absent member as an error; the form with a fallback
  // stays quiet about it.
  return doc->root()[section].Get<int>(key).has_value();
}

// The file read: written with `text`; "-" for a path where no file is; "/" for a folder.
struct Case {
  const char* name;
  const char* file;
  std::string text;
  Reader read;
  std::string logged;  // after the path: the reason, and where the value sits
};

TEST_F(BadFiles, EachIsOneLoggedErrorNamingThePathAndTheKey) {
  // The inputs are sized against the limits: 65 spaces plus "{}" make 67 bytes for a cap of 64,
  // and 100 nested lists pass the 64 levels allowed. In the malformed JSON, the brace after the
  // trailing comma is character 21, the column the message names. 4294967296 is 2 to the power 32,
  // too large for a 32-bit int.
  const Case cases[] = {
      {"missing file", "-", "", [](auto& p) { return ReadFile(p, 100).ok(); }, ": does not exist"},
      {"oversized file", "big.json", std::string(65, ' ') + "{}",
       [](auto& p) { return ReadJsonFile(p, 64).has_value(); },
       ": is larger than the limit of 64 bytes"},
      {"a folder", "/", "", [](auto& p) { return ReadFile(p, 100).ok(); }, ": is not a file"},
      {"malformed JSON", "bad.json", R"({"app": {"count": 3,}})",
       [](auto& p) { return ReadJsonFile(p, 1024).has_value(); },
       ": is not valid JSON (parse error at line 1, column 21: syntax error"},
      {"JSON nested too deep", "deep.json", std::string(100, '[') + std::string(100, ']'),
       [](auto& p) { return ReadJsonFile(p, 1024).has_value(); },
       ": is not valid JSON (nested deeper than 64 levels)"},
      {"wrong type at a path", "type.json", R"({"app": {"count": "seven"}})",
       [](auto& p) { return ReadInt(p, "app", "count"); },
       R"(: "app.count" is not a whole number)"},
      {"missing field", "field.json", R"({"app": {}})",
       [](auto& p) { return ReadInt(p, "app", "count"); }, R"(: "app.count" is missing)"},
      {"missing section", "section.json", R"({})",
       [](auto& p) { return ReadInt(p, "app", "count"); }, R"(: "app.count" is missing)"},
      {"number out of range", "range.json", R"({"app": {"count": 4294967296}})",
       [](auto& p) { return ReadInt(p, "app", "count"); }, R"(: "app.count" is out of range)"},
      {"wrong type in a list", "list.json", R"({"levels": [{"no": 1}, {"no": true}]})",
       [](auto& p) {
         auto doc = ReadJsonFile(p, 1024);
         bool all = true;
         // &= does not short-circuit, so both elements are read. Only the second one fails, and
         // its index appears in the logged path as [1].
         for (JsonValue level : doc->root()["levels"].items())
           all &= level.Get<int>("no").has_value();
         return all;
       },
       R"(: "levels[1].no" is not a whole number)"},
      {"not a list", "notlist.json", R"({"levels": {"no": 1}})",
       [](auto& p) { return ReadJsonFile(p, 1024)->root()["levels"].ExpectArray(); },
       R"(: "levels" is not a list)"},
      {"malformed XML", "bad.xml", "<Resources><string name=\"a\"></Resources>",
       [](auto& p) { return ReadXmlFile(p, 1024).has_value(); }, ": malformed XML at offset"},
      {"XML with a document type", "dtd.xml",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
       [](auto& p) { return ReadXmlFile(p, 1024).has_value(); },
       ": document type declarations are not accepted"},
      {"oversized XML", "big.xml", "<r>" + std::string(2000, 'x') + "</r>",
       [](auto& p) { return ReadXmlFile(p, 1024).has_value(); },
       ": is larger than the limit of 1024 bytes"},
      {"two top elements", "two.xml", "<a/><b/>",
       [](auto& p) { return ReadXmlFile(p, 1024).has_value(); }, ": more than one top element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.file;
    std::string path = file == "-"   ? dir_ + "/absent.json"
                       : file == "/" ? dir_
                                     : Write(file, c.text);
    // Made anew for each case, so the count below covers this one read.
    LogCapture log;
    EXPECT_FALSE(c.read(path));
    // A wrong count ends the test here, so back() below is not called on an empty list.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // rfind from position 0 can match only at the start, which makes this a starts-with check.
    // Text after the prefix, such as further parser detail, may vary.
    EXPECT_EQ(log.lines().back().text.rfind(path + c.logged, 0), 0u) << log.lines().back().text;
  }
}

// One LogCapture spans all the quiet reads, and the last line checks that none of them logged. The
// text arrives through the result's message, the error string or the document's own list.
TEST_F(BadFiles, QuietReadsReportTheMessageWithoutLogging) {
  std::string path = dir_ + "/absent.json";
  LogCapture log;
  FileText f = ReadFile(path, 10, OnFileError::Quiet);
  EXPECT_EQ(f.error, FileError::Missing);
  EXPECT_EQ(f.message, path + ": does not exist");

  std::string error;
  JsonOptions quiet;
  quiet.quiet = true;
  EXPECT_FALSE(ReadJsonFile(Write("m.json", "{"), 100, quiet, &error));
  EXPECT_NE(error.find("m.json: is not valid JSON"), std::string::npos) << error;

  auto doc = JsonDocument::Parse(R"({"a": "x"})", "quiet.json", quiet);
  ASSERT_TRUE(doc);
  // The wrong type gives the fallback 7 and still counts as an error on the document; quiet stops
  // only the logging.
  EXPECT_EQ(doc->root().Get<int>("a", 7), 7);
  EXPECT_EQ(doc->errors(), 1);
  ASSERT_EQ(doc->messages().size(), 1u);
  EXPECT_EQ(doc->messages()[0], R"(quiet.json: "a" is not a whole number)");
  EXPECT_EQ(log.lines().size(), 0u);
}

// The limit is inclusive: 4096 bytes pass a cap of 4096 and fail one of 4095, and an empty file
// passes a cap of 0.
TEST_F(BadFiles, AFileAtTheCapIsReadWhole) {
  std::string text(4096, 'a');
  std::string path = Write("exact.txt", text);
  FileText f = ReadFile(path, text.size());
  ASSERT_TRUE(f) << f.message;
  EXPECT_EQ(f.text, text);
  EXPECT_EQ(ReadFile(path, text.size() - 1).error, FileError::TooLarge);
  EXPECT_TRUE(ReadFile(Write("empty.txt", ""), 0));
}

}  // namespace
}  // namespace engine
