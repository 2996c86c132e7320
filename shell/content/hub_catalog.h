#pragma once
// The hub's own table of the entries it knows: which button opens which
// scene, its tab, the row block it sits in and its icon, in list order. The
// label of each button is the entry's own (its registration).
#include <string>
#include <vector>

#include "shell/hub/entry_scenes.h"

namespace shell::content {

using Box = IconBox;

struct HubEntry {
  std::string argument;  // the handler's argument (a scene name or a pop-it set)
  std::string scene;     // the scene it opens
  bool toy = false;
  int block = 0;  // index into HubBlockTops()
  Icon icon;
};

// The entries the hub knows, in list order.
const std::vector<HubEntry>& HubCatalog();
// The top of each row block in the scrolled list; the last block holds the
// entries with no row of their own.
const std::vector<float>& HubBlockTops();
// An icon for an entry that brings none: a disc with the initial of `name`.
Icon DefaultIcon(const std::string& name);

}  // namespace shell::content
