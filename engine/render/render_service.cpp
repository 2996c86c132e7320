/*
 * Keeps the lists of active renderers, cameras, lights and overlays, steps particle and trail
 * effects, and decides what a camera draws and in which order. Objects store their own list slot,
 * with -1 meaning unregistered, which makes repeated adds and removes harmless. A hook in the
 * Animators phase runs StepEffects, while DrawList::Build reads the renderer list for one camera,
 * culls it with Visible and sorts the rest. RenderSettings and QualitySettings pass through to the
 * current engine's service.
 */
#include "engine/render/render_service.h"

#include <algorithm>

#include "engine/render/particles.h"
#include "engine/render/sorting_layer.h"

namespace engine {

namespace {
template <typename T>
void AddTo(std::vector<T*>& list, T* item, int& slot) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.size());
  list.push_back(item);
}
// Costs a search and a shift, but leaves the remaining items in registration order.
template <typename T>
void EraseKeepingOrder(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

RenderService::RenderService(Engine& engine) : engine_(engine) {
  // The callback holds this, so the destructor has to remove the hook.
  hook_ = engine_.AddHook(
      Phase::Animators,
      [this] { StepEffects(engine_.time().frame_delta, engine_.time().unscaledDeltaTime); }, 100);
}

RenderService::~RenderService() {
  engine_.RemoveHook(hook_);
  // Renderers can outlive the service. Clearing their links keeps them from pointing at it
  // afterwards.
  for (Renderer* r : renderers_) {
    r->service_ = nullptr;
    r->registry_slot_ = -1;
  }
}

void RenderService::Add(Renderer& r) {
  if (r.registry_slot_ >= 0) return;
  // Given once and kept when the renderer is removed and added again, so toggling it does not
  // change how draw ties fall. Zero means not yet given.
  if (r.sequence_ == 0) r.sequence_ = next_sequence_++;
  r.service_ = this;
  r.registry_slot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
  // The downcast relies on kind() matching the real class.
  if (r.kind() == RendererKind::Particles) particles_.push_back(static_cast<ParticleSystem*>(&r));
  if (r.kind() == RendererKind::Trail) trails_.push_back(static_cast<TrailRenderer*>(&r));
}

void RenderService::Remove(Renderer& r) {
  // Also ignores a renderer that belongs to another service, whose slot would index the wrong
  // list.
  if (r.registry_slot_ < 0 || r.service_ != this) return;
  // Swap-remove: drawing order comes from the sort, not from this list.
  int slot = r.registry_slot_;
  // With A, B, C, D registered, removing B puts D in slot 1. The last entry may be r itself, so
  // its slot is set to -1 only after this move.
  Renderer* last = renderers_.back();
  renderers_[slot] = last;
  last->registry_slot_ = slot;
  renderers_.pop_back();
  r.registry_slot_ = -1;
  r.service_ = nullptr;
  // These lists keep their order because it is the order of stepping, which can decide which
  // particle system draws its seed first.
  if (r.kind() == RendererKind::Particles)
    EraseKeepingOrder(particles_, static_cast<ParticleSystem*>(&r));
  if (r.kind() == RendererKind::Trail) EraseKeepingOrder(trails_, static_cast<TrailRenderer*>(&r));
}

void RenderService::Add(Camera& c) {
  if (c.sequence_ == 0) c.sequence_ = next_sequence_++;
  AddTo(cameras_, &c, c.registry_slot_);
}

void RenderService::Remove(Camera& c) {
  if (c.registry_slot_ < 0) return;
  EraseKeepingOrder(cameras_, &c);
  c.registry_slot_ = -1;
  // Erasing shifts the later cameras down, so their stored slots are numbered again.
  for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->registry_slot_ = static_cast<int>(i);
}

void RenderService::Add(Light& l) { AddTo(lights_, &l, l.registry_slot_); }

void RenderService::Remove(Light& l) {
  if (l.registry_slot_ < 0) return;
  EraseKeepingOrder(lights_, &l);
  l.registry_slot_ = -1;
  for (size_t i = 0; i < lights_.size(); ++i) lights_[i]->registry_slot_ = static_cast<int>(i);
}

std::vector<Camera*> RenderService::CamerasByDepth() const {
  std::vector<Camera*> out;
  CamerasByDepth(out);
  return out;
}

void RenderService::CamerasByDepth(std::vector<Camera*>& out) const {
  // Refills the caller's vector, so one kept between calls reuses its storage.
  out.assign(cameras_.begin(), cameras_.end());
  // Stable and in place (cameras are few; std::stable_sort would allocate).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
      std::swap(out[j], out[j - 1]);
}

void RenderService::AddOverlay(ScreenOverlay* overlay, int order) {
  // Removing first means that adding an overlay again moves it to the new order instead of listing
  // it twice.
  RemoveOverlay(overlay);
  // The upper bound places it after overlays of equal order: adding 5 to 0, 5, 5, 8 puts it just
  // before 8.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const auto& e) { return o < e.first; });
  overlays_.insert(at, {order, overlay});
}

void RenderService::RemoveOverlay(ScreenOverlay* overlay) {
  std::erase_if(overlays_, [overlay](const auto& e) { return e.second == overlay; });
}

void RenderService::StepEffects(double dt, double unscaled_dt) {
  // Index loops: a system's step never adds or removes renderers.
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* ps = particles_[i];
    ps->Step(static_cast<float>(ps->main.useUnscaledTime ? unscaled_dt : dt));
  }
  double now = engine_.time().time;
  for (size_t i = 0; i < trails_.size(); ++i) trails_[i]->Step(now);
}

