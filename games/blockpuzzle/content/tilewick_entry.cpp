// The block puzzle's place in the hub.
#include "games/blockpuzzle/content/tilewick_scene.h"
#include "shell/room/room.h"

namespace blockpuzzle::content {
namespace {
const shell::room::Registration kTilewickEntry{
    {.name = kTilewickSceneName, .recipe = BuildTilewickScene, .label = "Block Puzzle"}};
}  // namespace
}  // namespace blockpuzzle::content
