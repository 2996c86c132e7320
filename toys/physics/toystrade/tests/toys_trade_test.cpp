// Toys trade on a small table: three priced toys, the two hands with their
// gesture clips (a tap event, then the end event), two sweeping hands, the
// slider, the totals and three result panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "shell/hub/scene_flow.h"
#include "shell/testing/shell_harness.h"
#include "toys/physics/toystrade/controllers.h"
#include "toys/physics/toystrade/hand_events.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace {

using engine::Animator;
using engine::GameObject;
using toystrade::AIController;
using toystrade::PlayerController;
using toystrade::ToysManager;
namespace hand = toystrade::hand;

constexpr float kGesture = 0.6f;  // seconds of a hand gesture
constexpr float kTap = 0.3f;      // the tap inside it

// A hand: idle, and one clip per choice that taps, then ends.
engine::AnimatorControllerPtr HandController() {
  auto c = std::make_shared<engine::AnimatorController>();
  for (const char* p : {hand::kChooseMiddle, hand::kChooseLeft, hand::kChooseRight, hand::kAddToBoard})
    c->AddBool(p);
  auto& layer = c->AddLayer("Base");
  layer.AddState("Idle");
  for (const char* p : {hand::kChooseMiddle, hand::kChooseLeft, hand::kChooseRight}) {
    auto clip = std::make_shared<engine::AnimationClip>(p, kGesture);
    clip->AddEvent(kTap, "OnPlayTapEffect").AddEvent(kGesture, "OnAnimationDone");
    layer.AddState(p, clip);
    layer.AddTransition({.from = "Idle", .to = p, .conditions = {{engine::ConditionMode::If, p}}});
    layer.AddTransition({.from = p, .to = "Idle", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  }
  return c;
}

engine::AnimatorControllerPtr SweepController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool(hand::kSweep).AddBool(hand::kSweepAll);
  c->AddLayer("Base").AddState("Rest");
  return c;
}

engine::Prefab ToyTemplate(const std::string& name) {
  return {name, [name](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& toy = s.Create(name, parent);
            toy.SetTag(toystrade::pullhand::kToyTag);
            toy.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            toy.AddComponent<engine::Rigidbody>();
            return toy;
          }};
}

void BuildTable(engine::Scene& s) {
  GameObject& root = s.Create("Trade");
  auto& manager = root.AddComponent<ToysManager>();
  manager._toys = {{ToyTemplate("Bear"), 2}, {ToyTemplate("Robot"), 5}, {ToyTemplate("Kite"), 1}};
  manager._spawnPoint = &s.Create("PlayerSpawn").transform();
  manager._spawnPoint->SetPosition({-2, 1, 0});
  manager._opponenetSpawnPoint = &s.Create("OpponentSpawn").transform();
  manager._opponenetSpawnPoint->SetPosition({2, 1, 0});
  GameObject& canvas = s.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  manager._dealSlider = &s.CreateUI("DealSlider", &canvas.transform()).AddComponent<engine::Slider>();
  manager.Player = &s.CreateUI("PlayerTotal", &canvas.transform()).AddComponent<engine::Text>();
  manager.Opponent = &s.CreateUI("OpponentTotal", &canvas.transform()).AddComponent<engine::Text>();
  for (int i = 0; i < 3; ++i) {
    GameObject& panel = s.CreateUI("Panel" + std::to_string(i), &canvas.transform());
    panel.SetActive(false);
    manager.Panels[i] = &panel;
  }
  manager.Walls = &s.Create("Walls");

  GameObject& playerHand = s.Create("PlayerHand");
  auto& player = root.AddComponent<PlayerController>();
  player._playerHand = &playerHand.AddComponent<Animator>(HandController());
  auto& playerEvents = playerHand.AddComponent<toystrade::PlayerHandAnimationEvents>();
  playerEvents._tapEffect = &playerHand.AddComponent<engine::ParticleSystem>();
  playerEvents._tapEffect->main.playOnAwake = false;

  GameObject& aiHand = s.Create("OpponentHand");
  auto& ai = root.AddComponent<AIController>();
  ai._AiHand = &aiHand.AddComponent<Animator>(HandController());
  aiHand.AddComponent<toystrade::OpponentHandAnimationEvents>();

  for (const char* name : {"SweepLeft", "SweepRight"}) {
    GameObject& sweep = s.Create(name);
    player._sweepHand.push_back(&sweep.AddComponent<Animator>(SweepController()));
    auto& trigger = sweep.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    sweep.AddComponent<toystrade::pullhand>();
    sweep.transform().SetPosition({0, 20, 0});
  }
}

shell::testing::ShellHarnessOptions Options() {
  shell::testing::ShellHarnessOptions o;
  while (o.scenes.size() + 2 < static_cast<size_t>(ToysManager::kSceneIndex))
    o.scenes.push_back({"", {}});
  o.scenes[shell::kHomeTransitionIndex - 2] = {shell::kHomeTransitionName, {}};
  o.scenes[shell::kGameBarOverlayIndex - 2] = {shell::kGameBarOverlayName, {}};
  o.scenes.push_back({"ToysTrade", BuildTable});
  return o;
}

class ToysTrade : public ::testing::Test {
 protected:
  ToysTrade() : h(Options()) {
    h.Boot();
    engine::SceneManager::LoadScene("ToysTrade");
    h.Frames(2);
  }
  ToysManager& M() { return *ToysManager::Instance(); }
  PlayerController& P() { return *PlayerController::Instance(); }
  AIController& Ai() { return *AIController::Instance(); }
  bool Shown(int panel) { return M().Panels[panel]->activeSelf(); }
  bool AiHand(const char* p) { return Ai()._AiHand->GetBool(p); }
  int Count(const std::string& name) {
    int n = 0;
    h.engine().ForEachObject([&](GameObject& go) {
      n += go.name() == name;
      return true;
    }, false);
    return n;
  }

  shell::testing::ShellHarness h;
};

TEST_F(ToysTrade, APlayerToyPassesTheTurnAndTheComputerAnswersWithAToy) {
  M().PutPlayerToy(1);  // the robot, 5
  EXPECT_EQ(M().PlayerScore, 5);
  EXPECT_EQ(M().Player->text, "5");
  EXPECT_EQ(Count("Robot"), 1);
  EXPECT_TRUE(M().isPlayerTurn);
  // 0.5 s: the turn goes over; the computer, ahead of nothing and with no
  // toy down yet, adds one of its own at once.
  h.Advance(0.52);
  EXPECT_FALSE(M().isPlayerTurn);
  EXPECT_EQ(Ai().firstTurn, 1);
  EXPECT_GT(M().OpponentScore, 0);
  EXPECT_EQ(M().Opponent->text, std::to_string(M().OpponentScore));
  // Its own put-down ends 0.5 s later and gives the turn back.
  h.Advance(0.52);
  EXPECT_TRUE(M().isPlayerTurn);
}

TEST_F(ToysTrade, TheComputersChoiceFollowsTheDifference) {
  struct Case {
    int player, opponent, firstTurn;
    const char* choice;  // "More", "Accept" or "Toy"
  } cases[] = {
      {1, 6, 1, "More"},    // -5
      {3, 3, 1, "More"},    // 0
      {4, 3, 1, "Accept"},  // 1, with a toy down before
      {4, 3, 0, "Toy"},     // 1, before its first toy
      {12, 2, 1, "Accept"}, // 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.player) + " vs " + std::to_string(c.opponent));
    M().PlayerScore = c.player;
    M().OpponentScore = c.opponent;
    M().isPlayerTurn = false;
    Ai().firstTurn = c.firstTurn;
    Ai().isAiAddMore = Ai().isAiAccepted = false;
    Ai()._AiHand->Rebind();
    Ai().opponentTurn();
    std::string choice = Ai().isAiAddMore   ? "More"
                         : Ai().isAiAccepted ? "Accept"
                         : M().OpponentScore > c.opponent ? "Toy"
                                                          : "none";
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(AiHand(hand::kChooseMiddle), choice == "More");
    EXPECT_EQ(AiHand(hand::kChooseLeft), choice == "Accept");
    h.Advance(1.2);
  }
}

TEST_F(ToysTrade, BehindByOneToFourTheComputerTossesACoinAndLogsIt) {
  bool sawMore = false, sawAccept = false;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    M().PlayerScore = 2;
    M().OpponentScore = 3;  // -1
    M().isPlayerTurn = false;
    Ai().isAiAddMore = Ai().isAiAccepted = false;
    engine::Random::Seed(seed);
    int toss = engine::RandomSource(seed).Range(0, 2);
    engine::LogCapture log;
    Ai().opponentTurn();
    EXPECT_TRUE(log.Contains(std::to_string(toss))) << seed;
    EXPECT_EQ(Ai().isAiAddMore, toss == 1) << seed;
    EXPECT_EQ(Ai().isAiAccepted, toss == 0) << seed;
    (toss == 1 ? sawMore : sawAccept) = true;
  }
  EXPECT_TRUE(sawMore && sawAccept);
}

