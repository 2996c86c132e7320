// The bubble-wrap sheet: touches pop what they cross, a cleared sheet comes
// back after its applause, the skins and their unlock, the tutorial and the
// gameplay interstitial every third sheet.
#include "toys/tactile/wrap/bubble_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "shell/ad_manager.h"
#include "shell/data_controller.h"
#include "shell/testing/shell_harness.h"
#include "shell/vibration.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using shell::DataController;

// A grid small enough to number by hand: bubble (r, c) has index r * 4 + c, so 6 is row 1, column
// 2. Centres run from x = -3 to 3 and from y = 2 down to -2.
constexpr int kRows = 3, kColumns = 4, kSkins = 3;
constexpr float kSpacing = 2.f, kLeft = -3.f, kTop = 2.f, kRegrow = 2.f;

struct SceneValues {
  bool vibration = true;
};
// The scene builder receives nothing but the scene, so a test passes its wishes through this
// shared value. It must be set before Open, which is when the builder reads it.
SceneValues& Values() {
  static SceneValues v;
  return v;
}

// The sprites look alike; tests tell them apart by which list of the skin holds them.
engine::SpritePtr Sprite(const std::string& name) {
  engine::SpriteRecipe r;
  r.shape = engine::SpriteRecipe::Shape::Circle;
  r.width = r.height = 32;
  return engine::Sprite::Make("wraptest-" + name, r);
}

engine::AudioClipPtr Clip(const std::string& name, float seconds) {
  engine::ClipRecipe r;
  r.name = "wraptest-" + name;
  engine::SoundPart p;
  p.frequency = 600;
  p.duration = seconds;
  r.parts.push_back(p);
  return engine::AudioClips::Register(r);
}

