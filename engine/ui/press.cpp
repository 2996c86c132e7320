/*
 * Walks the engine's objects and remembers the first usable Button of that name; the callback
 * returns false on a match, and the press runs only after the walk.
 */
#include "engine/ui/press.h"

#include "engine/ui/selectable.h"

namespace engine {

bool PressButtonByName(Engine& engine, const std::string& name) {
  Button* found = nullptr;
  engine.ForEachObject(
      [&](GameObject& go) {
        if (go.name() != name) return true;
        for (auto& c : go.components()) {
          auto* b = dynamic_cast<Button*>(c.get());
          if (b && b->isActiveAndEnabled() && b->IsInteractable()) {
            found = b;
            return false;
          }
        }
        return true;
      },
      false);
  return found && found->Press();
}

}  // namespace engine
