#pragma once
// Named layers (0..31) and layer masks, shared by the 2D and 3D physics.
//
// The table of names is process-wide, like the project's layer settings: it
// starts with the usual built-in names and scenes name further entries.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value_(mask) {}    // NOLINT: masks read as ints
  constexpr operator int() const { return value_; }  // NOLINT
  constexpr int value() const { return value_; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value_) >> layer) & 1u);
  }

  // The mask of the named layers; unknown names are left out (with a warning).
  static int GetMask(std::initializer_list<std::string_view> names);
  // The layer index of a name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" when it has none (or is out of range).
  static std::string LayerToName(int layer);
  // Names a layer (scenes do this for their own layers). Out-of-range indices
  // are refused with a logged error.
  static bool SetLayerName(int layer, std::string name);
  // Back to the built-in names only.
  static void ResetLayerNames();

 private:
  int value_ = 0;
};

// Built-in layer indices.
namespace layers {
constexpr int kDefault = 0;
constexpr int kTransparentFX = 1;
constexpr int kIgnoreRaycast = 2;
constexpr int kWater = 4;
constexpr int kUI = 5;
}  // namespace layers

}  // namespace engine