TEST_F(ToysTrade, TheGestureClipsDriveTheTurns) {
  M().PutPlayerToy(0);  // 2
  h.Advance(1.1);       // the computer's first toy down and its turn over
  ASSERT_TRUE(M().isPlayerTurn);
  // The player asks for more before the clear left from the computer's
  // first toy is due; that clear does not drop the new request.
  int opponent = M().OpponentScore;
  // More: the hand plays the gesture; its tap plays the effect; its end
  // passes the turn and the computer adds a toy at the player's request.
  P().MoreBtn();
  EXPECT_TRUE(P().isAddMore);
  h.Advance(kTap + 0.05);
  EXPECT_TRUE(P()._playerHand->GetComponent<toystrade::PlayerHandAnimationEvents>()
                  ->_tapEffect->isPlaying());
  EXPECT_TRUE(M().isPlayerTurn);
  h.Advance(kGesture - kTap);
  EXPECT_FALSE(M().isPlayerTurn);
  EXPECT_GT(M().OpponentScore, opponent);
  EXPECT_EQ(P()._playerHand->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_FALSE(P()._playerHand->GetBool(hand::kChooseMiddle));
  // The request is cleared 1 s after the computer's toy; its put-down ends first.
  h.Advance(0.55);
  EXPECT_TRUE(M().isPlayerTurn);
  EXPECT_TRUE(P().isAddMore);
  h.Advance(0.5);
  EXPECT_FALSE(P().isAddMore);
}

TEST_F(ToysTrade, BothAcceptedSweepsAndShowsTheRowsPanelHalfASecondLater) {
  // 2 against the computer's 1: it accepts (a toy down before).
  M().PlayerScore = 2;
  M().OpponentScore = 1;
  Ai().firstTurn = 1;
  P().AcceptBtn();
  h.Advance(kGesture + 0.05);  // the player's gesture ends; the computer accepts at once
  EXPECT_TRUE(Ai().isAiAccepted);
  EXPECT_FALSE(M().Walls->activeSelf());
  EXPECT_TRUE(P()._sweepHand[0]->GetBool(hand::kSweepAll));
  EXPECT_FALSE(P()._sweepHand[1]->GetBool(hand::kSweepAll));
  EXPECT_FALSE(Shown(1));
  h.Advance(0.5);
  EXPECT_TRUE(Shown(1));  // a difference of 1 to 4
  EXPECT_FALSE(Shown(0) || Shown(2));
}

TEST_F(ToysTrade, AnEarlyAcceptIsUnansweredButCancelStillEndsTheDeal) {
  M().PutPlayerToy(2);  // 1
  P().AcceptBtn();
  h.Advance(0.52);  // the put-down ends: the computer answers the accept with nothing
  EXPECT_FALSE(M().isPlayerTurn);
  EXPECT_EQ(M().OpponentScore, 0);
  h.Advance(kGesture);
  EXPECT_FALSE(M().isPlayerTurn);
  EXPECT_FALSE(Ai().isAiAccepted || Ai().isAiAddMore);
  // Off turn: More is refused, and so are the toy buttons.
  P().MoreBtn();
  EXPECT_FALSE(P().isAddMore);
  M().PutPlayerToy(0);
  EXPECT_EQ(M().PlayerScore, 1);
  // Cancel still ends it, with panel 2 as soon as the gesture ends.
  P().CancelBtn();
  h.Advance(kGesture + 0.05);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(M().Walls->activeSelf());
  for (auto& sweep : P()._sweepHand) EXPECT_TRUE(sweep->GetBool(hand::kSweep));
}

TEST_F(ToysTrade, CancelShowsPanelTwoWhateverTheScores) {
  M().PlayerScore = 1;
  M().OpponentScore = 9;  // the row's panel would be 0
  P().CancelBtn();
  h.Advance(kGesture + 0.05);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(0));
}

