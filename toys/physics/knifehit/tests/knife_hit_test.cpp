// The knife-throwing toy: the board's rotation rhythm, throws and hits, the
// round's end and reload, the tutorial hand, the counted gameplay ad and the
// board unlocks.
#include "toys/physics/knifehit/knife_hit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/data_controller.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::knifehit {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;
using physics::testing::RoomHarness;

// Valid board indices are 0 to 2, so this value is also the first index past the end, which the
// stored-board test uses.
constexpr int kBoards = 3;
constexpr float kKnifeSpeed = 20;

engine::AudioClipPtr Clip(const char* name) {
  return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                   std::vector<float>(engine::kAudioRate / 20, 0.1f));
}

// The curve runs from 1 to 1, so the clip can be seen playing without changing the board's shape.
// It lasts 0.1 seconds, which is why a wait of 0.2 is enough for one to finish.
engine::AnimationClipPtr BoardClip(const char* name) {
  auto clip = std::make_shared<engine::AnimationClip>(name, 0.1f);
  clip->AddCurve("", engine::AnimProperty::LocalScaleX,
                 engine::AnimationCurve::Linear(0, 1, 0.1f, 1));
  return clip;
}

engine::AudioSource& Sound(Scene& scene, const char* name) {
  auto& s = scene.Create(name).AddComponent<engine::AudioSource>();
  // Nothing may play by itself, because the tests compare exact play counts.
  s.SetPlayOnAwake(false);
  s.SetClip(Clip(name));
  return s;
}

// Authored values of the fixture's board.
struct BoardValues {
  float rotationSpeed = 120;
  float changeDirectionChance = 0;
  // Equal bounds take the chance out of the cruise time: it is always one second.
  float minTimeToStop = 1, maxTimeToStop = 1;
  float stopTime = 0.5f;
  // Together with the speed of 120 this gives a slowdown of 120 / 240 = 0.5 seconds, and the rate
  // below gives a speed-up of 120 / 60 = 2 seconds.
  float slowdownSpeed = 240;
  float speedUpSpeed = 60;
};

// The "Target" tag is what makes GameMaster accept a hit, and BoardFace has to be the first child
// because the sprite changes look there. With its centre at y 2.5 and a radius of 1, the board's
// lower edge is at y 1.5.
TargetController& MakeBoard(Scene& scene, const BoardValues& v) {
  GameObject& board = scene.Create("Board");
  board.SetTag("Target");
  board.transform().SetPosition({0, 2.5f, 0});
  board.AddComponent<engine::SpriteRenderer>();
  scene.Create("BoardFace", &board.transform()).AddComponent<engine::SpriteRenderer>();
  board.AddComponent<engine::CircleCollider2D>().SetRadius(1);
  auto& anim = board.AddComponent<engine::Animation>();
  anim.playAutomatically = false;
  for (const char* c : {"TargetAppearance", "TargetImpact", "TargetImpactMove"})
    anim.AddClip(BoardClip(c));
  auto& t = board.AddComponent<TargetController>();
  t._rotationSpeed = v.rotationSpeed;
  t._changeDirectionChance = v.changeDirectionChance;
  t._minTimeToStop = v.minTimeToStop;
  t._maxTimeToStop = v.maxTimeToStop;
  t._stopTime = v.stopTime;
  t._slowdownSpeed = v.slowdownSpeed;
  t._speedUpSpeed = v.speedUpSpeed;
  return t;
}

// The knife starts at y -3 and is 0.8 long, so its tip is at -2.6. It has 4.1 units to go to the
// board's edge at 1.5, about 0.2 seconds at speed 20.
engine::Prefab KnifeTemplate() {
  return {"Knife", [](Scene& scene, engine::Transform* parent) -> GameObject& {
            GameObject& knife = scene.Create("Knife", parent);
            knife.transform().SetPosition({0, -3, 0});
            auto& body = knife.AddComponent<engine::Rigidbody2D>();
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            // The knife is kinematic and neither the board nor the apple has a body of its own, so
            // full kinematic contacts are asked for to have those touches reported.
            body.SetUseFullKinematicContacts(true);
            knife.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 0.8f});
            knife.AddComponent<engine::SpriteRenderer>();
            auto& c = knife.AddComponent<KnifeController>();
            c._speed = kKnifeSpeed;
            c._mass = 1;
            c._torque = 5;
            c._forceMultiplier = 600;
            return knife;
          }};
}

