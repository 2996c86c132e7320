// Cost of the settings store's frame commit: one write plus its commit, and a
// frame of ten writes plus its commit, on a database in a scratch folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/settings_store.h"

namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_SetIntAndCommit(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir.path());
  int n = 0;
  for (auto _ : state) {
    store.SetInt("coins", ++n);
    if (!store.Commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_SetIntAndCommit);

// A busy frame: ten keys of all three kinds written, then the frame's commit.
void BM_FrameOfTenWritesAndCommit(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir.path());
  const std::string keys[10] = {"score", "best", "level", "volume", "music",
                                "speed", "name", "theme", "coins",  "session"};
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < 4; ++i) store.SetInt(keys[i], n + i);
    for (int i = 4; i < 7; ++i) store.SetFloat(keys[i], static_cast<float>(n) * 0.5f);
    for (int i = 7; i < 10; ++i) store.SetString(keys[i], "value " + std::to_string(n + i));
    if (!store.Commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_FrameOfTenWritesAndCommit);

// A frame that writes nothing: what every quiet frame pays.
void BM_EmptyFrameCommit(benchmark::State& state) {
  ScratchDir dir;
  engine::SettingsStore store(dir.path());
  store.SetInt("x", 1);
  store.Commit();
  for (auto _ : state) benchmark::DoNotOptimize(store.Commit());
}
BENCHMARK(BM_EmptyFrameCommit);

// A cached read, for comparison.
void BM_GetInt(benchmark::State& state) {
  engine::SettingsStore store("");
  store.SetInt("coins", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coins"));
}
BENCHMARK(BM_GetInt);

}  // namespace
