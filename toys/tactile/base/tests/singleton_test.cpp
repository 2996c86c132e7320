// The single-instance base: finding, making, duplicates, scene changes and
// quitting, with its log texts.
#include "toys/tactile/base/singleton.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {
namespace {

using engine::LogLevel;

class Sonda : public Singleton<Sonda> {};
// Used by the quit test alone. It is a different Singleton instantiation from Sonda's, so the
// quitting flag raised there is not the one the Sonda tests read.
class SondaUscita : public Singleton<SondaUscita> {};

void OneSonda(engine::Scene& scene) { scene.Create("Sonda").AddComponent<Sonda>(); }
// Creation order matters: the duplicate test expects First to be the one that is found.
void TwoSonde(engine::Scene& scene) {
  scene.Create("First").AddComponent<Sonda>();
  scene.Create("Second").AddComponent<Sonda>();
}
void NoSonda(engine::Scene& scene) { scene.Create("Empty"); }

// The position in build_list is the index LoadSceneNow takes, so 0 is One and 2 is None, while
// LoadScene goes by name. One and OneMore share a builder, which gives two scenes that each place
// their own Sonda.
engine::testing::HarnessOptions Scenes() {
  engine::testing::HarnessOptions o;
  o.build_list = {{"One", OneSonda}, {"Two", TwoSonde}, {"None", NoSonda}, {"OneMore", OneSonda}};
  return o;
}

// Sonda sits in an unnamed namespace inside toys, so the whole qualification has to go and not
// just the outer name. The log texts and the name of a made object rely on the short form.
TEST(ToySingleton, TypeNamesDropTheirNamespaces) {
  EXPECT_EQ(ShortTypeName(typeid(GestoreSuoni)), "GestoreSuoni");
  EXPECT_EQ(ShortTypeName(typeid(Controller)), "Controller");
  EXPECT_EQ(ShortTypeName(typeid(Sonda)), "Sonda");
}

TEST(ToySingleton, FindsThePlacedInstanceAndReportsDuplicates) {
  engine::testing::Harness h(Scenes());
  engine::LogCapture log;
  h.engine().LoadSceneNow(0, engine::LoadSceneMode::Single);
  h.Frame();
  Sonda* one = Sonda::Instance();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->gameObject().name(), "Sonda");
  EXPECT_EQ(Sonda::Instance(), one);
  EXPECT_TRUE(log.lines().empty());

  // Two placed in the next scene: the first in find order, with the error.
  engine::SceneManager::LoadScene("Two");
  // LoadScene is a request by name; the new scene is in place once this frame has run.
  h.Frame();
  Sonda* first = Sonda::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "First");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopening the scene might fix it.",
      LogLevel::Error));
  // The found instance is remembered, so a second access logs no second error.
  EXPECT_EQ(Sonda::Instance(), first);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported when looked for, not on every access";
  EXPECT_FALSE(Sonda::applicationIsQuitting) << "an unloaded scene's instance is no quit";
}

TEST(ToySingleton, MakesAKeptInstanceWhenThereIsNoneAndLaterScenesUseTheirOwn) {
  engine::testing::Harness h(Scenes());
  engine::LogCapture log;
  h.engine().LoadSceneNow(2, engine::LoadSceneMode::Single);  // "None"
  h.Frame();
  Sonda* made = Sonda::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "(singleton) Sonda");
  EXPECT_EQ(&made->gameObject().scene(), &h.engine().keptScene());
  // An ASSERT, because the lines below index the first entry.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text,
            "[Singleton] An instance of Sonda is needed in the scene, so '(singleton) Sonda' was "
            "created and kept across scene loads.");

  // The made one outlives scene changes; a scene's own instance does not.
  engine::SceneManager::LoadScene("None");
  h.Frame();
  EXPECT_EQ(Sonda::Instance(), made);
  // The kept instance has to go, or it would still exist beside the Sonda placed in One and the
  // next access could return it instead.
  engine::Object::Destroy(&made->gameObject());
  engine::SceneManager::LoadScene("One");
  h.Frame();
  Sonda* placed = Sonda::Instance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->gameObject().scene().name(), "One");
  engine::SceneManager::LoadScene("OneMore");
  h.Frame();
  // The remembered instance went away with scene One, so this access has to search again instead
  // of handing out the old pointer.
  Sonda* next = Sonda::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->gameObject().scene().name(), "OneMore") << "found again in the next scene";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(ToySingleton, ReturnsNothingOnceTheApplicationHasQuit) {
  engine::testing::Harness h;
  h.engine().CreateScene("S").Create("Holder").AddComponent<SondaUscita>();
  h.Frame();
  ASSERT_NE(SondaUscita::Instance(), nullptr);
  h.Restart();  // quits: the instance goes with the application
  EXPECT_TRUE(SondaUscita::applicationIsQuitting);
  // Capturing starts after the restart, so what it holds comes from the access below and not from
  // the shutdown.
  engine::LogCapture log;
  EXPECT_EQ(SondaUscita::Instance(), nullptr);
  EXPECT_TRUE(
      log.Contains("[Singleton] Instance 'SondaUscita' already destroyed on application "
                   "quit. Won't create again - returning null.",
                   LogLevel::Warning));
  EXPECT_EQ(engine::CountObjectsOfType<SondaUscita>(true), 0) << "none made again";
}

}  // namespace
}  // namespace toys
