#pragma once
// Audio clips: float samples at the mixer rate, from a WAV file or from a
// synthesis recipe (tones, sweeps and noise shaped by an envelope), and a
// process-wide registry of named clips that scene recipes refer to.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Every clip is stored at this rate; the mixer outputs at it too.
inline constexpr int kAudioRate = 44100;

// The level synthesised clips are normalised to: -6 dBFS.
inline constexpr float kSynthPeak = 0.5011872f;

enum class Waveform { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise };

// Attack, decay to the sustain level, and a release at the end of the part.
// Times in seconds; curves are smooth so a part starts and ends at silence.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.f;    // 0: no decay, the level stays at 1
  float sustain = 1.f;  // level after the decay (0..1)
  float release = 0.02f;
};

// One voice of a recipe: a tone (a sweep when endFrequency differs) or noise.
// For noise, `frequency`/`endFrequency` is the centre of a band-pass filter
// (0: unfiltered).
struct SoundPart {
  Waveform wave = Waveform::Sine;
  float frequency = 440.f;
  float endFrequency = 0.f;  // <= 0: the same as frequency
  float duration = 0.2f;     // seconds
  float start = 0.f;         // offset within the clip, seconds (for sequences)
  float gain = 1.f;          // relative to the other parts
  Envelope envelope;
  uint64_t seed = 1;  // noise
};

struct ClipRecipe {
  std::string name;
  std::vector<SoundPart> parts;
  float peak = kSynthPeak;  // the summed parts are scaled to this peak
};

class AudioClip {
 public:
  // Interleaved samples (channels 1 or 2) at `frequency` Hz.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  int64_t samples() const { return samples_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
  const std::vector<float>& data() const { return data_; }
  // Largest absolute sample value.
  float Peak() const;

  // A clip from raw data; samples are converted to the mixer rate.
  static AudioClipPtr Create(std::string name, int channels, int frequency,
                             std::vector<float> data);
  // A clip with no samples (what a missing file or name gives).
  static AudioClipPtr Silent(std::string name);
  // Renders a recipe; deterministic (noise is seeded per part).
  static AudioClipPtr Synthesize(const ClipRecipe& recipe);
  // Reads a PCM WAV file (8/16/24/32-bit integer or 32-bit float, mono or
  // stereo). A missing or malformed file is a logged error naming the file
  // and the reason, and gives a silent clip.
  static AudioClipPtr LoadWav(const std::string& path, std::string name = {});

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int64_t samples_;
  std::vector<float> data_;
};

// Ready-made recipes in the app's sound style (soft attack and release).
namespace clip_recipes {
// One voice: `wave` gliding from `from` to `to` Hz over `duration` seconds,
// starting `start` seconds into the clip.
SoundPart Part(Waveform wave, float from, float to, float duration, float start, float gain,
               Envelope env, uint64_t seed = 1);
ClipRecipe Tone(std::string name, Waveform wave, float frequency, float duration);
ClipRecipe Sweep(std::string name, Waveform wave, float from, float to, float duration);
ClipRecipe Noise(std::string name, bool pink, float duration);
ClipRecipe Pop();
ClipRecipe Click();
ClipRecipe Tap();
ClipRecipe Tick();
ClipRecipe Chime();
ClipRecipe Whoosh();
ClipRecipe Coin();
ClipRecipe Win();
ClipRecipe Lose();
ClipRecipe Buzz();
ClipRecipe Bubble();
// The names of the built-in recipes ("pop", "click", ...).
std::vector<std::string> BuiltInNames();
}  // namespace clip_recipes

// Named clips for the whole process. Get(name) returns, in this order: a
// clip registered under that name, a built-in recipe ("pop", "click", "tap",
// "tick", "chime", "whoosh", "coin", "win", "lose", "buzz", "bubble"), or,
// for a name ending in ".wav", the file at that path (relative paths are
// read under the content root). Anything else is a logged error and a silent
// clip, remembered so the error is logged once. Thread-safe.
class AudioClips {
 public:
  static AudioClipPtr Get(std::string_view name);
  static bool Has(std::string_view name);
  static void Register(AudioClipPtr clip);
  static AudioClipPtr Register(const ClipRecipe& recipe);
  // Loads a WAV file and registers it under `name`.
  static AudioClipPtr LoadWav(std::string name, const std::string& path);
  // The folder relative WAV paths are read under (the source root by default).
  static void SetContentRoot(std::string root);
  static std::string contentRoot();
  // Drops every registered and cached clip (tests).
  static void Clear();
};

// 16-bit PCM WAV bytes of a clip (tools and tests).
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);

}  // namespace engine
