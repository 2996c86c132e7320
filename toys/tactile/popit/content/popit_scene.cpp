/*
 * Assembles the pop-it scene around one GameManagerPopIt. BuildPopItFidget creates the manager,
 * lets BuildPopItWorld fill it, then adds a canvas with one hidden picker per set, the home
 * button, the tutorial hand and the ad pop-up. The controls reach the game through the manager:
 * shape buttons call SelectShape and the home button calls Home. The pickers, tags and hand are
 * handed back to the manager as references, so it can show and hide them.
 */
#include "toys/tactile/popit/content/popit_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "shell/room/room.h"
#include "toys/tactile/popit/content/popit_catalog.h"
#include "toys/tactile/popit/content/popit_world.h"
#include "toys/tactile/popit/game_manager_popit.h"

namespace toys::popit_content {

namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::GameObject;
using engine::Transform;
using ui::At;

// Four buttons make a row of 4 * 238 + 3 * 18 = 1006, and the tray adds 30 on each side.
constexpr float kButtonW = 238, kButtonH = 200, kButtonGap = 18;

// Long names take a smaller type, to stay on one line of the button.
int LabelSize(const std::string& label) {
  // "Turtle" (6) gets 44, "Ice Cream" (9) gets 38 and "Strawberry" (10) gets 32. The length is
  // counted in bytes, so accented letters would count more than once.
  return label.size() <= 7 ? 44 : label.size() <= 9 ? 38 : 32;
}

// One set's picker: its title at the top, a row of shape buttons at the
// bottom, a watch-ad tag on every shape after the first.
GameObject& BuildPicker(engine::Scene& scene, Transform* root, const SetDef& def,
                        PopItGamesData& data, GameManagerPopIt& manager,
                        engine::AudioSource& ui_sound) {
  GameObject& picker = ui::MakePanel(scene, root, "ShapePicker_" + def.gameName);
  Transform* t = &picker.transform();
  ui::MakeText(scene, t, "Title", At::Top({0, -250}, {760, 120}),
               shell::room::LabelLook(def.title, 84, p::kInk));

  const int n = static_cast<int>(def.shapes.size());
  const float row_w = n * kButtonW + (n - 1) * kButtonGap;
  ui::MakeShadow(scene, t, "TrayShadow", At::Bottom({0, 36}, {row_w + 60, kButtonH + 60}),
                 shell::room::ShadowLook());
  GameObject& tray =
      ui::MakeImage(scene, t, "Tray", At::Bottom({0, 36}, {row_w + 60, kButtonH + 60}),
                    {.sprite = shell::room::RoundedSprite(), .color = {1, 1, 1, 0.9f}})
          .gameObject();
  for (int k = 0; k < n; ++k) {
    const ShapeDef& shape = def.shapes[k];
    engine::Color fill = shape.board;
    // Light fills take the dark ink and darker fills the paper colour, to keep the label readable.
    engine::Color ink = ui::Luma(fill) > 0.62f ? p::kInk : p::kPaper;
    // Left edges fall at 30, 286, 542 and 798; the last button ends at 1036, which leaves the same
    // margin of 30 in a tray of 1066.
    engine::Button& b =
        ui::MakeButton(scene, &tray.transform(), ShapeButtonName(shape.name),
                       At::BottomLeft({30 + k * (kButtonW + kButtonGap), 30}, {kButtonW, kButtonH}),
                       shell::room::ButtonLook(fill, shape.label, LabelSize(shape.label), ink));
    shell::room::BindClickSound(b, ui_sound);
    // The handler outlives this loop, so it holds its own copy of the name. It passes the bare
    // shape name, without the "Shape_" prefix of the button.
    b.onClick.Bind(
        manager, [name = shape.name](GameManagerPopIt& m) { m.SelectShape(name); },
        "GameManagerPopIt.SelectShape");
    // The first shape adds no entry, so positions in ADImages run one behind the shape's index.
    if (k > 0) data.ADImages.push_back(&shell::room::MakeAdTag(scene, &b.transform()));
  }
  picker.SetActive(false);
  return picker;
}

}  // namespace

// The one place that forms the name, so code that looks a button up agrees with the code that
// creates it.
std::string ShapeButtonName(const std::string& shape) { return "Shape_" + shape; }

void BuildPopItFidget(engine::Scene& scene) {
  GameObject& root = scene.Create("GameManagerPopIt");
  auto& manager = root.AddComponent<GameManagerPopIt>();
  // Index and type have to name the same set: 0 is Animals.
  manager.popItGameindex = 0;
  manager.type = "_Animals_";
  manager.countdown.delayPopUpDisplay = 5;
  manager.countdown.resetTime = 5;
  // Must come before the pickers, which are stored into the manager's popItGamesData.
  BuildPopItWorld(scene, manager);

  // One source plays the click of every button here; it must not sound by itself when the scene
  // opens.
  auto& ui_sound = root.AddComponent<engine::AudioSource>();
  ui_sound.SetPlayOnAwake(false);

  GameObject& canvas = ui::MakeCanvas(scene, "PopItCanvas", 0);
  Transform* c = &canvas.transform();
  const auto& sets = PopItSets();
  // Sets and game data are matched by index, and the shorter list decides how many pickers are
  // built.
  for (size_t s = 0; s < sets.size() && s < manager.popItGamesData.size(); ++s) {
    PopItGamesData& data = manager.popItGamesData[s];
    data.SelectionScrollView = &BuildPicker(scene, c, sets[s], data, manager, ui_sound);
  }

  engine::Button& home =
      ui::MakeButton(scene, c, "PopItHomeButton", At::TopLeft({30, -190}, {130, 130}),
                     shell::room::ButtonLook(p::kTeal, "\xE2\x86\xA9", 64));
  shell::room::BindClickSound(home, ui_sound);
  home.onClick.Bind(manager, &GameManagerPopIt::Home, "GameManagerPopIt.Home");

  // Over the shape, pointing at its middle.
  GameObject& hand =
      shell::room::MakeTutorialHand(scene, c, "Tutorialhand", At::Centre({60, 20}, {150, 190}));
  shell::room::AddTapMotion(hand);
  // Starts hidden; the manager keeps the reference so that the hand can be switched on and off
  // later.
  hand.SetActive(false);
  manager.Tutorialhand = &hand;

  shell::room::MakeAdCountdownPopUp(scene, c, manager.countdown);
  scene.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
  scene.Create("BackKey").AddComponent<shell::room::BackKeyGoesHome>();
}

}  // namespace toys::popit_content
