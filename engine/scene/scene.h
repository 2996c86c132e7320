#pragma once
// Scenes: a named set of root objects, built from a recipe in the build list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return build_index_; }  // -1 for the kept-objects scene
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  const std::vector<Transform*>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

  // Authoring: a new object (with a Transform, or a RectTransform for UI)
  // under `parent`, or at the scene's root.
  GameObject& Create(std::string name, Transform* parent = nullptr);
  GameObject& CreateUI(std::string name, Transform* parent = nullptr);

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  Engine* engine_ = nullptr;
  std::string name_;
  int build_index_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<Transform*> roots_;
};

enum class LoadSceneMode { Single, Additive };

using SceneRecipe = std::function<void(Scene&)>;
struct SceneEntry {
  std::string name;
  SceneRecipe recipe;
};
// Index in the list is the scene's build index.
using BuildList = std::vector<SceneEntry>;

// A background scene load or unload.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_activation_; }
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }
  Event<AsyncOperation&> completed;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  bool allow_activation_ = true;
};

// A recipe that builds an object tree; Instantiate makes a fresh copy.
struct Prefab {
  std::string name;
  std::function<GameObject&(Scene& scene, Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
