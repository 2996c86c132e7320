// The stretch ball: finger events into pull, stretch and launch, the flight
// and return, the look and sound, and the skins with their rewarded unlock.
#include "toys/tactile/stretchball/stretch_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "shell/ad_manager.h"
#include "shell/content/scenes.h"
#include "shell/data_controller.h"
#include "shell/hub/entry_scenes.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"

namespace stretchball {
namespace {

using engine::Vector3;
using shell::testing::ShellHarness;

// These scenes only need to exist as load targets, so they build nothing.
engine::SceneRecipe Empty() {
  return [](engine::Scene&) {};
}

shell::testing::ShellHarnessOptions Options() {
  shell::testing::ShellHarnessOptions o;
  // Build index 30 is the ball's own scene; the overlay has its index 26.
  for (int i = 2; i <= 30; ++i) {
    // Names are added in build order without gaps, so that each lands on its own index. The reload
    // test depends on the ball being at 30 and the overlay at its own index.
    std::string name = i == shell::kHomeTransitionIndex   ? shell::kHomeTransitionName
                       : i == shell::kGameBarOverlayIndex ? shell::kGameBarOverlayName
                       : i == 30                          ? "StretchBall"
                                                          : "Scene" + std::to_string(i);
    o.scenes.push_back({name, Empty()});
  }
  return o;
}

// Wires a StretchBall by hand with a three-vertex mesh and three skins, instead of using the
// content scene. Each test runs a frame before touching the ball: that lets Start find the
// rigidbody, without which a launch has no effect and body() has nothing to return.
class Ball : public ::testing::Test {
 protected:
  Ball() : h(Options()) {}
  void SetUp() override {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    // Events from booting are dropped, so DesignEvents later holds only what the test itself
    // caused.
    h.analytics().Clear();
    engine::Scene& scene = h.engine().CreateScene("Ball");
    engine::Engine::BuildScope build(h.engine());
    engine::GameObject& centre = scene.Create("Centro");
    engine::GameObject& carrier = scene.Create("PallaContainer");
    carrier.transform().LookAt({0, -1, 0}, Vector3::Forward());  // as the scene sets it
    auto& body = carrier.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    carrier.AddComponent<engine::SphereCollider>();
    engine::GameObject& look = scene.Create("Palla", &carrier.transform());
    auto mesh = engine::Mesh::Make("Ball");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2};
    // One offset per vertex. The tests read weights rather than shapes, but both frames must
    // exist, pull first, to match shape indices 0 and 1.
    std::vector<Vector3> d(3, Vector3{0, 0, 1});
    mesh->AddBlendShapeFrame("Pull", 100, d);
    mesh->AddBlendShapeFrame("Stretch", 100, d);
    skinned = &look.AddComponent<engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    engine::GameObject& sound = scene.Create("Sound");
    audio = &sound.AddComponent<engine::AudioSource>();
    // A volume that Update would not set by itself in these cases makes an untouched volume
    // visible.
    audio->SetVolume(0.3f);

    engine::GameObject& go = scene.Create("StretchBall");
    b = &go.AddComponent<StretchBall>();
    b->pallaContainer = &carrier.transform();
    b->centro = &centre.transform();
    b->meshPalla = skinned;
    b->materiale = engine::Material::Make("Toys/MatCap");
    b->myAudio = audio;
    // The distances and times in the flight test are worked out from this radius of 1 and this
    // free time of 0.5 s.
    b->distanzaRitorno = 1;
    b->maxTimerRitorno = 0.5f;
    for (int i = 0; i < 3; ++i) {
      TextureDataStretch t;
      t.NormalTexture = std::make_shared<engine::Texture2D>(2, 2);
      t.DeformAbleTexture = std::make_shared<engine::Texture2D>(2, 2);
      // Skin 0 has no badge, as in the real scene.
      if (i > 0) t.adIcons = &scene.Create("Badge" + std::to_string(i));
      t.selectedImg = &scene.Create("Mark" + std::to_string(i));
      b->_textureData.push_back(t);
    }
    // Far longer than the few seconds any test here advances, which keeps the countdown out of the
    // way.
    b->countdown.delayPopUpDisplay = 1000;
    b->countdown.resetTime = 1000;
  }

