// Mixer and clip costs: one audio block with N voices, a frame with N
// sources playing, synthesising a clip, and decoding a WAV file.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

AudioClipPtr LongTone() {
  return AudioClip::Synthesize(clip_recipes::Tone("tone", Waveform::Triangle, 330, 2.f));
}

void StartSources(Engine& e, int n, float pitch) {
  Scene& scene = e.CreateScene("Bench");
  AudioClipPtr clip = LongTone();
  for (int i = 0; i < n; ++i) {
    AudioSource& s = scene.Create("S").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetLoop(true);
    s.SetPitch(pitch);
    s.SetVolume(0.1f);
    s.Play();
  }
}

// One 512-frame device block (11.6 ms of sound) with N voices.
void BM_Mix512(benchmark::State& state) {
  Engine e;
  StartSources(e, static_cast<int>(state.range(0)), state.range(1) ? 1.2f : 1.f);
  AudioMixer& mixer = e.GetService<AudioMixer>();
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_Mix512)->ArgsProduct({{1, 16, 64}, {0, 1}})->ArgNames({"voices", "resample"});

// A whole engine frame whose only work is the audio model with N sources.
void BM_FrameWithSources(benchmark::State& state) {
  Engine e;
  StartSources(e, static_cast<int>(state.range(0)), 1.f);
  for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithSources)->Arg(0)->Arg(16)->Arg(64);

void BM_SynthesizeChime(benchmark::State& state) {
  ClipRecipe r = clip_recipes::Chime();
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::Synthesize(r));
}
BENCHMARK(BM_SynthesizeChime);

void BM_SynthesizeWhoosh(benchmark::State& state) {
  ClipRecipe r = clip_recipes::Whoosh();
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::Synthesize(r));
}
BENCHMARK(BM_SynthesizeWhoosh);

// Decoding one second of 16-bit stereo.
void BM_DecodeWav(benchmark::State& state) {
  std::vector<float> lr(2 * kAudioRate);
  for (size_t i = 0; i < lr.size(); ++i) lr[i] = 0.5f * std::sin(i * 0.01f);
  std::vector<uint8_t> bytes = EncodeWav16(AudioClip(std::string("s"), 2, kAudioRate, lr));
  for (auto _ : state) {
    WavData out;
    std::string error;
    benchmark::DoNotOptimize(DecodeWav(bytes.data(), bytes.size(), out, error));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeWav);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
