#pragma once
// Running the real app as a child process, for the tests that need the
// command line, signals or the files a whole run leaves behind.
#include <spawn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace app::testing {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Starts casual-games with the given arguments; -1 when it cannot start.
inline pid_t SpawnApp(std::vector<std::string> args) {
  std::string exe = CG_APP_PATH;
  std::vector<char*> argv{exe.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace app::testing
