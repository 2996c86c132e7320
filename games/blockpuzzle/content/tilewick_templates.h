#pragma once
// The block puzzle's templates: a board cell, the shapes of the catalogue,
// the gameplay screen, the help screens and a row of the language list.
#include "engine/core/engine.h"
#include "games/blockpuzzle/data/shapes.h"

namespace blockpuzzle::content {

engine::Prefab CellTemplate();
engine::Prefab ShapeTemplate(const ShapeLayout& layout);
engine::Prefab GamePlayTemplate();
// A mode's first-time help: a window with a picture of the mode, its text and a close button.
enum class HelpPicture { Clock, Bomb, BigShapes };
engine::Prefab ModeHelpTemplate(const char* name, const char* text_tag, HelpPicture picture);
// The basic help: a light veil over the board, its text and a fingertip that shows the drag.
engine::Prefab BasicHelpTemplate();
engine::Prefab LanguageRowTemplate();

}  // namespace blockpuzzle::content
