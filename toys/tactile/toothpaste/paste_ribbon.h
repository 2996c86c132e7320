#pragma once
// A ribbon of paste along a path: a strip mesh whose texture x runs from 0 at
// the path's start to 1 at its end. Its material's cut-off (a float named
// `cutoffName`, 1 shows nothing, 0 all) says how much of it shows from the
// start: the material's shader discards what lies past 1 - cut-off, and the
// strip is cut to the same length, so a device without that shader shows the
// same ribbon.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace toys::toothpaste {

class PasteRibbon : public engine::Behaviour {
 public:
  // Authored: the path in local space (two points at least), the width, the
  // colours across the strip (edge and middle), and the cut-off's material
  // and parameter.
  std::vector<engine::Vector3> path;
  float width = 0.4f;
  engine::Color edgeColor = engine::Color::White(), middleColor = engine::Color::White();
  engine::MaterialPtr material;
  std::string cutoffName;

  void Start() override;
  void LateUpdate() override;

  // The share of the path shown for a cut-off (clamped to 0..1).
  static float ShownShare(float cutoff);
  // The strip along the first `share` of the path (none for 0).
  static engine::MeshPtr Strip(const std::vector<engine::Vector3>& path, float share, float width,
                               engine::Color edge, engine::Color middle);
  float shownShare() const { return shown_; }

 private:
  void Rebuild(float share);
  float shown_ = -1;
};

}  // namespace toys::toothpaste
