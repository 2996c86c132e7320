/*
 * Plays the Java side for the native bridge: hands out two known classes with one fixed instance
 * each, and answers their methods by name and exact argument types. Each call is recorded first
 * and then matched; a match changes the state under mu_, and the rest ends in Mismatch().
 * Preferences have two stages: putInt changes the working map, and apply copies it to the applied
 * map and, when there is a data folder, to disk. The constructor loads that file, so a later
 * instance on the same folder starts from the last saved values.
 */
#include "platform/bridge/host_java_stand_in.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/file.h"
#include "engine/log/log.h"

namespace platform {
namespace {

using engine::Log;

// The file holds a handful of flags; anything much larger is not one.
constexpr size_t kMaxJavaPrefsBytes = 1 << 20;

// Tells whether the arguments match the listed types in number and order. Variant alternatives
// must match exactly, with no widening: Fits<int64_t> refuses an int32_t 2400. The size check
// comes first, so args[i++] stays in range, and the fold stops at the first misfit.
template <typename... T>
bool Fits(const std::vector<JavaValue>& args) {
  if (args.size() != sizeof...(T)) return false;
  size_t i = 0;
  return (std::holds_alternative<T>(args[i++]) && ...);
}

bool Fits0(const std::vector<JavaValue>& args) { return args.empty(); }

}  // namespace

HostJavaStandIn::HostJavaStandIn(const std::string& data_dir) {
  if (!data_dir.empty()) {
    // prefs_path_ stays empty without a data folder, and Apply() takes that as the sign to skip
    // the disk.
    prefs_path_ = (std::filesystem::path(data_dir) / "java_prefs.json").string();
    LoadPrefs();
  }
}

void HostJavaStandIn::LoadPrefs() {
  engine::FileText file =
      engine::ReadFile(prefs_path_, kMaxJavaPrefsBytes, engine::OnFileError::Quiet);
  if (file.error == engine::FileError::Missing) return;  // first run
  std::error_code ec;
  std::string error;
  std::vector<std::string> skipped;
  // The parser runs only when the read succeeded, so for a failed read `error` is still empty and
  // is filled in below.
  if (!file || !ParseJavaPrefs(file.text, prefs_, error, skipped)) {
    if (!file)
      error = file.error == engine::FileError::TooLarge
                  ? Log::Join("larger than the limit of ", kMaxJavaPrefsBytes, " bytes")
                  : "cannot read the file";
    std::string aside = prefs_path_ + ".corrupt";
    // Moving the file away lets the next Apply() write a new one without destroying the old text.
    // The overload with `ec` reports failure instead of throwing, and the log line tells which way
    // it went.
    std::filesystem::rename(prefs_path_, aside, ec);
    Log::Errorf(
        prefs_path_, ": ", error, "; the Java preferences start empty",
        ec ? " (the file could not be moved aside)" : " (the file was moved to " + aside + ")");
    prefs_.clear();
    return;
  }
  for (const auto& key : skipped) {
    Log::Errorf(prefs_path_, ": ", Log::Quote(key), " is not a 32-bit int; it is left out");
  }
  // Makes applied_prefs() show the loaded values before the first apply() of this run.
  applied_ = prefs_;
}

// Runs with mu_ already held by CallVoid(), so it must not lock it again; the mutex is not
// recursive.
void HostJavaStandIn::Apply() {
  applied_ = prefs_;
  if (prefs_path_.empty()) return;
  std::error_code ec;
  // The result in `ec` is not looked at: if the folder could not be made, the write below fails
  // and logs the reason.
  std::filesystem::create_directories(std::filesystem::path(prefs_path_).parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(prefs_path_, FormatJavaPrefs(prefs_), error)) {
    Log::Errorf(prefs_path_, ": the Java preferences were not saved: ", error);
  }
}

std::optional<JavaClass> HostJavaStandIn::FindClass(const std::string& name) {
  std::lock_guard<std::mutex> l(mu_);
  // Removal is checked first, so it also hides the two known classes.
  if (removed_.count(name)) return std::nullopt;
  if (name == kHostInitializer || name == kAppPreferences) return JavaClass{name};
  return std::nullopt;
}

void HostJavaStandIn::RemoveClass(const std::string& name) {
  std::lock_guard<std::mutex> l(mu_);
  removed_.insert(name);
}

// Builds a JavaCall just to format the message; nothing is recorded here, since the callers have
// done that. It is reached with mu_ held from CallVoid() and CallInt(), so it must not take that
// lock.
void HostJavaStandIn::Mismatch(const std::string& cls, const std::string& method,
                               const std::vector<JavaValue>& args) const {
  Log::Errorf("Java stand-in: no method ",
              JavaCall{cls.empty() ? "(null object)" : cls, method, args, false}.ToString(),
              " with these arguments; the call is ignored");
}

JavaObject HostJavaStandIn::CallStaticObject(const JavaClass& cls, const std::string& method,
                                             const std::vector<JavaValue>& args) {
  // Recording comes before matching, so refused calls show up in calls() too.
  Record({cls.name, method, args, true});
  if (method == "getInstance" && Fits<JavaObject>(args) && std::get<JavaObject>(args[0])) {
    std::lock_guard<std::mutex> l(mu_);
    // Checked again here because a JavaClass found before RemoveClass() may still be in the
    // caller's hands.
    if (removed_.count(cls.name) == 0) {
      // The handle is a constant, so repeated getInstance calls return objects that compare equal.
      if (cls.name == kHostInitializer) return {kHostHandle, kHostInitializer};
      if (cls.name == kAppPreferences) return {kPrefsHandle, kAppPreferences};
    }
  }
  Mismatch(cls.name, method, args);
  return {};
}

// Goes by the handle alone and ignores class_name. The null object (0) and the activity (1) both
// give None.
HostJavaStandIn::Kind HostJavaStandIn::KindOf(const JavaObject& target) const {
  if (target.handle == kHostHandle) return Kind::Host;
  if (target.handle == kPrefsHandle) return Kind::Prefs;
  return Kind::None;
}

// A fitting call returns from inside its case; whatever breaks out of the switch, a null target
// included, reaches Mismatch().
void HostJavaStandIn::CallVoid(const JavaObject& target, const std::string& method,
                               const std::vector<JavaValue>& args) {
  Record({target.class_name, method, args, false});
  std::lock_guard<std::mutex> l(mu_);
  switch (KindOf(target)) {
    case Kind::Host:
      if (method == "CurrentLoadedScene" &&
          Fits<JavaObject, std::string, std::string, std::string>(args)) {
        scene_ = std::get<std::string>(args[1]);
        return;
      }
      if (method == "SetHandler" && Fits<JavaObject>(args)) {
        handlers_++;
        return;
      }
      if (method == "updateWaitTime" && Fits<int64_t>(args)) {
        wait_time_ = std::get<int64_t>(args[0]);
        return;
      }
      break;
    case Kind::Prefs:
      if (method == "putInt" && Fits<std::string, int32_t>(args)) {
        // Changes the working map only; applied_ and the file wait for apply().
        prefs_[std::get<std::string>(args[0])] = std::get<int32_t>(args[1]);
        return;
      }
      if (method == "apply" && Fits0(args)) {
        Apply();
        return;
      }
      break;
    case Kind::None:
      break;
  }
  Mismatch(target.class_name, method, args);
}

int32_t HostJavaStandIn::CallInt(const JavaObject& target, const std::string& method,
                                 const std::vector<JavaValue>& args) {
  Record({target.class_name, method, args, false});
  std::lock_guard<std::mutex> l(mu_);
  if (KindOf(target) == Kind::Prefs && method == "getInt" && Fits<std::string, int32_t>(args)) {
    auto it = prefs_.find(std::get<std::string>(args[0]));
    // An absent key gives the caller's default and does not store it.
    return it != prefs_.end() ? it->second : std::get<int32_t>(args[1]);
  }
  Mismatch(target.class_name, method, args);
  return 0;
}

std::optional<std::string> HostJavaStandIn::current_scene() const {
  std::lock_guard<std::mutex> l(mu_);
  return scene_;
}

std::optional<int64_t> HostJavaStandIn::wait_time() const {
  std::lock_guard<std::mutex> l(mu_);
  return wait_time_;
}

int HostJavaStandIn::handler_registrations() const {
  std::lock_guard<std::mutex> l(mu_);
  return handlers_;
}

JavaPrefs HostJavaStandIn::applied_prefs() const {
  std::lock_guard<std::mutex> l(mu_);
  return applied_;
}

}  // namespace platform
