// The toys' settings (Controller), the boolean helper (PrefsX) and the sound
// channels (GestoreSuoni).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "shell/vibration.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys {
namespace {

using engine::Prefs;

// The field values a scene would give its Controller before stored settings are read. Where a test
// makes them differ from the stored values, the result shows which side won.
struct Authored {
  bool volume, vibrazione;
};

// A toy scene's Controller with its authored first-run values, started.
Controller& StartController(engine::testing::Harness& h, Authored a) {
  Controller& c = h.engine().CreateScene("Toy").Create("Controller").AddComponent<Controller>();
  // The fields are set after AddComponent but before the first frame, because the stored values
  // have to win over them: the Controller reads its settings during h.Frame(), not while it is
  // being added. Set after the frame, they would overwrite what was read.
  c.volume = a.volume;
  c.vibrazione = a.vibrazione;
  h.Frame();
  return c;
}

// A stored volume marks that settings exist at all. Without it both authored values stand, even
// with vibrazione stored as 1. With it both come from the store and a missing vibrazione counts as
// off, so authored {false, true} with volume 1 ends as true, false.
TEST(ToyController, ReadsTheStoredSettingsOnlyOnceVolumeWasStored) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    Authored authored;
    bool volume, vibrazione;
  } cases[] = {
      {"first run: the authored values", {}, {true, false}, true, false},
      {"a vibration choice alone is not restored", {{"vibrazione", 1}}, {true, false}, true, false},
      {"both stored", {{"volume", 0}, {"vibrazione", 1}}, {true, false}, false, true},
      {"volume stored, vibration never", {{"volume", 1}}, {false, true}, true, false},
      {"any value but 1 is off", {{"volume", 2}, {"vibrazione", 7}}, {true, true}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness per case starts with empty prefs. If they carried over, the fourth case would
    // find the vibrazione 1 of the third and end up on instead of off.
    engine::testing::Harness h;
    for (auto& [key, value] : c.stored) Prefs::SetInt(key, value);
    // Both are set to the opposite of what the Controller must leave behind, so the later checks
    // fail unless starting it resets them.
    engine::Time::SetTimeScale(0);
    engine::Input::SetMultiTouchEnabled(false);
    Controller& ctl = StartController(h, c.authored);
    EXPECT_EQ(ctl.volume, c.volume);
    EXPECT_EQ(ctl.vibrazione, c.vibrazione);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(Controller::Instance(), &ctl);
  }
}

