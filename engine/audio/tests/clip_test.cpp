// Clips: synthesis (level, envelope, pitch, sequences, determinism), raw
// clips at other rates, and the registry of named clips.
#include <gtest/gtest.h>

#include "engine/assets/paths.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/tests/audio_test_util.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using audio_test::Dbfs;
using audio_test::ZeroCrossings;

// The largest absolute value in the first and last `seconds` of a clip.
float EdgePeak(const AudioClip& c, double seconds, bool tail) {
  // Capping n at the clip's size keeps a window longer than the clip in range, and an empty clip
  // gives 0. At 44100 Hz, 0.0002 s is 8.82 samples, cut to 8.
  size_t n = std::min<size_t>(c.data().size(), static_cast<size_t>(seconds * kAudioRate));
  float p = 0;
  for (size_t i = 0; i < n; ++i) {
    // The tail is read backwards from the last sample. As i stays below the size, the unsigned
    // subtraction cannot wrap.
    size_t k = tail ? c.data().size() - 1 - i : i;
    p = std::max(p, std::abs(c.data()[k]));
  }
  return p;
}

// The parameter is a clip name, so each built-in sound gets its own test and a failure shows which
// one is off.
class BuiltInClipTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltInClipTest, PeaksNearMinusSixDbfsAndStartsAndEndsSoftly) {
  AudioClipPtr clip = AudioClips::Get(GetParam());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), GetParam());
  EXPECT_EQ(clip->frequency(), kAudioRate);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_GT(clip->length(), 0.005f);
  EXPECT_LT(clip->length(), 2.f);
  // -6 dBFS is a peak of about 0.501. The 0.1 dB tolerance accepts roughly 0.496 to 0.507.
  EXPECT_NEAR(Dbfs(clip->Peak()), -6.0, 0.1);
  // ASSERT leaves at the first bad sample, where EXPECT could report thousands.
  for (float s : clip->data()) ASSERT_TRUE(std::isfinite(s) && std::abs(s) < 1.f);
  // Soft attack and release: the first and last samples are near silence.
  EXPECT_LT(std::abs(clip->data().front()), 0.02f);
  EXPECT_LT(std::abs(clip->data().back()), 0.02f);
  // A clip could begin at zero and jump on its second sample. Holding the outer 8 samples below
  // half the peak catches such a click.
  EXPECT_LT(EdgePeak(*clip, 0.0002, false), clip->Peak() * 0.5f);
  EXPECT_LT(EdgePeak(*clip, 0.0002, true), clip->Peak() * 0.5f);
}

// The clip name becomes the test's suffix. GoogleTest wants unique suffixes of letters, digits and
// underscores, so a built-in name with a dash or a dot would break the suite.
INSTANTIATE_TEST_SUITE_P(All, BuiltInClipTest, ::testing::ValuesIn(clip_recipes::BuiltInNames()),
                         [](const auto& info) { return info.param; });

TEST(SynthesisTest, EveryWaveformIsLevelledAndNeverClips) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw,
                     Waveform::WhiteNoise, Waveform::PinkNoise}) {
    AudioClipPtr c = AudioClip::Synthesize(clip_recipes::Tone("t", w, 330, 0.3f));
    EXPECT_NEAR(c->Peak(), kSynthPeak, 1e-4) << static_cast<int>(w);
    EXPECT_NEAR(c->length(), 0.3f, 1e-4);
  }
  // Many loud parts on top of each other are still scaled to the target.
  ClipRecipe loud{"loud", {}};
  // The ten square waves share frequency and start, so they add up in phase. The peak must still
  // be kSynthPeak, which means the level is set on the sum and not part by part.
  for (int i = 0; i < 10; ++i) {
    SoundPart p;
    p.wave = Waveform::Square;
    p.frequency = 100;
    p.gain = 5;
    loud.parts.push_back(p);
  }
  EXPECT_NEAR(AudioClip::Synthesize(loud)->Peak(), kSynthPeak, 1e-4);
  ClipRecipe quiet = clip_recipes::Tone("q", Waveform::Sine, 440, 0.1f);
  // A recipe's own peak takes the place of kSynthPeak.
  quiet.peak = 0.25f;
  EXPECT_NEAR(AudioClip::Synthesize(quiet)->Peak(), 0.25f, 1e-4);
}

