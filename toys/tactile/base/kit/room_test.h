#pragma once
// For a toy room's tests: the hub with every registered entry, booted and
// opened on the room's scene.
#include <memory>
#include <string>

#include "shell/hub/entry_scenes.h"
#include "shell/hub/tests/hub_test_util.h"

namespace toys::kit::testing {

inline shell::hubtest::HubOptions RegisteredHub() {
  shell::hubtest::HubOptions o;
  o.entries = shell::EntryScenes::Registered();
  return o;
}

// A hub opened on `scene` from its button (the test asserts on the way).
inline std::unique_ptr<shell::hubtest::HubHarness> OpenRoom(const std::string& scene) {
  auto hub = std::make_unique<shell::hubtest::HubHarness>(RegisteredHub());
  hub->BootToHub();
  hub->OpenEntry(scene);
  return hub;
}

}  // namespace toys::kit::testing
