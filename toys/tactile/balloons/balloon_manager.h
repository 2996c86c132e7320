#pragma once
// The popping toys: a spawner (BalloonManager) sends a stream of tappable
// objects across the screen at the rate and speed set on two sliders. Each is
// a BalloonPop (a user-interface image with a button: rising balloons, or
// falling objects in the scenes "BrickBreaker" and "WoodSmasher") or a
// BulbScript (a world-space bulb that falls and, pressed, bursts into shards
// thrown outwards by an explosion force).
//
// Rising objects are removed past an anchored height of 1500; falling objects
// and bulbs (and a riser pushed downwards) once wholly out of view on the side
// they move towards. The spawner skips spawns while `maxLiveObjects` of its
// objects live, so a slider at a near-zero speed cannot fill the screen.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::balloons {

class BalloonManager : public engine::Behaviour {
 public:
  // The spawner of the loaded scene (set on creation).
  static inline engine::Ref<BalloonManager> instance;

  // Authored.
  std::vector<engine::Prefab> BalloonPrefabs;
  std::vector<engine::Ref<engine::GameObject>> BalloonPos;
  engine::Ref<engine::RadialSlider> FrequencySlider;
  engine::Ref<engine::Slider> SpeedSlider;
  engine::Ref<engine::Text> ValText;
  // The timed countdown to the scene's gameplay interstitial; its placement
  // is `eventString`.
  shell::GameplayAdCountdown adCountdown;
  std::string eventString;
  // Spawns are skipped while this many spawned objects live (0: no cap).
  int maxLiveObjects = 0;

  // Time left to the next spawn.
  float _genTimer = 0;
  // Set when the component starts; the spawner, the countdown and every tap
  // act only while it is set.
  bool _gameplay = false;
  // Mean spawn interval in seconds, from FrequencySlider every frame (the
  // authored value until the first frame).
  float val = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The spawned objects still alive.
  int liveCount() const;
  // Makes one object from a random template at a random spawn point.
  void Spawn();

 private:
  std::vector<engine::Ref<engine::GameObject>> spawned_;
  bool warned_empty_ = false;
};

// True in the scenes whose objects fall instead of rising.
bool IsFallingScene(const std::string& scene_name);

// One spawned user-interface object; its button's click is bound to btnPop.
class BalloonPop : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> PopEffect;  // optional, shown on pop
  bool _pop = false;
  float speed = 0;  // canvas units per second
  std::vector<engine::AudioClipPtr> PopClips;

  void Start() override;
  void Update() override;
  void btnPop();

 private:
  bool falling_ = false;
};

// One spawned bulb: a sprite renderer, a 2D collider the pointer can press
// and a sound source, with its shards hidden until the burst.
class BulbScript : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  bool _pop = false;
  float speed = 0;  // world units per second
  std::vector<engine::AudioClipPtr> PopClips;
  std::vector<engine::Ref<engine::GameObject>> BulbChilds;
  float upliftModifer = 0;
  float force = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // The press on the bulb.
  void Press();

  // The two forces an explosion gives a body at `bodyPosition`: the push away
  // from the point, weakened with distance (pulling inwards beyond the
  // radius), and the lift straight up.
  struct ExplosionForces {
    engine::Vector2 push;
    engine::Vector2 uplift;
  };
  static ExplosionForces ExplosionForcesAt(engine::Vector3 bodyPosition, float explosionForce,
                                           engine::Vector3 explosionPosition, float explosionRadius,
                                           float upliftModifier);
  static void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                                engine::Vector3 explosionPosition, float explosionRadius,
                                float upliftModifier);
};

// Whether an object is wholly outside the view past its lower edge
// (`below`) or its upper edge: a user-interface object against the screen,
// a world object's renderer against the main camera's view.
bool IsPastView(const engine::GameObject& go, bool below);

}  // namespace toys::balloons