// --- DrawList ---

bool DrawList::Visible(const Camera& camera, const Bounds& b) {
  const Transform& t = camera.transform();
  Quaternion inv = t.rotation().Inverse();
  Vector3 pos = t.position();
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose max or min for each axis; i = 5 takes max x, min y and max z.
    Vector3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
              i & 4 ? b.max().z : b.min().z};
    // Corners are taken into camera space, where z is the depth ahead and the planes are simple to
    // test.
    corners[i] = inv * (c - pos);
  }
  // A box is out when all its corners are outside one plane of the view volume.
  auto all_out = [&](auto outside) {
    for (const auto& c : corners)
      if (!outside(c)) return false;
    return true;
  };
  float n = camera.nearClipPlane, f = camera.farClipPlane;
  if (all_out([&](Vector3 c) { return c.z < n; }) || all_out([&](Vector3 c) { return c.z > f; }))
    return false;
  float a = camera.aspect();
  if (camera.orthographic) {
    // orthographicSize is half the view height; 5 with aspect 2 covers x from -10 to 10.
    float hh = camera.orthographicSize, hw = hh * a;
    return !(all_out([&](Vector3 c) { return c.x < -hw; }) ||
             all_out([&](Vector3 c) { return c.x > hw; }) ||
             all_out([&](Vector3 c) { return c.y < -hh; }) ||
             all_out([&](Vector3 c) { return c.y > hh; }));
  }
  // The view widens with depth. A 60 degree field gives ty of about 0.577, so at depth 10 the half
  // height is about 5.77.
  float ty = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f), tx = ty * a;
  return !(all_out([&](Vector3 c) { return c.x < -c.z * tx; }) ||
           all_out([&](Vector3 c) { return c.x > c.z * tx; }) ||
           all_out([&](Vector3 c) { return c.y < -c.z * ty; }) ||
           all_out([&](Vector3 c) { return c.y > c.z * ty; }));
}

void DrawList::Build(const Camera& camera, const RenderService& service) {
  items_.clear();
  const Transform& ct = camera.transform();
  Vector3 cam_pos = ct.position(), fwd = ct.forward();
  for (Renderer* r : service.renderers()) {
    int layer = r->gameObject().layer();
    // The range test comes before the shift, because shifting by a negative or too large amount is
    // undefined. Layer 3 needs the mask bit worth 8.
    if (layer < 0 || layer > 31 || !((camera.cullingMask >> layer) & 1u)) continue;
    Bounds b = r->bounds();
    if (!Visible(camera, b)) continue;
    DrawItem item;
    item.renderer = r;
    item.kind = r->kind();
    item.layer = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
    item.order = r->sortingOrder();
    // Depth along the view direction, not straight-line distance, so objects side by side facing
    // the camera compare as equal.
    item.depth = Vector3::Dot(b.center - cam_pos, fwd);
    item.sequence = r->sequence();
    items_.push_back(item);
  }
  // Lower layers come first, then lower orders, then farther items, so nearer ones are drawn over
  // them. The sequence number settles ties, which keeps the result repeatable even though
  // std::sort is not stable.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

// --- Lights and settings ---

void Light::OnEnable() { gameObject().engine().GetService<RenderService>().Add(*this); }

void Light::OnDisable() {
  // Unlike OnEnable, this looks the service up with a null check, so disabling a light does
  // nothing when there is none.
  if (auto* s = gameObject().engine().FindService<RenderService>()) s->Remove(*this);
}

namespace {
// Null when no engine is current. The getters then return fixed defaults and the setters drop the
// value.
RenderService* CurrentRender() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetService<RenderService>() : nullptr;
}
}  // namespace

Color RenderSettings::ambientLight() {
  auto* s = CurrentRender();
  return s ? s->ambientLight : Color{0.35f, 0.35f, 0.38f, 1};
}
void RenderSettings::SetAmbientLight(Color c) {
  if (auto* s = CurrentRender()) s->ambientLight = c;
}
MaterialPtr RenderSettings::skybox() {
  auto* s = CurrentRender();
  return s ? s->skybox : nullptr;
}
void RenderSettings::SetSkybox(MaterialPtr m) {
  if (auto* s = CurrentRender()) s->skybox = std::move(m);
}

int QualitySettings::antiAliasing() {
  auto* s = CurrentRender();
  return s ? s->antiAliasing : 0;
}
void QualitySettings::SetAntiAliasing(int samples) {
  // Rounds down to a step of 0, 2, 4 or 8: 6 becomes 4, and 1 or a negative count becomes 0.
  int v = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  if (auto* s = CurrentRender()) s->antiAliasing = v;
}

}  // namespace engine
