#pragma once
// Minigolf: press the tee's touch area, drag back to aim (the arrow grows
// with the shot's power), release to shoot the ball; a ball entering the hole
// scores, applauds and moves the hole to its next place.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "shell/gameplay_ad_countdown.h"
#include "toys/tactile/base/touchable.h"

namespace toys::minigolf {

class Minigolf : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> pallina;
  engine::Ref<engine::Transform> spawer;
  engine::Ref<engine::TrailRenderer> sciaPallina;
  engine::Ref<engine::Transform> freccia;
  engine::Ref<engine::Transform> traiettoria;
  engine::Ref<engine::ParticleSystem> particelleVittoria;
  engine::Ref<engine::TextMesh> scrittaPunti;
  engine::AudioClipPtr applauso;
  engine::Ref<engine::AudioSource> AudioSourcesClips;
  engine::Ref<engine::Transform> buca;
  std::vector<engine::Vector3> posizioniBuche;
  engine::Ref<engine::Transform> trigger;

  int _punti = 0;
  engine::Vector3 _direzioneLancio;
  float potenza = 5;
  int _indiceBuca = 0;
  bool isOnObject = false;

  shell::GameplayAdCountdown countdown = MakeCountdown();

  // The ball's top speed, and the touch area's scales at rest and while aiming.
  static constexpr float kMaxSpeed = 70;
  static constexpr float kAreaRest = 40;
  static constexpr float kAreaAiming = 80;

  static Minigolf* Instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  void OnPress(const Tocco& tocco);
  void OnKeep(const Tocco& tocco);
  void Lancia(const Tocco& tocco);
  void TriggerBuca(const std::string& tag);
  void Buca();
  void ResetPalla();
  void PlayAudio(const engine::AudioClipPtr& clip, float volume, int channel = 0);

  // The shot's power for an aim `length` units back from the tee.
  static float Potenza(float length);
  // The arrow's length factor at `potenza`.
  static float ArrowLength(float potenza);

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  bool clear_trail_next_frame_ = false;
};

}  // namespace toys::minigolf
