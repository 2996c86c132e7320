// Tic-tac-toe's place in the hub (its row and icon are the hub's own).
#include "shell/room/room.h"
#include "toys/physics/tictactoe/content/tictactoe_scene.h"

namespace tictactoe::content {
namespace {
const shell::room::Registration kTrisEntry{
    {.name = kTrisSceneName, .recipe = BuildTrisBoard, .label = "Tic-Tac-Toe"}};
}  // namespace
}  // namespace tictactoe::content
