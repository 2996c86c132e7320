#pragma once
// The pop-it sets as authored: their shapes, in picker order, with the
// outline, the kind of pop-it and the colours of each.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "toys/tactile/popit/content/popit_shapes.h"

namespace toys::popit_content {

enum class ShapeKind { Bubbles, Blend };

struct ShapeDef {
  std::string name;   // the shape object's name (its unlock key is "Unlock" + name)
  std::string label;  // the picker button's label
  ShapeKind kind = ShapeKind::Bubbles;
  Outline outline;
  engine::Color board;  // board colour (and, for blend pop-its, the bubbles')
  bool free = false;    // open without an ad (the first shape always is)
};

struct SetDef {
  std::string gameName;
  std::string title;
  std::vector<ShapeDef> shapes;
};

// Sets 0 Animals, 1 Vessels, 2 Food.
const std::vector<SetDef>& PopItSets();

// The bubbles' colours by BallColors value, and their pressed shades.
engine::Color BallColour(int ballColor);
engine::Color PressedColour(int ballColor);

// Geometry shared by the shapes (world units).
inline constexpr float kBoardThickness = 0.22f;
inline constexpr float kBubbleSpacing = 0.92f;
inline constexpr float kBubbleRadius = 0.37f;
inline constexpr float kDomeHeight = 0.26f;
inline constexpr float kBubbleClearance = 0.42f;

}  // namespace toys::popit_content
