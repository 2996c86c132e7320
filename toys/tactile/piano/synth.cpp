/*
 * Each frame, touches set the loudness and pitch of one speaker per finger and raise the bar of
 * the column touched. Then every bar sinks a little and the stored volumes go to the speakers.
 * Volumes fade only while no finger is down.
 */
#include "toys/tactile/piano/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace toys {

int Synth::Semitones(int column) {
  // Nine entries for eight columns, because a touch exactly at the right edge gives column 8.
  static constexpr int kTable[] = {-4, -2, 0, 1, 3, 5, 7, 8, 10};
  if (column < 0 || column >= static_cast<int>(std::size(kTable))) return -5;
  return kTable[column];
}

float Synth::Pitch(int column) {
  // Twelve semitones double the pitch: column 3 is one semitone up, about 1.059.
  return std::pow(2.f, static_cast<float>(Semitones(column)) / 12.f);
}

int Synth::Column(float x, float screen_width) {
  if (!(screen_width > 0)) return 0;
  return static_cast<int>(x / screen_width * kColumns);
}

Synth::Synth() {
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = "Piano_GamePlay";
}

void Synth::Start() {
  // Sized here because the scene adds the speakers after construction.
  volume.assign(speaker.size(), 0.f);
  wantedVolume.assign(speaker.size(), 0.f);
}

void Synth::Update() {
  const float dt = engine::Time::deltaTime();
  const int touches = engine::Input::touchCount();
  if (touches == 0) {
    for (float& v : volume)
      if (v >= 0) v -= dt * velocitaFadeOut;
  } else {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (int t = 0; t < touches; ++t) Play(t, engine::Input::GetTouch(t).position, w, h);
  }
  for (size_t i = 0; i < rettangoli.size(); ++i) {
    if (engine::RectTransform* bar = rettangoli[i].get()) {
      engine::Vector2 size = bar->sizeDelta();
      if (size.y >= 0) bar->SetSizeDelta({size.x, size.y - dt * velocitaFadeOutRettangoli});
    }
    // The last fade step can take a volume below zero, hence the clamp.
    if (i < speaker.size() && i < volume.size() && speaker[i])
      speaker[i]->SetVolume(std::max(0.f, volume[i]));
  }
  countdown.Tick();
}

void Synth::Play(int finger, engine::Vector2 position, float width, float height) {
  // A finger beyond the speakers has nothing to play.
  if (finger >= static_cast<int>(speaker.size()) || finger >= static_cast<int>(volume.size()))
    return;
  const float up = height > 0 ? position.y / height : 0.f;
  wantedVolume[finger] = up + 0.05f;
  // From silence at mid-height, the wanted loudness is 0.55; a fraction of 0.25 gives 0.1375 in
  // the first frame.
  volume[finger] += (wantedVolume[finger] - volume[finger]) * std::clamp(velocitaFadeIn, 0.f, 1.f);
  const int column = Column(position.x, width);
  if (column >= 0 && column < static_cast<int>(rettangoli.size()) && rettangoli[column]) {
    engine::RectTransform& bar = *rettangoli[column];
    const engine::Vector2 size = bar.sizeDelta();
    // Mid-height aims for a bar of 600 units.
    const float target = up * 1000.f + 100.f;
    const float k = std::clamp(velocitaFadeInRettangoli, 0.f, 1.f);
    bar.SetSizeDelta({size.x, size.y + (target - size.y) * k});
  }
  if (speaker[finger]) speaker[finger]->SetPitch(Pitch(column));
}

}  // namespace toys
