/*
 * Holds the authored pop-it sets and draws their outlines in code. Round shapes give a radius for
 * each angle, built from an ellipse plus bumps, and are sampled by Radial; angular ones list their
 * corners and pass them through Smooth. PopItSets gathers the results into one table that is built
 * once, and the two colour functions supply the bubbles' shades. Angles are in radians,
 * counterclockwise from the right.
 */
#include "toys/tactile/popit/content/popit_catalog.h"

#include <cmath>

namespace toys::popit_content {

namespace {

using engine::Color;
using engine::kPi;
using engine::Vector2;

// A bump of the radius around angle `at` (radians), `width` wide.
float Bump(float a, float at, float width, float height) {
  // The remainder brings the difference into -pi..pi, so a bump near angle 0 carries on across the
  // seam: a = 0.1 and at = 6.2 are about 0.18 apart, not 6.1.
  float d = std::remainder(a - at, 2 * kPi);
  // Full height at the centre, about 37% of it one `width` away. A negative height makes a dent.
  return height * std::exp(-(d * d) / (width * width));
}

// The ellipse's radius in polar form: angle 0 gives rx, a quarter turn gives ry.
float Ellipse(float a, float rx, float ry) {
  float c = std::cos(a) / rx, s = std::sin(a) / ry;
  return 1 / std::sqrt(c * c + s * s);
}

// Straight up; 3 * kUp is therefore straight down.
constexpr float kUp = kPi / 2;

Outline Turtle() {
  return Radial(160, [](float a) {
    float r = Ellipse(a, 2.2f, 1.85f);
    r += Bump(a, kUp, 0.22f, 0.95f);  // head
    // The angles are 0.62 mirrored into the four quadrants: pi - 0.62, pi + 0.62 and 2 * pi -
    // 0.62.
    for (float leg : {0.62f, 2.52f, 3.76f, 5.66f}) r += Bump(a, leg, 0.2f, 0.62f);
    r += Bump(a, 3 * kUp, 0.12f, 0.35f);  // tail
    return r;
  });
}

Outline Cat() {
  return Radial(160, [](float a) {
    float r = Ellipse(a, 2.55f, 2.25f);
    r += Bump(a, 0.98f, 0.16f, 1.25f) + Bump(a, kPi - 0.98f, 0.16f, 1.25f);  // ears
    // Takes the same amount off at every angle, so the side ends at 2.55 - 0.35 = 2.2.
    return r - 0.35f;
  });
}

Outline Butterfly() {
  return Radial(200, [](float a) {
    // |sin 2a| peaks on the four diagonals and is 0 on the axes, which gives four wings and a
    // waist of 0.95.
    float s = std::fabs(std::sin(2 * a));
    // A power below 1 widens the wings. Upper tips reach 0.95 + 2.35 = 3.3, lower ones 2.7; both
    // formulas give 0.95 at the sides, so the outline has no step there.
    float r = 0.95f + 2.35f * std::pow(s, 0.65f);
    // The lower wings are smaller.
    if (std::sin(a) < 0) r = 0.95f + 1.75f * std::pow(s, 0.65f);
    return r;
  });
}

Outline Fish() {
  return Radial(180, [](float a) {
    float r = Ellipse(a, 2.35f, 1.55f);
    // A forked tail on the left.
    r += Bump(a, kPi - 0.32f, 0.16f, 1.05f) + Bump(a, kPi + 0.32f, 0.16f, 1.05f);
    // The last term counts only on the right half and lengthens the nose: 2.65 at angle 0, against
    // 1.8 straight up.
    return r + 0.25f - 0.25f * std::fabs(std::cos(a)) + 0.3f * std::cos(a) * (std::cos(a) > 0);
  });
}

Outline Boat() {
  // A sail above the hull, joined by the mast.
  Outline o = {{-3.0f, -0.75f}, {-0.22f, -0.75f}, {-0.22f, -0.35f}, {-2.0f, -0.35f},
               {-0.15f, 3.1f},  {2.3f, -0.35f},   {0.22f, -0.35f},  {0.22f, -0.75f},
               {3.0f, -0.75f},  {2.1f, -2.3f},    {-2.1f, -2.3f}};
  // A single pass turns 11 corners into 22 and leaves the mast, 0.44 wide, clearly narrow.
  return Smooth(o, 1);
}

Outline Vase() {
  Outline o = {{-0.75f, 3.1f}, {0.75f, 3.1f},   {0.65f, 2.2f},   {1.95f, 0.9f},  {2.15f, -0.8f},
               {1.25f, -2.7f}, {-1.25f, -2.7f}, {-2.15f, -0.8f}, {-1.95f, 0.9f}, {-0.65f, 2.2f}};
  // Each pass doubles the points, so 10 corners become 80.
  return Smooth(o, 3);
}

Outline Teapot() {
  return Radial(180, [](float a) {
    float r = Ellipse(a, 2.1f, 1.75f);
    r += Bump(a, 0.28f, 0.13f, 1.15f);   // spout
    r += Bump(a, kPi, 0.3f, 0.75f);      // handle
    r += Bump(a, kUp, 0.16f, 0.55f);     // lid knob
    // The negative bump pulls the bottom in from 1.75 to about 1.55.
    r += Bump(a, 3 * kUp, 0.5f, -0.2f);  // a flat foot
    return r;
  });
}

Outline Cup() {
  Outline o = {{-2.3f, 2.3f}, {2.0f, 2.3f},  {2.0f, 1.3f},   {3.0f, 1.2f}, {3.0f, -0.7f},
               {1.8f, -0.9f}, {1.5f, -2.4f}, {-1.9f, -2.4f}, {-2.3f, 0.0f}};
  return Smooth(o, 3);
}

Outline Apple() {
  return Radial(180, [](float a) {
    // Two dents, a deep one on top and a shallow one below, turn the circle into an apple.
    float r = 2.45f - Bump(a, kUp, 0.35f, 0.45f) - Bump(a, 3 * kUp, 0.3f, 0.2f);
    // Set slightly left of straight up, and so narrow that the dent around it stays visible.
    r += Bump(a, kUp + 0.12f, 0.05f, 0.85f);  // the stem
    return r;
  });
}

Outline Strawberry() {
  Outline o = {{0, -3.0f}, {1.45f, -1.6f}, {2.35f, 0.55f},  {1.7f, 2.1f},
               {0, 2.45f}, {-1.7f, 2.1f},  {-2.35f, 0.55f}, {-1.45f, -1.6f}};
  return Smooth(o, 3);
}

Outline IceCream() {
  Outline o = {{0, -3.2f}, {1.5f, 0.05f}};
  for (int i = 0; i <= 14; ++i) {  // the scoop, from its right side over the top
    // The arc runs 0.35 past the half circle at both ends, so the scoop bulges out beyond the
    // cone's rim at x = 1.5.
    float a = -0.35f + (kPi + 0.7f) * i / 14;
    o.push_back({1.95f * std::cos(a), 1.05f + 1.95f * std::sin(a)});
  }
  o.push_back({-1.5f, 0.05f});
  return Smooth(o, 2);
}

Outline Cookie() {
  // Twelve ripples between 2.47 and 2.73.
  return Radial(180, [](float a) { return 2.6f + 0.13f * std::sin(12 * a); });
}

// Boards of the bubble-object pop-its: soft mid tones under the rainbow bubbles.
constexpr Color kLeafBoard{0.56f, 0.78f, 0.58f, 1};
constexpr Color kSeaBoard{0.52f, 0.72f, 0.93f, 1};
constexpr Color kSandBoard{0.93f, 0.78f, 0.55f, 1};
constexpr Color kLilacBoard{0.76f, 0.68f, 0.93f, 1};
constexpr Color kRoseBoard{0.93f, 0.62f, 0.64f, 1};
constexpr Color kBiscuitBoard{0.82f, 0.64f, 0.45f, 1};

}  // namespace

// The table is a local static: the outlines are computed on the first call, and the returned
// reference stays good for the rest of the run. A shape's name also makes its button name, so it
// has no space where the label may ("IceCream", "Ice Cream").
const std::vector<SetDef>& PopItSets() {
  static const std::vector<SetDef> sets = {
      {"Animals",
       "Animals",
       {{"Turtle", "Turtle", ShapeKind::Bubbles, Turtle(), kLeafBoard, true},
        {"Cat", "Cat", ShapeKind::Blend, Cat(), {0.66f, 0.50f, 0.92f, 1}, true},
        {"Butterfly", "Butterfly", ShapeKind::Blend, Butterfly(), {0.98f, 0.50f, 0.74f, 1}},
        {"Fish", "Fish", ShapeKind::Bubbles, Fish(), kSeaBoard}}},
      {"Vessels",
       "Vessels",
       {{"Boat", "Boat", ShapeKind::Bubbles, Boat(), kSandBoard, true},
        {"Vase", "Vase", ShapeKind::Blend, Vase(), {0.28f, 0.76f, 0.72f, 1}, true},
        {"Teapot", "Teapot", ShapeKind::Blend, Teapot(), {0.42f, 0.60f, 0.96f, 1}},
        {"Cup", "Cup", ShapeKind::Bubbles, Cup(), kLilacBoard}}},
      {"Food",
       "Food",
       {{"Apple", "Apple", ShapeKind::Bubbles, Apple(), kRoseBoard, true},
        {"Strawberry",
         "Strawberry",
         ShapeKind::Blend,
         Strawberry(),
         {0.96f, 0.40f, 0.45f, 1},
         true},
        {"IceCream", "Ice Cream", ShapeKind::Blend, IceCream(), {0.99f, 0.78f, 0.45f, 1}},
        {"Cookie", "Cookie", ShapeKind::Bubbles, Cookie(), kBiscuitBoard}}},
  };
  return sets;
}

engine::Color BallColour(int c) {
  // Blue, Cyan, Green, Orange, Purple, Red, White, Yellow: lightness differs between neighbours.
  static const Color colours[] = {{0.22f, 0.42f, 0.92f, 1}, {0.30f, 0.85f, 0.92f, 1},
                                  {0.20f, 0.70f, 0.32f, 1}, {1.00f, 0.58f, 0.18f, 1},
                                  {0.55f, 0.28f, 0.82f, 1}, {0.90f, 0.20f, 0.25f, 1},
                                  {0.96f, 0.96f, 0.96f, 1}, {1.00f, 0.88f, 0.22f, 1}};
  // Wraps in both directions, as % alone keeps a negative sign: 9 gives Cyan and -1 gives Yellow.
  return colours[((c % 8) + 8) % 8];
}

engine::Color PressedColour(int c) {
  Color base = BallColour(c);
  // Darkens the three channels alike and keeps the colour opaque; White goes from 0.96 to about
  // 0.6.
  return {base.r * 0.62f, base.g * 0.62f, base.b * 0.62f, 1};
}

}  // namespace toys::popit_content
