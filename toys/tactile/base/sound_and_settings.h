#pragma once
// The toys' numbered sound channels (GestoreSuoni), their sound and
// vibration settings (Controller, under the keys "volume" and "vibrazione")
// and the boolean helper over the settings store (PrefsX).
//
// A toy scene that plays channels or vibrates places its own GestoreSuoni or
// Controller, with the channels and first-run values authored there, so the
// accessor finds it and never has to make one mid-play.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "toys/tactile/base/singleton.h"

namespace toys {

class GestoreSuoni : public Singleton<GestoreSuoni> {
 public:
  // Channel n plays on canali[n] (authored sources).
  std::vector<engine::Ref<engine::AudioSource>> canali;

  // Plays `clip` on a channel at `volume`, its pitch `pitch` plus a random
  // amount in [-randomPitch, randomPitch]; whatever the channel played is cut
  // short, unless `waitForComplete` is set and it is still playing, when
  // nothing happens. A channel with no source is a logged error.
  void Play(const engine::AudioClipPtr& clip, float pitch, float randomPitch, float volume,
            int channel, bool waitForComplete);
};

class Controller : public Singleton<Controller> {
 public:
  engine::Ref<engine::GameObject> scenaAttiva;  // not read
  // The settings; their first-run values are authored by the scene.
  bool volume = false;
  bool vibrazione = false;
  bool secondaAccensione = false;  // not read

  // Created: every running tween is cancelled except those of kept objects
  // (other kits' objects that outlive scene loads).
  void Awake() override;
  // Time scale 1, multi-touch on, the stored settings read (both only when
  // "volume" was ever stored) and the listener volume applied.
  void Start() override;

  // Vibrates for `milli` milliseconds when vibration is on.
  void Vibra(int64_t milli);
  // Bound to the toys' settings buttons; each stores the new value.
  void ToggleVolume();
  void ToggleVibrazione();
};

// Booleans in the settings store as the integers 1 and 0.
class PrefsX {
 public:
  static bool SetBool(const std::string& name, bool value);
  // True only for a stored 1 (an absent key reads 0).
  static bool GetBool(const std::string& name);
};

}  // namespace toys