// Does the work of BuildWrapWorld on a smaller scale and adds what that leaves out: the marks,
// badges, hand and pop-up. Round numbers keep the expected results easy to work out.
void BuildWrapFixture(engine::Scene& scene) {
  GameObject& cam = scene.Create("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 8;
  cam.transform().SetPosition({0, 0, -10});

  GameObject& settings = scene.Create("Settings");
  auto& controller = settings.AddComponent<Controller>();
  controller.volume = true;
  controller.vibrazione = Values().vibration;

  GameObject& root = scene.Create("Sheet");
  auto& sheet = root.AddComponent<GestoreBubbleWrap>();
  sheet.xRighe = kRows;
  sheet.yColonne = kColumns;
  sheet.marginLeft = kLeft;
  sheet.marginTop = kTop;
  sheet.distanzaX = kSpacing;
  sheet.distanzaY = -kSpacing;
  sheet.tempoRigenerazione = kRegrow;
  for (int s = 0; s < kSkins; ++s) {
    std::string n = std::to_string(s);
    sheet.wrapBubllesSpriteData.push_back(
        {"Skin" + n,
         {Sprite("whole" + n + "a"), Sprite("whole" + n + "b")},
         {Sprite("popped" + n + "a"), Sprite("popped" + n + "b")}});
    GameObject& mark = scene.Create("Mark" + n);
    // Marks start hidden, so one that is visible in a test was switched on by the sheet.
    mark.SetActive(false);
    sheet.SelectionButtonImage.push_back(&mark);
    // Skin 0 is open from the start and has no badge. The null entry keeps the list in step with
    // the skin indexes.
    sheet.AD.push_back(s == 0 ? nullptr : &scene.Create("Badge" + n));
  }
  sheet.scrittaBolle = &scene.Create("Count").AddComponent<engine::TextMesh>();
  sheet.suoniBolla = {Clip("pop1", 0.05f), Clip("pop2", 0.05f)};
  sheet.suonoApplauso = Clip("applause", 0.5f);
  for (int c = 0; c < 2; ++c) {
    auto& source = scene.Create("Channel" + std::to_string(c)).AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    sheet.AudioSourcesClips.push_back(&source);
  }
  GameObject& hand = scene.Create("Hand");
  // Also hidden at first: the tutorial test expects the sheet itself to show it.
  hand.SetActive(false);
  sheet.tutorialHand = &hand;
  GameObject& popup = scene.Create("AdPopUp");
  popup.SetActive(false);
  sheet.countdown.commercialAdPopUp = &popup;
  // The two times are equal, and the interstitial test expects the pop-up as soon as the countdown
  // is armed. Changing one of them alone may break that.
  sheet.countdown.delayPopUpDisplay = 3;
  sheet.countdown.resetTime = 3;

  // 0.8 is less than half the spacing of 2, which leaves gaps where a touch should hit nothing.
  sheet.prefabBolla = BubbleTemplate(sheet, camera, 0.8f);
}

// Runs the sheet inside a simulated app. GoogleTest makes a new fixture object for each test, so
// the harness is new too, but static values live on and SetUp has to reset them. The sheet pointer
// is set by Open and belongs to the loaded scene: after another LoadScene, fetch it again through
// Instance().
class BubbleWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    Values() = SceneValues{};
    BollaImballaggio::Index = 0;
    shell::Vibration::ClearRecord();
    Controller::applicationIsQuitting = false;
  }
  // The app started again on the same data folder. The toy settings'
  // accessor stays shut once an app has quit in this process, so it is
  // opened again for the new run.
  void NextRun() {
    h.Restart();
    Controller::applicationIsQuitting = false;
  }
  // Boots the app with ads loaded, then opens the fixture scene as scene 2. The analytics are
  // cleared just before, so later checks see what was sent from the scene's opening on. The
  // function returns void because the ASSERT macros need that.
  void Open() {
    h.Boot();
    ASSERT_TRUE(h.StartAds());
    h.FinishAllLoads();
    h.analytics().Clear();
    engine::SceneManager::LoadScene(2, engine::LoadSceneMode::Single);
    // Gives the new scene time to create its bubbles, which the size check below depends on.
    h.Frames(2);
    sheet = GestoreBubbleWrap::Instance();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(static_cast<int>(sheet->bolleImballaggio.size()), kRows * kColumns);
  }
  BollaImballaggio& Bubble(int r, int c) { return *sheet->bolleImballaggio[r * kColumns + c]; }
  Vector2 ScreenOf(Vector3 world) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Takes fractions and values off the grid so a path can miss bubbles. Cell(0.5, 0.5) is the
  // world point (-2, 1), in the middle of four bubbles.
  Vector2 Cell(float r, float c) {
    return ScreenOf({kLeft + kSpacing * c, kTop - kSpacing * r, 0});
  }
  // A held pointer along the points (grid coordinates), a few pixels a frame.
  void Path(const std::vector<Vector2>& cells) {
    auto& in = h.harness();
    Vector2 at = Cell(cells[0].x, cells[0].y);
    in.PointerDown(at);
    h.Frame();
    for (size_t i = 1; i < cells.size(); ++i) {
      Vector2 to = Cell(cells[i].x, cells[i].y);
      // About 6 pixels a step: a 60-pixel stretch takes 10 frames. The minimum of 1 avoids a
      // division by zero for points that nearly coincide.
      int steps = std::max(1, static_cast<int>((to - at).Magnitude() / 6));
      for (int s = 1; s <= steps; ++s) {
        // Measured from the start of the stretch rather than from the last step, so rounding does
        // not add up and the final step ends at the target.
        in.PointerMove(at + (to - at) * (static_cast<float>(s) / steps));
        h.Frame();
      }
      at = to;
    }
    in.PointerUp(at);
    h.Frame();
  }
  // Returns grid indexes as a set, so a test compares which bubbles are popped and not the order
  // they went in.
  std::set<int> Popped() {
    std::set<int> out;
    for (int i = 0; i < kRows * kColumns; ++i)
      if (sheet->bolleImballaggio[i]->scoppiata) out.insert(i);
    return out;
  }
  // True when no bubble is popped and each shows one of the skin's whole sprites. Either variant
  // is accepted, so tests need not know which one a bubble got.
  bool WholeIn(int skin) {
    const auto& sprites = sheet->wrapBubllesSpriteData[skin].spriteBolleSane;
    for (auto& b : sheet->bolleImballaggio)
      if (b->scoppiata ||
          std::find(sprites.begin(), sprites.end(), b->spriteRenderer->sprite()) == sprites.end())
        return false;
    return true;
  }
  // Calls the bubbles directly, with no touch and no frame in between, so the sheet is cleared
  // within a single frame.
  void PopAll() {
    for (auto& b : sheet->bolleImballaggio) b->Scoppia();
  }
  static shell::testing::ShellHarnessOptions Options() {
    shell::testing::ShellHarnessOptions o;
    o.scenes = {{"WrapBubble", BuildWrapFixture}};
    return o;
  }

  shell::testing::ShellHarness h{Options()};
  GestoreBubbleWrap* sheet = nullptr;
};

