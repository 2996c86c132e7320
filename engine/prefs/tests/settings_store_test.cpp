/*
 * Runs SettingsStore on real files in temporary folders and checks it from two sides: through its
 * own getters, and through RawDb, a second SQLite connection that sees what was committed. Many
 * tests write in an inner block, whose end destroys the store and so commits and closes it, then
 * open a new store on the same folder to prove the values came back from disk. Others first plant
 * a damaged, foreign or locked file and check what the store logs, moves aside or leaves alone.
 * LogCapture objects are created just before the step whose messages are counted.
 */
#include "engine/prefs/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/tests/test_util.h"

namespace engine {
namespace {

using testing_prefs::RawDb;
using testing_prefs::ReadFile;
using testing_prefs::TempDir;
using testing_prefs::WriteFile;
using namespace std::string_literals;

// Stands in for the store's private Kind. It has no Unreadable, because no setter can produce such
// an entry.
enum class K { Int, Float, String };

// The field that matches kind carries the value; the others stay zero or empty.
struct Value {
  K kind;
  int i = 0;
  float f = 0;
  std::string s;
};

Value I(int v) { return {K::Int, v, 0, {}}; }
Value F(float v) { return {K::Float, 0, v, {}}; }
Value S(std::string v) { return {K::String, 0, 0, std::move(v)}; }

// Picks the setter from the value's kind, so one loop can write a list of mixed kinds.
void Write(SettingsStore& store, const std::string& key, const Value& v) {
  switch (v.kind) {
    case K::Int:
      store.SetInt(key, v.i);
      break;
    case K::Float:
      store.SetFloat(key, v.f);
      break;
    case K::String:
      store.SetString(key, v.s);
      break;
  }
}

// Checks the key reads back as v through its own kind and as the default through the others.
void ExpectHolds(const SettingsStore& store, const std::string& key, const Value& v) {
  SCOPED_TRACE("key '" + key + "'");
  EXPECT_TRUE(store.HasKey(key));
  // The defaults 77, 7.5 and "dflt" are not values in any test case, so getting one back proves
  // the getter refused the entry rather than happened to read an equal value.
  if (v.kind == K::Int) {
    EXPECT_EQ(store.GetInt(key, 77), v.i);
  } else {
    EXPECT_EQ(store.GetInt(key, 77), 77);
  }
  if (v.kind == K::Float) {
    const float got = store.GetFloat(key, 7.5f);
    // -0.0f == 0.0f is true, so a lost minus sign would slip past the equality checks below.
    EXPECT_EQ(std::signbit(got), std::signbit(v.f));
    if (std::isinf(v.f)) {
      EXPECT_EQ(got, v.f);
    } else {
      // This check tolerates a few units in the last place; the exact one after it is the real
      // demand. It can be met because SQLite stores reals as 64-bit doubles, which hold any float
      // exactly.
      EXPECT_FLOAT_EQ(got, v.f);
      EXPECT_EQ(got, v.f) << "floats must survive bit for bit";
    }
  } else {
    EXPECT_EQ(store.GetFloat(key, 7.5f), 7.5f);
  }
  if (v.kind == K::String) {
    EXPECT_EQ(store.GetString(key, "dflt"), v.s);
  } else {
    EXPECT_EQ(store.GetString(key, "dflt"), "dflt");
  }
}

// The expected SQL type is listed apart from the kind, so a number stored as text under the right
// kind name would still be caught.
struct Case {
  std::string key;
  Value value;
  const char* sql_type;  // typeof(value) in the file
};

// The keys and values sit on edges: integer and float limits, SQL and printf text, bytes that are
// not UTF-8, an empty key and a value of over 200,000 bytes. The two "nul" keys differ only after
// their zero byte, so cutting keys at the zero would merge them into one row. Their s suffix keeps
// the bytes after the zero in the std::string.
std::vector<Case> RoundTripCases() {
  return {
      {"zero", I(0), "integer"},
      {"negative", I(-1), "integer"},
      {"max int", I(std::numeric_limits<int>::max()), "integer"},
      {"min int", I(std::numeric_limits<int>::min()), "integer"},
      {"half", F(0.5f), "real"},
      {"negative zero", F(-0.0f), "real"},
      {"tenth", F(0.1f), "real"},
      {"denormal", F(std::numeric_limits<float>::denorm_min()), "real"},
      {"largest float", F(std::numeric_limits<float>::max()), "real"},
      {"infinity", F(std::numeric_limits<float>::infinity()), "real"},
      {"minus infinity", F(-std::numeric_limits<float>::infinity()), "real"},
      {"empty", S(""), "text"},
      {"SceneName", S("KnifeHit"), "text"},
      {"quotes", S("it's a \"quoted\" value"), "text"},
      {"injection'); DROP TABLE settings; --", S("'); DELETE FROM settings; --"), "text"},
      {"nul\0inside"s, S("a\0b\0"s), "text"},
      {"nul\0other"s, S("different"), "text"},
      {"", S("the empty key"), "text"},
      {"utf8 \xc3\xa9\xf0\x9f\x8e\xb2", S("h\xc3\xa9llo \xf0\x9f\x8e\xb2"), "text"},
      {"not utf8", S("\xff\xfe\x80"), "text"},
      {"hexa progress", S(std::string(200000, 'x') + "end"), "text"},
      {"%s%n", S("%d%s\\n"), "text"},
  };
}

TEST(SettingsStore, ValuesOfEachKindSurviveARestart) {
  TempDir dir;
  const auto cases = RoundTripCases();
  {
    SettingsStore store(dir.path());
    // Without this, a store that fell back to memory would still pass the checks inside this
    // block.
    ASSERT_TRUE(store.persistent());
    for (const Case& c : cases) Write(store, c.key, c.value);
    // A separate loop, run once everything is written, so a key that overwrote another one shows
    // up.
    for (const Case& c : cases) ExpectHolds(store, c.key, c.value);
  }
  SettingsStore store(dir.path());
  for (const Case& c : cases) ExpectHolds(store, c.key, c.value);

  // The file is readable by hand: our table, one row per key, each stored as its own type.
  RawDb raw(dir.db());
  // SQLite keeps the text of the CREATE statement, so even a spacing change in the store's schema
  // has to be repeated here.
  EXPECT_EQ(
      raw.Column("SELECT sql FROM sqlite_master WHERE name = 'settings'"),
      std::vector<std::string>{"CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                               "CHECK(kind IN ('int','float','string')), value NOT NULL)"});
  // WAL mode is recorded in the database file, so a new connection reports it too.
  EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // The CHECK on kind rejects 'bool', and the failed insert adds no row, so the count below still
  // equals the number of cases.
  EXPECT_NE(raw.Exec("INSERT INTO settings VALUES ('x', 'bool', 1)"), SQLITE_OK)
      << "hand edits still have to name a valid kind";
  EXPECT_EQ(raw.Column("SELECT count(*) FROM settings"),
            std::vector<std::string>{std::to_string(cases.size())});
  for (const Case& c : cases) {
    // The key is bound as a parameter because some keys contain quotes or zero bytes that would
    // break SQL text.
    EXPECT_EQ(raw.Column("SELECT typeof(value) FROM settings WHERE key = ?1", {c.key}),
              std::vector<std::string>{c.sql_type})
        << c.key;
  }
  // The SQL inside this key and value came back as plain data, and the table it names still
  // exists.
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = ?1",
                       {"injection'); DROP TABLE settings; --"}),
            std::vector<std::string>{"'); DELETE FROM settings; --"});
}

TEST(SettingsStore, AWriteReplacesTheKindAndReadsOfOtherKindsGiveTheDefault) {
  TempDir dir;
  // Each row: the writes made to one key, in order; the last one is what it holds.
  const std::vector<std::pair<std::string, std::vector<Value>>> steps = {
      {"int then string", {I(4), S("4")}},
      {"string then float", {S("x"), F(2.5f)}},
      {"float then int", {F(2.5f), I(2)}},
      {"string that looks like an int", {S("12")}},
      {"int one", {I(1)}},
      {"float one", {F(1.0f)}},
  };
  {
    SettingsStore store(dir.path());
    for (const auto& [key, writes] : steps) {
      // The last write decides the kind. "12" has to stay a string, and 1 and 1.0f must not be
      // readable through each other's getter, both from the cache here and after the reload below.
      for (const Value& v : writes) Write(store, key, v);
      ExpectHolds(store, key, writes.back());
    }
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", -3), -3);
    EXPECT_EQ(store.GetFloat("missing", -3.5f), -3.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
  }
  SettingsStore store(dir.path());
  for (const auto& [key, writes] : steps) ExpectHolds(store, key, writes.back());
}

TEST(SettingsStore, DeletesSurviveARestartInTheOrderTheyWereMade) {
  TempDir dir;
  {
    SettingsStore store(dir.path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "three");
    ASSERT_TRUE(store.Commit());
    store.DeleteKey("a");
    // Deleting an unknown key is allowed and must not make the commit fail.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
  }
  {
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_EQ(store.GetString("c"), "three");
    // Within one frame: everything goes, then d is written.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // d has to survive, so the commit must clear the table before it writes d's row.
    store.SetInt("d", 4);
  }
  {
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("d"), 4);
    // Within one frame: e is written, then everything goes, e included.
    store.SetInt("e", 5);
    // The reverse order: the queued write of e must not be put back after the clear.
    store.DeleteAll();
  }
  {
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("d"));
    EXPECT_FALSE(store.HasKey("e"));
    // Written, deleted and written again in one frame.
    store.SetInt("f", 1);
    store.DeleteKey("f");
    // Three changes to one key in a single commit, and the last also changes its kind from int to
    // string; only that final state may reach the file.
    store.SetString("f", "back");
  }
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetString("f"), "back");
  RawDb raw(dir.db());
  // Listing the whole table also proves that no row from the earlier blocks was left behind.
  EXPECT_EQ(raw.Column("SELECT key FROM settings"), std::vector<std::string>{"f"});
}

