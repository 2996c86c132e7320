/*
 * Sends level progress and named design events to the analytics client installed for the engine,
 * and starts a second client by way of its dependency check. Each of the two components registers
 * itself in its own static reference in Awake, where a later copy destroys its game object; Start
 * and OnDestroy compare against that reference, so a copy neither starts a client nor unregisters
 * the survivor. The event methods look up the client at each call and drop the event when there is
 * none.
 */
#include "shell/analytics_manager.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "shell/platform_services.h"

namespace shell {

AnalyticsManager* AnalyticsManager::instance() {
  if (!instance_) {
    // With no current engine there are no live objects to search, so this returns before the
    // lookup.
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    if (AnalyticsManager* found = engine::FindObjectOfType<AnalyticsManager>()) instance_ = found;
  }
  return instance_.get();
}

void AnalyticsManager::Awake() {
  // One service per run: a copy in a second start-up scene removes itself.
  if (instance_ && instance_.get() != this) {
    Destroy(&gameObject());
    return;
  }
  instance_ = this;
}

void AnalyticsManager::Start() {
  if (instance_.get() != this) return;
  engine::DontDestroyOnLoad(gameObject());
  if (auto& client = gameObject().engine().GetService<PlatformServices>().analytics)
    client->Initialize();
  else
    engine::Log::Warning("AnalyticsManager: no analytics client is installed; events are dropped");
}

void AnalyticsManager::OnDestroy() {
  if (instance_.get() == this) instance_.Reset();
}

std::string AnalyticsManager::ProgressionText(const std::string& Mode, int Level) {
  // Mode "Classic" with level 7 gives "_Classic_L7"; an empty mode gives "__L7", and the level is
  // not padded.
  return "_" + Mode + "_L" + std::to_string(Level);
}

void AnalyticsManager::Progression(platform::ProgressionStatus status, const std::string& Mode,
                                   int Level) {
  // Test builds leave before the echo too, so showDebug prints nothing there.
  if (isTestBuild) return;
  std::string text = ProgressionText(Mode, Level);
  if (auto& client = gameObject().engine().GetService<PlatformServices>().analytics)
    client->NewProgressionEvent(status, text);
  // The echo does not depend on a client being installed: a logged event may not have been sent.
  if (showDebug) engine::Log::Info(platform::ProgressionStatusName(status) + text);
}

void AnalyticsManager::LevelStart(const std::string& Mode, int Level) {
  Progression(platform::ProgressionStatus::Start, Mode, Level);
}
void AnalyticsManager::LevelComplete(const std::string& Mode, int Level) {
  Progression(platform::ProgressionStatus::Complete, Mode, Level);
}
void AnalyticsManager::LevelFailed(const std::string& Mode, int Level) {
  Progression(platform::ProgressionStatus::Fail, Mode, Level);
}

void AnalyticsManager::CustomEvent(const std::string& name) {
  if (isTestBuild) return;
  if (auto& client = gameObject().engine().GetService<PlatformServices>().analytics)
    client->NewDesignEvent(name);
  if (showDebug) engine::Log::Info(name);
}

// ---- AnalyticsInitializer ------------------------------------------------------

void AnalyticsInitializer::Awake() {
  if (instance_ && instance_.get() != this) {
    Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsInitializer::Start() {
  if (instance_.get() != this) return;
  std::shared_ptr<platform::StartupAnalyticsClient> client =
      gameObject().engine().GetService<PlatformServices>().startupAnalytics;
  if (!client) {
    engine::Log::Warning("AnalyticsInitializer: no second analytics client is installed");
    return;
  }
  // The answer may come on any thread: it touches only the client and the log.
  bool show_debugs = showDebugs;
  // A weak reference keeps a pending answer from prolonging the client's life, and copying the
  // flag above keeps the lambda off this component, which may be destroyed by then.
  std::weak_ptr<platform::StartupAnalyticsClient> weak = client;
  client->CheckAndFixDependencies([weak, show_debugs](platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
      engine::Log::Errorf("Could not resolve all analytics client dependencies: ",
                          platform::DependencyStatusName(status));
      return;
    }
    auto c = weak.lock();
    if (!c) return;
    c->Start();
    if (show_debugs) engine::Log::Info("<color=green>Analytics client started</color>");
  });
}

void AnalyticsInitializer::OnDestroy() {
  if (instance_.get() == this) instance_.Reset();
}

}  // namespace shell
