/*
 * Turns the calls on a source into mixer calls while keeping its own copy of the settings in
 * params_. The mixer channel is opened on first need; until then changes stay in params_, and
 * afterwards PushParams sends the whole struct again. Starting a clip follows a fixed order: get
 * the channel, clear the pause, start the voice, record the event, mark the channel as playing.
 * The listener functions at the end skip sources and go straight to the current engine's mixer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {

AudioSource::~AudioSource() { Release(); }

AudioMixer* AudioSource::Mixer() const { return mixer_; }

int AudioSource::Channel() {
  if (channel_ < 0) {
    mixer_ = &gameObject().engine().GetService<AudioMixer>();
    channel_ = mixer_->OpenChannel(this);
    // A new channel holds default settings, so those made before it existed are sent at once. From
    // here channel_ >= 0 also means that mixer_ is set.
    mixer_->SetParams(channel_, params_);
  }
  return channel_;
}

// Reached from both OnDestroy and the destructor; channel_ at -1 makes the second call do nothing.
void AudioSource::Release() {
  if (channel_ < 0) return;
  mixer_->CloseChannel(channel_);
  channel_ = -1;
}

void AudioSource::PushParams() {
  if (channel_ >= 0) mixer_->SetParams(channel_, params_);
}

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled() && !destroy_pending()) return true;
  Log::Warningf("AudioSource: cannot ", what, " on \"", name(), "\": the source is disabled");
  return false;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again neither stops it nor resets the start time.
  if (clip == clip_) return;
  if (channel_ >= 0) mixer_->StopChannel(channel_, true);
  clip_ = std::move(clip);
  start_time_ = 0;
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("play")) return;
  int c = Channel();
  // Must reach the mixer before the start, or the new voice would be skipped as paused.
  params_.paused = false;
  PushParams();
  mixer_->StartMain(c, clip_, start_time_, 0);
  // The start time serves one Play; the next begins at 0 unless SetTime is called again.
  start_time_ = 0;
  ++play_count_;
  last_clip_name_ = clip_->name();
  mixer_->Record(AudioEvent::Kind::Play, *this, clip_.get());
  mixer_->MarkPlaying(c);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip_ || !CanPlay("play")) return;
  int c = Channel();
  params_.paused = false;
  PushParams();
  // A NaN or negative delay starts the clip at once.
  mixer_->StartMain(c, clip_, start_time_, std::isnan(seconds) ? 0.0 : std::max(0.f, seconds));
  start_time_ = 0;
  ++play_count_;
  last_clip_name_ = clip_->name();
  mixer_->Record(AudioEvent::Kind::PlayDelayed, *this, clip_.get());
  mixer_->MarkPlaying(c);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) {
    Log::Warningf("AudioSource: PlayOneShot on \"", name(), "\" was given no clip");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  // The pause is left alone here, unlike in Play: a one-shot on a paused source waits for UnPause.
  int c = Channel();
  mixer_->StartOneShot(c, clip, volumeScale);
  ++one_shot_count_;
  last_clip_name_ = clip->name();
  mixer_->Record(AudioEvent::Kind::PlayOneShot, *this, clip.get());
  mixer_->MarkPlaying(c);
}

void AudioSource::Pause() {
  if (params_.paused) return;
  params_.paused = true;
  // Pausing is allowed before anything was played. mixer_ is null until a channel is opened, and
  // Record below needs it.
  Channel();
  PushParams();
  mixer_->Record(AudioEvent::Kind::Pause, *this, clip_.get());
}

void AudioSource::UnPause() {
  if (!params_.paused) return;
  params_.paused = false;
  Channel();
  PushParams();
  mixer_->Record(AudioEvent::Kind::UnPause, *this, clip_.get());
}

void AudioSource::Stop() {
  ++stop_count_;
  params_.paused = false;
  start_time_ = 0;
  int c = Channel();
  // Comes before PushParams: if the cleared pause arrived first, a Mix in between could let paused
  // voices sound.
  mixer_->StopChannel(c, false);
  PushParams();
  mixer_->Record(AudioEvent::Kind::Stop, *this, clip_.get());
  mixer_->MarkStopped(c);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && mixer_->ChannelPlaying(channel_); }

float AudioSource::time() const {
  if (channel_ >= 0) {
    // The main voice's position wins; with none, the result is the stored start, so SetTime(2) on
    // a stopped source reads back 2.
    double t = mixer_->MainTime(channel_);
    if (t >= 0) return static_cast<float>(t);
  }
  return start_time_;
}

void AudioSource::SetTime(float seconds) {
  if (std::isnan(seconds) || seconds < 0) seconds = 0;
  // Moves a playing or paused clip at once. One-shots do not move, and without a main voice the
  // time is kept for the next Play.
  if (channel_ >= 0 && mixer_->SeekMain(channel_, seconds)) return;
  start_time_ = seconds;
}

void AudioSource::SetLoop(bool loop) {
  params_.loop = loop;
  PushParams();
}

void AudioSource::SetVolume(float volume) {
  params_.volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  PushParams();
}

void AudioSource::SetPitch(float pitch) {
  // NaN falls back to normal speed here, whereas a NaN volume becomes silence.
  params_.pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.f, 3.f);
  PushParams();
}

void AudioSource::SetMute(bool mute) {
  params_.mute = mute;
  PushParams();
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  params_.ignoreListenerPause = ignore;
  PushParams();
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  params_.paused = false;
  start_time_ = 0;
  if (channel_ < 0) return;
  // Asked before PushParams, so the mixer still sees the old pause: a source that was paused when
  // disabled records no Stop.
  bool was_playing = mixer_->ChannelPlaying(channel_);
  mixer_->StopChannel(channel_, false);
  PushParams();
  if (was_playing) mixer_->Record(AudioEvent::Kind::Stop, *this, clip_.get());
  mixer_->MarkStopped(channel_);
}

void AudioSource::OnDestroy() { Release(); }

AudioSource* AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume) {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) {
    Log::Error("AudioSource: PlayClipAtPoint needs a running engine");
    return nullptr;
  }
  Scene* scene = engine->activeScene();
  if (scene == nullptr) scene = &engine->keptScene();
  GameObject& go = scene->Create("One shot audio");
  go.transform().SetPosition(position);
  AudioSource& source = go.AddComponent<AudioSource>();
  // Leaves the Play below as the one start, so enabling the object again does not repeat the clip.
  source.SetPlayOnAwake(false);
  source.SetClip(std::move(clip));
  // Set before Play so that the first block already has this volume and does not ramp to it.
  source.SetVolume(volume);
  source.Play();
  // Opens a channel even if Play returned early for a null clip, so the next Update finds it idle
  // and removes the object.
  int channel = source.Channel();
  source.mixer_->SetDestroyWhenIdle(channel);
  return &source;
}

// ---- listener ----

namespace {
// Null without a current engine: the getters then report volume 1 and not paused, and the setters
// do nothing.
AudioMixer* ListenerMixer() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetService<AudioMixer>() : nullptr;
}
}  // namespace

float AudioListener::volume() {
  AudioMixer* m = ListenerMixer();
  return m ? m->listenerVolume() : 1.f;
}
void AudioListener::SetVolume(float volume) {
  if (AudioMixer* m = ListenerMixer()) m->SetListenerVolume(volume);
}
bool AudioListener::pause() {
  AudioMixer* m = ListenerMixer();
  return m && m->listenerPaused();
}
void AudioListener::SetPause(bool paused) {
  if (AudioMixer* m = ListenerMixer()) m->SetListenerPaused(paused);
}

}  // namespace engine
