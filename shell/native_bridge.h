#pragma once
// The one-way bridge to the maker's Java part: it reports the active scene
// at start and after every scene load, registers the activity as handler,
// hands over a wait time and sets the Java side's first-run flag. Nothing
// comes back into the app.
//
// The Java objects are fetched once per run (per engine) from the Java class
// registry installed for the engine; when they cannot be obtained every call
// to them is skipped.
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace shell {

// A static wrapper of the Java preferences object.
class AppPreferences {
 public:
  static int GetInt(const std::string& key, int value);
  static void SetInt(const std::string& key, int value);
  static void Save();
};

namespace Tarnwick {

class PrefListner {
 public:
  // Reports the active scene, then reports again after every scene load
  // (registered once per run, however often it is called).
  static void StartListening();
  static void SetHandler();
  static void UpdateWaitTime(int64_t waitTime);
  static void OnLevelFinishedLoading(engine::Scene& scene, engine::LoadSceneMode mode);
  static void SaveStatistics() {}
  static std::string getLoadedLevel() { return "-2"; }
  static std::string getUnlockedLevels() { return "-2"; }
};

// Drives the bridge from the start-up scene, once per run.
class UseOfPrefListner : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetHandler();
  void SetWaitTimer();
  static inline engine::Ref<UseOfPrefListner> instance_;
};

}  // namespace Tarnwick
}  // namespace shell
