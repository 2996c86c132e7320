// Scene loading: in place and on top, active scene, kept objects, errors.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Boots a fresh harness over three small scenes in each test and checks what scene requests do
// once frames are run. Each scene's builder creates one root object named after the scene, with a
// component that counts its own destruction. Name lookups and that count then show which objects
// outlived a load. The count is static and outlives a test, so it is zeroed just before the load
// under test.
class Marker : public Behaviour {
 public:
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

testing::HarnessOptions ThreeScenes() {
  testing::HarnessOptions o;
  // The name is kept as a pointer. The string literals below outlive the returned builders, so
  // these can run later.
  auto make = [](const char* name) {
    return [name](Scene& s) { s.Create(std::string(name) + "Root").AddComponent<Marker>(); };
  };
  // List order gives the build index used by the tests: Start 0, Menu 1, Overlay 2.
  o.build_list = {{"Start", make("Start")}, {"Menu", make("Menu")}, {"Overlay", make("Overlay")}};
  return o;
}

TEST(Scenes, LoadInPlaceReplacesEveryLoadedSceneButKeptObjects) {
  testing::Harness h(ThreeScenes());
  h.Boot();
  GameObject* kept = GameObject::Find("StartRoot");
  DontDestroyOnLoad(*kept);
  SceneManager::LoadScene(2, LoadSceneMode::Additive);
  h.Frame();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(h.ActiveSceneName(), "Start") << "an added scene does not become active";
  EXPECT_TRUE(h.engine().IsSceneLoaded(2));
  Marker::destroyed = 0;
  SceneManager::LoadScene("Menu");
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), "Menu");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(h.engine().IsSceneLoaded(2));
  EXPECT_EQ(Marker::destroyed, 1) << "the overlay went; the kept object stayed";
  EXPECT_NE(GameObject::Find("StartRoot"), nullptr);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST(Scenes, RequestsApplyAtTheEndOfTheFrameInOrderAndRaiseTheLoadedEvent) {
  testing::Harness h(ThreeScenes());
  h.Boot();
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().AddListener([&](Scene& s, LoadSceneMode m) {
    loaded.push_back(s.name() + (m == LoadSceneMode::Single ? ":single" : ":additive"));
  });
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene(2, LoadSceneMode::Additive);
  // Neither request has acted yet, as no frame has run since they were made.
  EXPECT_EQ(h.ActiveSceneName(), "Start");
  h.Frame();
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu:single", "Overlay:additive"}));
  SceneManager::UnloadSceneAsync(2);
  h.Frame();
  EXPECT_FALSE(h.engine().IsSceneLoaded(2));
  EXPECT_EQ(h.ActiveSceneName(), "Menu");
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  testing::Harness h(ThreeScenes());
  h.Boot();
  auto op = SceneManager::LoadSceneAsync("Menu");
  // Set before the first frame, so the load cannot activate ahead of the hold.
  op->SetAllowSceneActivation(false);
  h.Frames(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(h.ActiveSceneName(), "Start");
  op->SetAllowSceneActivation(true);
  h.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(h.ActiveSceneName(), "Menu");
}

TEST(Scenes, AnUnknownSceneIsALoggedErrorAndChangesNothing) {
  testing::Harness h(ThreeScenes());
  h.Boot();
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("MainMenu"), nullptr);
  SceneManager::LoadScene(42);
  // Menu is in the build list but not loaded, so this is the third error, after the unknown name
  // and index 42.
  SceneManager::UnloadSceneAsync(1);
  h.Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("MainMenu"));
  EXPECT_EQ(h.ActiveSceneName(), "Start");
  EXPECT_NE(GameObject::Find("StartRoot"), nullptr);
}

}  // namespace
}  // namespace engine