TEST(SettingsStore, WritesAreSeenAtOnceButReachTheFileOnlyOnCommitOrSave) {
  TempDir dir;
  SettingsStore store(dir.path());
  // Opened after the store, which has already created the file and its table, so the queries below
  // have something to read.
  RawDb raw(dir.db());
  EXPECT_FALSE(store.HasPendingChanges());

  store.SetInt("coins", 10);
  EXPECT_EQ(store.GetInt("coins"), 10);
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(raw.Rows("coins"), 0);
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = 'coins'"),
            std::vector<std::string>{"10"});

  store.SetInt("coins", 11);
  store.SetString("name", "x");
  // The other connection still sees 10 while the cache holds 11, which shows that an overwrite is
  // queued just like a new key.
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = 'coins'"),
            std::vector<std::string>{"10"});
  EXPECT_EQ(raw.Rows("name"), 0);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = 'coins'"),
            std::vector<std::string>{"11"});
  EXPECT_EQ(raw.Rows("name"), 1);

  store.DeleteKey("coins");
  // Deletes are queued as well: both rows stay in the file until the commit below, though the
  // store no longer reports them.
  EXPECT_EQ(raw.Rows("coins"), 1);
  store.DeleteAll();
  EXPECT_EQ(raw.Rows("name"), 1);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(raw.Column("SELECT count(*) FROM settings"), std::vector<std::string>{"0"});
  EXPECT_TRUE(store.Commit()) << "nothing pending is a success";
}

