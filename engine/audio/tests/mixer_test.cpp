// The mixer's output: levels, listener volume and pause, pitch, stereo,
// limiting, gain ramps, the device clock, voice limits and threading.
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/tests/audio_test_util.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using audio_test::Flat;
using audio_test::PeakOf;
using audio_test::Sine;
using audio_test::ZeroCrossings;

// Pulls blocks of interleaved stereo straight from the mixer and compares them with levels worked
// out by hand. Mixing also moves playback on, so the tests use a discarded block to step past a
// gain ramp before they measure. Without a device attached, harness frames drive the mixer's clock
// too; with one, Mix alone does. kLimit is the ceiling the summed output is held to, both in the
// loud mix and in the threaded test at the end.
constexpr float kLimit = 0.8912509f;

class MixerTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
  AudioMixer& mixer = h.engine().GetService<AudioMixer>();

  AudioSource& MakeSource(AudioClipPtr clip, bool loop = false) {
    AudioSource& s = scene.Create("S").AddComponent<AudioSource>();
    s.SetClip(std::move(clip));
    s.SetLoop(loop);
    return s;
  }
  // Returns 2 * frames values: frame f has its left value at 2 * f and its right at 2 * f + 1.
  // Each call continues where the last one stopped.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
  }
  // RMS of the left channel.
  static double LeftRms(const std::vector<float>& v) {
    std::vector<float> left;
    for (size_t i = 0; i < v.size(); i += 2) left.push_back(v[i]);
    return audio_test::Rms(left);
  }
};

TEST_F(MixerTest, ListenerVolumeScalesTheMix) {
  AudioSource& s = MakeSource(Sine("a", 441, 1.f), true);
  s.Play();
  // The RMS of a sine is its amplitude over the square root of 2, here about 0.354.
  const double full = 0.5 / std::sqrt(2.0);
  for (float volume : {1.f, 0.5f, 0.25f, 0.f, 0.8f}) {
    AudioListener::SetVolume(volume);
    Mix(512);  // lets the gain ramp settle
    // At 441 Hz a cycle is 100 frames, so 8800 frames hold 88 whole cycles and the RMS does not
    // depend on where the block starts.
    EXPECT_NEAR(LeftRms(Mix(8800)), full * volume, 1e-3) << volume;
  }
}

TEST_F(MixerTest, SourceVolumeOneShotScaleAndMuteMultiply) {
  AudioSource& s = MakeSource(nullptr);
  s.SetVolume(0.5f);
  AudioListener::SetVolume(0.8f);
  s.PlayOneShot(Flat("f", 1.f, 0.5f), 0.5f);
  std::vector<float> out = Mix(1000);
  // Clip level, source volume, one-shot scale and listener volume multiply to 0.1. The very first
  // frame has that level, so a new voice starts at its gain without ramping up.
  EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.5f * 0.8f, 1e-6);
  EXPECT_NEAR(out[1], out[0], 1e-7);  // a mono clip is centred
  s.SetMute(true);
  // Muting is ramped as well, so the block that holds the fade is thrown away before exact silence
  // is expected.
  Mix(512);
  EXPECT_EQ(PeakOf(Mix(512)), 0.f);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(MixerTest, SumsVoicesAndLimitsThePeakBelowFullScale) {
  AudioSource& s = MakeSource(nullptr);
  s.PlayOneShot(Flat("a", 1.f, 0.2f));
  s.PlayOneShot(Flat("b", 1.f, 0.3f));
  // 0.2 + 0.3 is below the ceiling and must pass unchanged.
  EXPECT_NEAR(Mix(64)[10], 0.5f, 1e-6);
  // Ten sines of 0.9 on top of 0.5 could reach 9.5 unlimited. The lower bound of 0.8 below checks
  // that the limiter does not push the mix down further than needed.
  for (int i = 0; i < 10; ++i) s.PlayOneShot(Sine("loud", 300 + 37 * i, 1.f, 0.9f));
  std::vector<float> out = Mix(8192);
  float peak = PeakOf(out);
  EXPECT_LE(peak, kLimit + 1e-6f);
  EXPECT_GT(peak, 0.8f);
  // Once the loud voices end, the limiter lets go again.
  s.Stop();
  s.PlayOneShot(Flat("quiet", 1.f, 0.1f));
  // Half a second lets the limiter recover. The quiet clip lasts one second, so it is still
  // sounding when measured.
  Mix(44100 / 2);
  EXPECT_NEAR(Mix(64)[0], 0.1f, 1e-3);
}

