#pragma once
// Typed tweens of drawing and UI components: fades and colours of images,
// texts, canvas groups and sprite renderers, fill amounts and slider values.
// Each tween has the component as its target, so Tween::Kill(&image) stops it
// and it stops silently once the component is destroyed.
// Library engine_tween_fades (links the UI and render modules).
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Slider;
class SpriteRenderer;
class TextMesh;

struct Fades {
  static TweenHandle Fade(Graphic& graphic, float to_alpha, float duration);
  static TweenHandle Fade(CanvasGroup& group, float to_alpha, float duration);
  static TweenHandle Fade(SpriteRenderer& renderer, float to_alpha, float duration);
  static TweenHandle Fade(TextMesh& text, float to_alpha, float duration);
  static TweenHandle ColorTo(Graphic& graphic, Color to, float duration);
  static TweenHandle ColorTo(SpriteRenderer& renderer, Color to, float duration);
  static TweenHandle FillAmount(Image& image, float to, float duration);
  static TweenHandle SliderValue(Slider& slider, float to, float duration);
};

}  // namespace engine
