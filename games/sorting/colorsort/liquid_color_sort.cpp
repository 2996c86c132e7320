/*
 * Colours and shapes one layer. SetValue is the one place that lays out the body, cap and symbol,
 * and SetIsBottomLiquid stores its flag and runs it again, so those two work in either order.
 * SetGroupId changes the symbol's sprite but not its visibility, which is settled by the next
 * SetValue.
 */
#include "games/sorting/colorsort/liquid_color_sort.h"

#include "engine/log/log.h"

namespace GameColorSort {

void LiquidColorSort::SetGroupId(int id) {
  _groupId = id;
  if (id < 0 || id >= static_cast<int>(_groupColors.size())) {
    engine::Log::Errorf("LiquidColorSort: no colour for group ", id, " in the layer template of '",
                        gameObject().name(), "'");
  } else {
    engine::Color c = _groupColors[static_cast<size_t>(id)];
    if (_renderer) _renderer->color = c;
    if (_bottomRenderer) _bottomRenderer->color = c;
  }
  if (_symbolRenderer) {
    bool has = id >= 0 && id < static_cast<int>(_groupSymbols.size());
    _symbolRenderer->SetSprite(has ? _groupSymbols[static_cast<size_t>(id)] : nullptr);
  }
}

void LiquidColorSort::SetIsBottomLiquid(bool bottom) {
  _isBottomLiquid = bottom;
  SetValue(_value);
}

void LiquidColorSort::SetValue(float v) {
  if (_renderer) {
    engine::Transform& body = _renderer->transform();
    engine::Vector3 scale = body.localScale();
    engine::Vector3 pos = body.localPosition();
    bool cap = v > 0.9f && _isBottomLiquid;
    if (_bottomRenderer) _bottomRenderer->gameObject().SetActive(cap);
    if (cap) {
      // The body starts above the cap and gives up that height, so the total stays v units: 2
      // units of size 1 with a 0.25 cap give a body 1.75 high.
      body.SetLocalPosition({pos.x, _bottomRendererSize, pos.z});
      body.SetLocalScale({scale.x, _unitSize * v - _bottomRendererSize, scale.z});
    } else {
      body.SetLocalPosition({pos.x, 0, pos.z});
      body.SetLocalScale({scale.x, _unitSize * v, scale.z});
    }
  }
  // Stored before the symbol is placed, because Size() reads it.
  _value = v;
  if (_symbolRenderer) {
    engine::Transform& symbol = _symbolRenderer->transform();
    engine::Vector3 pos = symbol.localPosition();
    symbol.SetLocalPosition({pos.x, Size() * 0.5f, pos.z});
    symbol.gameObject().SetActive(v >= _symbolMinValue && _symbolRenderer->sprite() != nullptr);
  }
}

}  // namespace GameColorSort
