/*
 * Builds the quiz's scene in code: one canvas with a background, a menu, a game and a settings
 * panel, and two modals laid over them. Each builder creates its objects and, where a component
 * drives them, stores pointers to them in that component's fields, so the wiring is done here and
 * not by looking objects up by name. The background image is shared by the game manager and the
 * menu manager, which get the same resting colour. The panels must exist before the builders run,
 * since later children of the canvas draw over earlier ones.
 */
#include "toys/physics/mathquiz/content/mathquiz_scene.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "engine/ui/build.h"
#include "shell/room/look.h"
#include "shell/room/room.h"
#include "toys/physics/mathquiz/button_helper.h"
#include "toys/physics/mathquiz/game_manager.h"
#include "toys/physics/mathquiz/menu_manager.h"
#include "toys/physics/mathquiz/menus.h"

namespace mathquiz::content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::SpriteRecipe;
using engine::Transform;
using engine::Vector2;
namespace p = shell::room::palette;
namespace ui = engine::ui;
using ui::At;
using namespace Wren::MathGame;

namespace {

constexpr Color kCalm = Color::Hex(0xEEF3FB);  // the background at rest
constexpr Color kGood = Color::Hex(0xBDEFC9);
constexpr Color kFail = Color::Hex(0xFFC2C2);

// ---- sounds ---------------------------------------------------------------------

engine::SoundPart Note(engine::Waveform wave, float frequency, float start, float duration,
                       float gain = 1) {
  engine::SoundPart n;
  n.wave = wave;
  n.frequency = frequency;
  n.start = start;
  n.duration = duration;
  n.gain = gain;
  // A short rise and a release of 45% of the length keep a note from starting or stopping with an
  // audible click; a note of 0.34 gets a release of about 0.15.
  n.envelope.attack = 0.01f;
  n.envelope.release = duration * 0.45f;
  return n;
}

// A light looping tune, quiet under the answer sounds.
engine::AudioClipPtr Music() {
  // Synthesized on the first call and shared by later ones, as a static local is set only once.
  static const engine::AudioClipPtr clip = [] {
    static const float tune[] = {523.25f, 659.25f, 783.99f, 659.25f,
                                 587.33f, 698.46f, 880.0f,  698.46f};
    engine::ClipRecipe r;
    r.name = "mathquiz-music";
    r.peak = 0.16f;
    for (int i = 0; i < 8; ++i) {
      // Notes start 0.4 apart and last 0.34, so a gap of 0.06 separates them; the lower voice
      // lasts 0.38 and sounds almost unbroken.
      const float t = 0.4f * static_cast<float>(i);
      r.parts.push_back(Note(engine::Waveform::Triangle, tune[i], t, 0.34f));
      // The integer division holds the lower voice for four notes at a time: i = 0 to 3 gives
      // index 0 and i = 4 to 7 gives index 4. For i = 6, 6 / 4 * 4 is 4, so it plays 587.33 / 2,
      // an octave below that note, at half gain.
      r.parts.push_back(Note(engine::Waveform::Sine, tune[i / 4 * 4] / 2, t, 0.38f, 0.5f));
    }
    return engine::AudioClip::Synthesize(r);
  }();
  return clip;
}

void PlayClick() {
  engine::AudioSource::PlayClipAtPoint(engine::AudioClips::Get("click"), {}, 0.6f);
}

// ---- builders -------------------------------------------------------------------

engine::Text& TextAt(Scene& scene, Transform* parent, const std::string& name, const At& at,
                     const std::string& text, int size, bool bold = false, Color color = p::kInk) {
  return ui::MakeText(scene, parent, name, at,
                      {.text = text, .size = size, .bold = bold, .color = color});
}

// A menu button with its helper: the click sound, then the helper's own
// listener (added while the button is enabled).
template <typename Helper>
Helper& HelperButton(Scene& scene, Transform* parent, const std::string& name, const At& at,
                     Color fill, const std::string& label, int size = 60) {
  engine::Button& b =
      ui::MakeButton(scene, parent, name, at, shell::room::ButtonLook(fill, label, size));
  // This listener is separate from the helper's own. ButtonHelper::RemoveListener drops only the
  // helper's handle, so the sound stays on the button after the helper has stopped listening.
  b.onClick.AddPersistentListener(PlayClick, "click");
  // The helper is returned so that the caller can set its authored fields, as the share button
  // does with its link.
  return b.gameObject().AddComponent<Helper>();
}

// The hint's glowing frame, nine-sliced to any button.
engine::SpritePtr HintFrameSprite() {
  // Made once and shared by the four hints. The border of 64 is wider than the corner radius of
  // 56, so the rounded corners fall inside the parts that nine-slicing does not stretch. The clear
  // fill leaves the answer readable through the frame.
  static const engine::SpritePtr sprite = [] {
    SpriteRecipe r = ui::Recipe(SpriteRecipe::Shape::RoundedRect, 256, 256, Color::Clear());
    r.corner_radius = 56;
    r.outline = p::kSun;
    r.outline_width = 14;
    auto made = engine::Sprite::Make("mathquiz-hint", r);
    made->SetBorder({64, 64, 64, 64});
    return made;
  }();
  return sprite;
}

// A small pop of the object's own scale, played by its animator's `state`.
engine::Animator& Pulse(GameObject& go, const std::string& state, float from) {
  // The state's name is part of the controller's name too, so the two users get distinct
  // controllers: MathPulseAnimQuestionChange starts at scale 0.8 and MathPulseAnimButtonGame at
  // 0.92. Renaming a state here also means renaming it wherever it is played.
  return go.AddComponent<engine::Animator>(ui::PanelController({.controller = "MathPulse" + state,
                                                                .seconds = 0.2f,
                                                                .showState = state,
                                                                .showClip = state,
                                                                .scaleTarget = "",
                                                                .scaleFrom = from}));
}

// ---- MENU -------------------------------------------------------------------------

void BuildMenu(Scene& scene, GameObject& menu, Transform* root) {
  Transform* t = &menu.transform();
  auto& logic = menu.AddComponent<MenuLogic>();

  GameObject& title = ui::MakeRect(scene, t, "Title", At::Top({0, -260}, {1000, 400}));
  title.AddComponent<AnimTitle>();
  // The order must follow the word below, letter by letter. The second A and the second M go to A_
  // and M_, so index 5 fills A_ and index 6 fills M_.
  engine::Ref<engine::Text>* letters[] = {&logic.M, &logic.A,  &logic.T,  &logic.H,
                                          &logic.G, &logic.A_, &logic.M_, &logic.E};
  const char* word = "MATHGAME";
  const Color colours[] = {p::kCoral, p::kOrange, p::kSun,    p::kGreen,
                           p::kTeal,  p::kBlue,   p::kPurple, p::kPink};
  for (int i = 0; i < 8; ++i) {
    // Two rows of four, centred on the title. The columns fall at -285, -95, 95 and 285; the
    // second A, i = 5, has column 1 and lands at (-95, -105).
    const float x = (static_cast<float>(i % 4) - 1.5f) * 190;
    const float y = i < 4 ? 95 : -105;
    // A and M occur twice, so two objects are called LetterA and two LetterM. Reach them through
    // the fields of MenuLogic, as a search by name cannot tell them apart.
    engine::Text& letter =
        TextAt(scene, &title.transform(), std::string("Letter") + word[i],
               At::Centre({x, y}, {180, 200}), std::string(1, word[i]), 170, true, colours[i]);
    *letters[i] = &letter;
  }
  logic.Title = &title;

  // The first-time content.
  GameObject& first = ui::MakePanel(scene, t, "FirstTimeMenu");
  TextAt(scene, &first.transform(), "Intro", At::Centre({0, 40}, {920, 220}),
         "One part of each sum is hidden.\nFind it before the time bar runs out!", 48, false,
         p::kInkSoft);
  HelperButton<PlayButton>(scene, &first.transform(), "PlayButton",
                           At::Centre({0, -260}, {600, 190}), p::kGreen, "Play", 80);
  logic.FirstTimeMenu = &first;

  // The game-over content.
  GameObject& over = ui::MakePanel(scene, t, "GameOverMenu");
  auto& results = over.AddComponent<MenuGameOver>();
  Transform* o = &over.transform();
  ui::MakeShadow(scene, o, "ScoreCardShadow", At::Centre({0, 30}, {820, 430}),
                 shell::room::ShadowLook());
  engine::Image& card = ui::MakeImage(scene, o, "ScoreCard", At::Centre({0, 30}, {820, 430}),
                                      {.sprite = shell::room::RoundedSprite(), .raycast = false});
  Transform* c = &card.transform();
  const char* captions[] = {"Level", "Score", "Best"};
  // Runs parallel to the captions: the same index picks the caption, the row and the field that
  // receives the value's text. The rows fall at 120, 0 and -120.
  engine::Ref<engine::Text>* values[] = {&results.level, &results.score, &results.bestScore};
  for (int i = 0; i < 3; ++i) {
    const float y = 120 - 120 * static_cast<float>(i);
    TextAt(scene, c, std::string(captions[i]) + "Caption", At::Centre({-170, y}, {360, 100}),
           captions[i], 56, false, p::kInkSoft);
    *values[i] = &TextAt(scene, c, std::string(captions[i]) + "Value",
                         At::Centre({190, y}, {300, 100}), "0", 72, true, p::kNavy);
  }
  engine::Image& best =
      ui::MakeImage(scene, o, "NewBest", At::Centre({0, -245}, {440, 90}),
                    {.sprite = shell::room::RoundedSprite(), .color = p::kSun, .raycast = false});
  TextAt(scene, &best.transform(), "NewBestText", At::Fill(), "New best!", 48, true, p::kInk);
  // The field gets the whole badge and not its text, so switching it off hides both.
  results.newBestScoreLabel = &best.gameObject();
  HelperButton<PlayButton>(scene, o, "PlayAgainButton", At::Centre({0, -430}, {600, 190}),
                           p::kGreen, "Play again", 72);
  logic.GameOverMenu = &over;
  // Switched off while FirstTimeMenu is left on, so the two contents, which share the panel, do
  // not start on top of each other.
  over.SetActive(false);

  // The menu's small buttons.
  HelperButton<ButtonSetting>(scene, t, "SettingsButton", At::Bottom({-340, 150}, {300, 140}),
                              p::kNavy, "Settings", 44);
  HelperButton<ButtonLeaderboard>(scene, t, "LeaderboardButton", At::Bottom({0, 150}, {300, 140}),
                                  p::kPurple, "Scores", 44);
  HelperButton<ButtonShare>(scene, t, "ShareButton", At::Bottom({340, 150}, {300, 140}), p::kTeal,
                            "Share", 44)
      .link = "https://play.google.com/store/apps";

  // The first-time tutorial, over the menu.
  GameObject& tutorial = scene.CreateUI("TutorialPanel", root);
  // The tutorial hangs from the canvas root and not from the menu. It comes after the three panels
  // there, so it draws over them, and switching the menu panel off does not switch it off.
  ui::Modal m = ui::MakeModal(scene, tutorial, shell::room::ModalLook({900, 980}, "How to play"));
  // The rules are plain text and are not read from GameManager. A change to the level length, the
  // time bar or the marked answers has to be repeated here by hand.
  TextAt(scene, m.content(), "Steps", At::Top({0, -170}, {780, 560}),
         "Each sum hides one part: a number,\nthe sign or the result.\n\n"
         "Tap the answer that fits.\nA right answer refills the bar,\na wrong one costs time.\n\n"
         "Every 5 right answers: next level.\nThe first answers are marked.",
         42, false, p::kInk);
  engine::Button& ok =
      ui::MakeButton(scene, m.content(), "TutorialOkButton", At::Bottom({0, 60}, {480, 160}),
                     shell::room::ButtonLook(p::kGreen, "Got it", 64));
  ok.onClick.AddPersistentListener(PlayClick, "click");
  // Bound straight to the component's method, without a ButtonHelper, so the button does not stop
  // listening after a tap and works each time the panel is opened.
  ok.onClick.Bind(tutorial.AddComponent<TutorialPanel>(), &TutorialPanel::Close,
                  "TutorialPanel.Close");
  // Hidden at the start; MenuLogic keeps the pointer through which it can be shown.
  tutorial.SetActive(false);
  logic.tutorialPanel = &tutorial;
}

// ---- GAME -------------------------------------------------------------------------

engine::Prefab SuccessBurst() {
  // Only describes the burst: the lambda creates an object when the prefab is instantiated, under
  // the parent given then. Nothing is added to the scene while it is being built.
  return {"SuccessBurst", [](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& go = scene.Create("SuccessBurst", parent);
            auto& ps = go.AddComponent<engine::ParticleSystem>();
            ps.main.duration = 0.4f;
            ps.main.loop = false;
            // Creating an instance does not set it off; the code that makes one has to start it.
            // With looping off it runs once and stops.
            ps.main.playOnAwake = false;
            ps.main.startLifetime = {0.5f, 0.9f};
            ps.main.startSpeed = {2.f, 5.f};
            ps.main.startSize = {0.1f, 0.22f};
            ps.main.startColor = {p::kSun, p::kGreen};
            ps.main.gravityModifier = 0.4f;
            // A rate of 0 means no steady stream of particles comes from the passing of time
            // alone.
            ps.emission.rateOverTime = 0;
            ps.shape.shapeType = engine::ParticleSystemShapeType::Circle;
            ps.shape.radius = 0.3f;
            ps.SetSortingOrder(20);
            return go;
          }};
}

// Builds the playing panel and fills in the GameManager on it. The manager is added near the top
// so that the later steps can store their objects in its fields as they go. The background belongs
// to the canvas, so it is passed in.
void BuildGame(Scene& scene, GameObject& game, engine::Image& background) {
  Transform* t = &game.transform();
  // The music source first, so it is enabled when the game starts it.
  auto& music = game.AddComponent<engine::AudioSource>();
  music.SetPlayOnAwake(false);
  music.SetLoop(true);
  music.SetVolume(0.5f);
  music.SetClip(Music());
  auto& gm = game.AddComponent<GameManager>();
  gm.goodAnswerSound = engine::AudioClips::Get("coin");
  gm.falsedAnswerSound = engine::AudioClips::Get("buzz");
  // Set before the time bar is built, because the bar takes both its maximum and its starting
  // value from this field.
  gm.timeTotalGame = 10;
  gm.NORMAL_COLOR = kCalm;
  gm.GOOD_COLOR = kGood;
  gm.FAIL_COLOR = kFail;
  gm.BACKGROUND_BACK = &background;
  gm.ParticleSystemSuccessPrefab = SuccessBurst();

  // Level and score under the game bar.
  gm.levelText = &ui::MakeText(scene, t, "LevelText", At::TopLeft({60, -200}, {460, 90}),
                               {.text = "Level 1",
                                .size = 56,
                                .bold = true,
                                .color = p::kNavy,
                                .alignment = engine::TextAnchor::MiddleLeft});
  ui::MakeText(scene, t, "ScoreCaption", At::TopRight({-60, -180}, {300, 50}),
               {.text = "Score",
                .size = 34,
                .color = p::kInkSoft,
                .alignment = engine::TextAnchor::MiddleRight});
  engine::Text& score = ui::MakeText(scene, t, "ScoreText", At::TopRight({-60, -225}, {300, 90}),
                                     {.text = "0",
                                      .size = 72,
                                      .bold = true,
                                      .color = p::kInk,
                                      .alignment = engine::TextAnchor::MiddleRight});
  // Both fields refer to the same text, so a write through either one changes the one score on
  // screen.
  gm.point = &score;
  gm.pointsText = &score;

  // The time bar: its floor is 0, where the game ends.
  engine::Image& track = ui::MakeImage(
      scene, t, "TimeBar", At::Top({0, -340}, {940, 60}),
      {.sprite = shell::room::RoundedSprite(), .color = Color::Hex(0xD5DDEA), .raycast = false});
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  // The bar only displays: the player can neither drag it nor select it, and its value changes
  // from code.
  slider.draggable = false;
  slider.SetInteractable(false);
  // Inset by 6 on each side, so the track shows as a rim around the fill.
  GameObject& area = ui::MakeRect(scene, &track.transform(), "FillArea", At::Fill(6, 6, 6, 6));
  area.AddComponent<SliderFillArea>();
  engine::Image& fill =
      ui::MakeImage(scene, &area.transform(), "Fill", At::Fill(),
                    {.sprite = shell::room::RoundedSprite(), .color = p::kGreen, .raycast = false});
  slider.SetFillRect(fill.gameObject().rectTransform());
  slider.SetMinValue(0);
  // The range is set before the value, so 10 already lies inside it when it is assigned. The bar
  // starts full, and setting the value without notifying keeps the build from raising a change
  // event.
  slider.SetMaxValue(static_cast<float>(gm.timeTotalGame));
  slider.SetValueWithoutNotify(static_cast<float>(gm.timeTotalGame));
  gm.slider = &slider;

  // The equation: number, operator, number, "=", result; a "Selected"
  // marker behind the hidden part.
  GameObject& row = ui::MakeRect(scene, t, "QuestionRow", At::Centre({0, 330}, {1000, 260}));
  Pulse(row, "AnimQuestionChange", 0.8f);
  gm.QUESTIONS_GO = &row;
  // These pointers, the positions and the names below run in parallel, so a change of order must
  // be made in all three.
  engine::Ref<engine::Text>* parts[] = {&gm.questionNumber1, &gm.questionOperator,
                                        &gm.questionNumber2, &gm.questionResult};
  // The slots are 200 apart and 190 wide, which leaves gaps of 10. The jump from 0 to 400 keeps
  // the slot at 200 free for the equals sign.
  const float xs[] = {-400, -200, 0, 400};
  const char* names[] = {"Number1", "Operator", "Number2", "Result"};
  for (int i = 0; i < 4; ++i) {
    GameObject& holder =
        ui::MakeRect(scene, &row.transform(), names[i], At::Centre({xs[i], 0}, {190, 220}));
    // Created before the text, so it is the holder's first child and draws behind the symbol. The
    // manager is given only the text; the marker can be reached from it through their common
    // holder.
    engine::Image& mark = ui::MakeImage(scene, &holder.transform(), "Selected", At::Fill(),
                                        {.sprite = shell::room::RoundedSprite(),
                                         .color = p::kSun.WithAlpha(0.45f),
                                         .raycast = false});
    mark.gameObject().SetActive(false);
    *parts[i] = &TextAt(scene, &holder.transform(), "Text", At::Fill(), "?", 120, true, p::kInk);
  }
  // The equals sign is not a part that can be hidden, so it gets no marker and no field in the
  // manager.
  TextAt(scene, &row.transform(), "Equals", At::Centre({200, 0}, {190, 220}), "=", 120, true,
         p::kInkSoft);

  // Four answers, each with its hint (the label's first child).
  GameObject& buttons = ui::MakeRect(scene, t, "AnswerButtons", At::Centre({0, -330}, {1000, 640}));
  Pulse(buttons, "AnimButtonGame", 0.92f);
  gm.BUTTONS_GO = &buttons;
  const Color fills[] = {p::kBlue, p::kOrange, p::kPurple, p::kTeal};
  for (int i = 0; i < 4; ++i) {
    // Even indices go left and the first two go on top: 0 is at (-245, 160), 1 at (245, 160), 2 at
    // (-245, -160) and 3 at (245, -160). With buttons of 450 by 280 this leaves 40 between
    // neighbours both ways.
    const Vector2 at{i % 2 == 0 ? -245.f : 245.f, i < 2 ? 160.f : -160.f};
    engine::Button& b =
        ui::MakeButton(scene, &buttons.transform(), "Answer" + std::to_string(i),
                       At::Centre(at, {450, 280}), shell::room::ButtonLook(fills[i], "0", 90));
    // Added directly and not through HelperButton, so an answer has no click sound mixed with the
    // manager's sounds for right and wrong.
    b.gameObject().AddComponent<AnswerInGameButton>();
    engine::Text* label = ui::ButtonLabel(b);
    // Negative insets push the frame 18 beyond the label on each side. Keep it as the label's
    // first child when adding anything else under the label.
    GameObject& hint =
        ui::MakeRect(scene, &label->transform(), "Hint", At::Fill(-18, -18, -18, -18));
    // Neither the frame nor its badge takes raycasts, so a tap on a marked answer still reaches
    // the button beneath.
    ui::AddImage(hint, {.sprite = HintFrameSprite(), .raycast = false});
    engine::Image& badge =
        ui::MakeImage(scene, &hint.transform(), "HintBadge", At::TopRight({-10, 20}, {150, 64}),
                      {.sprite = shell::room::RoundedSprite(), .color = p::kSun, .raycast = false});
    // This is a Text under the answer button as well. AnswerInGameButton takes the first Text it
    // finds among its children, so the badge has to stay below the label in the tree.
    TextAt(scene, &badge.transform(), "HintText", At::Fill(), "Tap!", 36, true, p::kInk);
    hint.SetActive(false);
    gm.reponses[i] = label;
  }

  // Filled in before the pop-up is made, as the call below receives these settings.
  gm.countdown.placement = "MathGame_GamePlay";
  gm.countdown.delayPopUpDisplay = 90;
  gm.countdown.resetTime = 90;
  shell::room::MakeAdCountdownPopUp(scene, t, gm.countdown);
}

// ---- SETTING ----------------------------------------------------------------------

void BuildSettings(Scene& scene, GameObject& setting) {
  Transform* t = &setting.transform();
  // The shadow has the card's size and position and is made first, so that it draws behind the
  // card.
  ui::MakeShadow(scene, t, "CardShadow", At::Centre({0, 0}, {880, 960}), shell::room::ShadowLook());
  engine::Image& card = ui::MakeImage(scene, t, "Card", At::Centre({0, 0}, {880, 960}),
                                      {.sprite = shell::room::RoundedSprite(), .raycast = false});
  Transform* c = &card.transform();
  TextAt(scene, c, "Title", At::Top({0, -60}, {800, 110}), "Settings", 80, true, p::kInk);
  TextAt(scene, c, "SoundNote", At::Top({0, -200}, {780, 150}),
         "Music and sounds follow the\ngame bar's sound switch.", 42, false, p::kInkSoft);
  HelperButton<RateUsButton>(scene, c, "RateUsButton", At::Top({0, -400}, {560, 150}), p::kSun,
                             "Rate us", 56);
  HelperButton<OpenMoreGames>(scene, c, "MoreGamesButton", At::Top({0, -580}, {560, 150}), p::kBlue,
                              "More games", 56);
  HelperButton<ButtonCloseSetting>(scene, c, "CloseSettingsButton", At::Bottom({0, 60}, {560, 150}),
                                   p::kGreen, "Close", 56);
}

// ---- the rate prompt ----------------------------------------------------------------

void BuildRatePrompt(Scene& scene, Transform* root, RateUsManager& rate) {
  GameObject& prompt = scene.CreateUI("RatePrompt", root);
  ui::ModalStyle look = shell::room::ModalLook({880, 820}, "Enjoying Math Quiz?");
  // Asks the modal for a CanvasGroup. Without it the lookup at the end of this function would find
  // none to give to the manager.
  look.canvasGroup = true;
  ui::Modal m = ui::MakeModal(scene, prompt, look);
  TextAt(scene, m.content(), "Question", At::Top({0, -190}, {760, 140}), "Tell us with a rating!",
         46, false, p::kInkSoft);
  // Gives the button its look and click sound only. What a choice does is left to RateUsManager,
  // which receives the three buttons through its fields.
  auto button = [&](const char* name, const At& at, Color fill, const char* label) {
    engine::Button& b =
        ui::MakeButton(scene, m.content(), name, at, shell::room::ButtonLook(fill, label, 52));
    b.onClick.AddPersistentListener(PlayClick, "click");
    return &b;
  };
  rate.btnYes = button("RateYesButton", At::Top({0, -370}, {560, 140}), p::kGreen, "Rate now");
  rate.btnLater = button("RateLaterButton", At::Top({0, -530}, {560, 140}), p::kBlue, "Later");
  rate.btnNever = button("RateNeverButton", At::Top({0, -690}, {560, 110}), p::kGrey, "No, thanks");
  rate.popupCanvasGroup = prompt.GetComponent<engine::CanvasGroup>();
}

}  // namespace