  // A release may pass an empty point, because EsciTocco reads only the finger index and launches
  // from the points stored by Deforma.
  toys::Tocco Finger(int finger, Vector3 at) {
    toys::Tocco t(finger, nullptr);
    t.posizioneWorld = at;
    return t;
  }
  // Valid only once Start has run.
  engine::Rigidbody& body() { return *b->pallaContainerRigid; }
  engine::Transform& carrier() { return *b->pallaContainer; }

  ShellHarness h;
  StretchBall* b = nullptr;
  engine::SkinnedMeshRenderer* skinned = nullptr;
  engine::AudioSource* audio = nullptr;
};

// Walks the release rules with the stretch on both sides of the limit. A pull of 0.8 gives 0.8 /
// 1.6 = 0.5, which is not above 0.5, so it stays; 1.28 gives 0.8 and launches. Finger 1 has no
// limit, so even 0.16 / 1.6 = 0.1 launches.
TEST_F(Ball, FingerEventsAndTheStretchDecideWhetherTheBallIsLaunched) {
  enum Kind { Pull0, Pull1, Both };
  struct Case {
    const char* what;
    Kind kind;
    Vector3 at0, at1;  // the fingers' points (the pull's, or the two of a stretch)
    int released;
    bool launched;
  };
  const Case cases[] = {
      {"finger 0 pulled 0.8 (1.28 / 1.6) launches", Pull0, {1.28f, 0, 0}, {}, 0, true},
      {"finger 0 pulled exactly 0.5 does not", Pull0, {0.8f, 0, 0}, {}, 0, false},
      {"finger 0 pulled 0.25 does not", Pull0, {0.4f, 0, 0}, {}, 0, false},
      {"finger 1 alone launches at a small stretch", Pull1, {0.16f, 0, 0}, {}, 1, true},
      {"finger 0 of a stretch over 0.5 launches", Both, {-0.5f, 0, 0}, {0.5f, 0, 0}, 0, true},
      {"finger 0 of a stretch of 0.4 does not", Both, {-0.2f, 0, 0}, {0.2f, 0, 0}, 0, false},
      {"finger 1 of a stretch launches at any stretch", Both, {-0.1f, 0, 0}, {0.1f, 0, 0}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Frame();
    // The previous case may have left the ball flying, which would make EntraTocco and Deforma
    // ignore the new fingers.
    b->isFliyng = false;
    b->allungamento = 0;
    carrier().SetPosition({});
    body().SetVelocity({});
    if (c.kind == Pull0 || c.kind == Both) b->EntraTocco(Finger(0, c.at0));
    if (c.kind == Pull1 || c.kind == Both) b->EntraTocco(Finger(1, c.at1));
    if (c.kind == Pull0) b->Deforma(Finger(0, c.at0));
    // A lone finger 1 also takes its point from at0; at1 is used only as the second point of a
    // stretch.
    if (c.kind == Pull1) b->Deforma(Finger(1, c.at0));
    if (c.kind == Both) {
      b->Deforma(Finger(0, c.at0));
      b->Deforma(Finger(1, c.at1));
    }
    b->EsciTocco(Finger(c.released, {}));
    EXPECT_EQ(b->isFliyng, c.launched);
    // Both flags must drop after any release, launched or not.
    EXPECT_FALSE(b->toccoOn_0);
    EXPECT_FALSE(b->toccoOn_1);
    if (c.launched) {
      EXPECT_EQ(b->allungamento, 0.f);
      EXPECT_FLOAT_EQ(b->timerRitorno, 0.5f);
      EXPECT_GT(body().velocity().Magnitude(), 0.f);
    }
  }
}

// Checks the factor of 30 and the cap: 0.2 gives 6, 0.5 gives 15, and 2 would give 60 but stops at
// 20.
TEST_F(Ball, TheLaunchSpeedIsCappedAndPointsFromTheFingerToTheCentre) {
  h.Frame();
  EXPECT_FLOAT_EQ(b->LaunchSpeed(0.2f), 6.f);
  EXPECT_FLOAT_EQ(b->LaunchSpeed(0.5f), 15.f);
  EXPECT_FLOAT_EQ(b->LaunchSpeed(2.f), 20.f);
  b->maxVelocita = 10;
  EXPECT_FLOAT_EQ(b->LaunchSpeed(2.f), 10.f);

  // Pulled 0.75 to the right: flung left at 10 (the cap).
  b->EntraTocco(Finger(0, {1.2f, 0, 0}));
  // The pull is 1.2 / 1.6 = 0.75, and 0.75 * 40 gives the weight of 30. Its speed would be 22.5,
  // so the lowered cap of 10 applies.
  b->Deforma(Finger(0, {1.2f, 0, 0}));
  EXPECT_FLOAT_EQ(b->allungamento, 0.75f);
  EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 30.f);
  b->EsciTocco(Finger(0, {}));
  EXPECT_NEAR(body().velocity().x, -10.f, 1e-4f);
  EXPECT_NEAR(body().velocity().y, 0.f, 1e-4f);

  // Finger 1 alone at the centre itself: launched with no speed.
  b->isFliyng = false;
  body().SetVelocity({});
  // Finger 1 launches at any stretch, so even a zero pull starts a flight. The velocity must be
  // zero rather than the result of normalizing a zero vector.
  b->EntraTocco(Finger(1, {}));
  b->Deforma(Finger(1, {}));
  b->EsciTocco(Finger(1, {}));
  EXPECT_TRUE(b->isFliyng);
  EXPECT_EQ(body().velocity().Magnitude(), 0.f);
}

// The carrier's up must stay on the world's forward axis, or the flat touch box would tilt away
// from the camera.
TEST_F(Ball, TheBallTurnsAboutTheViewAxisAndAPressOnItsCentreKeepsTheTurn) {
  h.Frame();
  auto up_on_view_axis = [&] {
    // The outer absolute value measures the distance from 1, and the inner one accepts an up that
    // points either way along the axis.
    return std::abs(std::abs(Vector3::Dot(carrier().up(), Vector3::Forward())) - 1) < 1e-4f;
  };
  // This offset lies wholly along the axis, so nothing is left once that part is removed, and the
  // turn stays as it was.
  b->EntraTocco(Finger(0, {0, 0, -0.03f}));  // right on the centre, a little in front
  b->Deforma(Finger(0, {0, 0, -0.03f}));
  EXPECT_TRUE(up_on_view_axis());
  // Only the 1.6 upward remains after the depth of -0.2 is removed, so the ball's front should
  // point straight up.
  b->Deforma(Finger(0, {0, 1.6f, -0.2f}));  // pulled up, a point off the plane
  EXPECT_TRUE(up_on_view_axis());
  EXPECT_NEAR(Vector3::Dot(carrier().forward(), Vector3::Up()), 1.f, 1e-4f);
  EXPECT_GT(skinned->GetBlendShapeWeight(0), 0.f);
}

TEST_F(Ball, FingerOneAloneLaunchesFromItsOwnPullNotAStalePoint) {
  h.Frame();
  // If the launch used this point, the ball would fly down along y; its own pull at x 0.8 must
  // send it left instead.
  b->_posizioneTocco2 = {0, 5, 0};  // left over from an earlier stretch
  b->EntraTocco(Finger(1, {0.8f, 0, 0}));
  b->Deforma(Finger(1, {0.8f, 0, 0}));
  b->EsciTocco(Finger(1, {}));
  EXPECT_LT(body().velocity().x, 0.f);
  EXPECT_NEAR(body().velocity().y, 0.f, 1e-4f);
}

TEST_F(Ball, ReleasingOneFingerOfTwoClearsTheOtherSoItNoLongerDeforms) {
  h.Frame();
  b->EntraTocco(Finger(0, {-0.2f, 0, 0}));
  b->EntraTocco(Finger(1, {0.2f, 0, 0}));
  b->Deforma(Finger(0, {-0.2f, 0, 0}));
  b->Deforma(Finger(1, {0.2f, 0, 0}));
  // The points lie 0.4 apart, and 0.4 * 12 gives the weight of 4.8. The pull shape is held at 0
  // during a stretch.
  EXPECT_FLOAT_EQ(b->allungamento, 0.4f);
  EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(1), 4.8f);
  EXPECT_EQ(skinned->GetBlendShapeWeight(0), 0.f);
  b->EsciTocco(Finger(0, {}));  // 0.4: no launch
  EXPECT_FALSE(b->isFliyng);
  EXPECT_FALSE(b->toccoOn_1);
  // Finger 1 can rejoin only while finger 0 is down, so this move must leave the stretch at 0.4.
  b->Deforma(Finger(1, {1.5f, 0, 0}));
  EXPECT_FLOAT_EQ(b->allungamento, 0.4f);
  b->EsciTocco(Finger(1, {}));
  EXPECT_FALSE(b->isFliyng);
}

