/*
 * Keeps settings in an in-memory cache and writes them to an SQLite file in batches. Opening loads
 * all rows into the cache; a damaged file is first moved aside and a fresh one tried once, and if
 * no database can be used the store goes on in memory. Getters read only the cache, while setters
 * and deletes change it and note the affected keys. Commit then writes those keys in one
 * transaction and forgets them only once it has succeeded, so a failed commit can be repeated.
 */
#include "engine/prefs/settings_store.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps the storage class that was bound: an int
// stays an integer and a float stays a real. Load relies on this when it compares kind with the
// stored type.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK(kind IN ('int','float','string')), value NOT NULL)";

// How opening the database went. Damaged: the file is not a settings database
// we can use, so it is moved aside. Unavailable: it cannot be reached right now
// (locked by another program, no permission, out of memory); it is left alone.
enum class Outcome { Ok, Damaged, Unavailable };

// The defaults mean success, so the functions below return {} when all went well.
struct OpenStatus {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

// Result codes that say the file itself is broken, as opposed to busy or out of reach.
bool IsDamage(int rc) {
  // The low byte is the primary code, so every extended form of the three cases matches too. Read
  // errors need the full code: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, the general
  // SQLITE_IOERR, which also covers failures that say nothing about the content.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    default:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
  }
}

std::string Lower(std::string s) {
  // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
  // above 127 can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ColumnString(sqlite3_stmt* stmt, int col) {
  // The text call must come before the byte count, because it may convert the value and so change
  // its length. Using the count keeps embedded zero bytes. NULL becomes an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

const char* TypeName(int type) {
  // The words carry their article because Load puts them into a sentence: "holds a blob that does
  // not fit".
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  // The result has 16 characters plus the terminator, so it fits in buf, and it has no colons,
  // which some file systems refuse in names.
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames path (and its -wal, -shm and -journal companions) to
// path.corrupt-<UTC time>, adding -2, -3... if that name is taken.
bool MoveAside(const std::string& path, std::string* moved_to, std::string* error) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  // The -wal name is tested as well, so a log set aside earlier without its main file is not
  // overwritten. If base and base-2 are taken, the loop ends with base-3.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  if (fs::exists(path, ec)) {
    // The main file goes first: if this rename fails, nothing has been moved and the companions
    // still sit beside their database.
    fs::rename(path, target, ec);
    if (ec) {
      *error = "cannot rename it to " + target + ": " + ec.message();
      return false;
    }
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    // The suffix goes after the complete new name, so the moved log still matches the moved
    // database and SQLite can open them together.
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      // A stale log left beside a fresh database would be replayed into it.
      *error = "moved it to " + target + " but cannot move " + path + suffix + ": " + ec.message();
      return false;
    }
  }
  *moved_to = target;
  return true;
}

}  // namespace

// Owns the connection and its prepared statements. Open must succeed before Write is used, since
// it prepares the statements that Write steps through.
struct SettingsStore::Db {
  sqlite3* conn = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* remove_all = nullptr;
  std::string path;

  ~Db() {
    // Statements are finalized before the close, because sqlite3_close_v2 keeps the connection
    // alive while any remain, and the file must be released before it can be renamed. Both calls
    // accept null, so a Db whose Open stopped halfway is destroyed the same way.
    for (sqlite3_stmt* s : {begin, commit, rollback, upsert, remove, remove_all}) {
      sqlite3_finalize(s);
    }
    sqlite3_close_v2(conn);
  }

  std::string Error(int rc) const {
    // The connection's message is more specific than the general text for the code, but it
    // describes the latest call, so it has to be read before another SQLite call replaces it.
    // Without a connection only the code's text is available.
    std::string text = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
  }

  OpenStatus Fail(int rc, const std::string& what) const {
    // Decides what happens to the file: Damaged lets the store move it aside, Unavailable leaves
    // it in place.
    return {IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, what + ": " + Error(rc)};
  }

