/*
 * Four independent components for sound and input: a random sound on a hard collision, an event
 * raised while a finger or the mouse holds the object, a delayed and optionally looping sound, and
 * a drag threshold scaled to screen density. Start or Awake fills in the references and timers
 * that the later callbacks read. Where a reference is missing, the component skips its action, in
 * some cases after logging.
 */
#include "toys/tactile/base/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

namespace toys {

using engine::Input;

// --- SuonoOnCollision -----------------------------------------------------------

void SuonoOnCollision::Start() {
  if (AudioSources.size() < suoni.size())
    engine::Log::Errorf("SuonoOnCollision on '", gameObject().name(), "': ", suoni.size(),
                        " sounds but only ", AudioSources.size(),
                        " sources; the missing ones play nothing");
}

// An impact exactly at the threshold stays silent. The list of sounds only sets the range of the
// draw; what is heard is the clip held by the source at that index. With 3 sounds and 2 sources,
// index 2 plays nothing.
void SuonoOnCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (suoni.empty() || collision.relativeVelocity.Magnitude() <= sogliaRumore) return;
  int index = engine::Random::Range(0, static_cast<int>(suoni.size()));
  if (index < static_cast<int>(AudioSources.size()))
    if (engine::AudioSource* source = AudioSources[index].get()) source->Play();
}

// --- SimpleOnKeep ---------------------------------------------------------------

void SimpleOnKeep::Start() {
  teleCamera = engine::Camera::main();
  myTrans = &transform();
}

void SimpleOnKeep::Update() {
  engine::Camera* cam = teleCamera.get();
  if (!cam || !onKeep.hasBoundHandlers()) return;
  engine::Vector3 pointer;
  // Touch wins over the mouse. The mouse's release frame still counts as held.
  if (Input::touchCount() > 0) {
    engine::Vector2 p = Input::GetTouch(0).position;
    pointer = {p.x, p.y, 0};
  } else if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) ||
             Input::GetMouseButtonUp(0)) {
    pointer = Input::mousePosition();
  } else {
    return;  // nothing is held
  }
  engine::RaycastHit hit;
  // Only the nearest hit within 100 units counts, so another collider in front blocks the event.
  // It fires on every frame of the hold.
  if (engine::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, 100, layerMask) && myTrans &&
      hit.transform == myTrans.get())
    onKeep.Invoke();
}

// --- SoundPlayTime --------------------------------------------------------------

void SoundPlayTime::Start() {
  loopTime = loopWaitTime;
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) {
    engine::Log::Errorf("SoundPlayTime on '", gameObject().name(),
                        "': the object has no sound source; nothing plays");
  } else {
    audioSource->SetPlayOnAwake(playOnAwake);
  }
  // With waitTime 2 and loopWaitTime 5, a looping sound plays at about 0, 5 and 10 s when
  // playOnAwake is set. Otherwise the zeroed loopTime leaves only waitTime to pass, giving 2, 7
  // and 12 s.
  if (playOnAwake)
    PlayOnce();
  else
    loopTime = 0;
}

void SoundPlayTime::Update() {
  if (done_) return;
  float dt = engine::Time::deltaTime();
  loopTime -= dt;
  timer += dt;
  if (timer >= waitTime && loopTime <= 0) {
    PlayOnce();
    loopTime = loopWaitTime;
  }
}

void SoundPlayTime::PlayOnce() {
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(sound01);
  if (!loopCheck) {
    // Keeps Update from playing again if it runs before the removal takes effect. Only this
    // component is destroyed, not its object.
    done_ = true;
    engine::Object::Destroy(this);
  }
}

// --- AdaptingEventSystemDragThreshold -------------------------------------------

void AdaptingEventSystemDragThreshold::Awake() {
  if (!runOnAwake) return;
  dpi = engine::Screen::dpi();
  UpdatePixelDrag(dpi);
}

void AdaptingEventSystemDragThreshold::Reset() {
  referenceDPI = 100;
  referencePixelDrag = 8;
  runOnAwake = true;
  if (!eventSystem) eventSystem = &engine::EventSystem::Of(gameObject().engine());
}

void AdaptingEventSystemDragThreshold::UpdatePixelDrag(float screenDpi) {
  if (!eventSystem) {
    engine::Log::Warning(
        "Trying to set pixel drag for adapting to screen dpi, but there is no event system "
        "assigned to the script");
    return;
  }
  float pixels = referencePixelDrag;
  // Zero, negative or non-finite densities keep the reference value. Otherwise 8 pixels at 100 dpi
  // become 25.6 at 320 dpi, rounded to 26.
  if (screenDpi > 0 && referenceDPI > 0 && std::isfinite(screenDpi)) {
    pixels = referencePixelDrag * screenDpi / referenceDPI;
  } else {
    engine::Log::Warningf("AdaptingEventSystemDragThreshold: screen density ", screenDpi,
                          " (reference ", referenceDPI, ") cannot scale the drag threshold; using ",
                          referencePixelDrag, " pixels");
  }
  // Clamped before rounding so that the result fits an int and is not negative.
  eventSystem->pixelDragThreshold = engine::mathf::RoundToInt(std::clamp(pixels, 0.f, 1e6f));
}

}  // namespace toys
