// A writer process is killed at many different moments while it commits frame
// after frame; every frame it reported as committed must be in the file, and
// the file must hold exactly the state after some whole frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/settings_store.h"
#include "engine/prefs/tests/test_util.h"

namespace engine {
namespace {

constexpr int kKeysPerFrame = 10;

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

int IntValue(int frame, int j) { return frame * 100 + j; }
float FloatValue(int frame, int j) { return static_cast<float>(frame) + j / 16.0f; }
std::string StringValue(int frame, int j) {
  // Quotes and SQL in the value, and a length that changes from frame to frame.
  return "frame " + std::to_string(frame) + " key '" + std::to_string(j) + "'; DROP TABLE x; " +
         std::string(static_cast<size_t>((frame * 37 + j * 11) % 300), 'a' + j);
}

// One frame of writes: overwrites, a new key that stays, a key that lives for one frame.
void WriteFrame(SettingsStore& store, int frame) {
  for (int j = 0; j < kKeysPerFrame; ++j) {
    store.SetInt(Key("i", j), IntValue(frame, j));
    store.SetFloat(Key("f", j), FloatValue(frame, j));
    store.SetString(Key("s", j), StringValue(frame, j));
  }
  store.SetInt(Key("done", frame), frame);
  store.DeleteKey(Key("tmp", frame - 1));
  store.SetInt(Key("tmp", frame), frame);
  store.SetInt("frame", frame);
}

// The writer runs in a fresh copy of this test program, started with these
// variables set; it takes over before main() and never returns.
constexpr const char* kWriterDirVar = "PREFS_CRASH_WRITER_DIR";
constexpr const char* kWriterFdVar = "PREFS_CRASH_WRITER_FD";

// Writes frames forever, reporting each one on report_fd after its commit.
[[noreturn]] void Writer(const std::string& dir, int report_fd) {
  SettingsStore store(dir);
  if (!store.persistent()) _exit(2);
  for (int frame = store.GetInt("frame") + 1;; ++frame) {
    WriteFrame(store, frame);
    if (!store.Commit()) _exit(3);
    if (write(report_fd, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
}

const bool kIsWriter = [] {
  const char* dir = std::getenv(kWriterDirVar);
  const char* fd = std::getenv(kWriterFdVar);
  if (dir && fd) Writer(dir, std::atoi(fd));
  return false;
}();

// Starts the writer on the folder; it reports on report_fd.
pid_t StartWriter(const std::string& dir, int report_fd) {
  std::vector<std::string> env_text = {std::string(kWriterDirVar) + "=" + dir,
                                       std::string(kWriterFdVar) + "=" + std::to_string(report_fd)};
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0) return -1;
  return pid;
}

// Checks the store holds exactly the state after frame F for some F >= reported.
void ExpectWholeFrame(const SettingsStore& store, int reported) {
  const int f = store.GetInt("frame", 0);
  ASSERT_GE(f, reported) << "a frame reported as committed is missing";
  if (f == 0) {  // killed before its first commit
    ASSERT_FALSE(store.HasKey("i0"));
    return;
  }
  for (int j = 0; j < kKeysPerFrame; ++j) {
    ASSERT_EQ(store.GetInt(Key("i", j)), IntValue(f, j)) << "frame " << f << " is torn";
    ASSERT_EQ(store.GetFloat(Key("f", j)), FloatValue(f, j)) << "frame " << f << " is torn";
    ASSERT_EQ(store.GetString(Key("s", j)), StringValue(f, j)) << "frame " << f << " is torn";
  }
  for (int done = 1; done <= f; ++done) {
    ASSERT_EQ(store.GetInt(Key("done", done), -1), done) << "frame " << done << " lost";
  }
  ASSERT_FALSE(store.HasKey(Key("done", f + 1)));
  ASSERT_TRUE(store.HasKey(Key("tmp", f)));
  ASSERT_FALSE(store.HasKey(Key("tmp", f - 1)));
}

// Reads one frame report; false at end of stream.
bool ReadReport(int fd, int* frame) {
  char* p = reinterpret_cast<char*>(frame);
  size_t got = 0;
  while (got < sizeof *frame) {
    ssize_t n = read(fd, p + got, sizeof *frame - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST(SettingsStoreCrash, EveryCommittedFrameSurvivesAKillAtAnyMoment) {
  testing_prefs::TempDir dir;
  constexpr int kKills = 30;
  int reported = 0;
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    SCOPED_TRACE("kill " + std::to_string(kill_no));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = StartWriter(dir.path(), fds[1]);
    close(fds[1]);
    ASSERT_GT(pid, 0);
    // How many frames this writer completes before it dies: 0 (killed while it
    // opens the file or in its first frame) up to 22.
    const int frames_before_kill = (kill_no * 7) % 23;
    int frame = 0;
    for (int n = 0; n < frames_before_kill; ++n) {
      if (!ReadReport(fds[0], &frame)) {
        int status = 0;
        waitpid(pid, &status, 0);
        FAIL() << "the writer stopped on its own, status " << status;
      }
      ASSERT_EQ(frame, reported + 1) << "frames follow on from the last reported one";
      reported = frame;
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill, status " << status;
    // A frame may have been committed after the last report and before the kill.
    while (ReadReport(fds[0], &frame)) reported = frame;
    close(fds[0]);

    LogCapture log;
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ExpectWholeFrame(store, reported);
    // The next writer continues from what is on disk, which may be one frame past the report.
    reported = store.GetInt("frame");
  }
  EXPECT_TRUE(dir.Files("settings.db.corrupt-").empty());
  EXPECT_GT(reported, kKills * 5);
}

}  // namespace
}  // namespace engine
