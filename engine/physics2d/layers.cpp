/*
 * Keeps the 32 layer names in one table, built on first use, and turns names into indices and bit
 * masks by linear search. Each public method takes the table's mutex before reading or changing a
 * name. FindLocked and Reset don't lock, so their callers must hold it.
 */
#include "engine/physics2d/layers.h"

#include <array>
#include <mutex>

#include "engine/log/log.h"

namespace engine {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::array<std::string, LayerMask::kLayerCount> names;
  LayerTable() { Reset(); }
  void Reset() {
    for (auto& n : names) n.clear();
    names[layers::kDefault] = "Default";
    names[layers::kTransparentFX] = "TransparentFX";
    names[layers::kIgnoreRaycast] = "Ignore Raycast";
    names[layers::kWater] = "Water";
    names[layers::kUI] = "UI";
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

// Unnamed slots hold empty strings, so without the first check an empty name would match a free
// layer. When two layers share a name, the lower index wins.
int FindLocked(LayerTable& t, std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < LayerMask::kLayerCount; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerTable& t = Table();
  std::lock_guard lock(t.mutex);
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = FindLocked(t, n);
    if (layer < 0) {
      Log::Warningf("LayerMask.GetMask: no layer is named '", n, "'");
      continue;
    }
    // "Default" and "Water" give 1 | 16 = 17. Unsigned, because layer 31 needs the top bit.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
  LayerTable& t = Table();
  std::lock_guard lock(t.mutex);
  return FindLocked(t, name);
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  LayerTable& t = Table();
  std::lock_guard lock(t.mutex);
  // Returns a copy, made while the lock is held.
  return t.names[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Errorf("LayerMask: layer index ", layer, " is out of range 0..31 (name '", name, "')");
    return false;
  }
  LayerTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.names[layer] = std::move(name);
  return true;
}

void LayerMask::ResetLayerNames() {
  LayerTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.Reset();
}

}  // namespace engine
