// The toothpaste tube: the paste's flow between sectors and out, the tube's
// blend shapes, the paste and shadow cut-offs, the tube change (once), the
// squeeze sound and the counted countdown.
#include "toys/tactile/toothpaste/toothpaste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "shell/ad_manager.h"
#include "shell/hub/tests/hub_test_util.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::toothpaste {
namespace {

using engine::GameObject;

// A tube mesh of `n` sectors, one blend shape each.
engine::MeshPtr TubeMesh(int n) {
  // The vertices come in pairs, upper then lower, one pair at each sector edge, so `n` sectors
  // give 2n + 2 of them and the upper vertex of edge i has index 2i.
  auto m = engine::Mesh::Make("Tube");
  for (int i = 0; i <= n; ++i) {
    m->vertices.push_back({static_cast<float>(i), 0.5f, 0});
    m->vertices.push_back({static_cast<float>(i), -0.5f, 0});
  }
  for (int i = 0; i < n; ++i) {
    std::vector<engine::Vector3> d(m->vertices.size());
    // Sector i's shape lowers the upper vertices at its two edges; for the last sector 2i + 2 is
    // 2n, still inside the vector.
    d[2 * i] = d[2 * i + 2] = {0, -0.3f, 0};
    m->AddBlendShapeFrame("Sector" + std::to_string(i), 100, d);
  }
  return m;
}

engine::AudioClipPtr Clip(const char* name) {
  return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                   std::vector<float>(engine::kAudioRate / 2, 0.1f));
}

// The component's fields are set after AddComponent, which works because Start, which reads them,
// runs in the first frame; a test must therefore run a frame before it squeezes.
Toothpaste& BuildTube(engine::Scene& scene, std::vector<float> sectors) {
  GameObject& cam = scene.Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({0, 1, -10});
  GameObject& tube = scene.Create("Tube");
  auto& renderer = tube.AddComponent<engine::SkinnedMeshRenderer>();
  // The size is read here, before `sectors` is moved into the component further down.
  renderer.SetSharedMesh(TubeMesh(static_cast<int>(sectors.size())));
  GameObject& sounds = scene.Create("Sounds");
  auto& channel = sounds.AddComponent<engine::AudioSource>();
  channel.SetPlayOnAwake(false);
  sounds.AddComponent<GestoreSuoni>().canali = {&channel};

  auto& paste = scene.Create("Toothpaste").AddComponent<Toothpaste>();
  paste.settori = std::move(sectors);
  paste.mesh = {&renderer};
  paste.materialeDentifricio = engine::Material::Make("Toys/PasteCutOff");
  paste.materialeOmbra = engine::Material::Make("Toys/ShadowCutoff");
  paste.telecamera = &cam.transform();
  paste.swingDistance = 13.97f;
  paste.swingSeconds = 0.3f;
  paste.suoni = {Clip("squeeze-a"), Clip("squeeze-b")};
  GameObject& popup = scene.Create("AdPopUp");
  popup.SetActive(false);
  paste.adCountdown.commercialAdPopUp = &popup;
  paste.adCountdown.delayPopUpDisplay = 4;
  paste.adCountdown.resetTime = 4;
  return paste;
}

class ToothpasteTest : public ::testing::Test {
 protected:
  Toothpaste& Build(std::vector<float> sectors = {100, 100, 100, 100, 100}) {
    engine::Scene& scene = h.engine().CreateScene("ToothPaste");
    engine::Engine::BuildScope build(h.engine());
    paste = &BuildTube(scene, std::move(sectors));
    return *paste;
  }
  // Holds a sector for `seconds`.
  void Hold(int sector, double seconds) {
    // Rounds to whole frames at 60 a second, so 1.0 makes 60 squeezes. Each squeeze follows its
    // frame, so the blend shapes show the last one only after one more frame.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      h.Frame();
      paste->PremiTubo(sector);
    }
  }
  float CutOff() const { return paste->materialeDentifricio->GetFloat("_CutOff"); }
  float ShadowCutoff() const { return paste->materialeOmbra->GetFloat("_Cutoff"); }
  engine::testing::Harness h;
  Toothpaste* paste = nullptr;
};

