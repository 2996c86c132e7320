#pragma once
// The kit's single-instance base. The first component of a class to be
// created becomes its Instance, is kept across scene loads and runs OnInit
// once. A later one (placed in another scene, or in the same scene loaded
// again) deactivates and destroys its whole object during its creation step,
// so neither it nor the other components on its object run their start-up
// work. Instance reads empty again once the kept object is destroyed (the
// ball-sort game's kept objects are destroyed when the player goes home).
//
// Every copy of the kit has its own Instance per class, because the copy tag
// is part of the type.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "games/sorting/kit/copies.h"

namespace sortkit {

template <typename Copy, typename T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() { return instance_.get(); }

  // True for an instance that removed itself because another one was kept.
  bool isDuplicate() const { return duplicate_; }

 protected:
  // The creation step. Classes of the kit put their one-time work in
  // OnInit, which runs only on the instance that is kept.
  void Awake() final {
    T* self = static_cast<T*>(this);
    if (instance_ && instance_.get() != self) {
      duplicate_ = true;
      engine::GameObject& go = gameObject();
      go.SetActive(false);  // nothing else on this object wakes up
      engine::Object::Destroy(&go);
      return;
    }
    instance_ = self;
    engine::DontDestroyOnLoad(gameObject());
    OnInit();
  }

  virtual void OnInit() {}

 private:
  static inline engine::Ref<T> instance_;
  bool duplicate_ = false;
};

}  // namespace sortkit
