/*
 * Builds interface objects from small style structs. The Make functions create an object under a
 * parent, place its rect and pass it to the matching Add function, which sets up the component and
 * also works on an object made elsewhere. MakeButton and MakeModal are put together from these
 * pieces, and the order of their calls is the order of the siblings, so a shadow comes before what
 * it shades. Panel animations are separate: PanelController turns a PanelMotion into an animator
 * controller and keeps it in one shared map, so equal motions get the same controller.
 */
#include "engine/ui/build.h"

#include <map>
#include <mutex>
#include <sstream>

#include "engine/anim/clip.h"
#include "engine/anim/curve.h"

namespace engine::ui {

// ---- Placing rects ---------------------------------------------------------

RectTransform& Place(GameObject& go, const At& at) {
  // `go` must already have a RectTransform: the pointer is used without a check.
  RectTransform& rt = *go.rectTransform();
  // A fill rect ignores anchor, pivot, pos and size. At::Moved changes only pos, so it has no
  // effect on a fill rect.
  if (at.fill) {
    rt.Stretch(at.left, at.bottom, at.right, at.top);
    return rt;
  }
  rt.SetAnchors(at.anchor, at.anchor);
  rt.SetPivot(at.pivot);
  rt.SetAnchoredPosition(at.pos);
  rt.SetSizeDelta(at.size);
  return rt;
}

GameObject& MakeRect(Scene& scene, Transform* parent, std::string name, const At& at) {
  GameObject& go = scene.CreateUI(std::move(name), parent);
  Place(go, at);
  return go;
}

GameObject& MakePanel(Scene& scene, Transform* parent, std::string name) {
  return MakeRect(scene, parent, std::move(name), At::Fill());
}

GameObject& MakeCanvas(Scene& scene, std::string name, int sorting_order) {
  GameObject& go = scene.CreateUI(std::move(name));
  go.AddComponent<Canvas>().sortingOrder = sorting_order;
  return go;
}

// ---- Texts, images and buttons ----------------------------------------------

Text& AddText(GameObject& go, const TextStyle& style) {
  auto& t = go.AddComponent<Text>();
  t.text = style.text;
  t.fontSize = style.size;
  t.fontStyle = style.bold ? FontStyle::Bold : FontStyle::Normal;
  t.color = style.color;
  t.alignment = style.alignment;
  t.raycastTarget = false;
  return t;
}

Text& MakeText(Scene& scene, Transform* parent, std::string name, const At& at,
               const TextStyle& style) {
  return AddText(MakeRect(scene, parent, std::move(name), at), style);
}

Image& AddImage(GameObject& go, const ImageStyle& style) {
  auto& image = go.AddComponent<Image>();
  image.sprite = style.sprite;
  image.color = style.color;
  image.raycastTarget = style.raycast;
  // An explicit type wins. Otherwise only border().x is tested: a sprite with zero there keeps the
  // Image's default type, whatever its other sides hold.
  if (style.type)
    image.type = *style.type;
  else if (image.sprite && image.sprite->border().x > 0)
    image.type = ImageType::Sliced;
  return image;
}

Image& MakeImage(Scene& scene, Transform* parent, std::string name, const At& at,
                 const ImageStyle& style) {
  return AddImage(MakeRect(scene, parent, std::move(name), at), style);
}

Image& MakeShadow(Scene& scene, Transform* parent, std::string name, const At& at,
                  const ShadowStyle& style) {
  // With the default offset {4, -10}, the shadow of "PlayButton" at {0, 560} is "PlayButtonShadow"
  // at {4, 550}.
  return MakeImage(scene, parent, style.name.empty() ? name + "Shadow" : style.name,
                   at.Moved(style.offset),
                   {.sprite = style.sprite, .color = style.color, .raycast = false});
}

Button& AddButton(GameObject& go, Graphic* target) {
  auto& button = go.AddComponent<Button>();
  button.SetTargetGraphic(target);
  return button;
}

Button& MakeButton(Scene& scene, Transform* parent, std::string name, const At& at,
                   const ButtonStyle& style) {
  // The shadow is made first so that it is the earlier sibling. It also needs `name` intact, and
  // the face below moves from it.
  if (style.shadow) MakeShadow(scene, parent, name, at, *style.shadow);
  Image& face = MakeImage(scene, parent, std::move(name), at, style.face);
  Button& button = AddButton(face.gameObject(), &face);
  // The label is found again by this exact name: ButtonLabel looks for a child "Label", so the two
  // strings must change together.
  if (style.label) MakeText(scene, &face.transform(), "Label", At::Fill(), *style.label);
  return button;
}

// Null when the button has no child of that name, and also when the child carries no Text.
Text* ButtonLabel(const Button& button) {
  Transform* label = button.transform().Find("Label");
  return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

// ---- Modal windows ------------------------------------------------------------

Modal MakeModal(Scene& scene, GameObject& panel, const ModalStyle& style) {
  Modal m;
  m.panel = &panel;
  Place(panel, At::Fill());
  if (style.canvasGroup) panel.AddComponent<CanvasGroup>();
  Transform* p = &panel.transform();
  // Backdrop, shadow and card are created in this order because they are siblings: the card has to
  // come last to lie over the other two.
  m.dim = &MakeImage(scene, p, style.dimName, At::Fill(), style.dim).gameObject();
  const At card_at = At::Centre({0, 0}, style.size);
  if (style.shadow) MakeShadow(scene, p, style.cardName, card_at, *style.shadow);
  m.card = &MakeImage(scene, p, style.cardName, card_at, style.card).gameObject();
  // content() goes through `card`, so the title can only be made once the card is set. Without a
  // title style, m.title stays null.
  if (style.title) m.title = &MakeText(scene, m.content(), "Title", style.titleAt, *style.title);
  return m;
}

// ---- Panel animations -------------------------------------------------------

namespace {

// EaseInOut leaves the switch for the shared return at the end, which also gives a curve for a
// value outside the enum.
AnimationCurve Curve(Ease ease, float seconds, float from, float to) {
  switch (ease) {
    case Ease::Smooth:
      return AnimationCurve::Smooth({{0, from}, {seconds, to}});
    case Ease::Linear:
      return AnimationCurve::Linear(0, from, seconds, to);
    case Ease::EaseInOut:
      break;
  }
  return AnimationCurve::EaseInOut(0, from, seconds, to);
}

// Does nothing when the target has no CanvasGroup, so a CanvasGroup fade on a modal needs
// ModalStyle::canvasGroup set.
void SetGroupAlpha(GameObject& go, float a) {
  if (auto* group = go.GetComponent<CanvasGroup>()) group->alpha = a;
}

void SetImageAlpha(GameObject& go, float a) {
  if (auto* image = go.GetComponent<Image>()) image->color.a = a;
}

std::shared_ptr<AnimationClip> Clip(const PanelMotion& m, const std::string& name, bool show) {
  auto clip = std::make_shared<AnimationClip>(name, m.seconds, false);
  if (m.scaleTarget) {
    // With the default values, show scales 0.82 to 1 and hide scales 1 to 0.85, both over 0.22
    // seconds. Only x and y get curves.
    float from = show ? m.scaleFrom : 1, to = show ? 1 : m.scaleTo;
    clip->AddCurve(*m.scaleTarget, AnimProperty::LocalScaleX, Curve(m.ease, m.seconds, from, to));
    clip->AddCurve(*m.scaleTarget, AnimProperty::LocalScaleY, Curve(m.ease, m.seconds, from, to));
  }
  // With alphaShown at 0.6, show runs 0 to 0.6 and hide 0.6 to 0, so a dimmed backdrop never turns
  // fully opaque on the way.
  float from = show ? 0 : m.alphaShown, to = show ? m.alphaShown : 0;
  switch (m.fade) {
    case PanelMotion::Fade::None:
      break;
    case PanelMotion::Fade::CanvasGroup:
      clip->AddCurve(m.fadeTarget, SetGroupAlpha, Curve(m.ease, m.seconds, from, to));
      break;
    case PanelMotion::Fade::Image:
      clip->AddCurve(m.fadeTarget, SetImageAlpha, Curve(m.ease, m.seconds, from, to));
      break;
    case PanelMotion::Fade::Color:
      clip->AddCurve(m.fadeTarget, AnimProperty::ColorA, Curve(m.ease, m.seconds, from, to));
      break;
  }
  return clip;
}

AnimatorControllerPtr MakeController(const PanelMotion& m) {
  auto c = std::make_shared<AnimatorController>();
  c->name = m.controller;
  // Each trigger carries the name of the state it leads to; the transitions below rely on that for
  // their conditions.
  if (m.triggers) c->AddTrigger(m.showState).AddTrigger(m.hideState);
  AnimatorLayer& layer = c->AddLayer("Base");
  layer.AddState(m.idleState)
      .AddState(m.showState, Clip(m, m.showClip, true))
      .AddState(m.hideState, Clip(m, m.hideClip, false));
  // The idle state has no clip and is the default, so nothing moves until show or hide is asked
  // for.
  layer.defaultState = m.idleState;
  if (m.triggers) {
    layer.AddTransition(
        {.from = "", .to = m.showState, .conditions = {{ConditionMode::If, m.showState}}});
    layer.AddTransition(
        {.from = "", .to = m.hideState, .conditions = {{ConditionMode::If, m.hideState}}});
  }
  return c;
}

// Holds every field of PanelMotion. A field added there must be added here too, or motions that
// differ only in it would share one controller. The "1" or "0" before the scale target tells an
// empty path, which is the object itself, from no target at all.
std::string Key(const PanelMotion& m) {
  std::ostringstream k;
  k << m.controller << '|' << m.seconds << '|' << static_cast<int>(m.ease) << '|' << m.idleState
    << '|' << m.showState << '|' << m.hideState << '|' << m.showClip << '|' << m.hideClip << '|'
    << m.triggers << '|' << (m.scaleTarget ? "1" + *m.scaleTarget : "0") << '|' << m.scaleFrom
    << '|' << m.scaleTo << '|' << static_cast<int>(m.fade) << '|' << m.fadeTarget << '|'
    << m.alphaShown;
  return k.str();
}

}  // namespace

AnimatorControllerPtr PanelController(const PanelMotion& motion) {
  static std::mutex mutex;
  static std::map<std::string, AnimatorControllerPtr> made;
  // Held while the controller is built, so two threads asking for the same motion cannot both make
  // it.
  std::lock_guard lock(mutex);
  // operator[] inserts a null slot for a new key, which marks the first request. Entries are not
  // removed, and callers share the controller, so a change made to it reaches every panel that
  // uses it.
  AnimatorControllerPtr& slot = made[Key(motion)];
  if (!slot) slot = MakeController(motion);
  return slot;
}

// ---- Sprite recipes and colours -------------------------------------------------

SpriteRecipe Recipe(SpriteRecipe::Shape shape, int width, int height, Color fill) {
  SpriteRecipe r;
  r.shape = shape;
  r.width = width;
  r.height = height;
  r.fill = fill;
  return r;
}

// The weights add up to 1, so a grey gives its own level: 0.196 in each channel gives 0.196, while
// pure green gives 0.587. Alpha is ignored.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace engine::ui
