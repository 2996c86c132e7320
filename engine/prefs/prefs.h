#pragma once
// Static access to the current settings store, so behaviour code can write
// Prefs::SetInt("level", 3). The engine binds its store when it starts.
// With no store bound, reads give the default and writes are dropped (one
// logged error until a store is bound again).
#include <string>

namespace engine {

class SettingsStore;

class Prefs {
 public:
  // Makes `store` the current store; nullptr unbinds.
  static void Bind(SettingsStore* store);
  static SettingsStore* Bound();

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits the current store's pending changes at once.
  static void Save();
};

}  // namespace engine
