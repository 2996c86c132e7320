// Match-a-pair's place in the hub: a toy at its own build index (its Next
// button reloads it by index).
#include "shell/room/room.h"
#include "toys/physics/matchpair/content/matchpair_scene.h"
#include "toys/physics/matchpair/game_match_manager.h"

namespace matchpair::content {
namespace {
const shell::room::Registration kGameMatchEntry{{.name = kSceneName,
                                                 .recipe = BuildGameMatch,
                                                 .buildIndex = GameMatchManager::kSceneIndex,
                                                 .label = "Match Pairs",
                                                 .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace matchpair::content
