#include "toys/tactile/slime/content/slime_scene.h"

namespace slime::content {

void BuildSlimyScene(engine::Scene&) {}

}  // namespace slime::content
