#pragma once
// The audio mixer: one per engine (a Service). It keeps the voices of every
// audio source, mixes them into stereo float frames, and records what was
// played and stopped.
//
// Clocks: without an output device the voices advance on the frame hook by
// the unscaled frame time (the headless model). While a device is attached
// (see audio_device.h) they advance only as the device pulls samples through
// Mix(), so the mixer's position is the truth and the frame thread only
// reads it. Either way AudioSource::isPlaying and time come from the voices.
//
// Threads: AudioSource calls come from the frame thread; Mix() may run on
// the audio thread. Both take one short lock: Mix copies what it needs,
// renders unlocked, then writes the positions back.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, PlayDelayed, PlayOneShot, Pause, UnPause, Stop, End };
  Kind kind;
  std::string source;  // the source's object name
  std::string clip;    // empty when the source had no clip
  uint64_t frame = 0;
};

class AudioMixer : public Service {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxEvents = 4096;

  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;

  // Listener (see AudioListener).
  float listenerVolume() const { return listener_volume_.load(); }
  void SetListenerVolume(float volume);
  bool listenerPaused() const { return listener_paused_.load(); }
  void SetListenerPaused(bool paused) { listener_paused_.store(paused); }

  // Renders `frames` stereo frames (interleaved left, right) into `out` and
  // advances the voices by them. Callable from any thread (one at a time).
  // The output never exceeds 0 dBFS: a limiter holds the peak at -1 dBFS.
  void Mix(float* out, int frames);

  // The output device, attached by the device glue. `close` is called if the
  // mixer goes away while a device still pulls from it.
  void AttachDevice(std::function<void()> close);
  void DetachDevice();
  bool deviceAttached() const { return device_attached_.load(); }

  int activeVoiceCount() const;

  // Recording (frame thread): the latest events, oldest first, and counts
  // since the start (or ClearEvents).
  const std::deque<AudioEvent>& events() const { return events_; }
  int Count(AudioEvent::Kind kind, std::string_view clip = {}) const;
  // Play, PlayDelayed and PlayOneShot calls that started `clip`.
  int PlayCount(std::string_view clip) const;
  void ClearEvents();

 private:
  friend class AudioSource;
  using Params = AudioSourceParams;
  struct Channel {
    bool used = false;
    Params params;
    // Frame thread only.
    AudioSource* owner = nullptr;
    bool was_playing = false;
    bool destroy_when_idle = false;
  };
  struct Voice {
    uint64_t serial = 0;  // 0: free
    int channel = -1;
    bool main = false;    // the source's own clip (follows loop); else a one-shot
    bool fading = false;  // stopped: faded out by the next Mix, then freed
    AudioClipPtr clip;
    double position = 0;  // clip frames
    int64_t delay = 0;    // output frames before it starts
    float scale = 1;
    float last_gain = -1;  // gain at the end of the last rendered block; < 0: none yet
  };
  struct MixVoice {
    int index;
    uint64_t serial;
    AudioClipPtr clip;
    double position;
    int64_t delay;
    double step;
    float gain0, gain1;
    bool loop, fading, ended;
  };

  // AudioSource side (frame thread).
  int OpenChannel(AudioSource* owner);
  void CloseChannel(int channel);
  void SetParams(int channel, const Params& params);
  // Starts the channel's main voice (replacing the old one); false if no voice.
  bool StartMain(int channel, AudioClipPtr clip, double start_seconds, double delay_seconds);
  bool StartOneShot(int channel, AudioClipPtr clip, float scale);
  void StopChannel(int channel, bool main_only);
  bool ChannelPlaying(int channel) const;
  double MainTime(int channel) const;
  bool SeekMain(int channel, double seconds);
  void SetDestroyWhenIdle(int channel) { channels_[channel].destroy_when_idle = true; }
  void Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip,
              std::string_view clip_name = {});
  void MarkPlaying(int channel) { channels_[channel].was_playing = true; }
  void MarkStopped(int channel) { channels_[channel].was_playing = false; }

  int AllocateVoiceLocked(bool main);
  bool ChannelPlayingLocked(int channel) const;
  void FreeVoiceLocked(Voice& v);
  // The frame hook: advances the headless model and does the bookkeeping.
  void Update();
  void Advance(double seconds);

  Engine& engine_;
  int hook_ = 0;
  mutable std::mutex mutex_;  // voices and channel parameters
  std::mutex mix_mutex_;      // one Mix at a time
  std::vector<Channel> channels_;
  std::array<Voice, kMaxVoices> voices_;
  uint64_t next_serial_ = 1;
  std::atomic<float> listener_volume_{1.f};
  std::atomic<bool> listener_paused_{false};
  std::atomic<bool> device_attached_{false};
  std::function<void()> close_device_;
  bool warned_full_ = false;

  // Mix state (the thread that mixes).
  std::array<MixVoice, kMaxVoices> mix_;
  float limiter_gain_ = 1.f;

  // Recording.
  std::deque<AudioEvent> events_;
  static constexpr int kKinds = 7;
  std::array<int, kKinds> totals_{};
  std::map<std::string, std::array<int, kKinds>, std::less<>> counts_;
  struct Idle {
    AudioSource* source;
    bool ended, destroy;
  };
  std::vector<Idle> idle_;
  std::vector<uint8_t> sounding_;
};

}  // namespace engine
