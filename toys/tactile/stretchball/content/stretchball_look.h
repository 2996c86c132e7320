#pragma once
// The stretch ball's look: its mesh with the pull and stretch shapes, and
// its skins, each a resting and a stretched matcap picture.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace stretchball::content {

// The authored matcap shader's name.
inline constexpr const char* kMatCapShader = "Toys/MatCap";

struct BallSkin {
  engine::Color tint;  // the button's colour, and the ball's where no shader reads the matcap
  engine::TexturePtr resting, stretched;
};
// Made once.
const std::vector<BallSkin>& Skins();

// A ball of radius 1 whose blend shape 0 pulls its front (+z) out like dough
// and blend shape 1 stretches it along z from both ends.
engine::MeshPtr MakeBallMesh();

}  // namespace stretchball::content
