// The app in window mode on a machine whose video driver has no OpenGL:
// a clear error naming what is missing, and a non-zero exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "app/tests/app_process.h"

namespace {

TEST(AppWindow, WithoutOpenGlItExitsWithAnErrorNamingWhatIsMissing) {
  auto dir = app::testing::MakeTempDir("cg-app-nogl");
  ASSERT_FALSE(dir.empty());
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's driver with no OpenGL
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_t pid = app::testing::SpawnApp({"--frames", "5", "--data-dir", dir.string()});
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::string log = app::testing::ReadAll(dir / "log.txt");
  EXPECT_NE(log.find("cannot open an OpenGL window on the \"dummy\" video driver"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("cannot open a window"), std::string::npos) << log;
  std::filesystem::remove_all(dir);
}

}  // namespace