TEST(SettingsStore, AFailedCommitKeepsTheChangesForTheNextOne) {
  TempDir dir;
  SettingsStore store(dir.path());
  // With no waiting, each commit against the lock fails at once instead of after the default 250
  // ms.
  store.SetBusyTimeout(0);
  RawDb raw(dir.db());
  ASSERT_EQ(raw.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock

  LogCapture log;
  store.SetInt("level", 3);
  store.SetString("name", "ok");
  EXPECT_FALSE(store.Commit());
  // Changed between two failed commits, so the one that succeeds has to store 4 and not the 3 from
  // the first attempt.
  store.SetInt("level", 4);
  EXPECT_FALSE(store.Commit());
  // Nothing new was written since the last attempt; this fails because the earlier changes are
  // still pending.
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error per run of failures";
  EXPECT_TRUE(log.Contains(dir.db(), LogLevel::Error));
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_TRUE(store.HasPendingChanges());

  ASSERT_EQ(raw.Exec("COMMIT"), SQLITE_OK);
  // The failed attempts left nothing behind, even now that the lock is gone.
  EXPECT_EQ(raw.Rows("level"), 0);
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = 'level'"),
            std::vector<std::string>{"4"});
  EXPECT_EQ(raw.Rows("name"), 1);
  // The count covers the three failed commits above, and the recovery is logged as information,
  // not as an error.
  EXPECT_TRUE(log.Contains("succeeded after 3 failed attempts", LogLevel::Info));
}

