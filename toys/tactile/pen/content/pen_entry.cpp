// The pen's place in the hub.
#include "shell/room/room.h"
#include "toys/tactile/pen/content/pen_scene.h"

namespace toys::pen::content {
namespace {
const shell::room::Registration kPenEntry{{.name = kPenSceneName,
                                           .recipe = BuildPenWriting,
                                           .label = "Pen Writing",
                                           .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace toys::pen::content