  // Runs one statement that returns no rows we need.
  int Exec(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  // Checks that the existing settings table can hold our rows.
  OpenStatus CheckTable() {
    sqlite3_stmt* stmt = nullptr;
    // Each result row describes one column: 1 is its name, 3 the NOT NULL flag, 4 the default and
    // 5 its place in the primary key, counted from 1, or 0 if it is not part of it.
    int rc = sqlite3_prepare_v2(conn, "PRAGMA table_info(settings)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the table layout");
    bool has_key = false, has_kind = false, has_value = false;
    std::string problem;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      // SQL column names ignore case, so a column called "Key" is accepted as key.
      const std::string name = Lower(ColumnString(stmt, 1));
      const bool not_null = sqlite3_column_int(stmt, 3) != 0;
      const bool has_default = sqlite3_column_type(stmt, 4) != SQLITE_NULL;
      const int pk = sqlite3_column_int(stmt, 5);
      if (name == "key") {
        has_key = true;
        // With PRIMARY KEY(extra, key), key has place 2 and is refused here. With PRIMARY KEY(key,
        // extra) it has place 1, and extra is refused by the pk != 0 branch below. Either way key
        // alone would not be unique, which the upsert needs.
        if (pk != 1) problem = "column key is not the primary key";
      } else if (name == "kind") {
        has_kind = true;
      } else if (name == "value") {
        has_value = true;
      } else if (pk != 0) {
        problem = "the primary key includes column " + name;
      } else if (not_null && !has_default) {
        // The upsert fills only key, kind and value, so a required extra column without a default
        // would make every insert fail. Other extra columns are tolerated.
        problem = "column " + name + " must be filled but is not ours";
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, "cannot read the table layout");
    if (!has_key || !has_kind || !has_value) {
      problem = "table settings lacks the columns key, kind and value";
    }
    if (!problem.empty()) return {Outcome::Damaged, "unusable table settings: " + problem};
    return {};
  }

  OpenStatus Prepare(const char* sql, sqlite3_stmt** stmt) {
    int rc = sqlite3_prepare_v2(conn, sql, -1, stmt, nullptr);
    if (rc == SQLITE_OK) return {};
    // A statement that does not fit the table (say, no unique key for the upsert) means the
    // schema is not ours.
    if ((rc & 0xff) == SQLITE_ERROR) {
      return {Outcome::Damaged, "unusable table settings: " + Error(rc)};
    }
    return Fail(rc, "cannot prepare the statements");
  }

  // Opens the file, sets it up and reads every row into `rows`.
  OpenStatus Open(const std::string& file, int busy_timeout_ms,
                  std::unordered_map<std::string, Entry>& rows) {
    path = file;
    int rc =
        sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open");
    // Turned on before the file is read, because IsDamage can recognize the two read errors only
    // by their extended codes.
    sqlite3_extended_result_codes(conn, 1);
    // Set before the first read so that a lock held by another program is waited for during
    // opening as well.
    sqlite3_busy_timeout(conn, busy_timeout_ms);
    // Until the file proves usable, closing must not checkpoint: that would fold
    // (or drop) the -wal file of a broken database before it is moved aside.
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Reading the schema is the first touch of the file; garbage shows up here.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(conn, "SELECT type FROM sqlite_master WHERE name = 'settings'", -1,
                            &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema");
    std::string type;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) type = ColumnString(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc, "cannot read the schema");
    // An empty type means the name is free and the table is created further down. A view or index
    // of that name blocks the table, so the file counts as damaged.
    if (!type.empty() && type != "table") {
      return {Outcome::Damaged, "'settings' is " + Lower(type) + ", not a table"};
    }
    if (!type.empty()) {
      OpenStatus status = CheckTable();
      if (status.outcome != Outcome::Ok) return status;
    }

    rc = sqlite3_prepare_v2(conn, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) mode = Lower(ColumnString(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return Fail(rc, "cannot switch to the WAL journal");
    if (mode != "wal") {
      Log::Warningf("Settings: ", file, " runs in journal mode '", mode, "' instead of WAL");
    }
    // In WAL mode this level skips the sync at each commit: a power cut may lose the latest
    // commits but does not corrupt the database.
    rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return Fail(rc, "cannot set synchronous=NORMAL");
    // The kind CHECK guards hand edits made with other tools. This connection only
    // ever binds the three valid kinds, and evaluating the IN list builds a temporary
    // index for every row written, which would multiply the cost of a commit.
    rc = Exec("PRAGMA ignore_check_constraints=ON");
    if (rc != SQLITE_OK) return Fail(rc, "cannot set ignore_check_constraints");
    if (type.empty()) {
      rc = Exec(kCreateTable);
      if (rc != SQLITE_OK) return Fail(rc, "cannot create table settings");
    }

    // Prepared only now because these statements compile against the table, which for a new file
    // was created just above. ON CONFLICT(key) also needs the unique key that CheckTable looked
    // for.
    for (auto [sql, target] : {
             std::pair{"BEGIN IMMEDIATE", &begin},
             std::pair{"COMMIT", &commit},
             std::pair{"ROLLBACK", &rollback},
             std::pair{
                 "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &upsert},
             std::pair{"DELETE FROM settings WHERE key = ?1", &remove},
             std::pair{"DELETE FROM settings", &remove_all},
         }) {
      OpenStatus status = Prepare(sql, target);
      if (status.outcome != Outcome::Ok) return status;
    }
    OpenStatus status = Load(rows);
    if (status.outcome == Outcome::Ok) {
      // The file has proved usable, so the last close may again fold the log into the main file.
      sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    return status;
  }

  OpenStatus Load(std::unordered_map<std::string, Entry>& rows) {
    sqlite3_stmt* stmt = nullptr;
    OpenStatus status = Prepare("SELECT key, kind, value FROM settings", &stmt);
    if (status.outcome != Outcome::Ok) return status;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      // SQLite allows NULL in a primary key that is not an integer, so such a row can exist even
      // in a table created here.
      if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
        Log::Warningf("Settings: ", path, " has a row without a key; it is ignored");
        continue;
      }
      std::string key = ColumnString(stmt, 0);
      const std::string kind = ColumnString(stmt, 1);
      // Read before ColumnString touches this column, since fetching text can convert the value
      // and leave its type undefined.
      const int type = sqlite3_column_type(stmt, 2);
      Entry entry;
      // Every row starts as unreadable and is promoted only when its kind, stored type and range
      // all agree.
      entry.kind = Kind::Unreadable;
      if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        // SQLite integers have 64 bits. A stored 3000000000 exceeds the int maximum of 2147483647,
        // so it stays unreadable instead of being cut to another number.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          entry.kind = Kind::Int;
          entry.i = static_cast<int>(v);
        }
      } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(stmt, 2);
        // A finite 1e39 is above the float maximum of about 3.4e38 and is refused, as the cast
        // would be undefined. Infinities pass because float can hold them.
        if (std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
          entry.kind = Kind::Float;
          entry.f = static_cast<float>(v);
        }
      } else if (kind == "string" && type == SQLITE_TEXT) {
        entry.kind = Kind::String;
        entry.s = ColumnString(stmt, 2);
      }
      if (entry.kind == Kind::Unreadable) {
        Log::Warningf("Settings: ", path, ": key ", Log::Quote(key), " of kind ", Log::Quote(kind),
                      " holds ", TypeName(type), " that does not fit; it reads as absent");
      }
      rows.insert_or_assign(std::move(key), std::move(entry));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      // A read that breaks off must not leave a partial set of settings with the caller.
      rows.clear();
      return Fail(rc, "cannot read the settings");
    }
    return {};
  }

