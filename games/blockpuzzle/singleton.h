#pragma once
// The single-instance base of the block puzzle's managers. Instances live with their scene:
// Instance() returns the live one, else the first one found among the scene's objects, else
// a new one on an object named "Controller" in the active scene. A second instance of the
// same type destroys its own object when it wakes.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace blockpuzzle {

template <typename T>
class SingletonBlockPuzzle : public engine::Behaviour {
 public:
  // The live instance, found or made. Null only when there is no engine or no active scene.
  static T* Instance() {
    if (T* live = Existing()) return live;
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine || !engine->activeScene()) {
      engine::Log::Error("a block-puzzle manager was asked for with no active scene");
      return nullptr;
    }
    engine::GameObject& go =
        engine->CreateObject(*engine->activeScene(), "Controller", nullptr, false);
    T& made = go.AddComponent<T>();
    instance = &made;
    return &made;
  }

  // The live instance or the first one in the scene, never made; null when there is none.
  // Used where making one would be wrong (while objects are being disabled or destroyed).
  static T* Existing() {
    if (T* live = instance.get(); live && !live->destroy_pending()) return live;
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    T* found = engine::FindObjectOfType<T>();
    if (found && !found->destroy_pending()) {
      instance = found;
      return found;
    }
    return nullptr;
  }

  void Awake() override { ClaimInstance(); }

 protected:
  // Makes this the instance when there is none; a later duplicate destroys its object and
  // returns false (the caller then skips its own set-up).
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    T* live = instance.get();
    if (!live || live == self || live->destroy_pending()) {
      instance = self;
      return true;
    }
    if (&live->gameObject() != &gameObject()) engine::Object::Destroy(&gameObject());
    return false;
  }
  bool IsInstance() const { return instance.get() == static_cast<const T*>(this); }

 private:
  static inline engine::Ref<T> instance;
};

}  // namespace blockpuzzle
