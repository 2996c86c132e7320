#pragma once
// Builders for authored screens: what a room's scene recipe makes its
// interface of (canvases, rects, texts, images, buttons, panels, modal
// windows and their animations).
//
// Coordinates: one convention for every screen.
// - Screens are authored on the 1080 x 1920 reference canvas (MakeCanvas
//   makes a root canvas that scales it to the screen by width). Every
//   position and size is in reference pixels.
// - A rect is placed the way the canvas places it (RectTransform): `anchor`
//   is a point of the parent's rect, from (0, 0) its bottom-left corner to
//   (1, 1) its top-right; `pivot` is a point of the rect itself, by default
//   the same as the anchor; `pos` is the offset of the pivot from the anchor,
//   x to the right and y UP; `size` is width and height.
//     At::TopLeft({40, -60}, {300, 100})   40 px from the left, 60 px below the top
//     At::Centre({0, 200}, {600, 160})     centred, 200 px above the middle
//     At::Bottom({0, 300}, {560, 180})     centred across, its bottom 300 px up
//     At::Fill()                           over the whole parent
//
//   GameObject& canvas = ui::MakeCanvas(scene, "MenuCanvas", 0);
//   Transform* root = &canvas.transform();
//   ui::MakeText(scene, root, "Title", ui::At::Top({0, -300}, {1000, 160}),
//                {.text = "Ball Sort", .size = 120, .bold = true, .color = kInk});
//   Button& play = ui::MakeButton(scene, root, "PlayButton", ui::At::Bottom({0, 560}, {600, 180}),
//                                 {.face = {.sprite = RoundedSprite(), .color = kTeal},
//                                  .label = ui::TextStyle{.text = "Play", .size = 72, .bold =
//                                  true}});
//   play.onClick.Bind(menu, &MenuPanel::OnClickPlay, "MenuPanel.OnClickPlay");
//
// Builders create objects in the order they are called and return what they
// made, so a recipe can add its own components (theme tags, localisation)
// after the kit's. The app's own look (palette, rounded sprites, the shadowed
// button and the modal card) is in shell/room/look.h.
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// ---- Placing rects ---------------------------------------------------------

struct At {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 pos{};
  Vector2 size{100, 100};
  // Stretched over the parent instead, inset by these margins.
  bool fill = false;
  float left = 0, bottom = 0, right = 0, top = 0;

  // The pivot at the anchor.
  static At Anchored(Vector2 anchor, Vector2 pos, Vector2 size) {
    return {anchor, anchor, pos, size};
  }
  static At Centre(Vector2 pos, Vector2 size) { return Anchored({0.5f, 0.5f}, pos, size); }
  static At TopLeft(Vector2 pos, Vector2 size) { return Anchored({0, 1}, pos, size); }
  static At Top(Vector2 pos, Vector2 size) { return Anchored({0.5f, 1}, pos, size); }
  static At TopRight(Vector2 pos, Vector2 size) { return Anchored({1, 1}, pos, size); }
  static At Left(Vector2 pos, Vector2 size) { return Anchored({0, 0.5f}, pos, size); }
  static At Right(Vector2 pos, Vector2 size) { return Anchored({1, 0.5f}, pos, size); }
  static At BottomLeft(Vector2 pos, Vector2 size) { return Anchored({0, 0}, pos, size); }
  static At Bottom(Vector2 pos, Vector2 size) { return Anchored({0.5f, 0}, pos, size); }
  static At BottomRight(Vector2 pos, Vector2 size) { return Anchored({1, 0}, pos, size); }
  static At Fill(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    At at;
    at.fill = true;
    at.left = left, at.bottom = bottom, at.right = right, at.top = top;
    return at;
  }

  // The same rect with another pivot (the pivot keeps the anchor's offset).
  At WithPivot(Vector2 p) const {
    At at = *this;
    at.pivot = p;
    return at;
  }
  // The same rect moved by `d` (y up).
  At Moved(Vector2 d) const {
    At at = *this;
    at.pos = pos + d;
    return at;
  }
};

// Places `go`'s rect; returns it.
RectTransform& Place(GameObject& go, const At& at);
// An empty UI object placed at `at`.
GameObject& MakeRect(Scene& scene, Transform* parent, std::string name, const At& at);
// An empty UI object over the whole parent: a screen's or a panel's container.
GameObject& MakePanel(Scene& scene, Transform* parent, std::string name);
// A root screen-space canvas on the 1080 x 1920 reference, scaled by width;
// higher sorting orders draw in front.
GameObject& MakeCanvas(Scene& scene, std::string name, int sorting_order);

