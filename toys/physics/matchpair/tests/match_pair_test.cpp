// Match-a-pair on a small table: a camera looking down on it, the box with
// its anchors, door and effect, and two pairs of toys. The box's rules are
// driven both through its trigger hooks and through the world, and the drag
// through the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/scene/scene_manager.h"
#include "shell/ad_manager.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"
#include "toys/physics/matchpair/game_match_manager.h"
#include "toys/physics/matchpair/match_checker.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using matchpair::GameMatchManager;
using matchpair::MatchChecker;

constexpr float kCameraHeight = 27;  // the drag plane is 2 units above the table
const Vector3 kBoxAt{3, 1.5f, 0};

engine::AnimatorControllerPtr DoorController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddTrigger("Open");
  c->AddLayer("Base").AddState("Closed").AddState("Opened").AddTransition(
      {.from = "Closed", .to = "Opened", .conditions = {{engine::ConditionMode::If, "Open"}}});
  return c;
}

GameObject& Toy(engine::Scene& s, const std::string& name, int id, Vector3 at) {
  GameObject& toy = s.Create(name);
  toy.SetTag(GameMatchManager::kDragTag);
  toy.transform().SetPosition(at);
  toy.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
  toy.AddComponent<engine::Rigidbody>().SetMass(5);
  toy.AddComponent<matchpair::ObjectsClassification>().ObjectNum = id;
  return toy;
}

void BuildTable(engine::Scene& s) {
  GameObject& cam = s.Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({0, kCameraHeight, 0});
  cam.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));

  GameObject& table = s.Create("Table");
  table.transform().SetPosition({0, -0.5f, 0});
  table.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});

  GameObject& win = s.Create("WinPanel");
  win.SetActive(false);
  GameObject& popUp = s.Create("AdPopUp");
  popUp.SetActive(false);
  auto& manager = s.Create("GameManager").AddComponent<GameMatchManager>();
  manager.MaxPairsToCollect = 2;
  manager.WinPanel = &win;
  manager.countdown.commercialAdPopUp = &popUp;
  manager.countdown.delayPopUpDisplay = 30;
  manager.countdown.resetTime = 30;

  GameObject& box = s.Create("Box");
  box.SetLayer(engine::layers::kIgnoreRaycast);
  box.transform().SetPosition(kBoxAt);
  auto& trigger = box.AddComponent<engine::BoxCollider>();
  trigger.SetSize({2, 3, 2});
  trigger.SetIsTrigger(true);
  auto& checker = box.AddComponent<MatchChecker>();
  auto anchor = [&](const char* name, Vector3 local) -> engine::Transform& {
    GameObject& a = s.Create(name, &box.transform());
    a.transform().SetLocalPosition(local);
    return a.transform();
  };
  checker._leftpos = &anchor("Left", {-0.5f, -1, 0});
  checker._rightPos = &anchor("Right", {0.5f, -1, 0});
  engine::Transform& center = anchor("Center", {0, 0, 0});
  center.SetRotation(engine::Quaternion::Euler(0, 45, 0));
  checker.CenterPos = &center;
  GameObject& door = s.Create("Door", &box.transform());
  checker._doorOpen = &door.AddComponent<engine::Animator>(DoorController());
  GameObject& fx = s.Create("MatchFx", &box.transform());
  auto& particles = fx.AddComponent<engine::ParticleSystem>();
  particles.main.playOnAwake = false;
  checker.matchParticle = &particles;

  Toy(s, "Duck A", 1, {-3, 0.4f, 2});
  Toy(s, "Duck B", 1, {-3, 0.4f, -2});
  Toy(s, "Car A", 2, {-1, 0.4f, 2});
  Toy(s, "Car B", 2, {-1, 0.4f, -2});
}

shell::testing::ShellHarnessOptions Options() {
  shell::testing::ShellHarnessOptions o;
  while (o.scenes.size() + 2 < static_cast<size_t>(GameMatchManager::kSceneIndex))
    o.scenes.push_back({"", {}});
  o.scenes[shell::kHomeTransitionIndex - 2] = {shell::kHomeTransitionName, {}};
  o.scenes[shell::kGameBarOverlayIndex - 2] = {shell::kGameBarOverlayName, {}};
  o.scenes.push_back({"GameMatch", BuildTable});
  return o;
}

class MatchPair : public ::testing::Test {
 protected:
  MatchPair() : h(Options()) {
    h.Boot();
    engine::SceneManager::LoadScene("GameMatch");
    h.Frames(2);
  }

  GameObject& Find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  engine::Collider& ColliderOf(const std::string& name) {
    return *Find(name).GetComponent<engine::Collider>();
  }
  MatchChecker& Box() { return *MatchChecker::instance(); }
  GameMatchManager& Manager() { return *GameMatchManager::Instance(); }
  engine::Vector2 ScreenOf(Vector3 world) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // The mouse down on a toy, then moved a little so the drag takes it.
  void Grab(const std::string& name) {
    engine::Vector2 at = ScreenOf(Find(name).transform().position());
    h.harness().PointerDown(at);
    h.Frames(2);
    h.harness().PointerMove(at + engine::Vector2{4, 0});
    h.Frames(2);
  }
  bool SameRotation(const GameObject& a, const engine::Transform& b) {
    return engine::Quaternion::Angle(a.transform().rotation(), b.rotation()) < 0.5f;
  }

