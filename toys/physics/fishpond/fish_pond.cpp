/*
 * Runs the pond through two separate responses to the pointer. A press makes FishManager put the
 * scare object under it, whose trigger sends fish off faster to a new target until a delay or the
 * border calms them. A release makes ScreenClickRipple choose a style and record the click in one
 * of three slots. Its Update ages the slots and copies them to the materials, and LateUpdate then
 * hangs the chosen material on the camera. FishManager also spawns fish on a timer and ticks the
 * ad countdown.
 */
#include "toys/physics/fishpond/fish_pond.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/layers.h"
#include "engine/random/random.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"

namespace toys::fishpond {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
// Distances up to this length are treated as zero, to avoid dividing by them.
constexpr float kTiny = 0.00001f;

// Picks a random element, or null from an empty list. It relies on the integer Range leaving out
// its upper bound. The pointer goes into the vector, so use it before the vector changes.
template <typename T>
const T* Pick(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  return &items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}
}  // namespace

// ---- one fish ----------------------------------------------------------------------

void FishController::Start() {
  // The targets are gathered once, so this fish won't choose one created later.
  Targets.clear();
  for (engine::GameObject* t : engine::GameObject::FindGameObjectsWithTag("FishTarget"))
    Targets.push_back(t);
  PickTarget();
  rb = gameObject().GetComponent<engine::Rigidbody2D>();
}

void FishController::PickTarget() {
  // If the list is empty or the chosen target is gone, the fish keeps its previous target.
  if (const auto* t = Pick(Targets); t && t->get()) _myTarget = &(*t)->transform();
}

// The raised speed is also the signal: Update sees it above the calm speed and schedules the
// return to calm. The new target is drawn from the full list, so it can be the old one again.
void FishController::Scare() {
  PickTarget();
  _moveSpeed = kScaredSpeed;
  _turnSpeed = kScaredTurn;
}

// Only the speeds change. The fish goes on towards the target it had.
void FishController::CalmDown() {
  _moveSpeed = kCalmSpeed;
  _turnSpeed = kCalmTurn;
}

void FishController::Update() {
  if (!rb) return;
  if (_myTarget) {
    const Vector3 t = _myTarget->position();
    // The aim point lies 0.1 to 0.2 below and left of the target and is drawn anew each frame, so
    // the heading wavers slightly.
    const float u = engine::Random::Range(0.1f, 0.2f), w = engine::Random::Range(0.1f, 0.2f);
    const Vector2 aim{t.x - u, t.y - w};
    Vector2 dir = aim - rb->position();
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // On top of the aim point there is no direction, and a zero vector gives no turn.
    dir = len > kTiny ? Vector2{dir.x / len, dir.y / len} : Vector2{0, 0};
    const Vector3 up = transform().up();
    // This is the cross product of heading and direction, the sine of the angle between them.
    // Facing up (0, 1) with the target to the right (1, 0) gives -1, a full-speed clockwise turn.
    // Straight ahead and straight behind both give 0.
    rb->SetAngularVelocity((dir.y * up.x - dir.x * up.y) * _turnSpeed);
    // The fish moves along its heading, not straight at the target, so it swims in curves.
    // Arriving changes nothing: a new target is chosen only in Start and Scare.
    rb->SetVelocity(Vector2{up.x, up.y} * _moveSpeed);
  }
  // Every frame of a scare schedules its own calm-down; they pile up.
  if (_moveSpeed > kCalmSpeed) Invoke("ResetSpeed", [this] { CalmDown(); }, kCalmDownDelay);
}

void FishController::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().name() == "border") CalmDown();
}

// ---- the scare object --------------------------------------------------------------

void ScaryObjectManager::Start() { _activeTimer = kActiveSeconds; }

void ScaryObjectManager::Update() {
  _activeTimer -= engine::Time::deltaTime();
  // Switched off, not destroyed, so that PlaceScare can use the same object for the next press.
  if (_activeTimer <= 0) gameObject().SetActive(false);
}

