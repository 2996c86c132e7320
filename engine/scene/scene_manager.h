#pragma once
// Loading and unloading scenes of the current engine's build list.
// Requests take effect at the end of the frame, in request order. An unknown
// name or index is a logged error and changes nothing (nullptr is returned).
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

namespace engine {

class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int build_index);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  static Scene* GetSceneByBuildIndex(int build_index);
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();
  static int sceneCountInBuildSettings();
  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();
};

}  // namespace engine
