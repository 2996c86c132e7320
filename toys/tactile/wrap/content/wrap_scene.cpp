/*
 * Builds the bubble-wrap scene that the hub's entry names as its recipe: first the world with its
 * sheet, then a canvas with the skin picker, the tutorial hand and the ad pop-up. The picker makes
 * one button for each skin the sheet already holds, so BuildWrapWorld has to come first. In return
 * it fills the sheet's lists of marks and ad tags, which the sheet later indexes by skin number. A
 * tap on a button goes back to the sheet through GenerateNewBubbleWrap.
 */
#include "toys/tactile/wrap/content/wrap_scene.h"

#include "engine/audio/audio_source.h"
#include "shell/room/room.h"
#include "toys/tactile/wrap/content/wrap_world.h"

namespace toys::wrap_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::GameObject;
using engine::Transform;
using ui::At;

constexpr float kButtonW = 220, kButtonH = 230, kButtonGap = 24;

// The skins' picker along the bottom: a button per skin showing one of its
// bubbles, a check mark on the chosen one, a watch-ad tag on the others.
void BuildPicker(engine::Scene& scene, Transform* root, GestoreBubbleWrap& sheet,
                 engine::AudioSource& ui_sound) {
  const int n = static_cast<int>(sheet.wrapBubllesSpriteData.size());
  // There is one gap fewer than there are buttons: four skins take 4 * 220 + 3 * 24 = 952. The
  // tray adds 30 on each side, which is where the first button's offset of 30 comes from.
  const float row_w = n * kButtonW + (n - 1) * kButtonGap;
  const At tray_at = At::Bottom({0, 36}, {row_w + 60, kButtonH + 60});
  ui::MakeShadow(scene, root, "TrayShadow", tray_at, shell::room::ShadowLook());
  GameObject& tray =
      ui::MakeImage(scene, root, "SkinPicker", tray_at,
                    {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.9f}})
          .gameObject();
  for (int s = 0; s < n; ++s) {
    // Each button starts 244 after the one before, so skin 2 sits at 30 + 2 * 244 = 518 from the
    // tray's left edge.
    engine::Button& b =
        ui::MakeButton(scene, &tray.transform(), SkinButtonName(s),
                       At::BottomLeft({30 + s * (kButtonW + kButtonGap), 30}, {kButtonW, kButtonH}),
                       shell::room::ButtonLook(p::kSkyBottom, "", 40));
    Transform* bt = &b.transform();
    const auto& whole = sheet.wrapBubllesSpriteData[s].spriteBolleSane;
    // A skin without whole sprites still gets its button, just with no picture. Raycasts are off
    // so that the picture doesn't take the press meant for the button.
    ui::MakeImage(scene, bt, "Bubble", At::Top({0, -22}, {130, 130}),
                  {.sprite = whole.empty() ? nullptr : whole[0], .raycast = false});
    ui::MakeText(scene, bt, "Name", At::Bottom({0, 14}, {kButtonW, 60}),
                 shell::room::LabelLook(SkinLabel(s), 36, p::kInk));
    engine::Image& mark = ui::MakeImage(
        scene, bt, "SelectedMark", At::TopLeft({-16, 18}, {70, 70}),
        {.sprite = shell::room::ShapeSprite(
             "wrap-mark", ui::Recipe(engine::SpriteRecipe::Shape::Circle, 70, 70, p::kGreen)),
         .raycast = false});
    // A child of the mark, so it shows and hides with it.
    ui::MakeText(scene, &mark.transform(), "Check", At::Fill(),
                 shell::room::LabelLook("\xE2\x9C\x93", 44));
    // Hidden for every skin at first; the sheet's Start turns on the mark of the chosen one.
    mark.gameObject().SetActive(false);
    // One push for each skin, in order, keeps the list index equal to the skin number. The tag
    // list gets a null for skin 0 for the same reason.
    sheet.SelectionButtonImage.push_back(&mark.gameObject());
    // The first skin is free: it has no tag.
    sheet.AD.push_back(s == 0 ? nullptr : &shell::room::MakeAdTag(scene, bt));
    shell::room::BindClickSound(b, ui_sound);
    // The skin number is captured by value, because the loop variable is gone by the time the
    // button is pressed.
    b.onClick.Bind(
        sheet, [s](GestoreBubbleWrap& g) { g.GenerateNewBubbleWrap(s); },
        "GestoreBubbleWrap.GenerateNewBubbleWrap");
  }
}

}  // namespace

// Built from the visible label, so changing a label also renames the button's object.
std::string SkinButtonName(int skin) { return "Skin_" + std::string(SkinLabel(skin)); }

void BuildWrapBubble(engine::Scene& scene) {
  GestoreBubbleWrap& sheet = BuildWrapWorld(scene);
  sheet.countdown.delayPopUpDisplay = 5;
  sheet.countdown.resetTime = 5;
  auto& ui_sound = sheet.gameObject().AddComponent<engine::AudioSource>();
  ui_sound.SetPlayOnAwake(false);

  GameObject& canvas = ui::MakeCanvas(scene, "WrapCanvas", 0);
  Transform* c = &canvas.transform();
  BuildPicker(scene, c, sheet, ui_sound);
  // Over the sheet's middle, a little left.
  GameObject& hand =
      shell::room::MakeTutorialHand(scene, c, "TutorialHand", At::Centre({-40, 120}, {150, 190}));
  shell::room::AddTapMotion(hand);
  // Starts hidden; the sheet's Start shows it if the tutorial key has not been stored yet.
  hand.SetActive(false);
  sheet.tutorialHand = &hand;
  // Over the sheet, where it hides neither the counter nor the picker.
  shell::room::MakeAdCountdownPopUp(scene, c, sheet.countdown, At::Centre({0, 260}, {620, 120}));
  scene.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
  scene.Create("BackKey").AddComponent<shell::room::BackKeyGoesHome>();
}

}  // namespace toys::wrap_content
