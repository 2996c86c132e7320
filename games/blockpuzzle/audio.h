/*
 * Holds the shared audio state and the two switch buttons that show and change it. The manager
 * keeps one flag for sound and one for music and has a static event for each. A button reads its
 * flag and asks for a toggle through the manager passed to it, and names the event that belongs to
 * the flag. The base button reaches widgets, sprites, flag and event through pure virtual hooks,
 * so the sound and music buttons differ just in what those hooks return.
 */
#pragma once
// Sound and music switches, the one-shot effects and the background music.
//
// The settings keys "isSoundEnabled" and "isMusicEnabled" hold the switched-off state in spite
// of their names: 0 (or no key) means on, any other value off; the game writes 1 for off.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

inline constexpr const char* kSoundKey = "isSoundEnabled";
inline constexpr const char* kMusicKey = "isMusicEnabled";

class AudioManagerBlockPuzzle : public SingletonBlockPuzzle<AudioManagerBlockPuzzle> {
 public:
  // Static, so the events exist apart from any manager instance and a listener can be attached
  // before one is there.
  static inline engine::Event<bool> OnSoundStatusChangedEvent;
  static inline engine::Event<bool> OnMusicStatusChangedEvent;

  // True means on, the reverse of the stored value: a stored 1 goes with false here. The default
  // of true agrees with a key that was never written.
  bool isSoundEnabled = true;
  bool isMusicEnabled = true;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr clickSound;
  engine::AudioClipPtr gameOverSound;

  void initAudioStatus();
  void ToggleSoundStatus();
  void ToggleMusicStatus();
  void PlayButtonClickSound();
  void PlayGameOverSound();
  void PlaySound(const engine::AudioClipPtr& clip);

  void OnEnable() override;

 private:
  void PlayOnce(const engine::AudioClipPtr& clip);
};

class BackgroundMusicBlockPuzzle : public SingletonBlockPuzzle<BackgroundMusicBlockPuzzle> {
 public:
  engine::AudioClipPtr BGMusicMain;
  engine::Ref<engine::AudioSource> CurrentAudioSource;

  void StartBGMusic();
  void PauseBGMusic();
  void ResumeBGMusic();
  void OnMusicStatusChanged(bool isMusicEnabled);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
};

// A switch button: shows the on or off picture and flips its flag when tapped.
class SwitchButtonBlockPuzzle : public engine::Behaviour {
 public:
  void Start() override;
  void OnEnable() override;

 protected:
  // The overrides hand out the current pointer of a Ref, so an unassigned widget comes back as
  // null.
  virtual engine::Button* button() const = 0;
  virtual engine::Image* image() const = 0;
  virtual engine::SpritePtr onSprite() const = 0;
  virtual engine::SpritePtr offSprite() const = 0;
  // Must be a reference to the shared event; with a copy, listeners would be attached to a
  // temporary object.
  virtual engine::Event<bool>& statusEvent() const = 0;
  // The flag is read from the manager on each call, so a button keeps no state of its own that
  // could drift from it.
  virtual bool currentFlag(AudioManagerBlockPuzzle& audio) const = 0;
  virtual void Toggle(AudioManagerBlockPuzzle& audio) const = 0;
  void OnTapped();
  void ShowFlag(bool on);
};

class SoundButtonBlockPuzzle : public SwitchButtonBlockPuzzle {
 public:
  engine::Ref<engine::Button> btnSound;
  engine::Ref<engine::Image> btnSoundImage;
  engine::SpritePtr soundOnSprite, soundOffSprite;

 protected:
  engine::Button* button() const override { return btnSound.get(); }
  engine::Image* image() const override { return btnSoundImage.get(); }
  engine::SpritePtr onSprite() const override { return soundOnSprite; }
  engine::SpritePtr offSprite() const override { return soundOffSprite; }
  engine::Event<bool>& statusEvent() const override {
    return AudioManagerBlockPuzzle::OnSoundStatusChangedEvent;
  }
  bool currentFlag(AudioManagerBlockPuzzle& a) const override { return a.isSoundEnabled; }
  void Toggle(AudioManagerBlockPuzzle& a) const override { a.ToggleSoundStatus(); }
};

class MusicButtonBlockPuzzle : public SwitchButtonBlockPuzzle {
 public:
  engine::Ref<engine::Button> btnMusic;
  engine::Ref<engine::Image> btnMusicImage;
  engine::SpritePtr musicOnSprite, musicOffSprite;

 protected:
  engine::Button* button() const override { return btnMusic.get(); }
  engine::Image* image() const override { return btnMusicImage.get(); }
  engine::SpritePtr onSprite() const override { return musicOnSprite; }
  engine::SpritePtr offSprite() const override { return musicOffSprite; }
  engine::Event<bool>& statusEvent() const override {
    return AudioManagerBlockPuzzle::OnMusicStatusChangedEvent;
  }
  bool currentFlag(AudioManagerBlockPuzzle& a) const override { return a.isMusicEnabled; }
  void Toggle(AudioManagerBlockPuzzle& a) const override { a.ToggleMusicStatus(); }
};

}  // namespace blockpuzzle