TEST(SynthesisTest, ToneHasItsFrequencyAndSweepMovesBetweenItsEnds) {
  ClipRecipe tone = clip_recipes::Tone("a", Waveform::Sine, 441, 1.f);
  // No attack, decay or release and a sustain of 1 hold the level constant from end to end.
  tone.parts[0].envelope = Envelope{0, 0, 1, 0};
  AudioClipPtr t = AudioClip::Synthesize(tone);
  // A sine changes sign twice per cycle, so 441 Hz over one second gives 882. The tolerance covers
  // samples that land on or next to zero.
  EXPECT_NEAR(ZeroCrossings(t->data(), 0, t->data().size()), 882, 3);

  AudioClipPtr s = AudioClip::Synthesize(clip_recipes::Sweep("s", Waveform::Sine, 200, 2000, 1.f));
  // The frequency climbs from 200 to about 356 Hz in the first quarter and from about 1125 to 2000
  // Hz in the last. A linear sweep would average 425 Hz over the first quarter and fail there.
  // Dividing crossings by 0.25 s and then by 2 turns them into Hz.
  size_t q = s->data().size() / 4;
  int first = ZeroCrossings(s->data(), 0, q);
  int last = ZeroCrossings(s->data(), 3 * q, 4 * q);
  // An exponential sweep 200 -> 2000 Hz: about 250 Hz over the first quarter,
  // about 1600 Hz over the last.
  EXPECT_NEAR(first / 0.25 / 2, 255, 40);
  EXPECT_NEAR(last / 0.25 / 2, 1600, 200);
}

TEST(SynthesisTest, EnvelopeShapesTheLevel) {
  ClipRecipe r = clip_recipes::Tone("e", Waveform::Sine, 1000, 1.f);
  // The level peaks at 0.2 s, falls to a quarter by 0.5 s, holds, and is released over the last
  // 0.2 s.
  r.parts[0].envelope = Envelope{0.2f, 0.3f, 0.25f, 0.2f};
  AudioClipPtr c = AudioClip::Synthesize(r);
  // Gives a window's peak relative to the whole clip's, so the final scaling drops out. It does no
  // range check: `to` must not pass the clip's end.
  auto peak_in = [&](double from, double to) {
    float p = 0;
    for (size_t i = static_cast<size_t>(from * kAudioRate);
         i < static_cast<size_t>(to * kAudioRate); ++i)
      p = std::max(p, std::abs(c->data()[i]));
    return p / c->Peak();
  };
  // This window is the first tenth of the attack. A straight ramp would already be near 0.1 at its
  // end, so the 0.05 bound needs a curve that starts slowly.
  EXPECT_LT(peak_in(0.0, 0.02), 0.05f);  // attack starts from silence
  EXPECT_NEAR(peak_in(0.19, 0.21), 1.f, 0.02f);
  EXPECT_NEAR(peak_in(0.55, 0.75), 0.25f, 0.02f);  // sustain after the decay
  EXPECT_LT(peak_in(0.98, 1.0), 0.02f);            // release ends in silence
}

TEST(SynthesisTest, PartsStartAtTheirOffsets) {
  ClipRecipe r{"seq", {}};
  for (int i = 0; i < 3; ++i) {
    SoundPart p;
    p.frequency = 500.f + 100 * i;
    p.duration = 0.1f;
    p.start = 0.2f * i;
    r.parts.push_back(p);
  }
  AudioClipPtr c = AudioClip::Synthesize(r);
  // The length is the latest end, 0.4 + 0.1 s, and not the 0.3 s sum of the durations.
  EXPECT_NEAR(c->length(), 0.5f, 1e-4);
  auto silent = [&](double from, double to) {
    for (size_t i = static_cast<size_t>(from * kAudioRate);
         i < static_cast<size_t>(to * kAudioRate); ++i)
      if (std::abs(c->data()[i]) > 1e-6f) return false;
    return true;
  };
  EXPECT_FALSE(silent(0.0, 0.1));
  // The gap is checked 1 ms (44 samples) inside its edges, so rounding of the start times does not
  // matter.
  EXPECT_TRUE(silent(0.101, 0.199));
  EXPECT_FALSE(silent(0.2, 0.3));
  EXPECT_TRUE(silent(0.301, 0.399));
  EXPECT_FALSE(silent(0.4, 0.5));
}

TEST(SynthesisTest, IsDeterministicAndNoiseFollowsItsSeed) {
  for (const ClipRecipe& r : {clip_recipes::Whoosh(), clip_recipes::Click(), clip_recipes::Chime()})
    EXPECT_EQ(AudioClip::Synthesize(r)->data(), AudioClip::Synthesize(r)->data()) << r.name;
  ClipRecipe a = clip_recipes::Noise("n", true, 0.2f);
  ClipRecipe b = a;
  // The seed is the one difference between the recipes, so it alone must change the samples. The
  // vectors are compared exactly, without a tolerance.
  b.parts[0].seed = 99;
  EXPECT_EQ(AudioClip::Synthesize(a)->data(), AudioClip::Synthesize(a)->data());
  EXPECT_NE(AudioClip::Synthesize(a)->data(), AudioClip::Synthesize(b)->data());
}

