/*
 * Clips come from raw samples, WAV files or recipes, and the factories store them as floats at
 * kAudioRate. Create cleans and resamples input, while Synthesize adds up the rendered parts and
 * scales the sum to the recipe's peak. Input that cannot be used is logged and gives a silent
 * clip, so callers still get a valid pointer. AudioClips caches clips by name in one registry
 * whose mutex guards both the map and the content root.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "engine/assets/file.h"
#include "engine/assets/paths.h"
#include "engine/audio/wav_reader.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace engine {
namespace {

// Sound files of a phone game are far below this; a larger one is not read.
constexpr size_t kMaxWavBytes = 256 << 20;

constexpr double kPi = 3.14159265358979323846;

// Linear-interpolation resampling of interleaved frames.
std::vector<float> Resample(const std::vector<float>& in, int channels, int from, int to) {
  int64_t frames = static_cast<int64_t>(in.size()) / channels;
  // Returned unchanged, including a possible incomplete last frame, which the AudioClip
  // constructor cuts off.
  if (from == to || frames == 0) return in;
  // Three frames going from 22050 to 44100 Hz give six, with a step of 0.5. Output frame 3 reads
  // position 1.5, halfway between input frames 1 and 2.
  int64_t out_frames = static_cast<int64_t>(std::llround(static_cast<double>(frames) * to / from));
  std::vector<float> out(static_cast<size_t>(out_frames) * channels);
  double step = static_cast<double>(from) / to;
  for (int64_t i = 0; i < out_frames; ++i) {
    double src = i * step;
    // Both indices stop at the last frame. Positions past it, such as 2.5 with three frames,
    // repeat that frame instead of reading beyond the input.
    int64_t a = std::min<int64_t>(static_cast<int64_t>(src), frames - 1);
    int64_t b = std::min<int64_t>(a + 1, frames - 1);
    float frac = static_cast<float>(src - a);
    for (int c = 0; c < channels; ++c) {
      float s0 = in[a * channels + c], s1 = in[b * channels + c];
      out[i * channels + c] = s0 + (s1 - s0) * frac;
    }
  }
  return out;
}

// Band-limited step correction for the square and saw waves.
double PolyBlep(double t, double dt) {
  // `t` is the phase in 0..1 and `dt` the phase step per sample. The result runs from -1 to 0 in
  // the step after a wrap and from 0 to 1 in the step before it, and is zero elsewhere. A square
  // wave at phase 0 thus becomes 1 - 1 = 0, the middle of its jump. Without a positive step there
  // is no edge to smooth and the divisions below would fail.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

double SmoothRamp(double x) {  // 0..1 -> 0..1, flat at both ends
  double s = std::sin(kPi * 0.5 * std::clamp(x, 0.0, 1.0));
  return s * s;
}

double EnvelopeAt(const Envelope& e, double t, double duration) {
  double attack = std::max(0.0, static_cast<double>(e.attack));
  double release = std::max(0.0, static_cast<double>(e.release));
  // When attack and release do not fit, both shrink by the same factor. With 0.02 and 0.04 in a
  // part of 0.03 seconds, k is 0.5 and they become 0.01 and 0.02. The decay time is left as it is.
  if (attack + release > duration && attack + release > 0) {
    double k = duration / (attack + release);
    attack *= k;
    release *= k;
  }
  double g = attack > 0 && t < attack ? SmoothRamp(t / attack) : 1.0;
  double sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
  double level = 1.0;
  if (e.decay > 0 && t > attack) {
    double u = (t - attack) / e.decay;
    // The fall is quadratic: with sustain 0.2, halfway through the decay the level is 0.2 + 0.8 *
    // 0.25 = 0.4. The test for u >= 1 matters because the parabola would climb again after its
    // lowest point.
    level = u >= 1 ? sustain : sustain + (1 - sustain) * (1 - u) * (1 - u);
  }
  double left = duration - t;
  // The release multiplies the level rather than replacing it, so it fades from wherever the decay
  // has got to, even if the decay is unfinished.
  if (release > 0 && left < release) g *= SmoothRamp(left / release);
  return g * level;
}

void RenderPart(const SoundPart& p, std::vector<float>& out) {
  // Written as negated comparisons so that NaN is rejected along with bad values. Synthesize skips
  // the same parts when it measures the clip.
  if (!(p.duration > 0) || !(p.start >= 0)) return;
  int64_t first = std::llround(static_cast<double>(p.start) * kAudioRate);
  int64_t len = std::llround(static_cast<double>(p.duration) * kAudioRate);
  double f0 = std::max(0.f, p.frequency);
  double f1 = p.endFrequency > 0 ? p.endFrequency : f0;
  bool noise = p.wave == Waveform::WhiteNoise || p.wave == Waveform::PinkNoise;
  RandomSource rng(p.seed);
  double phase = 0;
  double pink[3] = {0, 0, 0};
  double low = 0, band = 0;  // band-pass state
  const double damping = 0.7;
  // The bound on out.size() cuts parts that run past the length cap in Synthesize, and absorbs a
  // one-sample difference between its rounding and the rounding here.
  for (int64_t i = 0; i < len && first + i < static_cast<int64_t>(out.size()); ++i) {
    double u = len > 1 ? static_cast<double>(i) / (len - 1) : 0.0;
    // Sweeps between two positive frequencies move by equal ratios, so 300 to 1200 Hz passes 600
    // at the midpoint, not 750. A start of zero has no ratio and falls back to a straight line.
    double f = f0 == f1 ? f0 : (f0 > 0 && f1 > 0) ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
    double dt = f / kAudioRate;
    double v = 0;
    switch (p.wave) {
      case Waveform::Sine:
        v = std::sin(2 * kPi * phase);
        break;
      case Waveform::Square:
        v = phase < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The square also drops at phase 0.5. Shifting the phase by half moves that edge to the
        // wrap point PolyBlep expects, and the sign is reversed because this edge falls.
        v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      case Waveform::Triangle:
        v = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Waveform::Saw:
        v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Waveform::WhiteNoise:
        v = rng.Value() * 2.0 - 1.0;
        break;
      case Waveform::PinkNoise: {
        double w = rng.Value() * 2.0 - 1.0;
        // Three leaky sums of the same white noise, each with a different memory, lift the low
        // frequencies. Their state must carry over from sample to sample.
        pink[0] = 0.99765 * pink[0] + w * 0.0990460;
        pink[1] = 0.96300 * pink[1] + w * 0.2965164;
        pink[2] = 0.57000 * pink[2] + w * 1.0526913;
        v = (pink[0] + pink[1] + pink[2] + w * 0.1848) * 0.25;
        break;
      }
    }
    if (noise && f > 0) {
      // The upper limit of a sixth of the rate holds k at no more than 2 * sin(pi / 6) = 1, which
      // keeps the feedback below stable.
      double fc = std::clamp(f, 20.0, kAudioRate / 6.0);
      double k = 2.0 * std::sin(kPi * fc / kAudioRate);
      // The order matters: `low` uses the previous `band`, `high` uses the new `low`, and `band`
      // then takes in the new `high`.
      low += k * band;
      double high = v - low - damping * band;
      band += k * high;
      v = band;
    }
    // The phase is accumulated instead of computed from time, so a changing frequency bends the
    // wave without jumps. Taking off the floor keeps it in 0..1, as the wave shapes and PolyBlep
    // require, even for steps above 1.
    phase += dt;
    phase -= std::floor(phase);
    double t = static_cast<double>(i) / kAudioRate;
    // Added, not assigned, so overlapping parts mix.
    out[first + i] += static_cast<float>(v * EnvelopeAt(p.envelope, t, p.duration) * p.gain);
  }
}

Envelope Env(float attack, float decay, float sustain, float release) {
  return Envelope{attack, decay, sustain, release};
}

SoundPart Part(Waveform wave, float from, float to, float duration, float start, float gain,
               Envelope env, uint64_t seed = 1) {
  SoundPart p;
  p.wave = wave;
  p.frequency = from;
  p.endFrequency = to;
  p.duration = duration;
  p.start = start;
  p.gain = gain;
  p.envelope = env;
  p.seed = seed;
  return p;
}

// The registry.
struct Registry {
  std::mutex mutex;
  // std::less<> lets Get and Has look up a string_view without building a string.
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::string root = ContentRoot();
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}

using RecipeFn = ClipRecipe (*)();
const std::vector<std::pair<const char*, RecipeFn>>& BuiltIns() {
  // Get, Has and BuiltInNames all read this list, so a new built-in must be entered here to be
  // found. It holds functions, so a recipe is built only when asked for.
  static const std::vector<std::pair<const char*, RecipeFn>> list = {
      {"pop", clip_recipes::Pop},       {"click", clip_recipes::Click},
      {"tap", clip_recipes::Tap},       {"tick", clip_recipes::Tick},
      {"chime", clip_recipes::Chime},   {"whoosh", clip_recipes::Whoosh},
      {"coin", clip_recipes::Coin},     {"win", clip_recipes::Win},
      {"lose", clip_recipes::Lose},     {"buzz", clip_recipes::Buzz},
      {"bubble", clip_recipes::Bubble},
  };
  return list;
}

bool EndsWithWav(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  // Letter case is ignored, so "Hit.WAV" matches. The unsigned char parameter matters because
  // std::tolower is undefined for negative values other than EOF.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".wav";
}

// Low byte first, as WAV requires: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// Bad channel counts become mono and bad rates become kAudioRate, but the samples are not
// converted. Create is the way in for data at another rate.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : kAudioRate),
      data_(std::move(data)) {
  // Drops an incomplete last frame, so five stereo values become four, or two frames. The frame
  // count has to be taken after this.
  data_.resize(data_.size() - data_.size() % channels_);
  samples_ = static_cast<int64_t>(data_.size()) / channels_;
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : data_) peak = std::max(peak, std::abs(s));
  return peak;
}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency,
                               std::vector<float> data) {
  if (channels != 1 && channels != 2) {
    Log::Errorf("AudioClip: \"", name, "\" has ", channels, " channels (mono or stereo only)");
    return Silent(std::move(name));
  }
  if (frequency <= 0) {
    Log::Errorf("AudioClip: \"", name, "\" has a bad sample rate ", frequency);
    return Silent(std::move(name));
  }
  // Done before resampling, since interpolation would spread a NaN or infinity into neighbouring
  // samples.
  for (float& s : data)
    if (!std::isfinite(s)) s = 0;
  data = Resample(data, channels, frequency, kAudioRate);
  return std::make_shared<AudioClip>(std::move(name), channels, kAudioRate, std::move(data));
}

AudioClipPtr AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), 1, kAudioRate, std::vector<float>{});
}

AudioClipPtr AudioClip::Synthesize(const ClipRecipe& recipe) {
  double total = 0;
  // The clip lasts until the latest end of a part, not the sum of durations, because parts may
  // overlap.
  for (const SoundPart& p : recipe.parts)
    if (p.duration > 0 && p.start >= 0) total = std::max(total, double{p.start} + p.duration);
  total = std::min(total, 60.0);  // a recipe is a short effect, never an hour of samples
  std::vector<float> data(static_cast<size_t>(std::ceil(total * kAudioRate)), 0.f);
  for (const SoundPart& p : recipe.parts) RenderPart(p, data);
  float peak = 0;
  for (float s : data) peak = std::max(peak, std::abs(s));
  // A recipe that renders to silence is left alone, which avoids dividing by zero. Otherwise a
  // summed peak of 1.6 with a target of 0.5 scales every sample by 0.3125, so the balance between
  // parts is kept.
  if (peak > 0) {
    float target = std::clamp(recipe.peak, 0.f, 0.99f);
    float k = target / peak;
    for (float& s : data) s *= k;
  }
  return std::make_shared<AudioClip>(recipe.name, 1, kAudioRate, std::move(data));
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string name) {
  // Without a name the clip takes the file name minus folder and extension: "sfx/hit.wav" gives
  // "hit".
  if (name.empty()) name = std::filesystem::path(path).stem().string();
  // Read quietly because the branches below log their own messages, which also say that a silent
  // clip is used.
  FileText file = ReadFile(path, kMaxWavBytes, OnFileError::Quiet);
  if (file.error == FileError::TooLarge) {
    Log::Errorf("AudioClip: \"", path, "\" is larger than the limit of ", kMaxWavBytes,
                " bytes; using a silent clip");
    return Silent(std::move(name));
  }
  if (!file) {
    Log::Errorf("AudioClip: cannot open \"", path, "\"; using a silent clip");
    return Silent(std::move(name));
  }
  WavData wav;
  std::string error;
  if (!DecodeWav(reinterpret_cast<const uint8_t*>(file.text.data()), file.text.size(), wav,
                 error)) {
    Log::Errorf("AudioClip: \"", path, "\" is not a usable WAV file: ", error,
                "; using a silent clip");
    return Silent(std::move(name));
  }
  return Create(std::move(name), wav.channels, wav.rate, std::move(wav.samples));
}

namespace clip_recipes {

ClipRecipe Tone(std::string name, Waveform wave, float frequency, float duration) {
  // An end frequency of 0 holds the pitch steady. The release is at most a third of the duration,
  // so a tone of 0.06 seconds fades over 0.02.
  return {
      std::move(name),
      {Part(wave, frequency, 0, duration, 0, 1, Env(0.01f, 0, 1, std::min(0.05f, duration / 3)))}};
}
ClipRecipe Sweep(std::string name, Waveform wave, float from, float to, float duration) {
  return {std::move(name),
          {Part(wave, from, to, duration, 0, 1, Env(0.01f, 0, 1, std::min(0.05f, duration / 3)))}};
}
ClipRecipe Noise(std::string name, bool pink, float duration) {
  // Frequencies of 0 switch off the band-pass filter in RenderPart.
  return {std::move(name),
          {Part(pink ? Waveform::PinkNoise : Waveform::WhiteNoise, 0, 0, duration, 0, 1,
                Env(0.02f, 0, 1, std::min(0.08f, duration / 3)))}};
}
ClipRecipe Pop() {
  return {"pop", {Part(Waveform::Sine, 380, 1100, 0.09f, 0, 1, Env(0.002f, 0.08f, 0, 0.01f))}};
}
ClipRecipe Click() {
  return {"click",
          {Part(Waveform::Triangle, 1800, 0, 0.02f, 0, 1, Env(0.001f, 0.018f, 0, 0.002f)),
           Part(Waveform::WhiteNoise, 4000, 0, 0.012f, 0, 0.5f, Env(0.001f, 0.01f, 0, 0.002f), 7)}};
}
ClipRecipe Tap() {
  return {"tap", {Part(Waveform::Sine, 900, 700, 0.04f, 0, 1, Env(0.002f, 0.035f, 0, 0.004f))}};
}
ClipRecipe Tick() {
  return {"tick", {Part(Waveform::Sine, 2600, 0, 0.012f, 0, 1, Env(0.0008f, 0.011f, 0, 0.001f))}};
}
ClipRecipe Chime() {
  ClipRecipe r{"chime", {}};
  const float notes[3] = {1046.5f, 1318.5f, 1568.0f};
  for (int i = 0; i < 3; ++i) {
    // Notes begin 0.07 seconds apart and ring for 0.7, so they overlap and the clip lasts 0.84
    // seconds. Each has a quieter, shorter overtone at 2.76 times its pitch; not being a whole
    // multiple, it sounds bell-like.
    float start = 0.07f * i;
    r.parts.push_back(
        Part(Waveform::Sine, notes[i], 0, 0.7f, start, 1, Env(0.004f, 0.6f, 0, 0.06f)));
    r.parts.push_back(Part(Waveform::Sine, notes[i] * 2.76f, 0, 0.3f, start, 0.15f,
                           Env(0.004f, 0.25f, 0, 0.04f)));
  }
  return r;
}
ClipRecipe Whoosh() {
  // Attack and release take 0.35 of the 0.4 seconds, leaving only 0.05 at full level while the
  // filter centre rises.
  return {"whoosh", {Part(Waveform::PinkNoise, 300, 2400, 0.4f, 0, 1, Env(0.15f, 0, 1, 0.2f), 11)}};
}
ClipRecipe Coin() {
  return {"coin",
          {Part(Waveform::Square, 987.8f, 0, 0.07f, 0, 0.6f, Env(0.002f, 0, 1, 0.01f)),
           Part(Waveform::Square, 1318.5f, 0, 0.3f, 0.07f, 0.6f, Env(0.002f, 0.25f, 0, 0.04f))}};
}
ClipRecipe Win() {
  ClipRecipe r{"win", {}};
  const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 4; ++i) {
    // Notes start every 0.09 seconds but last 0.18, so each runs into the next. The last is held
    // for 0.5 and ends the clip at 0.77 seconds.
    float duration = i == 3 ? 0.5f : 0.18f;
    r.parts.push_back(Part(Waveform::Triangle, notes[i], 0, duration, 0.09f * i, 1,
                           Env(0.006f, duration * 0.8f, 0.3f, 0.06f)));
  }
  return r;
}
ClipRecipe Lose() {
  // Three falling glides, separated by gaps of 0.02 seconds.
  return {"lose",
          {Part(Waveform::Triangle, 392, 370, 0.2f, 0, 1, Env(0.01f, 0, 1, 0.04f)),
           Part(Waveform::Triangle, 349, 330, 0.2f, 0.22f, 1, Env(0.01f, 0, 1, 0.04f)),
           Part(Waveform::Triangle, 294, 262, 0.5f, 0.44f, 1, Env(0.01f, 0.4f, 0.2f, 0.1f))}};
}
ClipRecipe Buzz() {
  // The two pitches lie 6 Hz apart and beat against each other, which gives the roughness.
  return {"buzz",
          {Part(Waveform::Saw, 110, 0, 0.25f, 0, 1, Env(0.01f, 0, 1, 0.05f)),
           Part(Waveform::Square, 116, 0, 0.25f, 0, 0.5f, Env(0.01f, 0, 1, 0.05f))}};
}
ClipRecipe Bubble() {
  return {"bubble", {Part(Waveform::Sine, 300, 900, 0.12f, 0, 1, Env(0.005f, 0.1f, 0.1f, 0.02f))}};
}
std::vector<std::string> BuiltInNames() {
  std::vector<std::string> names;
  for (auto& [name, fn] : BuiltIns()) names.emplace_back(name);
  return names;
}

}  // namespace clip_recipes

AudioClipPtr AudioClips::Get(std::string_view name) {
  Registry& r = TheRegistry();
  // Held through synthesis and file reading, so two threads asking for one name share a single
  // clip, while other callers wait. The mutex is not recursive, so nothing below may call the
  // other AudioClips methods; that is why r.root is read directly.
  std::lock_guard lock(r.mutex);
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
  AudioClipPtr clip;
  for (auto& [builtin, fn] : BuiltIns())
    if (name == builtin) clip = AudioClip::Synthesize(fn());
  if (!clip && EndsWithWav(name)) {
    std::filesystem::path path(name);
    if (path.is_relative()) path = std::filesystem::path(r.root) / path;
    clip = AudioClip::LoadWav(path.string(), std::string(name));
  }
  if (!clip) {
    Log::Errorf("AudioClips: no clip named \"", name, "\"; using a silent clip");
    clip = AudioClip::Silent(std::string(name));
  }
  r.clips.emplace(std::string(name), clip);
  return clip;
}

// Answers without rendering or reading anything, so a ".wav" name is found only once it is in the
// registry.
bool AudioClips::Has(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (r.clips.count(name)) return true;
  for (auto& [builtin, fn] : BuiltIns())
    if (name == builtin) return true;
  return false;
}

void AudioClips::Register(AudioClipPtr clip) {
  if (!clip) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Replaces an earlier clip of that name. Holders of the old one keep it alive through their own
  // pointers.
  r.clips[clip->name()] = std::move(clip);
}

AudioClipPtr AudioClips::Register(const ClipRecipe& recipe) {
  AudioClipPtr clip = AudioClip::Synthesize(recipe);
  Register(clip);
  return clip;
}

AudioClipPtr AudioClips::LoadWav(std::string name, const std::string& path) {
  std::filesystem::path p(path);
  // contentRoot() takes and releases the lock by itself, so the file is read unlocked and Register
  // can lock again afterwards.
  if (p.is_relative()) p = std::filesystem::path(contentRoot()) / p;
  AudioClipPtr clip = AudioClip::LoadWav(p.string(), std::move(name));
  Register(clip);
  return clip;
}

// Clips already cached under relative paths stay as they are; only later loads use the new root.
void AudioClips::SetContentRoot(std::string root) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.root = std::move(root);
}

// Returns a copy, because a reference would be read outside the lock.
std::string AudioClips::contentRoot() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.root;
}

void AudioClips::Clear() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.clips.clear();
}

std::vector<uint8_t> EncodeWav16(const AudioClip& clip) {
  std::vector<uint8_t> b;
  uint32_t data_bytes = static_cast<uint32_t>(clip.data().size() * 2);
  b.reserve(44 + data_bytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // samples.
  Put32(b, 36 + data_bytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(clip.channels()));
  Put32(b, static_cast<uint32_t>(clip.frequency()));
  // Bytes per second: 44100 for a mono clip at the mixer rate times 2 gives 88200.
  Put32(b, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
  Put16(b, static_cast<uint32_t>(clip.channels() * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, data_bytes);
  for (float s : clip.data()) {
    // Clamping comes first, since louder samples would wrap around in 16 bits. Scaling by 32767
    // maps 1 and -1 to 32767 and -32767, so -32768 does not occur.
    int v = static_cast<int>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  return b;
}

}  // namespace engine