TEST(SettingsStore, NaNIsRefusedAndTheKeyKeepsItsValue) {
  TempDir dir;
  SettingsStore store(dir.path());
  store.SetFloat("volume", 0.25f);
  LogCapture log;
  store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  // The second NaN goes to a new key, which must not come into being. Unlike failed commits,
  // refusals are logged one by one, hence two errors.
  store.SetFloat("fresh", std::nanf(""));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_FALSE(store.HasKey("fresh"));
  // Stored as NULL, a NaN would break the NOT NULL rule on the value column and take the pending
  // volume down with it.
  EXPECT_TRUE(store.Commit()) << "a NaN must not poison the frame's transaction";
}

TEST(SettingsStore, AnEmptyDataFolderKeepsEverythingInMemory) {
  SettingsStore store("");
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.path(), "");
  store.SetInt("a", 1);
  store.SetString("b", "two");
  // With no file to write, a commit still succeeds and clears the pending state, so callers need
  // no special case for memory-only stores.
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.GetInt("a"), 1);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  // An empty folder name must not turn into a relative path that creates the database in the
  // working directory.
  EXPECT_FALSE(std::filesystem::exists("settings.db"));
}

// Rows edited by hand so that the value does not fit the kind.
TEST(SettingsStore, RowsWhoseValueDoesNotFitTheirKindReadAsAbsent) {
  TempDir dir;
  {
    // This first store is here to create the table that the raw insert below needs.
    SettingsStore store(dir.path());
    store.SetInt("good", 5);
  }
  {
    RawDb raw(dir.db());
    // The insert succeeds because CHECK looks at kind alone and the value column has no declared
    // type, so SQLite keeps '12' as text and 3.5 as a real. 10000000000 is beyond a 32-bit int,
    // and 1e300 is beyond the largest float, about 3.4e38.
    ASSERT_EQ(raw.Exec("INSERT INTO settings VALUES "
                       "('int holding text', 'int', 'abc'), "
                       "('int holding digits as text', 'int', '12'), "
                       "('int holding a real', 'int', 3.5), "
                       "('int too large', 'int', 10000000000), "
                       "('string holding an int', 'string', 5), "
                       "('string holding a blob', 'string', X'00ff'), "
                       "('float holding text', 'float', 'x'), "
                       "('float too large', 'float', 1e300), "
                       "('float holding an int', 'float', 3)"),
              SQLITE_OK)
        << raw.last_error();
  }
  // Eight of the nine inserted rows. "float holding an int" is left out because 3 reads as 3.0f.
  const std::vector<std::string> bad = {"int holding text",      "int holding digits as text",
                                        "int holding a real",    "int too large",
                                        "string holding an int", "string holding a blob",
                                        "float holding text",    "float too large"};
  LogCapture log;
  {
    SettingsStore store(dir.path());
    // The warnings come while the store opens, one for each bad row, before any getter is called.
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(bad.size()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const std::string& key : bad) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(log.Contains("\"" + key + "\"", LogLevel::Warning));
      EXPECT_TRUE(store.HasKey(key)) << "the row is still there";
      EXPECT_EQ(store.GetInt(key, -1), -1);
      EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f);
      EXPECT_EQ(store.GetString(key, "-"), "-");
    }
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetFloat("float holding an int"), 3.0f) << "an integer is a fine float";
    // Reads do not warn again; a write repairs the row, a delete removes it.
    EXPECT_EQ(store.GetInt("int holding text", 1), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(bad.size()));
    store.SetInt("int holding text", 8);
    store.DeleteKey("string holding a blob");
  }
  // Drops the first load's warnings so that the count below covers the second load alone.
  log.Clear();
  SettingsStore store(dir.path());
  // Two of the eight rows are no longer bad, one rewritten as an int and one deleted, which leaves
  // six warnings.
  EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(bad.size()) - 2);
  EXPECT_EQ(store.GetInt("int holding text"), 8);
  EXPECT_FALSE(store.HasKey("string holding a blob"));
  RawDb raw(dir.db());
  // A commit writes changed keys, so this untouched row is still the text '12' and was not
  // converted to a number.
  EXPECT_EQ(raw.Column("SELECT value FROM settings WHERE key = 'int holding digits as text'"),
            std::vector<std::string>{"12"})
      << "rows the store cannot read are left as they are";
}

