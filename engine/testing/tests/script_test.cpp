/*
 * Checks script parsing on its own, then runs parsed scripts against an engine driven by a
 * Harness. HarnessHost is the link between the two: a script's Run calls it for frames, presses
 * and screenshots, and it forwards frames to the harness. The tests boot the harness before
 * running a script, since the steps act on its active scene and input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "engine/testing/script.h"

namespace engine::testing {
namespace {

// Keeps only a reference, so the Harness must outlive it. Pressing succeeds for "Play" alone,
// which lets a test provoke a failing step with another name.
class HarnessHost : public ScriptHost {
 public:
  explicit HarnessHost(Harness& h) : h_(h) {}
  Engine& engine() override { return h_.engine(); }
  void RunFrame() override { h_.Frame(); }
  double frameDt() const override { return h_.frameDt(); }
  bool Press(const std::string& name) override { return name == "Play"; }
  bool Screenshot(const std::string&) override { return true; }

 private:
  Harness& h_;
};

TEST(Script, ParsesEveryStepAndNamesTheLineOfAMalformedOne) {
  Script s;
  ASSERT_TRUE(s.Parse(
      "# a walk\nwait 1.5\nframes 3\ntap 10 20  # comment\ndrag 1 2 3 4 0.5\npress Play Button\n"
      "key back\nshot a.png\nexpect-scene _MainMenu\n"));
  ASSERT_EQ(s.steps().size(), 8u);
  EXPECT_EQ(s.steps()[4].text, "Play Button");
  EXPECT_EQ(s.steps()[2].line, 4);
  for (const char* bad :
       {"wait", "wait -1", "tap 1", "frames x", "key nowhere", "jump 3", "tap 1 2 3", "wait 1e300",
                          "drag 0 0 1 1 1e9", "key f4294967297", "key f1x"}) {
    Script b;
    EXPECT_FALSE(b.Parse(std::string("frames 1\n") + bad, "walk.txt")) << bad;
    EXPECT_NE(b.error().find("walk.txt:2"), std::string::npos) << b.error();
  }
}

TEST(Script, RunsStepsAndStopsAtTheFirstFailedOne) {
  HarnessOptions o;
  o.build_list = {{"Main", nullptr}};
  Harness h(o);
  h.Boot();
  HarnessHost host(h);
  Script ok;
  ASSERT_TRUE(ok.Parse("wait 1\nframes 2\ntap 540 960\npress Play\nexpect-scene Main\n"));
  EXPECT_TRUE(ok.Run(host)) << ok.error();
  EXPECT_GE(h.engine().time().unscaledTime, 1.0);
  Script bad;
  ASSERT_TRUE(bad.Parse("frames 1\npress Nothing\nframes 100\n", "s"));
  LogCapture log;
  EXPECT_FALSE(bad.Run(host));
  EXPECT_NE(bad.error().find("s:2"), std::string::npos);
  Script wrong_scene;
  ASSERT_TRUE(wrong_scene.Parse("expect-scene Other\n"));
  EXPECT_FALSE(wrong_scene.Run(host));
}

TEST(Script, HeldButtonsFollowThePointerUntilReleased) {
  Script s;
  ASSERT_TRUE(s.Parse("down 100 200\ndown 300 400 1\nmove 500 400 0.1\nup 1\nup\n"));
  ASSERT_EQ(s.steps().size(), 5u);
  EXPECT_EQ(s.steps()[1].button, 1);
  EXPECT_EQ(s.steps()[4].button, 0);
  for (const char* bad : {"down 1", "down 1 2 3", "down 1 2 x", "move 1 2", "up 2", "up x",
                          "up 0 0", "move 1 2 -1"}) {
    Script b;
    EXPECT_FALSE(b.Parse(bad)) << bad;
  }

  HarnessOptions o;
  o.build_list = {{"Main", nullptr}};
  Harness h(o);
  h.Boot();
  HarnessHost host(h);
  // Left held at (100, 200), then the right at (300, 400) moved to (500, 400).
  struct Probe : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
      Vector3 m = Input::mousePosition();
      // Writes both buttons and the position, such as "10@100,200" for left held, right not.
      // Subtracting y from 1920 turns it back into the script's y, which runs down from the top.
      seen.push_back(std::to_string(Input::GetMouseButton(0)) +
                     std::to_string(Input::GetMouseButton(1)) + "@" +
                     std::to_string(static_cast<int>(m.x)) + "," +
                     std::to_string(1920 - static_cast<int>(m.y)));
    }
  };
  auto& probe = h.engine().activeScene()->Create("Probe").AddComponent<Probe>();
  h.Frame();
  // Drops what the frame before the script recorded, so the first entry belongs to the first
  // "down".
  probe.seen.clear();
  ASSERT_TRUE(s.Run(host)) << s.error();
  ASSERT_GE(probe.seen.size(), 5u);
  EXPECT_EQ(probe.seen.front(), "10@100,200");
  EXPECT_EQ(probe.seen[1], "11@300,400");
  // Counted from the end, because the move's frame count depends on the frame time: the last three
  // entries are the finished move, right released, then left released.
  EXPECT_EQ(probe.seen[probe.seen.size() - 3], "11@500,400");
  EXPECT_EQ(probe.seen[probe.seen.size() - 2], "10@500,400");
  EXPECT_EQ(probe.seen.back(), "00@500,400");
}

}  // namespace
}  // namespace engine::testing
