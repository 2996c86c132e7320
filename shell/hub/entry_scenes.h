#pragma once
// Entry scenes and the app's build list.
//
// An entry room makes its scenes known with a registration in one of its
// library's source files, and lists that library for the app in its
// CMakeLists.txt (the app links it whole, so the registration always runs):
//
//   // games/bubbles/content/scenes.cpp
//   static const shell::EntryRegistration kBubbleShooter{
//       {.name = "BubbleShooter", .recipe = BuildBubbleShooter, .label = "Bubble Shooter"}};
//
//   # games/bubbles/CMakeLists.txt
//   set_property(GLOBAL APPEND PROPERTY CG_APP_ENTRY_LIBRARIES games_bubbles_content)
//
// The hub then offers a button for the scene (with the hub's own label and
// icon when it knows the entry, else with the registered label). The shell's
// own scenes keep their indices 0, 1, 25 and 26; an entry without a fixed
// index takes the lowest free index from 2 on.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace shell {

struct EntryScene {
  std::string name;  // the scene's name in the build
  engine::SceneRecipe recipe;
  int buildIndex = -1;  // a fixed index, or -1: the next free one
  // For an entry the hub does not list on its own: the button's label
  // (default: the scene name) and whether it is opened as a toy.
  std::string label;
  bool toy = false;
  // False for an entry's inner scenes (a game's play scene opened from its own
  // menu): built, but given no hub button.
  bool listed = true;
};

class EntryScenes {
 public:
  static void Add(EntryScene scene);
  // Every registered scene, in registration-independent order (by fixed
  // index, then by name).
  static std::vector<EntryScene> Registered();
  // The registration of a scene name, or null.
  static const EntryScene* Find(const std::string& name);
  // Drops every registration (tests).
  static void Clear();
};

struct EntryRegistration {
  explicit EntryRegistration(EntryScene scene) { EntryScenes::Add(std::move(scene)); }
};

// The build list: `fixed` scenes at their indices, then the entries at their
// own index or the lowest free one. A name or index that is taken already is
// a logged error and that entry is left out. Indices left between are
// unnamed empty scenes that nothing loads.
engine::BuildList AssembleBuildList(const std::map<int, engine::SceneEntry>& fixed,
                                    std::vector<EntryScene> entries);

}  // namespace shell
