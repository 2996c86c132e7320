/*
 * Keeps the sound and music switches in the preferences, plays one-shot effects, runs the looping
 * background track and drives the switch buttons. A toggle flips its flag, saves it and then
 * raises an event with the new value; the music player answers by pausing or resuming, and buttons
 * by changing their sprite. Objects enabled after an event was raised read the manager's flag
 * instead.
 */
#include "games/blockpuzzle/audio.h"

#include "engine/prefs/prefs.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

using engine::Prefs;

// ---- Manager -----------------------------------------------------------------------

void AudioManagerBlockPuzzle::OnEnable() {
  // Only the instance loads the flags, so a duplicate does not raise the events again.
  if (!IsInstance()) return;
  initAudioStatus();
}

// The stored value is inverted: 0 means on and 1 means off, so a missing key reads as on. Only an
// off state is announced here.
void AudioManagerBlockPuzzle::initAudioStatus() {
  isSoundEnabled = Prefs::GetInt(kSoundKey, 0) == 0;
  isMusicEnabled = Prefs::GetInt(kMusicKey, 0) == 0;
  if (!isSoundEnabled) OnSoundStatusChangedEvent.Invoke(false);
  if (!isMusicEnabled) OnMusicStatusChangedEvent.Invoke(false);
}

// The event goes out last, so listeners that read the flag or the preference see the new state.
// Turning sound off stores 1 and sends false.
void AudioManagerBlockPuzzle::ToggleSoundStatus() {
  isSoundEnabled = !isSoundEnabled;
  Prefs::SetInt(kSoundKey, isSoundEnabled ? 0 : 1);
  OnSoundStatusChangedEvent.Invoke(isSoundEnabled);
}

void AudioManagerBlockPuzzle::ToggleMusicStatus() {
  isMusicEnabled = !isMusicEnabled;
  Prefs::SetInt(kMusicKey, isMusicEnabled ? 0 : 1);
  OnMusicStatusChangedEvent.Invoke(isMusicEnabled);
}

// The flag is tested only when a clip starts; one already playing is not cut off here.
void AudioManagerBlockPuzzle::PlayOnce(const engine::AudioClipPtr& clip) {
  if (!isSoundEnabled || !clip || !audioSource) return;
  audioSource->PlayOneShot(clip);
}

void AudioManagerBlockPuzzle::PlayButtonClickSound() { PlayOnce(clickSound); }
void AudioManagerBlockPuzzle::PlayGameOverSound() { PlayOnce(gameOverSound); }
void AudioManagerBlockPuzzle::PlaySound(const engine::AudioClipPtr& clip) { PlayOnce(clip); }

// ---- Music -------------------------------------------------------------------------------

void BackgroundMusicBlockPuzzle::Awake() {
  // An object that fails to claim the instance keeps a null source, which the playback methods
  // below check for.
  if (!ClaimInstance()) return;
  CurrentAudioSource = GetComponent<engine::AudioSource>();
}

void BackgroundMusicBlockPuzzle::Start() {
  Invoke(
      "StartBGMusic", [this] { StartBGMusic(); }, 1.0f);
}

void BackgroundMusicBlockPuzzle::OnEnable() {
  AudioManagerBlockPuzzle::OnMusicStatusChangedEvent.AddListenerWhileEnabled(
      *this, [this](bool on) { OnMusicStatusChanged(on); });
}

void BackgroundMusicBlockPuzzle::StartBGMusic() {
  auto* audio = AudioManagerBlockPuzzle::Instance();
  engine::AudioSource* source = CurrentAudioSource.get();
  // Tested when the delayed call runs, so music switched off during the first second stays off,
  // and a track already playing is not restarted.
  if (!audio || !audio->isMusicEnabled || !source || source->isPlaying()) return;
  source->SetClip(BGMusicMain);
  source->SetLoop(true);
  source->Play();
}

void BackgroundMusicBlockPuzzle::PauseBGMusic() {
  if (auto* source = CurrentAudioSource.get(); source && source->isPlaying()) source->Pause();
}

void BackgroundMusicBlockPuzzle::ResumeBGMusic() {
  engine::AudioSource* source = CurrentAudioSource.get();
  if (!source || source->isPlaying()) return;
  // A paused clip carries on from where it stopped; a stopped one starts over.
  source->UnPause();
  // Still not playing means there was nothing paused to carry on.
  if (!source->isPlaying()) source->Play();
}

void BackgroundMusicBlockPuzzle::OnMusicStatusChanged(bool isMusicEnabled) {
  if (isMusicEnabled)
    ResumeBGMusic();
  else
    PauseBGMusic();
}

// ---- Switch buttons ------------------------------------------------------------------------

void SwitchButtonBlockPuzzle::Start() {
  if (engine::Button* b = button()) b->onClick.AddListener(*this, [this] { OnTapped(); });
}

void SwitchButtonBlockPuzzle::OnTapped() {
  if (!CanInput()) return;
  auto* audio = AudioManagerBlockPuzzle::Instance();
  if (!audio) return;
  // The click comes before the toggle, so it is judged by the old flag: a tap that turns sound off
  // is still heard.
  audio->PlayButtonClickSound();
  Toggle(*audio);
}

void SwitchButtonBlockPuzzle::OnEnable() {
  statusEvent().AddListenerWhileEnabled(*this, [this](bool on) { ShowFlag(on); });
  // The event reports only changes, so the current state is read once on enabling.
  if (auto* audio = AudioManagerBlockPuzzle::Instance()) ShowFlag(currentFlag(*audio));
}

void SwitchButtonBlockPuzzle::ShowFlag(bool on) {
  if (engine::Image* img = image()) img->sprite = on ? onSprite() : offSprite();
}

}  // namespace blockpuzzle
