// The log: quoting outside data in a bounded prefix, and log files that grow by whole lines
// even when the disk fills up.
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/line_file.h"

namespace engine {
namespace {

// Exercises two parts of the log: the quoting that turns outside text into a short printable
// string, and the line file that appends a line whole or not at all. The disk tests share a
// fixture that gives each test its own temporary folder and lifts the simulated disk limit
// afterwards. They write through the line file or the log, then read the file back and compare its
// exact bytes.
TEST(LogQuote, QuotesABoundedPrintablePrefixAndNamesTheLength) {
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"EN", "\"EN\""},
      {"", "\"\""},
      {"tab\there\n", "\"tab?here?\""},
      {std::string(40, 'a'), "\"" + std::string(40, 'a') + "\""},
      {std::string(41, 'b'), "\"" + std::string(40, 'b') + "...\" (41 bytes)"},
      {"caf\xC3\xA9", "\"caf??\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.text), c.quoted) << c.text;
  // Ten megabytes stay a short line.
  std::string huge(10 << 20, 'x');
  std::string q = Log::Quote(huge);
  // 40 kept bytes, 2 quotes, 3 dots and the 17 characters of " (10485760 bytes)" make 62.
  EXPECT_LT(q.size(), 70u);
  EXPECT_NE(q.find("(10485760 bytes)"), std::string::npos);
  EXPECT_EQ(Log::Quote("abcdef", 3), "\"abc...\" (6 bytes)");
}

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cg-log-XXXXXX").string();
    // mkdtemp replaces the X's in this same buffer, so tmpl holds the real folder name once it
    // succeeds.
    path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FullDisk : public ::testing::Test {
 protected:
  // The limit is static and would carry over into the next test; TearDown runs even when an ASSERT
  // ends the test early.
  void TearDown() override { LineFile::SetDiskRoomForTesting(-1); }
  TempFolder dir;
};

TEST_F(FullDisk, ALineThatDoesNotFitIsLeftOutWholeAndTheNextOneStartsCleanly) {
  LineFile f;
  ASSERT_TRUE(f.Open(dir.file("a.txt")));
  EXPECT_TRUE(f.Append("first"));
  LineFile::SetDiskRoomForTesting(4);  // "seco" fits, the rest does not
  EXPECT_FALSE(f.Append("second"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(Read(dir.file("a.txt")), "first\n");
  LineFile::SetDiskRoomForTesting(0);
  EXPECT_FALSE(f.Append("third"));
  LineFile::SetDiskRoomForTesting(-1);  // room again
  EXPECT_TRUE(f.Append("fourth"));
  EXPECT_EQ(Read(dir.file("a.txt")), "first\nfourth\n");
}

TEST_F(FullDisk, AFileLeftEndingInsideALineGetsItsNewlineBeforeTheNextLine) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Open looks at it.
  std::ofstream(dir.file("b.txt"), std::ios::binary) << "old line\n{\"time\":3.5,\"na";
  LineFile f;
  ASSERT_TRUE(f.Open(dir.file("b.txt")));
  EXPECT_TRUE(f.Append("new"));
  // The repair happens once: this second line follows directly, with no blank line between.
  EXPECT_TRUE(f.Append("newer"));
  EXPECT_EQ(Read(dir.file("b.txt")), "old line\n{\"time\":3.5,\"na\nnew\nnewer\n");
  // An empty file and a whole one get nothing added.
  std::ofstream(dir.file("c.txt"), std::ios::binary) << "whole\n";
  ASSERT_TRUE(f.Open(dir.file("c.txt")));
  EXPECT_TRUE(f.Append("next"));
  EXPECT_EQ(Read(dir.file("c.txt")), "whole\nnext\n");
}

TEST_F(FullDisk, TheLogFileKeepsWholeLines) {
  std::string path = dir.file("log.txt");
  Log::SetFile(path);
  // The console level does not filter the file: the info lines below are still expected in it.
  Log::SetConsoleLevel(LogLevel::Error);
  Log::Info("one");
  LineFile::SetDiskRoomForTesting(10);
  Log::Info("a line that the full disk cuts");
  LineFile::SetDiskRoomForTesting(-1);
  Log::Info("two");
  Log::SetFile("");
  Log::SetConsoleLevel(LogLevel::Info);
  EXPECT_EQ(Read(path), "[info] one\n[info] two\n");
}

}  // namespace
}  // namespace engine
