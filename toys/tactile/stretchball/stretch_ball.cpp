/*
 * Turns finger events into a deformed ball, a launch and a return. EntraTocco raises a finger's
 * flag, Deforma turns the touch points into blend weights and a stretch amount, and EsciTocco
 * decides whether to call Launch. Update then runs the flight from timerRitorno and isFliyng, and
 * picks the look and volume. Start must come before the first launch, because it finds the
 * rigidbody that Launch pushes. Choosing a skin goes through unlock_, and the new look arrives
 * when the scene reloads and Start reads the stored index.
 */
#include "toys/tactile/stretchball/stretch_ball.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "shell/data_controller.h"
#include "shell/hub/scene_flow.h"

namespace stretchball {

using engine::Vector3;
using engine::mathf::Clamp01;

namespace {
constexpr int kPullShape = 0;     // one-finger pull
constexpr int kStretchShape = 1;  // two-finger stretch
// Below this speed a braked flight has come to rest.
constexpr float kRestSpeed = 0.05f;
// Nearer than this to the carrier's axis, a point gives no direction to turn to.
constexpr float kMinTurnDistance = 1e-3f;
}  // namespace

StretchBall::StretchBall() : unlock_(*this) {
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = "Slimy_GamePlay";
  unlock_.kind = shell::UnlockFamily::StretchBall();
  unlock_.placement = "UnlockStretchBall";
  unlock_.storeSelection = [](int i) { shell::DataController::SetStretchBall(i); };
  unlock_.eventPrefix = "StretchBall";
  // The game bar overlay is added on top only when the ball's scene could be loaded.
  unlock_.apply = [](int) {
    if (shell::LoadSceneOrGoHome(kSceneBuildIndex, "StretchBall.GenerateStretchBall"))
      engine::SceneManager::LoadScene(shell::kGameBarOverlayIndex, engine::LoadSceneMode::Additive);
  };
}

void StretchBall::Awake() { instance = this; }

void StretchBall::OnDestroy() {
  // A newer ball may already have claimed the slot in its Awake, so only the current holder clears
  // it.
  if (instance.get() == this) instance = nullptr;
}

void StretchBall::Start() {
  if (auto* carrier = pallaContainer.get())
    pallaContainerRigid = carrier->GetComponent<engine::Rigidbody>();
  _currentIndex = shell::DataController::StretchBall();
  if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_textureData.size())) {
    engine::Log::Errorf("StretchBall: the stored skin ", _currentIndex, " is not one of the ",
                        _textureData.size(), " skins; skin 0 is shown");
    // Only the working index falls back; the stored value is not rewritten.
    _currentIndex = 0;
  }
  // Skin 0 is skipped, as no unlock flag is consulted for it.
  for (size_t j = 1; j < _textureData.size(); ++j)
    if (_textureData[j].adIcons && shell::DataController::GetUnlockStretchBall(static_cast<int>(j)))
      _textureData[j].adIcons->SetActive(false);
  ShowMark(_currentIndex);
  if (materiale && !_textureData.empty())
    materiale->SetTexture("_MatCap",
                          _textureData[static_cast<size_t>(_currentIndex)].NormalTexture);
}

// With a cap of 20, a stretch of 0.5 gives 15, while a stretch of 2 would give 60 and is cut to
// 20.
float StretchBall::LaunchSpeed(float stretch) const { return std::min(maxVelocita, stretch * 30); }

void StretchBall::SetBlend(int shape, float weight) {
  if (auto* m = meshPalla.get()) m->SetBlendShapeWeight(shape, weight);
}

float StretchBall::Blend(int shape) const {
  auto* m = meshPalla.get();
  return m ? m->GetBlendShapeWeight(shape) : 0.f;
}

void StretchBall::EntraTocco(const toys::Tocco& tocco) {
  engine::Log::Infof("StretchBall: finger ", tocco.indiceTocco, " on the ball");
  if (isFliyng) return;
  if (tocco.indiceTocco == 1) toccoOn_1 = true;
  if (tocco.indiceTocco == 0) toccoOn_0 = true;
}

