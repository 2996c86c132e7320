// The game bar overlay over an entry: sound switch, options, skins.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "shell/hub/game_bar.h"
#include "shell/hub/tests/hub_test_util.h"

namespace shell::hubtest {
namespace {

// The spinner's input component of the stand-in fidget spinner.
class FixtureSpin : public engine::Behaviour {};

// The body, the input and two colliders share one object, so a test can see which of them the
// options screen switches off and which it leaves running.
void BuildFixtureSpinner(engine::Scene& scene) {
  auto& top = scene.Create("RotateableTop");
  top.AddComponent<engine::Rigidbody2D>();
  top.AddComponent<FixtureSpin>();
  top.AddComponent<engine::CircleCollider2D>();
  top.AddComponent<engine::CircleCollider2D>();
}

// Holds every scene named in the skin table below, since those cases load entries by name from the
// build list made of these. The spinner needs its own recipe; the others get the default root
// object.
HubOptions Entries() {
  HubOptions o;
  o.entries = {Fixture("KnifeHit"), Fixture("TrisBoard"),
               Fixture("FidgetSpinner", BuildFixtureSpinner)};
  for (const char* name : {"Skelvor", "BricksBreaker", "Tilewick", "MainHexa", "HexaPuzzle",
                           "GamePlaybasket", "BubbleShooter", "Gumlark", "WaterSorting"})
    o.entries.push_back(Fixture(name));
  return o;
}

// For the sound button, child 0 is the picture shown while sound is on and child 1 the one shown
// while muted.
engine::GameObject* Child(engine::GameObject* go, int i) {
  return &go->transform().GetChild(i)->gameObject();
}

// Follows one mute from KnifeHit through the hub into TrisBoard: the listener goes 1, 0, stays 0
// across both scene changes, and returns to 1 only on the second press.
TEST(GameBar, MutingStaysOnThroughHomeAndTheNextEntry) {
  HubHarness h(Entries());
  h.BootToHub();
  h.OpenEntry("KnifeHit");
  h.Frames(1);
  engine::GameObject* sound = h.Find("SoundButton");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(Child(sound, 0)->activeSelf());
  EXPECT_FALSE(Child(sound, 1)->activeSelf());
  EXPECT_EQ(engine::AudioListener::volume(), 1);

  ASSERT_TRUE(h.Press("SoundButton"));
  h.Frames(1);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_FALSE(Child(sound, 0)->activeSelf());
  EXPECT_TRUE(Child(sound, 1)->activeSelf());

  h.GoHome();
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  h.OpenEntry("TrisBoard");
  h.Frames(1);
  // The button is looked up again because this entry has its own overlay; the pointer taken in
  // KnifeHit belongs to the earlier one.
  sound = h.Find("SoundButton");
  // Checks the new switch's own value as well as the listener, so a mute that survived only in the
  // listener would not pass.
  EXPECT_EQ(sound->GetComponent<VolumeManager>()->_v, 0);
  EXPECT_FALSE(Child(sound, 0)->activeSelf());
  EXPECT_TRUE(Child(sound, 1)->activeSelf());
  // The switch holds the listener against any other volume setting.
  engine::AudioListener::SetVolume(0.7f);
  // A single frame has to be enough for the switch to write 0 over the 0.7 set above.
  h.Frames(1);
  EXPECT_EQ(engine::AudioListener::volume(), 0);

  ASSERT_TRUE(h.Press("SoundButton"));
  h.Frames(1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_TRUE(Child(sound, 0)->activeSelf());
}

// In this entry the options screen disables the input component and the colliders and leaves the
// clock and the body alone, so a spinning top keeps turning behind the screen. Resuming must
// enable both again.
TEST(GameBar, OptionsInTheFidgetSpinnerStopItsInputNotTime) {
  HubHarness h(Entries());
  h.BootToHub();
  h.OpenEntry("FidgetSpinner");
  h.Advance(0.2);
  engine::GameObject* top = h.Find("RotateableTop");
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(h.Press("btnOptions"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(h.Find("OptionsScreen")->activeSelf());
  EXPECT_FALSE(top->GetComponent<FixtureSpin>()->enabled());
  // Goes over all the circle colliders, as the object carries two and a check of the first alone
  // would miss one left enabled.
  for (auto* c : top->GetComponents<engine::CircleCollider2D>()) EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(top->GetComponent<engine::Rigidbody2D>()->enabled());
  ASSERT_TRUE(h.Press("ResumeButton"));
  EXPECT_FALSE(h.Find("OptionsScreen")->activeSelf());
  EXPECT_TRUE(top->GetComponent<FixtureSpin>()->enabled());
  for (auto* c : top->GetComponents<engine::CircleCollider2D>()) EXPECT_TRUE(c->enabled());
}

// Presses the entry button directly, because the 1.6 s wait in OpenEntry would use up part of the
// tenth of a second under test. At 1.55 s after the press the screen is active but transparent; at
// 1.67 s it is inactive and its alpha is back at 1, ready to be seen when options opens it.
TEST(GameBar, TheOptionsScreenIsHiddenATenthOfASecondAfterStart) {
  HubHarness h(Entries());
  h.BootToHub();
  ASSERT_TRUE(h.Press("Entry_KnifeHit"));
  h.Advance(1.55);
  ASSERT_EQ(h.Active(), "KnifeHit");
  engine::GameObject* screen = h.Find("OptionsScreen");
  ASSERT_TRUE(screen->activeSelf());
  EXPECT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 0);
  h.Advance(0.12);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

// What one entry does to the bar. restyled covers the lower banner, the home button and both sound
// pictures; top_changes is separate because BricksBreaker and GamePlaybasket have a skin yet keep
// the authored top colour.
struct SkinCase {
  const char* scene;
  bool top_changes;
  bool restyled;
};

// Takes the unskinned look as the baseline, then loads each entry with a new overlay and compares.
// KnifeHit comes last as the entry without a skin, which also shows that nothing of the earlier
// skins sticks.
TEST(GameBar, TheBarTakesTheSkinOfTheEntryUnderneath) {
  const SkinCase cases[] = {
      {"Skelvor", true, true},         {"BricksBreaker", false, true},
      {"GamePlaybasket", false, true}, {"Tilewick", true, true},
      {"MainHexa", true, true},        {"HexaPuzzle", true, true},
      {"BubbleShooter", true, true},   {"Gumlark", true, true},
      {"WaterSorting", true, true},    {"KnifeHit", false, false},
  };
  HubHarness h(Entries());
  h.BootToHub(false);
  // The authored look, from an overlay over the hub.
  engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
  h.Frames(2);
  auto* bar = h.Find("GameBarCanvas")->GetComponent<btnManager>();
  const engine::Color authored_top = bar->_Topbanner->color;
  const engine::Color authored_lower = bar->_banner->color;
  const engine::SpritePtr authored_home = bar->homeBtn->GetComponent<engine::Image>()->sprite;

  for (const SkinCase& c : cases) {
    // The entry goes first and the overlay is added on top of it, the order in which the bar can
    // find the entry underneath.
    engine::SceneManager::LoadScene(c.scene);
    engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
    h.Frames(2);
    bar = h.Find("GameBarCanvas")->GetComponent<btnManager>();
    const BarSkin* skin = bar->SkinFor(c.scene);
    // Stops the test on a mismatch, since the skin pointer is dereferenced below whenever a
    // restyle is expected.
    ASSERT_EQ(skin != nullptr, c.restyled) << c.scene;
    EXPECT_EQ(bar->_Topbanner->color != authored_top, c.top_changes) << c.scene;
    EXPECT_EQ(bar->_banner->color != authored_lower, c.restyled) << c.scene;
    engine::SpritePtr home = bar->homeBtn->GetComponent<engine::Image>()->sprite;
    engine::Transform& sound = bar->soundBtn->transform();
    engine::SpritePtr on = sound.GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite;
    engine::SpritePtr off = sound.GetChild(1)->gameObject().GetComponent<engine::Image>()->sprite;
    if (c.restyled) {
      EXPECT_EQ(home, skin->home) << c.scene;
      EXPECT_EQ(on, skin->soundOn) << c.scene;
      EXPECT_EQ(off, skin->soundOff) << c.scene;
    } else {
      // Compares names, so the check does not depend on two separately built overlays sharing one
      // sprite object.
      EXPECT_EQ(home->name(), authored_home->name()) << c.scene;
    }
  }
}

// The table above restyles nine scenes while the bar holds eight skins, so the count here is not
// the number of scenes.
TEST(GameBar, EverySkinIsDistinct) {
  HubHarness h(Entries());
  h.BootToHub(false);
  engine::SceneManager::LoadScene(kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
  h.Frames(1);
  auto* bar = h.Find("GameBarCanvas")->GetComponent<btnManager>();
  ASSERT_EQ(bar->skins.size(), 8u);
  // Compares each pair once, 28 pairs for eight skins, by the name of the home picture.
  for (size_t i = 0; i < bar->skins.size(); ++i)
    for (size_t j = i + 1; j < bar->skins.size(); ++j)
      EXPECT_NE(bar->skins[i].home->name(), bar->skins[j].home->name());
}

// Objects marked DontDestroyOnLoad outlive a scene change, so the three managers disappear only if
// going home removes them explicitly.
TEST(GameBar, HomeFromBallSortDropsItsKeptManagers) {
  HubOptions o = Entries();
  o.entries.push_back(Fixture("BallSortMenu", [](engine::Scene& scene) {
    for (const char* name : {"ResourceManager", "GameManager", "SharedUIManager"})
      engine::DontDestroyOnLoad(scene.Create(name));
  }));
  // The extra entry has to be in the options by now, because the harness builds its scene list in
  // the constructor.
  HubHarness h(o);
  h.BootToHub();
  h.OpenEntry("BallSortMenu");
  // Proves a manager existed before going home; without this the final checks could pass on an
  // entry that never made one.
  ASSERT_NE(h.Find("GameManager"), nullptr);
  h.GoHome();
  for (const char* name : {"ResourceManager", "GameManager", "SharedUIManager"})
    EXPECT_EQ(h.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace shell::hubtest