// Each case squeezes one sector for a single frame. At 10 a second, a 0.1 second frame moves 1 and
// a 0.25 second frame 2.5, unless the sector holds less.
TEST(ToothpasteFlow, ASqueezeMovesPasteTowardsTheNozzleAndOut) {
  struct Case {
    const char* name;
    std::vector<float> sectors;
    int held;
    double dt;
    std::vector<float> after;
    float out;
  } cases[] = {
      {"the last sector pushes straight out", {100, 100, 100}, 2, 0.1, {100, 100, 99}, 1},
      {"sector 0 of a full tube pushes out", {100, 100, 100}, 0, 0.1, {99, 100, 100}, 1},
      {"into the first sector not full", {100, 50, 100}, 0, 0.1, {99, 51, 100}, 0},
      {"past full sectors to one not full", {100, 100, 40, 100}, 0, 0.2, {98, 100, 42, 100}, 0},
      {"a sector may pass 100", {100, 99.5f, 100}, 0, 0.1, {99, 100.5f, 100}, 0},
      {"an empty sector moves nothing", {0, 100, 100}, 0, 0.1, {0, 100, 100}, 0},
      {"an empty last sector moves nothing", {100, 100, 0}, 2, 0.1, {100, 100, 0}, 0},
      {"a nearly empty sector gives what it has", {0.5f, 100, 100}, 0, 0.1, {0, 100, 100}, 0.5f},
      {"full sectors after the held one", {100, 30, 100, 100}, 2, 0.1, {100, 30, 99, 100}, 1},
      {"a longer frame moves more", {100, 100}, 1, 0.25, {100, 97.5f}, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::HarnessOptions o;
    o.frame_dt = c.dt;
    engine::testing::Harness h(o);
    engine::Scene& scene = h.engine().CreateScene("ToothPaste");
    Toothpaste* paste = nullptr;
    {
      engine::Engine::BuildScope build(h.engine());
      // Every case starts from a full amount of 400, so a case whose sector 0 is empty doesn't
      // trip the fallback in Start, and the few units that come out stay far below the 390 that
      // would end the tube.
      paste = &BuildTube(scene, {100, 100, 100, 100});
    }
    // The frame runs Start and gives deltaTime its value; the case's own sectors go in afterwards,
    // even when their count differs.
    h.Frame();
    paste->settori = c.sectors;
    paste->PremiTubo(c.held);
    ASSERT_EQ(paste->settori.size(), c.after.size());
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_NEAR(paste->settori[i], c.after[i], 1e-4f) << i;
    EXPECT_NEAR(paste->pastaUscita, c.out, 1e-4f);
  }
}

TEST_F(ToothpasteTest, TheTubeStartsHiddenPasteAndKnowsItsFullAmount) {
  Build({100, 100, 100, 100, 100});
  h.Frame();
  EXPECT_EQ(CutOff(), 1);
  EXPECT_EQ(ShadowCutoff(), 1);
  EXPECT_EQ(paste->pastaDentro, 500);
  EXPECT_EQ(paste->_deformablemesh.get(), paste->mesh[0].get());
  // The two materials carry their own parameter names only.
  EXPECT_FALSE(paste->materialeDentifricio->HasProperty("_Cutoff"));
  EXPECT_FALSE(paste->materialeOmbra->HasProperty("_CutOff"));
}

// Start multiplies sector 0 by the number of sectors: 2 x 5 is exactly 10 and 0 x 5 is 0, and both
// fall back to 100 x 5 = 500.
TEST_F(ToothpasteTest, AFullAmountOfTenOrLessIsLoggedAndTakenAsAHundredASector) {
  for (float first : {2.f, 0.f}) {
    SCOPED_TRACE(first);
    engine::testing::Harness hh;
    engine::Scene& scene = hh.engine().CreateScene("ToothPaste");
    Toothpaste* p = nullptr;
    {
      engine::Engine::BuildScope build(hh.engine());
      p = &BuildTube(scene, {first, 100, 100, 100, 100});
    }
    // Capturing begins before the frame, since Start logs during it.
    engine::LogCapture log;
    hh.Frame();
    EXPECT_EQ(p->pastaDentro, 500);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
}

TEST_F(ToothpasteTest, BlendShapesShowTheSqueezeAndTheCutOffsTheOutput) {
  Build({100, 100, 100, 100, 100});
  Hold(4, 1.0);  // 10 out
  h.Frame();
  auto* tube = paste->mesh[0].get();
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(tube->GetBlendShapeWeight(i), 100 - paste->settori[i], 1e-4f) << i;
  // One frame moves 10 / 60, about 0.17, so 0.2 allows for one frame more or less.
  EXPECT_NEAR(tube->GetBlendShapeWeight(4), 10, 0.2f);
  EXPECT_NEAR(paste->pastaUscita, 10, 0.2f);
  EXPECT_NEAR(CutOff(), 1 - paste->pastaUscita / 500, 1e-5f);
  EXPECT_EQ(CutOff(), ShadowCutoff());
  // Paste from sector 0 refills the nozzle first, then comes out.
  Hold(0, 1.0);
  h.Frame();
  // Sectors 1 to 3 are full and passed over, so the 10 from sector 0 land in sector 4, which was
  // at about 90.
  EXPECT_NEAR(tube->GetBlendShapeWeight(0), 10, 0.2f);
  EXPECT_NEAR(tube->GetBlendShapeWeight(4), 0, 0.2f);
}

// The tube holds 200 and ends once more than 190 is out. EsciPasta is called directly, so the sums
// don't depend on frame time: 189 stays below, 190.5 passes.
TEST_F(ToothpasteTest, ANearlyEmptyTubeChangesOnceWithTheCameraSwing) {
  Build({100, 100});
  h.Frame();
  engine::Transform& cam = *paste->telecamera;
  paste->EsciPasta(189);
  EXPECT_FALSE(paste->isRecharging) << "not more than 190 yet";
  paste->EsciPasta(1.5f);
  EXPECT_TRUE(paste->isRecharging);
  paste->EsciPasta(5);  // paste still counts, no second change
  EXPECT_NEAR(paste->pastaUscita, 195.5f, 1e-3f);
  h.Advance(0.15);
  EXPECT_GT(cam.position().x, 1);
  EXPECT_EQ(paste->adCount(), 0);
  // This makes 0.31 seconds in all, just past the wait in FineTubo.
  h.Advance(0.16);
  // Changed: the tube is full, the paste hidden, the camera coming back from the left.
  EXPECT_FALSE(paste->isRecharging);
  EXPECT_EQ(paste->adCount(), 1);
  for (float s : paste->settori) EXPECT_EQ(s, 100);
  EXPECT_EQ(paste->pastaUscita, 0);
  EXPECT_EQ(CutOff(), 1);
  EXPECT_EQ(ShadowCutoff(), 1);
  EXPECT_LT(cam.position().x, 0);
  EXPECT_EQ(cam.position().y, 1);
  // Longer than the swing back, which ends at the camera's first x of 0.
  h.Advance(0.35);
  EXPECT_NEAR(cam.position().x, 0, 1e-4f);
  h.Advance(1);
  EXPECT_EQ(paste->adCount(), 1) << "one change";
}

// 3 is one past the last sector of a three-sector tube and -1 is one before the first, the nearest
// bad values on each side.
TEST_F(ToothpasteTest, SqueezingASectorOutsideTheTubeIsALoggedNoOp) {
  Build({100, 100, 100});
  h.Frame();
  engine::LogCapture log;
  paste->PremiTubo(3);
  paste->PremiTubo(-1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_EQ(paste->settori, (std::vector<float>{100, 100, 100}));
  EXPECT_EQ(paste->pastaUscita, 0);
}

TEST_F(ToothpasteTest, TheSqueezeSoundWaitsForTheLastOne) {
  Build();
  h.Frame();
  auto* channel = GestoreSuoni::Instance()->canali[0].get();
  paste->Suona();
  EXPECT_EQ(channel->playCount(), 1);
  EXPECT_NEAR(channel->volume(), 0.3f, 1e-6f);
  EXPECT_GE(channel->pitch(), 0.9f);
  EXPECT_LE(channel->pitch(), 1.1f);
  paste->Suona();
  EXPECT_EQ(channel->playCount(), 1) << "still playing";
  // The half second clip lasts at most 0.5 / 0.9, about 0.56 seconds, at the lowest pitch, so it
  // is over after 0.6.
  h.Advance(0.6);
  paste->Suona();
  EXPECT_EQ(channel->playCount(), 2);
}

// The recipe builds a new tube at each load of the scene, so a count that outlives a reload cannot
// live in the component alone.
shell::hubtest::HubOptions TubeHub() {
  shell::EntryScene e;
  e.name = "ToothPaste";
  e.tab = shell::Tab::Toys;
  e.recipe = [](engine::Scene& scene) { BuildTube(scene, {100, 100, 100}); };
  shell::hubtest::HubOptions o;
  o.entries = {e};
  return o;
}

TEST(ToothpasteInTheApp, TheThirdTubeArmsTheCountdownAndTheCountOutlivesAReload) {
  shell::hubtest::HubHarness hub(TubeHub());
  hub.BootToHub();
  hub.OpenEntry("ToothPaste");
  hub.Frames(1);
  // Ends one tube: the whole amount passes the threshold in one call, and 0.7 seconds cover both
  // swings of 0.3. Instance is looked up anew because a reload replaces the component.
  auto finish = [&] {
    Toothpaste* p = Toothpaste::Instance.get();
    p->EsciPasta(p->pastaDentro);
    hub.Advance(0.7);
  };
  finish();
  engine::SceneManager::LoadScene("ToothPaste");
  hub.Frames(2);
  EXPECT_EQ(Toothpaste::Instance->adCount(), 1);
  finish();
  EXPECT_FALSE(Toothpaste::Instance->isLoadAd());
  finish();
  Toothpaste* p = Toothpaste::Instance.get();
  EXPECT_TRUE(p->isLoadAd());
  EXPECT_EQ(p->adCount(), 0);
  EXPECT_TRUE(p->adCountdown.commercialAdPopUp->activeSelf());
  finish();
  EXPECT_EQ(p->adCount(), 0) << "not counted while armed";
  // The countdown is ticked from Update, so the test steps frames until the ad is up, five seconds
  // at most.
  hub.shell().harness().RunUntil([&] { return hub.shell().ads().ShownAdUnit().has_value(); }, 5);
  EXPECT_EQ(hub.TakeShownInterstitial(), "ToothPaste_GamePlay");
  EXPECT_FALSE(p->isLoadAd());
}

}  // namespace
}  // namespace toys::toothpaste
