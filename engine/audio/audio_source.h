#pragma once
// AudioSource (plays clips on an object) and AudioListener (the engine-wide
// volume and pause of everything heard).
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine {

class AudioMixer;

// The settings of a source that the mixer reads.
struct AudioSourceParams {
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool paused = false;
  bool ignoreListenerPause = false;
};

// Plays its clip (Play, PlayDelayed) and any number of overlapping one-shots
// (PlayOneShot). Volume, pitch, mute and pause apply to all of them; loop
// applies to the clip. A disabled or inactive source stops; with playOnAwake
// it plays its clip whenever it becomes enabled. isPlaying is true while the
// clip or a one-shot is sounding or waiting on its delay, and false while
// paused. A clip lasts its length divided by the pitch.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Swapping the clip stops the old one (one-shots carry on).
  void SetClip(AudioClipPtr clip);

  void Play();
  void PlayDelayed(float seconds);
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot.
  void Stop();

  bool isPlaying() const;
  // Playback position of the clip in seconds. Set while stopped, it is where
  // the next Play starts.
  float time() const;
  void SetTime(float seconds);

  bool loop() const { return params_.loop; }
  void SetLoop(bool loop);
  float volume() const { return params_.volume; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return params_.pitch; }
  void SetPitch(float pitch);  // 0..3; 0 holds the sound still
  bool mute() const { return params_.mute; }
  void SetMute(bool mute);
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  // Keeps playing while the listener is paused (pause-menu sounds).
  bool ignoreListenerPause() const { return params_.ignoreListenerPause; }
  void SetIgnoreListenerPause(bool ignore);

  // Plays a clip once on a temporary object at `position`, removed when the
  // clip has finished. Uses the current engine's active scene.
  static AudioSource* PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.f);

  // What was asked of this source: Play and PlayDelayed calls that started
  // the clip, one-shots started, Stop calls, and the last clip started.
  int playCount() const { return play_count_; }
  int oneShotCount() const { return one_shot_count_; }
  int stopCount() const { return stop_count_; }
  const std::string& lastClipName() const { return last_clip_name_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioMixer;
  AudioMixer* Mixer() const;
  int Channel();
  void PushParams();
  bool CanPlay(const char* what);
  void Release();

  AudioClipPtr clip_;
  AudioSourceParams params_;
  bool play_on_awake_ = true;
  float start_time_ = 0;
  int channel_ = -1;
  AudioMixer* mixer_ = nullptr;
  int play_count_ = 0;
  int one_shot_count_ = 0;
  int stop_count_ = 0;
  std::string last_clip_name_;
};

// The listener: one volume (0..1) and one pause flag for everything heard in
// the current engine. Paused sources do not advance and make no sound. Add it
// as a component where a scene wants one; the settings are static either way.
class AudioListener : public Behaviour {
 public:
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
