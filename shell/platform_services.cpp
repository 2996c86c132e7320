/*
 * Removes the clients' engine hook at teardown; 0 means none registered.
 */
#include "shell/platform_services.h"

namespace shell {

PlatformServices::~PlatformServices() {
  if (tickHook) engine_.RemoveHook(tickHook);
}

}  // namespace shell
