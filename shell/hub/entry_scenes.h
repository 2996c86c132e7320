#pragma once
// Entry scenes and the app's build list.
//
// An entry room makes its scenes known with a registration in one of its
// content library's source files (see shell/room/room.h and CONVENTIONS.md);
// cg_add_room links that library into the app whole, so the registration
// always runs:
//
//   static const shell::EntryRegistration kBubbleShooter{
//       {.name = "BubbleShooter", .recipe = BuildBubbleShooter, .label = "Bubble Shooter"}};
//
// The hub then offers a button for the scene with the registered label. For an
// entry the hub already knows (shell/content/hub_catalog.cpp) the hub gives
// its tab, row and icon; for any other the registration's tab and icon serve.
// The shell's own scenes keep their indices 0, 1, 25 and 26; an entry without
// a fixed index takes the lowest free index from 2 on.
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"

namespace shell {

// The hub's two tabs: a Games entry is opened with BtnGotoScene (and may ask
// for the entry interstitial), a Toys entry with BtnGotoSceneToys.
enum class Tab { Games, Toys };

// A box in an icon's picture: from the top-left corner of its 200 x 200 area,
// y down (as pixels of a picture are counted).
struct IconBox {
  float x = 0, y = 0, w = 100, h = 100;
};

// One shape (or glyph) of an entry's icon.
struct IconPart {
  engine::SpriteRecipe::Shape shape = engine::SpriteRecipe::Shape::Circle;
  engine::Color color{};
  IconBox box{0, 0, 200, 200};
  bool highlight = false;
  float corner = 0;
  int sides = 6;
  float inner = 0.5f;
  std::string glyph{};  // drawn as bold text instead of a shape when set
  float angle = 0;      // degrees, counter-clockwise
};
// A hub icon: its parts drawn in order.
using Icon = std::vector<IconPart>;

// One more hub button of an entry, opening it with an argument under its own
// label (the three pop-it sets share one scene).
struct EntryButton {
  std::string argument;
  std::string label;
};

struct EntryScene {
  std::string name{};  // the scene's name in the build
  engine::SceneRecipe recipe{};
  int buildIndex = -1;  // a fixed index, or -1: the next free one
  // The hub button's label (default: the scene name).
  std::string label{};
  // For an entry the hub does not know: its tab and its icon (none: a disc
  // with the label's initial).
  Tab tab = Tab::Games;
  Icon icon{};
  // False for an entry's inner scenes (a game's play scene opened from its own
  // menu): built, but given no hub button.
  bool listed = true;
  // Buttons opening the scene with an argument, each with its label, instead
  // of one button named after the scene.
  std::vector<EntryButton> buttons{};

  // The label of the hub button with `argument` (the scene's name for the
  // entry's own button); empty when it has none.
  std::string LabelFor(const std::string& argument) const;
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
