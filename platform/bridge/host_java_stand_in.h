#pragma once
// A stand-in of the maker's Java part: the classes com.tarnwick.HostInitializer
// and com.tarnwick.pref.AppPreferences, reached through the Java class
// registry. Every call is recorded in order. The preferences persist in the
// data folder (java_prefs.json), written atomically on apply().
//
//   HostInitializer   static getInstance(activity) -> instance
//                     CurrentLoadedScene(activity, scene, text, text)
//                     SetHandler(activity)
//                     updateWaitTime(64-bit int)
//   AppPreferences    static getInstance(activity) -> instance
//                     getInt(key, default) -> int
//                     putInt(key, value)
//                     apply()
//
// A call with an unknown method or unfitting arguments is recorded, logged
// as an error and otherwise ignored (object results are null, int results 0).
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/bridge/java_prefs_file.h"
#include "platform/bridge/java_registry.h"

namespace platform {

class HostJavaStandIn : public JavaClassRegistry {
 public:
  static constexpr const char* kHostInitializer = "com.tarnwick.HostInitializer";
  static constexpr const char* kAppPreferences = "com.tarnwick.pref.AppPreferences";

  // Preferences live in <data_dir>/java_prefs.json; with an empty data_dir
  // they are kept in memory only. A file that cannot be read is a logged
  // error: it is moved aside (java_prefs.json.corrupt) and the preferences
  // start empty.
  explicit HostJavaStandIn(const std::string& data_dir);

  JavaObject CurrentActivity() override { return Activity(); }
  std::optional<JavaClass> FindClass(const std::string& name) override;
  JavaObject CallStaticObject(const JavaClass& cls, const std::string& method,
                              const std::vector<JavaValue>& args) override;
  void CallVoid(const JavaObject& target, const std::string& method,
                const std::vector<JavaValue>& args) override;
  int32_t CallInt(const JavaObject& target, const std::string& method,
                  const std::vector<JavaValue>& args) override;

  // For tests of the "class is missing" path: the class is not found.
  void RemoveClass(const std::string& name);

  // What the host side holds.
  std::optional<std::string> current_scene() const;
  std::optional<int64_t> wait_time() const;
  int handler_registrations() const;
  // Preferences as last applied (what the file holds).
  JavaPrefs applied_prefs() const;
  const std::string& prefs_path() const { return prefs_path_; }

 private:
  enum class Kind { None, Host, Prefs };
  Kind KindOf(const JavaObject& target) const;
  void Mismatch(const std::string& cls, const std::string& method,
                const std::vector<JavaValue>& args) const;
  void LoadPrefs();
  void Apply();

  static constexpr uint64_t kHostHandle = 2;
  static constexpr uint64_t kPrefsHandle = 3;

  mutable std::mutex mu_;
  std::set<std::string> removed_;
  std::string prefs_path_;
  JavaPrefs prefs_;
  JavaPrefs applied_;
  std::optional<std::string> scene_;
  std::optional<int64_t> wait_time_;
  int handlers_ = 0;
};

}  // namespace platform
