// The stretch-ball toy's place in the hub, at the build index its skin
// change reloads, and its matcap shader.
#include "engine/render/shader_library.h"
#include "shell/room/room.h"
#include "toys/tactile/stretchball/content/stretchball_look.h"
#include "toys/tactile/stretchball/content/stretchball_scene.h"
#include "toys/tactile/stretchball/stretch_ball.h"

namespace stretchball::content {
namespace {
const bool kShaders = [] {
  engine::ShaderLibrary::Global().Register(kMatCapShader,
                                           "toys/tactile/stretchball/content/matcap.glsl");
  return true;
}();

const shell::room::Registration kStretchBallEntry{{.name = kStretchBallSceneName,
                                                   .recipe = BuildStretchBallScene,
                                                   .buildIndex = StretchBall::kSceneBuildIndex,
                                                   .label = "Stretch Ball",
                                                   .tab = shell::Tab::Toys}};
}  // namespace
}  // namespace stretchball::content