TEST_F(MixerTest, PitchResamplesTheClip) {
  AudioSource& s = MakeSource(Sine("a", 441, 1.f), true);
  s.Play();
  std::vector<float> normal = Mix(8800);
  s.SetPitch(2);
  Mix(512);
  std::vector<float> high = Mix(8800);
  // A stride of 2 stays on the left channel. 8800 frames are 88 cycles at pitch 1, so 176
  // crossings; pitch 2 doubles that and pitch 0.5 halves it.
  int n = ZeroCrossings(normal, 0, normal.size(), 2);
  int k = ZeroCrossings(high, 0, high.size(), 2);
  EXPECT_NEAR(n, 176, 2);
  EXPECT_NEAR(k, 352, 2);
  s.SetPitch(0.5f);
  Mix(512);
  std::vector<float> low = Mix(8800);
  EXPECT_NEAR(ZeroCrossings(low, 0, low.size(), 2), 88, 2);
}

TEST_F(MixerTest, StereoClipsKeepTheirSides) {
  std::vector<float> lr;
  for (int i = 0; i < 4410; ++i) lr.insert(lr.end(), {0.4f, 0.f});
  AudioSource& s = MakeSource(AudioClip::Create("left", 2, kAudioRate, lr));
  s.Play();
  std::vector<float> out = Mix(100);
  for (int f = 0; f < 100; ++f) {
    EXPECT_NEAR(out[2 * f], 0.4f, 1e-6);
    // Exactly zero, not nearly: nothing of the left side may leak across.
    EXPECT_EQ(out[2 * f + 1], 0.f);
  }
}

