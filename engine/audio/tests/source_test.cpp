// Audio sources on the headless clock: how long they play, looping, pausing,
// the listener pause, one-shots, delays, enabling, temporary sources and the
// recording of what was played.
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/tests/audio_test_util.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using audio_test::Flat;

// Plays sources on the harness clock, with no device, and checks position, playing state and
// recorded events after simulated time has passed. Most tests use a 0.5 s clip and advance to just
// before and just after the moment it should end. Sources report to the engine's mixer, which
// holds the active voices and the event list, so the tests read both sides. Listener settings are
// static calls that act on the current engine.
class SourceTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  AudioMixer& mixer = h.engine().GetService<AudioMixer>();
  AudioClipPtr half = Flat("half", 0.5f);  // 0.5 s

  AudioSource& MakeSource(const std::string& name = "Speaker", AudioClipPtr clip = nullptr) {
    AudioSource& s = scene.Create(name).AddComponent<AudioSource>();
    // A null clip falls back to the half-second one, so a source without a clip has to be built by
    // hand.
    s.SetClip(clip ? clip : half);
    return s;
  }
};

TEST_F(SourceTest, PlaysForTheClipLengthDividedByThePitch) {
  for (float pitch : {1.f, 2.f, 0.5f, 3.f}) {
    AudioSource& s = MakeSource();
    s.SetPitch(pitch);
    s.Play();
    double span = 0.5 / pitch;
    h.Advance(span * 0.9);
    EXPECT_TRUE(s.isPlaying()) << pitch;
    // time() is a position in the clip, not elapsed time. After 90% of the span it is near 0.45 s
    // whatever the pitch, though that takes 0.9 s at pitch 0.5 and 0.15 s at pitch 3.
    EXPECT_NEAR(s.time(), 0.5 * 0.9, 0.02) << pitch;
    h.Advance(span * 0.2);
    EXPECT_FALSE(s.isPlaying()) << pitch;
    EXPECT_FLOAT_EQ(s.time(), 0.f) << pitch;
  }
}

TEST_F(SourceTest, RunsOnUnscaledTime) {
  AudioSource& s = MakeSource();
  Time::SetTimeScale(0);
  s.Play();
  // Longer than the clip, so it ends even though scaled time stands still.
  h.Advance(0.6);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, LoopKeepsPlayingUntilStoppedOrUnlooped) {
  AudioSource& s = MakeSource();
  s.SetLoop(true);
  s.Play();
  h.Advance(1.6);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GE(s.time(), 0.f);
  // 1.6 s is three passes of 0.5 s plus 0.1 s.
  EXPECT_NEAR(s.time(), 0.1, 0.02);  // three and a bit passes
  s.SetLoop(false);                  // this pass is the last
  // Unlooping lets the current pass finish: the position goes from 0.1 to 0.4 s, and the next 0.2
  // s carries it past the end.
  h.Advance(0.3);
  EXPECT_TRUE(s.isPlaying());
  h.Advance(0.2);
  EXPECT_FALSE(s.isPlaying());

  s.SetLoop(true);
  s.Play();
  h.Advance(2.0);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  h.Frame();
  EXPECT_FALSE(s.isPlaying());
  // The first run ended by itself and does not count as a Stop; the explicit call does.
  EXPECT_EQ(mixer.Count(AudioEvent::Kind::Stop, "half"), 1);
}

TEST_F(SourceTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
  AudioSource& s = MakeSource();
  s.Play();
  h.Advance(0.2);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  float at = s.time();
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(s.time(), at);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // The position resumes from 0.2 s, so it is near 0.45 s here and past the end 0.1 s later.
  h.Advance(0.25);
  EXPECT_TRUE(s.isPlaying());
  h.Advance(0.1);
  EXPECT_FALSE(s.isPlaying());
  // Play restarts a paused source from the beginning.
  s.Play();
  h.Advance(0.2);
  s.Pause();
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.f);
}

