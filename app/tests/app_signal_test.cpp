// The app ends cleanly on SIGTERM and SIGINT: the pause and quit events run
// and the settings store is committed.
#include <gtest/gtest.h>

#include "app/tests/app_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using app::testing::MakeTempDir;
using app::testing::ReadAll;
using app::testing::SpawnApp;

// Waits for another process, not for time to pass: polls its log, bounded.
bool WaitForLine(const std::filesystem::path& log, const std::string& text) {
  for (int i = 0; i < 2000; ++i) {
    if (ReadAll(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class AppSignal : public ::testing::TestWithParam<int> {};

TEST_P(AppSignal, EndsTheRunThroughPauseAndQuit) {
  std::filesystem::path dir = MakeTempDir("cg-signal");
  ASSERT_FALSE(dir.empty());
  pid_t pid = SpawnApp({"--headless", "--data-dir", dir.string()});
  ASSERT_GT(pid, 0);
  bool started = WaitForLine(dir / "log.txt", "casual-games: running");
  kill(pid, started ? GetParam() : SIGKILL);  // never leave the app running
  ASSERT_TRUE(started) << "the app did not start";
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of quitting";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadAll(dir / "log.txt").find("quitting (pause event, then quit event)"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, AppSignal, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
