#pragma once
// The analytics service: progression events ("_" + mode + "_L" + level) and
// design events, sent to the analytics client installed for the engine; and
// the start-up of the second analytics client.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "platform/analytics/analytics_client.h"

namespace shell {

class AnalyticsManager : public engine::Behaviour {
 public:
  // Echo each event to the log.
  bool showDebug = false;
  // Send nothing at all.
  bool isTestBuild = false;

  // The registered service, or the first live one (then registered); null
  // when there is none, and callers skip their event.
  static AnalyticsManager* instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LevelStart(const std::string& Mode, int Level);
  void LevelComplete(const std::string& Mode, int Level);
  void LevelFailed(const std::string& Mode, int Level);
  void CustomEvent(const std::string& name);

  // "_" + mode + "_L" + level.
  static std::string ProgressionText(const std::string& Mode, int Level);

 private:
  void Progression(platform::ProgressionStatus status, const std::string& Mode, int Level);
  static inline engine::Ref<AnalyticsManager> instance_;
};

// Starts the second analytics client once per run.
class AnalyticsInitializer : public engine::Behaviour {
 public:
  // Log the successful start.
  bool showDebugs = false;

  static AnalyticsInitializer* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<AnalyticsInitializer> instance_;
};

}  // namespace shell