// One way to spoil the file. The name becomes part of the test's name, where GoogleTest accepts
// letters, digits and underscores.
struct BrokenFile {
  const char* name;
  // Puts something unusable at settings.db in the folder.
  void (*make)(const TempDir& dir);
};

// The bytes come from a formula (0, 138, 25, ...), so each run gets the same file, and they do not
// begin with SQLite's header text.
void MakeGarbage(const TempDir& dir) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
  WriteFile(dir.db(), bytes);
}

// A sound database whose settings table has other columns, so the trouble shows in the schema and
// not on opening the file.
void MakeOtherSchema(const TempDir& dir) {
  RawDb raw(dir.db());
  ASSERT_EQ(raw.Exec("CREATE TABLE settings(a INTEGER, b BLOB); INSERT INTO settings "
                     "VALUES (1, 'keep me')"),
            SQLITE_OK);
}

// The columns have the right names, but without a primary key "k" can appear twice, as 1 and as 2,
// and no single value could be right for it.
void MakeTableWithoutPrimaryKey(const TempDir& dir) {
  RawDb raw(dir.db());
  ASSERT_EQ(raw.Exec("CREATE TABLE settings(key TEXT, kind TEXT, value); INSERT INTO settings "
                     "VALUES ('k', 'int', 1), ('k', 'int', 2)"),
            SQLITE_OK);
}

// The view offers the three expected columns and can be read, but SQLite does not allow writes to
// a plain view.
void MakeView(const TempDir& dir) {
  RawDb raw(dir.db());
  ASSERT_EQ(raw.Exec("CREATE TABLE t(x); CREATE VIEW settings AS SELECT x AS key, 'int' AS kind, "
                     "x AS value FROM t"),
            SQLITE_OK);
}

// Reading would work, but an insert that gives just key, kind and value fails because owner is
// required and has no default.
void MakeExtraRequiredColumn(const TempDir& dir) {
  RawDb raw(dir.db());
  ASSERT_EQ(raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT, value, "
                     "owner TEXT NOT NULL)"),
            SQLITE_OK);
}

