// The SDL output device: opening on the dummy driver, a device that cannot be
// opened left closed, closing, and the callback's fill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/tests/audio_test_util.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Opens and closes the SDL output against a test engine and checks that the device functions and
// the engine's mixer agree on whether a device is attached. The driver is chosen through
// SDL_AUDIODRIVER, which has to be set before OpenAudioDevice. Both that variable and the device
// are process-wide, so TearDown resets them while the harness and its mixer are still alive. The
// last test needs no device: it calls the buffer fill directly.
class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseAudioDevice();
    unsetenv("SDL_AUDIODRIVER");
  }
  testing::Harness h;
  // Members are initialised in declaration order, so this has to stay below h.
  AudioMixer& mixer = h.engine().GetService<AudioMixer>();
};

TEST_F(DeviceTest, OpensOnTheDummyDriverAndCloses) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A machine without SDL audio skips the test instead of failing it. TearDown still runs.
  if (!OpenAudioDevice(h.engine())) GTEST_SKIP() << "SDL audio is not available here";
  EXPECT_TRUE(AudioDeviceOpen());
  EXPECT_EQ(AudioDeviceDriver(), "dummy");
  EXPECT_TRUE(mixer.deviceAttached());
  CloseAudioDevice();
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_FALSE(mixer.deviceAttached());
  EXPECT_EQ(AudioDeviceDriver(), "");
  CloseAudioDevice();  // closing twice is harmless
}

TEST_F(DeviceTest, ADeviceThatCannotBeOpenedIsLeftClosedAndSoundsStillEnd) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(OpenAudioDevice(h.engine()));
  EXPECT_TRUE(log.Contains("sound is played without output", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_FALSE(mixer.deviceAttached());
  // The mixer's own clock plays a clip out.
  AudioSource& s = h.engine().CreateScene("T").Create("S").AddComponent<AudioSource>();
  s.SetClip(audio_test::Flat("f", 0.2f, 0.25f));
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // Twice the clip's 0.2 s, with no device pulling samples.
  h.Advance(0.4);
  EXPECT_FALSE(s.isPlaying());
  // A later open may still find a device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!OpenAudioDevice(h.engine())) GTEST_SKIP() << "SDL audio is not available here";
  EXPECT_TRUE(AudioDeviceOpen());
}

TEST_F(DeviceTest, OpensWithTheSystemsDefaultDriverOrStaysClosed) {
  unsetenv("SDL_AUDIODRIVER");
  bool open = OpenAudioDevice(h.engine());
  // Either outcome passes, provided the mixer and the driver name match the returned result.
  EXPECT_EQ(mixer.deviceAttached(), open);
  EXPECT_EQ(AudioDeviceDriver().empty(), !open);
}

TEST_F(DeviceTest, TheEngineGoingAwayClosesTheDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    testing::Harness other;
    if (!OpenAudioDevice(other.engine())) GTEST_SKIP() << "SDL audio is not available here";
    AudioSource& s = other.engine().CreateScene("T").Create("S").AddComponent<AudioSource>();
    s.SetClip(AudioClips::Get("chime"));
    // Looping keeps a voice sounding when the engine is destroyed at the end of the block.
    // CloseAudioDevice is not called here.
    s.SetLoop(true);
    s.Play();
    EXPECT_TRUE(AudioDeviceOpen());
  }
  EXPECT_FALSE(AudioDeviceOpen());
}

TEST_F(DeviceTest, FillPullsStereoFloatsFromTheMixer) {
  AudioSource& s = h.engine().CreateScene("T").Create("S").AddComponent<AudioSource>();
  s.SetClip(audio_test::Flat("f", 1.f, 0.25f));
  s.Play();
  // A frame is two 4-byte floats, so 805 bytes hold 100 frames and 5 spare bytes. The 0xAB filling
  // exposes bytes left unwritten.
  std::vector<uint8_t> bytes(8 * 100 + 5, 0xAB);  // 100 frames and a partial one
  FillAudioBuffer(mixer, bytes.data(), static_cast<int>(bytes.size()));
  float first[2];
  std::memcpy(first, bytes.data(), sizeof first);
  EXPECT_FLOAT_EQ(first[0], 0.25f);
  EXPECT_FLOAT_EQ(first[1], 0.25f);
  for (size_t i = 800; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Playback moves by the 100 whole frames; the partial one does not count.
  EXPECT_NEAR(s.time(), 100.f / kAudioRate, 1e-6);
}

}  // namespace
}  // namespace engine