void ScaryObjectManager::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Fish")) return;
  if (auto* fish = other.gameObject().GetComponent<FishController>()) fish->Scare();
}

// ---- the pond ----------------------------------------------------------------------

shell::GameplayAdCountdown FishManager::MakeCountdown() {
  shell::GameplayAdCountdown c;
  // Only the form and placement are set here. The scene supplies the times when it builds the
  // pop-up.
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "WaterRipple_GamePlay";
  return c;
}

// The first spawn comes after a full interval, not at once.
void FishManager::Start() { _tempFishGenTime = FishGenTime; }

// A reference to a destroyed fish tests false, so it isn't counted.
int FishManager::liveFish() const {
  return static_cast<int>(std::count_if(fish_.begin(), fish_.end(),
                                        [](const auto& f) { return static_cast<bool>(f); }));
}

void FishManager::Spawn() {
  // Drops destroyed fish first, which keeps the list from growing with dead references.
  std::erase_if(fish_, [](const auto& f) { return !f; });
  // A maximum of zero or less means no limit.
  if (maxFish > 0 && liveFish() >= maxFish) return;
  const engine::Prefab* prefab = Pick(FishPrefab);
  const auto* at = Pick(FishPos);
  // If a prefab or spawn point is missing, this turn is skipped and the next one comes after
  // another interval.
  if (!prefab || !*prefab || !at || !at->get()) return;
  fish_.push_back(
      &engine::Instantiate(*prefab, (*at)->position(), engine::Quaternion::Identity()));
}

void FishManager::PlaceScare() {
  if (!ScaryObjectPrefab) return;
  engine::GameObject& scare = *ScaryObjectPrefab;
  scare.SetActive(true);
  // Start sets the timer only once in the object's life, so each later press has to refill it
  // here. A press while the object is still active extends its stay.
  if (auto* s = scare.GetComponent<ScaryObjectManager>()) s->_activeTimer = ScaryObjectManager::kActiveSeconds;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // The object's present depth from the camera is reused, so the converted point stays on the same
  // plane as before and only moves across the view.
  const float depth = cam->WorldToScreenPoint(scare.transform().position()).z;
  const Vector3 mouse = engine::Input::mousePosition();
  const Vector3 world = cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
  scare.transform().SetPosition(world);
  // The body is moved along with the transform, so that physics tests for fish at the new place.
  if (auto* body = scare.GetComponent<engine::Rigidbody2D>()) body->SetPosition({world.x, world.y});
}

void FishManager::Update() {
  _tempFishGenTime -= engine::Time::deltaTime();
  if (_tempFishGenTime <= 0) {
    Spawn();
    // The timer restarts from the full interval and drops any overshoot. With an interval of 2.5
    // s, a single 3 s frame spawns one fish and the wait begins again.
    _tempFishGenTime = FishGenTime;
  }
  if (engine::Input::GetMouseButtonDown(0)) PlaceScare();
  countdown.Tick();
}

// ---- the ripple --------------------------------------------------------------------

void ScreenClickRipple::Start() {
  if (Hand) Hand->SetActive(true);
  // This scale is global. At 0, the spawn and scare timers, which count down by deltaTime, would
  // stand still.
  engine::Time::SetTimeScale(1);
  m_RippleClick = {RippleClick{}, RippleClick{}, RippleClick{}};
  if (!m_Camera) m_Camera = engine::Camera::main();
  engine::Scene& scene = gameObject().scene();
  if (m_Camera) {
    // As a child of the main camera it shares that camera's position and rotation. It stays
    // disabled until UpdateMask needs it.
    engine::GameObject& rt = scene.Create("Ripple Mask Camera", &m_Camera->transform());
    auto& cam = rt.AddComponent<engine::Camera>();
    cam.SetEnabled(false);
    m_RTCam = &cam;
  }
  // Sized to the screen as it is at Start; a later change of screen size doesn't resize it.
  m_RTRippleMask = engine::RenderTexture::Make(engine::Screen::width(), engine::Screen::height(), 24);
  m_RTRippleMask->SetName("Ripple Mask");
  AS = gameObject().GetComponent<engine::AudioSource>();
}

