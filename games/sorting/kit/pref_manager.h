#pragma once
// The kit's wrapper over the settings store: integers, and booleans stored
// as 1 (true) and 0 (false). A stored value other than 1 reads as false.
#include <string>

#include "engine/prefs/prefs.h"

namespace sortkit {

template <typename Copy>
struct PrefManagerT {
  static void SetInt(const std::string& key, int val) { engine::Prefs::SetInt(key, val); }
  static int GetInt(const std::string& key, int defVal) {
    return engine::Prefs::GetInt(key, defVal);
  }
  static bool GetBool(const std::string& key, bool def) {
    return engine::Prefs::GetInt(key, def ? 1 : 0) == 1;
  }
  static void SetBool(const std::string& key, bool val) { engine::Prefs::SetInt(key, val ? 1 : 0); }
};

}  // namespace sortkit
