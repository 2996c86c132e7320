#pragma once
// The hub's list of entries: which button opens which scene, its label, its
// tab, the row block it sits in and its icon.
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace shell::content {

// A box in an icon's picture: from the top-left corner of its 200 x 200 area,
// y down (as pixels of a picture are counted).
struct Box {
  float x = 0, y = 0, w = 100, h = 100;
};

// One shape (or glyph) of an icon, in a 200 x 200 icon area.
struct IconPart {
  engine::SpriteRecipe::Shape shape = engine::SpriteRecipe::Shape::Circle;
  engine::Color color;
  Box box{0, 0, 200, 200};
  bool highlight = false;
  float corner = 0;
  int sides = 6;
  float inner = 0.5f;
  std::string glyph;  // drawn as bold text instead of a shape when set
  float angle = 0;    // degrees, counter-clockwise
};

struct HubEntry {
  std::string argument;  // the handler's argument (a scene name or a pop-it set)
  std::string scene;     // the scene it opens
  std::string label;
  bool toy = false;
  int block = 0;  // index into HubBlockTops()
  std::vector<IconPart> icon;
};

// The entries the hub knows, in list order.
const std::vector<HubEntry>& HubCatalog();
// The top of each row block in the scrolled list; the last block holds the
// entries with no row of their own.
const std::vector<float>& HubBlockTops();
// An icon for an entry the hub does not know.
std::vector<IconPart> DefaultIcon(const std::string& name);

}  // namespace shell::content