TEST(SynthesisTest, BadPartsAreSkipped) {
  ClipRecipe r{"bad", {}};
  SoundPart p;
  p.duration = -1;
  r.parts.push_back(p);
  // NaN fails every ordered comparison, so a plain "duration <= 0" test would let it through.
  p.duration = std::nanf("");
  r.parts.push_back(p);
  AudioClipPtr c = AudioClip::Synthesize(r);
  EXPECT_EQ(c->samples(), 0);
  EXPECT_EQ(AudioClip::Synthesize(ClipRecipe{"empty", {}})->samples(), 0);
}

TEST(ClipTest, CreateConvertsToTheMixerRateAndKeepsChannels) {
  AudioClipPtr mono = audio_test::Sine("m", 441, 1.f, 0.5f, 22050);
  EXPECT_EQ(mono->frequency(), kAudioRate);
  EXPECT_EQ(mono->samples(), kAudioRate);
  EXPECT_NEAR(mono->length(), 1.f, 1e-4);
  EXPECT_NEAR(ZeroCrossings(mono->data(), 0, mono->data().size()), 882, 3);

  std::vector<float> lr;
  // 4800 frames at 48000 Hz last 0.1 s, which is 4410 frames at 44100 Hz. samples() counts frames,
  // while data() holds two values for each.
  for (int i = 0; i < 4800; ++i) {
    lr.push_back(0.5f);
    lr.push_back(-0.25f);
  }
  AudioClipPtr stereo = AudioClip::Create("s", 2, 48000, lr);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->samples(), 4410);
  // Index 100 is the left value of frame 50 and 101 its right. Constant levels survive resampling,
  // so swapped or blended channels would show.
  EXPECT_FLOAT_EQ(stereo->data()[100], 0.5f);
  EXPECT_FLOAT_EQ(stereo->data()[101], -0.25f);

  LogCapture log;
  EXPECT_EQ(AudioClip::Create("six", 6, 44100, std::vector<float>(60, 0.1f))->samples(), 0);
  EXPECT_TRUE(log.Contains("\"six\" has 6 channels", LogLevel::Error));
}

// The registry is reached through static calls and outlives a test, so it is cleared on both sides
// to keep one test's names out of the next.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioClips::Clear(); }
  void TearDown() override { AudioClips::Clear(); }
};

TEST_F(RegistryTest, BuiltInsAreMadeOnceAndShared) {
  EXPECT_TRUE(AudioClips::Has("pop"));
  AudioClipPtr a = AudioClips::Get("pop");
  // Compares pointers: the second lookup must return the same object, not an equal copy.
  EXPECT_EQ(a, AudioClips::Get("pop"));
  EXPECT_NE(a, AudioClips::Get("chime"));
}

TEST_F(RegistryTest, RegisteredClipsWinOverBuiltIns) {
  AudioClipPtr mine = AudioClips::Register(clip_recipes::Tone("pop", Waveform::Saw, 200, 0.1f));
  EXPECT_EQ(AudioClips::Get("pop"), mine);
  AudioClips::Register(audio_test::Flat("hum", 0.5f));
  EXPECT_TRUE(AudioClips::Has("hum"));
  EXPECT_NEAR(AudioClips::Get("hum")->length(), 0.5f, 1e-4);
}

TEST_F(RegistryTest, UnknownNameIsOneLoggedErrorAndASilentClip) {
  LogCapture log;
  EXPECT_FALSE(AudioClips::Has("trumpet"));
  AudioClipPtr c = AudioClips::Get("trumpet");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "trumpet");
  EXPECT_EQ(c->samples(), 0);
  EXPECT_FLOAT_EQ(c->length(), 0.f);
  EXPECT_TRUE(log.Contains("no clip named \"trumpet\"", LogLevel::Error));
  // Asking for the missing name again must not add a second error, or a sound requested each frame
  // would flood the log.
  AudioClips::Get("trumpet");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RegistryTest, MissingWavIsALoggedErrorNamingTheFileAndASilentClip) {
  AudioClips::SetContentRoot("/nonexistent-root");
  LogCapture log;
  AudioClipPtr c = AudioClips::Get("sounds/missing.wav");
  EXPECT_EQ(c->samples(), 0);
  EXPECT_TRUE(log.Contains("/nonexistent-root/sounds/missing.wav", LogLevel::Error));
  // A failed load still registers its silent clip under the given name, so the later Get("door")
  // finds that same object.
  AudioClipPtr d = AudioClips::LoadWav("door", "nope.wav");
  EXPECT_EQ(d->name(), "door");
  EXPECT_EQ(d->samples(), 0);
  EXPECT_EQ(AudioClips::Get("door"), d);
  EXPECT_TRUE(log.Contains("/nonexistent-root/nope.wav", LogLevel::Error));
  // Puts the real root back for later tests. The checks above are EXPECTs, which do not return
  // early, so a failed one still reaches this line.
  AudioClips::SetContentRoot(ContentRoot());
}

}  // namespace
}  // namespace engine