TEST_F(ToysTrade, TheSliderMovesToTheRowsTargetAtHalfAUnitASecond) {
  struct Row {
    int d;
    float target;
    int panel;
  } rows[] = {{-3, 1.0f, 0}, {0, 0.8f, 0}, {1, 0.5f, 1}, {4, 0.5f, 1}, {5, 0.2f, 2},
              {6, 0.2f, 2},  {9, 0.2f, 2}, {10, 0.0f, 2}, {25, 0.0f, 2}};
  for (const Row& r : rows) {
    toystrade::DealRow row = ToysManager::RowFor(r.d);
    EXPECT_FLOAT_EQ(row.sliderTarget, r.target) << r.d;
    EXPECT_EQ(row.panel, r.panel) << r.d;
  }
  // Both at 0: the slider stays put.
  M()._dealSlider->SetValue(0.3f);
  h.Advance(1);
  EXPECT_FLOAT_EQ(M()._dealSlider->value(), 0.3f);
  // Behind: toward 1 at 0.5 a second.
  M().OpponentScore = 4;
  h.Advance(1);
  EXPECT_NEAR(M()._dealSlider->value(), 0.8f, 0.02f);
  h.Advance(1);
  EXPECT_FLOAT_EQ(M()._dealSlider->value(), 1.0f);
}

