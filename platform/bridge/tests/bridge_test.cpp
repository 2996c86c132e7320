#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "platform/bridge/host_java_stand_in.h"
#include "platform/bridge/java_registry.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using Texts = std::vector<std::string>;

// A folder of its own for one test, removed with its contents at the end of the scope. The process
// id keeps parallel test processes apart, and the counter keeps folders within one process apart.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("bridge_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  fs::path path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The host's calls as the native bridge makes them at start-up.
struct Bridge {
  explicit Bridge(JavaClassRegistry& j) : java(j), activity(j.CurrentActivity()) {}
  JavaClassRegistry& java;
  JavaObject activity;
  JavaObject host, prefs;

  // Fetches both instances, then sets the flag if it reads as 0. On an empty store this makes five
  // calls: two getInstance, then getInt, putInt and apply. If the flag is already 1, it stops
  // after getInt, at three.
  void SetUp() {
    if (auto cls = java.FindClass(HostJavaStandIn::kHostInitializer)) {
      host = java.CallStaticObject(*cls, "getInstance", {activity});
    }
    if (auto cls = java.FindClass(HostJavaStandIn::kAppPreferences)) {
      prefs = java.CallStaticObject(*cls, "getInstance", {activity});
    }
    // The plain 0 is an int and so becomes the int32_t alternative, which is the type getInt asks
    // for.
    if (prefs && java.CallInt(prefs, "getInt", {std::string("isSavedStatistis"), 0}) == 0) {
      java.CallVoid(prefs, "putInt", {std::string("isSavedStatistis"), 1});
      // Must follow putInt, because apply saves the values as they stand at that moment.
      java.CallVoid(prefs, "apply", {});
    }
  }
  void Report(const std::string& scene) {
    // Without an instance nothing is sent, so nothing is recorded either.
    if (host) {
      java.CallVoid(host, "CurrentLoadedScene",
                    {activity, scene, std::string("-2"), std::string("-2")});
    }
  }
};

TEST(HostJavaStandIn, RecordsTheHostCallsInOrder) {
  TempDir dir;
  HostJavaStandIn java(dir.str());
  Bridge bridge(java);
  bridge.SetUp();
  bridge.Report("StartupScene");
  java.CallVoid(bridge.host, "SetHandler", {bridge.activity});
  java.CallVoid(bridge.host, "updateWaitTime", {int64_t{2400}});
  java.CallVoid(bridge.host, "SetHandler", {bridge.activity});
  EXPECT_EQ(
      java.CallTexts(),
      (Texts{"com.tarnwick.HostInitializer.getInstance(activity)",
             "com.tarnwick.pref.AppPreferences.getInstance(activity)",
             "com.tarnwick.pref.AppPreferences.getInt(isSavedStatistis, 0)",
             "com.tarnwick.pref.AppPreferences.putInt(isSavedStatistis, 1)",
             "com.tarnwick.pref.AppPreferences.apply()",
             "com.tarnwick.HostInitializer.CurrentLoadedScene(activity, StartupScene, -2, -2)",
             "com.tarnwick.HostInitializer.SetHandler(activity)",
             "com.tarnwick.HostInitializer.updateWaitTime(2400L)",
             "com.tarnwick.HostInitializer.SetHandler(activity)"}));
  EXPECT_TRUE(java.calls()[0].is_static);
  // Index 5 is CurrentLoadedScene, the first call after the five from SetUp().
  EXPECT_FALSE(java.calls()[5].is_static);
  EXPECT_EQ(java.current_scene(), "StartupScene");
  EXPECT_EQ(java.wait_time(), 2400);
  EXPECT_EQ(java.handler_registrations(), 2);
}

