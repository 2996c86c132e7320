// One instance per scene or per run, and the lifetimes' duplicates.
#include "engine/scene/scene_singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// Uses the default Scene lifetime and leaves Awake to the base, so `inits` counts successful
// claims and not objects woken.
class Board : public SceneSingleton<Board> {
 public:
  static inline int inits = 0;
  void OnInit() override { ++inits; }
};

class Named : public SceneSingleton<Named> {
 public:
  // Found at compile time by ObjectName, which then uses it in place of "Controller".
  static constexpr std::string_view kSingletonObjectName = "Managers";
};

// Counts each stage of waking separately, so a duplicate that got past its claim would show up in
// one of them.
class Store : public SceneSingleton<Store, SingletonLifetime::Kept> {
 public:
  static inline int inits = 0, enables = 0, starts = 0;
  void OnInit() override { ++inits; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
};

// A screen's manager: the latest to wake is the one.
class ScreenManager : public SceneSingleton<ScreenManager, SingletonLifetime::Latest> {};

// On the same object as a Store, to see that a removed duplicate's neighbours never wake.
class Neighbour : public Behaviour {
 public:
  static inline int enables = 0;
  void OnEnable() override { ++enables; }
};

// One class under two identities, as a kit compiled once per game.
struct FirstGame {};
struct SecondGame {};
template <typename Copy>
class Sounds : public SceneSingleton<Sounds<Copy>, SingletonLifetime::Kept, Copy> {};

// The counters are statics and outlive each test, so they are cleared before every one.
class Singletons : public ::testing::Test {
 protected:
  void SetUp() override {
    Board::inits = 0;
    Store::inits = Store::enables = Store::starts = 0;
    Neighbour::enables = 0;
  }
};

void BuildWithStore(Scene& scene) {
  auto& go = scene.Create("Managers");
  // Store goes on ahead of Neighbour, so that a duplicate Store can switch the object off before
  // its neighbour wakes.
  go.AddComponent<Store>();
  go.AddComponent<Neighbour>();
  scene.Create("Board").AddComponent<Board>();
}

// Both scenes use the same recipe, so each load brings another Store, which must give way to the
// kept one, and another Board, which must take over from the last scene's.
HarnessOptions TwoScenes() {
  HarnessOptions o;
  o.build_list = {{"First", BuildWithStore}, {"Second", BuildWithStore}};
  return o;
}

TEST_F(Singletons, ASceneInstanceIsFoundOrMadeInTheActiveScene) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  EXPECT_EQ(Board::Existing(), nullptr) << "never made by Existing";
  Board* made = Board::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Controller");
  EXPECT_EQ(&made->gameObject().scene(), &scene);
  EXPECT_EQ(Board::Instance(), made);
  // Adding the component already ran Awake, which claimed the instance and called OnInit. The
  // later assignment in Instance stores the same object again, and the second Instance call only
  // reads it.
  EXPECT_EQ(Board::inits, 1);
  EXPECT_EQ(Named::Instance()->gameObject().name(), "Managers");
}

TEST_F(Singletons, AnAuthoredSceneInstanceIsFoundNotMade) {
  HarnessOptions o;
  o.build_list = {{"Authored", [](Scene& s) { s.Create("Authored").AddComponent<Board>(); }}};
  Harness h(o);
  h.Boot();
  ASSERT_NE(Board::Instance(), nullptr);
  EXPECT_EQ(Board::Instance()->gameObject().name(), "Authored");
  // Two Instance calls came before this, and neither added a Board beside the authored one.
  EXPECT_EQ(CountObjectsOfType<Board>(), 1);
}

TEST_F(Singletons, ASecondSceneInstanceDestroysItsOwnObject) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& first = scene.Create("First");
  Board& board = first.AddComponent<Board>();
  GameObject& dup = scene.Create("Duplicate");
  // The live Board sits on another object, so this one marks its whole object for destruction and
  // skips OnInit.
  Board& second = dup.AddComponent<Board>();
  EXPECT_TRUE(second.isDuplicate());
  EXPECT_TRUE(dup.activeSelf()) << "removed at the end of the frame, not deactivated";
  // Here the claim finds the instance on its own object. Destroying that object would take the
  // instance too, so it only marks itself a duplicate.
  Board& same_object = first.AddComponent<Board>();
  EXPECT_TRUE(same_object.isDuplicate());
  Ref<GameObject> dup_ref(dup);
  h.Frame();
  EXPECT_FALSE(dup_ref);
  EXPECT_TRUE(Ref<GameObject>(first)) << "a duplicate on the instance's object leaves it";
  EXPECT_EQ(Board::Instance(), &board);
  EXPECT_EQ(Board::inits, 1);
}

TEST_F(Singletons, ASceneInstanceGoesWithItsScene) {
  Harness h(TwoScenes());
  h.Boot();
  Board* first = Board::Instance();
  ASSERT_NE(first, nullptr);
  // A Ref reads empty once its object is gone, whereas the raw `first` must not be followed after
  // the load.
  Ref<Board> first_ref(first);
  SceneManager::LoadScene("Second");
  // One frame is enough, as load requests take effect at its end.
  h.Frame();
  EXPECT_FALSE(first_ref);
  Board* second = Board::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().scene().name(), "Second");
  // One for each scene's Board: the second claims because the first is gone or on its way out.
  EXPECT_EQ(Board::inits, 2);
}

