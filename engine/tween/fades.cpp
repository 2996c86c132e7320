/*
 * Builds tweens that read and write one property of a drawing or UI component through a getter and
 * a setter, then names that component as the tween's target. Plain members such as colour and
 * alpha are assigned directly, while fill amount and slider value go through the component's own
 * setter. The lambdas hold a raw pointer, so the target is what ties the tween to the component's
 * lifetime.
 */
#include "engine/tween/fades.h"

#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
// Works for types with an accessible Color member named color. The getter hands over the whole
// colour, though only its alpha is to change.
template <typename C>
TweenHandle AlphaOf(C& c, float to, float duration) {
  C* p = &c;
  return Tween::Fade([p] { return p->color; }, [p](Color v) { p->color = v; }, to, duration)
      .SetTarget(&c);
}
}  // namespace

TweenHandle Fades::Fade(Graphic& graphic, float to, float d) { return AlphaOf(graphic, to, d); }
TweenHandle Fades::Fade(SpriteRenderer& renderer, float to, float d) {
  return AlphaOf(renderer, to, d);
}
TweenHandle Fades::Fade(TextMesh& text, float to, float d) { return AlphaOf(text, to, d); }

TweenHandle Fades::Fade(CanvasGroup& group, float to, float d) {
  CanvasGroup* p = &group;
  return Tween::To<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, to, d)
      .SetTarget(&group);
}

TweenHandle Fades::ColorTo(Graphic& graphic, Color to, float d) {
  Graphic* p = &graphic;
  return Tween::ColorTo([p] { return p->color; }, [p](Color c) { p->color = c; }, to, d)
      .SetTarget(&graphic);
}

TweenHandle Fades::ColorTo(SpriteRenderer& renderer, Color to, float d) {
  SpriteRenderer* p = &renderer;
  return Tween::ColorTo([p] { return p->color; }, [p](Color c) { p->color = c; }, to, d)
      .SetTarget(&renderer);
}

TweenHandle Fades::FillAmount(Image& image, float to, float d) {
  Image* p = &image;
  return Tween::To<float>([p] { return p->fillAmount(); }, [p](float f) { p->SetFillAmount(f); },
                          to, d)
      .SetTarget(&image);
}

TweenHandle Fades::SliderValue(Slider& slider, float to, float d) {
  Slider* p = &slider;
  return Tween::To<float>([p] { return p->value(); }, [p](float v) { p->SetValue(v); }, to, d)
      .SetTarget(&slider);
}

}  // namespace engine
