#pragma once
// The settings store: named int, float and string values kept in one SQLite
// database (<data folder>/settings.db, WAL journal).
//
// Every value lives in an in-memory cache that is filled when the store opens,
// so reads never touch the disk and a write is visible to the next read at
// once. Writes are queued; Commit() writes everything changed since the last
// commit in one transaction. The frame loop commits once per frame, so a crash
// loses at most the last frame's writes and never leaves a half-written frame.
//
// A database that cannot be opened or read is moved aside to
// settings.db.corrupt-<UTC time> with a logged error, and a fresh one starts.
//
// The store is used from the frame thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SettingsStore {
 public:
  // Opens <data_dir>/settings.db, creating the folder and the file. An empty
  // data_dir gives a store that lives in memory only.
  explicit SettingsStore(const std::string& data_dir);
  // Commits what is pending, then closes the database.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A key that is missing, or holds another kind of value, reads as def.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // A write replaces the key's value and kind.
  void SetInt(const std::string& key, int value);
  // NaN cannot be stored (SQLite keeps NaN as NULL); it is refused with a logged error.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Also true for a row in the file whose value does not fit its kind (it reads as absent).
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last commit in one transaction. On failure
  // the error is logged (once per run of failures) and the changes stay
  // pending for the next commit. Returns whether everything pending is stored.
  bool Commit();
  // Commits at once.
  bool Save() { return Commit(); }

  // True when changes are waiting for a commit.
  bool HasPendingChanges() const { return clear_all_pending_ || !dirty_.empty(); }
  // True when values are written to a file; false for an in-memory store,
  // including one that fell back to memory because the file was unusable.
  bool persistent() const { return db_ != nullptr; }
  // The database file ("" when the store was made without a data folder).
  const std::string& path() const { return path_; }
  // How long a commit waits for another connection's lock (default 250 ms).
  void SetBusyTimeout(int milliseconds);

 private:
  struct Db;  // the SQLite connection and its prepared statements
  enum class Kind : uint8_t { Int, Float, String, Unreadable };
  struct Entry {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
  };

  void Open(const std::string& data_dir);
  void Put(const std::string& key, Entry entry);

  std::string path_;
  std::unique_ptr<Db> db_;
  std::unordered_map<std::string, Entry> cache_;
  std::unordered_set<std::string> dirty_;  // keys written or deleted since the last commit
  bool clear_all_pending_ = false;         // DeleteAll() since the last commit
  int busy_timeout_ms_ = 250;
  int failed_commits_ = 0;  // commits failed in a row
};

}  // namespace engine