  shell::testing::ShellHarness h;
};

TEST_F(MatchPair, TheBoxWaitsMatchesAndRemovesAPairOnItsTimes) {
  MatchChecker& box = Box();
  // Empty box: the toy waits at the left anchor and dragging freezes.
  box.OnTriggerEnter(ColliderOf("Duck A"));
  EXPECT_EQ(box.ObjectsList[0].get(), &Find("Duck A"));
  EXPECT_TRUE(box.istriggerEnter);
  EXPECT_LT(Vector3::Distance(Find("Duck A").transform().position(), box._leftpos->position()),
            0.01f);
  h.Advance(0.5);
  // Same id: the match goes right, both turn to the centre's rotation and glide.
  box.OnTriggerEnter(ColliderOf("Duck B"));
  EXPECT_EQ(box.ObjectsList[1].get(), &Find("Duck B"));
  EXPECT_TRUE(box.isLerp);
  EXPECT_TRUE(SameRotation(Find("Duck A"), *box.CenterPos));
  EXPECT_TRUE(SameRotation(Find("Duck B"), *box.CenterPos));
  float startScale = Find("Duck B").transform().localScale().x;
  float startGap = Vector3::Distance(Find("Duck B").transform().position(), box.CenterPos->position());
  h.Advance(0.2);
  EXPECT_LT(Vector3::Distance(Find("Duck B").transform().position(), box.CenterPos->position()),
            startGap / 2);
  EXPECT_NEAR(Find("Duck B").transform().localScale().x, startScale + 3 * 0.2f, 0.1f);
  EXPECT_EQ(box._doorOpen->GetCurrentAnimatorStateInfo(0).name, "Closed");
  // 0.3 s: the door opens and the glide ends.
  h.Advance(0.12);
  EXPECT_FALSE(box.isLerp);
  EXPECT_EQ(box._doorOpen->GetCurrentAnimatorStateInfo(0).name, "Opened");
  EXPECT_TRUE(Find("Duck B").activeSelf());
  EXPECT_EQ(Manager().pairsCount, 0);
  // 0.8 s: both gone with the effect, counted once.
  h.Advance(0.5);
  EXPECT_FALSE(GameObject::Find("Duck A"));
  EXPECT_FALSE(GameObject::Find("Duck B"));
  EXPECT_TRUE(box.matchParticle->isPlaying());
  EXPECT_EQ(Manager().pairsCount, 1);
  EXPECT_FALSE(box.ObjectsList[0]);
  EXPECT_FALSE(box.ObjectsList[1]);
  EXPECT_FALSE(Manager().WinPanel->activeSelf());
}

TEST_F(MatchPair, AToyOfAnotherPairIsPushedOnceAndStaysHeld) {
  MatchChecker& box = Box();
  box.OnTriggerEnter(ColliderOf("Duck A"));
  h.Advance(1);
  ASSERT_FALSE(box.istriggerEnter);
  Grab("Car A");
  ASSERT_EQ(Manager().heldToy.get(), &Find("Car A"));
  h.harness().PointerUp(ScreenOf(Find("Car A").transform().position()));
  h.Frames(2);
  auto* body = Find("Car A").GetComponent<engine::Rigidbody>();
  // The toy rests on the table; inside the box it is pushed up once, and
  // the drag goes on: the held toy is still held and nothing is frozen.
  Manager().heldToy = &Find("Car A");
  box.OnTriggerEnter(ColliderOf("Car A"));
  EXPECT_EQ(Manager().heldToy.get(), &Find("Car A"));
  EXPECT_FALSE(box.istriggerEnter);
  EXPECT_EQ(box.ObjectsList[0].get(), &Find("Duck A"));
  EXPECT_FALSE(box.ObjectsList[1]);
  h.Frames(3);
  EXPECT_GT(body->velocity().y, 1.f);
}

TEST_F(MatchPair, AToyThatLeavesTheBoxFreesItsSlot) {
  MatchChecker& box = Box();
  box.OnTriggerEnter(ColliderOf("Duck A"));
  box.OnTriggerExit(ColliderOf("Car B"));  // not in the box: nothing changes
  EXPECT_EQ(box.ObjectsList[0].get(), &Find("Duck A"));
  box.OnTriggerExit(ColliderOf("Duck A"));
  EXPECT_FALSE(box.ObjectsList[0]);
  // The next toy to enter waits, whatever its pair.
  box.OnTriggerEnter(ColliderOf("Car B"));
  EXPECT_EQ(box.ObjectsList[0].get(), &Find("Car B"));
  EXPECT_FALSE(box.isLerp);
}

