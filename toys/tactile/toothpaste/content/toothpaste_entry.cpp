// The toothpaste tube's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/toothpaste/content/toothpaste_scene.h"

namespace toys::toothpaste::content {
namespace {
const shell::room::Registration kEntry{{.name = kSceneName,
                                        .recipe = BuildToothPaste,
                                        .label = "Toothpaste",
                                        .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::toothpaste::content
