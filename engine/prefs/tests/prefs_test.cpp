/*
 * Checks that Prefs calls act on the SettingsStore last given to Bind(), and that with none bound
 * they return defaults and drop writes. The binding is shared by the whole process, so both tests
 * set it themselves at the start and leave it null at the end. A raw SQLite connection shows what
 * has reached the file.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/settings_store.h"
#include "engine/prefs/tests/test_util.h"

namespace engine {
namespace {

TEST(Prefs, WorksOnTheBoundStore) {
  testing_prefs::TempDir dir;
  {
    SettingsStore store(dir.path());
    Prefs::Bind(&store);
    EXPECT_EQ(Prefs::Bound(), &store);
    Prefs::SetInt("btnBack", 1);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("SceneName", "KnifeHit");
    Prefs::SetString("gone", "soon");
    Prefs::DeleteKey("gone");
    EXPECT_EQ(store.GetInt("btnBack"), 1);
    EXPECT_EQ(Prefs::GetInt("btnBack"), 1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("SceneName"), "KnifeHit");
    EXPECT_EQ(Prefs::GetInt("SceneName", 3), 3);
    EXPECT_TRUE(Prefs::HasKey("volume"));
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // A separate connection sees committed rows only, so it tells a cached value from a stored
    // one.
    testing_prefs::RawDb raw(dir.db());
    EXPECT_EQ(raw.Rows("btnBack"), 0);
    Prefs::Save();
    EXPECT_EQ(raw.Rows("btnBack"), 1);
    EXPECT_FALSE(store.HasPendingChanges());
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("volume"));
    Prefs::SetInt("last", 9);
    // Unbound while the store is still alive, so Prefs keeps no pointer to a destroyed object. The
    // store's destructor then commits the pending DeleteAll() and "last".
    Prefs::Bind(nullptr);
  }
  SettingsStore store(dir.path());
  EXPECT_FALSE(store.HasKey("btnBack"));
  EXPECT_EQ(store.GetInt("last"), 9);
}

TEST(Prefs, WithNoStoreReadsGiveDefaultsAndWritesAreDroppedWithOneError) {
  Prefs::Bind(nullptr);
  LogCapture log;
  EXPECT_EQ(Prefs::GetInt("a", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("a", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("a", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "reading with no store is harmless";

  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 1);
  Prefs::SetString("c", "x");
  Prefs::DeleteKey("a");
  Prefs::DeleteAll();
  Prefs::Save();
  // Six calls were dropped but one error is logged, and it names the first of them.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Prefs::SetInt(\"a\")", LogLevel::Error));
  EXPECT_FALSE(Prefs::HasKey("a"));

  // Binding a store and unbinding it again reports the next stray write anew.
  SettingsStore store("");
  Prefs::Bind(&store);
  Prefs::SetInt("a", 2);
  EXPECT_EQ(store.GetInt("a"), 2);
  Prefs::Bind(nullptr);
  Prefs::SetInt("a", 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(store.GetInt("a"), 2);
}

}  // namespace
}  // namespace engine
