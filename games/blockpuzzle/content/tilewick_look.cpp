/*
 * Supplies the small builders from which the scene recipes put together their screens. Rect places
 * an object, AddImage and AddText give it a picture or words, and Label, MakeButton, Glyph and
 * MakeCloseButton combine these. Colours and words are not fixed here: a tag adds a component that
 * carries it, and a null tag leaves that component out. MakeWindow joins a dimmed backdrop, a
 * panel and their animators, and hands back a hidden window for the caller to fill.
 */
#include "games/blockpuzzle/content/tilewick_look.h"

#include "engine/anim/animator.h"
#include "games/blockpuzzle/content/sprites.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/ui_theme.h"

namespace blockpuzzle::content {

using namespace engine;  // NOLINT: a recipe names many engine types
using ui::At;

namespace {

// The window's panel grows in and shrinks out on the "Open" and "Close" triggers.
AnimatorControllerPtr PopupController() {
  return ui::PanelController({.controller = "Popup",
                              .seconds = 0.2f,
                              .ease = ui::Ease::Smooth,
                              .showState = "Open",
                              .hideState = "Close",
                              .showClip = "Open",
                              .hideClip = "Close",
                              .triggers = true,
                              .scaleTarget = "",
                              .scaleFrom = 0.85f,
                              .scaleTo = 0.85f});
}

// The backdrop darkens in and out on the "FadeIn" and "FadeOut" triggers.
AnimatorControllerPtr FadeController() {
  // Shares the 0.2 s and the easing of PopupController, so backdrop and panel finish together when
  // triggered together. The shown alpha of 0.6 equals the dim colour MakeWindow starts with;
  // change both or the backdrop will jump.
  return ui::PanelController({.controller = "BackdropFade",
                              .seconds = 0.2f,
                              .ease = ui::Ease::Smooth,
                              .showState = "FadeIn",
                              .hideState = "FadeOut",
                              .showClip = "FadeIn",
                              .hideClip = "FadeOut",
                              .triggers = true,
                              .fade = ui::PanelMotion::Fade::Image,
                              .alphaShown = 0.6f});
}

}  // namespace

GameObject& Rect(Scene& s, Transform* parent, std::string name, Vector2 pos, Vector2 size) {
  return ui::MakeRect(s, parent, std::move(name), At::Centre(pos, size));
}

// Without a theme tag the image keeps the colour passed in. The sprite may be null, as for the
// settings switches, whose scripts hold the pictures to show.
Image& AddImage(GameObject& go, SpritePtr sprite, Color color, const char* theme_tag) {
  Image& img = ui::AddImage(go, {.sprite = std::move(sprite), .color = color});
  if (theme_tag) go.AddComponent<UIImageColorBlockPuzzle>().UIColorTag = theme_tag;
  return img;
}

// A null `tag` adds no localisation component. Texts that a script or the caller fills, such as
// scores, coins and glyphs, rely on this: their content has no entry in the string table.
Text& AddText(GameObject& go, const char* tag, int size, bool bold, const char* theme_tag) {
  Text& text = ui::AddText(go, {.size = size, .bold = bold});
  if (tag) go.AddComponent<LocalizedTextBlockPuzzle>().txtTag = tag;
  if (theme_tag) go.AddComponent<UIFontColorBlockPuzzle>().UIColorTag = theme_tag;
  return text;
}

Text& Label(Scene& s, Transform* parent, std::string name, const char* tag, Vector2 pos,
            Vector2 size, int font, bool bold, const char* theme_tag) {
  return AddText(Rect(s, parent, std::move(name), pos, size), tag, font, bold, theme_tag);
}

Button& MakeButton(Scene& s, Transform* parent, std::string name, Vector2 pos, Vector2 size,
                   const char* label_tag, const char* colour_tag) {
  GameObject& go = Rect(s, parent, std::move(name), pos, size);
  // Equal sides choose the round sprite: {130, 130} is a circle, {560, 140} an oblong. The
  // comparison is exact, so a near-square size gets the oblong one.
  Image& img = AddImage(go, size.x == size.y ? RoundButtonSprite() : ButtonSprite(), Color::White(),
                        colour_tag);
  Button& button = ui::AddButton(go, &img);
  if (label_tag)
    Label(s, &go.transform(), "Label", label_tag, {0, 0}, size, 40, true, "text-button");
  return button;
}

Text& Glyph(Scene& s, Transform* parent, const char* glyph, Vector2 size, int font) {
  // No string tag, as the glyph is the same in every language; the text is set directly below.
  Text& text = Label(s, parent, "Icon", nullptr, {0, 0}, size, font, true, "text-button");
  text.text = glyph;
  return text;
}

Button& MakeCloseButton(Scene& s, Transform* panel, std::string name, Vector2 pos) {
  // Equal sides give the round sprite, and the null label leaves the face free for the cross.
  Button& button = MakeButton(s, panel, std::move(name), pos, {110, 110}, nullptr, "button-danger");
  Glyph(s, &button.transform(), kCrossGlyph, {110, 110}, 56);
  return button;
}

Window MakeWindow(Scene& s, Transform* parent, std::string name, Vector2 panel_size,
                  const char* title_tag) {
  GameObject& root = ui::MakePanel(s, parent, std::move(name));
  ui::Modal m = ui::MakeModal(s, root,
                              {.size = panel_size,
                               .dim = {.sprite = BackdropSprite(), .color = Color(0, 0, 0, 0.6f)},
                               .dimName = "Backdrop",
                               .card = {.sprite = PanelSprite()},
                               .cardName = "Window"});
  // The animators sit on the two moving parts, while the script that gets hold of both sits on the
  // root. It needs the backdrop's image and the panel, wired up below.
  m.dim->AddComponent<Animator>(FadeController());
  m.card->AddComponent<UIImageColorBlockPuzzle>().UIColorTag = "bg-panel";
  m.card->AddComponent<Animator>(PopupController());
  if (title_tag)
    Label(s, m.content(), "Title", title_tag, {0, panel_size.y / 2 - 90}, {panel_size.x - 80, 100},
          56, true, "text-title");
  auto& popup = root.AddComponent<PopupAnimationBlockPuzzle>();
  popup.BlackLayImage = m.dim->GetComponent<Image>();
  popup.WindowContent = m.card;
  // Windows start hidden. Callers go on adding their own script to the root and their controls to
  // the panel after this.
  root.SetActive(false);
  return {&root, m.content()};
}

}  // namespace blockpuzzle::content
