/*
 * Turns a spinner by the finger's angle around its centre and lets it coast on the last turn once
 * released. Colour travels from a touched swatch to the dropper's dot, and from there to the
 * spinner's sprite by polling. Skin choices pass through the unlock helper, which calls back into
 * Show. The rotor waits for the spinner's rotation to be switched off, rises, and then runs the
 * manager's closing sequence. Picker, managers and sound are found through instances set in Awake,
 * so users check them for null.
 */
#include "toys/physics/spinner/spinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

namespace toys::spinner {

using engine::Vector2;
using engine::Vector3;

namespace {
// The spinner shows a cycle of this many sprites.
constexpr int kSpinnerSprites = 7;
constexpr float kKeyTorque = 50;
// A factor per frame, not per second: while S is held, an angular velocity of 500 becomes 50, then
// 5.
constexpr float kKeyBrake = 0.1f;
// Compared with a squared distance, so it stands for 0.00001 units.
constexpr float kArrived = 1e-10f;
}  // namespace

// Gives the direction from the first point to the second in degrees, counter-clockwise from the
// positive x axis. Straight up is 90; straight down has an acos of 90 too, and the negative y
// makes it 360 - 90 = 270. Coinciding points give 0.
float angleBetweenPoints(Vector2 v2Position1, Vector2 v2Position2) {
  Vector2 v = v2Position2 - v2Position1;
  float length = v.Magnitude();
  float base = 0;
  if (length >= 1e-15f) {
    // Rounding can push the quotient just past 1, where acos would return NaN.
    float c = std::clamp(v.x / length, -1.f, 1.f);
    base = std::acos(c) * 180.f / std::numbers::pi_v<float>;
  }
  return v.y < 0 ? 360.f - base : base;
}

// The shorter way round between two angles, positive when the finger moved clockwise, cut to the
// limit. From 10 to 350 the difference is -340, which wraps to 20; from 350 to 10 it is 340, which
// becomes -20. Without the wrap, crossing the positive x axis would fling the spinner almost a
// full turn.
float DragDelta(float previous, float current, float limit) {
  float t = previous - current;
  float d = t - std::floor(t / 360.f) * 360.f;
  d = std::clamp(d, 0.f, 360.f);
  if (d > 180) d -= 360;
  if (std::fabs(d) > limit) d = limit * (d >= 0 ? 1.f : -1.f);
  return d;
}

// ---- the spinners ---------------------------------------------------------------

void SpinnerBase::Turn(float degrees) { transform().Rotate(Vector3::Back(), degrees); }

// Handles one frame of dragging or coasting and returns true just when it coasted. A pointer that
// is down while dragging is not allowed counts as no pointer, so the spinner goes on coasting.
bool SpinnerBase::Spin(engine::Camera* camera, bool may_drag, float factor, bool coast) {
  physics::PrimaryPointer p = physics::PrimaryPointer::Read();
  const bool allowed = glPlBoolCanRotate && _rotating && may_drag && camera;
  if ((p.down || p.held) && allowed) {
    Vector3 w = camera->ScreenToWorldPoint({p.screen.x, p.screen.y, 0});
    Vector3 c = transform().position();
    float angle = angleBetweenPoints({c.x, c.y}, {w.x, w.y});
    // The first frame of a touch only records the angle to measure from and stops the coasting;
    // turning here would make the spinner jump to the finger.
    if (p.down) {
      glPrFltDeltaRotation = 0;
      glPrFltPreviousRotation = angle;
      return false;
    }
    glPrFltCurrentRotation = angle;
    float d = DragDelta(glPrFltPreviousRotation, angle, glPlFltDeltaLimit);
    // Kept for the release: coasting starts with the turn of the last dragged frame, so a finger
    // held still before lifting leaves the spinner at rest.
    glPrFltDeltaRotation = d;
    glPrFltPreviousRotation = angle;
    Turn(factor * d);
    return false;
  }
  if (!coast) return false;
  Turn(glPrFltDeltaRotation);
  // The clamp stops a very long frame from taking away more than the whole turn, which would
  // reverse the spin.
  float share = std::clamp(glPlFltDeltaReduce * engine::Time::deltaTime(), 0.f, 1.f);
  glPrFltDeltaRotation += (0 - glPrFltDeltaRotation) * share;
  return true;
}

void SpinnerBase::btnSpinner() {
  // The index advances even when no sprite exists for it. With 5 sprites, the steps to 5 and 6 log
  // an error and keep the picture, and the next press wraps to 0.
  i = i < kSpinnerSprites - 1 ? i + 1 : 0;
  if (i >= static_cast<int>(Spinners.size())) {
    engine::Log::Errorf(name(), ": spinner sprite ", i, " is not one of the ", Spinners.size(),
                        " sprites; the sprite is kept");
    return;
  }
  if (CSpinner) CSpinner->SetSprite(Spinners[i]);
}

void SpinObject::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
}

