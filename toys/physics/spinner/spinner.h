#pragma once
// The fidget spinner: the spinner follows the finger's angle around its
// centre and coasts after release, slowing down exponentially; a brake object
// held down blocks new drags. Skins are chosen with buttons (locked ones by a
// rewarded ad), a colour picker tints the spinner, and a timed gameplay ad
// runs all the time.
//
// Also here: the spinner's variant (SpinObject2, its brake testSpin2), a
// plain drag rotation (SpinLogic), and the rotor with its end sequence that
// waits for its spinner to stop allowing rotation (Rotor, MynewGameManager,
// SoundManager). Nothing in the toy itself clears that permission.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "shell/gameplay_ad_countdown.h"
#include "shell/rewarded_item_unlock.h"
#include "toys/physics/common/ball_manager.h"

namespace toys::spinner {

using physics::BallManager;

// The pointer's direction seen from `v2Position1`, in degrees counter-clockwise
// from +x, in [0, 360].
float angleBetweenPoints(engine::Vector2 v2Position1, engine::Vector2 v2Position2);
// The signed turn from `previous` to `current` pointer angle as the spinner
// applies it: the small way round, cut to ±limit.
float DragDelta(float previous, float current, float limit);

// What the two spinners share: the drag, the coast and the sprite cycle.
class SpinnerBase : public engine::Behaviour {
 public:
  // Authored.
  float glPlFltDeltaLimit = 0;   // the largest turn one frame of dragging applies
  float glPlFltDeltaReduce = 0;  // the coast's decay rate, per second
  std::vector<engine::SpritePtr> Spinners;
  engine::Ref<engine::SpriteRenderer> CSpinner;

  float glPrFltDeltaRotation = 0;
  float glPrFltPreviousRotation = 0;
  float glPrFltCurrentRotation = 0;
  int i = 0;
  bool _rotating = true;  // cleared while the brake is held

  // Rotation allowed; the rotor watches it.
  bool glPlBoolCanRotate = true;

  // For an authored button: the next of the seven sprites.
  void btnSpinner();

 protected:
  // One frame: drag start, drag, or coast. `camera` converts the pointer;
  // `may_drag` is the variant's extra condition for a drag; `factor` scales
  // dragged turns; `coast` says whether it coasts without a drag. Returns
  // whether this frame coasted.
  bool Spin(engine::Camera* camera, bool may_drag, float factor, bool coast);
  void Turn(float degrees);
};

class SpinObject : public SpinnerBase,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  bool _forceSpin = false;  // authored: coast after release
  bool _canRotate = false;  // the current press began on the spinner
  float speed = 1;          // factor on dragged turns
  // The spinner's own body (keyboard control).
  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override { _canRotate = true; }
  void OnPointerUp(engine::PointerEventData&) override { _canRotate = false; }
};

// The variant: runs every frame, drags from a press anywhere, always coasts.
class SpinObject2 : public SpinnerBase {
 public:
  void Update() override;
};

// A brake: held down, it stops new drags of its spinner `so`.
template <typename Spinner>
class SpinnerBrake : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
 public:
  engine::Ref<Spinner> so;
  void OnPointerDown(engine::PointerEventData&) override {
    if (so) so->_rotating = false;
  }
  void OnPointerUp(engine::PointerEventData&) override {
    if (so) so->_rotating = true;
  }
};
class FidgetSpinnerPhysics : public SpinnerBrake<SpinObject> {};
class testSpin2 : public SpinnerBrake<SpinObject2> {};

// Turns its object with the pointer's motion while a press that began on it is held.
class SpinLogic : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  float rotSpeed = 20;
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override { held_ = true; }
  void OnPointerUp(engine::PointerEventData&) override { held_ = false; }

 private:
  bool held_ = false;
};

// The colour picker: a trigger that takes the colour of the "Color" swatch it meets.
class _myColorPicker : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static _myColorPicker* instance() { return instance_.get(); }
  engine::Color TheColorPicked = engine::Color::White();
  engine::Ref<engine::SpriteRenderer> txtColor;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  static inline engine::Ref<_myColorPicker> instance_;
};

// Tints the spinner's sprite with the picker's colour every frame.
class FidgetColorManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> FS;
  void Update() override;
};

class SpinnerManager : public engine::Behaviour {
 public:
  static SpinnerManager* Instance() { return instance_.get(); }
  // The skin that waits for a rewarded ad; lives for the run.
  static inline int SpinnerId = 0;

  // Authored, one per skin index.
  std::vector<engine::Ref<engine::GameObject>> SpinnerToChange;
  std::vector<engine::Ref<engine::GameObject>> AdIcons;
  std::vector<engine::Ref<engine::GameObject>> SelectedSpinner;
  // The timed gameplay ad (its pop-up, seconds and reset are authored).
  shell::GameplayAdCountdown countdown = MakeCountdown();

  SpinnerManager();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Bound to the skin buttons.
  void SetSpinner(int spinner);
  // The reward callback.
  void UnlockSpinner();

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  void Show(int spinner);
  shell::RewardedItemUnlock unlock_;
  static inline engine::Ref<SpinnerManager> instance_;
};

// The scene's effect and music channels; the first instance is the one used.
class SoundManager : public engine::Behaviour {
 public:
  static SoundManager* instance() { return instance_.get(); }
  engine::Ref<engine::AudioSource> efxSource, musicSource;
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;

  void Awake() override;
  void PlaySingle(const engine::AudioClipPtr& clip);
  void RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips);
  void RandomizeSfxShot(const std::vector<engine::AudioClipPtr>& clips);

 private:
  static inline engine::Ref<SoundManager> instance_;
};

// The end sequence: fade, background, end song, "the end", final screen.
class MynewGameManager : public engine::Behaviour {
 public:
  static MynewGameManager* instance() { return instance_.get(); }
  engine::Ref<engine::Image> imgFade;
  engine::Ref<engine::GameObject> imgBackground, imgTheEnd, goGameOverScreen;
  engine::AudioClipPtr acEndSong;

  void Awake() override;
  engine::Routine FadeAndChangeBackgound();

 private:
  engine::Routine Fade(float step, int frames);
  static inline engine::Ref<MynewGameManager> instance_;
};

class Rotor : public engine::Behaviour {
 public:
  enum class states { Waiting = 0, Ready = 1, PullingOut = 2, PulledOut = 3 };

  // Authored.
  float glPlFloatRotationSpeed = 0;  // blade turn per frame, degrees
  int glPlIntSecsBeforePulling = 0, glPlIntSecsAfterPulling = 0;
  engine::Ref<engine::Transform> glPlTfsBlades;
  engine::Ref<SpinnerBase> glPlSpinObject;
  engine::AudioClipPtr glPlACHelicopter;

  states glPlCurrentState = states::Waiting;
  engine::Ref<engine::Animator> animator;

  void Start() override;
  void Update() override;

 private:
  engine::Routine PullOut();
};

}  // namespace toys::spinner
