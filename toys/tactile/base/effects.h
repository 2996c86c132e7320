#pragma once
// The toys' small effect components: sounds on hard 3D collisions
// (SuonoOnCollision), an event while the pointer is held on the object
// (SimpleOnKeep), a clip played after a wait, once or repeating
// (SoundPlayTime), an invisible touch target (NonDrawingImage) and the event
// system's drag threshold scaled to the screen's density
// (AdaptingEventSystemDragThreshold).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace toys {

// On a 3D collision faster than sogliaRumore it plays the source of a random
// clip index (each source carries its own authored clip).
class SuonoOnCollision : public engine::Behaviour, public engine::Contact3DHandler {
 public:
  std::vector<engine::AudioClipPtr> suoni;
  float sogliaRumore = 0;
  float randomPitch = 0.28f;  // not read
  int64_t vibrazione = 3;     // not read
  std::vector<engine::Ref<engine::AudioSource>> AudioSources;

  // A list of sources shorter than the clips' is a logged error.
  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// Raises onKeep every frame a ray from the camera through the held pointer
// (the first touch, or mouse button 0) hits its own object.
class SimpleOnKeep : public engine::Behaviour {
 public:
  int layerMask = engine::Physics::DefaultRaycastLayers;
  engine::AuthoredEvent<> onKeep;
  bool isOnObject = false;  // not read
  engine::Ref<engine::Transform> myTrans;
  engine::Ref<engine::Camera> teleCamera;

  void Start() override;
  void Update() override;
};

// Plays sound01 on its object's source after waitTime seconds, or at once
// with playOnAwake; with loopCheck it goes on every loopWaitTime seconds,
// otherwise it removes itself after playing.
class SoundPlayTime : public engine::Behaviour {
 public:
  bool playOnAwake = false;
  bool loopCheck = false;
  float timer = 0;
  float waitTime = 1;
  float loopTime = 0;
  float loopWaitTime = 0;
  bool flag = false;  // never set
  engine::AudioClipPtr sound01;
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;
  void Update() override;

 private:
  // Plays the clip; without loopCheck the component removes itself.
  void PlayOnce();
  bool done_ = false;
};

// A user-interface graphic that catches the pointer and draws nothing.
class NonDrawingImage : public engine::InvisibleGraphic {};

// Sets the event system's drag threshold to referencePixelDrag ×
// screen dpi / referenceDPI pixels, rounded half to even.
class AdaptingEventSystemDragThreshold : public engine::Behaviour {
 public:
  engine::EventSystem* eventSystem = nullptr;
  float referenceDPI = 100;
  float referencePixelDrag = 8;
  bool runOnAwake = true;
  float dpi = 0;

  // On creation with runOnAwake: the screen's density, then UpdatePixelDrag.
  void Awake() override;
  // The component's default values; with no event system set it takes the
  // engine's.
  void Reset();
  // No event system: a warning and the threshold unchanged. A density of 0
  // (or a reference density of 0): a warning and referencePixelDrag.
  void UpdatePixelDrag(float screenDpi);
};

}  // namespace toys
