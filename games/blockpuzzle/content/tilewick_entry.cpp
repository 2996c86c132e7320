// The block puzzle's place in the hub.
#include "games/blockpuzzle/content/tilewick_scene.h"
#include "shell/hub/entry_scenes.h"

namespace blockpuzzle::content {
namespace {
const shell::EntryRegistration kTilewickEntry{
    {.name = kTilewickSceneName, .recipe = BuildTilewickScene, .label = "Block Puzzle"}};
}  // namespace
}  // namespace blockpuzzle::content