void ScreenClickRipple::Release() {
  if (Hand) Hand->SetActive(false);
  // The random number 0, 1 or 2 becomes the style for the whole screen, so ripples still running
  // from earlier clicks change style too.
  m_RippleType = static_cast<ERippleType>(engine::Random::Range(0, 3));
  RippleClick& slot = m_RippleClick[static_cast<size_t>(m_CurrentRippleClick)];
  const Vector3 mouse = engine::Input::mousePosition();
  // At least 1, so the divisions below can't divide by zero.
  const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
  // Positions are stored as fractions of the screen. On a 1080 by 1920 screen a release at (540,
  // 480) gives 0.5 and 0.25, or 0.75 for the vertical with anti-aliasing on.
  slot.MouseX = mouse.x / w;
  slot.MouseY = m_AntiAliasing ? 1 - mouse.y / h : mouse.y / h;
  slot.Progress = 0;
  if (m_RippleType == ERippleType::Ripple2) slot.Strength = m_Ripple2.StrengthInit;
  // The slots form a ring of 0, 1, 2 and back to 0, so a fourth release replaces the oldest
  // ripple.
  m_CurrentRippleClick = (m_CurrentRippleClick + 1) % 3;
  if (AS) {
    if (const engine::AudioClipPtr* clip = Pick(Clips)) AS->PlayOneShot(*clip);
  }
}

// Copies the main camera's view to the mask camera each frame the mask is on, so that the mask
// lines up with the picture even if the view changes.
void ScreenClickRipple::UpdateMask() {
  const bool on = m_EnableMaskObjects && m_RTCam && m_Camera;
  if (on) {
    engine::Camera& rt = *m_RTCam;
    const engine::Camera& from = *m_Camera;
    rt.orthographic = from.orthographic;
    rt.orthographicSize = from.orthographicSize;
    rt.fieldOfView = from.fieldOfView;
    rt.nearClipPlane = from.nearClipPlane;
    rt.farClipPlane = from.farClipPlane;
    rt.rect = from.rect;
    // A lower depth renders first, so the mask is ready when the main camera draws.
    rt.depth = from.depth - 1;
    rt.clearFlags = engine::CameraClearFlags::SolidColor;
    rt.backgroundColor = engine::Color{0, 0, 0, 1};
    const int layer = engine::LayerMask::NameToLayer(m_RippleMaskName);
    // If the layer doesn't exist the camera draws no objects, and the mask holds just its black
    // background.
    rt.cullingMask = layer >= 0 ? (1u << layer) : 0u;
    rt.targetTexture = m_RTRippleMask;
    rt.SetReplacementShader(m_SdrRippleMask, "");
  }
  if (m_RTCam) m_RTCam->SetEnabled(on);
  for (const engine::MaterialPtr& m : m_Mat) {
    if (!m) continue;
    if (m_EnableMaskObjects) {
      m->EnableKeyword("SR_MASK");
      m->SetTexture("_MaskTex", m_RTRippleMask);
    } else {
      m->DisableKeyword("SR_MASK");
    }
  }
}

void ScreenClickRipple::WriteMaterials() {
  if (engine::Material* m = m_Mat[0].get()) {
    m->SetFloat("_Spread", m_Ripple1.Spread);
    m->SetFloat("_Amplitude", m_Ripple1.Amplitude);
    m->SetFloat("_Gap", m_Ripple1.Gap);
  }
  if (engine::Material* m = m_Mat[1].get()) {
    m->SetFloat("_Spread", m_Ripple2.Spread);
    m->SetFloat("_Frequence", m_Ripple2.Frequence);
    m->SetFloat("_Velocity", m_Ripple2.Velocity);
  }
  if (engine::Material* m = m_Mat[2].get()) {
    m->SetFloat("_Frequence", m_Ripple3.Frequence);
    m->SetFloat("_Speed", m_Ripple3.Speed);
    m->SetFloat("_Strength", m_Ripple3.Strength);
    m->SetFloat("_WaveWidth", m_Ripple3.WaveWidth);
    m->SetFloat("_Spread", m_Ripple3.Spread);
    m->SetFloat("_CurWaveDis", m_RippleClick[0].Progress);
  }
  static const char* const kSlots[] = {"_Ripple1", "_Ripple2", "_Ripple3"};
  // Every material receives all three slots, not just the one on screen, so a change of style on
  // the next release has current data.
  for (size_t i = 0; i < m_Mat.size(); ++i) {
    if (!m_Mat[i]) continue;
    for (size_t s = 0; s < 3; ++s) {
      const RippleClick& c = m_RippleClick[s];
      // The components are horizontal position, vertical position, progress and strength. Strength
      // goes only to the second material; the others get 0.
      m_Mat[i]->SetVector(kSlots[s], Vector4{c.MouseX, c.MouseY, c.Progress, i == 1 ? c.Strength : 0});
    }
  }
}