TEST_F(ToysTrade, ToyButtonsWorkOnlyOnThePlayersTurnAndOneAtATime) {
  M().PutPlayerToy(0);
  M().PutPlayerToy(1);  // the first is still being put down
  EXPECT_EQ(M().PlayerScore, 2);
  h.Advance(0.52);
  ASSERT_FALSE(M().isPlayerTurn);
  int opponent = M().OpponentScore;
  M().PutPlayerToy(1);  // off turn: not put on the computer's side either
  EXPECT_EQ(M().PlayerScore, 2);
  EXPECT_EQ(M().OpponentScore, opponent);
}

TEST_F(ToysTrade, TheSweepPushesTheToysAlongTheHandsRight) {
  M().PutPlayerToy(0);
  GameObject* bear = GameObject::Find("Bear");
  ASSERT_NE(bear, nullptr);
  engine::Transform& sweep = P()._sweepHand[0]->transform();
  sweep.SetPosition(bear->transform().position());
  h.Frames(3);
  EXPECT_GT(bear->GetComponent<engine::Rigidbody>()->velocity().x, 1.f);
}

TEST_F(ToysTrade, TheResultPanelsButtonStartsANewDealWithTheOverlay) {
  M().PutPlayerToy(0);
  M().ReloadScene();
  h.Frames(2);
  EXPECT_EQ(h.ActiveSceneName(), "ToysTrade");
  EXPECT_TRUE(h.engine().IsSceneLoaded(shell::kGameBarOverlayIndex));
  EXPECT_EQ(M().PlayerScore, 0);
  EXPECT_TRUE(M().isPlayerTurn);
}

}  // namespace