// Cuts a database the store itself wrote in half, so the header is intact and the damage lies
// further in. The inner block must end before the file is read: closing the last connection moves
// the WAL contents into settings.db. The 3000 values hold over 300,000 bytes, so the size check
// would fail if they were still in the log.
void MakeTruncated(const TempDir& dir) {
  {
    SettingsStore store(dir.path());
    for (int i = 0; i < 3000; ++i) {
      store.SetString("key " + std::to_string(i),
                      std::string(100, static_cast<char>('a' + i % 26)));
    }
  }
  std::string bytes = ReadFile(dir.db());
  ASSERT_GT(bytes.size(), 100000u);
  WriteFile(dir.db(), bytes.substr(0, bytes.size() / 2));
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, IsMovedAsideWithAnErrorAndAFreshStoreStarts) {
  TempDir dir;
  GetParam().make(dir);
  ASSERT_TRUE(std::filesystem::exists(dir.db()));
  // With no log beside it, settings.db holds the whole database, and comparing its bytes later
  // covers everything.
  ASSERT_FALSE(std::filesystem::exists(dir.db() + "-wal"));
  const std::string original = ReadFile(dir.db());
  {
    LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_TRUE(store.persistent());
    // Has to be an ASSERT, because the next line takes the last log line and would read an empty
    // list if nothing was logged.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find(dir.db()), std::string::npos) << line;
    EXPECT_NE(line.find("cannot be read ("), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + dir.db() + ".corrupt-"), std::string::npos) << line;
    // "k" comes from the table without a primary key and "key 1" from the truncated file; nothing
    // is rescued from the old file into the fresh one.
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.HasKey("key 1"));
    store.SetInt("after", 1);
  }
  auto moved = dir.Files("settings.db.corrupt-");
  // A name sorts before longer names that begin with it, so the database comes first and its -wal
  // and -shm companions follow.
  std::sort(moved.begin(), moved.end());
  ASSERT_FALSE(moved.empty());
  // Only the file and the -wal/-shm companions SQLite made while trying to read it.
  for (size_t i = 1; i < moved.size(); ++i) {
    EXPECT_TRUE(moved[i] == moved[0] + "-wal" || moved[i] == moved[0] + "-shm") << moved[i];
  }
  // settings.db.corrupt-YYYYMMDDTHHMMSSZ
  EXPECT_EQ(moved[0].size(), std::string("settings.db.corrupt-20261227T123456Z").size());
  // The time depends on the clock, so the test checks the length and the closing Z rather than the
  // digits.
  EXPECT_EQ(moved[0].back(), 'Z');
  // Equal bytes show that trying to open the file did not alter it, which leaves it usable for
  // recovery by hand.
  EXPECT_EQ(ReadFile(dir.path() + "/" + moved[0]), original) << "the old file is kept as it was";

  LogCapture log;
  // The replacement has to be an ordinary database that opens again without complaint and holds
  // what was written after the move.
  SettingsStore store(dir.path());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(store.GetInt("after"), 1);
}

// Runs the test once per maker. Another kind of damage needs a maker function and an entry here.
INSTANTIATE_TEST_SUITE_P(SettingsStore, BrokenFileTest,
                         ::testing::Values(BrokenFile{"Garbage", MakeGarbage},
                                           BrokenFile{"OtherSchema", MakeOtherSchema},
                                           BrokenFile{"NoPrimaryKey", MakeTableWithoutPrimaryKey},
                                           BrokenFile{"View", MakeView},
                                           BrokenFile{"ExtraRequiredColumn",
                                                      MakeExtraRequiredColumn},
                                           BrokenFile{"Truncated", MakeTruncated}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, ASecondBrokenFileInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  for (int i = 0; i < 3; ++i) {
    // Spoils the fresh database left by the previous round. The rounds normally finish within one
    // second, so names built from the time alone would clash.
    MakeGarbage(dir);
    SettingsStore store(dir.path());
    EXPECT_TRUE(store.persistent());
  }
  std::vector<std::string> main_files;
  for (const std::string& name : dir.Files("settings.db.corrupt-")) {
    // The shared prefix makes these names longer than four characters, so the subtraction cannot
    // wrap around.
    const std::string tail = name.substr(name.size() - 4);
    if (tail != "-wal" && tail != "-shm") main_files.push_back(name);
  }
  // Three rounds must leave three databases; fewer would mean a later one had replaced an earlier
  // one.
  EXPECT_EQ(main_files.size(), 3u);
}

TEST(SettingsStore, ALogOfABrokenFileMovesAsideWithIt) {
  TempDir dir;
  MakeGarbage(dir);
  // A log left in place would sit beside the fresh database under the name SQLite expects for that
  // database's own log.
  WriteFile(dir.db() + "-wal", "not a log either");
  {
    SettingsStore store(dir.path());
    store.SetInt("x", 1);
  }
  auto moved = dir.Files("settings.db.corrupt-");
  std::sort(moved.begin(), moved.end());
  // Whether a -shm file is there too is left open; the database and its log are required.
  ASSERT_GE(moved.size(), 2u);
  EXPECT_EQ(ReadFile(dir.path() + "/" + moved[0] + "-wal"), "not a log either");
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("x"), 1);
}