TEST_F(Singletons, AnInstanceBeingDestroyedIsReplacedByTheNextOne) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Board& old = scene.Create("Old").AddComponent<Board>();
  // Destroys the component, not its object, and only marks it until the frame's end. No frame runs
  // in this test, so the old Board is still there, and it is the destroy_pending checks that make
  // Existing skip it and let the new one claim.
  Object::Destroy(&old);
  EXPECT_EQ(Board::Existing(), nullptr);
  Board& fresh = scene.Create("New").AddComponent<Board>();
  EXPECT_FALSE(fresh.isDuplicate());
  EXPECT_EQ(Board::Instance(), &fresh);
}

TEST_F(Singletons, WithNoActiveSceneNoneIsMade) {
  // No scene is created or booted, so Instance can neither find a Board nor make one.
  Harness h;
  LogCapture log;
  EXPECT_EQ(Board::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("no active scene", LogLevel::Error));
}

TEST_F(Singletons, TheFirstKeptInstanceSurvivesLoadsAndLaterOnesNeverWake) {
  Harness h(TwoScenes());
  h.Boot();
  Store* kept = Store::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->gameObject().scene().buildIndex(), -1) << "kept across loads";
  // Covers both ways a later Store can appear: from a different scene, then from the first scene
  // loaded again.
  for (const char* scene : {"Second", "First"}) {
    SceneManager::LoadScene(scene);
    // The load happens at the end of the first frame; the second runs with the new scene in place,
    // where a duplicate that had woken would be counted.
    h.Frames(2);
    EXPECT_EQ(h.ActiveSceneName(), scene);
    EXPECT_EQ(Store::Instance(), kept);
    EXPECT_EQ(CountObjectsOfType<Store>(true), 1);
  }
  // Three scene builds made three Stores and three Neighbours, yet each counter stands at 1: the
  // first build's pair.
  EXPECT_EQ(Store::inits, 1);
  EXPECT_EQ(Store::enables, 1);
  EXPECT_EQ(Store::starts, 1);
  EXPECT_EQ(Neighbour::enables, 1);
}

TEST_F(Singletons, AfterTheKeptInstanceIsDestroyedTheNextOneIsKept) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  GameObject& first = scene.Create("Store");
  first.AddComponent<Store>();
  Object::Destroy(&first);
  h.Frame();
  // For a Kept singleton Instance only reads the stored reference, which emptied with the object.
  EXPECT_EQ(Store::Instance(), nullptr) << "never made";
  Store& next = scene.Create("Store").AddComponent<Store>();
  EXPECT_FALSE(next.isDuplicate());
  EXPECT_EQ(Store::Instance(), &next);
  // OnInit runs once for each instance that is kept, here the first and its successor.
  EXPECT_EQ(Store::inits, 2);
}

TEST_F(Singletons, EachTagHasItsOwnInstance) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  auto& first = scene.Create("A").AddComponent<Sounds<FirstGame>>();
  // The first Sounds claimed only its own type's static, so this one is still empty.
  EXPECT_EQ(Sounds<SecondGame>::Instance(), nullptr);
  auto& second = scene.Create("B").AddComponent<Sounds<SecondGame>>();
  EXPECT_FALSE(second.isDuplicate());
  EXPECT_EQ(Sounds<FirstGame>::Instance(), &first);
  EXPECT_EQ(Sounds<SecondGame>::Instance(), &second);
}

TEST_F(Singletons, TheLatestToWakeIsTheOneAndNoneIsFoundMadeOrRemoved) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  // With an active scene set, the empty results below come from the Latest lifetime and not from
  // the lack of a scene to build in.
  h.engine().SetActiveScene(&scene);
  EXPECT_EQ(ScreenManager::Instance(), nullptr) << "never made";
  GameObject& asleep = scene.Create("Asleep");
  // Switched off before the component is added, so its Awake does not run and nothing is claimed.
  asleep.SetActive(false);
  asleep.AddComponent<ScreenManager>();
  EXPECT_EQ(ScreenManager::Instance(), nullptr) << "never found: it has not woken";
  auto& first = scene.Create("First").AddComponent<ScreenManager>();
  EXPECT_EQ(ScreenManager::Instance(), &first);
  auto& second = scene.Create("Second").AddComponent<ScreenManager>();
  EXPECT_EQ(ScreenManager::Instance(), &second);
  Ref<ScreenManager> first_ref(first);
  h.Frame();
  EXPECT_TRUE(first_ref) << "an earlier one is left alone";
  EXPECT_FALSE(second.isDuplicate());
  // The claim by `second` overwrote the only reference, so the instance does not fall back to
  // `first`, although that one is still alive.
  Object::Destroy(&second.gameObject());
  h.Frame();
  EXPECT_EQ(ScreenManager::Instance(), nullptr) << "empty once the latest is gone";
}

}  // namespace
}  // namespace engine
