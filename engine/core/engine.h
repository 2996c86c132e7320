#pragma once
// The Engine: owns every object, the scenes, time, routines, delayed calls,
// input and the settings store, and runs the frame loop.
//
// Frame order (Frame()):
//   1. poll input (PollInput hooks, then the queued input events are applied);
//   2. fixed steps for the accumulated scaled time (capped): PhysicsStep hooks
//      (physics step, then its buffered contacts), FixedUpdate, then routines
//      waiting for the fixed step;
//   3. Start for behaviours created since the last frame, PreUpdate hooks
//      (the UI event system), then Update;
//   4. Tweens hooks, then routines waiting for a frame, seconds or a
//      condition, then delayed calls, then Animators hooks;
//   5. LateUpdate;
//   6. the frame-thread queue (callbacks posted from other threads);
//   7. end-of-frame routines;
//   8. scene loads and unloads requested this frame, in request order;
//   9. the destroy queue;
//  10. the settings store commits what changed this frame;
//  11. Draw hooks (the desktop backend).
//
// Find order: scenes in the order they were loaded, the kept-objects scene
// last; within a scene, roots in order, each object before its children
// (depth first, children in sibling order).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/time/wall_clock.h"

namespace engine {

class SettingsStore;

struct EngineOptions {
  std::string data_dir;  // empty: settings kept in memory only
  uint64_t seed = 1;
  bool headless = true;
  double fixed_delta = 0.02;
};

// Callbacks from other threads, run on the frame thread in posting order.
class FrameQueue {
 public:
  void Post(std::function<void()> fn);
  void Drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_, running_;
};

struct TimeState {
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double deltaTime = 0;  // scaled; fixedDeltaTime inside a fixed step
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  double frame_delta = 0;  // scaled delta of the frame (outside fixed steps)
  double accumulator = 0;
};

enum class Phase { PollInput, PhysicsStep, PreUpdate, Tweens, Animators, Draw, Count };

// Engine-wide services that modules add (physics worlds, tween manager, ...).
class Service {
 public:
  virtual ~Service() = default;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineOptions& options() const;

  // Runs one frame of `unscaled_dt` real seconds.
  void Frame(double unscaled_dt);
  // Raises the application pause event (true: going to the background) and
  // commits the settings store.
  void RaisePause(bool paused);
  // Ends the run at the end of this frame: pause(true), quit event, commit.
  void Quit();
  bool quit_requested() const;
  bool stopped() const;

  // Phase hooks for modules; a lower order runs first within a phase.
  int AddHook(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(int id);

  // Services are reached one way, through their engine: GetService makes the
  // service on first use, FindService only finds it. Static facades (Time,
  // Input, Physics2D, ...) reach the current engine's.
  template <typename T>
  T& GetService() {
    if (Service* s = FindServiceOfType(typeid(T))) return static_cast<T&>(*s);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    AddService(typeid(T), std::move(made));
    return ref;
  }
  template <typename T>
  T* FindService() {
    return static_cast<T*>(FindServiceOfType(typeid(T)));
  }

  // Time, read only: it changes through the Time facade (time scale, fixed
  // step) and Application (frame rate).
  const TimeState& time() const;
  // This frame's input, read only; backends, tests and virtual controls feed
  // input through the injector, applied at the start of the next frame.
  const InputState& input() const;
  InputInjector& inputInjector();
  ScreenState& screen();
  FrameQueue& queue();
  SettingsStore* settings();
  // Unscaled seconds since start; safe to read from any thread.
  double clock() const;
  // The date and time of day (see WallClock); frame thread only.
  WallClockSource& wallClock();

  // Scenes.
  void SetBuildList(BuildList list);
  const BuildList& buildList() const;
  int BuildIndexOf(const std::string& name) const;
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode,
                                            bool async);
  std::shared_ptr<AsyncOperation> LoadScene(int build_index, LoadSceneMode mode, bool async);
  std::shared_ptr<AsyncOperation> UnloadScene(int build_index);
  std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
  // Loads and builds a scene now (used at boot and by tests).
  Scene* LoadSceneNow(int build_index, LoadSceneMode mode);
  Scene* activeScene() const;
  bool SetActiveScene(Scene* scene);
  Scene& keptScene();
  // Loaded scenes in load order (not the kept-objects scene).
  std::vector<Scene*> loadedScenes() const;
  Scene* GetSceneByBuildIndex(int build_index) const;
  Scene* GetSceneByName(const std::string& name) const;
  bool IsSceneLoaded(int build_index) const { return GetSceneByBuildIndex(build_index) != nullptr; }
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  // An empty scene not in the build list (tests, tools).
  Scene& CreateScene(const std::string& name);
  void KeepAcrossLoads(GameObject& object);

  // Objects.
  GameObject& CreateObject(Scene& scene, std::string name, Transform* parent, bool rect);
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  // Visits objects in find order; stop by returning false.
  void ForEachObject(const std::function<bool(GameObject&)>& fn, bool include_inactive);
  size_t objectCount() const;

  // Random source of this run (seeded from the options).
  uint64_t seed() const;

  // Authoring scope: objects and components made inside it get Awake and
  // OnEnable only when the outermost scope ends, after every recipe value is set.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e);
    ~BuildScope();

   private:
    Engine& engine_;
  };

 private:
  // The machinery, in engine/core/engine_impl.h (for the engine's own code).
  struct Impl;
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class Scene;
  friend class Time;
  friend class Input;
  friend class Application;

  Service* FindServiceOfType(std::type_index type);
  void AddService(std::type_index type, std::unique_ptr<Service> service);

  std::unique_ptr<Impl> impl_;
};

// Finding components by type, in find order. Inactive objects are skipped
// unless asked for.
template <typename T>
T* FindObjectOfType(bool include_inactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
      },
      include_inactive);
  return found;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool include_inactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachObject(
      [&](GameObject& go) {
        for (auto& c : go.components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
      },
      include_inactive);
  return out;
}
template <typename T>
int CountObjectsOfType(bool include_inactive = false) {
  return static_cast<int>(FindObjectsOfType<T>(include_inactive).size());
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void DontDestroyOnLoad(GameObject& object);

// The application: quit, pause, data folder, frame rate.
class Application {
 public:
  static void Quit();
  static bool isPlaying();
  static std::string persistentDataPath();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool isMobilePlatform() { return false; }
  static std::string platform() { return "LinuxPlayer"; }
  static std::string version();
  static std::string systemLanguage();  // English name, e.g. "English"
};

}  // namespace engine
