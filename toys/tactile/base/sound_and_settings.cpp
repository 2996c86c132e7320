/*
 * Routes the toys' sound requests to numbered audio sources and applies and stores their sound and
 * vibration settings. Controller's Awake clears tweens, then its Start loads the settings and sets
 * the listener volume, and the toggles change a flag and write it back through PrefsX. The stored
 * integers 1 and 0 are what Start compares against.
 */
#include "toys/tactile/base/sound_and_settings.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "shell/vibration.h"

namespace toys {

// --- GestoreSuoni ---------------------------------------------------------------

void GestoreSuoni::Play(const engine::AudioClipPtr& clip, float pitch, float randomPitch,
                        float volume, int channel, bool waitForComplete) {
  // An index out of range and an empty slot both end as null, so one error path covers them.
  engine::AudioSource* source =
      channel >= 0 && channel < static_cast<int>(canali.size()) ? canali[channel].get() : nullptr;
  if (!source) {
    engine::Log::Errorf("GestoreSuoni: there is no sound channel ", channel, " (", canali.size(),
                        " channels); nothing plays");
    return;
  }
  // Tested before anything is set, so a sound left to finish keeps its own pitch, volume and clip.
  if (waitForComplete && source->isPlaying()) return;
  source->SetPitch(pitch + engine::Random::Range(-randomPitch, randomPitch));
  source->SetVolume(volume);
  source->SetClip(clip);
  source->Play();
}

// --- Controller -----------------------------------------------------------------

namespace {

// Takes a game object or a component. A null pointer fails both casts and so counts as not kept.
bool OfKeptObject(const engine::Object* o, engine::Engine& e) {
  const engine::GameObject* go = dynamic_cast<const engine::GameObject*>(o);
  if (!go) {
    if (auto* c = dynamic_cast<const engine::Component*>(o)) go = &c->gameObject();
  }
  return go && &go->scene() == &e.keptScene();
}

}  // namespace

void Controller::Awake() {
  engine::Engine& e = gameObject().engine();
  e.GetService<engine::TweenManager>().Kill(
      [&e](const engine::tween_detail::TweenCore& t) {
        // One kept end is enough to spare a tween, whether it is the target or the link.
        return !OfKeptObject(t.target.get(), e) && !OfKeptObject(t.link.get(), e);
      },
      false);
}

void Controller::Start() {
  engine::Time::SetTimeScale(1);
  engine::Input::SetMultiTouchEnabled(true);
  if (engine::Prefs::HasKey("volume")) {
    volume = engine::Prefs::GetInt("volume") == 1;
    vibrazione = engine::Prefs::GetInt("vibrazione") == 1;
  }
  // Outside the condition, so the authored value is applied on a first run as well.
  engine::AudioListener::SetVolume(volume ? 1.f : 0.f);
}

void Controller::Vibra(int64_t milli) {
  if (vibrazione) shell::Vibration::Vibrate(milli);
}

void Controller::ToggleVolume() {
  volume = !volume;
  engine::AudioListener::SetVolume(volume ? 1.f : 0.f);
  PrefsX::SetBool("volume", volume);
}

void Controller::ToggleVibrazione() {
  vibrazione = !vibrazione;
  PrefsX::SetBool("vibrazione", vibrazione);
}

// --- PrefsX ---------------------------------------------------------------------

bool PrefsX::SetBool(const std::string& name, bool value) {
  engine::Prefs::SetInt(name, value ? 1 : 0);
  return true;
}

bool PrefsX::GetBool(const std::string& name) { return engine::Prefs::GetInt(name, 0) == 1; }

}  // namespace toys