void SpinObject::Update() {
  if (!BallManager::Gameplay()) return;
  const float dt = engine::Time::deltaTime();
  if (engine::Rigidbody2D* b = body.get()) {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKey(KeyCode::A)) b->AddTorque(kKeyTorque * dt, engine::ForceMode2D::Impulse);
    if (Input::GetKey(KeyCode::D)) b->AddTorque(-kKeyTorque * dt, engine::ForceMode2D::Impulse);
    if (Input::GetKey(KeyCode::S)) b->SetAngularVelocity(b->angularVelocity() * kKeyBrake);
  }
  engine::Camera* camera = nullptr;
  // A camera on an object named Camera takes precedence over the main camera.
  if (engine::GameObject* named = engine::GameObject::Find("Camera"))
    camera = named->GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  // The speed factor scales the dragged turn; coasting uses the stored turn unscaled.
  Spin(camera, _canRotate, speed, _forceSpin);
}

void SpinObject2::Update() {
  if (Spin(engine::Camera::main(), true, 1, true))
    engine::Log::Debug(std::to_string(glPrFltDeltaRotation));
}

void SpinLogic::Update() {
  if (!held_) return;
  const float to_degrees = rotSpeed * std::numbers::pi_v<float> / 180.f;
  transform().Rotate(Vector3::Up(), -engine::Input::GetAxis("Mouse X") * to_degrees);
  transform().Rotate(Vector3::Right(), engine::Input::GetAxis("Mouse Y") * to_degrees);
}

// ---- colour picking -------------------------------------------------------------

void _myColorPicker::Awake() { instance_ = this; }

void _myColorPicker::OnDestroy() {
  // A picker that has been replaced as the instance must not clear its successor.
  if (instance_.get() == this) instance_ = nullptr;
}

void _myColorPicker::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().name() != "Color") return;
  auto* swatch = other.GetComponent<engine::SpriteRenderer>();
  if (!swatch) return;
  TheColorPicked = swatch->color;
  if (txtColor) txtColor->color = TheColorPicked;
}

void FidgetColorManager::Update() {
  _myColorPicker* picker = _myColorPicker::instance();
  if (!picker || !picker->txtColor || !FS) return;
  FS->color = picker->txtColor->color;
}

// ---- skins and the gameplay ad --------------------------------------------------

shell::GameplayAdCountdown SpinnerManager::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "FidgetSpinner_GamePlay";
  return c;
}

SpinnerManager::SpinnerManager() : unlock_(*this) {
  unlock_.kind = shell::UnlockFamily::Spinner();
  unlock_.placement = "UnlockSpiner";
  unlock_.eventPrefix = "Spinner";
  unlock_.apply = [this](int spinner) { Show(spinner); };
}

void SpinnerManager::Awake() {
  instance_ = this;
  // Handed over in Awake because Start already asks the helper to hide the icons of unlocked
  // skins.
  unlock_.watchAdIcons = AdIcons;
}

void SpinnerManager::Start() { unlock_.HideUnlockedIcons(); }

void SpinnerManager::Update() { countdown.Tick(); }

void SpinnerManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void SpinnerManager::SetSpinner(int spinner) {
  unlock_.Select(spinner);
  // A negative remembered index leaves SpinnerId alone, so UnlockSpinner still has the last valid
  // choice to put back.
  if (unlock_.rememberedIndex >= 0) SpinnerId = unlock_.rememberedIndex;
}

void SpinnerManager::UnlockSpinner() {
  // Restored before OnReward, so that the reward is handled with this skin as the remembered one.
  unlock_.rememberedIndex = SpinnerId;
  unlock_.OnReward();
}

// Switches off the caps and marks, then switches on the chosen pair and hides its ad icon. The
// loop runs over SpinnerToChange, so SelectedSpinner must not be longer. Null entries and indices
// out of range are skipped; an index outside the lists leaves no skin shown.
void SpinnerManager::Show(int spinner) {
  auto set = [](std::vector<engine::Ref<engine::GameObject>>& list, int k, bool on) {
    if (k >= 0 && k < static_cast<int>(list.size()) && list[k]) list[k]->SetActive(on);
  };
  for (int k = 0; k < static_cast<int>(SpinnerToChange.size()); ++k) {
    set(SpinnerToChange, k, false);
    set(SelectedSpinner, k, false);
  }
  set(SpinnerToChange, spinner, true);
  set(SelectedSpinner, spinner, true);
  set(AdIcons, spinner, false);
}

// ---- sound, end sequence and rotor -----------------------------------------------