void ScreenClickRipple::ShowInternalMap() {
  if (!m_ShowInternalMaps || !m_Camera) {
    if (m_InternalMap) m_InternalMap->SetActive(false);
    return;
  }
  // The quad is made the first time the map is shown, then kept and only hidden or shown.
  if (!m_InternalMap) {
    engine::GameObject& quad = engine::Primitives::Create(
        gameObject().scene(), engine::PrimitiveType::Quad, &m_Camera->transform());
    quad.SetName("Ripple Mask Map");
    auto mat = engine::Material::Make(kInternalMapShader);
    quad.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    m_InternalMap = &quad;
  }
  m_InternalMap->SetActive(true);
  if (auto* r = m_InternalMap->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial())
    r->sharedMaterial()->SetMainTexture(m_RTRippleMask);
  // The quad covers the 128 x 128 pixel box at (10, 10), just past the near plane.
  const engine::Camera& cam = *m_Camera;
  const float z = cam.nearClipPlane + 0.01f;
  const float half = kMapSize / 2.0f;
  const Vector3 centre = cam.ScreenToWorldPoint({kMapMargin + half, kMapMargin + half, z});
  const Vector3 a = cam.ScreenToWorldPoint({kMapMargin, kMapMargin, z});
  const Vector3 b = cam.ScreenToWorldPoint({kMapMargin + 2 * half, kMapMargin + 2 * half, z});
  engine::Transform& t = m_InternalMap->transform();
  t.SetPosition(centre);
  t.SetRotation(cam.transform().rotation());
  // Measuring the corners in camera space gives width and height along the camera's own axes,
  // which world coordinates wouldn't if the camera were rotated. With 16 units over 1920 pixels,
  // 128 pixels come to about 1.07 units.
  const Vector3 ra = cam.WorldToCameraPoint(a), rb2 = cam.WorldToCameraPoint(b);
  t.SetLocalScale({std::abs(rb2.x - ra.x), std::abs(rb2.y - ra.y), 1});
}

void ScreenClickRipple::Update() {
  engine::QualitySettings::SetAntiAliasing(m_AntiAliasing ? 8 : 0);
  // The release is handled before the slots advance and the materials are written, so a new ripple
  // shows in the same frame, already one step along.
  if (engine::Input::GetMouseButtonUp(0)) Release();
  UpdateMask();
  for (RippleClick& c : m_RippleClick) {
    // The step is per frame, not per second, so ripples spread faster at a higher frame rate.
    // Strength also falls per frame and stops at 0.
    c.Progress += kProgressPerFrame;
    c.Strength = std::max(c.Strength - m_Ripple2.StrengthDecay, 0.0f);
  }
  WriteMaterials();
}

void ScreenClickRipple::LateUpdate() {
  if (m_Camera) {
    const engine::MaterialPtr& current = m_Mat[static_cast<size_t>(m_RippleType)];
    // The list is rebuilt each frame with the current style alone, so an effect that other code
    // adds to this camera's list is removed here.
    m_Camera->postProcess.clear();
    if (current) m_Camera->postProcess.push_back(current);
  }
  ShowInternalMap();
}

}  // namespace toys::fishpond
