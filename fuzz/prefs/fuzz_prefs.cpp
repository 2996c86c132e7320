// Opens arbitrary bytes as settings.db: the store must either use the file or
// move it aside, and keep working either way.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/settings_store.h"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/prefs-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string& dir = Dir();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::filesystem::remove(e.path(), ec);
  }
  {
    std::ofstream out(dir + "/settings.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool committed = false;
  bool used_file = false;
  {
    engine::SettingsStore store(dir);
    store.SetBusyTimeout(0);
    (void)store.GetInt("a");
    (void)store.GetFloat("b");
    (void)store.GetString("c");
    store.SetInt("a", 1);
    store.SetString("c", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    store.DeleteKey("b");
    committed = store.Commit();
    used_file = store.persistent();
  }
  engine::SettingsStore again(dir);
  bool moved_aside = false;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    moved_aside |= e.path().filename().string().find(".corrupt-") != std::string::npos;
  }
  // A commit that reported success on a file the store used must be readable
  // after a restart, unless the restart found the file broken and moved it aside.
  if (committed && used_file && again.persistent() && !moved_aside && again.GetInt("a") != 1) {
    abort();
  }
  return 0;
}
