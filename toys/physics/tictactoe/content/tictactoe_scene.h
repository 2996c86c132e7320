#pragma once
// The tic-tac-toe scene "TrisBoard": the board in its skins, the skin
// selector, the two result panels and the gameplay-ad pop-up.
#include "engine/scene/scene.h"

namespace tictactoe::content {

inline constexpr const char* kTrisSceneName = "TrisBoard";

void BuildTrisBoard(engine::Scene& scene);

}  // namespace tictactoe::content