void StretchBall::Deforma(const toys::Tocco& tocco) {
  if (isFliyng) return;
  Vector3 p = tocco.posizioneWorld;
  // A finger 1 whose press was ignored, for example during a flight, joins in here once finger 0
  // is down.
  if (toccoOn_0 && tocco.indiceTocco == 1) toccoOn_1 = true;
  engine::Transform* carrier = pallaContainer.get();
  float dt = engine::Time::deltaTime();
  if (toccoOn_0 && toccoOn_1) {
    // Each call carries one finger, so the distance pairs its fresh point with the last one stored
    // for the other.
    if (tocco.indiceTocco == 0) _posizioneTocco1 = p;
    if (tocco.indiceTocco == 1) _posizioneTocco2 = p;
    allungamento = Vector3::Distance(_posizioneTocco1, _posizioneTocco2);
    SetBlend(kPullShape, 0);
    // Fingers 0.4 apart give a weight of 4.8.
    SetBlend(kStretchShape, allungamento * 12);
    if (carrier) {
      TurnToward(*carrier, _posizioneTocco1);
      Vector3 mid = (_posizioneTocco1 + _posizioneTocco2) * 0.5f;
      carrier->SetPosition(Vector3::Lerp(carrier->position(), mid, Clamp01(dt * 12)));
    }
  } else if (toccoOn_0 || toccoOn_1) {
    _posizioneTocco1 = p;
    Vector3 rest = centro ? centro->position() : Vector3{};
    allungamento = Vector3::Distance(rest, p) / 1.6f;
    if (carrier) {
      // The carrier goes back to rest before turning, because TurnToward measures the direction
      // from the carrier's position.
      carrier->SetPosition(rest);
      TurnToward(*carrier, p);
    }
    // A finger 1.2 from rest gives 1.2 / 1.6 = 0.75 and a weight of 30. The stretch shape left
    // from a two-finger hold is eased out rather than cut.
    SetBlend(kPullShape, allungamento * 40);
    SetBlend(kStretchShape, engine::mathf::Lerp(Blend(kStretchShape), 0, Clamp01(dt * 30)));
  }
}

void StretchBall::TurnToward(engine::Transform& carrier, Vector3 point) {
  // The carrier turns about its up axis, the world forward: the point's offset
  // along that axis is left out, and a point on the axis (a finger right on
  // the centre) leaves the turn as it was, rather than turning the ball edge-on.
  Vector3 up = Vector3::Forward();
  Vector3 d = point - carrier.position();
  d -= up * Vector3::Dot(d, up);
  if (d.SqrMagnitude() < kMinTurnDistance * kMinTurnDistance) return;
  carrier.LookAt(carrier.position() + d, up);
}

// Lifting either finger clears both flags, so the one still down stops deforming and its own
// release cannot launch again. Finger 0 launches only above a stretch of 0.5, finger 1 at any
// stretch.
void StretchBall::EsciTocco(const toys::Tocco& tocco) {
  if (tocco.indiceTocco == 0) {
    toccoOn_1 = false;
    if (toccoOn_0 && allungamento > 0.5f) Launch(_posizioneTocco1);
    toccoOn_0 = false;
  } else if (tocco.indiceTocco == 1) {
    // Read before the flag is cleared, since it decides which stored point the launch starts from.
    bool two_fingers = toccoOn_0;
    toccoOn_0 = false;
    // Alone, finger 1's own pull stored its point where finger 0's goes.
    if (toccoOn_1) Launch(two_fingers ? _posizioneTocco2 : _posizioneTocco1);
    toccoOn_1 = false;
  }
}

void StretchBall::Launch(Vector3 from) {
  Vector3 rest = centro ? centro->position() : Vector3{};
  Vector3 to_rest = rest - from;
  // A point on the rest position has no direction to normalize, so the ball gets no speed but
  // still counts as flying.
  Vector3 velocity =
      to_rest.Magnitude() <= 1e-5f ? Vector3{} : to_rest.Normalized() * LaunchSpeed(allungamento);
  if (pallaContainerRigid) pallaContainerRigid->SetVelocity(velocity);
  isFliyng = true;
  // The reset has to follow the velocity above, which is computed from this stretch.
  allungamento = 0;
  timerRitorno = maxTimerRitorno;
}

