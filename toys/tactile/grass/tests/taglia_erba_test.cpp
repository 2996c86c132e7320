// The grass-cutting toy: the lawn's grid and its laying over frames, the
// mower's follow and turn, the score, the lawn's end with its regrowth, the
// maintenance panel and the ad countdown.
#include "toys/tactile/grass/taglia_erba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics3d/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"
#include "shell/testing/shell_harness.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector3;

// The lawn's settings for one test. The scene builder reads them while the scene loads, so a test
// must change them before calling Open.
struct LawnValues {
  Vector3 top_left{0, 0, 0}, bottom_right{12, 0, -10};  // 12 x 10 cells of 1: 120 blades
  float gap = 1, dist = 1;
  int cap = 4000;
};
// Shared through a function because the scene builder takes nothing but the scene.
LawnValues& Values() {
  static LawnValues v;
  return v;
}

// Builds a bare toy by hand. It has no trigger component on the head, so tests call Muovi and
// Taglia themselves, and it sets neither sound nor particles, so the toy's null checks are used on
// every cut.
void BuildLawnFixture(engine::Scene& scene) {
  const LawnValues& v = Values();
  GameObject& toy = scene.Create("Toy");
  auto& t = toy.AddComponent<TagliaErba>();
  auto corner = [&](const char* name, Vector3 at) {
    GameObject& go = scene.Create(name);
    go.transform().SetPosition(at);
    return &go.transform();
  };
  t.angoloAltoSx = corner("TopLeft", v.top_left);
  t.angoloBassoDx = corner("BottomRight", v.bottom_right);
  t.containerFili = corner("Blades", {0, 0, 0});
  t.gapTraRighe = v.gap;
  t.distanzaTraFili = v.dist;
  t.maxFili = v.cap;
  t.bladeTemplate = {"Filo", [](engine::Scene& s, engine::Transform* parent) -> GameObject& {
                       // The blade has to hang under the given parent, since Taglia ignores
                       // objects that are not children of the container.
                       GameObject& go = s.Create("Filo", parent);
                       go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
                       return go;
                     }};
  t.cesoie = corner("Head", {0, 0, 0});
  t.mesh = corner("Body", {0, 0, 0});
  t.ruote = {corner("Wheel", {0, 0, 0})};
  t.damping = 1;
  t.telecamera = corner("Camera", {0, 0, 0});
  t.posizioneCameraIniziale = corner("CamStart", {0, 20, -5});
  t.posizioneCameraFinale = corner("CamPlay", {0, 10, -8});
  t.scrittaPunti = &scene.Create("Score").AddComponent<engine::TextMesh>();
  GameObject& panel = scene.Create("Maintenance");
  panel.SetActive(false);
  t.maintenancePanel = &panel;
  GameObject& popup = scene.Create("AdPopUp");
  popup.SetActive(false);
  t.countdown.commercialAdPopUp = &popup;
  t.countdown.delayPopUpDisplay = 3;
  t.countdown.resetTime = 3;
}

// Each test sets its values, calls Open, and calls Laid if it needs the finished lawn. The helpers
// then replace touches and collisions with direct calls on the toy.
class Grass : public ::testing::Test {
 protected:
  // Restores the defaults, since the values are static and would carry over from the test before.
  void SetUp() override { Values() = LawnValues{}; }
  // Returns after the frame in which the toy starts, so the lawn is still being laid: with 120
  // blades, 50 are down.
  void Open() {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    engine::SceneManager::LoadScene(2, engine::LoadSceneMode::Single);
    h.Frame();
    toy = engine::FindObjectOfType<TagliaErba>();
    ASSERT_NE(toy, nullptr);
    h.Frame();  // the toy starts
  }
  void Laid() {
    ASSERT_TRUE(h.harness().RunUntil([&] { return toy->inizializzato; }, 2));
  }
  // Cuts the remaining blades without moving the head. Blades already cut are ignored, and the
  // lawn ends only at the toy's next Update.
  void CutAll() {
    for (auto& f : toy->fili)
      if (f) toy->Taglia(*f);
  }
  // One lawn cut to its end, its regrowth waited for.
  void FinishLawn() {
    CutAll();
    // This frame lets Update see the full count and start the regrowth.
    h.Frame();
    // Outlasts the half second of waiting and the one second of rising.
    h.Advance(1.7);
  }
  Tocco Drag(Vector3 at, Vector3 delta = {0.01f, 0, 0}) {
    Tocco t;
    t.posizioneWorld = at;
    t.deltaWorld = delta;
    return t;
  }

