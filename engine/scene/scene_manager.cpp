/*
 * Gives game code a static front to the current engine's scene functions. Each call looks up
 * Engine::Current() anew and forwards to it, so nothing is stored here and a call acts on
 * whichever engine is current at that moment. The plain and Async loads share the same engine
 * function and differ in its last argument; the plain ones drop the result.
 */
#include "engine/scene/scene_manager.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().LoadScene(name, mode, false);
}
void SceneManager::LoadScene(int build_index, LoadSceneMode mode) {
  Engine::Current().LoadScene(build_index, mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  return Engine::Current().LoadScene(name, mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  return Engine::Current().LoadScene(build_index, mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int build_index) {
  return Engine::Current().UnloadScene(build_index);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return Engine::Current().UnloadScene(name);
}
Scene& SceneManager::GetActiveScene() {
  Engine& e = Engine::Current();
  // Falls back to the kept-objects scene, since a reference must bind to something even when no
  // scene is active.
  return e.activeScene() ? *e.activeScene() : e.keptScene();
}
bool SceneManager::SetActiveScene(Scene& scene) { return Engine::Current().SetActiveScene(&scene); }
Scene* SceneManager::GetSceneByBuildIndex(int i) {
  return Engine::Current().GetSceneByBuildIndex(i);
}
Scene* SceneManager::GetSceneByName(const std::string& n) {
  return Engine::Current().GetSceneByName(n);
}
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().loadedScenes().size()); }
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current().buildList().size());
}
// A reference to the engine's own event, so handlers added through it belong to that engine alone.
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return Engine::Current().sceneUnloaded; }

}  // namespace engine