void StretchBall::Update() {
  float dt = engine::Time::deltaTime();
  isDeforming = toccoOn_0 || toccoOn_1;
  engine::Transform* carrier = pallaContainer.get();
  if (!isDeforming) {
    // While the timer runs the ball flies freely, with neither braking nor recall.
    if (timerRitorno > 0) {
      timerRitorno -= dt;
    } else if (carrier) {
      Vector3 rest = centro ? centro->position() : Vector3{};
      if (Vector3::Distance(carrier->position(), rest) < distanzaRitorno) {
        if (pallaContainerRigid) {
          // Each frame removes a share of the speed, so it shrinks without reaching zero by
          // itself; kRestSpeed decides when the flight ends.
          Vector3 v =
              Vector3::Lerp(pallaContainerRigid->velocity(), {}, Clamp01(dt * potenzaFrizione));
          pallaContainerRigid->SetVelocity(v);
          // A flight braked to rest inside the return radius is over too.
          if (isFliyng && v.Magnitude() < kRestSpeed) {
            pallaContainerRigid->SetVelocity({});
            isFliyng = false;
          }
        } else {
          isFliyng = false;
        }
      } else {
        // Touches count again from here, while the ball is still gliding back. The velocity is
        // zeroed so physics does not work against the position set below.
        isFliyng = false;
        if (pallaContainerRigid) pallaContainerRigid->SetVelocity({});
        carrier->SetPosition(Vector3::Lerp(carrier->position(), {}, Clamp01(dt * 12)));
      }
    }
    float ease = Clamp01(dt * 12);
    SetBlend(kPullShape, engine::mathf::Lerp(Blend(kPullShape), 0, ease));
    SetBlend(kStretchShape, engine::mathf::Lerp(Blend(kStretchShape), 0, ease));
  }

  if (!_textureData.empty() && _currentIndex >= 0 &&
      _currentIndex < static_cast<int>(_textureData.size())) {
    const TextureDataStretch& skin = _textureData[static_cast<size_t>(_currentIndex)];
    engine::AudioSource* sound = myAudio.get();
    // Launch has already zeroed the stretch, so flight is tested first to keep the stretched look
    // in the air.
    if (isFliyng) {
      if (materiale) materiale->SetTexture("_MatCap", skin.DeformAbleTexture);
      if (sound) sound->SetVolume(engine::mathf::Lerp(sound->volume(), 0, Clamp01(dt * 3)));
    } else if (allungamento < 0.5f || !isDeforming) {
      if (materiale) materiale->SetTexture("_MatCap", skin.NormalTexture);
      if (sound) sound->SetVolume(0);
    } else if (allungamento > 0.5f) {
      if (materiale) materiale->SetTexture("_MatCap", skin.DeformAbleTexture);
      if (sound) sound->SetVolume(allungamento / 20);
    }
  }
  countdown.Tick();
}

void StretchBall::ShowMark(int index) {
  for (auto& skin : _textureData)
    if (skin.selectedImg) skin.selectedImg->SetActive(false);
  if (index >= 0 && index < static_cast<int>(_textureData.size()) &&
      _textureData[static_cast<size_t>(index)].selectedImg)
    _textureData[static_cast<size_t>(index)].selectedImg->SetActive(true);
}

void StretchBall::GenerateStretchBall(int shapeIndex) {
  if (shapeIndex < 0 || shapeIndex >= static_cast<int>(_textureData.size())) {
    engine::Log::Errorf("StretchBall: there is no skin ", shapeIndex, " (", _textureData.size(),
                        " skins); the skin is unchanged");
    return;
  }
  // The mark moves even when the skin turns out to be locked; the ball's look does not change
  // here.
  ShowMark(shapeIndex);
  std::vector<engine::Ref<engine::GameObject>> badges;
  // Empty badges are copied too, so that positions in the list match skin indices.
  for (auto& skin : _textureData) badges.push_back(skin.adIcons);
  unlock_.watchAdIcons = badges;
  unlock_.Select(shapeIndex);
  if (unlock_.rememberedIndex >= 0) unlockStretchIndex = unlock_.rememberedIndex;
}

void StretchBall::UnlockStretchBall() {
  // OnReward works from the remembered index, so it is restored from the public copy first.
  unlock_.rememberedIndex = unlockStretchIndex;
  unlock_.OnReward();
}

}  // namespace stretchball
