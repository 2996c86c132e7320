// Toys trade's place in the hub: a toy at its own build index (a new deal
// reloads it by index).
#include "shell/room/room.h"
#include "toys/physics/toystrade/content/toystrade_scene.h"
#include "toys/physics/toystrade/toys_manager.h"

namespace toystrade::content {
namespace {
const shell::room::Registration kToysTradeEntry{{.name = kSceneName,
                                                 .recipe = BuildToysTrade,
                                                 .buildIndex = ToysManager::kSceneIndex,
                                                 .label = "Toys Trade",
                                                 .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toystrade::content