TEST(ToyController, TogglesStoreOneOrZeroAndVibraCallsOutOnlyWhenOn) {
  engine::testing::Harness h;
  Controller& ctl = StartController(h, {true, true});
  shell::Vibration::ClearRecord();
  ctl.Vibra(3);
  EXPECT_EQ(shell::Vibration::record().vibrations, 1);
  EXPECT_EQ(shell::Vibration::record().lastMilliseconds, 3);

  ctl.ToggleVibrazione();
  EXPECT_FALSE(ctl.vibrazione);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("vibrazione", -1), 0);
  ctl.Vibra(40);
  EXPECT_EQ(shell::Vibration::record().vibrations, 1) << "off: nothing asked";
  ctl.ToggleVibrazione();
  EXPECT_EQ(Prefs::GetInt("vibrazione", -1), 1);

  ctl.ToggleVolume();
  EXPECT_FALSE(ctl.volume);
  EXPECT_EQ(Prefs::GetInt("volume", -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
  ctl.ToggleVolume();
  EXPECT_EQ(Prefs::GetInt("volume", -1), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);

  // The next start reads what the toggles stored.
  h.Restart();
  // The toggles left both keys at 1. With vibrazione stored as 0 and {false, true} authored, each
  // stored value is the opposite of its authored one, so the results can come from the store
  // alone.
  Prefs::SetInt("vibrazione", 0);
  Controller& again = StartController(h, {false, true});
  EXPECT_TRUE(again.volume);
  EXPECT_FALSE(again.vibrazione);
}

TEST(ToyController, CreationCancelsEveryTweenButThoseOfKeptObjects) {
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("Toy");
  engine::GameObject& local = scene.Create("Local");
  engine::GameObject& kept = scene.Create("Kept");
  engine::DontDestroyOnLoad(kept);
  engine::GameObject& kept_child = scene.Create("KeptChild");
  engine::DontDestroyOnLoad(kept_child);
  float value = 0;
  engine::TweenHandle on_local = engine::Tween::Move(local.transform(), {5, 0, 0}, 2);
  engine::TweenHandle untargeted = engine::Tween::Value(0.f, 1.f, 2, [&](float v) { value = v; });
  engine::TweenHandle on_kept = engine::Tween::Move(kept.transform(), {5, 0, 0}, 2);
  // The link to a kept object is what spares this tween; the untargeted one above has neither
  // target nor link and is cancelled.
  engine::TweenHandle linked_to_kept =
      engine::Tween::Value(0.f, 1.f, 2, [&](float v) { value = v; }).SetLink(&kept_child);
  h.Frame();
  // No frame runs between this line and the checks, so the cancelling has to happen while the
  // component is being added.
  scene.Create("Controller").AddComponent<Controller>();
  EXPECT_FALSE(on_local.IsActive());
  EXPECT_FALSE(untargeted.IsActive());
  EXPECT_TRUE(on_kept.IsActive());
  EXPECT_TRUE(linked_to_kept.IsActive());
  // This outlasts the 2 second tweens. The kept object arrives at x = 5 while the local one stays
  // short of it, so its tween was stopped and not completed.
  h.Advance(2.1);
  EXPECT_FLOAT_EQ(kept.transform().position().x, 5);
  EXPECT_LT(local.transform().position().x, 5);
}

TEST(ToyPrefsX, BooleansAreOneAndZero) {
  engine::testing::Harness h;
  struct Case {
    const char* key;
    int stored;  // -1: absent
    bool reads;
  } cases[] = {{"one", 1, true}, {"zero", 0, false}, {"two", 2, false}, {"absent", -1, false}};
  for (const Case& c : cases) {
    if (c.stored >= 0) Prefs::SetInt(c.key, c.stored);
    EXPECT_EQ(PrefsX::GetBool(c.key), c.reads) << c.key;
  }
  Prefs::SetString("text", "1");
  EXPECT_FALSE(PrefsX::GetBool("text"));
  EXPECT_TRUE(PrefsX::SetBool("flag", true));
  EXPECT_EQ(Prefs::GetInt("flag", -1), 1);
  // The call returns true for a stored false as well, so its result does not echo the flag.
  EXPECT_TRUE(PrefsX::SetBool("flag", false));
  EXPECT_EQ(Prefs::GetInt("flag", -1), 0);
}

// Members initialise in declaration order and each builds on those above it: the harness gives the
// scene, the scene the object, the object its components. Reordering them would use a reference
// before it is bound.
class ToySounds : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  engine::Scene& scene = h.engine().CreateScene("Toy");
  engine::GameObject& go = scene.Create("Sounds");
  engine::AudioSource& channel = go.AddComponent<engine::AudioSource>();
  GestoreSuoni& sounds = go.AddComponent<GestoreSuoni>();
  engine::AudioClipPtr pop = engine::AudioClip::Silent("pop");
  engine::AudioClipPtr long_clip = engine::AudioClip::Create(
      "long", 1, engine::kAudioRate, std::vector<float>(engine::kAudioRate, 0.1f));

  void SetUp() override {
    channel.SetPlayOnAwake(false);
    sounds.canali = {&channel};
    h.Frame();
  }
};

TEST_F(ToySounds, PlaysOnTheChannelWithARandomPitchAroundTheGivenOne) {
  for (int i = 0; i < 20; ++i) {
    sounds.Play(long_clip, 1, 0.2f, 0.3f, 0, false);
    EXPECT_GE(channel.pitch(), 0.8f - 1e-6f);
    EXPECT_LE(channel.pitch(), 1.2f + 1e-6f);
  }
  EXPECT_FLOAT_EQ(channel.volume(), 0.3f);
  EXPECT_EQ(channel.clip(), long_clip);
  EXPECT_EQ(channel.playCount(), 20) << "each play restarts the channel";
  EXPECT_TRUE(channel.isPlaying());
  // With the last argument true a busy channel is left alone and the request is dropped, not
  // queued: the next call after the clip has ended brings the count to just 21.
  sounds.Play(pop, 1, 0, 1, 0, true);
  EXPECT_EQ(channel.playCount(), 20) << "waits for the playing clip";
  EXPECT_EQ(channel.clip(), long_clip);
  // The long clip lasts one second at pitch 1. At the lowest pitch, 0.8, it takes 1 / 0.8 = 1.25
  // seconds, so 1.3 is enough whatever pitch the last play drew.
  h.Advance(1.3);
  ASSERT_FALSE(channel.isPlaying());
  sounds.Play(pop, 1.5f, 0, 1, 0, true);
  EXPECT_EQ(channel.playCount(), 21);
  EXPECT_FLOAT_EQ(channel.pitch(), 1.5f);
  EXPECT_EQ(GestoreSuoni::Instance(), &sounds);
}

TEST_F(ToySounds, AChannelOutsideTheListIsALoggedErrorAndPlaysNothing) {
  // The list holds one channel, so 1 is the first index past its end and -1 lies before its start.
  for (int bad : {1, -1}) {
    engine::LogCapture log;
    sounds.Play(pop, 1, 0, 1, bad, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << bad;
  }
  EXPECT_EQ(channel.playCount(), 0);
}

}  // namespace
}  // namespace toys
