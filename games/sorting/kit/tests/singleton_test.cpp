/*
 * Checks that a manager is kept as a single instance across scene loads, that later duplicates are
 * removed before they start, and that the two games do not share instances or static state. Probe
 * and Neighbour count their start-up hooks in static counters, so a duplicate that ran any of them
 * would show as an extra count. The fixture clears those counters before a test. Some tests load
 * scenes by name from a build list, others add managers directly to one scene.
 */
#include "games/sorting/kit/copies.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// A kept manager that counts its start-up work, once per copy.
template <typename Copy>
class Probe : public sortkit::Singleton<Copy, Probe<Copy>> {
 public:
  // Static counters, so they add up over all instances of one Probe type. The ball and colour
  // probes are different types and count separately.
  static inline int inits = 0, enables = 0, starts = 0;
  void OnInit() override { ++inits; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
  static void Reset() { inits = enables = starts = 0; }
};

// Another component on the same object, to see that a removed duplicate's
// neighbours never start either.
class Neighbour : public engine::Behaviour {
 public:
  static inline int enables = 0;
  void OnEnable() override { ++enables; }
};

// Counters start clean in every test, also when the tests share a process.
class KitSingleton : public ::testing::Test {
 protected:
  // KitCopies is an alias of this fixture, so its tests get the same reset.
  void SetUp() override {
    Probe<sortkit::BallSortCopy>::Reset();
    Probe<sortkit::ColorSortCopy>::Reset();
    Neighbour::enables = 0;
  }
};
using KitCopies = KitSingleton;

using BallProbe = Probe<sortkit::BallSortCopy>;
using ColorProbe = Probe<sortkit::ColorSortCopy>;

// Used for both scenes, so loading either one brings a second set of managers while the first set
// is still kept. The neighbour shares the object to show what happens to components beside a
// duplicate.
void BuildManagers(engine::Scene& scene) {
  auto& go = scene.Create("Managers");
  go.AddComponent<BallProbe>();
  go.AddComponent<Neighbour>();
  go.AddComponent<Game::ResourceManager>();
}

HarnessOptions TwoScenes() {
  HarnessOptions o;
  o.build_list = {{"First", BuildManagers}, {"Second", BuildManagers}};
  return o;
}

TEST_F(KitSingleton, KeepsTheFirstInstanceAcrossSceneLoadsAndDestroysLaterOnes) {
  Harness h(TwoScenes());
  h.Boot();
  BallProbe* first = BallProbe::Instance();
  Game::ResourceManager* store = Game::ResourceManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(store, nullptr);
  // The kept object has left the scenes of the build list, so unloading one of those does not take
  // it along.
  EXPECT_EQ(first->gameObject().scene().buildIndex(), -1) << "kept across loads";

  // Going back to the first scene matters: its builder runs again and must not replace the
  // instance it made at boot.
  for (const char* scene : {"Second", "First"}) {  // another scene, then the first one again
    engine::SceneManager::LoadScene(scene);
    // Gives the load and the removal of the duplicates time to finish before the objects are
    // counted.
    h.Frames(2);
    EXPECT_EQ(h.ActiveSceneName(), scene);
    EXPECT_EQ(BallProbe::Instance(), first);
    EXPECT_EQ(Game::ResourceManager::Instance(), store);
    EXPECT_EQ(engine::CountObjectsOfType<BallProbe>(true), 1);
    EXPECT_EQ(engine::CountObjectsOfType<Game::ResourceManager>(true), 1);
  }
  // The duplicates never ran their start-up work, nor did their neighbours.
  EXPECT_EQ(BallProbe::inits, 1);
  EXPECT_EQ(BallProbe::enables, 1);
  EXPECT_EQ(BallProbe::starts, 1);
  EXPECT_EQ(Neighbour::enables, 1);
  // The store read its levels once and still serves them.
  EXPECT_TRUE(Game::ResourceManager::HasLevel(Game::GameMode::Easy, 1));
}

TEST_F(KitSingleton, ASecondInstanceInTheSameSceneRemovesItsObject) {
  Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  auto& a = scene.Create("A");
  auto& kept = a.AddComponent<BallProbe>();
  auto& b = scene.Create("B");
  auto& dup = b.AddComponent<BallProbe>();
  // The duplicate is recognised and its object deactivated within AddComponent, before a frame
  // runs. Destruction comes later, so the reference is checked after the frame.
  EXPECT_TRUE(dup.isDuplicate());
  EXPECT_FALSE(b.activeSelf());
  engine::Ref<engine::GameObject> b_ref(b);
  h.Frame();
  EXPECT_FALSE(b_ref) << "the duplicate's object is destroyed";
  // The first instance wins, whatever is added after it.
  EXPECT_EQ(BallProbe::Instance(), &kept);
  EXPECT_EQ(BallProbe::inits, 1);
}

TEST_F(KitSingleton, AfterTheKeptObjectIsDestroyedTheNextOneIsKept) {
  Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  auto& first = scene.Create("ResourceManager");
  first.AddComponent<Game::ResourceManager>();
  ASSERT_NE(Game::ResourceManager::Instance(), nullptr);
  engine::Object::Destroy(&first);  // as the overlay's home button does
  h.Frame();
  // Destroying the kept object also clears the instance. Without it the static calls still answer,
  // here with false, until a new store is added.
  EXPECT_EQ(Game::ResourceManager::Instance(), nullptr);
  EXPECT_FALSE(Game::ResourceManager::HasLevel(Game::GameMode::Easy, 1));

  auto& second = scene.Create("ResourceManager");
  auto& store = second.AddComponent<Game::ResourceManager>();
  // The emptied place is free again, so the new store is accepted as the instance and not treated
  // as a duplicate.
  EXPECT_EQ(Game::ResourceManager::Instance(), &store);
  EXPECT_TRUE(Game::ResourceManager::HasLevel(Game::GameMode::Easy, 1)) << "levels read again";
}

TEST_F(KitCopies, TheTwoCopiesKeepSeparateInstances) {
  Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  auto& ball = scene.Create("BallManagers").AddComponent<BallProbe>();
  // Asked while just the ball probe exists; an instance shared by the copies would be returned
  // here.
  EXPECT_EQ(ColorProbe::Instance(), nullptr) << "a ball instance is not the colour one";
  auto& color = scene.Create("ColorManagers").AddComponent<ColorProbe>();
  EXPECT_FALSE(color.isDuplicate());
  EXPECT_EQ(BallProbe::Instance(), &ball);
  EXPECT_EQ(ColorProbe::Instance(), &color);
  EXPECT_EQ(BallProbe::inits, 1);
  EXPECT_EQ(ColorProbe::inits, 1);

  // Each game's level store reads its own files.
  scene.Create("BallStore").AddComponent<Game::ResourceManager>();
  // The same check for the real stores, made before the colour store is added.
  EXPECT_EQ(GameColorSort::ResourceManagerColorSort::Instance(), nullptr);
  scene.Create("ColorStore").AddComponent<GameColorSort::ResourceManagerColorSort>();
  ASSERT_NE(GameColorSort::ResourceManagerColorSort::Instance(), nullptr);
  auto ball_level = Game::ResourceManager::GetLevel(Game::GameMode::Easy, 1);
  auto color_level =
      GameColorSort::ResourceManagerColorSort::GetLevel(GameColorSort::GameModeColorSort::Easy, 1);
  EXPECT_EQ(ball_level.no, 1);
  EXPECT_EQ(color_level.no, 1);
  // Both stores serve a level numbered 1, so it takes the full comparison to show that the
  // contents come from different files.
  EXPECT_NE(ball_level, color_level);
  // Mode 3 exists for the colour store alone, so the same number gives a different answer in each
  // copy.
  EXPECT_FALSE(Game::ResourceManager::HasLevel(static_cast<Game::GameMode>(3), 1));
  EXPECT_TRUE(GameColorSort::ResourceManagerColorSort::HasLevel(GameColorSort::kExpertMode, 1));
}

TEST_F(KitCopies, TheTwoCopiesKeepSeparateStatics) {
  Harness h;
  int ball_sound = 0, color_sound = 0, ball_coins = 0, color_coins = 0;
  // The events are static, so listeners can be added without creating a manager.
  auto l1 = Game::AudioManager::SoundStateChanged.AddListener([&](bool) { ++ball_sound; });
  auto l2 = GameColorSort::AudioManagerColorSort::SoundStateChanged.AddListener(
      [&](bool) { ++color_sound; });
  auto l3 = Game::ResourceManager::CoinsChanged.AddListener([&](int) { ++ball_coins; });
  auto l4 = GameColorSort::ResourceManagerColorSort::CoinsChanged.AddListener(
      [&](int) { ++color_coins; });

  // One change is made in each direction, sound in the colour copy and coins in the ball copy, and
  // the other copy's counter must stay at 0.
  GameColorSort::AudioManagerColorSort::SetIsSoundEnable(false);
  EXPECT_EQ(color_sound, 1);
  EXPECT_EQ(ball_sound, 0) << "the ball game's event is its own";
  Game::ResourceManager::SetCoins(10);
  EXPECT_EQ(ball_coins, 1);
  EXPECT_EQ(color_coins, 0);
  // The listeners refer to local counters and the events outlive the test, so all four are removed
  // before it ends.
  Game::AudioManager::SoundStateChanged.RemoveListener(l1);
  GameColorSort::AudioManagerColorSort::SoundStateChanged.RemoveListener(l2);
  Game::ResourceManager::CoinsChanged.RemoveListener(l3);
  GameColorSort::ResourceManagerColorSort::CoinsChanged.RemoveListener(l4);

  bool ball_started = false;
  MainMenuu::LevelsPanel::LoadGameHandler = [&](const Game::LoadGameData&, bool, float) {
    ball_started = true;
  };
  EXPECT_FALSE(MainMenuColorSort::LevelsPanelColorSort::LoadGameHandler);
  // The handler is static too and captures a local flag, so it must be cleared before that flag
  // goes out of scope.
  MainMenuu::LevelsPanel::LoadGameHandler = nullptr;
  EXPECT_FALSE(ball_started);

  // Each copy has its own types, down to the enumerations.
  static_assert(!std::is_same_v<Game::ShowState, GameColorSort::ShowStateColorSort>);
  static_assert(!std::is_same_v<Game::GameMode, GameColorSort::GameModeColorSort>);
  static_assert(!std::is_same_v<Game::ShowHidable, GameColorSort::ShowHidableColorSort>);
  // Both sides take the same argument, so the two types can differ only if the templates
  // themselves do.
  static_assert(!std::is_same_v<Game::SingletonBallSort<BallProbe>,
                                GameColorSort::SingletonColorSort<BallProbe>>);
}

}  // namespace