// The recipe that the hub entry registers for this scene. Order matters throughout: siblings
// created later draw on top, and components must exist before the builders that fill them are
// called.
void BuildMathGame(Scene& scene) {
  GameObject& canvas = ui::MakeCanvas(scene, "MathCanvas", 0);
  Transform* root = &canvas.transform();
  // The first child of the canvas, so it lies behind everything else there, and with raycasts off
  // it takes no taps.
  engine::Image& background =
      ui::MakeImage(scene, root, "Background", At::Fill(), {.color = kCalm, .raycast = false});

  // The three panels are made before any of them is filled, because BuildMenu also adds the
  // tutorial to the root and that has to come after them all.
  GameObject& menu = ui::MakePanel(scene, root, "MENU");
  GameObject& game = ui::MakePanel(scene, root, "GAME");
  GameObject& setting = ui::MakePanel(scene, root, "SETTING");
  BuildMenu(scene, menu, root);
  BuildGame(scene, game, background);
  BuildSettings(scene, setting);

  // The panel switcher and the rate prompt, once the panels are there.
  auto& menus = canvas.AddComponent<MenuTovane::MenuManager>();
  // Nothing here switches a panel off, so all three leave the recipe active and the choice of
  // which to show is the manager's.
  menus.MENU = &menu;
  menus.GAME = &game;
  menus.SETTING = &setting;
  menus.BACKGROUND_BACK = &background;
  // The same colour as the image's own and as the GameManager's resting colour; change kCalm, not
  // one of the uses, or the background will differ between panels.
  menus.NORMAL_COLOR = kCalm;
  auto& rate = canvas.AddComponent<RateUsManager>();
  // Built last on the root, so the prompt draws over the panels and the tutorial. The manager is
  // added first because this call fills its fields.
  BuildRatePrompt(scene, root, rate);

  // An object of its own outside the canvas, so switching panels does not disable it.
  scene.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
}

}  // namespace mathquiz::content
