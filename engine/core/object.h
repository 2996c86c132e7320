#pragma once
// Objects, components and weak handles.
//
// Every GameObject and Component derives from Object. Objects are owned by the
// Engine (grouped by scene); everything else holds a Ref<T>, which reads as
// empty once its object has been destroyed. Destruction is deferred to the
// end of the frame (Object::Destroy), after a delay, or immediate where asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Object;
// Shared by an object and its handles; expires when the object is freed.
struct LifeToken {
  Object* object;
  // Called once as the object is freed (listeners it owns drop themselves);
  // each is removed by its key when what it watches goes first.
  std::vector<std::pair<uint64_t, std::function<void()>>> watchers;
  uint64_t next_watch = 0;

  uint64_t Watch(std::function<void()> fn) {
    watchers.emplace_back(++next_watch, std::move(fn));
    return next_watch;
  }
  void Unwatch(uint64_t key) {
    std::erase_if(watchers, [key](const auto& w) { return w.first == key; });
  }
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>(LifeToken{this, {}, 0})) {}
  virtual ~Object() {
    if (life_->watchers.empty()) return;
    auto watchers = std::move(life_->watchers);
    life_->watchers.clear();
    for (auto& w : watchers) w.second();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Marks the object for destruction at the end of this frame (after `delay`
  // scaled seconds when given). Destroying a GameObject destroys its children.
  static void Destroy(Object* object, float delay = 0.f);
  // Destroys at once: lifecycle hooks run now and handles read empty on return.
  static void DestroyImmediate(Object* object);
  // True between Destroy and the end of the frame (or while being destroyed).
  bool destroy_pending() const { return destroy_pending_; }

  const std::weak_ptr<LifeToken> life() const { return life_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<LifeToken> life_;
  bool destroy_pending_ = false;
};

// A weak handle: empty once the object is destroyed.
//
// A handle converts to a handle of a base class; the other way takes
// RefCast, which checks the object's type.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT
  Ref(T* object) { Reset(object); }   // NOLINT
  Ref(T& object) { Reset(&object); }  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* o) const { return get() == o; }
  void Reset(T* object = nullptr) {
    ptr_ = object;
    if (object)
      life_ = static_cast<const Object*>(object)->life();
    else
      life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

// The object of `ref` as a T when it is one (checked); empty otherwise.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace engine
