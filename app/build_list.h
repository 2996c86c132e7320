#pragma once
// The app's build list: every scene the app can load, by build index.
#include "engine/scene/scene.h"

namespace app {

engine::BuildList MakeBuildList();

}  // namespace app
