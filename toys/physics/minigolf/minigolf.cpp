/*
 * Turns a drag on the touch area into a putt and keeps the score. A press puts the ball back on
 * the tee and opens the aim, each held touch recomputes direction and power from the finger's
 * distance to the tee, and a release on the area makes them the ball's velocity; isOnObject
 * carries the open aim between these calls. The fixed step then caps the speed. A ball in the hole
 * goes through TriggerBuca to Buca, which resets the ball, adds a point and moves the hole on.
 * Most scene references are checked before use, so a partly wired scene still runs.
 */
#include "toys/physics/minigolf/minigolf.h"

#include <algorithm>
#include <string>

namespace toys::minigolf {

using engine::Vector3;

namespace {
constexpr float kTiny = 0.00001f;
constexpr float kScoringSpeed = 200;

// A direction of almost no length gives no facing, so the transform keeps the one it had.
void Face(engine::Transform* t, Vector3 dir) {
  if (!t || dir.Magnitude() <= kTiny) return;
  t->SetRotation(engine::Quaternion::LookRotation(dir));
}
}  // namespace

Minigolf* Minigolf::Instance = nullptr;

shell::GameplayAdCountdown Minigolf::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  // The pipe puzzle's placement: both toys share it.
  c.placement = "PipePuzzle_GamePlay";
  return c;
}

void Minigolf::Awake() { Instance = this; }

void Minigolf::OnDestroy() {
  // Only the current instance clears the pointer, so destroying an older one does not drop a newer
  // one that has since woken.
  if (Instance == this) Instance = nullptr;
}

// The power is 5 plus 0.6 per unit of pull, capped at 8: 2.5 units back give 6.5, and from 5 units
// on it stays at 8.
float Minigolf::Potenza(float length) { return std::min(length * 2 / 10 * 3 + 5, 8.f); }

// It maps powers 5 to 8 onto lengths 1 to 7, so 6.5 gives 4.
float Minigolf::ArrowLength(float p) { return (p - 5) / 3 * 6 + 1; }

void Minigolf::Update() {
  // ResetPalla already cleared the trail, but the trail may still record a point from before the
  // ball moved; this second clear, a frame later, removes it.
  if (clear_trail_next_frame_) {
    clear_trail_next_frame_ = false;
    if (sciaPallina) sciaPallina->Clear();
  }
  countdown.Tick();
}

void Minigolf::FixedUpdate() {
  if (!pallina) return;
  Vector3 v = pallina->velocity();
  float speed = v.Magnitude();
  // Scaling the whole vector lowers the speed and keeps the direction: 80 is multiplied by 70/80.
  if (speed > kMaxSpeed) pallina->SetVelocity(v * (kMaxSpeed / speed));
}

void Minigolf::OnPress(const Tocco& tocco) {
  if (!tocco.isOnObject) return;
  if (trigger) trigger->SetLocalScale({kAreaAiming, kAreaAiming, kAreaAiming});
  isOnObject = true;
  ResetPalla();
}

void Minigolf::OnKeep(const Tocco& tocco) {
  if (!isOnObject) return;
  if (traiettoria && !traiettoria->gameObject().activeSelf())
    traiettoria->gameObject().SetActive(true);
  Vector3 tee = spawer ? spawer->position() : Vector3{};
  _direzioneLancio = tee - tocco.posizioneWorld;
  float l = _direzioneLancio.Magnitude();
  potenza = Potenza(l);
  if (freccia) freccia->SetLocalScale({1, 1, ArrowLength(potenza)});
  // A finger right on the tee gives a zero direction instead of a division by zero, and Face then
  // leaves both markers as they were.
  Vector3 u = l <= kTiny ? Vector3{} : _direzioneLancio / l;
  Face(freccia.get(), {-u.x, 0, -u.z});
  Face(traiettoria.get(), {u.x, 0, u.z});
}

void Minigolf::Lancia(const Tocco& tocco) {
  // A release off the area returns before the flag is cleared, so the aim stays open and its arrow
  // stays visible.
  if (!tocco.isOnObject || !isOnObject) return;
  if (trigger) trigger->SetLocalScale({kAreaRest, kAreaRest, kAreaRest});
  isOnObject = false;
  if (freccia) freccia->gameObject().SetActive(false);
  if (traiettoria) traiettoria->gameObject().SetActive(false);
  // The direction is not normalised, so the pull counts twice, in its length and in the power: 10
  // units back leave at 10 * 8 = 80.
  if (pallina) pallina->SetVelocity(_direzioneLancio * potenza);
}

void Minigolf::TriggerBuca(const std::string& /*tag*/) {
  if (pallina && pallina->velocity().Magnitude() < kScoringSpeed) Buca();
}

void Minigolf::Buca() {
  PlayAudio(applauso, 1);
  if (particelleVittoria) particelleVittoria->Play();
  ResetPalla();
  _punti += 1;
  if (scrittaPunti) scrittaPunti->text = std::to_string(_punti);
  // With no places listed the point still counts and the hole stays put. Otherwise the index wraps
  // to 0 after the last place.
  if (posizioniBuche.empty()) return;
  _indiceBuca += 1;
  if (_indiceBuca >= static_cast<int>(posizioniBuche.size())) _indiceBuca = 0;
  if (buca) buca->SetPosition(posizioniBuche[static_cast<size_t>(_indiceBuca)]);
}

void Minigolf::ResetPalla() {
  if (freccia) {
    freccia->gameObject().SetActive(true);
    freccia->SetLocalScale({1, 1, 1});
  }
  if (pallina) {
    pallina->SetPosition(spawer ? spawer->position() : Vector3{});
    pallina->SetVelocity({});
    pallina->SetRotation(engine::Quaternion::Identity());
    pallina->SetAngularVelocity({});
  }
  if (sciaPallina) sciaPallina->Clear();
  clear_trail_next_frame_ = true;
}

void Minigolf::PlayAudio(const engine::AudioClipPtr& clip, float volume, int /*channel*/) {
  // A request made while a clip is playing is dropped, not queued, so quick scores do not restart
  // the applause.
  if (!AudioSourcesClips || AudioSourcesClips->isPlaying()) return;
  AudioSourcesClips->SetVolume(volume);
  AudioSourcesClips->SetClip(clip);
  AudioSourcesClips->Play();
}

}  // namespace toys::minigolf