TEST_F(SourceTest, ListenerPauseFreezesEverySourceExceptThoseThatIgnoreIt) {
  AudioSource& a = MakeSource("A");
  AudioSource& menu = MakeSource("Menu");
  menu.SetIgnoreListenerPause(true);
  a.Play();
  menu.Play();
  h.Advance(0.1);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  float at = a.time();
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(a.time(), at);
  // Under the listener pause a source still counts as playing, unlike after its own Pause().
  EXPECT_TRUE(a.isPlaying());
  EXPECT_FALSE(menu.isPlaying());  // it went on and finished
  AudioListener::SetPause(false);
  h.Advance(0.35);
  EXPECT_TRUE(a.isPlaying());
  h.Advance(0.1);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(SourceTest, ListenerVolumeIsClampedAndPerEngine) {
  AudioListener::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  AudioListener::SetVolume(4.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
  AudioListener::SetVolume(-1.f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
  {
    Engine other;  // becomes the current engine while it lives
    // A new engine starts at full volume. Once it is destroyed, the calls reach the first engine
    // again and find its volume untouched.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
  }
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(SourceTest, OneShotsOverlapAndStopEndsThemAll) {
  AudioSource& s = MakeSource();
  AudioClipPtr pop = AudioClips::Get("pop");
  for (int i = 0; i < 3; ++i) {
    s.PlayOneShot(half);
    h.Frame();
  }
  EXPECT_EQ(mixer.activeVoiceCount(), 3);
  EXPECT_TRUE(s.isPlaying());
  // The shots start one frame apart, so they also end one frame apart. This stops where the first
  // two are over and the third has one frame left.
  h.Advance(0.5 - 2.5 / 60);
  EXPECT_EQ(mixer.activeVoiceCount(), 1);  // the last one is still going
  EXPECT_TRUE(s.isPlaying());
  h.Frame();
  EXPECT_FALSE(s.isPlaying());

  s.SetLoop(true);
  s.Play();
  s.PlayOneShot(half, 0.5f);
  s.PlayOneShot(pop);
  EXPECT_EQ(mixer.activeVoiceCount(), 3);
  h.Advance(1.0);
  EXPECT_EQ(mixer.activeVoiceCount(), 1);  // one-shots never loop
  s.Stop();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  // Three shots earlier and two here; Play() is counted separately.
  EXPECT_EQ(s.oneShotCount(), 5);
  EXPECT_EQ(s.lastClipName(), "pop");
}

TEST_F(SourceTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
  AudioSource& s = MakeSource();
  s.PlayDelayed(0.3f);
  // Waiting out the delay already counts as playing.
  EXPECT_TRUE(s.isPlaying());
  h.Advance(0.29);
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  // 0.77 s in total is 0.47 s into the clip, and 0.05 s more passes its end. If the delay were
  // taken out of the clip's time, it would already be over here.
  h.Advance(0.48);
  EXPECT_TRUE(s.isPlaying());
  h.Advance(0.05);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, SetTimeSeeksOrSetsWhereTheNextPlayStarts) {
  AudioSource& s = MakeSource();
  s.SetTime(0.4f);
  EXPECT_FLOAT_EQ(s.time(), 0.4f);
  s.Play();
  EXPECT_NEAR(s.time(), 0.4f, 1e-4);
  // Starting at 0.4 s leaves 0.1 s to play. The start position is used once: the next Play()
  // begins at zero.
  h.Advance(0.11);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // from the start again
  h.Advance(0.1);
  // Here the seek moves a sound that is already playing, leaving 0.05 s.
  s.SetTime(0.45f);
  h.Advance(0.06);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, SwappingTheClipStopsTheOldOne) {
  AudioSource& s = MakeSource();
  s.SetLoop(true);
  s.Play();
  h.Frame();
  s.SetClip(Flat("other", 0.2f));
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_EQ(s.lastClipName(), "other");
  // The replaced looping clip must not keep a voice.
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
}

TEST_F(SourceTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
  GameObject* go;
  AudioSource* s;
  {
    // The source gets its clip and loop setting inside the scope, so both are in place when it
    // starts by itself, without a call to Play().
    Engine::BuildScope scope(h.engine());
    go = &scene.Create("Music");
    s = &go->AddComponent<AudioSource>();
    s->SetClip(half);
    s->SetLoop(true);
  }
  EXPECT_TRUE(s->isPlaying());  // playOnAwake is on by default
  h.Advance(0.2);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  {
    LogCapture log;
    // A disabled source turns down both calls with a warning, and neither raises its play count.
    s->Play();
    s->PlayOneShot(half);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("the source is disabled", LogLevel::Warning));
  }
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->SetPlayOnAwake(false);
  go->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
  // One play from the first start and one from being enabled again. Reactivating the object adds
  // none, as playOnAwake is off by then.
  EXPECT_EQ(s->playCount(), 2);
}

TEST_F(SourceTest, DestroyingASourceFreesItsVoices) {
  AudioSource& s = MakeSource();
  s.SetLoop(true);
  s.Play();
  s.PlayOneShot(half);
  EXPECT_EQ(mixer.activeVoiceCount(), 2);
  Object::Destroy(&s.gameObject());
  // Destroy() takes effect with the frame, so the voices are counted after it.
  h.Frame();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(SourceTest, PlayClipAtPointMakesATemporaryObjectThatGoesWhenDone) {
  AudioSource* s = AudioSource::PlayClipAtPoint(half, Vector3(1, 2, 3), 0.5f);
  ASSERT_NE(s, nullptr);
  // The Ref turns false once the object is destroyed, whereas s would dangle, so the checks after
  // the clip's end go through the Ref.
  Ref<GameObject> go = &s->gameObject();
  EXPECT_EQ(go->name(), "One shot audio");
  EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  h.Advance(0.45);
  EXPECT_TRUE(go);
  h.Advance(0.1);
  EXPECT_FALSE(go);
  // A silent clip (a missing file) leaves no object behind either.
  Ref<GameObject> quiet =
      &AudioSource::PlayClipAtPoint(AudioClip::Silent("none"), {})->gameObject();
  h.Frame();
  EXPECT_FALSE(quiet);
}

TEST_F(SourceTest, RecordsEveryPlayAndStop) {
  AudioSource& s = MakeSource("Button");
  AudioClipPtr click = AudioClips::Get("click");
  for (int i = 0; i < 5; ++i) {
    s.PlayOneShot(click);
    h.Frames(3);
  }
  EXPECT_EQ(mixer.PlayCount("click"), 5);
  EXPECT_EQ(s.oneShotCount(), 5);

  AudioSource& loop = MakeSource("Loop", half);
  loop.SetLoop(true);
  loop.Play();
  h.Advance(1.2);
  loop.Stop();
  s.Play();  // "half" once more, then ends by itself
  h.Advance(0.6);
  EXPECT_EQ(loop.playCount(), 1);
  EXPECT_EQ(loop.stopCount(), 1);
  // One play from each source. Loop wraps twice in 1.2 s, and those passes add neither plays nor
  // ends.
  EXPECT_EQ(mixer.PlayCount("half"), 2);
  EXPECT_EQ(mixer.Count(AudioEvent::Kind::Stop), 1);
  EXPECT_EQ(mixer.Count(AudioEvent::Kind::End, "half"), 1);

  // Each click ended by itself before the next one.
  EXPECT_EQ(mixer.Count(AudioEvent::Kind::End, "click"), 5);
  const auto& ev = mixer.events();
  // Five clicks give a PlayOneShot and an End each, which makes 10. Loop adds Play and Stop at 10
  // and 11, and Button's own clip adds Play and End at 12 and 13.
  ASSERT_EQ(ev.size(), 14u);
  EXPECT_EQ(ev[0].kind, AudioEvent::Kind::PlayOneShot);
  EXPECT_EQ(ev[1].kind, AudioEvent::Kind::End);
  EXPECT_EQ(ev[1].clip, "click");
  EXPECT_EQ(ev[10].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(ev[10].source, "Loop");
  EXPECT_EQ(ev[11].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(ev[11].source, "Loop");
  EXPECT_EQ(ev[11].clip, "half");
  EXPECT_EQ(ev[13].kind, AudioEvent::Kind::End);
  EXPECT_EQ(ev[13].source, "Button");
  EXPECT_GT(ev[13].frame, ev[12].frame);
  // ev refers to the mixer's own list, so its entries have to be checked before this. PlayCount()
  // drops to zero along with the events.
  mixer.ClearEvents();
  EXPECT_TRUE(mixer.events().empty());
  EXPECT_EQ(mixer.PlayCount("click"), 0);
}

TEST_F(SourceTest, SettingsAreClamped) {
  AudioSource& s = MakeSource();
  s.SetVolume(2);
  EXPECT_FLOAT_EQ(s.volume(), 1);
  // NaN compares false with both bounds, so a simple clamp could pass it on. It has to become 0.
  s.SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(s.volume(), 0);
  s.SetPitch(10);
  EXPECT_FLOAT_EQ(s.pitch(), 3);
  s.SetPitch(-1);
  // Negative pitch is clamped to 0, so there is no backward playback.
  EXPECT_FLOAT_EQ(s.pitch(), 0);
  s.Play();  // pitch 0 holds the sound where it is
  h.Advance(2);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(SourceTest, SourcesWithoutAClipOrWithASilentClipDoNotPlay) {
  // Built without MakeSource, which would give it a clip.
  AudioSource& s = scene.Create("Empty").AddComponent<AudioSource>();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.playCount(), 0);
  LogCapture log;
  s.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("was given no clip", LogLevel::Warning));
  s.SetClip(AudioClip::Silent("gone"));
  s.Play();  // asked for, recorded, but nothing sounds
  EXPECT_FALSE(s.isPlaying());
  // A silent clip still leaves a play event though it gets no sound, so a missing file can be seen
  // in the record.
  EXPECT_EQ(mixer.PlayCount("gone"), 1);
}

}  // namespace
}  // namespace engine