// Follows one fast flight through free movement, recall and glide, and then one slow flight that
// is braked to rest.
TEST_F(Ball, AFlightIgnoresTouchesBrakesNearTheCentreAndReturnsFromFarAway) {
  h.Frame();
  // A pull of 1.6 gives a stretch of 1, and a speed of 30 cut to 20. In 0.5 s the ball travels
  // about 10 units, well past the 5 checked below.
  b->EntraTocco(Finger(0, {1.6f, 0, 0}));
  b->Deforma(Finger(0, {1.6f, 0, 0}));
  b->EsciTocco(Finger(0, {}));
  ASSERT_TRUE(b->isFliyng);
  b->EntraTocco(Finger(0, {1, 0, 0}));
  EXPECT_FALSE(b->toccoOn_0) << "touches are ignored in flight";
  // Flung left at 20 for 0.5 s: far past the return radius.
  h.Advance(0.5);
  EXPECT_LT(carrier().position().x, -5.f);
  // The free time ends at about this moment, so the flight may just be over; if it is, the ball
  // must already have stopped.
  EXPECT_TRUE(b->isFliyng || body().velocity().Magnitude() == 0.f);
  h.Advance(0.1);
  EXPECT_FALSE(b->isFliyng) << "far from the centre the flight ends";
  EXPECT_EQ(body().velocity().Magnitude(), 0.f);
  h.Advance(1.0);
  EXPECT_LT(carrier().position().Magnitude(), b->distanzaRitorno)
      << "and it glides back to the origin, to the return radius";
  carrier().SetPosition({});

  // A slow launch stays inside the radius: it is braked, and once at rest the
  // flight is over, so the ball can be touched again.
  b->EntraTocco(Finger(1, {0.05f, 0, 0}));
  b->Deforma(Finger(1, {0.05f, 0, 0}));
  b->EsciTocco(Finger(1, {}));
  ASSERT_TRUE(b->isFliyng);
  float speed = body().velocity().Magnitude();
  h.Advance(0.5);
  h.Frames(3);
  EXPECT_LT(body().velocity().Magnitude(), speed);
  h.Advance(4.0);
  EXPECT_FALSE(b->isFliyng);
  // A flight that never ended would still swallow this press.
  b->EntraTocco(Finger(0, {0.5f, 0, 0}));
  EXPECT_TRUE(b->toccoOn_0);
}

