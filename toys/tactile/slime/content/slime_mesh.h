#pragma once
// The slime's blob: a subdivided icosahedron, flattened a little, with
// texture coordinates projected from the front (no seam where it is seen).
#include "engine/render/mesh.h"

namespace slime::content {

// `subdivisions` 4 gives 2562 vertices.
engine::MeshPtr MakeSlimeMesh(int subdivisions = 4);

}  // namespace slime::content
