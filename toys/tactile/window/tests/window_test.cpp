// The window toy's picker and its grime: which window and background show,
// the special background after twenty presses, the reload offer, and wiping.
#include "toys/tactile/window/window_selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector3;

// The last background, index 3, is the special one, which leaves 0, 1 and 2 for the draw at the
// start.
constexpr int kWindows = 3, kBackgrounds = 4;

// Set anew by each run of BuildFixture, so it points into the scene of the harness opened last.
GameObject* g_glass = nullptr;

// The pane is 4 units wide around (1, 2) and 80 pixels across, which makes 20 pixels a unit. The
// sponge rests at z -1, while the touches made by At have z 0.
void BuildFixture(engine::Scene& scene) {
  GameObject& toy = scene.Create("Toy");
  auto& s = toy.AddComponent<WindowSelector>();
  for (int i = 0; i < kWindows; ++i) {
    GameObject& w = scene.Create("Window" + std::to_string(i));
    s.Windows.push_back(&w);
  }
  for (int i = 0; i < kBackgrounds; ++i) s.BG.push_back(&scene.Create("BG" + std::to_string(i)));
  s.ReloadButton = &scene.Create("Reload").AddComponent<engine::Animator>();
  GameObject& glass = scene.Create("Grime");
  glass.transform().SetPosition({1, 2, 0});
  auto& mask = glass.AddComponent<GrimeMask>();
  mask.size = {4, 4};
  mask.Make(80, 80);
  GameObject& sponge = scene.Create("Sponge");
  sponge.transform().SetPosition({5, -5, -1});
  sponge.AddComponent<CLearner>().mask = &mask;
  g_glass = &glass;
}

class WindowToy : public ::testing::Test {
 protected:
  // May be called several times in one test: each call builds a new scene and looks the pointers
  // up again, since the old ones are of no use once the old harness is gone.
  void Open(uint64_t seed = 1) {
    engine::testing::HarnessOptions o;
    o.seed = seed;
    o.build_list = {{"Window", BuildFixture}};
    // Destroys the old harness before the next is made; the assignment alone would build the new
    // one while the old still existed.
    h.reset();
    h = std::make_unique<engine::testing::Harness>(o);
    h->Boot();
    // The tests read what Start leaves behind, such as the drawn window and orgPos, so frames pass
    // first.
    h->Frames(2);
    selector = engine::FindObjectOfType<WindowSelector>();
    mask = g_glass->GetComponent<GrimeMask>();
    sponge = engine::FindObjectOfType<CLearner>();
    ASSERT_NE(selector, nullptr);
  }
  Tocco At(float x, float y) {
    Tocco t;
    t.posizioneWorld = {x, y, 0};
    return t;
  }
  std::unique_ptr<engine::testing::Harness> h;
  WindowSelector* selector = nullptr;
  GrimeMask* mask = nullptr;
  CLearner* sponge = nullptr;
};

TEST_F(WindowToy, StartShowsOneWindowAndNeverTheSpecialBackground) {
  std::set<int> windows, backgrounds;
  // The seeds together have to bring up each window and each ordinary background, or the set
  // comparisons after the loop fail.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Open(seed);
    int shown = 0;
    for (auto& w : selector->Windows) shown += w->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    windows.insert(selector->shownWindow());
    int bg = selector->shownBackground();
    backgrounds.insert(bg);
    EXPECT_NE(bg, kBackgrounds - 1) << "seed " << seed;
    EXPECT_FALSE(selector->BG[kBackgrounds - 1]->activeSelf());
  }
  EXPECT_EQ(windows.size(), static_cast<size_t>(kWindows));
  EXPECT_EQ(backgrounds, (std::set<int>{0, 1, 2}));
}

TEST_F(WindowToy, TheTwentiethPressShowsTheSpecialBackgroundAndTheCountStartsAgain) {
  Open();
  int first = selector->shownBackground();
  // Presses 1 to 19 only raise _i; the twentieth brings it to 20, shows background 3 and sets the
  // count back to 0.
  for (int i = 1; i < 20; ++i) {
    selector->btnP();
    EXPECT_EQ(selector->shownBackground(), first) << "press " << i;
  }
  selector->btnP();
  EXPECT_EQ(selector->shownBackground(), kBackgrounds - 1);
  EXPECT_EQ(selector->_i, 0);
  for (int i = 0; i < kBackgrounds - 1; ++i) EXPECT_FALSE(selector->BG[i]->activeSelf());
  selector->btnP();
  EXPECT_EQ(selector->_i, 1) << "the 21st press starts a new count";
}

TEST_F(WindowToy, TheReloadButtonIsOfferedAfterFifteenSeconds) {
  Open();
  EXPECT_FALSE(selector->ReloadButton->enabled());
  // 14.8 and then 15.2 seconds lie on either side of kReloadOfferSeconds, with some slack for the
  // frames Open has already run.
  h->Advance(14.8);
  EXPECT_FALSE(selector->ReloadButton->enabled());
  h->Advance(0.4);
  EXPECT_TRUE(selector->ReloadButton->enabled());
  h->Advance(30);
  EXPECT_TRUE(selector->ReloadButton->enabled()) << "it stays";
}