// The knife scene without its panels: a board with an "Apple" below it in
// the knives' path, the icon row, sounds, effects, board badges and the hand.
void BuildKnifeHit(Scene& scene) {
  physics::testing::MakeCamera(scene);
  // A cruise speed of 0 keeps the board practically still, so stuck knives stay on its underside
  // and the positions checked later can be foreseen.
  TargetController& board = MakeBoard(scene, {.rotationSpeed = 0});
  GameObject& apple = scene.Create("Apple");
  apple.SetTag("Apple");
  apple.transform().SetPosition({0, -0.5f, 0});
  apple.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);

  GameObject& canvas = scene.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  GameObject& row = scene.CreateUI("Knifes", &canvas.transform());
  GameObject& master_go = scene.Create("GameMaster");
  auto& icons = master_go.AddComponent<KnifesRemainController>();
  icons.knifesObject = row.transform();
  // Half of white, so a darkened icon reads 0.5 and is easy to tell from an untouched one.
  icons._colorShift = 0.5f;
  icons._knifeIcon = {"KnifeIcon", [](Scene& s, engine::Transform* parent) -> GameObject& {
                        GameObject& icon = s.CreateUI("KnifeIcon", parent);
                        icon.AddComponent<engine::Image>();
                        return icon;
                      }};

  auto& m = master_go.AddComponent<GameMaster>();
  // Sprites, break effects and badges are filled in step, since all three are looked up by board
  // index.
  for (int i = 0; i < kBoards; ++i) {
    m.targets.push_back(engine::Sprite::Make("Board" + std::to_string(i), engine::SpriteRecipe{}));
    auto& ps = scene.Create("Break" + std::to_string(i)).AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    m.destroyParticles.push_back(&ps);
    m.AdIcons.push_back(&scene.Create("AdIcon" + std::to_string(i)));
  }
  // Both references lead to the same object: one is used for its renderers, the other as the
  // parent of stuck knives and the owner of the TargetController.
  m.myTarget = &board.gameObject();
  m._target = &board.transform();
  m.hittingSound = &Sound(scene, "Hit");
  m.breakSound = &Sound(scene, "Break");
  m._knifePrefab = KnifeTemplate();
  m._impactEffect = {"Impact", [](Scene& s, engine::Transform* parent) -> GameObject& {
                       GameObject& fx = s.Create("Impact", parent);
                       fx.AddComponent<engine::ParticleSystem>().main.playOnAwake = false;
                       return fx;
                     }};
  m._knifesRemainController = &icons;
  m._playTargetAppearanceAnimation = true;
  GameObject& hand = scene.Create("TutorialHand");
  // Starts hidden so that a visible hand proves GameMaster::Start found no tutorial key.
  hand.SetActive(false);
  m.tutorialHand = &hand;
  physics::testing::AddAdPopUp(scene, m.countdown, 5);
}

class KnifeHitTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Open(); }
  // Looked up on each call because a reload replaces the master; a reference kept across one would
  // point at the old object.
  GameMaster& master() { return *GameMaster::Instance(); }
  KnifeController& knife(int i) { return *master()._knifesControllers.at(i); }
  // Throws the current knife and runs until it has landed.
  void ThrowAndLand() {
    int before = master()._currentKnifeIndex;
    int remain = master()._knifesRemain;
    master().knifeHittingFun();
    ASSERT_EQ(master()._knifesRemain, remain - 1);
    // Landing shows in two ways. An ordinary knife moves the index on, but the last one leaves it
    // alone, so its body turning Dynamic as the knives fly apart is taken as the sign instead.
    ASSERT_TRUE(h.RunUntil(
        [&] {
          return master()._currentKnifeIndex > before ||
                 knife(before)._rigidbody->bodyType() == engine::RigidbodyType2D::Dynamic;
        },
        2));
  }
  // The builder is handed over rather than run once, so each reload gets a freshly built scene.
  RoomHarness h{kSceneName, BuildKnifeHit};
};

