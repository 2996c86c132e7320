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
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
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

  const EngineOptions& options() const { return options_; }

  // Runs one frame of `unscaled_dt` real seconds.
  void Frame(double unscaled_dt);
  // Raises the application pause event (true: going to the background) and
  // commits the settings store.
  void RaisePause(bool paused);
  // Ends the run at the end of this frame: pause(true), quit event, commit.
  void Quit();
  bool quit_requested() const { return quit_requested_; }
  bool stopped() const { return stopped_; }

  // Phase hooks for modules; a lower order runs first within a phase.
  int AddHook(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(int id);

  template <typename T>
  T& GetService() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(typeid(T), std::move(s));
    service_order_.push_back(typeid(T));
    return ref;
  }
  template <typename T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  ScreenState& screen() { return screen_; }
  FrameQueue& queue() { return queue_; }
  SettingsStore* settings() { return settings_.get(); }
  // Unscaled seconds since start; safe to read from any thread.
  double clock() const { return clock_.load(); }
  // The date and time of day (see WallClock); frame thread only.
  WallClockSource& wallClock() { return wall_clock_; }

  // Scenes.
  void SetBuildList(BuildList list);
  const BuildList& buildList() const { return build_list_; }
  int BuildIndexOf(const std::string& name) const;
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode,
                                            bool async);
  std::shared_ptr<AsyncOperation> LoadScene(int build_index, LoadSceneMode mode, bool async);
  std::shared_ptr<AsyncOperation> UnloadScene(int build_index);
  std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
  // Loads and builds a scene now (used at boot and by tests).
  Scene* LoadSceneNow(int build_index, LoadSceneMode mode);
  Scene* activeScene() const { return active_scene_; }
  bool SetActiveScene(Scene* scene);
  Scene& keptScene() { return *kept_scene_; }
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
  size_t objectCount() const { return objects_.size(); }

  // Random source of this run (seeded from the options).
  uint64_t seed() const { return options_.seed; }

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
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class Scene;
  friend struct WaitAwaiter;
  friend struct ConditionAwaiter;
  friend struct Routine::promise_type;

  struct SceneRequest {
    enum Kind { Load, Unload } kind;
    int build_index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool async;
  };
  struct PendingInvoke {
    Behaviour* owner;
    std::string name;
    std::function<void()> fn;
    double due;
    double rate;  // < 0: once
    uint64_t frame;
    bool cancelled;
  };
  struct Hook {
    int id;
    int order;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    std::weak_ptr<LifeToken> target;
    double due;
  };

  // Lifecycle plumbing.
  void OnComponentAttached(Component& c);
  void Awaken(GameObject& go);  // first activation: Awake + OnEnable
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void ActivateHierarchy(GameObject& go);
  // Behaviours on active objects that have had Awake, in find order.
  std::vector<Ref<Behaviour>> AwokenBehaviours();
  void DeactivateHierarchy(GameObject& go);
  void RecomputeActive(GameObject& go);
  void AddToPhases(Behaviour& b);
  void RemoveFromPhases(Behaviour& b);
  void QueueDestroy(Object* object);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroyQueue();
  void RunDelayedDestroys();
  void RunStarts();
  void DispatchUpdate(std::vector<Behaviour*>& list, int phase_index);
  void RunHooks(Phase phase);
  void ApplySceneRequests();
  void ApplyLoad(int build_index, LoadSceneMode mode);
  void UnloadNow(Scene& scene);
  void RemoveRoot(Transform& t);
  void AddRoot(Scene& scene, Transform& t, int index = -1);
  void MoveToScene(GameObject& go, Scene& scene);
  void VisitDepthFirst(Transform& t, const std::function<bool(GameObject&)>& fn,
                       bool include_inactive, bool& go_on);

  // Routines.
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(Behaviour& owner);
  void ResumeRoutines(uint32_t kinds_mask);
  void Resume(RoutineTask& task);
  void DestroyTask(RoutineTask* task);
  void CompactRoutines();
  void LeaveWait(RoutineTask& task);
  RoutineTask* current_task_ = nullptr;
  static constexpr int kWaitKinds = static_cast<int>(WaitKind::Done) + 1;
  RoutineClock routine_clock_;

  // Delayed calls.
  void RunInvokes();
  void CancelInvokes(Behaviour& owner, std::string_view name, bool all);
  bool IsInvoking(const Behaviour& owner, std::string_view name, bool any) const;

  EngineOptions options_;
  Engine* previous_ = nullptr;
  TimeState time_;
  InputState input_;
  ScreenState screen_;
  FrameQueue queue_;
  std::unique_ptr<SettingsStore> settings_;
  std::atomic<double> clock_{0};
  WallClockSource wall_clock_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order; [0] is the kept scene
  Scene* kept_scene_ = nullptr;
  Scene* active_scene_ = nullptr;
  int next_scene_handle_ = 1;
  BuildList build_list_;
  std::vector<SceneRequest> scene_requests_;

  int build_depth_ = 0;
  std::vector<GameObject*> built_objects_;
  std::vector<Behaviour*> pending_start_;
  std::vector<Behaviour*> phase_lists_[3];  // update, late, fixed
  bool phase_dirty_[3] = {false, false, false};
  // Weak: a queued object may go earlier with its scene or its parent.
  std::vector<std::weak_ptr<LifeToken>> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<PendingInvoke> invokes_;
  std::vector<RoutineTask*> routines_;
  bool routines_dirty_ = false;
  uint64_t next_routine_id_ = 1;
  std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
  int next_hook_id_ = 1;
  std::map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> service_order_;
  bool quit_requested_ = false;
  bool stopped_ = false;
  bool tearing_down_ = false;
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