  static shell::testing::ShellHarnessOptions Options() {
    shell::testing::ShellHarnessOptions o;
    o.scenes = {{"Lawn", BuildLawnFixture}};
    return o;
  }
  shell::testing::ShellHarness h{Options()};
  TagliaErba* toy = nullptr;
};

// A cell on the far edge is left out. The 3.5 by 2.5 case has x 0 to 3 and z 0 to -2, so 4 times 3
// makes 12; the 1 by 1 case has 4 rows of 2, so 8. Swapped corners and bad spacings give none.
TEST(GrassGrid, CountsCellsStrictlyInsideTheCorners) {
  struct Case {
    Vector3 tl, br;
    float gap, dist;
    int blades;
  } cases[] = {
      {{0, 0, 0}, {3, 0, -2}, 1, 1, 6},       // an exact multiple: no blade on the edges
      {{0, 0, 0}, {3.5f, 0, -2.5f}, 1, 1, 12},
      {{0, 0, 0}, {1, 0, -1}, 0.25f, 0.5f, 8},
      {{3, 0, -2}, {0, 0, 0}, 1, 1, 0},       // corners swapped
      {{0, 0, 0}, {3, 0, -2}, 0, 1, 0},       // no row gap
      {{0, 0, 0}, {3, 0, -2}, 1, -1, 0},      // a negative distance
      {{0, 0, 0}, {3, 0, -2}, std::numeric_limits<float>::quiet_NaN(), 1, 0},
      {{0, 0, 0}, {3, 0, -2}, 1, std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) {
    // The limit is far above every case here, so it cannot hide a wrong count.
    auto cells = GrigliaPrato::Celle(c.tl, c.br, c.gap, c.dist, 1 << 20);
    EXPECT_EQ(static_cast<int>(cells.size()), c.blades) << c.br.x << " " << c.gap << " " << c.dist;
  }
  auto cells = GrigliaPrato::Celle({0, 0, 0}, {3, 0, -2}, 1, 1, 100);
  EXPECT_EQ(cells[0].x, 0);
  EXPECT_EQ(cells[0].z, 0);
  // Index 5 is the last of two rows of three, which pins the order: along x first, then down z.
  EXPECT_EQ(cells[5].x, 2);
  EXPECT_EQ(cells[5].z, -1);
  EXPECT_EQ(GrigliaPrato::Celle({0, 0, 0}, {100, 0, -100}, 1, 1, 7).size(), 7u) << "the cap";
}

TEST_F(Grass, OneHundredTwentyBladesAreLaidOverThreeFramesWithJitterInTheirCells) {
  Open();
  // The full count is known before the blades exist, because the toy sets it ahead of its laying
  // loop.
  EXPECT_EQ(toy->numeroFili, 120);
  EXPECT_EQ(toy->telecamera->position(), Vector3(0, 20, -5)) << "the camera starts at its start spot";
  // The list has its full size from the start, so blades are counted by the slots that are filled.
  auto laid = [&] {
    int n = 0;
    for (auto& f : toy->fili) n += f ? 1 : 0;
    return n;
  };
  EXPECT_EQ(laid(), 50);
  EXPECT_FALSE(toy->inizializzato);
  h.Frame();
  EXPECT_EQ(laid(), 100);
  h.Frame();
  EXPECT_EQ(laid(), 120);
  EXPECT_TRUE(toy->inizializzato);
  for (int i = 0; i < 120; ++i) {
    Vector3 p = toy->fili[i]->transform().position();
    // Twelve blades to a row: blade 25 belongs to column 1 of row 2, so its cell starts at x 1, z
    // -2, and the jitter may add up to 1 to both.
    float cx = static_cast<float>(i % 12), cz = -static_cast<float>(i / 12);
    EXPECT_GE(p.x, cx);
    EXPECT_LE(p.x, cx + 1);
    EXPECT_GE(p.z, cz);
    EXPECT_LE(p.z, cz + 1);
    EXPECT_EQ(toy->fili[i]->transform().parent(), toy->containerFili.get());
  }
  // The camera's glide takes 0.5 s and starts when the last blade is down.
  h.Advance(0.6);
  EXPECT_NEAR(toy->telecamera->position().y, 10, 1e-3) << "then it moves to its play spot";
}

TEST_F(Grass, ABadSpacingLaysNoLawnAndTheLawnNeverEnds) {
  Values().dist = 0;
  engine::LogCapture log;
  Open();
  h.Frames(3);
  EXPECT_EQ(toy->numeroFili, 0);
  EXPECT_TRUE(log.Contains("must be positive", engine::LogLevel::Error));
  // With zero blades laid and zero cut, the counts are equal on every frame, so a comparison
  // without the toy's test for an empty lawn would end it again and again.
  h.Advance(2);
  EXPECT_EQ(toy->_totalGames, 0) << "a lawn of no blades does not end every frame";
  EXPECT_FALSE(toy->isLoadAd());
}

TEST_F(Grass, TheBladeCountIsCappedWithAWarning) {
  // Below the 50 blades of one frame, so this lawn is laid without a pause.
  Values().cap = 30;
  engine::LogCapture log;
  Open();
  Laid();
  EXPECT_EQ(toy->numeroFili, 30);
  EXPECT_TRUE(log.Contains("more than 30 blades"));
}

TEST_F(Grass, TheBodyFollowsTheHeadOnlyPastItsDistancesAndDragsWaitForTheLawn) {
  Open();
  // Sent while blades are still being laid, when the toy must drop it.
  toy->Muovi(Drag({5, 0, 0}));
  EXPECT_EQ(toy->cesoie->position(), Vector3(0, 0, 0)) << "ignored while laying";
  Laid();
  toy->Muovi(Drag({0.7f, 0, 0}));
  EXPECT_EQ(toy->cesoie->position(), Vector3(0.7f, 0, 0));
  EXPECT_EQ(toy->mesh->position(), Vector3(0, 0, 0)) << "within 0.8 the body stays";
  Vector3 before_wheel = toy->ruote[0]->eulerAngles();
  toy->Muovi(Drag({6.5f, 0, 0}, {0.1f, 0, 0}));
  // The same formula as in Muovi for a body 6.5 behind: 1/60 times 2.5 times 10, about 0.417.
  float step = (1.f / 60) * (6.5f / 13 * 5) * 10;
  EXPECT_NEAR(toy->mesh->position().x, step, 1e-4);
  EXPECT_NE(toy->ruote[0]->eulerAngles(), before_wheel) << "the wheels spin";
  // Turning: within 0.2 the heading is kept.
  toy->mesh->SetPosition({0, 0, 0});
  // 0.15 is under the turning distance of 0.2.
  toy->cesoie->SetPosition({0.15f, 0, 0});
  engine::Quaternion held = toy->mesh->rotation();
  h.Frames(10);
  EXPECT_EQ(toy->mesh->rotation(), held);
  toy->cesoie->SetPosition({3, 0, 0});
  // With damping 1 a frame closes 1/30 of the remaining angle, so 120 frames leave about 1.5 of
  // the 90 degrees, within the tolerance of 2.
  h.Frames(120);
  EXPECT_NEAR(toy->mesh->eulerAngles().y, 90, 2) << "it turns towards the head";
}

TEST_F(Grass, TheScoreChangesOncePerIntervalAndOnlyWithItsValue) {
  Open();
  Laid();
  // Passes the first one-second interval, so the score has been written once and the timer is near
  // zero again.
  h.Advance(1.1);
  EXPECT_EQ(toy->scrittaPunti->text, "0");
  for (int i = 0; i < 1000; ++i) toy->Emetti(0);
  EXPECT_NEAR(toy->metriTagliati, 1, 1e-3);
  // A thousand float additions may end just under 1, which would be shown as 0, so the value is
  // set exactly.
  toy->metriTagliati = 1.0f;
  h.Frame();
  EXPECT_EQ(toy->scrittaPunti->text, "0") << "not before the interval";
  h.Advance(1.05);
  EXPECT_EQ(toy->scrittaPunti->text, "1");
  toy->metriTagliati = 1.9f;
  h.Advance(1.05);
  EXPECT_EQ(toy->scrittaPunti->text, "1") << "truncated";
}

TEST_F(Grass, LawnEndsShowThePanelEverySecondAndTheThirdArmsTheAd) {
  Open();
  Laid();
  ASSERT_EQ(toy->numeroFili, 120);
  // Each blade counts once.
  toy->Taglia(*toy->fili[0]);
  // The blade is inactive by now, so the second cut must not count.
  toy->Taglia(*toy->fili[0]);
  EXPECT_EQ(toy->filiTagliati, 1);
  // The panel is hidden here, so the activity test alone would refuse it; the second try, with the
  // panel shown, needs the parent test.
  toy->Taglia(*toy->maintenancePanel);
  EXPECT_EQ(toy->filiTagliati, 1) << "only blades are cut";
  EXPECT_FALSE(toy->maintenancePanel->activeSelf());
  toy->maintenancePanel->SetActive(true);
  toy->Taglia(*toy->maintenancePanel);
  EXPECT_TRUE(toy->maintenancePanel->activeSelf());
  toy->maintenancePanel->SetActive(false);
  // Blade 0 is already cut, so the other 119 complete the count of 120.
  FinishLawn();
  EXPECT_EQ(toy->filiTagliati, 0);
  EXPECT_FALSE(toy->maintenancePanel->activeSelf());
  EXPECT_TRUE(toy->fili[0]->activeSelf()) << "grown back";
  FinishLawn();
  EXPECT_TRUE(toy->maintenancePanel->activeSelf()) << "lawn end 2";
  toy->Continue();
  h.Frame();
  EXPECT_FALSE(toy->maintenancePanel->activeSelf());
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "GoFarming_ContinueBtn");
  // Done step by step instead of with FinishLawn, to look at the countdown in the frame that arms
  // it.
  CutAll();
  h.Frame();
  EXPECT_TRUE(toy->isLoadAd()) << "lawn end 3 arms the countdown";
  EXPECT_TRUE(toy->countdown.commercialAdPopUp->activeSelf()) << "with the pop-up at once";
  h.Advance(1.7);
  // The third lawn brings the panel's counter back to 1, so the panel waits for the fourth.
  EXPECT_FALSE(toy->maintenancePanel->activeSelf());
  FinishLawn();
  EXPECT_TRUE(toy->maintenancePanel->activeSelf()) << "lawn end 4";
  // About 5.4 s have passed since arming, beyond the 3 s delay set in the scene.
  h.Advance(2);
  EXPECT_FALSE(toy->isLoadAd());
  EXPECT_FALSE(toy->countdown.commercialAdPopUp->activeSelf());
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "GoFarming_GamePlay");
}

TEST_F(Grass, TheLawnGrowsBackFromBelowAfterHalfASecondOfUnscaledTime) {
  Open();
  Laid();
  // At quarter speed a wait in scaled time would last two seconds, so blades back after 0.55 s
  // prove that the wait ignores the scale.
  engine::Time::SetTimeScale(0.25f);
  CutAll();
  h.Frame();
  h.Advance(0.45);
  EXPECT_FALSE(toy->fili[0]->activeSelf());
  EXPECT_EQ(toy->containerFili->position().y, 0);
  h.Advance(0.1);
  EXPECT_TRUE(toy->fili[0]->activeSelf());
  // The rise from -1.25 has only just begun.
  EXPECT_LT(toy->containerFili->position().y, -1.0f);
  // Back to normal before the one-second rise is waited for, and so that the slow scale is not
  // left behind.
  engine::Time::SetTimeScale(1);
  h.Advance(1.1);
  EXPECT_NEAR(toy->containerFili->position().y, 0, 1e-3);
}

}  // namespace
}  // namespace toys
