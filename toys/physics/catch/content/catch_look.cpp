/*
 * Builds the parts the two catch games share: synthesized sounds, camera, cached world sprites,
 * styled buttons and the whole on-screen frame. MakeFrame lays out a backdrop and a canvas, hands
 * the made objects to the game through its public fields and binds each button to a game method,
 * so presses go from the canvas into the game and the game writes its state back through those
 * fields. Sounds and sprites sit in function-level statics and are built on first use, then reused
 * by later scenes. The game object has to exist before MakeFrame runs, and the returned canvas
 * root lets a scene add its own controls.
 */
#include "toys/physics/catch/content/catch_look.h"

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/selectable.h"
#include "shell/room/room.h"

namespace catchgames::content {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using ui::At;

namespace {

// The release takes half the duration, so a 0.08 second note fades over its last 0.04. Starts are
// seconds within the clip: the caught sound's second note begins at 0.07, just before the first
// ends at 0.08, which joins the two without a gap.
engine::SoundPart Note(engine::Waveform wave, float from, float to, float start, float duration) {
  engine::SoundPart part;
  part.wave = wave;
  part.frequency = from;
  part.endFrequency = to;
  part.start = start;
  part.duration = duration;
  part.envelope.attack = 0.006f;
  part.envelope.release = duration * 0.5f;
  return part;
}

// The way every button of the frame sounds.
void Click() {
  // With no main camera there is no place to play at, and the click stays silent.
  if (engine::Camera* cam = engine::Camera::main())
    engine::AudioSource::PlayClipAtPoint(Sounds().click, cam->transform().position(), 0.6f);
}

}  // namespace

const CatchSounds& Sounds() {
  // The lambda runs once, on the first call. Later calls return the same clips, so callers may
  // copy the pointers freely.
  static const CatchSounds sounds = [] {
    using engine::AudioClip;
    using engine::Waveform;
    CatchSounds s;
    s.click = AudioClip::Synthesize(engine::clip_recipes::Click());
    // A bright two-note blip when something is caught.
    s.caught = AudioClip::Synthesize(
        {"catch-caught",
         {Note(Waveform::Triangle, 660, 660, 0, 0.08f), Note(Waveform::Triangle, 990, 990, 0.07f, 0.12f)}});
    // A falling buzz when something goes wrong.
    s.error = AudioClip::Synthesize(
        {"catch-error", {Note(Waveform::Square, 300, 150, 0, 0.25f)}, engine::kSynthPeak * 0.6f});
    s.heart = AudioClip::Synthesize(engine::clip_recipes::Chime());
    return s;
  }();
  return sounds;
}

GameObject& MakeCamera(engine::Scene& scene, Color background) {
  GameObject& go = scene.Create("Main Camera");
  go.SetTag("MainCamera");
  // Ten units in front of the play at z 0, and thirty in front of the backdrop at z 20.
  go.transform().SetPosition({0, 0, -10});
  auto& camera = go.AddComponent<engine::Camera>();
  camera.orthographic = true;
  // Half the visible height: y runs from -5 to 5 whatever the screen's width. Scene positions such
  // as the fruit game's spawn height of 6 count on this to lie out of view.
  camera.orthographicSize = 5;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = background;
  go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  return go;
}

engine::SpritePtr WorldSprite(const std::string& name, engine::SpriteRecipe recipe) {
  static std::map<std::string, engine::SpritePtr> made;
  // Looking up an unknown name inserts an empty pointer, which the next line fills. For a known
  // name the recipe is ignored, so one name must stand for one picture.
  engine::SpritePtr& s = made[name];
  if (!s) s = engine::Sprite::Make(name, std::move(recipe));
  return s;
}

engine::Button& MakeButton(engine::Scene& scene, Transform* parent, const std::string& name,
                           const At& at, Color fill, const std::string& label, int text_size) {
  engine::Button& button =
      ui::MakeButton(scene, parent, name, at, shell::room::ButtonLook(fill, label, text_size));
  // The sound is a listener of its own, so callers can bind their action to the returned button
  // and both run on a press.
  button.onClick.AddPersistentListener(Click, "CatchButtonSound");
  return button;
}

namespace {

// A window of the frame: hidden until the game shows it.
ui::Modal MakeWindow(engine::Scene& scene, Transform* root, const std::string& name,
                     const std::string& title) {
  GameObject& panel = scene.CreateUI(name, root);
  ui::Modal m = ui::MakeModal(scene, panel, shell::room::ModalLook({820, 900}, title));
  // Hidden only after the modal is built. Callers go on adding buttons and texts to the hidden
  // window through its content.
  panel.SetActive(false);
  return m;
}

// Restart, Home and Quit, one under the other from `top` (y up from the card's middle).
void MakeWayOut(engine::Scene& scene, Transform* card, CatchGame& game, float top, Color accent,
                const std::string& prefix) {
  // Rows are 160 apart and 130 high, leaving 30 between them: from a top of 40 they sit at 40,
  // -120 and -280. The prefix keeps names apart, as both windows hold these three buttons under
  // one canvas.
  MakeButton(scene, card, prefix + "RestartButton", At::Centre({0, top}, {560, 130}), accent,
             "Restart", 56)
      .onClick.Bind(game, &CatchGame::Restart, "CatchGame.Restart");
  MakeButton(scene, card, prefix + "HomeButton", At::Centre({0, top - 160}, {560, 130}), p::kBlue,
             "Home", 56)
      .onClick.Bind(game, &CatchGame::Home, "CatchGame.Home");
  MakeButton(scene, card, prefix + "QuitButton", At::Centre({0, top - 320}, {560, 130}), p::kCoral,
             "Quit", 56)
      .onClick.Bind(game, &CatchGame::Quit, "CatchGame.Quit");
}

}  // namespace

Transform& MakeFrame(engine::Scene& scene, CatchGame& game, const FrameLook& look) {
  // The backdrop is a world sprite far behind the play, so the canvas holds
  // only the controls.
  GameObject& back = scene.Create("Backdrop");
  back.transform().SetPosition({0, 0, 20});
  // The sprite is 100 by 100 pixels, one unit square, so the scale is its size in units: 12 wide
  // and 24 high, well over the 10 units the camera shows vertically.
  back.transform().SetLocalScale({12, 24, 1});
  auto& back_sprite = back.AddComponent<engine::SpriteRenderer>();
  // The name carries part of the colour because WorldSprite keeps the first sprite made under a
  // name; with a fixed name the second game would get the first one's gradient.
  back_sprite.SetSprite(WorldSprite(
      "catch-backdrop-" + std::to_string(look.backTop.r) + std::to_string(look.backTop.g),
      {.shape = engine::SpriteRecipe::Shape::Rect,
       .width = 100,
       .height = 100,
       .fill = look.backTop,
       .fill2 = look.backBottom,
       .gradient = engine::SpriteRecipe::Gradient::Vertical, .image_path = {}}));
  back_sprite.SetSortingOrder(-100);

  GameObject& canvas = ui::MakeCanvas(scene, "GameCanvas", 0);
  Transform* root = &canvas.transform();

  // The top 8% belongs to the game bar: the controls start below it.
  game.ScoreInGame = &ui::MakeText(scene, root, "ScoreInGame", At::Top({0, -200}, {600, 130}),
                                   shell::room::LabelLook("0", 96, p::kInk));

  // The fill is white because the button's colour comes from the green and grey looks stored in On
  // and Off.
  engine::Button& sound = MakeButton(scene, root, "SoundButton", At::TopLeft({30, -190}, {300, 110}),
                                     Color::White(), kSoundOnLabel, 40);
  game.SoundButton = &sound.gameObject();
  game.On = shell::room::RoundedSprite(p::kGreen);
  game.Off = shell::room::RoundedSprite(p::kGrey);
  // The handler belongs to the base class, so the cast gives Bind a target of the same class as
  // the method pointer.
  sound.onClick.Bind(static_cast<CatchScene&>(game), &CatchScene::AudioControler,
                     "CatchScene.AudioControler");

  // Made before the pause button, whose click needs the panel to show.
  ui::Modal pause = MakeWindow(scene, root, "PausePanel", "Paused");
  engine::Button& pause_button = MakeButton(scene, root, "PauseButton",
                                            At::TopRight({-30, -190}, {130, 110}), look.accent,
                                            "II", 52);
  // Pausing has two halves bound separately: the game's own pause and the showing of the window.
  // Resume below undoes both, so a change to one pair needs the same change in the other.
  pause_button.onClick.Bind(game, &CatchGame::Pause, "CatchGame.Pause");
  pause_button.onClick.Bind(*pause.panel, [](GameObject& g) { g.SetActive(true); },
                            "PausePanel.SetActive");
  engine::Button& resume = MakeButton(scene, pause.content(), "ResumeButton",
                                      At::Centre({0, 200}, {560, 130}), p::kTeal, "Resume", 56);
  resume.onClick.Bind(game, &CatchGame::Resume, "CatchGame.Resume");
  resume.onClick.Bind(*pause.panel, [](GameObject& g) { g.SetActive(false); },
                      "PausePanel.SetActive");
  MakeWayOut(scene, pause.content(), game, 40, look.accent, "Pause");

  ui::Modal over = MakeWindow(scene, root, "GameOverPanel", "Game Over");
  game.GameOver = over.panel;
  // Left empty here, as the result is not known until the game ends.
  game.Score = &ui::MakeText(scene, over.content(), "FinalScore", At::Centre({0, 220}, {700, 120}),
                             shell::room::LabelLook("", 72, p::kInk));
  MakeWayOut(scene, over.content(), game, 40, look.accent, "GameOver");

  // Glyph and text are children of this one rect, so the game hides the whole hint by switching
  // off a single object.
  GameObject& hint = ui::MakeRect(scene, root, "TutorialHand",
                                  At::Bottom({0, look.hintHeight}, {900, 220}));
  ui::MakeText(scene, &hint.transform(), "HandGlyph", At::Top({0, 0}, {200, 120}),
               shell::room::LabelLook("\xE2\x98\x9D", 96, p::kInk));
  ui::MakeText(scene, &hint.transform(), "HintText", At::Bottom({0, 0}, {900, 90}),
               {.text = look.hint, .size = 44, .bold = true, .color = p::kInk});
  game.tutorialHand = &hint;
  return *root;
}

}  // namespace catchgames::content
