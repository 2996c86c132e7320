// The breathing toy: the cross-fade cycle's order and times under a seed, its
// restart, and the back path that names a scene outside the build.
#include "toys/physics/breathing/mediation_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/build.h"
#include "shell/hub/scene_flow.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::breathing {
namespace {

using engine::GameObject;
using engine::Scene;

// One run of frames in which the same text moved the same way.
struct Phase {
  std::string what;  // "hold", "in-" (breathe in fading out), "in+", "out-", "out+"
  int frames = 0;
};

struct BreathingStage {
  static engine::testing::HarnessOptions Options(uint64_t seed) {
    engine::testing::HarnessOptions o;
    o.seed = seed;
    o.frame_dt = 1.0 / 60.0;
    return o;
  }
  explicit BreathingStage(uint64_t seed) : h(Options(seed)) {
    Scene& scene = h.engine().CreateScene("Mediation");
    engine::Engine::BuildScope build(h.engine());
    GameObject& canvas = engine::ui::MakeCanvas(scene, "Canvas", 0);
    in = &scene.CreateUI("In", &canvas.transform()).AddComponent<engine::Text>();
    out = &scene.CreateUI("Out", &canvas.transform()).AddComponent<engine::Text>();
    in->color = engine::Color{1, 1, 1, 1};
    out->color = engine::Color{1, 1, 1, 0};
    game = &canvas.AddComponent<MediationGame>();
    game->breathInText = in;
    game->breathOutText = out;
  }

  // Plays `seconds` and folds the frames into phases; a frame or two without
  // change between two fades (a fade's first step sets the value it already
  // has) is not a hold.
  std::vector<Phase> Play(double seconds) {
    std::vector<Phase> phases;
    float last_in = in->color.a, last_out = out->color.a;
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      h.Frame();
      EXPECT_EQ(in->color.r, 1.f);
      EXPECT_EQ(out->color.g, 1.f);
      std::string what = "hold";
      // A fade's first step may set the value it nearly has already.
      auto moved = [](float a, float b) { return std::fabs(a - b) > MediationGame::kFadeStep / 2; };
      if (moved(in->color.a, last_in)) what = in->color.a < last_in ? "in-" : "in+";
      if (moved(out->color.a, last_out)) {
        EXPECT_EQ(what, "hold") << "both texts moved in one frame";
        what = out->color.a < last_out ? "out-" : "out+";
      }
      last_in = in->color.a;
      last_out = out->color.a;
      if (!phases.empty() && phases.back().what == what) {
        ++phases.back().frames;
      } else if (what != "hold" && phases.size() >= 2 && phases.back().what == "hold" &&
                 phases.back().frames <= 2 && phases[phases.size() - 2].what == what) {
        phases.pop_back();
        ++phases.back().frames;
      } else {
        phases.push_back({what, 1});
      }
    }
    // Fold the short gaps between two different fades.
    std::vector<Phase> folded;
    for (const Phase& p : phases)
      if (!(p.what == "hold" && p.frames <= 2 && !folded.empty())) folded.push_back(p);
    return folded;
  }

  engine::testing::Harness h;
  engine::Text* in = nullptr;
  engine::Text* out = nullptr;
  MediationGame* game = nullptr;
};

TEST(BreathingCycle, TheTextsCrossFadeInOrderWithHoldsOfTwoToFourSecondsAndTheCycleRestarts) {
  BreathingStage st(7);
  std::vector<Phase> phases = st.Play(40);
  const std::vector<std::string> order = {"hold", "in-", "out+", "hold", "out-", "in+"};
  ASSERT_GE(phases.size(), 13u) << "two whole cycles and the start of a third";
  for (size_t i = 0; i + 1 < phases.size(); ++i) {  // the last phase may be cut
    const Phase& p = phases[i];
    EXPECT_EQ(p.what, order[i % order.size()]) << "phase " << i;
    if (p.what == "hold") {
      // The first hold also holds the frame the routine started in.
      EXPECT_GE(p.frames, 2 * 60 - 3) << "phase " << i;
      EXPECT_LE(p.frames, 4 * 60 + 3) << "phase " << i;
    } else {
      // 0.01 a step, one step a frame: about a hundred frames from 1 to 0.
      EXPECT_GE(p.frames, 98) << "phase " << i;
      EXPECT_LE(p.frames, 102) << "phase " << i;
    }
  }
  // After a fade the text is gone or whole to within one step.
  BreathingStage whole(7);
  whole.Play(4 + 100 / 60.0 + 100 / 60.0 + 0.2);
  EXPECT_LT(whole.in->color.a, 0.011f);
  EXPECT_GT(whole.out->color.a, 0.989f);
}

TEST(BreathingCycle, TheHoldsFollowTheSeed) {
  auto holds = [](uint64_t seed) {
    BreathingStage st(seed);
    std::vector<int> h;
    for (const Phase& p : st.Play(30))
      if (p.what == "hold") h.push_back(p.frames);
    return h;
  };
  EXPECT_EQ(holds(3), holds(3));
  EXPECT_NE(holds(3), holds(11));
}

TEST(BreathingBack, ItsMenuSceneIsOutsideTheBuildSoTheBackPathLeadsHome) {
  physics::testing::RoomHarness room("Mediation", [](Scene& scene) {
    scene.Create("Game").AddComponent<MediationGame>();
  });
  room.Open(false);
  auto* game = engine::FindObjectOfType<MediationGame>();
  ASSERT_NE(game, nullptr);
  game->loadNextScene();
  EXPECT_TRUE(room.RunUntil(
      [] {
        // The fixture's home transition is an empty stand-in: the way home ends there.
        return engine::SceneManager::GetActiveScene().name() == shell::kHomeTransitionName;
      },
      10));
}

}  // namespace
}  // namespace toys::breathing
