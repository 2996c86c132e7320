// The WAV reader: encodings, malformed files, and loading from disk.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/tests/audio_test_util.h"
#include "engine/audio/wav_reader.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Appends the low 16 bits, low byte first, whatever the byte order of the host; the casts drop
// anything above.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so the four bytes come out little-endian: 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so `t` must hold at least four; that is
// why "fmt " carries a space.
void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A WAV file with the given format fields and raw sample bytes.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& pcm, bool extra_chunk = false) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // A placeholder for the RIFF size, patched below once the total length is known.
  Put32(b, 0);
  Tag(b, "WAVE");
  if (extra_chunk) {  // an odd-sized chunk the reader must skip, with its pad byte
    Tag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});
  }
  // Without the extra chunk this tag sits at byte 12, which puts the format at 20, channels at 22,
  // rate at 24, block size at 32, bits at 34 and the data tag at 36. The malformed cases patch
  // these offsets, so moving a field here breaks them.
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  Tag(b, "data");
  Put32(b, static_cast<uint32_t>(pcm.size()));
  b.insert(b.end(), pcm.begin(), pcm.end());
  // The RIFF size leaves out the first eight bytes: a 4-byte payload makes 48 bytes in all and a
  // size of 40.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

TEST(WavReaderTest, DecodesEachEncoding) {
  struct Case {
    const char* what;
    uint16_t format, channels, bits;
    std::vector<uint8_t> pcm;
    std::vector<float> expect;
  };
  float half = 0.5f;
  uint8_t f[4];
  std::memcpy(f, &half, 4);
  // 8-bit samples are unsigned around 128, so 255 gives 127/128 and 0 gives -1. The wider integers
  // are signed and little-endian: 0x4000 is 16384, and 16384/32768 = 0.5.
  const std::vector<Case> cases = {
      {"8-bit mono", 1, 1, 8, {128, 255, 0}, {0.f, 127 / 128.f, -1.f}},
      {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"24-bit mono", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"32-bit mono", 1, 1, 32, {0x00, 0x00, 0x00, 0x40}, {0.5f}},
      {"float mono", 3, 1, 32, {f[0], f[1], f[2], f[3]}, {0.5f}},
  };
  for (const Case& c : cases) {
    // The second pass puts an odd-sized chunk ahead of the format chunk; a reader that forgot its
    // pad byte would look for the next tag one byte early.
    for (bool extra : {false, true}) {
      WavData out;
      std::string error;
      auto bytes = MakeWav(c.format, c.channels, 22050, c.bits, c.pcm, extra);
      ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), out, error)) << c.what << ": " << error;
      EXPECT_EQ(out.channels, c.channels) << c.what;
      EXPECT_EQ(out.rate, 22050) << c.what;
      // Stops the test on a wrong count, since the loop indexes `out.samples` by the expected
      // size.
      ASSERT_EQ(out.samples.size(), c.expect.size()) << c.what;
      for (size_t i = 0; i < c.expect.size(); ++i)
        EXPECT_NEAR(out.samples[i], c.expect[i], 1e-6) << c.what << " [" << i << "]";
    }
  }
}