// Sets the state directly and runs one frame per case, so only Update's choice of look and volume
// is tested. A held stretch of 1 gives a volume of 1 / 20 = 0.05, and 4 gives 0.2.
TEST_F(Ball, TheLookAndVolumeFollowTheStretch) {
  h.Frame();
  const TextureDataStretch& skin = b->_textureData[0];
  auto look = [&] { return b->materiale->GetTexture("_MatCap"); };
  struct Case {
    const char* what;
    bool finger;
    float stretch;
    bool flying;
    bool stretchedLook;
    float volume;  // < 0: unchanged (0.3)
  };
  const Case cases[] = {
      {"resting", false, 0, false, false, 0},
      {"a finger, little stretch", true, 0.3f, false, false, 0},
      {"a finger, stretched 1", true, 1.f, false, true, 0.05f},
      {"a finger, stretched 4", true, 4.f, false, true, 0.2f},
      {"no finger, stretch left over", false, 2.f, false, false, 0},
      {"exactly 0.5 with a finger: unchanged", true, 0.5f, false, false, -1},
      {"in flight", false, 0, true, true, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Volume and picture are put back before each case, so that a case expecting no change cannot
    // pass or fail on the previous one's result.
    audio->SetVolume(0.3f);
    b->materiale->SetTexture("_MatCap", skin.NormalTexture);
    b->toccoOn_0 = c.finger;
    b->allungamento = c.stretch;
    b->isFliyng = c.flying;
    // A long timer keeps the flying case in free flight for the whole frame.
    b->timerRitorno = c.flying ? 10 : 0;
    h.Frame();
    EXPECT_EQ(look(), c.stretchedLook ? skin.DeformAbleTexture : skin.NormalTexture);
    // The negative volumes are markers: -1 means still 0.3, and -2 means lower than 0.3 but not a
    // fixed value, since the fade depends on the frame time.
    if (c.volume == -1)
      EXPECT_FLOAT_EQ(audio->volume(), 0.3f);
    else if (c.volume == -2)
      EXPECT_LT(audio->volume(), 0.3f);  // eases toward 0
    else
      EXPECT_NEAR(audio->volume(), c.volume, 1e-5f);
  }
  // At exactly 0.5 the stretched look, once shown, stays too.
  b->materiale->SetTexture("_MatCap", skin.DeformAbleTexture);
  b->isFliyng = false;
  b->toccoOn_0 = true;
  b->allungamento = 0.5f;
  h.Frame();
  EXPECT_EQ(look(), skin.DeformAbleTexture);
}

// Choosing a locked skin remembers it for the reward but stores nothing, sends no event and loads
// no scene.
TEST_F(Ball, ALockedSkinMovesTheMarkButKeepsTheLook) {
  h.Frame();
  std::string scene = h.ActiveSceneName();
  EXPECT_TRUE(b->_textureData[0].selectedImg->activeSelf());
  EXPECT_TRUE(b->_textureData[2].adIcons->activeSelf());
  b->GenerateStretchBall(2);
  EXPECT_TRUE(b->_textureData[2].selectedImg->activeSelf());
  EXPECT_FALSE(b->_textureData[0].selectedImg->activeSelf());
  EXPECT_EQ(b->unlockStretchIndex, 2);
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockStretchBall");
  EXPECT_EQ(shell::DataController::StretchBall(), 0);
  // Update sets the texture each frame, so this frame would expose a changed current skin.
  h.Frame();
  EXPECT_EQ(b->materiale->GetTexture("_MatCap"), b->_textureData[0].NormalTexture);
  EXPECT_TRUE(h.DesignEvents().empty());
  EXPECT_EQ(h.ActiveSceneName(), scene);
}

// Runs the whole path from a locked choice through the earned reward to the reload. The results
// are read from DataController and SceneManager rather than from b, which belongs to the scene
// being replaced.
TEST_F(Ball, AnUnlockedSkinIsStoredAndReloadsBuildIndex30WithTheOverlay) {
  h.Frame();
  b->GenerateStretchBall(1);  // locked: the reward unlocks and selects it
  h.ads().EarnReward();
  h.Frame();
  h.Frame();
  EXPECT_TRUE(shell::DataController::GetUnlockStretchBall(1));
  EXPECT_EQ(shell::DataController::StretchBall(), 1);
  EXPECT_EQ(h.DesignEvents(), (std::vector<std::string>{"StretchBall1"}));
  EXPECT_EQ(h.ActiveSceneName(), "StretchBall");
  EXPECT_TRUE(engine::SceneManager::GetSceneByBuildIndex(shell::kGameBarOverlayIndex));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 30);
}

