#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/script.h"

namespace engine::testing {
namespace {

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

}  // namespace
}  // namespace engine::testing