TEST(SettingsStore, AHandMadeCompatibleTableOrOtherTablesAreUsedAsTheyAre) {
  TempDir dir;
  {
    RawDb raw(dir.db());
    // The file is valid but has no settings table, so the store has to add its own beside scores.
    ASSERT_EQ(raw.Exec("CREATE TABLE scores(n); INSERT INTO scores VALUES (42)"), SQLITE_OK);
  }
  {
    LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    store.SetInt("a", 1);
  }
  {
    RawDb raw(dir.db());
    EXPECT_EQ(raw.Column("SELECT n FROM scores"), std::vector<std::string>{"42"});
    // This table lacks the CHECK and NOT NULL rules and has an extra column. It is still usable,
    // because key is the primary key and note has a default, so inserts may leave it out; compare
    // MakeExtraRequiredColumn.
    ASSERT_EQ(raw.Exec("DROP TABLE settings; CREATE TABLE settings(key TEXT PRIMARY KEY, kind, "
                       "value, note TEXT DEFAULT ''); INSERT INTO settings(key, kind, value) "
                       "VALUES ('b', 'string', 'hand')"),
              SQLITE_OK);
  }
  LogCapture log;
  {
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetString("b"), "hand");
    // Overwrites a row the store did not create, which shows that the hand-made table accepts its
    // writes as well as its reads.
    store.SetString("b", "store");
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(dir.Files("settings.db.corrupt-").empty());
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetString("b"), "store");
}

TEST(SettingsStore, AFileLockedByAnotherProgramIsLeftAloneAndTheRunKeepsSettingsInMemory) {
  TempDir dir;
  {
    SettingsStore store(dir.path());
    store.SetInt("keep", 7);
  }
  {
    RawDb raw(dir.db());
    // The exclusive locking mode keeps the lock after COMMIT until this connection closes. A plain
    // transaction would release it, and the store could then open the file.
    ASSERT_EQ(raw.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                       "INSERT INTO settings VALUES ('other', 'int', 1); COMMIT"),
              SQLITE_OK)
        << raw.last_error();
    LogCapture log;
    SettingsStore store(dir.path());
    // A lock is not damage: the store falls back to memory with one error and must not move a file
    // another program is using.
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("cannot use " + dir.db(), LogLevel::Error));
    EXPECT_TRUE(log.Contains("in memory only", LogLevel::Error));
    store.SetInt("keep", 8);
    EXPECT_EQ(store.GetInt("keep"), 8);
    // Succeeds although nothing reaches the file, as for a store made without a folder. The store
    // is destroyed before raw, so its last commit also runs while the lock is held.
    EXPECT_TRUE(store.Commit());
  }
  EXPECT_TRUE(dir.Files("settings.db.corrupt-").empty());
  SettingsStore store(dir.path());
  EXPECT_TRUE(store.persistent());
  // Still 7, because the 8 lived in memory and was lost with that store, while the row committed
  // by the other connection is there.
  EXPECT_EQ(store.GetInt("keep"), 7);
  EXPECT_EQ(store.GetInt("other"), 1);
}

TEST(SettingsStore, ADataFolderThatCannotBeMadeKeepsSettingsInMemory) {
  TempDir dir;
  // A regular file stands where a folder is needed, so creating anything below it fails.
  WriteFile(dir.path() + "/file", "x");
  LogCapture log;
  SettingsStore store(dir.path() + "/file/sub");
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(dir.path() + "/file/sub", LogLevel::Error));
  store.SetString("a", "b");
  EXPECT_EQ(store.GetString("a"), "b");
}

TEST(SettingsStore, CreatesTheDataFolder) {
  TempDir dir;
  // Neither a nor b exists yet, so more than one level has to be created.
  const std::string nested = dir.path() + "/a/b";
  {
    SettingsStore store(nested);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.path(), nested + "/settings.db");
    store.SetInt("x", 2);
  }
  SettingsStore store(nested);
  EXPECT_EQ(store.GetInt("x"), 2);
}

}  // namespace
}  // namespace engine
