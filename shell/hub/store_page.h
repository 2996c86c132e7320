#pragma once
// The app's page in the platform store. The address is fixed in the app and
// never built from outside input. Opening it is logged; it is handed to the
// desktop (xdg-open, started directly, no shell) only when allowed.
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace shell {

class StorePage : public engine::Service {
 public:
  // The app's own package identifier and its store page.
  static constexpr const char* kPackageId = "com.tarnwick.casualgames";
  static std::string Address();

  // Allowed when the run has a window and CASUAL_GAMES_OPEN_LINKS is "1".
  explicit StorePage(engine::Engine& engine);

  static StorePage& Of(engine::Engine& engine) { return engine.GetService<StorePage>(); }
  // Logs the address and opens it when allowed; returns whether it was handed over.
  static bool Open();

  bool allowOpen = false;
  // What hands the address to the desktop (xdg-open by default; tests replace it).
  std::function<bool(const std::string&)> opener;
  int requests = 0;
};

}  // namespace shell