TEST(WavReaderTest, RejectsMalformedFilesWithAReason) {
  std::vector<uint8_t> good = MakeWav(1, 1, 44100, 16, {1, 2, 3, 4});
  // Returns a copy of the good file with some bytes overwritten in place. The length stays the
  // same, so the patch must fit inside the 48 bytes.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each case relies on the order of the reader's checks: three channels also contradict the block
  // size of 2, but the channel check comes first. Renaming the tag at 12 turns the format chunk
  // into an unknown one that is skipped, so the data chunk arrives first. The cut at 36 ends right
  // after the format chunk, the one at 12 right after "WAVE".
  const std::vector<Case> cases = {
      {"empty", {}, "too short"},
      {"not riff", with(0, {'R', 'I', 'F', 'X'}), "not a RIFF/WAVE"},
      {"three channels", with(22, {3, 0}), "channel count 3"},
      {"zero channels", with(22, {0, 0}), "channel count 0"},
      {"12 bits", with(34, {12, 0}), "unsupported encoding"},
      {"compressed", with(20, {2, 0}), "unsupported encoding"},
      {"rate zero", with(24, {0, 0, 0, 0}), "sample rate"},
      {"block size", with(32, {7, 0}), "block size"},
      {"fmt larger than file", with(16, {0xFF, 0xFF, 0xFF, 0x7F}), "bad format chunk"},
      {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
      {"data before fmt", with(12, {'f', 'm', 'x', ' '}), "before the format chunk"},
      {"no fmt", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
  };
  for (const Case& c : cases) {
    WavData out;
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes.data(), c.bytes.size(), out, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(out.samples.empty()) << c.what;
  }
}

TEST(WavReaderTest, TruncatedDataKeepsTheWholeFramesThatArePresent) {
  // A stereo 16-bit frame takes 4 bytes. Cutting 3 of the 8 leaves 5, so one whole frame, two
  // samples, survives although the header still claims 8 bytes.
  std::vector<uint8_t> b = MakeWav(1, 2, 44100, 16, {0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40});
  b.erase(b.end() - 3, b.end());  // the last frame is cut short
  WavData out;
  std::string error;
  ASSERT_TRUE(DecodeWav(b.data(), b.size(), out, error)) << error;
  EXPECT_EQ(out.samples.size(), 2u);
}

class WavFileTest : public ::testing::Test {
 protected:
  std::filesystem::path dir_;
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cg-audio-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so `tmpl` must be writable and is copied to
    // `dir_` only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a caller loads the path.
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
};

TEST_F(WavFileTest, RoundTripsThroughAFileAtAnotherRate) {
  AudioClipPtr tone = audio_test::Sine("tone", 441, 0.5f);
  std::string path = Write("tone.wav", EncodeWav16(*tone));
  AudioClipPtr back = AudioClip::LoadWav(path);
  EXPECT_EQ(back->name(), "tone");
  ASSERT_EQ(back->samples(), tone->samples());
  // One 16-bit step is 1/32768, so the tolerance allows about one step of rounding.
  for (size_t i = 0; i < tone->data().size(); ++i)
    ASSERT_NEAR(back->data()[i], tone->data()[i], 1.0 / 32000) << i;

  // 8-bit stereo at 11025 Hz comes in at the mixer rate, with its length kept.
  std::vector<uint8_t> pcm;
  // One second of sound with each channel held constant: (192 - 128)/128 = 0.5 and (64 - 128)/128
  // = -0.5. Resampling between equal values changes nothing, so exact levels can be checked at the
  // new rate.
  for (int i = 0; i < 11025; ++i) pcm.insert(pcm.end(), {192, 64});
  AudioClipPtr slow = AudioClip::LoadWav(Write("slow.wav", MakeWav(1, 2, 11025, 8, pcm)), "slow");
  EXPECT_EQ(slow->channels(), 2);
  EXPECT_EQ(slow->frequency(), kAudioRate);
  EXPECT_NEAR(slow->length(), 1.f, 1e-3);
  EXPECT_NEAR(slow->data()[1000], 0.5f, 1e-6);
  EXPECT_NEAR(slow->data()[1001], -0.5f, 1e-6);
}

TEST_F(WavFileTest, BadFilesAreLoggedErrorsAndSilentClips) {
  LogCapture log;
  std::string missing = (dir_ / "missing.wav").string();
  AudioClipPtr a = AudioClip::LoadWav(missing);
  EXPECT_EQ(a->name(), "missing");
  EXPECT_EQ(a->samples(), 0);
  EXPECT_TRUE(log.Contains("cannot open \"" + missing + "\"", LogLevel::Error));

  // Twelve bytes are just enough to pass the length check, so the load fails on the tag instead.
  std::string junk =
      Write("junk.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
  AudioClipPtr b = AudioClip::LoadWav(junk);
  EXPECT_EQ(b->samples(), 0);
  EXPECT_TRUE(log.Contains("\"" + junk + "\" is not a usable WAV file: not a RIFF/WAVE file",
                           LogLevel::Error));
  // One error for each bad file, with no second report from a deeper layer.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