  // Ends a failed write: resets the statement and rolls back an open transaction.
  void Abort(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing. Autocommit is
    // off only while a transaction is open, so ROLLBACK runs just when there is one to end.
    if (!sqlite3_get_autocommit(conn)) {
      sqlite3_step(rollback);
      sqlite3_reset(rollback);
    }
  }

  bool Step(sqlite3_stmt* stmt, std::string* error) {
    const int rc = sqlite3_step(stmt);
    // The statements passed here return no rows, so any result but SQLITE_DONE is a failure. The
    // message is taken before Abort, whose own calls would replace it.
    if (rc != SQLITE_DONE) {
      *error = Error(rc);
      Abort(stmt);
      return false;
    }
    sqlite3_reset(stmt);
    return true;
  }

  bool Write(const std::unordered_map<std::string, Entry>& cache,
             const std::unordered_set<std::string>& dirty, bool clear_all, std::string* error) {
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here
    // rather than halfway through the changes. Any failing step from here on rolls back the whole
    // batch.
    if (!Step(begin, error)) return false;
    // The clearing comes before the keys because they were changed after it: DeleteAll followed by
    // SetInt("level", 3) must leave exactly that row.
    if (clear_all && !Step(remove_all, error)) return false;
    for (const std::string& key : dirty) {
      auto it = cache.find(key);
      // Unreadable rows come from the file and are never written back as they are.
      if (it != cache.end() && it->second.kind == Kind::Unreadable) continue;
      // A changed key missing from the cache was deleted, so its row is removed; otherwise the
      // current value is inserted or replaces the old one.
      sqlite3_stmt* stmt = it == cache.end() ? remove : upsert;
      // SQLITE_STATIC makes SQLite use these bytes without copying them. That works because key
      // and cache stay unchanged until Step has run the statement.
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != cache.end()) {
        const Entry& e = it->second;
        switch (e.kind) {
          case Kind::Int:
            sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, e.i);
            break;
          case Kind::Float:
            sqlite3_bind_text(stmt, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(stmt, 3, e.f);
            break;
          default:
            sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC);
            break;
        }
      }
      if (!Step(stmt, error)) return false;
    }
    return Step(commit, error);
  }
};

SettingsStore::SettingsStore(const std::string& data_dir) { Open(data_dir); }

