#pragma once
// LiquidColorSort: one layer of liquid in a tube, a run of one colour group
// however many units it holds. Its body is a sprite stretched in height to
// the layer's size; a tube's bottom layer also shows a rounded cap beneath
// the body. A small symbol per group, drawn in the middle of the layer, keeps
// the twelve colours apart for players who cannot tell them by hue.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace GameColorSort {

class LiquidColorSort : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::SpriteRenderer> _renderer;        // the body (pivot at its bottom)
  engine::Ref<engine::SpriteRenderer> _bottomRenderer;  // rounded cap of a bottom layer
  float _bottomRendererSize = 0.25f;                    // local height the cap takes
  float _unitSize = 1.f;                                // local height of one unit
  std::vector<engine::Color> _groupColors;              // colour per group id
  engine::Ref<engine::SpriteRenderer> _symbolRenderer;  // the group's symbol (optional)
  std::vector<engine::SpritePtr> _groupSymbols;         // symbol per group id
  float _symbolMinValue = 0.7f;                         // thinner layers hide the symbol

  int GroupId() const { return _groupId; }
  // Colours the body and the cap (and picks the symbol) for the group. A
  // group without a colour is a fault of the authored template: logged, and
  // the look is left as it was.
  void SetGroupId(int id);

  engine::SpriteRenderer* Renderer() const { return _renderer.get(); }

  bool IsBottomLiquid() const { return _isBottomLiquid; }
  // Re-applies the shape with the current value.
  void SetIsBottomLiquid(bool bottom);

  float Value() const { return _value; }
  // Resizes the layer to `v` units.
  void SetValue(float v);

  // Local height of the layer.
  float Size() const { return _value * _unitSize; }

 private:
  int _groupId = 0;
  float _value = 0;
  bool _isBottomLiquid = false;
};

}  // namespace GameColorSort
