// The engine's scenes: the build list, loading and unloading in place or on
// top, the active scene and the kept-objects scene.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "engine/log/log.h"

namespace engine {

// The list is a copy, so later changes to the roots leave it as it is, but it owns nothing: a
// pointer goes stale when its object is destroyed.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (Transform* t : roots_) out.push_back(&t->gameObject());
  return out;
}

GameObject& Scene::Create(std::string name, Transform* parent) {
  return engine_->CreateObject(*this, std::move(name), parent, false);
}

GameObject& Scene::CreateUI(std::string name, Transform* parent) {
  return engine_->CreateObject(*this, std::move(name), parent, true);
}

void Engine::Impl::SetBuildList(BuildList list) { build_list_ = std::move(list); }

// With repeated names the first entry wins; -1 means the name is absent, which LoadScene turns
// into an error and a null operation.
int Engine::Impl::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AsyncOperation> Engine::Impl::LoadScene(const std::string& name, LoadSceneMode mode,
                                                        bool async) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Errorf("Scene '", name, "' couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  return LoadScene(index, mode, async);
}

// Only checks the index and queues the request. Even with async false, nothing loads until
// ApplySceneRequests runs; async merely lets the operation hold back activation.
std::shared_ptr<AsyncOperation> Engine::Impl::LoadScene(int index, LoadSceneMode mode, bool async) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    Log::Errorf("Scene with build index ", index,
                " couldn't be loaded because it is not in the build list (", build_list_.size(),
                " scenes)");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  scene_requests_.push_back({SceneRequest::Load, index, mode, op, async});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::Impl::UnloadScene(int index) {
  if (!GetSceneByBuildIndex(index)) {
    Log::Errorf("Unload: scene with build index ", index, " is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  scene_requests_.push_back({SceneRequest::Unload, index, LoadSceneMode::Single, op, true});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::Impl::UnloadScene(const std::string& name) {
  Scene* s = GetSceneByName(name);
  if (!s) {
    Log::Errorf("Unload: scene '", name, "' is not loaded");
    return nullptr;
  }
  return UnloadScene(s->buildIndex());
}

// Applies requests in the order they were made and stops at the first load not yet allowed to
// activate. If A finishes, B is held, C follows and A's Awake asked for D, the queue becomes B, C,
// D.
void Engine::Impl::ApplySceneRequests() {
  size_t i = 0;
  // Requests made while applying (from Awake or the loaded event) wait for the next frame.
  std::vector<SceneRequest> requests;
  requests.swap(scene_requests_);
  for (; i < requests.size(); ++i) {
    SceneRequest& r = requests[i];
    if (r.kind == SceneRequest::Load && r.async && !r.op->allow_activation_) {
      r.op->progress_ = 0.9f;  // loaded, waiting for activation; later requests wait behind it
      break;
    }
    if (r.kind == SceneRequest::Load) {
      ApplyLoad(r.build_index, r.mode);
    } else if (Scene* s = GetSceneByBuildIndex(r.build_index)) {
      UnloadNow(*s);
    }
    // Set before the event, so listeners of completed see a finished operation. An unload whose
    // scene has already gone finishes here as well.
    r.op->progress_ = 1;
    r.op->done_ = true;
    r.op->completed.Invoke(*r.op);
  }
  if (i < requests.size())
    scene_requests_.insert(scene_requests_.begin(), std::make_move_iterator(requests.begin() + i),
                           std::make_move_iterator(requests.end()));
}

Scene* Engine::Impl::LoadSceneNow(int index, LoadSceneMode mode) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    Log::Errorf("Scene with build index ", index,
                " couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  ApplyLoad(index, mode);
  return scenes_.back().get();
}

void Engine::Impl::ApplyLoad(int index, LoadSceneMode mode) {
  // In Single mode slot 0, the kept-objects scene, survives while the rest are unloaded newest
  // first.
  if (mode == LoadSceneMode::Single) {
    while (scenes_.size() > 1) UnloadNow(*scenes_.back());
  }
  Scene& scene = NewScene(build_list_[index].name, index);
  // Made active before the recipe runs, so code called from the recipe already sees the new scene
  // as the active one.
  if (mode == LoadSceneMode::Single || !active_scene_) active_scene_ = &scene;
  {
    // The scope closes before loaded_ is set and sceneLoaded is raised, so listeners run outside
    // this build.
    BuildScope scope(self);
    if (build_list_[index].recipe) build_list_[index].recipe(scene);
  }
  scene.loaded_ = true;
  self.sceneLoaded.Invoke(scene, mode);
}

void Engine::Impl::UnloadNow(Scene& scene) {
  // Cleared first so SetActiveScene refuses this scene while its objects are being destroyed. The
  // loop below relies on DestroyNow taking each root out of roots_.
  scene.loaded_ = false;
  while (!scene.roots_.empty()) DestroyNow(scene.roots_.back()->gameObject());
  // The kept scene is only emptied; its slot goes at teardown, because the lookups count ordinary
  // scenes from index 1.
  if (&scene == kept_scene_) {
    if (tearing_down_) {
      kept_scene_ = nullptr;
      scenes_.erase(scenes_.begin());
    }
    return;
  }
  if (!tearing_down_) self.sceneUnloaded.Invoke(scene);
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
  // Holding the scene here keeps it alive until return, past its removal from the list and the
  // choice of a new active scene.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_scene_ == &scene) active_scene_ = scenes_.size() > 1 ? scenes_.back().get() : nullptr;
}

bool Engine::Impl::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == kept_scene_) {
    Log::Error("SetActiveScene: the scene is not loaded");
    return false;
  }
  active_scene_ = scene;
  return true;
}

std::vector<Scene*> Engine::Impl::loadedScenes() const {
  std::vector<Scene*> out;
  for (size_t i = 1; i < scenes_.size(); ++i) out.push_back(scenes_[i].get());
  return out;
}

// Scenes from CreateScene carry -1, so the index >= 0 test stops a lookup of -1 from finding one.
Scene* Engine::Impl::GetSceneByBuildIndex(int index) const {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->build_index_ == index && index >= 0) return scenes_[i].get();
  return nullptr;
}

Scene* Engine::Impl::GetSceneByName(const std::string& name) const {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->name_ == name) return scenes_[i].get();
  return nullptr;
}

// The returned reference outlasts growth of scenes_, since the vector moves only the owning
// pointers. Callers set loaded_ themselves.
Scene& Engine::Impl::NewScene(std::string name, int build_index) {
  auto owned = std::make_unique<Scene>();
  Scene& scene = *owned;
  scene.engine_ = &self;
  scene.name_ = std::move(name);
  scene.build_index_ = build_index;
  scene.handle_ = next_scene_handle_++;
  scenes_.push_back(std::move(owned));
  return scene;
}

Scene& Engine::Impl::CreateScene(const std::string& name) {
  Scene& scene = NewScene(name, -1);
  scene.loaded_ = true;
  if (!active_scene_) active_scene_ = &scene;
  return scene;
}

}  // namespace engine