// The corner case shows that a popped bubble does not count twice. Moving left along row 2 pops
// 11, 10, 9 and 8, then come 4 and 5, and the last stretch returns over 9. The count stays at 6.
TEST_F(BubbleWrap, ATouchPathPopsExactlyTheBubblesItCrosses) {
  struct Case {
    const char* name;
    // The diagonal passes about 1.41 from the centres of the bubbles beside it, far enough to
    // leave them whole.
    std::vector<Vector2> path;  // (row, column)
    std::set<int> popped;
  } cases[] = {
      {"a tap on one bubble", {{1, 2}}, {6}},
      {"a tap between bubbles", {{0.5f, 0.5f}}, {}},
      {"along the top row", {{0, 0}, {0, 3}}, {0, 1, 2, 3}},
      {"down a column", {{0, 1}, {2, 1}}, {1, 5, 9}},
      {"a diagonal", {{0, 0}, {2, 2}}, {0, 5, 10}},
      {"around a corner, back over popped ones",
       {{2, 3}, {2, 0}, {1, 0}, {1, 1}, {2, 1}},
       {8, 9, 10, 11, 4, 5}},
      {"off the sheet", {{-1, -1}, {-1, 5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Path(c.path);
    EXPECT_EQ(Popped(), c.popped);
    EXPECT_EQ(sheet->scoppiate, static_cast<int>(c.popped.size()));
    EXPECT_EQ(sheet->scrittaBolle->text, std::to_string(c.popped.size()));
    for (int i : c.popped) {
      const auto& popped = sheet->wrapBubllesSpriteData[0].spriteBolleRotte;
      EXPECT_NE(std::find(popped.begin(), popped.end(),
                          sheet->bolleImballaggio[i]->spriteRenderer->sprite()),
                popped.end());
    }
    // Each case opens the app anew, so its count starts from 0.
    NextRun();
  }
}

TEST_F(BubbleWrap, AClearedSheetPlaysApplauseAndComesBackAfterItsPauseEvenWithTimeStopped) {
  Open();
  engine::AudioSource* applause = sheet->AudioSourcesClips[0].get();
  PopAll();
  // The current sheet's count returns to 0 within the last pop's own call, before the pause
  // begins. The visit's total keeps the 12.
  EXPECT_EQ(sheet->scoppiate, 0);
  EXPECT_EQ(sheet->scoppiateTotale, kRows * kColumns);
  EXPECT_EQ(applause->playCount(), 1);
  EXPECT_EQ(applause->clip(), sheet->suonoApplauso);
  // With scaled time stopped, a pause measured in scaled time would never end. The two checks
  // bracket the 2-second pause: still popped at 1.9, whole again at 2.05.
  engine::Time::SetTimeScale(0);
  h.Advance(kRegrow - 0.1);
  EXPECT_EQ(static_cast<int>(Popped().size()), kRows * kColumns);
  h.Advance(0.15);
  EXPECT_TRUE(WholeIn(0));
  EXPECT_EQ(sheet->scrittaBolle->text, std::to_string(kRows * kColumns))
      << "the visit's count goes on";
  engine::Time::SetTimeScale(1);
  Path({{0, 0}, {0, 1}});
  EXPECT_EQ(sheet->scoppiateTotale, kRows * kColumns + 2);
}

TEST_F(BubbleWrap, TheThirdSheetArmsTheInterstitialWithThePopUpAtOnce) {
  Open();
  GameObject* popup = sheet->countdown.commercialAdPopUp.get();
  for (int round = 1; round <= 3; ++round) {
    PopAll();
    EXPECT_EQ(sheet->isLoadAd(), round == 3);
    EXPECT_EQ(popup->activeSelf(), round == 3);
    // Waits past the regrowth, since the next PopAll needs whole bubbles. The 2.1 seconds are also
    // shorter than the fixture's countdown time of 3, so after round three the ad is still pending
    // when the extra sheet is popped.
    h.Advance(kRegrow + 0.1);
  }
  EXPECT_EQ(sheet->adCount(), 0) << "cleared when arming";
  PopAll();  // a sheet while armed is not counted
  EXPECT_EQ(sheet->adCount(), 0);
  ASSERT_TRUE(h.harness().RunUntil([&] { return h.ads().ShownAdUnit().has_value(); }, 3));
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "WrapBubbles_GamePlay");
  EXPECT_FALSE(sheet->isLoadAd());
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(BubbleWrap, APopSoundIsDroppedWhileItsChannelPlaysButThePopCounts) {
  Open();
  engine::AudioSource* pops = sheet->AudioSourcesClips[1].get();
  Bubble(0, 0).Scoppia();
  // No frame has passed since the first pop, so its sound is still playing and this one is
  // dropped; the bubble still counts.
  Bubble(0, 1).Scoppia();
  EXPECT_EQ(pops->playCount(), 1);
  EXPECT_EQ(sheet->scoppiate, 2);
  // Longer than the 0.05-second pop clips, so the channel is free again.
  h.Advance(0.2);
  Bubble(0, 2).Scoppia();
  EXPECT_EQ(pops->playCount(), 2);
  EXPECT_NEAR(pops->volume(), 1, 1e-6f);
}

TEST_F(BubbleWrap, EachPopVibratesOnlyWithVibrationOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Values().vibration = on;
    // SetUp runs once for the whole test, so the second pass has to clear the record itself.
    shell::Vibration::ClearRecord();
    Open();
    Path({{0, 0}, {0, 2}});
    // Three bubbles crossed give three vibrations. The 3 checked below is the length of one in
    // milliseconds, not this count.
    EXPECT_EQ(shell::Vibration::record().vibrations, on ? 3 : 0);
    if (on) {
      EXPECT_EQ(shell::Vibration::record().lastMilliseconds, 3);
    }
    NextRun();
  }
}

TEST_F(BubbleWrap, TheSixthPopOfTheRunEndsTheTutorial) {
  Open();
  GameObject* hand = sheet->tutorialHand.get();
  EXPECT_TRUE(hand->activeSelf());
  for (int i = 0; i < 5; ++i) sheet->bolleImballaggio[i]->Scoppia();
  EXPECT_TRUE(hand->activeSelf());
  sheet->bolleImballaggio[5]->Scoppia();
  EXPECT_FALSE(hand->activeSelf());
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(engine::Prefs::GetInt("TutorialBubbles", -1), 0);
  engine::SceneManager::LoadScene(2, engine::LoadSceneMode::Single);
  h.Frames(2);
  // Read through Instance(), because the hand fetched earlier belonged to the scene that has been
  // replaced.
  EXPECT_FALSE(GestoreBubbleWrap::Instance()->tutorialHand->activeSelf());
}

TEST_F(BubbleWrap, ALockedSkinHidesTheMarkAndKeepsTheSheetUntilTheReward) {
  Open();
  EXPECT_TRUE(sheet->SelectionButtonImage[0]->activeSelf());
  EXPECT_TRUE(sheet->AD[2]->activeSelf());
  Path({{0, 0}, {0, 1}});
  // A locked skin starts a request, not a change: the marks go out, index 2 is remembered as
  // pending, and both the sheet and the stored choice stay as they were.
  sheet->GenerateNewBubbleWrap(2);
  for (auto& mark : sheet->SelectionButtonImage) EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(sheet->UnlockWrapIndex(), 2);
  EXPECT_EQ(shell::AdManager::Instance()->adLocation, "UnlockWrapBubbles");
  EXPECT_EQ(Popped(), (std::set<int>{0, 1})) << "the sheet keeps its skin and pops";
  EXPECT_EQ(DataController::WrapBubble(), 0);

  h.ads().EarnReward();
  // The reward is checked after a frame has run; then the unlock, the stored choice, the mark, the
  // badge and the new sheet have all followed.
  h.Frame();
  EXPECT_TRUE(DataController::GetUnlockWrapBubble(2));
  EXPECT_EQ(DataController::WrapBubble(), 2);
  EXPECT_TRUE(sheet->SelectionButtonImage[2]->activeSelf());
  EXPECT_FALSE(sheet->SelectionButtonImage[0]->activeSelf());
  EXPECT_FALSE(sheet->AD[2]->activeSelf());
  EXPECT_TRUE(WholeIn(2));
  EXPECT_EQ(sheet->scoppiate, 0);
  EXPECT_TRUE(h.DesignEvents().empty());

  // An open skin is chosen at once; a later visit starts in it with its badge gone.
  sheet->GenerateNewBubbleWrap(0);
  EXPECT_EQ(DataController::WrapBubble(), 0);
  EXPECT_TRUE(WholeIn(0));
  // Skin 2 is open by now, so this call stores it without another ad and the reloaded scene can
  // start in it.
  sheet->GenerateNewBubbleWrap(2);
  engine::SceneManager::LoadScene(2, engine::LoadSceneMode::Single);
  h.Frames(2);
  sheet = GestoreBubbleWrap::Instance();
  EXPECT_TRUE(WholeIn(2));
  EXPECT_TRUE(sheet->SelectionButtonImage[2]->activeSelf());
  EXPECT_FALSE(sheet->AD[2]->activeSelf());
  // Unlocking is per skin: skin 1 keeps its badge.
  EXPECT_TRUE(sheet->AD[1]->activeSelf());
}

TEST_F(BubbleWrap, ASkinChosenWhileTheSheetRegrowsLeavesAFreshSheet) {
  Open();
  PopAll();
  // A quarter of the way into the 2-second pause, so a regrowth is still pending when the skin is
  // chosen.
  h.Advance(0.5);
  sheet->GenerateNewBubbleWrap(0);
  Path({{0, 0}, {0, 1}});
  // Long enough for the old pause to run out. If choosing a skin did not cancel it, bubbles 0 and
  // 1 would come back whole here.
  h.Advance(kRegrow);
  EXPECT_EQ(Popped(), (std::set<int>{0, 1})) << "no late regrowth over the new sheet";
  EXPECT_EQ(sheet->scoppiate, 2);
}

TEST_F(BubbleWrap, SkinIndexesOutsideTheSkinsAreLoggedErrorsAndChangeNothing) {
  DataController::SetWrapBubble(7);  // before the store exists: the settings store holds it
  // Created before Open so that it also catches the error logged while the scene loads.
  engine::LogCapture log;
  Open();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "a stored choice outside the skins";
  EXPECT_TRUE(WholeIn(0));
  EXPECT_TRUE(sheet->SelectionButtonImage[0]->activeSelf());
  Path({{0, 0}});
  // The values just outside the range: one below the first skin and one past the last. They add
  // two errors to the one from loading, making 3.
  for (int bad : {-1, kSkins}) sheet->GenerateNewBubbleWrap(bad);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
  EXPECT_TRUE(sheet->SelectionButtonImage[0]->activeSelf());
  EXPECT_EQ(Popped(), (std::set<int>{0}));
  EXPECT_FALSE(h.ads().ShownAdUnit().has_value());
}

}  // namespace
}  // namespace toys
