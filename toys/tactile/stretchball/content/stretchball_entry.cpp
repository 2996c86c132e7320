// The stretch-ball toy's place in the hub, at the build index its skin
// change reloads.
#include "shell/room/room.h"
#include "toys/tactile/stretchball/content/stretchball_scene.h"
#include "toys/tactile/stretchball/stretch_ball.h"

namespace stretchball::content {
namespace {
const shell::room::Registration kStretchBallEntry{{.name = kStretchBallSceneName,
                                                   .recipe = BuildStretchBallScene,
                                                   .buildIndex = StretchBall::kSceneBuildIndex,
                                                   .label = "Stretch Ball",
                                                   .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace stretchball::content
