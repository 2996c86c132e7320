/*
 * Runs the engine's frame and the life of its objects, from creation to destruction. The public
 * class mostly forwards to Impl, whose Frame works through a fixed order of phases: input, fixed
 * steps, starts and updates, routines and delayed calls, queued callbacks, scene changes,
 * destruction, settings and drawing. A behaviour is woken, enabled, queued for Start and only then
 * entered in the update lists; disabling or destroying it takes it out again. Handlers may change
 * the very lists being walked, so the code swaps lists out, blanks entries instead of erasing
 * them, or holds weak tokens that tell whether an object still lives. Ordinary destruction is
 * queued and carried out near the end of the frame.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine_impl.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/settings_store.h"
#include "engine/random/random.h"

namespace engine {
namespace {
// The engine created last. Each engine remembers the one before it and restores it when destroyed,
// so engines must go in reverse order of creation.
Engine* g_current = nullptr;
}  // namespace

// ---- FrameQueue -----------------------------------------------------------

void FrameQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

// Swaps the queue out under the lock and runs the callbacks without it, so a callback may call
// Post without deadlock; what it posts waits for the next Drain.
void FrameQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  for (auto& fn : running_) fn();
  running_.clear();  // keeps its capacity: no allocation in a steady frame
}

// Counts the callbacks still waiting, not those a Drain has already taken.
size_t FrameQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

// ---- Engine ---------------------------------------------------------------

Engine::Impl::Impl(Engine& e, EngineOptions options) : self(e), options_(std::move(options)) {}

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
  Impl& m = *impl_;
  m.previous_ = g_current;
  g_current = this;
  m.time_.fixedDeltaTime = m.options_.fixed_delta;
  Random::Seed(m.options_.seed);
  // An empty folder name skips this step. A folder that cannot be made is logged, and start-up
  // goes on.
  if (!m.options_.data_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(m.options_.data_dir, ec);
    if (ec)
      Log::Errorf("Engine: cannot create the data folder ", m.options_.data_dir, ": ",
                  ec.message());
  }
  m.settings_ = std::make_unique<SettingsStore>(m.options_.data_dir);
  Prefs::Bind(m.settings_.get());
  // Must be the first scene made: the destructor and ForEachObject both take `scenes_[0]` to be
  // the kept scene.
  Scene& kept = m.NewScene("DontDestroyOnLoad", -1);
  kept.loaded_ = true;
  m.kept_scene_ = &kept;
}

Engine::~Engine() {
  Impl& m = *impl_;
  m.tearing_down_ = true;
  // Scenes go in reverse load order, the kept objects last.
  while (m.scenes_.size() > 1) m.UnloadNow(*m.scenes_.back());
  // Settings and services still exist at this point, so the OnDestroy handlers run by the
  // unloading can use them.
  m.UnloadNow(*m.scenes_.front());
  m.routines_.DestroyAll();
  // Services go in reverse order of adding, so one that relies on an earlier one is gone before
  // it.
  for (auto it = m.service_order_.rbegin(); it != m.service_order_.rend(); ++it)
    m.services_.erase(*it);
  if (m.settings_) m.settings_->Commit();
  // Points Prefs back at the outer engine's store, or at none, before this store is freed;
  // otherwise it would keep a dangling pointer.
  Prefs::Bind(m.previous_ ? m.previous_->impl_->settings_.get() : nullptr);
  m.settings_.reset();
  g_current = m.previous_;
}

// Aborts when no engine runs, as there is nothing to return a reference to. Callers that can do
// without one use CurrentOrNull.
Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("Engine: no engine is running");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

int Engine::Impl::AddHook(Phase phase, std::function<void()> fn, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  int id = next_hook_id_++;
  Hook h{id, order, std::move(fn)};
  // upper_bound lands after the entries of equal order, so hooks with the same order run in the
  // order they were added.
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Hook& x) { return o < x.order; });
  list.insert(it, std::move(h));
  return id;
}

void Engine::Impl::RemoveHook(int id) {
  // Ids are drawn from one counter for all phases, so the id alone finds the hook; an unknown id
  // removes nothing.
  for (auto& list : hooks_) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void Engine::Impl::RunHooks(Phase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}

// ---- The frame --------------------------------------------------------------

void Engine::Impl::Frame(double dt) {
  if (stopped_) return;
  // Written this way round so that NaN, which fails every comparison, becomes 0 along with
  // negative values.
  if (!(dt >= 0)) dt = 0;
  clock_.store(clock_.load() + dt);
  wall_clock_.OnFrame(dt);
  TimeState& t = time_;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  // The limit applies before the scale: with a maximum of 0.1 and a scale of 0.5, a 2 second hitch
  // moves game time by 0.05 while the unscaled time gains the full 2.
  double scaled = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.frame_delta = scaled;
  t.deltaTime = scaled;
  t.time += scaled;
  t.frameCount++;
  // Filled in before anything can resume, so routines are measured against this frame's times.
  RoutineClock& rc = routines_.clock;
  rc.frame = t.frameCount;
  rc.time = t.time;
  rc.unscaled_time = t.unscaledTime;

  // 1. input
  RunHooks(Phase::PollInput);
  input_.BeginFrame();

  // 2. fixed steps
  t.accumulator += scaled;
  // Rounds up, and allows at least one step: a maximum of 0.1 with steps of 0.03 gives 3.33, so 4.
  int max_steps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)));
  int steps = 0;
  // The small tolerance lets a step run when rounding left the sum a hair short. Time below one
  // step is carried over: 0.05 with steps of 0.02 runs two and keeps 0.01. A step length of 0
  // would never use up the accumulator, hence the second condition.
  while (t.accumulator + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    if (steps == max_steps) {
      t.accumulator = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    t.inFixedStep = true;
    // Code run inside a step reads the fixed length as its delta; the frame's own value is put
    // back after the loop.
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    // Physics steps before FixedUpdate, so what a FixedUpdate changes reaches physics in the
    // following step.
    RunHooks(Phase::PhysicsStep);
    DispatchUpdate(phase_lists_[2], 2);
    ++rc.fixed_steps;
    routines_.ResumeFixedStep();
    t.accumulator -= t.fixedDeltaTime;
    ++steps;
  }
  t.inFixedStep = false;
  t.deltaTime = scaled;

  // 3. start, then update
  RunStarts();
  // Starts have just run, so a behaviour started in this frame also gets its first Update now,
  // while its first FixedUpdate has to wait for a later frame.
  RunHooks(Phase::PreUpdate);
  DispatchUpdate(phase_lists_[0], 0);

  // 4. tweens, routines, delayed calls, animators
  RunHooks(Phase::Tweens);
  routines_.ResumeFrame();
  RunInvokes();
  RunHooks(Phase::Animators);

  // 5. late update
  DispatchUpdate(phase_lists_[1], 1);

  // 6. outside callbacks
  queue_.Drain();

  // 7. end of frame
  routines_.ResumeEndOfFrame();

  // 8. scene loads and unloads
  ApplySceneRequests();

  // 9. destruction
  RunDelayedDestroys();
  // Runs after the delayed destroys have joined the queue, so those that are due go in this same
  // frame.
  FlushDestroyQueue();
  routines_.Compact();

  // 10. settings
  settings_->Commit();

  // A quit request is acted on only here, so the frame in which it was made completes everything
  // but its drawing.
  if (quit_requested_ && !stopped_) {
    Log::Info("Engine: quitting (pause event, then quit event)");
    RaisePause(true);
    for (Ref<Behaviour>& b : AwokenBehaviours())
      if (b) b->OnApplicationQuit();  // an earlier handler may have destroyed it
    // Saves what the quit handlers wrote; RaisePause has already saved the changes made by the
    // pause handlers.
    settings_->Commit();
    stopped_ = true;
    return;
  }

  // 11. draw
  RunHooks(Phase::Draw);
}

// Takes a snapshot of weak references, so the callers can run handlers that destroy behaviours and
// skip the ones that are gone. Inactive objects are left out, but a disabled behaviour on an
// active object is included.
std::vector<Ref<Behaviour>> Engine::Impl::AwokenBehaviours() {
  std::vector<Ref<Behaviour>> all;
  ForEachObject(
      [&](GameObject& go) {
        for (auto& c : go.components())
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) all.emplace_back(b);
        return true;
      },
      false);
  return all;
}

void Engine::Impl::RaisePause(bool paused) {
  for (Ref<Behaviour>& b : AwokenBehaviours())
    if (b) b->OnApplicationPause(paused);
  settings_->Commit();
}

// Only sets the flag, so it can be called from any handler without cutting the frame short.
void Engine::Impl::Quit() { quit_requested_ = true; }

// ---- Lifecycle ---------------------------------------------------------------

void Engine::Impl::OnComponentAttached(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  GameObject& go = c.gameObject();
  if (go.pending_build_) return;        // woken when the build scope ends
  if (!go.activeInHierarchy()) return;  // woken on first activation
  // Set before the call, so that an activation caused by Awake itself does not wake the behaviour
  // a second time.
  b->awoken_ = true;
  auto alive = b->life();
  b->Awake();
  if (alive.expired()) return;  // Awake destroyed it at once
  if (b->enabled_ && go.activeInHierarchy()) EnableBehaviour(*b);
}

// Calls OnEnable once per enabled period. A behaviour that has not started is queued for Start and
// joins the update lists after it; one that has started joins them directly.
void Engine::Impl::EnableBehaviour(Behaviour& b) {
  if (b.enabled_called_) return;
  b.enabled_called_ = true;
  b.OnEnable();
  if (!b.enabled_called_) return;  // disabled itself
  if (!b.started_) {
    // Disabling leaves the queue entry in place, so this flag prevents a second entry when the
    // behaviour is enabled again before Start.
    if (!b.start_queued_) {
      b.start_queued_ = true;
      pending_start_.push_back(&b);
    }
  } else {
    AddToPhases(b);
  }
}

// The flag is cleared first, which makes a repeated disable from within the handlers return at
// once. The behaviour leaves the update lists before OnDisable runs.
void Engine::Impl::DisableBehaviour(Behaviour& b) {
  if (!b.enabled_called_) return;
  b.enabled_called_ = false;
  RemoveFromPhases(b);
  b.RunDisableWatchers();
  b.OnDisable();
}

// A slot holds the behaviour's index in that list, or -1 when it is not listed; the check keeps it
// from being listed twice.
void Engine::Impl::AddToPhases(Behaviour& b) {
  auto add = [&](int i, bool dropped, int& slot) {
    if (dropped || slot >= 0) return;
    slot = static_cast<int>(phase_lists_[i].size());
    phase_lists_[i].push_back(&b);
  };
  add(0, b.drop_update_, b.update_slot_);
  add(1, b.drop_late_, b.late_slot_);
  add(2, b.drop_fixed_, b.fixed_slot_);
}

// Blanks the entry instead of erasing it, because a pass may be walking the list and the other
// slots would become wrong. DispatchUpdate closes the gaps later.
void Engine::Impl::RemoveFromPhases(Behaviour& b) {
  auto remove = [&](int i, int& slot) {
    if (slot < 0) return;
    phase_lists_[i][slot] = nullptr;
    slot = -1;
    phase_dirty_[i] = true;
  };
  remove(0, b.update_slot_);
  remove(1, b.late_slot_);
  remove(2, b.fixed_slot_);
}

void Engine::Impl::DispatchUpdate(std::vector<Behaviour*>& list, int phase) {
  // Behaviours added during the pass wait for the next one. One whose hook is
  // the empty default takes itself out of the list (see Behaviour::DropPhase).
  size_t n = list.size();
  // Each loop reads `list[i]` afresh: a hook may blank a later entry, or add one and move the
  // vector's storage.
  switch (phase) {
    case 0:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) b->Update();
      break;
    case 1:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) b->LateUpdate();
      break;
    default:
      for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) b->FixedUpdate();
      break;
  }
  if (!phase_dirty_[phase]) return;
  phase_dirty_[phase] = false;
  // Closes the gaps in order and rewrites the slots: in [A, null, B], B moves from 2 to 1 and its
  // slot becomes 1. A stale slot would make RemoveFromPhases blank some other behaviour.
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    Behaviour* b = list[r];
    if (!b) continue;
    list[w] = b;
    int& slot = phase == 0 ? b->update_slot_ : (phase == 1 ? b->late_slot_ : b->fixed_slot_);
    slot = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
}

void Engine::Impl::RunStarts() {
  if (pending_start_.empty()) return;
  std::vector<Behaviour*> list;
  // Behaviours queued by a Start handler go to the emptied member list and start with the next
  // frame.
  list.swap(pending_start_);
  for (Behaviour* b : list) {
    // Destruction replaces the entries of a queued behaviour with null.
    if (!b) continue;
    b->start_queued_ = false;
    // One that was disabled before its turn is passed over; as its queued flag is now clear, the
    // next enable queues it again.
    if (b->started_ || !b->enabled_called_) continue;
    b->started_ = true;
    b->Start();
    if (b->enabled_called_) AddToPhases(*b);
  }
}

// An object is active when its own flag is set and its parent, if any, is active. Nothing happens
// when the result is unchanged, so handlers run only on real transitions.
void Engine::Impl::RecomputeActive(GameObject& go) {
  Transform* p = go.transform().parent();
  bool should = go.active_self_ && (!p || p->gameObject().active_in_hierarchy_);
  if (should == go.active_in_hierarchy_) return;
  if (should)
    ActivateHierarchy(go);
  else
    DeactivateHierarchy(go);
}

void Engine::Impl::ActivateHierarchy(GameObject& go) {
  go.active_in_hierarchy_ = true;
  // An object still being built gets only the flag; its behaviours are woken when the build scope
  // ends.
  if (!go.pending_build_) {
    // Copy: Awake may add, remove or destroy components, or the object.
    auto go_alive = go.life();
    std::vector<Ref<Behaviour>> bs;
    for (auto& c : go.components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
    for (Ref<Behaviour>& ref : bs) {
      if (go_alive.expired() || !go.active_in_hierarchy_) return;
      Behaviour* b = ref.get();
      if (!b) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (!ref) continue;
      }
      if (go_alive.expired()) return;
      if (b->enabled_ && go.active_in_hierarchy_) EnableBehaviour(*b);
    }
    if (go_alive.expired()) return;
  }
  // Indexes and reads the size each time, since handlers may change the children. A child switched
  // off by its own flag stays off together with its subtree.
  for (size_t i = 0; i < go.transform().children_.size(); ++i) {
    GameObject& child = go.transform().children_[i]->gameObject();
    if (child.active_self_ && !child.active_in_hierarchy_) ActivateHierarchy(child);
  }
}

// Clears the flag before the handlers run, so OnDisable already sees an inactive object. Routines
// are stopped here as well, even those of behaviours that were already disabled; DisableBehaviour
// makes no such call itself.
void Engine::Impl::DeactivateHierarchy(GameObject& go) {
  go.active_in_hierarchy_ = false;
  if (!go.pending_build_) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) {
        DisableBehaviour(*b);
        StopRoutinesOf(*b);
      }
    }
  }
  for (size_t i = 0; i < go.transform().children_.size(); ++i) {
    GameObject& child = go.transform().children_[i]->gameObject();
    if (child.active_in_hierarchy_) DeactivateHierarchy(child);
  }
}

// Scopes nest through a counter. Objects created inside one are held back from Awake until the
// outermost scope closes.
Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.impl_->build_depth_; }

Engine::BuildScope::~BuildScope() { engine_.impl_->EndBuildScope(); }

void Engine::Impl::EndBuildScope() {
  if (--build_depth_ > 0) return;
  std::vector<GameObject*> built;
  // Takes the list away first, so an Awake that opens a scope of its own starts with an empty one.
  built.swap(built_objects_);
  std::vector<std::weak_ptr<LifeToken>> alive;
  // Clears the mark on all objects before the first Awake, so that handler can activate or extend
  // any of them in the normal way.
  for (GameObject* go : built) {
    go->pending_build_ = false;
    alive.push_back(go->life());
  }
  // Awake and OnEnable, object by object in creation order.
  for (size_t i = 0; i < built.size(); ++i) {
    if (alive[i].expired()) continue;
    GameObject& go = *built[i];
    if (!go.activeInHierarchy()) continue;
    std::vector<Ref<Behaviour>> bs;
    for (auto& c : go.components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
    for (Ref<Behaviour>& ref : bs) {
      if (alive[i].expired() || !go.activeInHierarchy()) break;
      Behaviour* b = ref.get();
      // An earlier handler may have woken this behaviour already, for instance by switching its
      // object off and on.
      if (!b || b->awoken_) continue;
      b->awoken_ = true;
      b->Awake();
      if (!ref || alive[i].expired()) continue;
      if (b->enabled_ && go.activeInHierarchy()) EnableBehaviour(*b);
    }
  }
}

// ---- Objects -----------------------------------------------------------------

GameObject& Engine::Impl::CreateObject(Scene& scene, std::string name, Transform* parent,
                                       bool rect) {
  auto owned = std::make_unique<GameObject>();
  GameObject& go = *owned;
  go.name_ = std::move(name);
  go.engine_ = &self;
  // A child belongs to its parent's scene, whatever scene was passed in.
  go.scene_ = parent ? &parent->gameObject().scene() : &scene;
  // The object's position in `objects_`, which lets DestroyNow remove it without a search; it must
  // follow each move within that vector.
  go.engine_index_ = objects_.size();
  objects_.push_back(std::move(owned));
  std::unique_ptr<Transform> t;
  if (rect)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  t->game_object_ = &go;
  go.transform_ = t.get();
  // The Transform becomes the first component and is owned by the list like the others;
  // `transform_` is only a shortcut to it.
  go.components_.push_back(std::move(t));
  if (parent) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
    // No handlers are needed for this, as the new object has no behaviours yet.
    go.active_in_hierarchy_ = parent->gameObject().active_in_hierarchy_;
  } else {
    go.scene_->roots_.push_back(go.transform_);
  }
  if (build_depth_ > 0) {
    go.pending_build_ = true;
    built_objects_.push_back(&go);
  }
  return go;
}

GameObject& Engine::Impl::Instantiate(const Prefab& prefab, Transform* parent) {
  // The parent's scene comes first, then the active scene, then the kept one.
  Scene& scene =
      parent ? parent->gameObject().scene() : (active_scene_ ? *active_scene_ : *kept_scene_);
  // Holds back Awake and OnEnable until the recipe is complete, so they can find the whole
  // hierarchy.
  BuildScope scope(self);
  // A reference has to be returned, so a template without a recipe yields an empty object with its
  // name.
  if (!prefab.build) {
    Log::Errorf("Instantiate: the template '", prefab.name, "' has no recipe");
    return CreateObject(scene, prefab.name, parent, false);
  }
  return prefab.build(scene, parent);
}

GameObject& Engine::Impl::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                      Transform* parent) {
  // This outer scope stays open past the inner call, so Awake already sees the final position and
  // rotation.
  BuildScope scope(self);
  GameObject& go = Instantiate(prefab, parent);
  go.transform().SetPosition(position);
  go.transform().SetRotation(rotation);
  return go;
}

void Engine::Impl::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // The due time is in scaled game time, so a time scale of 0 holds the destruction up. Only a
    // weak token is kept, because the object may go earlier by another route.
    delayed_destroys_.push_back({object->life(), time_.time + delay});
    return;
  }
  QueueDestroy(object);
}

void Engine::Impl::QueueDestroy(Object* object) {
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroy: a Transform cannot be destroyed; destroy its object instead");
    return;
  }
  // The flag makes repeated requests harmless: an object enters the queue once.
  if (object->destroy_pending_) return;
  object->destroy_pending_ = true;
  destroy_queue_.push_back(object->life());
}

// Acts at once instead of queuing. Transform is tested before Component because a Transform is a
// component too and would otherwise be removed from its object.
void Engine::Impl::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(*go);
  } else if (dynamic_cast<Transform*>(object)) {
    Log::Error("DestroyImmediate: a Transform cannot be destroyed; destroy its object instead");
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
}

void Engine::Impl::RunDelayedDestroys() {
  if (delayed_destroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  // Drops targets that are already gone, keeps those not yet due and moves the rest to `due`.
  std::erase_if(delayed_destroys_, [&](const DelayedDestroy& d) {
    if (d.target.expired()) return true;
    if (d.due > time_.time) return false;
    due.push_back(d);
    return true;
  });
  for (auto& d : due)
    if (auto token = d.target.lock()) QueueDestroy(token->object);
}

void Engine::Impl::FlushDestroyQueue() {
  // Repeats until nothing is left, as OnDestroy handlers may queue more objects.
  while (!destroy_queue_.empty()) {
    std::vector<std::weak_ptr<LifeToken>> list;
    list.swap(destroy_queue_);
    for (auto& w : list) {
      auto token = w.lock();
      if (!token) continue;  // went with an earlier object
      Object* o = token->object;
      // Releases the strong token before destroying. Held any longer, it would keep `expired()`
      // false for an object that has been freed, and the checks in DestroyNow depend on that
      // answer.
      token.reset();
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
}

// Works in passes over the whole subtree: detach, disable, OnDestroy, free. Every OnDisable thus
// comes before the first OnDestroy, and memory is released only after the handlers have run.
void Engine::Impl::DestroyNow(GameObject& root) {
  // Collect the subtree, parent before children.
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->gameObject());
    // Pushes children in reverse so the first one is popped first: with children A and B, A and
    // all below it are collected before B.
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  // Marks the subtree up front, so a Destroy call on one of these objects from a handler is
  // ignored.
  for (GameObject* go : subtree) go->destroy_pending_ = true;
  // Detach from the hierarchy first, so finds no longer see it.
  if (Transform* p = root.transform().parent())
    std::erase(p->children_, &root.transform());
  else
    RemoveRoot(root.transform());
  root.transform().parent_ = nullptr;

  std::vector<std::weak_ptr<LifeToken>> alive;
  // A handler may destroy a part of the subtree at once; the tokens let the later passes skip what
  // is gone.
  for (GameObject* go : subtree) alive.push_back(go->life());
  // Disable, then destroy, parent first.
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (alive[i].expired()) continue;
    GameObject& go = *subtree[i];
    for (size_t k = 0; k < go.components_.size(); ++k)
      if (auto* b = dynamic_cast<Behaviour*>(go.components_[k].get())) {
        DisableBehaviour(*b);
        StopRoutinesOf(*b);
      }
    go.active_in_hierarchy_ = false;
  }
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (alive[i].expired()) continue;
    GameObject& go = *subtree[i];
    for (size_t k = 0; k < go.components_.size(); ++k)
      if (auto* b = dynamic_cast<Behaviour*>(go.components_[k].get())) {
        // OnDestroy is owed only to behaviours that were woken, and clearing the flag first keeps
        // it to a single call.
        if (b->awoken_) {
          b->awoken_ = false;
          b->OnDestroy();
        }
        // Repeated after OnDestroy, which may have started routines or delayed calls. Whatever
        // still points to the behaviour has to be cleared before it is freed.
        StopRoutinesOf(*b);
        CancelInvokes(*b, {}, true);
        std::replace(pending_start_.begin(), pending_start_.end(), b,
                     static_cast<Behaviour*>(nullptr));
        RemoveFromPhases(*b);
      }
  }
  // Free children first.
  for (size_t i = subtree.size(); i-- > 0;) {
    if (alive[i].expired()) continue;
    GameObject* go = subtree[i];
    // The object may have been created in a scope that is still open; EndBuildScope would
    // otherwise touch freed memory.
    std::erase(built_objects_, go);
    size_t idx = go->engine_index_;
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    // Fills the hole with the last object and corrects its index: removing 3 of 10 moves object 9
    // to 3. The order of `objects_` therefore means nothing.
    if (idx + 1 != objects_.size()) {
      objects_[idx] = std::move(objects_.back());
      objects_[idx]->engine_index_ = idx;
    }
    objects_.pop_back();
    // Frees the object only once the table is consistent again, so its destructor does not run
    // halfway through the exchange.
    owned.reset();
  }
}

// The same sequence for a single component: disable, OnDestroy, drop the remaining references,
// free.
void Engine::Impl::DestroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    DisableBehaviour(*b);
    if (b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
    StopRoutinesOf(*b);
    CancelInvokes(*b, {}, true);
    std::replace(pending_start_.begin(), pending_start_.end(), b, static_cast<Behaviour*>(nullptr));
    RemoveFromPhases(*b);
  }
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  // Erasing the owning pointer frees the component, so `c` must not be used afterwards.
  if (it != go.components_.end()) go.components_.erase(it);
}

void Engine::Impl::RemoveRoot(Transform& t) { std::erase(t.gameObject().scene().roots_, &t); }

void Engine::Impl::AddRoot(Scene& scene, Transform& t, int index) {
  // An index outside the list, such as -1, means the end.
  if (index < 0 || index > static_cast<int>(scene.roots_.size()))
    scene.roots_.push_back(&t);
  else
    scene.roots_.insert(scene.roots_.begin() + index, &t);
}

// Changes only the scene pointers of the subtree; the caller keeps the root lists in step.
void Engine::Impl::MoveToScene(GameObject& go, Scene& scene) {
  go.scene_ = &scene;
  for (Transform* c : go.transform().children_) MoveToScene(c->gameObject(), scene);
}

void Engine::Impl::KeepAcrossLoads(GameObject& object) {
  GameObject* go = &object;
  if (go->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root");
    go = &go->transform().root()->gameObject();
  }
  if (&go->scene() == kept_scene_) return;
  // Must come before MoveToScene, since RemoveRoot finds its list through the object's current
  // scene.
  RemoveRoot(go->transform());
  MoveToScene(*go, *kept_scene_);
  kept_scene_->roots_.push_back(&go->transform());
}

// An inactive object hides its whole subtree unless inactive ones are wanted. When `fn` returns
// false, `go_on` ends the walk at all levels.
void Engine::Impl::VisitDepthFirst(Transform& t, const std::function<bool(GameObject&)>& fn,
                                   bool include_inactive, bool& go_on) {
  GameObject& go = t.gameObject();
  if (!include_inactive && !go.active_in_hierarchy_) return;
  if (!fn(go)) {
    go_on = false;
    return;
  }
  for (size_t i = 0; i < t.children_.size() && go_on; ++i)
    VisitDepthFirst(*t.children_[i], fn, include_inactive, go_on);
}

void Engine::Impl::ForEachObject(const std::function<bool(GameObject&)>& fn,
                                 bool include_inactive) {
  bool go_on = true;
  auto visit_scene = [&](Scene& s) {
    // Walks a copy, so roots that `fn` adds or reorders do not disturb the loop.
    std::vector<Transform*> roots = s.roots_;
    for (Transform* r : roots) {
      if (!go_on) return;
      VisitDepthFirst(*r, fn, include_inactive, go_on);
    }
  };
  // The kept scene at index 0 is visited last, so a search that stops at the first match prefers
  // the loaded scenes.
  for (size_t i = 1; i < scenes_.size() && go_on; ++i) visit_scene(*scenes_[i]);
  if (go_on) visit_scene(*scenes_[0]);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  return Engine::Current().Instantiate(prefab, parent);
}
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return Engine::Current().Instantiate(prefab, position, rotation, parent);
}
// Uses the object's own engine, which need not be the current one.
void DontDestroyOnLoad(GameObject& object) { object.engine().KeepAcrossLoads(object); }

// Without a running engine this does nothing.
void Object::Destroy(Object* object, float delay) {
  if (Engine* e = Engine::CurrentOrNull()) e->Destroy(object, delay);
}
void Object::DestroyImmediate(Object* object) {
  if (Engine* e = Engine::CurrentOrNull()) e->DestroyImmediate(object);
}

// ---- Delayed calls -------------------------------------------------------------

void Engine::Impl::AddInvoke(Behaviour& owner, std::string name, std::function<void()> fn,
                             float delay, float rate) {
  // A negative delay counts as 0. The frame number is stored so that a call never runs in the
  // frame that added it.
  invokes_.push_back({&owner, std::move(name), std::move(fn), time_.time + std::max(0.f, delay),
                      rate, time_.frameCount, false});
  ++owner.invoke_count_;
}

void Engine::Impl::RunInvokes() {
  // Fixes the count first, so calls added during the pass are left for a later frame.
  size_t n = invokes_.size();
  bool any_done = false;
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) {
      any_done = true;
      continue;
    }
    if (invokes_[i].due > time_.time || invokes_[i].frame >= time_.frameCount) continue;
    std::function<void()> fn = invokes_[i].fn;  // the call may add invokes
    // A negative rate means a single call. It is retired before it runs, so IsInvoking no longer
    // counts it inside the call.
    if (invokes_[i].rate < 0) {
      invokes_[i].cancelled = true;
      invokes_[i].owner->invoke_count_--;
      any_done = true;
    } else {
      // Advances from the due time, not from now, so lateness does not add up: due at 1.0 with a
      // rate of 0.5 and run at 1.2, it is next due at 1.5. The frame mark limits it to one run per
      // frame, and the minimum keeps a rate of 0 moving forward.
      invokes_[i].due += std::max(invokes_[i].rate, 1e-6);
      invokes_[i].frame = time_.frameCount;
    }
    if (fn) fn();
  }
  if (any_done) std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

// Only marks the entries, because RunInvokes may be walking the list; it erases them itself. The
// owner's count lets a behaviour without delayed calls return at once.
void Engine::Impl::CancelInvokes(Behaviour& owner, std::string_view name, bool all) {
  if (owner.invoke_count_ == 0) return;
  for (auto& p : invokes_)
    if (!p.cancelled && p.owner == &owner && (all || p.name == name)) {
      p.cancelled = true;
      owner.invoke_count_--;
    }
}

bool Engine::Impl::IsInvoking(const Behaviour& owner, std::string_view name, bool any) const {
  if (owner.invoke_count_ == 0) return false;
  for (auto& p : invokes_)
    if (!p.cancelled && p.owner == &owner && (any || p.name == name)) return true;
  return false;
}

// ---- Application ---------------------------------------------------------------

void Application::Quit() {
  if (Engine* e = Engine::CurrentOrNull()) e->Quit();
}
bool Application::isPlaying() { return Engine::CurrentOrNull() != nullptr; }
std::string Application::persistentDataPath() { return Engine::Current().options().data_dir; }
int Application::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) {
  Engine::Current().impl_->time_.targetFrameRate = fps;
}
std::string Application::version() { return "0.1.0"; }
std::string Application::systemLanguage() {
  const char* lang = std::getenv("LANG");
  std::string l = lang ? lang : "";
  static const std::pair<const char*, const char*> names[] = {
      {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},   {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"},  {"tr", "Turkish"},   {"nl", "Dutch"},
      {"pl", "Polish"},     {"ja", "Japanese"}, {"zh", "Chinese"},   {"ko", "Korean"},
      {"ar", "Arabic"},     {"hi", "Hindi"},    {"id", "Indonesian"}};
  // Compares only the start of the variable, so "de_DE.UTF-8" gives German. An unset or unlisted
  // language falls through to English.
  for (auto& [code, name] : names)
    if (l.rfind(code, 0) == 0) return name;
  return "English";
}

// ---- The public face -------------------------------------------------------------

const EngineOptions& Engine::options() const { return impl_->options_; }
void Engine::Frame(double unscaled_dt) { impl_->Frame(unscaled_dt); }
void Engine::RaisePause(bool paused) { impl_->RaisePause(paused); }
void Engine::Quit() { impl_->Quit(); }
bool Engine::quit_requested() const { return impl_->quit_requested_; }
bool Engine::stopped() const { return impl_->stopped_; }
int Engine::AddHook(Phase phase, std::function<void()> fn, int order) {
  return impl_->AddHook(phase, std::move(fn), order);
}
void Engine::RemoveHook(int id) { impl_->RemoveHook(id); }

Service* Engine::FindServiceOfType(std::type_index type) {
  auto it = impl_->services_.find(type);
  return it == impl_->services_.end() ? nullptr : it->second.get();
}
void Engine::AddService(std::type_index type, std::unique_ptr<Service> service) {
  impl_->services_.emplace(type, std::move(service));
  // Records the order of adding, which the map does not keep and the destructor needs.
  impl_->service_order_.push_back(type);
}

const TimeState& Engine::time() const { return impl_->time_; }
const InputState& Engine::input() const { return impl_->input_; }
InputInjector& Engine::inputInjector() { return impl_->input_.injector(); }
ScreenState& Engine::screen() { return impl_->screen_; }
FrameQueue& Engine::queue() { return impl_->queue_; }
SettingsStore* Engine::settings() { return impl_->settings_.get(); }
// The sum of the raw frame times, neither limited nor scaled as the game time is.
double Engine::clock() const { return impl_->clock_.load(); }
WallClockSource& Engine::wallClock() { return impl_->wall_clock_; }

void Engine::SetBuildList(BuildList list) { impl_->SetBuildList(std::move(list)); }
const BuildList& Engine::buildList() const { return impl_->build_list_; }
int Engine::BuildIndexOf(const std::string& name) const { return impl_->BuildIndexOf(name); }
std::shared_ptr<AsyncOperation> Engine::LoadScene(const std::string& name, LoadSceneMode mode,
                                                  bool async) {
  return impl_->LoadScene(name, mode, async);
}
std::shared_ptr<AsyncOperation> Engine::LoadScene(int build_index, LoadSceneMode mode, bool async) {
  return impl_->LoadScene(build_index, mode, async);
}
std::shared_ptr<AsyncOperation> Engine::UnloadScene(int build_index) {
  return impl_->UnloadScene(build_index);
}
std::shared_ptr<AsyncOperation> Engine::UnloadScene(const std::string& name) {
  return impl_->UnloadScene(name);
}
Scene* Engine::LoadSceneNow(int build_index, LoadSceneMode mode) {
  return impl_->LoadSceneNow(build_index, mode);
}
Scene* Engine::activeScene() const { return impl_->active_scene_; }
bool Engine::SetActiveScene(Scene* scene) { return impl_->SetActiveScene(scene); }
Scene& Engine::keptScene() { return *impl_->kept_scene_; }
std::vector<Scene*> Engine::loadedScenes() const { return impl_->loadedScenes(); }
Scene* Engine::GetSceneByBuildIndex(int build_index) const {
  return impl_->GetSceneByBuildIndex(build_index);
}
Scene* Engine::GetSceneByName(const std::string& name) const { return impl_->GetSceneByName(name); }
Scene& Engine::CreateScene(const std::string& name) { return impl_->CreateScene(name); }
void Engine::KeepAcrossLoads(GameObject& object) { impl_->KeepAcrossLoads(object); }

GameObject& Engine::CreateObject(Scene& scene, std::string name, Transform* parent, bool rect) {
  return impl_->CreateObject(scene, std::move(name), parent, rect);
}
GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return impl_->Instantiate(prefab, parent);
}
GameObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return impl_->Instantiate(prefab, position, rotation, parent);
}
void Engine::Destroy(Object* object, float delay) { impl_->Destroy(object, delay); }
void Engine::DestroyImmediate(Object* object) { impl_->DestroyImmediate(object); }
void Engine::ForEachObject(const std::function<bool(GameObject&)>& fn, bool include_inactive) {
  impl_->ForEachObject(fn, include_inactive);
}
// Includes objects queued for destruction until they are actually freed.
size_t Engine::objectCount() const { return impl_->objects_.size(); }
uint64_t Engine::seed() const { return impl_->options_.seed; }

}  // namespace engine
