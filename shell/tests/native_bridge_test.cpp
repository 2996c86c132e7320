/*
 * Boots the shell in a harness and compares the text of the Java calls it makes with expected
 * lists. Report and the two prefixes build those texts, so a changed class, argument or order
 * fails the match. Most tests use the harness's call recorder; the last one turns on host_java to
 * read the resulting state as well. Calls pile up from Boot onwards, so a test that cares about
 * later ones clears the list first.
 */
#include "shell/native_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "shell/testing/shell_harness.h"

namespace shell {
namespace {

using Texts = std::vector<std::string>;
using testing::ShellHarness;
using testing::ShellHarnessOptions;

const std::string kHost = "com.tarnwick.HostInitializer.";
const std::string kPrefs = "com.tarnwick.pref.AppPreferences.";

std::string Report(const std::string& scene) {
  return kHost + "CurrentLoadedScene(activity, " + scene + ", -2, -2)";
}

ShellHarnessOptions WithEntry() {
  ShellHarnessOptions o;
  o.scenes.push_back({"Entry", nullptr});
  o.scenes.push_back({"Overlay", nullptr});
  return o;
}

TEST(NativeBridge, StartUpCallsInOrderThenTheWaitTimeOneSecondLater) {
  ShellHarness h;
  h.Boot();
  Texts expected = {kHost + "getInstance(activity)", kPrefs + "getInstance(activity)",
                    kPrefs + "getInt(isSavedStatistis, 0)", kPrefs + "putInt(isSavedStatistis, 1)",
                    kPrefs + "apply()", Report("StartupScene"), kHost + "SetHandler(activity)",
                    // the start-up scene's own load completes after the bridge started
                    Report("StartupScene")};
  EXPECT_EQ(h.java().CallTexts(), expected);
  // 0.9 s is still short of the one-second wait, and the further 0.2 s makes 1.1 s, which is past
  // it.
  h.Advance(0.9);
  EXPECT_EQ(h.java().CallTexts().size(), expected.size());
  h.Advance(0.2);
  expected.push_back(kHost + "updateWaitTime(2400L)");
  expected.push_back(kHost + "SetHandler(activity)");
  EXPECT_EQ(h.java().CallTexts(), expected);
}

TEST(NativeBridge, ReportsTheActiveSceneAfterEveryLoadInPlaceOrOnTop) {
  ShellHarness h(WithEntry());
  h.Boot();
  h.java().ClearCalls();
  h.engine().LoadScene("Entry", engine::LoadSceneMode::Single, false);
  h.engine().LoadScene("Overlay", engine::LoadSceneMode::Additive, false);
  h.Frame();
  // Both reports name Entry because an additive load leaves the active scene as it was; Overlay
  // never appears.
  EXPECT_EQ(h.java().CallTexts(), (Texts{Report("Entry"), Report("Entry")}));
}

TEST(NativeBridge, WithoutTheHostClassEveryHostCallIsSkipped) {
  ShellHarness h;
  h.recordingJava()->RemoveClass("com.tarnwick.HostInitializer");
  h.Boot();
  h.Advance(1.5);
  // rfind with position 0 can match only at the start of the text, so a result of 0 means the call
  // begins with the host prefix.
  for (const auto& call : h.java().CallTexts()) EXPECT_NE(call.rfind(kHost, 0), 0u) << call;
  EXPECT_EQ(h.java().CallTexts().back(), kPrefs + "apply()");
}

TEST(NativeBridge, TheFirstRunFlagIsSetOnceAndKeptByLaterRuns) {
  ShellHarnessOptions o;
  o.host_java = true;
  ShellHarness h(o);
  h.Boot();
  EXPECT_EQ(h.hostJava()->applied_prefs().at("isSavedStatistis"), 1);
  EXPECT_EQ(h.hostJava()->current_scene(), "StartupScene");
  h.Advance(1.1);
  EXPECT_EQ(h.hostJava()->wait_time(), 2400);
  EXPECT_EQ(h.hostJava()->handler_registrations(), 2);
  h.Restart();
  h.Boot();
  Texts prefs_calls;
  for (const auto& c : h.java().CallTexts())
    if (c.rfind(kPrefs, 0) == 0) prefs_calls.push_back(c);
  // The stored 1 survives Restart, so the second run reads the flag and makes no putInt or apply
  // call.
  EXPECT_EQ(prefs_calls,
            (Texts{kPrefs + "getInstance(activity)", kPrefs + "getInt(isSavedStatistis, 0)"}));
}

}  // namespace
}  // namespace shell