TEST(HostJavaStandIn, PreferencesPersistOnlyWhenApplied) {
  TempDir dir;
  {
    HostJavaStandIn java(dir.str());
    Bridge bridge(java);
    bridge.SetUp();  // first run: the flag is written and applied
    // Never followed by apply, so it is readable in this instance but must be gone in the next.
    java.CallVoid(bridge.prefs, "putInt", {std::string("unapplied"), 7});
    EXPECT_EQ(java.CallInt(bridge.prefs, "getInt", {std::string("unapplied"), 0}), 7);
    EXPECT_EQ(java.applied_prefs(), (JavaPrefs{{"isSavedStatistis", 1}}));
  }
  // The temporary file has been renamed over the real one.
  EXPECT_FALSE(fs::exists(dir.path() / "java_prefs.json.tmp"));
  {
    LogCapture log;
    HostJavaStandIn java(dir.str());
    Bridge bridge(java);
    bridge.SetUp();  // a later run: the flag is read and left alone
    // getInt being the last call shows that neither putInt nor apply came after it.
    EXPECT_EQ(java.CallTexts().back(),
              "com.tarnwick.pref.AppPreferences.getInt(isSavedStatistis, 0)");
    // The answer is the default passed in, which proves the key is absent rather than stored as 0.
    EXPECT_EQ(java.CallInt(bridge.prefs, "getInt", {std::string("unapplied"), -1}), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST(HostJavaStandIn, UnreadablePreferencesStartEmptyAndAreMovedAside) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not JSON", "{\"isSavedStatistis\": ", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not an object", "[1]", "top level is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps one case's .corrupt file out of the next.
    TempDir dir;
    fs::path file = dir.path() / "java_prefs.json";
    std::ofstream(file) << c.text;
    LogCapture log;
    HostJavaStandIn java(dir.str());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(log.Contains(c.reason, LogLevel::Error));
    EXPECT_TRUE(java.applied_prefs().empty());
    // The broken file is kept for inspection, not overwritten.
    EXPECT_EQ(ReadFile(dir.path() / "java_prefs.json.corrupt"), c.text);
    Bridge bridge(java);
    bridge.SetUp();
    // Reads the file that SetUp() has just saved in place of the broken one.
    HostJavaStandIn reread(dir.str());
    EXPECT_EQ(reread.applied_prefs(), (JavaPrefs{{"isSavedStatistis", 1}}));
  }
}

TEST(HostJavaStandIn, EntriesThatAreNotIntsAreLeftOut) {
  TempDir dir;
  std::ofstream(dir.path() / "java_prefs.json")
      << R"({"a": 1, "b": "x", "c": 5000000000, "d": -2147483648, "e": 1.5})";
  LogCapture log;
  HostJavaStandIn java(dir.str());
  // "d" is the lowest 32-bit value and still fits. The three errors below are for "b", "c" and
  // "e", one each.
  EXPECT_EQ(java.applied_prefs(), (JavaPrefs{{"a", 1}, {"d", -2147483648}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("\"c\"", LogLevel::Error));
}

TEST(HostJavaStandIn, CallsThatFitNoMethodAreLoggedAndIgnored) {
  HostJavaStandIn java("");
  Bridge bridge(java);
  bridge.SetUp();
  // Begins after SetUp(), so only the five misfit calls below are counted.
  LogCapture log;
  java.CallVoid(bridge.host, "updateWaitTime", {int32_t{2400}});  // wants a 64-bit int
  java.CallVoid(bridge.host, "NoSuchMethod", {});
  java.CallVoid(bridge.prefs, "putInt", {std::string("k")});
  // The method exists on the preferences, not on this target, so the result is 0 and not the
  // default 3.
  EXPECT_EQ(java.CallInt(bridge.host, "getInt", {std::string("k"), 3}), 0);
  // Handle 0 belongs to neither instance, though the method name and arguments would fit the host.
  java.CallVoid(JavaObject{}, "SetHandler", {bridge.activity});
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_FALSE(java.wait_time());
  EXPECT_EQ(java.handler_registrations(), 0);
  // Five calls from SetUp() on an empty store, plus the five above.
  EXPECT_EQ(java.calls().size(), 5u + 5u);  // recorded all the same
  EXPECT_FALSE(java.FindClass("com.example.Unknown"));
}

TEST(HostJavaStandIn, MissingClassGivesNoInstance) {
  HostJavaStandIn java("");
  java.RemoveClass(HostJavaStandIn::kHostInitializer);
  Bridge bridge(java);
  bridge.SetUp();
  bridge.Report("StartupScene");
  EXPECT_FALSE(bridge.host);
  EXPECT_TRUE(bridge.prefs);
  EXPECT_FALSE(java.current_scene());
  // Looking up a class is not recorded, so the failed lookup of the first class leaves no trace
  // and the list opens with the second.
  EXPECT_EQ(java.CallTexts().front(), "com.tarnwick.pref.AppPreferences.getInstance(activity)");
}

TEST(HostJavaStandIn, UnwritableFolderKeepsValuesInMemory) {
  TempDir dir;
  // A regular file stands where the data folder should be, so no file can be created beneath it.
  std::string blocked = (dir.path() / "blocked").string();
  std::ofstream(blocked) << "x";
  LogCapture log;
  HostJavaStandIn java(blocked);
  Bridge bridge(java);
  bridge.SetUp();
  // The single error comes from the save; loading from the impossible path logs none.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("not saved", LogLevel::Error));
  EXPECT_EQ(java.CallInt(bridge.prefs, "getInt", {std::string("isSavedStatistis"), 0}), 1);
}

TEST(RecordingJavaRegistry, AnswersWhatItWasToldAndRecordsEverything) {
  RecordingJavaRegistry java;
  Bridge bridge(java);
  // Answering 1 makes the flag look set, so SetUp() skips putInt and apply.
  java.SetIntResult("getInt", 1);
  bridge.SetUp();
  bridge.Report("_MainMenu");
  EXPECT_EQ(
      java.CallTexts(),
      (Texts{"com.tarnwick.HostInitializer.getInstance(activity)",
             "com.tarnwick.pref.AppPreferences.getInstance(activity)",
             "com.tarnwick.pref.AppPreferences.getInt(isSavedStatistis, 0)",
             "com.tarnwick.HostInitializer.CurrentLoadedScene(activity, _MainMenu, -2, -2)"}));
  java.ClearCalls();
  // Two ways to end up without an instance: a null result still records its getInstance call,
  // while a removed class is never called. That leaves one entry in the list, and Report() adds
  // none.
  java.SetStaticReturnsNull(HostJavaStandIn::kHostInitializer);
  java.RemoveClass(HostJavaStandIn::kAppPreferences);
  Bridge second(java);
  second.SetUp();
  second.Report("_MainMenu");
  EXPECT_EQ(java.CallTexts(), (Texts{"com.tarnwick.HostInitializer.getInstance(activity)"}));
}

}  // namespace
}  // namespace platform
