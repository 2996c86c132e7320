#pragma once
// Clicking a button by its object's name (tests and scripts).
#include <string>

#include "engine/core/engine.h"

namespace engine {

// Finds, in find order, the first active and interactable Button (canvas
// groups included) whose object has that name and clicks it as a pointer
// click would: its authored listeners, then the run-time ones. False when
// there is none.
bool PressButtonByName(Engine& engine, const std::string& name);

}  // namespace engine
