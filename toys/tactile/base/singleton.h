#pragma once
// The toy layer's single-instance base: `Singleton<T>::Instance()` finds the
// T placed in the loaded scenes (the engine's find order), or, when there is
// none, makes one on an object of its own that is kept across scene loads.
//
// An instance placed in a scene lives with that scene; the next access after
// the scene is gone finds the one placed in the next scene. Once the
// application has quit and the instance went with it, Instance() returns
// null. Each T has its own lock, held while the instance is looked for or
// made (recursive, so a T may reach its own Instance() while being made).
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/log.h"

namespace toys {

// The class name of a type without its namespaces ("toys::Controller" ->
// "Controller").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + Name() +
                           "' already destroyed on application quit. Won't create again - "
                           "returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!instance_) {
      instance_ = engine::FindObjectOfType<T>();
      if (engine::CountObjectsOfType<T>() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopening the scene might fix it.");
      } else if (!instance_) {
        engine::Engine& e = engine::Engine::Current();
        engine::GameObject& holder = e.keptScene().Create("(singleton) " + Name());
        instance_ = &holder.AddComponent<T>();
        engine::Log::Info("[Singleton] An instance of " + Name() + " is needed in the scene, so '" +
                          holder.name() + "' was created and kept across scene loads.");
      }
    }
    return instance_.get();
  }

  // Set once the application quits and the instance is destroyed with it.
  static inline bool applicationIsQuitting = false;

 protected:
  // Classes that override these call the base.
  void OnApplicationQuit() override { quitting_ = true; }
  void OnDestroy() override {
    if (quitting_) applicationIsQuitting = true;
  }

 private:
  static std::string Name() { return ShortTypeName(typeid(T)); }
  static inline engine::Ref<T> instance_;
  static inline std::recursive_mutex lock_;
  bool quitting_ = false;
};

}  // namespace toys