// ---- Texts, images and buttons ----------------------------------------------

struct TextStyle {
  std::string text{};
  int size = 40;
  bool bold = false;
  Color color = {0.196f, 0.196f, 0.196f, 1};  // a Text's own default: dark grey
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct ImageStyle {
  SpritePtr sprite{};  // none: a plain rect of the colour
  Color color = Color::White();
  bool raycast = true;  // false: taps go through
  // None: Sliced for a sprite with a nine-slice border, else Simple.
  std::optional<ImageType> type{};
};

// A soft shadow: a copy of the rect behind it, moved by `offset` (y up).
struct ShadowStyle {
  SpritePtr sprite{};
  Color color = {0, 0, 0, 0.2f};
  Vector2 offset{4, -10};
  std::string name{};  // empty: the name of what it shades + "Shadow"
};

struct ButtonStyle {
  ImageStyle face{};
  // A child "Label" over the whole button.
  std::optional<TextStyle> label{};
  // A sibling placed just before the button.
  std::optional<ShadowStyle> shadow{};
};

// Texts take no taps.
Text& AddText(GameObject& go, const TextStyle& style);
Text& MakeText(Scene& scene, Transform* parent, std::string name, const At& at,
               const TextStyle& style);
Image& AddImage(GameObject& go, const ImageStyle& style);
Image& MakeImage(Scene& scene, Transform* parent, std::string name, const At& at,
                 const ImageStyle& style);
// The shadow of a rect placed at `at`; it takes no taps.
Image& MakeShadow(Scene& scene, Transform* parent, std::string name, const At& at,
                  const ShadowStyle& style);
// A Button on `go` whose pressed and hover tints go to `target`.
Button& AddButton(GameObject& go, Graphic* target);
Button& MakeButton(Scene& scene, Transform* parent, std::string name, const At& at,
                   const ButtonStyle& style);
// The label a button was made with (its child "Label"), or null.
Text* ButtonLabel(const Button& button);

// ---- Modal windows ------------------------------------------------------------

// A window over the whole screen: a dimming backdrop, then a centred card
// (with its shadow and a title when asked for).
struct ModalStyle {
  Vector2 size{800, 600};
  ImageStyle dim{};
  std::string dimName = "Dim";
  ImageStyle card{};
  std::string cardName = "Card";
  std::optional<ShadowStyle> shadow{};
  std::optional<TextStyle> title{};
  At titleAt{};  // in the card
  // A CanvasGroup on the panel, for animations that fade it.
  bool canvasGroup = false;
};

struct Modal {
  GameObject* panel = nullptr;
  GameObject* dim = nullptr;
  GameObject* card = nullptr;
  Text* title = nullptr;
  Transform* content() const { return &card->transform(); }
};

// Stretches `panel` over its parent and builds the window in it.
Modal MakeModal(Scene& scene, GameObject& panel, const ModalStyle& style);

// ---- Panel animations -------------------------------------------------------

enum class Ease { EaseInOut, Smooth, Linear };

// An animator controller with an idle state and a show and a hide state: the
// panel's card grows in and shrinks out, and (or) the panel fades. Made once
// per set of values and shared.
struct PanelMotion {
  std::string controller{};  // the controller's name
  float seconds = 0.22f;
  Ease ease = Ease::EaseInOut;
  std::string idleState = "Idle";
  std::string showState = "Show", hideState = "Hide";
  std::string showClip = "show", hideClip = "hide";
  // True: any state goes to show and hide on triggers named after them;
  // false: the panel plays the states itself.
  bool triggers = false;

  // The child (path from the animated object; "" is the object itself) whose
  // scale runs from `scaleFrom` to 1 when shown and from 1 to `scaleTo` when
  // hidden; none: nothing scales.
  std::optional<std::string> scaleTarget{};
  float scaleFrom = 0.82f, scaleTo = 0.85f;

  // What fades from 0 to `alphaShown` and back.
  enum class Fade {
    None,
    CanvasGroup,  // the CanvasGroup on the target
    Image,        // the Image on the target
    Color,        // the target's colour (through the colour accessors)
  };
  Fade fade = Fade::None;
  std::string fadeTarget{};
  float alphaShown = 1;
};
AnimatorControllerPtr PanelController(const PanelMotion& motion);

// ---- Sprite recipes and colours -------------------------------------------------

SpriteRecipe Recipe(SpriteRecipe::Shape shape, int width, int height, Color fill);
// Luma (Rec. 601): 0 black .. 1 white; above about 0.5 dark ink reads on it.
float Luma(Color c);

}  // namespace engine::ui
