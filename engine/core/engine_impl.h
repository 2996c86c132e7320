/*
 * Keeps the state behind Engine's impl_ pointer, so engine.h needs just a forward declaration of
 * the struct. Work asked for during a frame is mostly stored first: scene requests, destroys and
 * delayed calls wait in lists here, and Frame works through them at its fixed points. GameObjects
 * are owned by objects_ and scenes by scenes_, while the lifecycle lists refer to behaviours by
 * raw pointer, so an entry has to leave those lists before its behaviour is freed. Routine calls
 * pass straight to the scheduler.
 */
#pragma once
// The Engine's machinery: object lifecycle, phase lists, the destroy queue,
// scene requests, routines and delayed calls. Private to the engine's own
// code (engine/core, time, routine, scene, input); modules and rooms use
// engine/core/engine.h.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/engine.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

struct Engine::Impl {
  Impl(Engine& self, EngineOptions options);

  struct SceneRequest {
    enum Kind { Load, Unload } kind;
    int build_index;
    LoadSceneMode mode;
    // Shared with the caller who asked for the load or unload, so the operation stays valid
    // whichever side lets go first.
    std::shared_ptr<AsyncOperation> op;
    bool async;
  };
  struct PendingInvoke {
    // Doesn't keep the behaviour alive, so its entries must be gone or cancelled before it is
    // freed.
    Behaviour* owner;
    std::string name;
    std::function<void()> fn;
    double due;
    double rate;  // < 0: once
    uint64_t frame;
    // Calls off an entry without moving the others; erasing from the vector while a callback runs
    // out of it would invalidate the walk.
    bool cancelled;
  };
  struct Hook {
    int id;
    int order;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    // Expires if the target goes before the delay is over, where a raw pointer would dangle.
    std::weak_ptr<LifeToken> target;
    double due;
  };

  // The frame and the application.
  void Frame(double unscaled_dt);
  void RaisePause(bool paused);
  void Quit();
  int AddHook(Phase phase, std::function<void()> fn, int order);
  void RemoveHook(int id);
  void RunHooks(Phase phase);

  // Lifecycle plumbing.
  void OnComponentAttached(Component& c);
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
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroyQueue();
  void RunDelayedDestroys();
  void RunStarts();
  // The index must name the same phase as the list: 0 update, 1 late, 2 fixed, as in phase_lists_.
  void DispatchUpdate(std::vector<Behaviour*>& list, int phase_index);
  void EndBuildScope();

  // Objects and the hierarchy.
  GameObject& CreateObject(Scene& scene, std::string name, Transform* parent, bool rect);
  GameObject& Instantiate(const Prefab& prefab, Transform* parent);
  GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                          Transform* parent);
  void RemoveRoot(Transform& t);
  void AddRoot(Scene& scene, Transform& t, int index = -1);
  void MoveToScene(GameObject& go, Scene& scene);
  void KeepAcrossLoads(GameObject& object);
  void ForEachObject(const std::function<bool(GameObject&)>& fn, bool include_inactive);
  // go_on is passed by reference through the recursion, so a false from fn can end the whole walk
  // and not just one branch.
  void VisitDepthFirst(Transform& t, const std::function<bool(GameObject&)>& fn,
                       bool include_inactive, bool& go_on);

  // Scenes.
  void SetBuildList(BuildList list);
  int BuildIndexOf(const std::string& name) const;
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode,
                                            bool async);
  std::shared_ptr<AsyncOperation> LoadScene(int build_index, LoadSceneMode mode, bool async);
  std::shared_ptr<AsyncOperation> UnloadScene(int build_index);
  std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
  Scene* LoadSceneNow(int build_index, LoadSceneMode mode);
  bool SetActiveScene(Scene* scene);
  std::vector<Scene*> loadedScenes() const;
  Scene& CreateScene(const std::string& name);
  // Comes before FlushDestroyQueue in the frame, so an unload may free objects that are already
  // queued for destruction.
  void ApplySceneRequests();
  void ApplyLoad(int build_index, LoadSceneMode mode);
  void UnloadNow(Scene& scene);
  Scene& NewScene(std::string name, int build_index);
  Scene* GetSceneByBuildIndex(int build_index) const;
  Scene* GetSceneByName(const std::string& name) const;

  // Routines.
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine) {
    return routines_.Start(owner, std::move(routine));
  }
  void StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
  void StopRoutinesOf(Behaviour& owner) { routines_.StopAllOf(owner); }

  // Delayed calls.
  void AddInvoke(Behaviour& owner, std::string name, std::function<void()> fn, float delay,
                 float rate);
  void RunInvokes();
  void CancelInvokes(Behaviour& owner, std::string_view name, bool all);
  bool IsInvoking(const Behaviour& owner, std::string_view name, bool any) const;

  Engine& self;
  EngineOptions options_;
  Engine* previous_ = nullptr;
  TimeState time_;
  InputState input_;
  ScreenState screen_;
  FrameQueue queue_;
  // The type is only forward declared in engine.h; code that destroys an Impl needs its full
  // definition.
  std::unique_ptr<SettingsStore> settings_;
  // Atomic because clock() may be read from any thread, which the plain doubles in time_ don't
  // allow.
  std::atomic<double> clock_{0};
  WallClockSource wall_clock_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Find order puts the kept scene last, so {kept, A, B} is searched as A, B, kept.
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order; [0] is the kept scene
  Scene* kept_scene_ = nullptr;
  Scene* active_scene_ = nullptr;
  int next_scene_handle_ = 1;
  BuildList build_list_;
  std::vector<SceneRequest> scene_requests_;

  // Counts nested build scopes: two nested ones go 0, 1, 2, 1, 0, and Awake waits for the final 0.
  int build_depth_ = 0;
  std::vector<GameObject*> built_objects_;
  std::vector<Behaviour*> pending_start_;
  std::vector<Behaviour*> phase_lists_[3];  // update, late, fixed
  bool phase_dirty_[3] = {false, false, false};
  // Weak: a queued object may go earlier with its scene or its parent.
  std::vector<std::weak_ptr<LifeToken>> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<PendingInvoke> invokes_;

  RoutineScheduler routines_;

  // Count sizes the array, so a new phase must be added before it in the enum.
  std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
  int next_hook_id_ = 1;
  std::map<std::type_index, std::unique_ptr<Service>> services_;
  // The map sorts by type_index, which says nothing about when a service was added, so the
  // sequence is kept apart.
  std::vector<std::type_index> service_order_;
  // Separate from stopped_ because a quit asked for mid-frame still lets that frame finish.
  bool quit_requested_ = false;
  bool stopped_ = false;
  bool tearing_down_ = false;
};

}  // namespace engine