TEST_F(WindowToy, AStrokeClearsOnlyWithinTheBrushAlongItsPath) {
  Open();
  // The pane spans x -1..3, y 0..4.
  EXPECT_FLOAT_EQ(mask->cleanShare(), 0);
  // Radius 0.5 gives a clean core of 0.3 and a fade from there to 0.5. The pixel under y 2.4 has
  // its centre at 2.425, so (0.425 - 0.3) / 0.2 = 0.625, which the smoothing turns into about 0.68
  // of the coat.
  mask->Wipe({0, 2, 0}, {2, 2, 0}, 0.5f);
  EXPECT_FLOAT_EQ(mask->GrimeAt({0, 2, 0}), 0);
  EXPECT_FLOAT_EQ(mask->GrimeAt({1, 2.2f, 0}), 0) << "inside the brush's core";
  EXPECT_GT(mask->GrimeAt({1, 2.4f, 0}), 0) << "the soft edge keeps some";
  EXPECT_LT(mask->GrimeAt({1, 2.4f, 0}), 1);
  EXPECT_FLOAT_EQ(mask->GrimeAt({1, 2.6f, 0}), 1) << "past the brush";
  EXPECT_FLOAT_EQ(mask->GrimeAt({2.7f, 2, 0}), 1) << "past the stroke's end";
  EXPECT_FLOAT_EQ(mask->GrimeAt({-0.7f, 2, 0}), 1) << "before its start";
  // The texture shows the same: cleared pixels are see-through.
  auto& tex = *mask->texture();
  // Pixel (40, 40) has its centre at (1.025, 2.025), inside the core; pixel (40, 70) lies at y
  // 3.525, out of the brush's reach, and keeps the full alpha.
  EXPECT_FLOAT_EQ(tex.GetPixel(40, 40).a, 0);
  EXPECT_NEAR(tex.GetPixel(40, 70).a, mask->grime.a, 1e-2);
}

TEST_F(WindowToy, AFastStrokeOfTheSpongeLeavesNoGapAndTheCleanShareOnlyGrows) {
  Open();
  // Read before Press, which moves the sponge.
  Vector3 rest = sponge->transform().position();
  sponge->Press(At(-0.5f, 1));
  // One frame to the far corner: every point of the straight path is wiped.
  sponge->Keep(At(2.5f, 3));
  EXPECT_FLOAT_EQ(sponge->transform().position().x, 2.5f);
  // A sampled pixel's centre is at most half a pixel diagonal, about 0.035 units, off the path,
  // well inside the core of 0.3.
  for (float t = 0; t <= 1.0f; t += 0.05f)
    EXPECT_FLOAT_EQ(mask->GrimeAt({-0.5f + 3 * t, 1 + 2 * t, 0}), 0) << t;
  float share = mask->cleanShare();
  // The core alone, 0.6 wide along a path of about 3.6, covers some 2.2 of the pane's 16 square
  // units.
  EXPECT_GT(share, 0.1f);
  // Wiping the same path again cleans nothing more and takes nothing back.
  sponge->Keep(At(-0.5f, 1));
  EXPECT_FLOAT_EQ(mask->cleanShare(), share);
  sponge->Keep(At(-0.5f, 3.5f));
  EXPECT_GT(mask->cleanShare(), share);
  sponge->Release(At(-0.5f, 3.5f));
  EXPECT_EQ(sponge->transform().position(), rest) << "back to orgPos";
  EXPECT_EQ(sponge->orgPos, rest);
  // A keep without a press (a finger sliding in) wipes nothing.
  share = mask->cleanShare();
  // Release cleared the held flag, so Keep returns before it moves the sponge or wipes.
  sponge->Keep(At(2.5f, 0.5f));
  EXPECT_FLOAT_EQ(mask->cleanShare(), share);
  h->Advance(60);
  EXPECT_FLOAT_EQ(mask->cleanShare(), share) << "a wiped pane stays clean";
  mask->Reset();
  EXPECT_FLOAT_EQ(mask->cleanShare(), 0);
}

TEST_F(WindowToy, AnOversizedMaskIsHeldToItsBoundWithAWarning) {
  Open();
  engine::LogCapture log;
  // The width is cut to kMaxSide and logged; the height of 0 is raised to 1 without a warning.
  mask->Make(100000, 0);
  EXPECT_EQ(mask->texture()->width(), GrimeMask::kMaxSide);
  EXPECT_EQ(mask->texture()->height(), 1);
  EXPECT_TRUE(log.Contains("held to"));
  mask->Wipe({0, 0, 0}, {1, 1, 0}, 0);  // no brush: nothing
  // NaN fails every comparison, so the mask has to test for a radius above zero rather than reject
  // one at or below it.
  mask->Wipe({0, 0, 0}, {1, 1, 0}, std::nanf(""));
  EXPECT_FLOAT_EQ(mask->cleanShare(), 0);
}

}  // namespace
}  // namespace toys
