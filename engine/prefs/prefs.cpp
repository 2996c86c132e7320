/*
 * Forwards static preference calls to one bound settings store held in a file-level pointer. Reads
 * test the pointer themselves and fall back to the caller's default, while writes, deletes and
 * saves go through a helper that returns the store or reports the missing one. Bind has to run
 * before any write that should be kept.
 */
#include "engine/prefs/prefs.h"

#include "engine/log/log.h"
#include "engine/prefs/settings_store.h"

namespace engine {
namespace {

// Not owned: nothing here deletes it, so a bound store must outlive its binding or be unbound
// first.
SettingsStore* g_store = nullptr;
bool g_reported_unbound = false;

// The store for a write, or nullptr after logging the first write made with none bound.
SettingsStore* ForWrite(const char* call, const std::string* key = nullptr) {
  if (g_store) return g_store;
  if (!g_reported_unbound) {
    g_reported_unbound = true;
    // DeleteAll and Save pass no key, so the parentheses stay empty for them.
    Log::Errorf("Prefs::", call, "(", key ? "\"" + *key + "\"" : std::string(),
                ") with no settings store bound; writes are dropped until one is");
  }
  return nullptr;
}

}  // namespace

void Prefs::Bind(SettingsStore* store) {
  g_store = store;
  // Rearms the error only for a real store; binding nullptr twice does not log again.
  if (store) g_reported_unbound = false;
}

SettingsStore* Prefs::Bound() { return g_store; }

int Prefs::GetInt(const std::string& key, int def) {
  return g_store ? g_store->GetInt(key, def) : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  return g_store ? g_store->GetFloat(key, def) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  return g_store ? g_store->GetString(key, def) : def;
}

bool Prefs::HasKey(const std::string& key) { return g_store && g_store->HasKey(key); }

void Prefs::SetInt(const std::string& key, int value) {
  if (SettingsStore* s = ForWrite("SetInt", &key)) s->SetInt(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
  if (SettingsStore* s = ForWrite("SetFloat", &key)) s->SetFloat(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  if (SettingsStore* s = ForWrite("SetString", &key)) s->SetString(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
  if (SettingsStore* s = ForWrite("DeleteKey", &key)) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (SettingsStore* s = ForWrite("DeleteAll")) s->DeleteAll();
}

void Prefs::Save() {
  if (SettingsStore* s = ForWrite("Save")) s->Save();
}

}  // namespace engine
