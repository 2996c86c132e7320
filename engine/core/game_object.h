#pragma once
// GameObject, Transform, RectTransform, Component and Behaviour.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *game_object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* game_object_ = nullptr;
};

// A component with lifecycle hooks, routines, delayed calls and messages.
// Every hook is optional: a behaviour that does not override a per-frame hook
// is dropped from that phase after its first call and costs nothing more.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { DropPhase(0); }
  virtual void LateUpdate() { DropPhase(1); }
  virtual void FixedUpdate() { DropPhase(2); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name, in scaled seconds. Several copies may be pending.
  void Invoke(std::string name, std::function<void()> fn, float delay);
  void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Messages by name: a behaviour registers what it answers to.
  using MessageHandler = std::function<void(const std::any&)>;
  void OnMessage(std::string name, MessageHandler handler);
  bool HandlesMessage(std::string_view name) const;
  bool ReceiveMessage(std::string_view name, const std::any& arg);

  bool started() const { return started_; }

  // True from OnEnable until OnDisable (the span a subscription made in
  // OnEnable and dropped in OnDisable is live).
  bool isEnabledNow() const { return enabled_called_; }
  // Calls `fn` once as this behaviour is next disabled (before its OnDisable,
  // and when it is destroyed); the key takes it back. Listeners that live while
  // a behaviour is enabled use it (Event::AddListenerWhileEnabled).
  uint64_t WatchDisable(std::function<void()> fn);
  void UnwatchDisable(uint64_t key);

 private:
  // The default per-frame hooks call this once: the behaviour leaves that phase for good.
  void DropPhase(int phase);
  friend class Engine;
  friend class GameObject;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool enabled_called_ = false;  // OnEnable ran and OnDisable has not
  bool drop_update_ = false, drop_late_ = false, drop_fixed_ = false;
  int update_slot_ = -1, late_slot_ = -1, fixed_slot_ = -1;
  int routine_count_ = 0;
  int invoke_count_ = 0;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
  std::vector<std::pair<uint64_t, std::function<void()>>> disable_watchers_;
  uint64_t next_disable_watch_ = 0;
  void RunDisableWatchers();
};

class Transform : public Component {
 public:
  // Local space.
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quaternion q) { local_rotation_ = q; }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s) { local_scale_ = s; }
  Vector3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { local_rotation_ = Quaternion::Euler(e); }

  // World space.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  void SetUp(Vector3 up) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), up)); }
  void SetRight(Vector3 r) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), r)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
  }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 d, bool world_space = false);
  void Rotate(Vector3 euler, bool world_space = false);
  void Rotate(Vector3 axis, float degrees, bool world_space = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name; "a/b" walks down the path.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  bool is_rect() const { return is_rect_; }

 protected:
  bool is_rect_ = false;
  Vector3 local_position_{};

 private:
  friend class GameObject;
  friend class Engine;
  Quaternion local_rotation_{};
  Vector3 local_scale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// Rect layout: anchors, pivot, anchored position and size delta, relative to
// the parent's rect. The rect of a RectTransform with no RectTransform parent
// is its size delta (a canvas sets it to its reference-scaled screen size).
class RectTransform : public Transform {
 public:
  RectTransform() { is_rect_ = true; }
  Vector2 anchorMin() const { return anchor_min_; }
  Vector2 anchorMax() const { return anchor_max_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchored_position_; }
  Vector2 sizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vector2 v) { anchor_min_ = v; }
  void SetAnchorMax(Vector2 v) { anchor_max_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchor_min_ = min;
    anchor_max_ = max;
  }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchored_position_ = v; }
  void SetSizeDelta(Vector2 v) { size_delta_ = v; }
  // Stretches to fill the parent, with the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // The rect in local space (relative to the pivot).
  Rect rect() const;
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  Rect WorldRect() const;  // axis-aligned bounds of the world corners (x, y)
  float z() const { return local_position_.z; }

  // Anchored position (pivot relative to the anchor reference) -> local position.
  Vector3 ComputedLocalPosition() const;
  void SetFromLocalPosition(Vector3 p);

 private:
  Rect ParentRect() const;
  Vector2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 anchored_position_{}, size_delta_{100, 100};
};

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

class GameObject : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  RectTransform* rectTransform() const {
    return transform_->is_rect() ? static_cast<RectTransform*>(transform_) : nullptr;
  }
  Scene& scene() const { return *scene_; }
  Engine& engine() const { return *engine_; }

  // Components.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Messages to this object's behaviours; Broadcast also reaches its children.
  void SendMessage(std::string_view name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessage(std::string_view name, SendMessageOptions options) {
    SendMessage(name, {}, options);
  }
  void BroadcastMessage(std::string_view name, const std::any& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // Finding (see Engine for the order).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Scene;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren<T>(out, include_inactive);
  }
  void Attach(std::unique_ptr<Component> c);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool pending_build_ = false;  // made inside a build scope that has not ended
  size_t engine_index_ = 0;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return game_object_->GetComponentInChildren<T>(include_inactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return game_object_->GetComponentInParent<T>();
}

}  // namespace engine
