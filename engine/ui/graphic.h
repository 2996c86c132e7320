#pragma once
// Graphics: what a canvas draws and what the pointer can hit.
//
// Drawing reads, per graphic: the rect (RectTransform world corners), the
// effective colour (drawColor), the sprite (Image::activeSprite), the image
// type and fill, or the text and its style. UiService::CollectDrawList gathers
// them in drawing order with clip rects and canvas-group alpha applied.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"

namespace engine {

class Graphic : public UiBehaviour {
 public:
  UiKind uiKind() const override { return UiKind::Graphic; }

  Color color = Color::White();
  bool raycastTarget = true;

  // The canvas it belongs to (the nearest one up the hierarchy).
  Canvas* canvas() const;
  // The colour multiplier a control's transition applies (white when none).
  Color tint() const;
  Color tint(bool groups_interactable) const;
  // A fade of the alpha alone that a control applies (a toggle's check mark).
  float fadeAlpha = 1;
  // color × tint, alpha × fade × the canvas groups' alpha.
  Color drawColor() const;
  Color drawColor(const CanvasGroup::State& groups) const;
  // False for graphics that only catch the pointer.
  virtual bool drawsSomething() const { return true; }
  // Preferred size for layout (the rect size when it has none of its own).
  virtual Vector2 preferredSize() const;

  // The control that tints this graphic (set by the Selectable itself).
  void SetTintOwner(Behaviour* owner) { tint_owner_ = owner; }
  Behaviour* tintOwner() const { return tint_owner_.get(); }

 private:
  Ref<Behaviour> tint_owner_;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins by method:
//   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
//   Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
//   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge it turns about).
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;  // sliced: draw the middle
  bool preserveAspect = false;

  float fillAmount() const { return fill_amount_; }
  void SetFillAmount(float f) { fill_amount_ = mathf::Clamp01(f); }

  // The sprite shown now (a control's state sprite when it swaps sprites).
  SpritePtr activeSprite() const;
  // Sizes the rect to the sprite's pixel size (in canvas units).
  void SetNativeSize();
  // The local rect actually drawn: the rect, or, with preserveAspect, the
  // largest centred rect of the sprite's shape inside it.
  Rect drawRect() const;
  // For Filled images: the visible part as triangles in the unit square of
  // the draw rect (0,0 bottom-left .. 1,1 top-right); three points per
  // triangle. Use them both as positions and as texture coordinates.
  void FillTriangles(std::vector<Vector2>& out) const;
  Vector2 preferredSize() const override;

 private:
  float fill_amount_ = 1;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
  std::string text;
  int fontSize = 28;  // em size in canvas pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Reads the tags <b>, <color=#RRGGBB[AA]> and <size=N> (text_layout.h).
  bool supportRichText = true;

  bool bold() const {
    return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  }
  bool italic() const {
    return fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  }
  // The font file to draw with.
  const char* fontFile() const;
  // Width of the widest line without wrapping, in canvas pixels.
  float preferredWidth() const;
  // Height of the lines as wrapped to the rect's width.
  float preferredHeight() const;
  float lineHeight() const;
  // The lines as drawn (tags removed): split at newlines and, with Wrap, at
  // the rect's width.
  std::vector<std::string> Lines() const;
  // The layout drawn, in canvas units (made again only when the text, its
  // style or the wrap width changed).
  const text::TextLayout& layout() const;
  Vector2 preferredSize() const override { return {preferredWidth(), preferredHeight()}; }
  bool drawsSomething() const override { return !text.empty(); }

 private:
  struct CachedLayout {
    std::string text;
    text::TextStyle style;
    bool valid = false;
    text::TextLayout layout;
  };
  text::TextStyle Style(float wrap_width) const;
  const text::TextLayout& LayoutFor(CachedLayout& cache, float wrap_width) const;
  mutable CachedLayout wrapped_, unwrapped_;
};

// Catches the pointer and draws nothing: an invisible touch target.
class InvisibleGraphic : public Graphic {
 public:
  bool drawsSomething() const override { return false; }
};

}  // namespace engine