SettingsStore::~SettingsStore() {
  // Pending changes get a last chance to be written while the connection still exists.
  Commit();
  db_.reset();
}

void SettingsStore::Open(const std::string& data_dir) {
  // An empty folder name gives a store without a database, which lives in memory only.
  if (data_dir.empty()) return;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  path_ = (fs::path(data_dir) / "settings.db").string();
  if (ec) {
    Log::Errorf("Settings: cannot create the data folder ", data_dir, ": ", ec.message(),
                "; settings are kept in memory only");
    return;
  }
  // The second pass runs only after a damaged file was moved away. If the fresh file fails as
  // well, the store gives up instead of setting aside file after file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto db = std::make_unique<Db>();
    std::unordered_map<std::string, Entry> rows;
    OpenStatus status = db->Open(path_, busy_timeout_ms_, rows);
    if (status.outcome == Outcome::Ok) {
      // The connection and the cache are taken over together, so db_ is set only when its rows
      // have been loaded.
      db_ = std::move(db);
      cache_ = std::move(rows);
      return;
    }
    db.reset();  // the file must be closed before it is renamed
    if (status.outcome == Outcome::Unavailable || attempt > 0) {
      Log::Errorf("Settings: cannot use ", path_, ": ", status.reason,
                  "; settings are kept in memory only");
      return;
    }
    std::string moved_to, error;
    if (!MoveAside(path_, &moved_to, &error)) {
      Log::Errorf("Settings: ", path_, " cannot be read (", status.reason, ") and ", error,
                  "; settings are kept in memory only");
      return;
    }
    Log::Errorf("Settings: ", path_, " cannot be read (", status.reason, "); moved it to ",
                moved_to, " and started a fresh store");
  }
}

int SettingsStore::GetInt(const std::string& key, int def) const {
  auto it = cache_.find(key);
  // The kind must match exactly and nothing is converted: after SetFloat("x", 2), GetInt("x", 7)
  // returns 7. The other getters follow the same rule.
  return it != cache_.end() && it->second.kind == Kind::Int ? it->second.i : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && it->second.kind == Kind::Float ? it->second.f : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && it->second.kind == Kind::String ? it->second.s : def;
}

void SettingsStore::Put(const std::string& key, Entry entry) {
  cache_.insert_or_assign(key, std::move(entry));
  // Only the name is noted, and the value is looked up at commit. Setting "level" to 1, 2 and then
  // 3 therefore costs one row write, with 3.
  dirty_.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  Entry e;
  e.kind = Kind::Int;
  e.i = value;
  Put(key, std::move(e));
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, which the NOT NULL value column refuses. One such entry would make
  // the whole commit fail, and each retry too.
  if (std::isnan(value)) {
    Log::Errorf("Settings: SetFloat(\"", key, "\") was given NaN; the key keeps its value");
    return;
  }
  Entry e;
  e.kind = Kind::Float;
  e.f = value;
  Put(key, std::move(e));
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Entry e;
  e.kind = Kind::String;
  e.s = value;
  Put(key, std::move(e));
}

bool SettingsStore::HasKey(const std::string& key) const { return cache_.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  // A key that is not in the cache leaves nothing to delete, so no write is queued for it.
  if (cache_.erase(key) != 0) dirty_.insert(key);
}

void SettingsStore::DeleteAll() {
  cache_.clear();
  // Earlier changes to single keys are covered by the full clear. Keys set after this call are
  // noted anew and written after it.
  dirty_.clear();
  clear_all_pending_ = true;
}

bool SettingsStore::Commit() {
  if (!HasPendingChanges()) return true;
  if (db_) {
    std::string error;
    if (!db_->Write(cache_, dirty_, clear_all_pending_, &error)) {
      // Only the first failure in a row is logged, but all are counted: three failures and a
      // success give one error and one message naming 3 attempts.
      if (failed_commits_++ == 0) {
        Log::Errorf("Settings: cannot commit to ", path_, ": ", error,
                    "; the changes stay pending");
      }
      return false;
    }
    if (failed_commits_ > 0) {
      Log::Infof("Settings: commit to ", path_, " succeeded after ", failed_commits_,
                 " failed attempts");
    }
  }
  // Also reached without a database, where the cache is the only place for the values and the
  // commit counts as done. After a failed write this is skipped, so the same changes are tried
  // again.
  failed_commits_ = 0;
  dirty_.clear();
  clear_all_pending_ = false;
  return true;
}

void SettingsStore::SetBusyTimeout(int milliseconds) {
  // Kept for a later Open and also applied to a connection that is already open.
  busy_timeout_ms_ = milliseconds;
  if (db_) sqlite3_busy_timeout(db_->conn, milliseconds);
}

}  // namespace engine