TEST_F(Ball, AStoredSkinStartsSelectedWithUnlockedBadgesHiddenAndAnUnknownSkinChangesNothing) {
  // Both values are stored before the first frame, because Start reads them only once.
  shell::DataController::SetUnlockStretchBall(2);
  shell::DataController::SetStretchBall(2);
  h.Frame();
  EXPECT_EQ(b->_currentIndex, 2);
  EXPECT_TRUE(b->_textureData[2].selectedImg->activeSelf());
  EXPECT_FALSE(b->_textureData[2].adIcons->activeSelf());
  EXPECT_TRUE(b->_textureData[1].adIcons->activeSelf());
  EXPECT_EQ(b->materiale->GetTexture("_MatCap"), b->_textureData[2].NormalTexture);
  // Only indices 0 to 2 exist here, so the call must return before moving the mark or storing
  // anything.
  b->GenerateStretchBall(9);
  EXPECT_TRUE(b->_textureData[2].selectedImg->activeSelf());
  EXPECT_EQ(shell::DataController::StretchBall(), 2);
}

// Uses the app's real registrations instead of the harness's scene list, so the ball's entry has
// to be linked into the test program.
TEST(StretchBallEntry, TheAppsBuildListHoldsTheBallAtIndex30AsAToy) {
  engine::BuildList list = shell::content::MakeBuildList(shell::EntryScenes::Registered());
  // Stops the test here if the list is too short, before element 30 is read.
  ASSERT_GT(list.size(), 30u);
  EXPECT_EQ(list[30].name, "StretchBall");
  bool found = false;
  for (const shell::EntryScene& e : shell::EntryScenes::Registered())
    if (e.name == "StretchBall") {
      found = true;
      EXPECT_EQ(e.buildIndex, 30);
      EXPECT_EQ(e.tab, shell::Tab::Toys);
      EXPECT_EQ(e.label, "Stretch Ball");
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace stretchball
