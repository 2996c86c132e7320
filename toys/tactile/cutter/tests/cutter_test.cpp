// The vegetable cutter: cuts per vegetable, the transition to the next one,
// the board's moves, the tutorial hand, the counted countdown and the 3D
// gravity it sets (and the home path puts back).
#include "toys/tactile/cutter/gravityscale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "shell/ad_manager.h"
#include "shell/hub/run_start_state.h"
#include "shell/hub/tests/hub_test_util.h"

namespace toys::cutter {
namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a small cutter scene from made-up vegetables and position tables, then drives
// gravityscale by calling startCuttingFun and stepping the clock so that its delayed work can run.
// The CutterTest cases use a bare engine harness, while the CutterInTheApp cases register the same
// scene as a hub entry, so that ads, reloads and the way home go through the shell. A frame has to
// run after building before the tests cut, because the cutter sets itself up then. Its check flag
// paces them: true while a press cuts, false during the change to the next vegetable.
engine::Prefab Vegetable(const char* name, int slices, const char* tag) {
  return {name, [=](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
            GameObject& veg = scene.Create(name, parent);
            veg.SetTag(tag);
            for (int i = 0; i < slices; ++i)
              scene.Create("Slice" + std::to_string(i), &veg.transform())
                  .transform()
                  .SetLocalPosition({0.1f * i, 0, 0});
            return veg;
          }};
}
// Slice 0 stays on the board, so 18 slices give 17 cuts and the carrot's 16 give 15.
engine::Prefab Cucumber() { return Vegetable("Cucumber", 18, "Untagged"); }
engine::Prefab Carrot() { return Vegetable("Carrot", 16, "carrot"); }

// The z value marks which table a position came from, 1 for cucumber and 2 for carrot, while x
// gives the index: Table(18, 1)[2] is {-0.2, 0, 1}.
std::vector<Vector3> Table(int n, float z) {
  std::vector<Vector3> out;
  for (int i = 0; i < n; ++i) out.push_back({-0.1f * i, 0, z});
  return out;
}

// The default position counts match the slice counts of the two templates; a test that wants a
// mismatch shrinks one side.
struct CutterOptions {
  std::vector<engine::Prefab> vegetables = {Cucumber(), Carrot()};
  int cucumberPositions = 18;
  int carrotPositions = 16;
};

// The fields are filled in after AddComponent, so they must all be set before the first frame,
// which is when the cutter starts and applies them.
gravityscale& BuildCutter(engine::Scene& scene, const CutterOptions& o = {}) {
  GameObject& board = scene.Create("Board");
  auto& cutter = scene.Create("Cutter").AddComponent<gravityscale>();
  cutter.gravityValue = -30;
  cutter.plane = &board;
  cutter.carrotprefab = o.vegetables;
  cutter.poitioofknifeforcucumber = Table(o.cucumberPositions, 1);
  cutter.poitioofknifeforcarrot = Table(o.carrotPositions, 2);
  // The two places differ so that a test can tell which kind of vegetable the cutter took the new
  // one for.
  cutter.instantiatedPosition = {0.5f, 0.2f, 0};
  cutter.instantiatedPosition_Carrot = {0.7f, 0.1f, 0};
  cutter.time = 0.1f;
  cutter.thrust = 2;
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& layer = controller->AddLayer("Base");
  layer.AddState("Idle");
  layer.AddState("KNIFE2ANIUM");
  cutter.knife = &scene.Create("Knife").AddComponent<engine::Animator>(controller);
  auto& source = scene.Create("Sound").AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  cutter.asource = &source;
  cutter.clip = engine::AudioClip::Create("cut", 1, engine::kAudioRate,
                                          std::vector<float>(engine::kAudioRate / 20, 0.1f));
  GameObject& hand = scene.Create("TutorialHand");
  // Hidden here, so a test that finds the hand showing knows the cutter did it.
  hand.SetActive(false);
  cutter.tutorialHand = &hand;
  GameObject& popup = scene.Create("AdPopUp");
  popup.SetActive(false);
  cutter.adCountdown.commercialAdPopUp = &popup;
  // With both values at 4, the app test sees the pop-up as soon as the countdown arms and the ad
  // within the five more seconds it waits.
  cutter.adCountdown.delayPopUpDisplay = 4;
  cutter.adCountdown.resetTime = 4;
  return cutter;
}

// The templates put no Rigidbody on their slices, so having one marks a slice as cut. This relies
// on a cut slice staying a child of its vegetable.
int CutSlices(const GameObject& veg) {
  int n = 0;
  for (auto* t : veg.transform().children()) n += t->GetComponent<engine::Rigidbody>() != nullptr;
  return n;
}

class CutterTest : public ::testing::Test {
 protected:
  gravityscale& Build(const CutterOptions& o = {}) {
    engine::Scene& scene = h.engine().CreateScene("CutterVegetable");
    // The scope covers the whole of BuildCutter and closes on return, before the test runs its
    // first frame.
    engine::Engine::BuildScope build(h.engine());
    cutter = &BuildCutter(scene, o);
    return *cutter;
  }
  // Presses until the vegetable on the board is done; returns the presses that cut.
  int CutThrough() {
    engine::Ref<GameObject> veg = cutter->carr;
    int cuts = 0;
    // The cap of 40 is well above the 17 cuts a cucumber needs; it stops the loop if check never
    // clears.
    for (int i = 0; i < 40 && cutter->check; ++i) {
      cutter->startCuttingFun();
      ++cuts;
      // This also runs after the last cut, so callers resume 0.05 s into the transition and must
      // count from there.
      h.Advance(0.05);
    }
    return cuts;
  }
  engine::testing::Harness h;
  gravityscale* cutter = nullptr;
};

TEST_F(CutterTest, ACucumberTakesSeventeenCutsAndACarrotFifteenLeavingSliceZero) {
  struct Case {
    const char* name;
    engine::Prefab vegetable;
    int cuts;
    float z;  // of its table
    Vector3 at;
  } cases[] = {{"cucumber", Cucumber(), 17, 1, {0.5f, 0.2f, 0}},
               {"carrot", Carrot(), 15, 2, {0.7f, 0.1f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness hh;
    engine::Scene& scene = hh.engine().CreateScene("CutterVegetable");
    CutterOptions o;
    // With a single template the replacement is the same kind, so no and indexno must return to
    // the values they started with.
    o.vegetables = {c.vegetable};
    gravityscale* g = nullptr;
    {
      engine::Engine::BuildScope build(hh.engine());
      g = &BuildCutter(scene, o);
    }
    hh.Frame();
    // The Ref goes empty once the vegetable is destroyed, which is how the replacement is detected
    // below.
    engine::Ref<GameObject> veg = g->carr;
    ASSERT_TRUE(veg);
    EXPECT_EQ(veg->transform().localPosition(), c.at);
    // no is the index of the next slice to cut, so a fresh cucumber of 18 slices starts at 17.
    EXPECT_EQ(g->no, c.cuts);
    EXPECT_EQ(g->positionsForKnife.front().z, c.z);
    int slices = veg->transform().childCount();
    int presses = 0;
    std::vector<int> cut_order;
    while (g->check && presses < 40) {
      // Read before the press, which moves no on; a cucumber records 17, 16 and so on down to 1.
      int before = g->no;
      g->startCuttingFun();
      cut_order.push_back(before);
      ++presses;
      hh.Advance(0.05);
    }
    EXPECT_EQ(presses, c.cuts);
    EXPECT_EQ(CutSlices(*veg), c.cuts);
    EXPECT_EQ(cut_order.front(), slices - 1);
    EXPECT_EQ(cut_order.back(), 1);
    EXPECT_EQ(veg->transform().GetChild(0)->GetComponent<engine::Rigidbody>(), nullptr);
    // The board went through positions [last] .. [2]; the next vegetable
    // takes it to [1].
    hh.Advance(0.1);
    EXPECT_EQ(g->plane->transform().position(), g->positionsForKnife[2]);
    // This reaches 0.35 s after the last cut, past the swap that falls due at 0.2 s.
    hh.Advance(0.2);
    EXPECT_FALSE(veg) << "replaced";
    // The expected position, {-0.1, 0, z}, is built from the test's own table and not read back
    // from the cutter.
    EXPECT_EQ(g->plane->transform().position(), (Table(c.cuts + 1, c.z)[1]));
    EXPECT_EQ(g->no, c.cuts);
    EXPECT_EQ(g->indexno, c.cuts);
  }
}

TEST_F(CutterTest, ACutPlaysTheSoundTheKnifeStrokeAndThrowsTheSlice) {
  Build({.vegetables = {Cucumber()}});
  h.Frame();
  // Taken before the press: the last of the 18 slices is the one that the first cut must throw.
  GameObject& slice = cutter->carr->transform().GetChild(17)->gameObject();
  cutter->startCuttingFun();
  EXPECT_EQ(cutter->asource->oneShotCount(), 1);
  auto info = cutter->knife->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.name, "KNIFE2ANIUM");
  // The stroke is entered halfway through its state, and no time has passed since the press to
  // move it on.
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
  auto* body = slice.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_GE(cutter->randomno, 0);
  EXPECT_LE(cutter->randomno, 2);
  h.Frames(2);
  Vector3 v = body->velocity();
  // Indexed by randomno, with the thrust of 2 from BuildCutter as the speed: a draw of 1 means 2
  // along both x and z.
  const Vector3 directions[] = {{0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
  Vector3 d = directions[cutter->randomno];
  EXPECT_NEAR(v.x, d.x, 0.01f);
  EXPECT_NEAR(v.z, d.z, 0.01f);
  EXPECT_LT(v.y, 0) << "falling under the scene's gravity";
  // Every direction is drawn.
  std::vector<int> seen(3, 0);
  // One of the cucumber's 17 cuts is already spent, which leaves 16 draws to show each of the
  // three directions.
  for (int i = 0; i < 16 && cutter->check; ++i) {
    h.Advance(0.05);
    cutter->startCuttingFun();
    ++seen[cutter->randomno];
  }
  for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(CutterTest, PressesDuringTheOneSecondTransitionDropNothing) {
  Build({.vegetables = {Carrot()}});
  h.Frame();
  EXPECT_EQ(CutThrough(), 15);
  ASSERT_FALSE(cutter->check);
  // 0.05 s have passed since the last cut; the next vegetable is due at 0.2 s.
  cutter->startCuttingFun();
  // Now 0.25 s after the last cut, so carr is already the new vegetable although cutting is still
  // blocked.
  h.Advance(0.2);
  engine::Ref<GameObject> fresh = cutter->carr;
  EXPECT_EQ(CutSlices(*fresh), 0);
  // The checks fall at 0.25 s, 0.35 s and so on up to 0.85 s after the last cut, and the loop ends
  // at 0.95 s, still inside the second.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(cutter->check) << i;
    cutter->startCuttingFun();
    h.Advance(0.1);
  }
  EXPECT_EQ(CutSlices(*fresh), 0);
  h.Advance(0.15);
  EXPECT_TRUE(cutter->check) << "cutting again 1.0 s after the last cut";
  cutter->startCuttingFun();
  EXPECT_EQ(CutSlices(*fresh), 1);
}

TEST_F(CutterTest, TheTutorialHandHidesOnTheSixthPressEvenInATransition) {
  Build({.vegetables = {Carrot()}});
  h.Frame();
  EXPECT_TRUE(cutter->tutorialHand->activeSelf());
  CutThrough();  // 15 presses: the hand went on the sixth
  EXPECT_FALSE(cutter->tutorialHand->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("TutorialKnifecut", -1), 0);

  engine::Prefs::DeleteKey("TutorialKnifecut");
  cutter->tutorialHand->SetActive(true);
  // index counts the presses for the tutorial. Together with the deleted key and the hand shown
  // again, zero replays it from the first press.
  cutter->index = 0;
  // The presses fall from 0.05 s to 0.55 s after the last cut, so the whole run fits in the
  // one-second transition.
  for (int press = 1; press <= 6; ++press) {
    ASSERT_FALSE(cutter->check) << "all in the transition";
    cutter->startCuttingFun();
    EXPECT_EQ(cutter->tutorialHand->activeSelf(), press < 6) << press;
    h.Advance(0.1);
  }
}

TEST_F(CutterTest, TemplatesOrTablesThatDoNotFitAreLoggedAndBounded) {
  CutterOptions o;
  o.vegetables = {Vegetable("Stub", 10, "carrot")};  // a carrot with 10 slices
  o.carrotPositions = 6;
  // Capturing starts before Build so that errors logged while the scene is made or started are
  // counted too.
  engine::LogCapture log;
  Build(o);
  h.Frame();
  // The last index of 10 slices is 9 and of 6 positions is 5. The smaller one ends the vegetable,
  // hence the 5 cuts below.
  EXPECT_EQ(cutter->no, 9);
  EXPECT_EQ(cutter->indexno, 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  int cuts = CutThrough();
  EXPECT_EQ(cuts, 5) << "as many moves as the table has";
  h.Advance(1.2);
  EXPECT_TRUE(cutter->check);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3) << "the next one is bounded too";
  EXPECT_EQ(CutThrough(), 5);
}

TEST_F(CutterTest, TheSceneSetsItsGravityWhenItStarts) {
  Build();
  // Gravity is still different after building, so the change seen next must come from the first
  // frame.
  EXPECT_NE(engine::Physics::gravity(), (Vector3{0, -30, 0}));
  h.Frame();
  EXPECT_EQ(engine::Physics::gravity(), (Vector3{0, -30, 0}));
}

shell::hubtest::HubOptions CutterHub() {
  shell::EntryScene e;
  e.name = "CutterVegetable";
  e.tab = shell::Tab::Toys;
  // A lambda is needed because BuildCutter takes a second parameter, and a default argument does
  // not make it callable with the scene alone through a recipe.
  e.recipe = [](engine::Scene& scene) { BuildCutter(scene); };
  shell::hubtest::HubOptions o;
  o.entries = {e};
  return o;
}

TEST(CutterInTheApp, TheThirdVegetableArmsTheCountdownAndTheAdFollowsAtZero) {
  shell::hubtest::HubHarness hub(CutterHub());
  hub.BootToHub();
  hub.OpenEntry("CutterVegetable");
  hub.Frames(1);
  gravityscale* g = engine::FindObjectOfType<gravityscale>();
  ASSERT_NE(g, nullptr);
  auto finish = [&] {
    while (g->check) {
      g->startCuttingFun();
      hub.Advance(0.05);
    }
    // Waits out the one-second transition so that check is true again; otherwise the next finish
    // would cut nothing.
    hub.Advance(1.1);
  };
  finish();
  finish();
  EXPECT_EQ(g->adCount(), 2);
  EXPECT_FALSE(g->isLoadAd());
  finish();
  EXPECT_TRUE(g->isLoadAd());
  EXPECT_EQ(g->adCount(), 0) << "cleared when it arms";
  EXPECT_TRUE(g->adCountdown.commercialAdPopUp->activeSelf()) << "shown at once";
  // Takes at most 17 x 0.05 + 1.1 = 1.95 s, so about 3.1 s at most have passed since arming and
  // the countdown from 4 is still running.
  finish();
  EXPECT_EQ(g->adCount(), 0) << "not counted while armed";
  hub.shell().harness().RunUntil([&] { return hub.shell().ads().ShownAdUnit().has_value(); }, 5);
  EXPECT_EQ(hub.TakeShownInterstitial(), "CutterVeg_GamePlay");
  EXPECT_FALSE(g->isLoadAd());
  EXPECT_FALSE(g->adCountdown.commercialAdPopUp->activeSelf());
}

TEST(CutterInTheApp, TheGravityItSetsIsPutBackOnTheWayHome) {
  shell::hubtest::HubHarness hub(CutterHub());
  hub.BootToHub();
  Vector3 start = engine::Physics::gravity();
  // If gravity already had the cutter's value, putting it back could not be told from leaving it
  // alone.
  ASSERT_NE(start, (Vector3{0, -30, 0}));
  hub.OpenEntry("CutterVegetable");
  hub.Frames(1);
  EXPECT_EQ(engine::Physics::gravity(), (Vector3{0, -30, 0}));
  hub.GoHome();
  EXPECT_EQ(engine::Physics::gravity(), start);
}

TEST(CutterInTheApp, TheVegetableCountOutlivesAReloadTheArmedFlagDoesNotAndTheBannerShows) {
  shell::hubtest::HubHarness hub(CutterHub());
  hub.BootToHub();
  hub.OpenEntry("CutterVegetable");
  hub.Frames(1);
  // Takes the cutter as a parameter because a reload replaces the object, and a captured pointer
  // would be left pointing at the old one.
  auto finish = [&](gravityscale* g) {
    while (g->check) {
      g->startCuttingFun();
      hub.Advance(0.05);
    }
    hub.Advance(1.1);
  };
  finish(engine::FindObjectOfType<gravityscale>());
  finish(engine::FindObjectOfType<gravityscale>());
  // Hidden first, so a banner seen after the reload must have been shown by the new scene.
  shell::AdManager::Instance()->HideBanner();
  engine::SceneManager::LoadScene("CutterVegetable");
  hub.Frames(2);
  EXPECT_TRUE(shell::AdManager::Instance()->IsBannerShowing()) << "the cutter shows the top banner";
  gravityscale* g = engine::FindObjectOfType<gravityscale>();
  // The new cutter starts with the two vegetables finished before the reload, so one more arms the
  // countdown.
  EXPECT_EQ(g->adCount(), 2);
  finish(g);
  EXPECT_TRUE(g->isLoadAd());
  engine::SceneManager::LoadScene("CutterVegetable");
  hub.Frames(2);
  EXPECT_FALSE(engine::FindObjectOfType<gravityscale>()->isLoadAd());
}

}  // namespace
}  // namespace toys::cutter
