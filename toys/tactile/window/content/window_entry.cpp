// The window cleaning's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/window/content/window_scene.h"

namespace toys::window_content {
namespace {
const shell::room::Registration kWindowEntry{{.name = kWindowSceneName,
                                              .recipe = BuildCleanthewindow,
                                              .label = "Clean the Window",
                                              .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::window_content
