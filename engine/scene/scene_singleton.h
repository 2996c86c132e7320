#pragma once
// One instance of a behaviour per run or per scene, reached through T::Instance().
//
//   class ScoreManager : public SceneSingleton<ScoreManager> { ... };
//   class AudioManager : public SceneSingleton<AudioManager, SingletonLifetime::Kept> {
//     void OnInit() override { ... }  // once, on the kept instance
//   };
//   class LevelManager : public SceneSingleton<LevelManager, SingletonLifetime::Latest> {
//     void Awake() override { ClaimInstance(); ... }  // a class with its own Awake claims first
//   };
//
// Each T has its own instance (a static of the template). A kit compiled once
// per game gets one per copy because T is a template over the copy; a class
// used under two identities passes a distinct `Tag` for each.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace engine {

enum class SingletonLifetime {
  // Lives with its scene. Instance() is the live instance, else the first one
  // found among the loaded objects, else a new one on an object made in the
  // active scene (named T::kSingletonObjectName when T declares it, else
  // "Controller"). A second one destroys its own object at the end of the
  // frame when it wakes (unless it sits on the instance's object); a live
  // instance that is being destroyed is replaced by the next one that wakes.
  Scene,
  // The first one to wake is kept across scene loads and runs OnInit once. A
  // later one (in another scene, or the same scene loaded again) deactivates
  // its object at once, so nothing else on it wakes, and destroys it.
  // Instance() reads empty once the kept object is destroyed and never makes one.
  Kept,
  // The latest one to wake is the instance while it exists (a screen's
  // manager, registered as its scene is built). Instance() never finds or
  // makes one and reads empty once it is gone; a later one takes over from an
  // earlier one, which is left alone.
  Latest,
};

template <typename T, SingletonLifetime L = SingletonLifetime::Scene, typename Tag = void>
class SceneSingleton : public Behaviour {
 public:
  // The live instance (found or made for the Scene lifetime). Null only when
  // there is none to find and none can be made (a kept one that is gone, no
  // engine, no active scene).
  static T* Instance() {
    if constexpr (L != SingletonLifetime::Scene) {
      return instance_.get();
    } else {
      if (T* live = Existing()) return live;
      Engine* engine = Engine::CurrentOrNull();
      if (!engine || !engine->activeScene()) {
        Log::Error("SceneSingleton: an instance was asked for with no active scene");
        return nullptr;
      }
      GameObject& go = engine->activeScene()->Create(std::string(ObjectName()));
      T& made = go.AddComponent<T>();
      instance_ = &made;
      return &made;
    }
  }

  // The live instance, or (Scene lifetime) the first one found; never made.
  // For code that runs while objects are being disabled or destroyed.
  static T* Existing() {
    if constexpr (L != SingletonLifetime::Scene) {
      return instance_.get();
    } else {
      if (T* live = instance_.get(); live && !live->destroy_pending()) return live;
      if (!Engine::CurrentOrNull()) return nullptr;
      T* found = FindObjectOfType<T>();
      if (found && !found->destroy_pending()) {
        instance_ = found;
        return found;
      }
      return nullptr;
    }
  }

  // True for one that removed itself because another is the instance.
  bool isDuplicate() const { return duplicate_; }

  // Claims the instance and, when it is this one, runs OnInit. A class that
  // overrides Awake calls ClaimInstance first and returns when it is false.
  void Awake() override {
    if (ClaimInstance()) OnInit();
  }

 protected:
  virtual void OnInit() {}

  // Makes this the instance when there is none; a duplicate removes itself as
  // its lifetime says and returns false (the caller then skips its set-up).
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    T* live = instance_.get();
    if constexpr (L == SingletonLifetime::Latest) {
      instance_ = self;
      return true;
    } else if constexpr (L == SingletonLifetime::Kept) {
      if (live && live != self) {
        duplicate_ = true;
        GameObject& go = gameObject();
        go.SetActive(false);  // nothing else on this object wakes up
        Object::Destroy(&go);
        return false;
      }
      if (live != self) {
        instance_ = self;
        DontDestroyOnLoad(gameObject());
      }
      return true;
    } else {
      if (!live || live == self || live->destroy_pending()) {
        instance_ = self;
        return true;
      }
      duplicate_ = true;
      if (&live->gameObject() != &gameObject()) Object::Destroy(&gameObject());
      return false;
    }
  }
  bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

 private:
  static std::string_view ObjectName() {
    if constexpr (requires { T::kSingletonObjectName; })
      return T::kSingletonObjectName;
    else
      return "Controller";
  }
  static inline Ref<T> instance_;
  bool duplicate_ = false;
};

}  // namespace engine