TEST_F(MatchPair, AMatchedPairPushedApartOutOfTheBoxIsStillCounted) {
  MatchChecker& box = Box();
  GameObject& a = Find("Duck A");
  GameObject& b = Find("Duck B");
  box.OnTriggerEnter(ColliderOf("Duck A"));
  box.OnTriggerEnter(ColliderOf("Duck B"));
  // Pressed together, the two push each other out of the trigger.
  box.OnTriggerExit(ColliderOf("Duck A"));
  box.OnTriggerExit(ColliderOf("Duck B"));
  EXPECT_EQ(box.ObjectsList[0].get(), &a);
  EXPECT_EQ(box.ObjectsList[1].get(), &b);
  h.Advance(1);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(Manager().pairsCount, 1);
  // Once the pair is gone, a toy that leaves frees its slot again.
  box.OnTriggerEnter(ColliderOf("Car A"));
  box.OnTriggerExit(ColliderOf("Car A"));
  EXPECT_FALSE(box.ObjectsList[0]);
}

TEST_F(MatchPair, ADraggedToyFollowsTheMouseIntoTheBoxAndDraggingFreezes) {
  Grab("Duck A");
  ASSERT_EQ(Manager().heldToy.get(), &Find("Duck A"));
  // The held toy follows the pointer on the drag plane, upright.
  engine::Vector2 over = ScreenOf({kBoxAt.x, 2, kBoxAt.z});
  h.harness().PointerMove(over);
  h.Frames(3);
  GameObject& duck = Find("Duck A");
  // It went into the box through the world's trigger report: dropped, waiting.
  EXPECT_EQ(Box().ObjectsList[0].get(), &duck);
  EXPECT_FALSE(Manager().heldToy);
  EXPECT_TRUE(Box().istriggerEnter);
  // While frozen a moving touch takes nothing.
  engine::Vector2 car = ScreenOf(Find("Car A").transform().position());
  h.harness().PointerMove(car);
  h.Frames(2);
  h.harness().PointerMove(car + engine::Vector2{3, 0});
  h.Frames(2);
  EXPECT_FALSE(Manager().heldToy);
  // 0.8 s after the entry the freeze ends and the next move takes the car.
  h.Advance(0.8);
  ASSERT_FALSE(Box().istriggerEnter);
  car = ScreenOf(Find("Car A").transform().position());
  h.harness().PointerMove(car);
  h.Frames(2);
  EXPECT_EQ(Manager().heldToy.get(), &Find("Car A"));
  h.harness().PointerUp(car);
  h.Frames(1);
  EXPECT_FALSE(Manager().heldToy);
}

TEST_F(MatchPair, AnEndInAFrameWithoutAStepStillDropsTheToy) {
  Grab("Duck A");
  ASSERT_TRUE(Manager().heldToy);
  // A frame too short for a physics step carries the release.
  engine::Vector2 at = ScreenOf(Find("Duck A").transform().position());
  h.harness().PointerUp(at);
  h.engine().Frame(0.001);
  EXPECT_TRUE(Manager().heldToy);
  h.Frames(2);
  EXPECT_FALSE(Manager().heldToy);
}

TEST_F(MatchPair, TheLastPairWinsAndStopsTheCountdown) {
  MatchChecker& box = Box();
  for (auto [a, b] : {std::pair{"Duck A", "Duck B"}, std::pair{"Car A", "Car B"}}) {
    box.OnTriggerEnter(ColliderOf(a));
    box.OnTriggerEnter(ColliderOf(b));
    h.Advance(0.9);
  }
  EXPECT_EQ(Manager().pairsCount, 2);
  EXPECT_TRUE(Manager().isGameOver);
  EXPECT_TRUE(Manager().WinPanel->activeSelf());
  float left = Manager().countdown.delayPopUpDisplay;
  h.Advance(40);
  EXPECT_EQ(Manager().countdown.delayPopUpDisplay, left);
  EXPECT_FALSE(Manager().countdown.commercialAdPopUp->activeSelf());
}

TEST_F(MatchPair, TheCountdownRunsBeforeTheWin) {
  h.Advance(25);
  EXPECT_TRUE(Manager().countdown.commercialAdPopUp->activeSelf());
  EXPECT_NEAR(Manager().countdown.delayPopUpDisplay, 30 - 25, 0.1);
}

TEST_F(MatchPair, NextReloadsTheTableWithTheOverlayAndAsksForAnAdEachPress) {
  ASSERT_TRUE(h.StartAds());
  h.FinishAllLoads();
  for (int press = 0; press < 2; ++press) {
    Manager().pairsCount = 1;
    Manager().Next();
    h.Frames(2);
    EXPECT_EQ(h.CloseShownAd(), GameMatchManager::kNextPlacement) << press;
    EXPECT_EQ(h.ActiveSceneName(), "GameMatch");
    EXPECT_TRUE(h.engine().IsSceneLoaded(shell::kGameBarOverlayIndex));
    EXPECT_EQ(Manager().pairsCount, 0);
    EXPECT_FALSE(Manager().isGameOver);
  }
}

}  // namespace
