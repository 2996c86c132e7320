/*
 * Carries out state changes, message delivery, the transform tree and rect layout for game
 * objects. Enabling, activation, routines and delayed calls are passed on to the engine's Impl,
 * reached through the owning object. Transforms store local values and work out world values by
 * walking the parents on each call, so no cache has to be refreshed after a move. Rect transforms
 * derive their local x and y from anchors and the parent's rect instead. A component needs its
 * owner, set in Attach, before methods that go through gameObject() can be used.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/log/log.h"

namespace engine {

// ---- Component ------------------------------------------------------------

Transform& Component::transform() const { return game_object_->transform(); }
const std::string& Component::name() const { return game_object_->name(); }
const std::string& Component::tag() const { return game_object_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return game_object_->CompareTag(tag); }

// ---- Behaviour ------------------------------------------------------------

Behaviour::~Behaviour() = default;

uint64_t Behaviour::WatchDisable(std::function<void()> fn) {
  disable_watchers_.emplace_back(++next_disable_watch_, std::move(fn));
  return next_disable_watch_;
}

void Behaviour::UnwatchDisable(uint64_t key) {
  std::erase_if(disable_watchers_, [key](const auto& w) { return w.first == key; });
}

void Behaviour::RunDisableWatchers() {
  // The list is taken out first, so a watcher may add or remove watchers without upsetting this
  // loop. One added now waits for the next disable, and removing one already taken does not stop
  // it.
  auto watchers = std::move(disable_watchers_);
  disable_watchers_.clear();
  for (auto& w : watchers) w.second();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject& go = gameObject();
  if (!awoken_ || !go.activeInHierarchy()) return;
  Engine::Impl& e = *go.engine().impl_;
  if (enabled)
    e.EnableBehaviour(*this);
  else
    e.DisableBehaviour(*this);
}

// Reached from the default Update, LateUpdate and FixedUpdate with 0, 1 and 2, so an override that
// calls its base version leaves that phase too.
void Behaviour::DropPhase(int phase) {
  bool& drop = phase == 0 ? drop_update_ : (phase == 1 ? drop_late_ : drop_fixed_);
  drop = true;
  Engine::Impl& e = *gameObject().engine().impl_;
  e.RemoveFromPhases(*this);
  if (enabled_called_) e.AddToPhases(*this);  // back into the phases it keeps
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return gameObject().engine().impl_->StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle handle) {
  gameObject().engine().impl_->StopRoutine(handle);
}
void Behaviour::StopAllRoutines() { gameObject().engine().impl_->StopRoutinesOf(*this); }

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
  gameObject().engine().impl_->AddInvoke(*this, std::move(name), std::move(fn), delay, -1);
}
void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float rate) {
  // Invoke passes -1 as its rate, so a negative rate is raised to 0 to keep a repeating call
  // distinct from a single one.
  gameObject().engine().impl_->AddInvoke(*this, std::move(name), std::move(fn), delay,
                                         std::max(0.f, rate));
}
void Behaviour::CancelInvoke(std::string_view name) {
  gameObject().engine().impl_->CancelInvokes(*this, name, false);
}
void Behaviour::CancelInvoke() { gameObject().engine().impl_->CancelInvokes(*this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const {
  return gameObject().engine().impl_->IsInvoking(*this, name, false);
}
bool Behaviour::IsInvoking() const {
  return gameObject().engine().impl_->IsInvoking(*this, {}, true);
}

void Behaviour::OnMessage(std::string name, MessageHandler handler) {
  messages_.emplace_back(std::move(name), std::move(handler));
}
bool Behaviour::HandlesMessage(std::string_view name) const {
  for (auto& [n, h] : messages_)
    if (n == name) return true;
  return false;
}
bool Behaviour::ReceiveMessage(std::string_view name, const std::any& arg) {
  bool handled = false;
  std::string wanted(name);  // the caller's text may go with a destroyed object
  Ref<Behaviour> self(this);
  // The size is read again on each turn, so a handler registered under this name during delivery
  // is called too. self turns false once the behaviour is destroyed, which ends the loop before
  // messages_ is touched.
  for (size_t i = 0; self && i < messages_.size(); ++i) {
    if (messages_[i].first != wanted) continue;
    MessageHandler h = messages_[i].second;
    h(arg);  // may destroy this behaviour at once
    handled = true;
  }
  return handled;
}

// ---- Transform ------------------------------------------------------------

Vector3 Transform::localPosition() const {
  // A rect's x and y follow its parent's size, so they are worked out on each call;
  // local_position_ supplies only z.
  return is_rect_ ? static_cast<const RectTransform*>(this)->ComputedLocalPosition()
                  : local_position_;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (is_rect_)
    static_cast<RectTransform*>(this)->SetFromLocalPosition(p);
  else
    local_position_ = p;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition(), local_rotation_, local_scale_);
  // Parent on the left: a point goes through this transform's own matrix first, then up through
  // each ancestor.
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition();
  Matrix4x4 m = localToWorldMatrix();
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * local_rotation_).Normalized() : local_rotation_;
}

void Transform::SetRotation(Quaternion q) {
  local_rotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = local_scale_;
  // Multiplies scales axis by axis and ignores rotations, so under a rotated, unevenly scaled
  // parent it only approximates the matrix.
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->local_scale_);
  return s;
}

void Transform::Translate(Vector3 d, bool world_space) {
  SetPosition(position() + (world_space ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 euler, bool world_space) {
  Quaternion q = Quaternion::Euler(euler);
  if (world_space)
    SetRotation(q * rotation());
  else
    local_rotation_ = (local_rotation_ * q).Normalized();
}

void Transform::Rotate(Vector3 axis, float degrees, bool world_space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (world_space)
    SetRotation(q * rotation());
  else
    local_rotation_ = (local_rotation_ * q).Normalized();
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, then adds the point back: at x = 3 around x = 1, 180 degrees
  // about the y axis gives 1 - 2 = -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Errorf("Transform '", name(), "': child index ", index, " out of range (", childCount(),
                " children)");
    return nullptr;
  }
  return children_[index];
}

// Takes the first child matching each part and never goes back to try a twin of the same name. An
// empty path gives this transform, "a/" gives the same as "a", and inactive children count.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the index counts the other siblings: with A, B, C, D, moving A to
  // 2 gives B, C, A, D, and the huge value from SetAsLastSibling lands at the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// A transform counts as its own child, which is how SetParent also refuses itself as a parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Errorf("Transform '", name(), "': cannot become a child of its own descendant '",
                parent->name(), "'");
    return;
  }
  // World values have to be read before parent_ changes, since they are computed through the old
  // parents.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  Engine::Impl& e = *gameObject().engine().impl_;
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    e.RemoveRoot(*this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (&parent->gameObject().scene() != &gameObject().scene())
      e.MoveToScene(gameObject(), parent->gameObject().scene());
  } else {
    e.AddRoot(gameObject().scene(), *this);
  }
  if (world_position_stays) {
    SetRotation(rot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    // World scale 2 under a parent scale of 4 is stored as 0.5. Where the parent's scale is nearly
    // zero, the world value is kept as it is to avoid a division by zero.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    local_scale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    SetPosition(pos);
  }
  // Active state depends on the parents, so it is worked out again once the new link is in place.
  e.RecomputeActive(gameObject());
}

// SetParent removes the child from children_, which is what ends the loop; children leave last to
// first.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// ---- RectTransform --------------------------------------------------------

Rect RectTransform::ParentRect() const {
  if (parent() && parent()->is_rect()) return static_cast<const RectTransform*>(parent())->rect();
  return Rect{};
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // The anchors' span takes a share of the parent and size_delta_ is added: a parent width of 200,
  // anchors 0 to 1 and a delta of -30 give 170.
  Vector2 size{pr.width * (anchor_max_.x - anchor_min_.x) + size_delta_.x,
               pr.height * (anchor_max_.y - anchor_min_.y) + size_delta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::ComputedLocalPosition() const {
  Rect pr = ParentRect();
  float minx = pr.x + pr.width * anchor_min_.x, maxx = pr.x + pr.width * anchor_max_.x;
  float miny = pr.y + pr.height * anchor_min_.y, maxy = pr.y + pr.height * anchor_max_.y;
  // The reference lies between the anchors at the pivot's share: with parent x from -100 to 100,
  // both anchors at 0 and an anchored x of 10, the result is -90.
  float refx = minx + (maxx - minx) * pivot_.x, refy = miny + (maxy - miny) * pivot_.y;
  return {refx + anchored_position_.x, refy + anchored_position_.y, local_position_.z};
}

void RectTransform::SetFromLocalPosition(Vector3 p) {
  Vector3 ref = ComputedLocalPosition();
  // ref already includes the current anchored position, so only the difference is added: moving
  // from -90 to -50 raises an anchored x of 10 to 50.
  anchored_position_ += Vector2{p.x - ref.x, p.y - ref.y};
  local_position_.z = p.z;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchor_min_ = {0, 0};
  anchor_max_ = {1, 1};
  size_delta_ = {-(left + right), -(bottom + top)};
  // With a centred pivot, left 10 and right 20 give -5; in a parent 200 wide, from -100 to 100,
  // the 170 wide rect then spans -90 to 80.
  anchored_position_ = {left * (1 - pivot_.x) - right * pivot_.x,
                        bottom * (1 - pivot_.y) - top * pivot_.y};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  Matrix4x4 m = localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---- GameObject -----------------------------------------------------------

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  engine_->impl_->RecomputeActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  if (dynamic_cast<Transform*>(c.get()) && transform_) {
    Log::Errorf("GameObject '", name_, "': an object has exactly one Transform");
    return;
  }
  c->game_object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_->impl_->OnComponentAttached(ref);
}

void GameObject::SendMessage(std::string_view name, const std::any& arg,
                             SendMessageOptions options) {
  std::string wanted(name);
  std::string own_name = name_;  // handlers may destroy this object at once
  // Copy: a handler may add, remove or destroy components.
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  bool handled = false;
  // The message goes on to the remaining behaviours even after one has handled it, disabled ones
  // included; a Ref turns false if an earlier handler destroyed its behaviour.
  for (Ref<Behaviour>& b : behaviours)
    if (b) handled |= b->ReceiveMessage(wanted, arg);
  if (!handled && options == SendMessageOptions::RequireReceiver)
    Log::Errorf("SendMessage ", wanted, " has no receiver on '", own_name, "'");
}

void GameObject::BroadcastMessage(std::string_view name, const std::any& arg,
                                  SendMessageOptions options) {
  std::string wanted(name);
  std::string own_name = name_;
  std::vector<Ref<Behaviour>> behaviours;
  // Passing true brings in inactive children as well. The whole list is gathered before the first
  // handler runs, so objects added by a handler are not reached.
  for (Behaviour* b : GetComponentsInChildren<Behaviour>(true)) behaviours.emplace_back(b);
  bool handled = false;
  for (Ref<Behaviour>& b : behaviours)
    if (b) handled |= b->ReceiveMessage(wanted, arg);
  if (!handled && options == SendMessageOptions::RequireReceiver)
    Log::Errorf("BroadcastMessage ", wanted, " has no receiver under '", own_name, "'");
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& go) {
        // The callback returns false once something is found, to end the walk at the first match;
        // going on would let a later one replace it.
        if (go.name() == name) found = &go;
        return found == nullptr;
      },
      false);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& go) {
        if (go.tag() == tag) found = &go;
        return found == nullptr;
      },
      false);
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachObject(
      [&](GameObject& go) {
        if (go.tag() == tag) out.push_back(&go);
        return true;
      },
      false);
  return out;
}

}  // namespace engine