TEST_F(MixerTest, MixAdvancesPlaybackToTheClipsEnd) {
  AudioSource& s = MakeSource(Flat("half", 0.5f));
  s.Play();
  // 546 frames remain, so in the next block index 545 is the last with sound and 546 the first
  // silent one.
  for (int i = 0; i < 21; ++i) Mix(1024);  // 21504 of 22050 frames
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 21504.f / kAudioRate, 1e-5);
  std::vector<float> last = Mix(1024);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(last[2 * 545], 0.25f, 1e-6);  // the clip's last frame
  EXPECT_EQ(last[2 * 546], 0.f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(MixerTest, ListenerPauseSilencesAndHoldsPosition) {
  AudioSource& a = MakeSource(Flat("a", 1.f, 0.2f));
  AudioSource& ui = MakeSource(Flat("ui", 1.f, 0.1f));
  ui.SetIgnoreListenerPause(true);
  a.Play();
  Mix(1000);
  AudioListener::SetPause(true);
  ui.Play();
  float at = a.time();
  std::vector<float> out = Mix(1000);
  EXPECT_FLOAT_EQ(a.time(), at);
  // The peak covers the block from its first frame, so the pause cuts the other sound at once,
  // without the ramp a volume change gets.
  EXPECT_NEAR(PeakOf(out), 0.1f, 1e-6);  // only the sound that ignores the pause
  AudioListener::SetPause(false);
  EXPECT_NEAR(Mix(64)[0], 0.3f, 1e-6);
}

TEST_F(MixerTest, VolumeChangesRampInsteadOfJumping) {
  AudioSource& s = MakeSource(Flat("f", 2.f, 0.5f));
  s.Play();
  Mix(256);
  s.SetVolume(0);
  std::vector<float> out = Mix(512);
  // The new volume is reached gradually within 256 frames: close to 0.5 at the first, around half
  // of that midway, and zero at index 255.
  EXPECT_GT(out[0], 0.49f);
  for (int f = 1; f < 512; ++f) ASSERT_LE(out[2 * f], out[2 * (f - 1)]) << f;
  EXPECT_EQ(out[2 * 255], 0.f);
  EXPECT_GT(out[2 * 128], 0.2f);
}

TEST_F(MixerTest, WithADeviceOnlyTheMixMovesPlaybackAndStopsFadeOut) {
  bool closed = false;
  mixer.AttachDevice([&] { closed = true; });
  AudioSource& s = MakeSource(Flat("f", 1.f, 0.5f));
  s.Play();
  h.Frames(30);
  EXPECT_FLOAT_EQ(s.time(), 0.f);  // frames do not move it: the device does
  Mix(4410);
  EXPECT_NEAR(s.time(), 0.1f, 1e-5);
  s.Stop();
  // The source reports stopped immediately, while its voice fades out over the next 256 frames to
  // avoid a click.
  EXPECT_FALSE(s.isPlaying());
  std::vector<float> tail = Mix(512);
  EXPECT_GT(tail[0], 0.4f);
  for (int f = 1; f < 512; ++f) ASSERT_LE(tail[2 * f], tail[2 * (f - 1)]) << f;
  EXPECT_EQ(tail[2 * 256], 0.f);
  EXPECT_EQ(PeakOf(Mix(512)), 0.f);
  mixer.DetachDevice();
  // Detaching does not run the close callback; destroying the mixer does, as the next test shows.
  EXPECT_FALSE(closed);
  s.Play();
  // With the device gone, frames move playback again: 6 frames at 60 per second are 0.1 s.
  h.Frames(6);
  EXPECT_NEAR(s.time(), 0.1f, 1e-5);
}

TEST_F(MixerTest, AMixerGoingAwayClosesItsDevice) {
  bool closed = false;
  {
    testing::Harness other;
    other.engine().GetService<AudioMixer>().AttachDevice([&] { closed = true; });
  }
  EXPECT_TRUE(closed);
}

TEST_F(MixerTest, VoicesAreLimitedAndTheOldestOneShotIsCut) {
  AudioSource& s = MakeSource(Flat("music", 10.f), true);
  AudioClipPtr shot = Flat("shot", 10.f);
  LogCapture log;
  for (int i = 0; i < AudioMixer::kMaxVoices + 6; ++i) {
    s.PlayOneShot(shot);
    // A frame between shots gives each a different age, so there is an oldest one to cut. The six
    // shots over the limit share one warning.
    h.Frame();
  }
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  s.Play();  // the source's own clip still gets a voice
  // Playing the source's own clip at the limit replaces a one-shot, so the count stays the same.
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_NEAR(s.time(), 0.f, 1e-6);
  h.Frames(3);
  EXPECT_GT(s.time(), 0.f);
}

TEST_F(MixerTest, IgnoresEmptyRequests) {
  mixer.Mix(nullptr, 100);
  float one[2] = {1, 1};
  mixer.Mix(one, 0);
  EXPECT_EQ(one[0], 1.f);
}

TEST_F(MixerTest, MixesOnAnotherThreadWhileTheFrameThreadChangesSources) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(&MakeSource(nullptr));
  // The flag is atomic because both threads use it while running. peak and finite are plain, which
  // works because the test reads them after join().
  std::atomic<bool> done{false};
  float peak = 0;
  bool finite = true;
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) {
      mixer.Mix(out.data(), 256);
      for (float v : out) {
        finite = finite && std::isfinite(v);
        peak = std::max(peak, std::abs(v));
      }
    }
  });
  // The different periods below make the calls meet in changing combinations while the other
  // thread keeps mixing.
  for (int i = 0; i < 300; ++i) {
    AudioSource& s = *sources[i % sources.size()];
    // Fresh clips each time: the voices are their only owners once swapped out.
    s.SetClip(Sine("c" + std::to_string(i), 200.f + i, 0.05f, 0.9f));
    s.SetLoop(i % 3 == 0);
    s.Play();
    s.PlayOneShot(Flat("o", 0.02f, 0.9f), 0.7f);
    s.SetVolume((i % 5) / 4.f);
    s.SetPitch(0.5f + (i % 4) * 0.5f);
    if (i % 7 == 0) s.Stop();
    if (i % 11 == 0) s.Pause();
    if (i % 13 == 0) s.UnPause();
    if (i % 50 == 49) {
      // Destroys a source whose voices may be in the middle of a mix. s dangles from here on, so
      // its slot is refilled at once and s is not used again in this pass.
      Object::DestroyImmediate(&s.gameObject());
      sources[i % sources.size()] = &MakeSource(nullptr);
    }
    h.Frame();
  }
  done.store(true);
  audio.join();
  EXPECT_TRUE(finite);
  EXPECT_LE(peak, kLimit + 1e-6f);
}

}  // namespace
}  // namespace engine
