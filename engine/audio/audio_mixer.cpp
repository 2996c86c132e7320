/*
 * Plays clips through a fixed table of voice slots that each point to a channel, which holds one
 * source's settings. The start and stop methods fill and release slots on the frame thread. After
 * that the voices are moved by Mix while a device is attached and by Advance otherwise, with
 * device_attached_ as the switch. Update runs on the frame hook, compares what sounds on a channel
 * with what sounded before, and records ends and destroys finished temporary objects. Methods
 * ending in Locked expect mutex_ to be held already, and Mix takes mix_mutex_ before mutex_, so
 * nothing may take them the other way round.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kRampFrames = 256;          // gain changes and stop fades, ~6 ms
constexpr float kLimit = 0.8912509f;      // -1 dBFS
constexpr double kLimiterRelease = 0.08;  // seconds for the gain to recover
constexpr float kMaxPitch = 3.f;
constexpr double kFixedOne = 4294967296.0;  // 2^32
constexpr float kFracScale = 1.f / 4294967296.f;

// NaN gives 0, because the first comparison is then false.
float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {
  channels_.reserve(32);
  hook_ = engine_.AddHook(
      Phase::Animators, [this] { Update(); }, 100);
}

// The hook goes first because its lambda captures this. The close function is moved to a local
// before it is called: closing the device comes back through DetachDevice, which clears
// close_device_, and a std::function must not be destroyed while it runs.
AudioMixer::~AudioMixer() {
  engine_.RemoveHook(hook_);
  if (device_attached_.load()) {
    std::function<void()> close = std::move(close_device_);
    if (close) close();
  }
  device_attached_.store(false);
}

// NaN leaves the previous volume in place; other values are clamped to 0..1.
void AudioMixer::SetListenerVolume(float volume) {
  if (std::isnan(volume)) return;
  listener_volume_.store(Clamp01(volume));
}

void AudioMixer::AttachDevice(std::function<void()> close) {
  close_device_ = std::move(close);
  device_attached_.store(true);
}

// From here the next Update advances the voices by frame time again, from the positions the last
// Mix wrote back.
void AudioMixer::DetachDevice() {
  device_attached_.store(false);
  close_device_ = nullptr;
}

// Counts paused voices and those still waiting on their delay, but not stopped ones that are
// fading out.
int AudioMixer::activeVoiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_)
    if (v.serial != 0 && !v.fading) ++n;
  return n;
}

// ---- channels and voices (frame thread) ----

int AudioMixer::OpenChannel(AudioSource* owner) {
  std::lock_guard lock(mutex_);
  int index = -1;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i].used) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) {
    index = static_cast<int>(channels_.size());
    channels_.emplace_back();
  }
  Channel& c = channels_[index];
  c = Channel{};
  c.used = true;
  c.owner = owner;
  return index;
}

void AudioMixer::CloseChannel(int channel) {
  // Must come before the lock below: StopChannel takes mutex_ itself, and a std::mutex cannot be
  // locked twice by one thread.
  StopChannel(channel, false);
  std::lock_guard lock(mutex_);
  channels_[channel] = Channel{};
}

void AudioMixer::SetParams(int channel, const Params& params) {
  std::lock_guard lock(mutex_);
  channels_[channel].params = params;
}

// Serial 0 marks the slot free and also tells a Mix that is rendering this voice to drop its
// result. Position, delay and gain stay stale, so whoever takes the slot must set them all.
void AudioMixer::FreeVoiceLocked(Voice& v) {
  v.serial = 0;
  v.channel = -1;
  v.clip.reset();
  v.fading = false;
  v.main = false;
}

int AudioMixer::AllocateVoiceLocked(bool main) {
  for (int i = 0; i < kMaxVoices; ++i)
    if (voices_[i].serial == 0) return i;
  // Full: take a fading voice, else the one-shot furthest along, else (for a
  // clip) the main voice furthest along.
  int best = -1;
  // Positions are never negative, so the first candidate of a pass beats -1 even when it has not
  // moved yet.
  double best_pos = -1;
  for (int pass = 0; pass < 3 && best < 0; ++pass) {
    // A one-shot may not push out a main voice; with 64 main voices playing it is dropped instead.
    if (pass == 2 && !main) break;
    for (int i = 0; i < kMaxVoices; ++i) {
      const Voice& v = voices_[i];
      bool candidate = pass == 0 ? v.fading : (pass == 1 ? !v.fading && !v.main : v.main);
      if (candidate && v.position > best_pos) {
        best = i;
        best_pos = v.position;
      }
    }
  }
  if (best < 0) {
    if (!warned_full_) Log::Warningf("AudioMixer: all ", kMaxVoices, " voices busy; sound dropped");
    warned_full_ = true;
    return -1;
  }
  if (!warned_full_)
    Log::Warningf("AudioMixer: all ", kMaxVoices, " voices busy; the oldest sound was cut");
  warned_full_ = true;
  FreeVoiceLocked(voices_[best]);
  return best;
}

void AudioMixer::StopChannel(int channel, bool main_only) {
  std::lock_guard lock(mutex_);
  // Without a device no Mix is expected to render the fade, so the voice is freed at once.
  bool fade = device_attached_.load();
  for (Voice& v : voices_) {
    if (v.serial == 0 || v.fading || v.channel != channel) continue;
    if (main_only && !v.main) continue;
    if (fade) {
      // The device fades it out over its next block so the cut does not click.
      v.fading = true;
      v.main = false;
      // Leaving the channel lets it be restarted, closed or reused while the fade is still to be
      // rendered. Code that indexes channels_ by voice must therefore skip fading voices first.
      v.channel = -1;
    } else {
      FreeVoiceLocked(v);
    }
  }
}

bool AudioMixer::StartMain(int channel, AudioClipPtr clip, double start_seconds,
                           double delay_seconds) {
  // Runs before the clip is checked, so a null or empty clip still stops the old one. It also has
  // to stay outside the lock.
  StopChannel(channel, true);
  if (!clip || clip->samples() == 0) return false;
  std::lock_guard lock(mutex_);
  int i = AllocateVoiceLocked(true);
  if (i < 0) return false;
  Voice& v = voices_[i];
  v.serial = next_serial_++;
  v.channel = channel;
  v.main = true;
  v.fading = false;
  double pos = std::max(0.0, start_seconds) * clip->frequency();
  // A start at or past the end begins at 0. With 88200 samples at 44100 Hz, 1.5 s starts at frame
  // 66150, while 3 s would be frame 132300 and so starts at 0.
  v.position = pos < static_cast<double>(clip->samples()) ? pos : 0.0;
  v.delay = std::llround(std::max(0.0, delay_seconds) * kAudioRate);
  v.scale = 1;
  // A negative gain makes the first Mix start at the target gain without a ramp, which keeps the
  // clip's attack sharp.
  v.last_gain = -1;
  v.clip = std::move(clip);
  return true;
}

bool AudioMixer::StartOneShot(int channel, AudioClipPtr clip, float scale) {
  if (!clip || clip->samples() == 0) return false;
  std::lock_guard lock(mutex_);
  int i = AllocateVoiceLocked(false);
  if (i < 0) return false;
  Voice& v = voices_[i];
  v.serial = next_serial_++;
  v.channel = channel;
  v.main = false;
  v.fading = false;
  v.position = 0;
  v.delay = 0;
  // The scale has no upper limit, so a one-shot may be louder than its source's volume; NaN makes
  // it silent.
  v.scale = std::isnan(scale) ? 0.f : std::max(0.f, scale);
  v.last_gain = -1;
  v.clip = std::move(clip);
  return true;
}

// A voice still waiting on its delay counts as playing, and so does one held at pitch 0.
bool AudioMixer::ChannelPlayingLocked(int channel) const {
  if (channels_[channel].params.paused) return false;
  for (const Voice& v : voices_)
    if (v.serial != 0 && !v.fading && v.channel == channel) return true;
  return false;
}

bool AudioMixer::ChannelPlaying(int channel) const {
  std::lock_guard lock(mutex_);
  return ChannelPlayingLocked(channel);
}

// Gives -1 when the channel has no main voice, which AudioSource::time takes as the sign to use
// its stored start time. During a delay it gives the start position.
double AudioMixer::MainTime(int channel) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.serial != 0 && v.main && v.channel == channel) return v.position / v.clip->frequency();
  return -1;
}

bool AudioMixer::SeekMain(int channel, double seconds) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.serial != 0 && v.main && v.channel == channel) {
      double pos = std::max(0.0, seconds) * v.clip->frequency();
      // Unlike StartMain, a seek past the end stops at the last sample instead of going back to 0.
      v.position = std::min(pos, static_cast<double>(v.clip->samples() - 1));
      return true;
    }
  return false;
}

// ---- mixing (any thread) ----

void AudioMixer::Mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  // Also guards mix_ and limiter_gain_, which carry over from one block to the next and are used
  // without mutex_.
  std::lock_guard mix_lock(mix_mutex_);
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
  const float listener = listener_volume_.load();
  const bool listener_paused = listener_paused_.load();

  int n = 0;
  {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
      Voice& v = voices_[i];
      if (v.serial == 0) continue;
      // Clip frames per output frame at pitch 1: a clip at half of kAudioRate gives 0.5, and pitch
      // 2 then makes the step 1.
      double ratio = static_cast<double>(v.clip->frequency()) / kAudioRate;
      MixVoice& m = mix_[n];
      if (v.fading) {
        m.step = ratio;
        m.gain1 = 0;
        m.loop = false;
      } else {
        const Params& p = channels_[v.channel].params;
        float pitch = std::isnan(p.pitch) ? 0.f : std::clamp(p.pitch, 0.f, kMaxPitch);
        // Skipped voices keep their position and delay, and n does not grow, so the next voice
        // reuses this slot. Excluding pitch 0 also keeps the step from being zero where it is a
        // divisor below.
        if (p.paused || pitch <= 0 || (listener_paused && !p.ignoreListenerPause)) continue;
        m.step = pitch * ratio;
        m.gain1 = p.mute ? 0.f : Clamp01(p.volume) * v.scale * listener;
        m.loop = v.main && p.loop;
      }
      m.index = i;
      m.serial = v.serial;
      // This copy keeps the samples alive during the unlocked rendering, even if the voice is
      // freed or its source drops the clip.
      m.clip = v.clip;
      m.position = v.position;
      m.delay = v.delay;
      // Starting from the last block's gain turns a volume, mute or listener change into a ramp
      // instead of a jump.
      m.gain0 = v.last_gain < 0 ? m.gain1 : v.last_gain;
      m.fading = v.fading;
      m.ended = false;
      ++n;
    }
  }

  for (int k = 0; k < n; ++k) {
    MixVoice& m = mix_[k];
    // With blocks of 512 and a delay of 700, the first block leaves 188 and the next starts the
    // clip at its frame 188. A voice stopped before it was heard has nothing to fade and ends
    // here.
    if (m.delay >= frames) {
      m.delay -= frames;
      if (m.fading) m.ended = true;
      continue;
    }
    const int first = static_cast<int>(m.delay);
    m.delay = 0;
    const AudioClip& clip = *m.clip;
    const float* data = clip.data().data();
    const int64_t len = clip.samples();
    const bool stereo = clip.channels() == 2;
    const int count = frames - first;
    const int ramp = std::min(count, kRampFrames);
    const int limit = m.fading ? ramp : count;  // a fading voice ends with its ramp
    // The delay is below frames here, so ramp is at least 1. The gain uses f + 1, so the last ramp
    // frame lands on gain1.
    const float dg = (m.gain1 - m.gain0) / static_cast<float>(ramp);
    const double step = m.step;
    double pos = m.position;
    float* o = out + 2 * first;
    int f = 0;
    while (f < limit) {
      // The frames from f on whose next sample is still inside the clip.
      double room = (static_cast<double>(len - 1) - pos) / step;
      // Flooring leaves the last frames to the slower code below, so the fast loops never read
      // past the clip. With len 10, pos 7.5 and step 1, room is 1.5: one frame runs fast, then 8.5
      // and 9.5 are done below, the latter with no next sample.
      int end =
          f + (room > 0 ? static_cast<int>(std::min<double>(limit - f, std::floor(room))) : 0);
      // Fixed point (32.32) keeps the position's dependency chain to one integer add.
      uint64_t fp = static_cast<uint64_t>(pos * kFixedOne);
      const uint64_t fstep = static_cast<uint64_t>(std::llround(step * kFixedOne));
      if (stereo) {
        for (; f < end; ++f, fp += fstep) {
          float g = f < ramp ? m.gain0 + dg * static_cast<float>(f + 1) : m.gain1;
          // The high 32 bits are the sample index and the low 32 the fraction: position 2.25 reads
          // samples 2 and 3 and weighs them 0.75 and 0.25. Stereo samples are interleaved, so d[2]
          // and d[3] are the next left and right.
          const float* d = data + 2 * static_cast<int64_t>(fp >> 32);
          float frac = static_cast<float>(fp & 0xFFFFFFFFu) * kFracScale;
          o[2 * f] += (d[0] + (d[2] - d[0]) * frac) * g;
          o[2 * f + 1] += (d[1] + (d[3] - d[1]) * frac) * g;
        }
      } else {
        for (; f < end; ++f, fp += fstep) {
          float g = f < ramp ? m.gain0 + dg * static_cast<float>(f + 1) : m.gain1;
          const float* d = data + static_cast<int64_t>(fp >> 32);
          float frac = static_cast<float>(fp & 0xFFFFFFFFu) * kFracScale;
          float v = (d[0] + (d[1] - d[0]) * frac) * g;
          o[2 * f] += v;
          o[2 * f + 1] += v;
        }
      }
      pos = static_cast<double>(fp) / kFixedOne;
      if (f >= limit) break;
      // A frame at the clip's end: the next sample is the start (looping) or silence.
      float g = f < ramp ? m.gain0 + dg * static_cast<float>(f + 1) : m.gain1;
      int64_t i0 = std::min<int64_t>(static_cast<int64_t>(pos), len - 1);
      float frac = static_cast<float>(pos - static_cast<double>(i0));
      int64_t i1 = i0 + 1 < len ? i0 + 1 : 0;
      bool has_next = i0 + 1 < len || m.loop;
      for (int c = 0; c < 2; ++c) {
        int ch = stereo ? c : 0;
        int width = stereo ? 2 : 1;
        float s0 = data[width * i0 + ch];
        float s1 = has_next ? data[width * i1 + ch] : 0.f;
        o[2 * f + c] += (s0 + (s1 - s0) * frac) * g;
      }
      ++f;
      pos += step;
      if (pos >= static_cast<double>(len)) {
        if (m.loop) {
          // A remainder is needed because one step may pass a very short clip more than once: with
          // len 2, 6.5 becomes 0.5.
          pos = std::fmod(pos, static_cast<double>(len));
        } else {
          // The rest of the block stays silent for this voice, as the buffer was zeroed at the
          // start.
          m.ended = true;
          break;
        }
      }
    }
    if (m.fading) m.ended = true;
    m.position = pos;
  }

  {
    std::lock_guard lock(mutex_);
    for (int k = 0; k < n; ++k) {
      MixVoice& m = mix_[k];
      Voice& v = voices_[m.index];
      // Serials are not reused, so a slot that was freed and taken by a new sound does not match
      // and keeps its own fresh position.
      if (v.serial != m.serial) continue;  // stopped or replaced while mixing
      if (m.ended) {
        FreeVoiceLocked(v);
      } else if (!v.fading || m.fading) {
        v.position = m.position;
        v.delay = m.delay;
        v.last_gain = m.gain1;
      }
    }
  }
  // Drops the clip copies, so mix_ does not hold on to samples between blocks.
  for (int k = 0; k < n; ++k) mix_[k].clip.reset();

  // Limiter: instant gain reduction above the limit, smooth recovery. Most
  // blocks are quiet enough to pass untouched.
  float peak = 0;
  bool bad = false;
  for (int i = 0; i < 2 * frames; ++i) {
    float a = std::abs(out[i]);
    peak = a > peak ? a : peak;
    // Written as a negated comparison because any comparison with NaN is false.
    bad |= !(a <= 3.0e38f);  // NaN or infinity
  }
  if (bad)
    for (int i = 0; i < 2 * frames; ++i)
      if (!std::isfinite(out[i])) out[i] = 0;
  float g = limiter_gain_;
  // The shortcut needs the gain to be back at 1; during recovery even a quiet block must be
  // scaled, or the level would jump.
  if (g >= 1.f && peak <= kLimit && !bad) return;
  // A one-pole filter: each frame closes a small share of the gap, about 63% of it after
  // kLimiterRelease seconds.
  const float recover = 1.f - static_cast<float>(std::exp(-1.0 / (kLimiterRelease * kAudioRate)));
  for (int f = 0; f < frames; ++f) {
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    float p = std::max(std::abs(l), std::abs(r));
    // A peak of 2.0 needs a gain of 0.4456, which brings it to 0.8912. Both sides get the same
    // gain, so the stereo balance holds.
    float need = p > kLimit ? kLimit / p : 1.f;
    if (need < g)
      g = need;
    else
      g = std::min(need, g + (need - g) * recover + 1e-7f);  // reaches 1 in the end
    l *= g;
    r *= g;
  }
  limiter_gain_ = g;
}

// ---- the frame hook ----

void AudioMixer::Advance(double seconds) {
  // Catches NaN as well as negative time. The loop still runs at 0 so that fading voices are
  // freed.
  if (!(seconds > 0)) seconds = 0;
  const bool listener_paused = listener_paused_.load();
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.serial == 0) continue;
    // A fade left over from a device that was detached before it could render it.
    if (v.fading) {
      FreeVoiceLocked(v);
      continue;
    }
    const Params& p = channels_[v.channel].params;
    float pitch = std::isnan(p.pitch) ? 0.f : std::clamp(p.pitch, 0.f, kMaxPitch);
    if (p.paused || (listener_paused && !p.ignoreListenerPause)) continue;
    double frames = seconds * kAudioRate;
    if (v.delay > 0) {
      // Time beyond the delay moves the clip in the same step: a delay of 100 with 160 frames
      // leaves 60 for playback.
      double used = std::min(static_cast<double>(v.delay), frames);
      v.delay -= std::llround(used);
      frames -= used;
      if (v.delay > 0) continue;
    }
    double len = static_cast<double>(v.clip->samples());
    // Half a second at pitch 2 of a 10000 Hz clip moves it by 10000 clip frames, whatever
    // kAudioRate is.
    v.position += frames * pitch * v.clip->frequency() / kAudioRate;
    if (v.position >= len) {
      // Loop applies to the main voice; a one-shot on a looping source still ends.
      if (v.main && p.loop)
        v.position = std::fmod(v.position, len);
      else
        FreeVoiceLocked(v);
    }
  }
}

void AudioMixer::Update() {
  if (!device_attached_.load()) Advance(engine_.time().unscaledDeltaTime);
  idle_.clear();
  {
    std::lock_guard lock(mutex_);
    sounding_.assign(channels_.size(), 0);  // no allocation once it has grown
    // Fading voices have channel -1 and must not be used as an index. Paused voices count as
    // sounding, so a pause is not recorded as an end.
    for (const Voice& v : voices_)
      if (v.serial != 0 && !v.fading) sounding_[v.channel] = 1;
    for (size_t c = 0; c < channels_.size(); ++c) {
      Channel& ch = channels_[c];
      if (!ch.used || !ch.owner) continue;
      bool sounding = sounding_[c] != 0;
      // was_playing is also set by MarkPlaying at the start, so a clip that begins and ends
      // between two updates still gets its End. MarkStopped clears it, so a stopped source gets no
      // End as well.
      bool ended = ch.was_playing && !sounding;
      bool destroy = !sounding && ch.destroy_when_idle;
      if (destroy) ch.destroy_when_idle = false;
      if (ended || destroy) idle_.push_back({ch.owner, ended, destroy});
      ch.was_playing = sounding;
    }
  }
  // Done after the lock is released, so a CloseChannel reached from destroying a source can take
  // the mutex.
  for (const Idle& i : idle_) {
    if (i.ended) Record(AudioEvent::Kind::End, *i.source, nullptr, i.source->lastClipName());
    GameObject& go = i.source->gameObject();
    if (i.destroy && !go.destroy_pending()) Object::Destroy(&go);
  }
}

// ---- recording ----

void AudioMixer::Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip,
                        std::string_view clip_name) {
  AudioEvent e{kind, source.gameObject().name(), clip ? clip->name() : std::string(clip_name),
               engine_.time().frameCount};
  int k = static_cast<int>(kind);
  ++totals_[k];
  auto it = counts_.find(e.clip);
  if (it == counts_.end()) it = counts_.emplace(e.clip, std::array<int, kKinds>{}).first;
  ++it->second[k];
  // Moved in last, because the counting above still reads e.clip.
  events_.push_back(std::move(e));
  // Old events fall off at the limit but stay in the counts, so Count can exceed what events()
  // holds.
  if (events_.size() > kMaxEvents) events_.pop_front();
}

int AudioMixer::Count(AudioEvent::Kind kind, std::string_view clip) const {
  int k = static_cast<int>(kind);
  // An empty name asks for the total over all clips, so events recorded without a clip cannot be
  // counted apart.
  if (clip.empty()) return totals_[k];
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second[k];
}

int AudioMixer::PlayCount(std::string_view clip) const {
  return Count(AudioEvent::Kind::Play, clip) + Count(AudioEvent::Kind::PlayDelayed, clip) +
         Count(AudioEvent::Kind::PlayOneShot, clip);
}

void AudioMixer::ClearEvents() {
  events_.clear();
  counts_.clear();
  totals_.fill(0);
}

}  // namespace engine
