// The app as players get it: the real build list boots through the splash to
// the hub, every entry in the build opens from its hub button, takes random
// taps for a few seconds and goes home, with no error logged. And the command
// line's headless run leaves the expected settings and analytics behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/build_list.h"
#include "app/tests/app_process.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/testing/harness.h"
#include "shell/hub/entry_scenes.h"

namespace {

std::string ButtonFor(const std::string& scene) {
  std::string out = "Entry_";
  for (char c : scene)
    if (c != ' ') out += c;
  return out;
}

TEST(AppSmoke, EveryEntryInTheBuildOpensTakesRandomTapsAndGoesHome) {
  engine::LogCapture log;
  engine::testing::HarnessOptions o;
  o.build_list = app::MakeBuildList();
  o.screen_width = 540;
  o.screen_height = 960;
  engine::testing::Harness h(o);
  h.Boot();
  h.Advance(4.3);
  ASSERT_EQ(h.ActiveSceneName(), "_MainMenu");
  h.Advance(7);  // past the tutorial hand
  engine::RandomSource random(7);
  for (const shell::EntryScene& entry : shell::EntryScenes::Registered()) {
    if (!entry.listed) continue;  // opened from its own entry, not from the hub
    SCOPED_TRACE(entry.name);
    ASSERT_TRUE(h.Press(entry.tab == shell::Tab::Toys ? "ToysBtn" : "GameBtn"));
    h.Advance(0.6);
    if (!h.Press(ButtonFor(entry.name))) {
      ADD_FAILURE() << "no hub button for " << entry.name;
      continue;
    }
    h.Advance(1.7);
    EXPECT_EQ(h.ActiveSceneName(), entry.name);
    for (int i = 0; i < 40; ++i) {
      // Below the overlay bar, anywhere on the screen.
      h.Tap({random.Range(0.f, 540.f), random.Range(0.f, 880.f)});
      h.Advance(0.1);
    }
    h.Advance(2.5);  // let delayed work (an overlay added after a level starts) land
    // Home may sit behind a panel the taps opened: close the options panel or
    // try the back key before giving up.
    // (A tap may have led home already, through the entry's own way back.)
    bool home = h.ActiveSceneName() == "_MainMenu" || h.Press("btnHome");
    for (int attempt = 0; !home && attempt < 3; ++attempt) {
      if (!h.Press("ResumeButton")) h.Back();
      h.Advance(0.5);
      home = h.Press("btnHome");
    }
    ASSERT_TRUE(home) << "no way home from " << h.ActiveSceneName();
    h.Advance(1.8);
    EXPECT_EQ(h.ActiveSceneName(), "_MainMenu");
    h.Advance(1);
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(AppSmoke, AHeadlessStrictRunSeedsTheSettingsAndWritesAnalytics) {
  std::filesystem::path dir = app::testing::MakeTempDir("cg-smoke");
  ASSERT_FALSE(dir.empty());
  pid_t pid = app::testing::SpawnApp(
      {"--headless", "--strict", "--seconds", "8", "--data-dir", dir.string()});
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << app::testing::ReadAll(dir / "log.txt");

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  auto text = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  };
  EXPECT_EQ(text("SELECT value FROM settings WHERE key = 'SceneName'"), "KnifeHit");
  // The progress store's nineteen seeded keys, plus the splash's "SceneName" and "btnBack".
  EXPECT_GE(std::stoi(text("SELECT count(*) FROM settings")), 19 + 2);
  sqlite3_close(db);
  std::string analytics = app::testing::ReadAll(dir / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"AdShown_"), std::string::npos) << analytics;
  std::filesystem::remove_all(dir);
}

}  // namespace
