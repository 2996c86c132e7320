#include "toys/tactile/stretchball/content/stretchball_scene.h"

namespace stretchball::content {

void BuildStretchBallScene(engine::Scene&) {}

}  // namespace stretchball::content
