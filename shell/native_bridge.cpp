/*
 * Forwards calls to two Java objects, a preferences store and a host, found through the engine's
 * class registry. Both are kept in a per-engine service and looked up once, on first use; if that
 * fails, later calls do nothing or return the caller's default. Setting up the host also goes
 * through the preferences. The start-up behaviour reports the active scene, sets the handler, and
 * a second later sends the wait time and sets the handler again, while a scene-load listener
 * repeats the report.
 */
#include "shell/native_bridge.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "platform/bridge/java_registry.h"
#include "shell/platform_services.h"

namespace shell {
namespace {

constexpr const char* kHostInitializer = "com.tarnwick.HostInitializer";
constexpr const char* kAppPreferences = "com.tarnwick.pref.AppPreferences";

// The bridge's Java objects, set up once per engine on first use.
struct BridgeState : engine::Service {
  explicit BridgeState(engine::Engine& e) : owner(e) {}
  engine::Engine& owner;

  bool listener_ready = false;
  platform::JavaObject hostInitializer;
  platform::JavaObject mActivity;
  bool listening = false;

  bool prefs_ready = false;
  platform::JavaObject appPreferences;

  platform::JavaClassRegistry* registry() const {
    return owner.GetService<PlatformServices>().java.get();
  }
};

// Null when no engine is current, which is why each static call tests the state first.
BridgeState* State() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? &e->GetService<BridgeState>() : nullptr;
}

// The preferences object, fetched on first use.
BridgeState* PrefsState() {
  BridgeState* s = State();
  if (!s || s->prefs_ready) return s;
  // Set before the lookup, so a failed attempt is not repeated and its warning is logged once per
  // engine.
  s->prefs_ready = true;
  platform::JavaClassRegistry* java = s->registry();
  if (!java) return s;
  platform::JavaObject activity = java->CurrentActivity();
  if (auto cls = java->FindClass(kAppPreferences))
    s->appPreferences = java->CallStaticObject(*cls, "getInstance", {activity});
  if (!s->appPreferences) engine::Log::Warning("AppPreferences: the Java preferences are missing");
  return s;
}

// The host object, fetched on first use; the first run also sets the Java
// side's statistics flag.
BridgeState* ListenerState() {
  BridgeState* s = State();
  if (!s || s->listener_ready) return s;
  // Marks the single attempt, as for the preferences. The calls below use PrefsState and so do not
  // come back into this function.
  s->listener_ready = true;
  s->hostInitializer = {};
  platform::JavaClassRegistry* java = s->registry();
  if (java) {
    s->mActivity = java->CurrentActivity();
    if (auto cls = java->FindClass(kHostInitializer))
      s->hostInitializer = java->CallStaticObject(*cls, "getInstance", {s->mActivity});
  }
  if (!s->hostInitializer) engine::Log::Warning("PrefListner: the Java host object is missing");
  // An absent flag reads as 0 and is stored as 1, so later runs skip the block. Without the
  // preferences object the default 0 also leads in here, and both writes are then dropped. The key
  // must keep this exact spelling to match flags already stored.
  if (AppPreferences::GetInt("isSavedStatistis", 0) == 0) {
    AppPreferences::SetInt("isSavedStatistis", 1);
    AppPreferences::Save();
  }
  return s;
}

// Sends the active scene's name, or an empty one if there is none. Both level values are the
// constant "-2".
void ReportActiveScene(BridgeState& s) {
  platform::JavaClassRegistry* java = s.registry();
  if (!java || !s.hostInitializer) return;
  engine::Scene* active = s.owner.activeScene();
  std::string name = active ? active->name() : std::string();
  java->CallVoid(s.hostInitializer, "CurrentLoadedScene",
                 {s.mActivity, name, Tarnwick::PrefListner::getLoadedLevel(),
                  Tarnwick::PrefListner::getUnlockedLevels()});
}

}  // namespace

// ---- AppPreferences ---------------------------------------------------------------

int AppPreferences::GetInt(const std::string& key, int value) {
  // Without the Java object the caller's own default comes back, so a missing bridge looks the
  // same as an unset key.
  BridgeState* s = PrefsState();
  if (!s || !s->appPreferences || !s->registry()) return value;
  return s->registry()->CallInt(s->appPreferences, "getInt", {key, int32_t{value}});
}

void AppPreferences::SetInt(const std::string& key, int value) {
  BridgeState* s = PrefsState();
  if (!s || !s->appPreferences || !s->registry()) return;
  s->registry()->CallVoid(s->appPreferences, "putInt", {key, int32_t{value}});
}

void AppPreferences::Save() {
  BridgeState* s = PrefsState();
  if (!s || !s->appPreferences || !s->registry()) return;
  s->registry()->CallVoid(s->appPreferences, "apply", {});
}

namespace Tarnwick {

// ---- PrefListner ---------------------------------------------------------------------

void PrefListner::StartListening() {
  BridgeState* s = ListenerState();
  if (!s) return;
  // Comes before the listening test: a repeated call reports again but adds no second listener.
  ReportActiveScene(*s);
  if (s->listening) return;
  s->listening = true;
  s->owner.sceneLoaded.AddListener(&PrefListner::OnLevelFinishedLoading);
}

void PrefListner::SetHandler() {
  BridgeState* s = ListenerState();
  if (!s || !s->hostInitializer || !s->registry()) return;
  s->registry()->CallVoid(s->hostInitializer, "SetHandler", {s->mActivity});
}

void PrefListner::UpdateWaitTime(int64_t waitTime) {
  BridgeState* s = ListenerState();
  if (!s || !s->hostInitializer || !s->registry()) return;
  s->registry()->CallVoid(s->hostInitializer, "updateWaitTime", {waitTime});
}

// Ignores the loaded scene and reports the active one, so an additive load such as an overlay
// sends the name of the scene beneath it if that stays active.
void PrefListner::OnLevelFinishedLoading(engine::Scene&, engine::LoadSceneMode) {
  if (BridgeState* s = ListenerState()) ReportActiveScene(*s);
}

// ---- UseOfPrefListner -------------------------------------------------------------------

void UseOfPrefListner::Awake() {
  // The bridge is driven once per run: a copy in a second start-up scene
  // removes itself before it reports anything.
  if (instance_ && instance_.get() != this) {
    // Destroy does not leave this method; without the return the copy would replace the kept
    // instance and start the bridge again.
    Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  PrefListner::StartListening();
  SetHandler();
  Invoke(
      "SetWaitTimer", [this] { SetWaitTimer(); }, 1.0f);
}

void UseOfPrefListner::OnDestroy() {
  // A copy removed in Awake also ends up here and must not clear the reference to the surviving
  // instance.
  if (instance_.get() == this) instance_.Reset();
}

void UseOfPrefListner::SetHandler() { PrefListner::SetHandler(); }

void UseOfPrefListner::SetWaitTimer() {
  PrefListner::UpdateWaitTime(2400);
  PrefListner::SetHandler();
}

}  // namespace Tarnwick
}  // namespace shell
