#pragma once
// Sorting layers: named groups drawn in the registry's order (later is in
// front). The registry starts with "Background", "Default", "Front" and "UI";
// a project may add more at start-up.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Appends a layer in front of the others; returns its id (an existing
  // name returns its id unchanged).
  static int Add(std::string_view name);
  // Id of a name, or -1 when unknown.
  static int NameToID(std::string_view name);
  static std::string IDToName(int id);
  // Drawing rank of a layer id (0 at the back); unknown ids rank as "Default".
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(std::string_view name);
  static std::vector<std::string> layers();
  static int DefaultId();
};

}  // namespace engine
