#pragma once
// The multi-touch piano: the screen is cut into columns of fixed pitch; each
// finger plays its own speaker at the pitch of the column it is in, louder the
// higher it is, and raises that column's bar. Lifted fingers fade out, and the
// bars fall back. A timed gameplay interstitial runs.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys {

class Synth : public engine::Behaviour {
 public:
  // Authored.
  std::vector<engine::Ref<engine::AudioSource>> speaker;  // one per finger index
  float velocitaFadeOut = 1;              // loudness fall per second with no finger down
  float velocitaFadeIn = 0.2f;            // fraction per frame towards the wanted loudness
  float velocitaFadeOutRettangoli = 300;  // bar fall, units per second
  float velocitaFadeInRettangoli = 0.2f;  // fraction per frame towards the bar's target
  std::vector<engine::Ref<engine::RectTransform>> rettangoli;  // the bars, one per column
  engine::Ref<engine::Transform> pointer;                      // not used by the toy

  // Per finger, sized like `speaker` when the component starts.
  std::vector<float> volume;
  std::vector<float> wantedVolume;

  // Timed, "Piano_GamePlay".
  shell::GameplayAdCountdown countdown;

  static constexpr int kColumns = 8;

  // The semitones above the middle note of a column (columns 0 to 8; the
  // right edge of the screen falls in 8), and the pitch they give.
  static int Semitones(int column);
  static float Pitch(int column);
  // The column a screen x falls in, truncated towards zero.
  static int Column(float x, float screen_width);

  Synth();
  void Start() override;
  void Update() override;

 private:
  void Play(int finger, engine::Vector2 position, float width, float height);
};

}  // namespace toys