namespace {
// The first instance is kept; a later one removes its own object.
template <typename T>
void KeepFirst(engine::Ref<T>& instance, T& self) {
  // Destroying the game object takes its other components along with the duplicate.
  if (instance && instance.get() != &self) {
    engine::Object::Destroy(&self.gameObject());
    return;
  }
  instance = &self;
}
}  // namespace

void SoundManager::Awake() { KeepFirst(instance_, *this); }

void SoundManager::PlaySingle(const engine::AudioClipPtr& clip) {
  if (!efxSource) return;
  efxSource->SetClip(clip);
  efxSource->Play();
}

void SoundManager::RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips) {
  // An empty list has to be turned away first, as there would be no valid index to draw.
  if (!efxSource || clips.empty()) return;
  int k = engine::Random::Range(0, static_cast<int>(clips.size()));
  efxSource->SetPitch(engine::Random::Range(lowPitchRange, highPitchRange));
  efxSource->SetClip(clips[k]);
  efxSource->Play();
}

void SoundManager::RandomizeSfxShot(const std::vector<engine::AudioClipPtr>& clips) {
  if (!efxSource || clips.empty()) return;
  int k = engine::Random::Range(0, static_cast<int>(clips.size()));
  efxSource->SetPitch(engine::Random::Range(lowPitchRange, highPitchRange));
  efxSource->PlayOneShot(clips[k]);
}

void MynewGameManager::Awake() { KeepFirst(instance_, *this); }

// Adds the step once per frame, so its duration depends on the frame rate: 255 frames take 4.25 s
// at 60 frames per second. The image is looked up anew each time because it may go away between
// frames.
engine::Routine MynewGameManager::Fade(float step, int frames) {
  for (int f = 0; f < frames; ++f) {
    if (engine::Image* img = imgFade.get()) img->color.a += step;
    co_await engine::NextFrame();
  }
}

engine::Routine MynewGameManager::FadeAndChangeBackgound() {
  // Run by the rotor: it ends early if this manager goes first.
  engine::Ref<MynewGameManager> self(this);
  co_await engine::Seconds(3);
  if (!self) co_return;
  // Started without being awaited, so the 5 s below run alongside the fade. Counted from the call,
  // the background and song come at 8 s, the end picture at 28 s and the game over screen at 33 s.
  StartRoutine(Fade(0.005f, 255));
  co_await engine::Seconds(5);
  if (!self) co_return;
  if (imgBackground) imgBackground->SetActive(true);
  StartRoutine(Fade(-0.005f, 255));
  if (SoundManager* sound = SoundManager::instance())
    if (sound->musicSource) {
      sound->musicSource->SetClip(acEndSong);
      sound->musicSource->Play();
    }
  co_await engine::Seconds(20);
  if (!self) co_return;
  if (imgTheEnd) imgTheEnd->SetActive(true);
  co_await engine::Seconds(5);
  if (!self) co_return;
  if (goGameOverScreen) goGameOverScreen->SetActive(true);
}

void Rotor::Start() {
  glPlCurrentState = states::Waiting;
  animator = GetComponentInParent<engine::Animator>();
}

void Rotor::Update() {
  switch (glPlCurrentState) {
    case states::Waiting:
      if (glPlSpinObject && !glPlSpinObject->glPlBoolCanRotate) glPlCurrentState = states::Ready;
      break;
    case states::Ready:
      StartRoutine(PullOut());
      break;
    case states::PullingOut:
      break;
    case states::PulledOut:
      if (glPlTfsBlades) glPlTfsBlades->Rotate(Vector3::Up(), glPlFloatRotationSpeed);
      break;
  }
}

engine::Routine Rotor::PullOut() {
  // Set before the first wait; if the state were still Ready at the next Update, a second PullOut
  // would start.
  glPlCurrentState = states::PullingOut;
  co_await engine::Seconds(glPlIntSecsBeforePulling);
  SoundManager* sound = SoundManager::instance();
  if (sound && sound->musicSource) sound->musicSource->Stop();
  Vector3 target = transform().position() + Vector3{0, 2, 0};
  // Until it stands at the target (to within what a parent's transform keeps).
  while ((transform().position() - target).SqrMagnitude() > kArrived) {
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), target, engine::Time::deltaTime()));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(glPlIntSecsAfterPulling);
  glPlCurrentState = states::PulledOut;
  // Fetched again, since the sound manager may have gone during the waits.
  sound = SoundManager::instance();
  if (sound) sound->PlaySingle(glPlACHelicopter);
  if (animator) animator->SetBool("FlyingAway", true);
  if (MynewGameManager* end = MynewGameManager::instance())
    StartRoutine(end->FadeAndChangeBackgound());
}

}  // namespace toys::spinner