// ---- the board -----------------------------------------------------------------

// The z angle turned in one frame, in (-180, 180].
float Turned(float before, float after) {
  // Euler angles wrap, so a plain difference can be off by a whole turn: from 358 to 2 gives -356,
  // and adding 360 gives the true 4 degrees.
  float d = std::fmod(after - before, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

TEST(KnifeBoard, CruisesSlowsRestsAndSpeedsUpAgainInEitherDirection) {
  struct Case {
    const char* name;
    float chance;
    float sign_after_rest;
  } cases[] = {{"direction chance 0 keeps the direction", 0, 1},
               {"direction chance 1 turns it round", 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The board runs here without a GameMaster, which shows that its rhythm needs nothing from the
    // rest of the toy.
    engine::testing::Harness h;
    Scene& scene = h.engine().CreateScene("Board");
    TargetController* board = nullptr;
    {
      engine::Engine::BuildScope scope(h.engine());
      board = &MakeBoard(scene, {.changeDirectionChance = c.chance});
    }
    const float dt = 1.f / 60;
    std::vector<float> turns;  // per frame, degrees
    float angle = board->transform().eulerAngles().z;
    // Six seconds cover the whole cycle: 1 of cruise, 0.5 of slowing, 0.5 of rest and 2 of
    // speeding up end near frame 240, leaving two seconds for the new cruise.
    for (int i = 0; i < 6 * 60; ++i) {
      h.Frame();
      float now = board->transform().eulerAngles().z;
      turns.push_back(Turned(angle, now));
      angle = now;
    }
    // Cruise: the full speed every frame for the drawn second.
    EXPECT_NEAR(turns[0], 120 * dt, 1e-3);
    EXPECT_NEAR(turns[55], 120 * dt, 1e-3);
    // Slowing: each frame a little less than the one before.
    size_t slow = 0;
    while (slow < turns.size() && std::fabs(turns[slow] - 120 * dt) < 1e-3) ++slow;
    // At 60 frames a second the cruise turns 2 degrees a frame for about 60 frames. One frame of
    // slack allows for rounding as the timer is counted down.
    ASSERT_NEAR(slow, 60, 1);
    // Slowing takes about 30 frames at 4 degrees per second each. Stopping the check at 24 keeps
    // it clear of the end of the phase.
    for (size_t i = slow + 1; i < slow + 25; ++i) EXPECT_LT(turns[i], turns[i - 1]) << i;
    // Rest: no turn for the rest time.
    size_t rest = slow;
    while (rest < turns.size() && turns[rest] != 0) ++rest;
    ASSERT_NEAR(rest, 60 + 30, 2);  // 120 deg/s shed at 240 deg/s²
    size_t moving = rest;
    while (moving < turns.size() && turns[moving] == 0) ++moving;
    EXPECT_NEAR(static_cast<float>(moving - rest), 0.5f * 60, 1);
    // The first frame of speeding up turns by the speed-up rate × Δ², in the
    // direction the draw gave; then it gathers speed back to the cruise.
    EXPECT_NEAR(turns[moving], c.sign_after_rest * 60 * dt * dt, 1e-4);
    EXPECT_NEAR(turns[moving + 1], c.sign_after_rest * 2 * 60 * dt * dt, 1e-4);
    EXPECT_NEAR(turns[moving + 2 * 60 + 5], c.sign_after_rest * 120 * dt, 1e-3);
  }
}

// ---- throws and hits -------------------------------------------------------------

TEST_F(KnifeHitTest, ARoundHoldsFourToEightKnivesWithAnIconEach) {
  // The count is random, so the test checks the range and then compares the lists with the drawn
  // number.
  int n = master()._knifesRemain;
  EXPECT_GE(n, 4);
  EXPECT_LE(n, 8);
  EXPECT_EQ(static_cast<int>(master()._knifes.size()), n);
  EXPECT_EQ(static_cast<int>(master()._knifesRemainController->_knifesList.size()), n);
  EXPECT_TRUE(master()._knifes[0]->gameObject().activeSelf());
  for (int i = 1; i < n; ++i) EXPECT_FALSE(master()._knifes[i]->gameObject().activeSelf());
  EXPECT_TRUE(master()._targetController->_animation->IsPlaying("TargetAppearance"));
  // Boards 1 and 2 are still locked: their badges show.
  EXPECT_FALSE(master().AdIcons[0]->activeSelf());
  EXPECT_TRUE(master().AdIcons[1]->activeSelf());
}

TEST_F(KnifeHitTest, AKnifePassesAnAppleSilentlyAndSticksInTheBoard) {
  KnifeController& first = knife(0);
  engine::AudioSource& hit = *master().hittingSound;
  master().knifeHittingFun();
  // A tap while it flies throws nothing.
  master().knifeHittingFun();
  // Two taps, one knife fewer: the second found _isReady false.
  EXPECT_EQ(master()._knifesRemain, static_cast<int>(master()._knifes.size()) - 1);
  // At y 0.2 the knife's lower end is at -0.2, level with the top of the apple (-0.5 + 0.3), while
  // its tip at 0.6 is still short of the board. Contact with the apple is over and the board has
  // not been touched.
  ASSERT_TRUE(h.RunUntil([&] { return first.transform().position().y > 0.2f; }, 1));
  EXPECT_EQ(hit.playCount(), 0) << "the apple plays no hit sound";
  EXPECT_FLOAT_EQ(first._rigidbody->velocity().y, kKnifeSpeed) << "and does not slow the knife";

  // The index moves on in the same call that parents the knife and starts the effects, so
  // everything below can be checked at once.
  ASSERT_TRUE(h.RunUntil([&] { return master()._currentKnifeIndex == 1; }, 1));
  EXPECT_EQ(hit.playCount(), 1);
  EXPECT_EQ(first._rigidbody->velocity().y, 0);
  EXPECT_EQ(first.transform().parent(), master()._target.get());
  EXPECT_FALSE(first._collider->enabled());
  EXPECT_TRUE(knife(1).gameObject().activeSelf());
  EXPECT_TRUE(master()._isReady);
  EXPECT_TRUE(master()._targetController->_animation->IsPlaying("TargetImpact"));
  EXPECT_TRUE(master()._particles->isPlaying());
  // The hit effect stands at the board's centre.
  Vector3 fx = master()._impactInstance->transform().position();
  // The effect takes the position of the transform that was hit, which is the board's centre, not
  // the point of contact.
  EXPECT_NEAR(fx.y, 2.5f, 1e-4);
  // Its icon is darkened, the others not.
  auto& icons = master()._knifesRemainController->_knifesList;
  EXPECT_NEAR(icons[0]->GetComponent<engine::Image>()->color.r, 0.5f, 1e-6);
  EXPECT_EQ(icons[1]->GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(KnifeHitTest, TheLastKnifeBreaksTheBoardAndTheSceneReloadsWithItsOverlayASecondLater) {
  const int n = master()._knifesRemain;
  for (int i = 0; i < n - 1; ++i) ThrowAndLand();
  h.Advance(0.2);  // the last impact animation is over
  // Clearing the particles left by the previous knife makes the later check mean something: if
  // they are still stopped, the last knife did not start them.
  master()._particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  ThrowAndLand();

  GameMaster& m = master();
  // Its index is still n - 1 because the last hit returns before the index is advanced.
  EXPECT_EQ(m._currentKnifeIndex, n - 1) << "the last knife is not counted on";
  EXPECT_FALSE(m._targetController->_animation->IsPlaying("TargetImpact"));
  EXPECT_TRUE(m._particles->isStopped()) << "no hit particles";
  EXPECT_FALSE(m.myTarget->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(
      m.myTarget->transform().GetChild(0)->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_TRUE(m.destroyParticles[0]->isPlaying());
  // The fixture shows board 0, so the break effects of the other boards must stay still.
  EXPECT_FALSE(m.destroyParticles[1]->isPlaying());
  EXPECT_EQ(m.breakSound->playCount(), 1);
  for (auto& k : m._knifesControllers) {
    EXPECT_EQ(k->_rigidbody->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(k->_collider->enabled());
    EXPECT_EQ(k->transform().parent(), nullptr);
  }
  // The knives fly away from the world origin.
  h.Advance(0.3);
  // The first knife stopped below the board's centre, and away from the origin is upward from
  // there, so passing 2.5 shows the push worked.
  EXPECT_GT(m._knifes[0]->position().y, 2.5f);
  EXPECT_EQ(h.RoomLoads(), 1);
  // 0.3 + 0.65 = 0.95 seconds, just short of the one-second wait. The next 0.1 takes it past, and
  // the load count goes from 1 to 2.
  h.Advance(0.65);
  EXPECT_EQ(h.RoomLoads(), 1);
  h.Advance(0.1);
  EXPECT_EQ(h.RoomLoads(), 2);
  EXPECT_EQ(h.OverlayLoads(), 1);
  // Asked for afresh, because m belongs to the scene that has just been replaced.
  EXPECT_NE(GameMaster::Instance(), nullptr);
  EXPECT_EQ(GameMaster::Instance()->_currentKnifeIndex, 0);
}

TEST_F(KnifeHitTest, TheTutorialHandGoesOnTheFourthTapThrowingOrNot) {
  GameObject* hand = master().tutorialHand.get();
  EXPECT_TRUE(hand->activeSelf());
  // No frames run between these taps, so the first knife cannot land and the other two throw
  // nothing, yet all three count toward the tutorial.
  for (int i = 0; i < 3; ++i) master().knifeHittingFun();  // one throw, two taps in flight
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FALSE(engine::Prefs::HasKey(kTutorialKey));
  master().knifeHittingFun();
  EXPECT_FALSE(hand->activeSelf());
  // The fallback of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialKey, -1), 0);
  // Once dismissed it never shows again.
  master().Restart();
  h.Frames(2);
  EXPECT_FALSE(GameMaster::Instance()->tutorialHand->activeSelf());
}

// ---- the counted ad and the boards --------------------------------------------

TEST_F(KnifeHitTest, ThreeRestartsArmTheAdAcrossReloadsAndItShowsWhenTheCountRunsOut) {
  // Drops whatever was recorded while the room opened, so the list compared below holds just the
  // three selections.
  h.shell().analytics().Clear();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(master().countdown.isLoadAd()) << i;
    master().ChangeKnifeBoard(0);  // the same board still reloads and counts
    h.Frames(2);
    // Opening the room was load 1, so the first selection makes it 2 and the third makes it 4.
    EXPECT_EQ(h.RoomLoads(), 2 + i);
  }
  EXPECT_EQ(h.shell().DesignEvents(),
            (std::vector<std::string>{"KnifeHit0", "KnifeHit0", "KnifeHit0"}));
  EXPECT_TRUE(master().countdown.isLoadAd());
  EXPECT_TRUE(master().countdown.commercialAdPopUp->activeSelf());
  // A fourth restart while armed is not counted; the armed count starts
  // again from the authored seconds in the reloaded scene.
  master().Restart();
  h.Frames(2);
  EXPECT_TRUE(master().countdown.isLoadAd());
  // Still 3 after four restarts, so the fourth was left out of the count.
  EXPECT_EQ(master().countdown.adCount(), 3);
  // The pop-up was given 5 seconds: at 4.8 no ad has been shown, and 0.3 more takes it past the
  // limit.
  h.Advance(4.8);
  EXPECT_EQ(h.TakeShownInterstitial(), "");
  h.Advance(0.3);
  EXPECT_EQ(h.TakeShownInterstitial(), "KnifeHit_GamePlay");
  EXPECT_FALSE(master().countdown.isLoadAd());
  // Showing the ad clears both the armed state and the count, so the next one has to be earned by
  // new restarts.
  EXPECT_EQ(master().countdown.adCount(), 0);
  EXPECT_FALSE(master().countdown.commercialAdPopUp->activeSelf());
}

TEST_F(KnifeHitTest, ALockedBoardIsUnlockedByARewardedAdAndThenShown) {
  h.shell().analytics().Clear();
  master().ChangeKnifeBoard(2);
  EXPECT_EQ(h.shell().ads().ShownAdUnit(), h.shell().ids().rewardedHfId);
  // KnifeId follows the selection at once, while the stored board and the scene wait for the
  // reward.
  EXPECT_EQ(master().KnifeId, 2);
  h.Frames(2);
  EXPECT_EQ(h.RoomLoads(), 1) << "nothing changes before the reward";
  h.shell().ads().EarnReward();
  h.shell().ads().CloseAd();
  h.Frames(2);
  EXPECT_TRUE(shell::DataController::GetUnlockKnifeHit(2));
  EXPECT_EQ(shell::DataController::KnifeBoardIndex(), 2);
  // The reward stores the board and restarts, so the new sprite below is read by the reloaded
  // scene's Awake.
  EXPECT_EQ(h.RoomLoads(), 2);
  EXPECT_EQ(h.shell().DesignEvents(), (std::vector<std::string>{"KnifeHit2"}));
  GameMaster& m = master();
  EXPECT_EQ(m._index, 2);
  EXPECT_EQ(m.myTarget->GetComponent<engine::SpriteRenderer>()->spriteName(), "Board2");
  EXPECT_FALSE(m.AdIcons[2]->activeSelf());
  // Unlocking one board leaves the badge of the other locked one in place, even after the reload.
  EXPECT_TRUE(m.AdIcons[1]->activeSelf());
}

TEST(KnifeHitStoredBoard, ABoardOutsideTheBoardsIsALoggedErrorAndBoardZeroIsShown) {
  // One value below the range, the first one past its end and one far beyond it.
  for (int stored : {-1, kBoards, 40}) {
    SCOPED_TRACE(stored);
    RoomHarness h{kSceneName, BuildKnifeHit};
    engine::LogCapture log;
    // Booting and opening are separate steps here because the index has to be stored before the
    // room's Awake reads it.
    h.Boot(false);
    shell::DataController::SetKnifeBoardIndex(stored);
    h.OpenRoom();
    EXPECT_TRUE(log.Contains("is not one of the 3 boards"));
    GameMaster& m = *GameMaster::Instance();
    EXPECT_EQ(m._index, 0);
    EXPECT_EQ(m.myTarget->GetComponent<engine::SpriteRenderer>()->spriteName(), "Board0");
    // The child is checked as well, since the fallback has to reach both of the board's renderers.
    EXPECT_EQ(
        m.myTarget->transform().GetChild(0)->GetComponent<engine::SpriteRenderer>()->spriteName(),
        "Board0");
  }
}

TEST(KnifeHitBack, TheBackHandlerAsksForTheMenuSceneAndIsLedHome) {
  RoomHarness h{kSceneName, BuildKnifeHit};
  h.Open(false);
  engine::LogCapture log;
  GameMaster::Instance()->loadNextScene();
  // The harness has no scene called "Menu", so this takes the other way out of LoadSceneOrGoHome:
  // a logged message and the way home.
  EXPECT_TRUE(log.Contains("'Menu' is not in the build"));
  h.Frames(2);
  EXPECT_EQ(h.shell().ActiveSceneName(), shell::kHomeTransitionName);
}

}  // namespace
}  // namespace toys::knifehit
