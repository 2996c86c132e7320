// The fidget spinner: the pointer's angle and the dragged turn, flicks and
// coasts, the press rules of the two spinners, the brake, the sprite cycle,
// colour picking, skins, and the rotor with its end sequence.
#include "toys/physics/spinner/spinner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "shell/data_controller.h"
#include "toys/physics/testing/room_harness.h"

namespace toys::spinner {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using physics::testing::ScreenOf;

// ---- angles -----------------------------------------------------------------------

TEST(SpinnerAngles, ThePointersDirectionRunsCounterClockwiseFromPlusX) {
  // The pairs walk once round the circle from +x. The direction {1, -1} must read 315 and not -45,
  // since the range starts at 0. A pointer exactly on the centre has no direction and is expected
  // to give 0.
  struct Case {
    Vector2 to;
    float degrees;
  } cases[] = {{{1, 0}, 0},    {{0, 1}, 90},   {{-1, 0}, 180},
               {{0, -1}, 270}, {{1, -1}, 315}, {{0, 0}, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(angleBetweenPoints({0, 0}, c.to), c.degrees, 1e-3) << c.to.x << "," << c.to.y;
  // With a centre off the origin only the difference counts: {3, 3} seen from {2, 2} is the
  // direction {1, 1}, so 45.
  EXPECT_NEAR(angleBetweenPoints({2, 2}, {3, 3}), 45, 1e-3);
}

// The sign is opposite to the finger's: going from 10 to 20 gives -10, because the spinner applies
// the turn about the backward axis, where a negative angle looks counter-clockwise on screen.
TEST(SpinnerAngles, TheDraggedTurnIsTheSmallWayRoundCutToTheLimit) {
  // Going from 350 to 10 is a raw difference of 340, but the small way round is 20
  // counter-clockwise, hence -20. Exactly half a turn is equally long both ways; the case fixes
  // the tie as a clockwise turn, cut to 30.
  struct Case {
    const char* name;
    float previous, current, expect;
  } cases[] = {
      {"a small counter-clockwise move", 10, 20, -10},
      {"a small clockwise move", 20, 10, 10},
      {"across 0/360 counter-clockwise", 350, 10, -20},
      {"across 0/360 clockwise", 10, 350, 20},
      {"at the limit", 0, 30, -30},
      {"past the limit, one way", 0, 31, -30},
      {"past the limit, the other way", 31, 0, 30},
      {"half a turn", 0, 180, 30},
      {"no move", 123, 123, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(DragDelta(c.previous, c.current, 30), c.expect) << c.name;
}

// ---- the spinner on a stage -------------------------------------------------------

// The z angle turned between two readings, in (-180, 180].
float Turned(float before, float after) {
  // fmod keeps the sign of its first argument, so the value lies strictly between -360 and 360 and
  // one correction is enough. A reading that goes from 355 to 5 gives -350, which becomes 10.
  float d = std::fmod(after - before, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// A stage: the camera (with the 2D pointer raycaster), the gameplay flag, the
// spinner "RotateableTop" at the centre and its brake below it.
struct Stage {
  // Call it once, before Angle, Step or Flick, as those read the `spinner` it sets. The gameplay
  // flag is still false when it returns and turns true in the first frame, which is why the tests
  // run a frame before they press.
  template <typename Spinner>
  Spinner& Build() {
    Scene& scene = h.engine().CreateScene("FidgetSpinner");
    engine::EventSystem::Of(h.engine());
    engine::Engine::BuildScope scope(h.engine());
    physics::testing::MakeCamera(scene).gameObject().AddComponent<engine::Physics2DRaycaster>();
    scene.Create("BallManager").AddComponent<BallManager>();
    GameObject& top = scene.Create("RotateableTop");
    auto& body = top.AddComponent<engine::Rigidbody2D>();
    // Without gravity and with its position frozen the body can only rotate. If the centre moved,
    // the angles that At measures round the origin would no longer be the angles the spinner sees.
    body.SetGravityScale(0);
    body.SetConstraints(engine::RigidbodyConstraints2D::FreezePosition);
    // At's default radius of 1 lies inside this circle; a test that wants to miss the spinner
    // passes a radius above 1.5.
    top.AddComponent<engine::CircleCollider2D>().SetRadius(1.5f);
    auto& spin = top.AddComponent<Spinner>();
    // These two numbers are behind the expected values below: a dragged frame turns at most 15
    // degrees, and at 60 frames a second a coast loses 3/60, or a twentieth, of its turn per
    // frame.
    spin.glPlFltDeltaLimit = 15;
    spin.glPlFltDeltaReduce = 3;
    spinner = &spin;
    brake = &scene.Create("Brake");
    brake->transform().SetPosition({0, -3.5f, 0});
    brake->AddComponent<engine::BoxCollider2D>();
    return spin;
  }
  float Angle() const { return spinner->transform().eulerAngles().z; }
  // A point at `radius` around the centre, `degrees` from +x.
  static Vector2 At(float degrees, float radius = 1) {
    // cos and sin take radians. Tests state finger positions as angles round the spinner, and
    // ScreenOf turns the world point into the screen position that the pointer calls take.
    float r = degrees * 3.14159265f / 180.f;
    return ScreenOf({radius * std::cos(r), radius * std::sin(r), 0});
  }
  // Runs a frame and returns the angle it turned.
  float Step() {
    // Pointer input given before the call is handled within this frame, so the result is the turn
    // that input caused. Turned can't tell a turn of more than 180 from a smaller one the other
    // way; the limit of 15 keeps the stage well below that.
    float before = Angle();
    h.Frame();
    return Turned(before, Angle());
  }
  // Flicks the spinner past its limit and lets go: it coasts.
  void Flick() {
    // Each event needs its own frame: the press frame fixes the starting angle, the move frame
    // turns 15 of the 40 degrees, and the release frame is already the first of the coast. The
    // turn left for the next frame is therefore 14.25. A SpinObject coasts here only with
    // _forceSpin set.
    h.PointerDown(At(0));
    h.Frame();
    h.PointerMove(At(40));
    h.Frame();
    h.PointerUp(At(40));
    h.Frame();
  }
  engine::testing::Harness h;
  // Both pointers are null until Build and refer to objects in the scene it creates in `h`; they
  // own nothing.
  SpinnerBase* spinner = nullptr;
  GameObject* brake = nullptr;
};

// The moves stay under the limit of 15 so that the turn equals the finger's move exactly. The last
// one goes from 5 to -5, which reads as 355, and must still turn by 10 and not by 350.
TEST(Spinner, ItFollowsTheFingerAndTheFirstFrameOfAPressTurnsNothing) {
  Stage st;
  SpinObject& s = st.Build<SpinObject>();
  s._forceSpin = false;
  st.h.Frame();
  // The press frame only records where the finger is. The turn is the change between two frames,
  // so there is nothing to turn by until the next one.
  st.h.PointerDown(Stage::At(0));
  EXPECT_EQ(st.Step(), 0);
  EXPECT_TRUE(s._canRotate);
  st.h.PointerMove(Stage::At(10));
  EXPECT_NEAR(st.Step(), 10, 1e-3) << "counter-clockwise with the finger";
  st.h.PointerMove(Stage::At(5));
  EXPECT_NEAR(st.Step(), -5, 1e-3);
  // Across the 0/360 direction it turns the small way.
  st.h.PointerMove(Stage::At(-5));
  EXPECT_NEAR(st.Step(), -10, 1e-3);
  // Released without _forceSpin it stops at once.
  st.h.PointerUp(Stage::At(-5));
  EXPECT_EQ(st.Step(), 0);
  EXPECT_FALSE(s._canRotate);
  EXPECT_EQ(st.Step(), 0);
}

TEST(Spinner, ACutFlickCoastsFromTheCutValueAndDecays) {
  Stage st;
  SpinObject& s = st.Build<SpinObject>();
  s._forceSpin = true;
  st.h.Frame();
  st.h.PointerDown(Stage::At(0));
  st.h.Frame();
  st.h.PointerMove(Stage::At(40));
  EXPECT_NEAR(st.Step(), 15, 1e-3) << "cut to the limit";
  st.h.PointerUp(Stage::At(40));
  // The release frame already coasts, from the cut value.
  const float share = 3.f / 60;
  // The coast turns first and decays afterwards, so the frames turn 15, then 14.25, then about
  // 13.54. After the 30 frames `expect` is about 3.2, the turn held ready for the next frame,
  // which is why the field is compared with it after the loop.
  float expect = 15;
  for (int i = 0; i < 30; ++i) {
    EXPECT_NEAR(st.Step(), expect, 1e-2) << i;
    expect -= expect * share;
  }
  EXPECT_NEAR(s.glPrFltDeltaRotation, -expect, 1e-2) << "the turn about the backward axis";
  // A new press on it ends the coast: its first frame turns nothing.
  st.h.PointerDown(Stage::At(90));
  EXPECT_EQ(st.Step(), 0);
  EXPECT_EQ(s.glPrFltDeltaRotation, 0);
}

// SpinObject drags only while _canRotate is set, and that happens in OnPointerDown, which needs
// the press itself to land on the collider. Sliding onto the spinner later doesn't set it.
TEST(Spinner, APressBegunOffTheSpinnerDragsOnlyTheVariant) {
  struct Case {
    const char* name;
    bool variant;
    bool turns;
  } cases[] = {{"SpinObject needs the press on its collider", false, false},
               {"SpinObject2 drags from a press anywhere", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage st;
    if (c.variant)
      st.Build<SpinObject2>();
    else
      st.Build<SpinObject>()._forceSpin = true;
    st.h.Frame();
    // Off the spinner (radius 2.5), then sliding round onto it.
    st.h.PointerDown(Stage::At(0, 2.5f));
    // This frame uses up the press, so the first move to 10 degrees already counts as a drag from
    // 0.
    st.Step();
    float turned = 0;
    // Six moves of 10 degrees each stay under the limit, so a following spinner turns the full 60.
    // The finger is outside the collider at 10 and 20 and inside from 30 on; the change of radius
    // doesn't affect the angle.
    for (int deg = 10; deg <= 60; deg += 10) {
      st.h.PointerMove(Stage::At(static_cast<float>(deg), deg < 30 ? 2.5f : 1.f));
      turned += st.Step();
    }
    if (c.turns)
      EXPECT_NEAR(turned, 60, 1e-2);
    else
      EXPECT_EQ(turned, 0);
  }
}

TEST(Spinner, TheSpinnerWaitsForTheGameplayFlag) {
  Stage st;
  SpinObject& s = st.Build<SpinObject>();
  BallManager* flag = BallManager::instance();
  ASSERT_NE(flag, nullptr);
  EXPECT_FALSE(flag->_gameplay) << "false until it starts";
  st.h.Frame();
  EXPECT_TRUE(flag->_gameplay);
  // Cleared by hand after the first frame has set it. OnPointerDown doesn't look at this flag, so
  // _canRotate is still set, while the turn is held back.
  flag->_gameplay = false;
  st.h.PointerDown(Stage::At(0));
  st.h.Frame();
  st.h.PointerMove(Stage::At(10));
  EXPECT_EQ(st.Step(), 0);
  EXPECT_TRUE(s._canRotate) << "the press still lands";
}

// The brake clears _rotating, which only bars a drag. Three things are checked in turn: a running
// coast goes on, a drag during the hold does nothing, and a drag after the release works again.
TEST(Spinner, HoldingTheBrakeBlocksNewDragsButNotACoast) {
  Stage st;
  SpinObject& s = st.Build<SpinObject>();
  s._forceSpin = true;
  auto& brake = st.brake->AddComponent<FidgetSpinnerPhysics>();
  brake.so = &s;
  st.h.Frame();
  st.Flick();
  auto& in = st.h.engine().inputInjector();
  // A second finger holds the brake while the coast goes on.
  in.TouchDown(1, ScreenOf({0, -3.5f, 0}));
  // Flick leaves about 14 degrees for this frame and a little less for the next, so the loose
  // bound of 1 is enough to tell a running coast from a stopped one.
  float coasting = st.Step();
  EXPECT_FALSE(s._rotating);
  EXPECT_GT(coasting, 1);
  EXPECT_GT(st.Step(), 1);
  // A finger on the spinner cannot start a drag while the brake is held.
  in.TouchDown(0, Stage::At(0));
  st.Step();
  s.glPrFltDeltaRotation = 0;  // the coast spent; only a drag could turn it now
  in.TouchMove(0, Stage::At(10));
  EXPECT_EQ(st.Step(), 0);
  // Both fingers lift before the same frame; the Step after them delivers the releases, and only
  // then is _rotating true again.
  in.TouchUp(0, Stage::At(10));
  in.TouchUp(1, ScreenOf({0, -3.5f, 0}));
  st.Step();
  EXPECT_TRUE(s._rotating);
  // Released, the brake lets the next drag through.
  in.TouchDown(0, Stage::At(0));
  // The press needs a frame of its own to fix the starting angle, otherwise the move to 10 would
  // become the start and turn nothing.
  st.Step();
  in.TouchMove(0, Stage::At(10));
  EXPECT_NEAR(st.Step(), 10, 1e-3);
}

// The variant drags from a press anywhere, so a press on the brake would itself start a drag if
// the brake didn't block it.
TEST(Spinner, TheVariantsBrakeBlocksItsDragsToo) {
  Stage st;
  SpinObject2& s = st.Build<SpinObject2>();
  st.brake->AddComponent<testSpin2>().so = &s;
  st.h.Frame();
  st.h.PointerDown(ScreenOf({0, -3.5f, 0}));
  st.Step();
  EXPECT_FALSE(s._rotating);
  // Seen from the centre, 0.3 sideways at a depth of 3.5 is a move of about 4.9 degrees, so an
  // unblocked drag would show clearly.
  st.h.PointerMove(ScreenOf({0.3f, -3.5f, 0}));
  EXPECT_EQ(st.Step(), 0);
  st.h.PointerUp(ScreenOf({0.3f, -3.5f, 0}));
  st.Step();
  EXPECT_TRUE(s._rotating);
}

TEST(Spinner, TheButtonCyclesSevenSpritesAndASpriteMissingIsKeptWithAnError) {
  Stage st;
  SpinObject& s = st.Build<SpinObject>();
  auto& sprite = s.gameObject().AddComponent<engine::SpriteRenderer>();
  s.CSpinner = &sprite;
  // The names carry the index, so the list of shown names gives the order directly. The index
  // moves on before the sprite is set: from 0 the first press shows Spinner1, and the seventh
  // wraps round to Spinner0.
  for (int k = 0; k < 7; ++k)
    s.Spinners.push_back(engine::Sprite::Make("Spinner" + std::to_string(k), {}));
  std::vector<std::string> shown;
  for (int k = 0; k < 7; ++k) {
    s.btnSpinner();
    shown.push_back(sprite.spriteName());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Spinner1", "Spinner2", "Spinner3", "Spinner4",
                                             "Spinner5", "Spinner6", "Spinner0"}));
  // With fewer sprites the cycle stays seven long; a missing one keeps the last.
  s.Spinners.resize(3);
  // The capture starts after the full cycle, with `i` back at 0. The three presses go to 1, 2 and
  // 3; only 3 is past the shortened list, which gives the single error. The index still moves on
  // to 3, so the cycle isn't stuck at the gap.
  engine::LogCapture log;
  s.btnSpinner();
  s.btnSpinner();
  EXPECT_EQ(sprite.spriteName(), "Spinner2");
  s.btnSpinner();
  EXPECT_EQ(sprite.spriteName(), "Spinner2");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(s.i, 3);
}

TEST(SpinLogicDrag, ItTurnsWithThePointersMotionWhileAPressOnItIsHeld) {
  Stage st;
  st.Build<SpinObject2>();
  // The brake object is borrowed because it already has a collider to press on; no brake component
  // is added to it here.
  auto& logic = st.brake->AddComponent<SpinLogic>();
  st.h.Frame();
  st.h.PointerDown(ScreenOf({0, -3.5f, 0}));
  st.h.Frame();
  engine::Quaternion before = logic.transform().rotation();
  st.h.PointerMove(ScreenOf({0, -3.5f, 0}) + Vector2{100, 0});
  st.h.Frame();
  float moved = engine::Input::GetAxis("Mouse X");
  // Without any motion on the axis the expected angle would be 0 and the next check would prove
  // nothing.
  ASSERT_NE(moved, 0);
  // Angle gives degrees without a sign, hence the fabs; the direction isn't checked. The expected
  // turn is the axis value times rotSpeed times pi/180, so an axis value of 1 turns by about 0.35
  // degrees.
  EXPECT_NEAR(engine::Quaternion::Angle(before, logic.transform().rotation()),
              std::fabs(moved) * 20 * 3.14159265f / 180, 1e-2);
  st.h.PointerUp(ScreenOf({0, -3.5f, 0}));
  st.h.Frame();
  before = logic.transform().rotation();
  // A large move after the release, so that a hold that was still active would be easy to see.
  st.h.PointerMove(ScreenOf({0, -3.5f, 0}) + Vector2{-200, 0});
  st.h.Frame();
  EXPECT_NEAR(engine::Quaternion::Angle(before, logic.transform().rotation()), 0, 1e-4);
}

// ---- colour picking -------------------------------------------------------------

TEST(SpinnerColour, ThePickerTakesTheColourOfTheSwatchItMeetsAndTintsTheSpinner) {
  engine::testing::Harness h;
  Scene& scene = h.engine().CreateScene("FidgetSpinner");
  _myColorPicker* picker = nullptr;
  engine::SpriteRenderer* spinner = nullptr;
  GameObject* picker_go = nullptr;
  const engine::Color red{0.9f, 0.1f, 0.1f, 1}, plain{0.5f, 0.5f, 0.5f, 1};
  {
    engine::Engine::BuildScope scope(h.engine());
    // Both objects have a sprite and a collider and differ in name, place and colour. "Label"
    // shows that touching a coloured object isn't enough to pick its colour.
    for (auto [name, x, colour] : {std::tuple{"Color", 2.f, red}, {"Label", -2.f, plain}}) {
      GameObject& swatch = scene.Create(name);
      swatch.transform().SetPosition({x, 0, 0});
      swatch.AddComponent<engine::SpriteRenderer>().color = colour;
      swatch.AddComponent<engine::BoxCollider2D>();
    }
    picker_go = &scene.Create("Picker");
    // It starts 3 units above the line of the swatches and touches neither, so the first check
    // sees the default white.
    picker_go->transform().SetPosition({0, 3, 0});
    auto& body = picker_go->AddComponent<engine::Rigidbody2D>();
    // A kinematic body isn't pulled by gravity, so the picker stays where the test puts it.
    body.SetBodyType(engine::RigidbodyType2D::Kinematic);
    picker_go->AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
    auto& shown = picker_go->AddComponent<engine::SpriteRenderer>();
    picker = &picker_go->AddComponent<_myColorPicker>();
    picker->txtColor = &shown;
    spinner = &scene.Create("SpinnerSprite").AddComponent<engine::SpriteRenderer>();
    scene.Create("Tint").AddComponent<FidgetColorManager>().FS = spinner;
  }
  h.Frames(3);
  EXPECT_EQ(spinner->color, engine::Color::White());
  // Over an object that is not a swatch: nothing picked.
  picker_go->transform().SetPosition({-2, 0, 0});
  h.Frames(3);
  EXPECT_EQ(picker->TheColorPicked, engine::Color::White());
  picker_go->transform().SetPosition({2, 0, 0});
  // Several frames, because the contact has to be reported first and FidgetColorManager copies the
  // picked colour in its own Update.
  h.Frames(3);
  EXPECT_EQ(picker->TheColorPicked, red);
  EXPECT_EQ(picker->txtColor->color, red);
  EXPECT_EQ(spinner->color, red);
}

// ---- skins and the gameplay ad --------------------------------------------------

void BuildSkins(Scene& scene) {
  // The three lists run in parallel, one entry per skin. Only skin 0 and its mark start active, so
  // a change of skin has to switch one pair off and another on.
  auto& m = scene.Create("SpinnerManager").AddComponent<SpinnerManager>();
  for (int k = 0; k < 3; ++k) {
    GameObject& skin = scene.Create("Skin" + std::to_string(k));
    skin.SetActive(k == 0);
    m.SpinnerToChange.push_back(&skin);
    m.AdIcons.push_back(&scene.Create("AdIcon" + std::to_string(k)));
    GameObject& mark = scene.Create("Selected" + std::to_string(k));
    mark.SetActive(k == 0);
    m.SelectedSpinner.push_back(&mark);
  }
  physics::testing::AddAdPopUp(scene, m.countdown, 10);
}

TEST(SpinnerSkins, SkinsAreChosenAndLockedOnesUnlockedByARewardedAd) {
  physics::testing::RoomHarness h("FidgetSpinner", BuildSkins);
  h.Open();
  // Drops the events logged while opening, so that the exact list compared below holds only the
  // skin choices.
  h.shell().analytics().Clear();
  SpinnerManager& m = *SpinnerManager::Instance();
  EXPECT_FALSE(m.AdIcons[0]->activeSelf());
  EXPECT_TRUE(m.AdIcons[1]->activeSelf());
  // Skin 0 needs no ad, as its hidden icon shows. Choosing it again is logged again, so two calls
  // give two events.
  m.SetSpinner(0);
  m.SetSpinner(0);
  EXPECT_EQ(h.shell().DesignEvents(), (std::vector<std::string>{"Spinner0", "Spinner0"}));

  m.SetSpinner(2);
  EXPECT_EQ(h.shell().ads().ShownAdUnit(), h.shell().ids().rewardedHfId);
  // UnlockSpinner takes no argument, so SpinnerId is what carries the chosen skin across the ad to
  // the reward.
  EXPECT_EQ(SpinnerManager::SpinnerId, 2);
  EXPECT_TRUE(m.SpinnerToChange[0]->activeSelf()) << "nothing changes before the reward";
  // The reward is earned before the ad closes. Only then do the unlock, the switch from skin 0 to
  // 2 and the "Spinner2" event follow.
  h.shell().ads().EarnReward();
  h.shell().ads().CloseAd();
  h.Frames(2);
  EXPECT_TRUE(shell::DataController::GetUnlockSpinner(2));
  EXPECT_FALSE(m.SpinnerToChange[0]->activeSelf());
  EXPECT_FALSE(m.SelectedSpinner[0]->activeSelf());
  EXPECT_TRUE(m.SpinnerToChange[2]->activeSelf());
  EXPECT_TRUE(m.SelectedSpinner[2]->activeSelf());
  EXPECT_FALSE(m.AdIcons[2]->activeSelf());
  EXPECT_EQ(h.shell().DesignEvents().back(), "Spinner2");
}

TEST(SpinnerSkins, TheTimedAdRunsAllTheTime) {
  physics::testing::RoomHarness h("FidgetSpinner", BuildSkins);
  h.Open();
  SpinnerManager& m = *SpinnerManager::Instance();
  // The checks fall at 3.9, 4.1, 9.8 and 10.1 seconds: the pop-up appears around 4 s, and around
  // 10 s the ad is shown and the pop-up closes.
  h.Advance(3.9);
  EXPECT_FALSE(m.countdown.commercialAdPopUp->activeSelf());
  h.Advance(0.2);
  EXPECT_TRUE(m.countdown.commercialAdPopUp->activeSelf());
  h.Advance(5.7);
  EXPECT_EQ(h.TakeShownInterstitial(), "");
  h.Advance(0.3);
  EXPECT_EQ(h.TakeShownInterstitial(), "FidgetSpinner_GamePlay");
  EXPECT_FALSE(m.countdown.commercialAdPopUp->activeSelf());
}

// ---- the rotor and the end sequence ---------------------------------------------

TEST(SpinnerRotor, ItWaitsForTheSpinnerToStopThenPullsOutFliesAndRunsTheEndSequence) {
  engine::testing::Harness h;
  Scene& scene = h.engine().CreateScene("FidgetSpinner");
  Rotor* rotor = nullptr;
  SpinObject* spin = nullptr;
  SoundManager* sound = nullptr;
  MynewGameManager* end = nullptr;
  engine::Animator* animator = nullptr;
  // Makes a clip with as many samples as the audio rate, which is one second of sound at a
  // constant level.
  auto clip = [](const char* name) {
    return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                     std::vector<float>(engine::kAudioRate, 0.1f));
  };
  {
    engine::Engine::BuildScope scope(h.engine());
    scene.Create("BallManager").AddComponent<BallManager>();
    spin = &scene.Create("RotateableTop").AddComponent<SpinObject>();
    GameObject& sounds = scene.Create("SoundManager");
    sound = &sounds.AddComponent<SoundManager>();
    for (auto* slot : {&sound->efxSource, &sound->musicSource}) {
      auto& src = scene.Create("Source", &sounds.transform()).AddComponent<engine::AudioSource>();
      src.SetPlayOnAwake(false);
      *slot = &src;
    }
    sound->musicSource->SetClip(clip("music"));
    // The clip lasts only one second, so without looping the music would end by itself and the
    // later wait for it to stop would say nothing about the rotor.
    sound->musicSource->SetLoop(true);
    sound->musicSource->Play();
    GameObject& canvas = scene.CreateUI("Canvas");
    canvas.AddComponent<engine::Canvas>();
    end = &scene.Create("EndSequence").AddComponent<MynewGameManager>();
    auto& fade = scene.CreateUI("Fade", &canvas.transform()).AddComponent<engine::Image>();
    fade.color = {0, 0, 0, 0};
    end->imgFade = &fade;
    // The screens start inactive, so that an active one later shows that the sequence reached its
    // step.
    for (auto* slot : {&end->imgBackground, &end->imgTheEnd, &end->goGameOverScreen}) {
      GameObject& go = scene.Create("Screen");
      go.SetActive(false);
      *slot = &go;
    }
    end->acEndSong = clip("EndSong");
    GameObject& heli = scene.Create("Helicopter");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool("FlyingAway");
    controller->AddLayer("Base").AddState("Idle");
    animator = &heli.AddComponent<engine::Animator>(controller);
    // The animator sits on the parent and the test never sets rotor->animator, so the rotor has to
    // find it by itself.
    GameObject& rotor_go = scene.Create("Rotor", &heli.transform());
    rotor = &rotor_go.AddComponent<Rotor>();
    // The two waits differ in length, so mixing them up would shift the time at which the music
    // stops.
    rotor->glPlIntSecsBeforePulling = 1;
    rotor->glPlIntSecsAfterPulling = 2;
    rotor->glPlFloatRotationSpeed = 5;
    rotor->glPlTfsBlades = &scene.Create("Blades", &rotor_go.transform()).transform();
    rotor->glPlSpinObject = spin;
    rotor->glPlACHelicopter = clip("Helicopter");
  }
  h.Advance(2);
  EXPECT_EQ(rotor->glPlCurrentState, Rotor::states::Waiting) << "nothing clears the flag itself";
  spin->glPlBoolCanRotate = false;
  h.Frames(2);
  EXPECT_EQ(rotor->glPlCurrentState, Rotor::states::PullingOut);
  const double start = engine::Time::time();
  auto since = [&] { return engine::Time::time() - start; };
  // The wait before pulling, then the music stops.
  ASSERT_TRUE(h.RunUntil([&] { return !sound->musicSource->isPlaying(); }, 3));
  EXPECT_NEAR(since(), 1, 0.05);
  EXPECT_NEAR(rotor->transform().position().y, 0, 0.02f);  // at most its first step
  // Two units up at one unit per second, then the wait after pulling.
  h.Advance(1.0);
  EXPECT_NEAR(rotor->transform().position().y, 1, 0.05f);
  ASSERT_TRUE(h.RunUntil([&] { return rotor->glPlCurrentState == Rotor::states::PulledOut; }, 5));
  // One second of waiting, two seconds to rise two units and two seconds of waiting again, so
  // about 5 s in total.
  EXPECT_NEAR(since(), 1 + 2 + 2, 0.1);
  EXPECT_NEAR(rotor->transform().position().y, 2, 1e-4);
  EXPECT_EQ(sound->efxSource->lastClipName(), "Helicopter");
  EXPECT_TRUE(animator->GetBool("FlyingAway"));
  // The blades turn a fixed angle per frame from then on.
  engine::Quaternion blades = rotor->glPlTfsBlades->localRotation();
  h.Frame();
  EXPECT_NEAR(engine::Quaternion::Angle(blades, rotor->glPlTfsBlades->localRotation()), 5, 1e-2);

  // The end sequence from the pull-out's end: 3 s, a fade in over 255 frames;
  // at 8 s the background, the fade out and the end song; at 28 s "the end";
  // at 33 s the last screen.
  const double t0 = engine::Time::time() - 1.0 / 60;
  // Advances to a time counted from the pull-out's end, so rounding to whole frames doesn't add up
  // over the steps. `t0` lies one frame back because the blade check ran one more frame after the
  // pull-out had ended.
  auto until = [&](double s) { h.Advance(t0 + s - engine::Time::time()); };
  until(2.95);
  EXPECT_EQ(end->imgFade->color.a, 0);
  until(3.1);
  EXPECT_GT(end->imgFade->color.a, 0);
  until(7.5);
  // At 60 frames a second the 255 steps take 4.25 s, so the fade is over at about 7.25 s. It ends
  // at 255 * 0.005 = 1.275: the stored alpha goes past 1 and isn't clamped.
  EXPECT_NEAR(end->imgFade->color.a, 255 * 0.005f, 1e-3);
  EXPECT_FALSE(end->imgBackground->activeSelf());
  EXPECT_EQ(sound->musicSource->clip()->name(), "music");
  until(8.1);
  EXPECT_TRUE(end->imgBackground->activeSelf());
  // The fade out has run for about a tenth of a second, so the alpha has only just begun to fall
  // from 1.275.
  EXPECT_LT(end->imgFade->color.a, 255 * 0.005f);
  EXPECT_EQ(sound->musicSource->clip()->name(), "EndSong");
  EXPECT_TRUE(sound->musicSource->isPlaying());
  until(27.9);
  EXPECT_FALSE(end->imgTheEnd->activeSelf());
  // The fade out takes as many equal steps as the fade in, so it comes back to about 0 long before
  // this point.
  EXPECT_NEAR(end->imgFade->color.a, 0, 1e-3);
  until(28.1);
  EXPECT_TRUE(end->imgTheEnd->activeSelf());
  until(32.9);
  EXPECT_FALSE(end->goGameOverScreen->activeSelf());
  until(33.1);
  EXPECT_TRUE(end->goGameOverScreen->activeSelf());
}

// The instances are static and outlive a single test, so an object from an earlier test's engine
// must not count as the first one here.
TEST(SpinnerRotor, OnlyTheFirstSoundManagerAndEndSequenceAreKept) {
  engine::testing::Harness h;
  Scene& scene = h.engine().CreateScene("FidgetSpinner");
  {
    engine::Engine::BuildScope scope(h.engine());
    scene.Create("Sound1").AddComponent<SoundManager>();
    scene.Create("Sound2").AddComponent<SoundManager>();
    scene.Create("End1").AddComponent<MynewGameManager>();
    scene.Create("End2").AddComponent<MynewGameManager>();
  }
  // The checks come after a full frame, by which time the second objects must be gone from the
  // scene and not merely ignored.
  h.Frame();
  EXPECT_EQ(SoundManager::instance()->name(), "Sound1");
  EXPECT_EQ(MynewGameManager::instance()->name(), "End1");
  EXPECT_EQ(GameObject::Find("Sound2"), nullptr);
  EXPECT_EQ(GameObject::Find("End2"), nullptr);
}

}  // namespace
}  // namespace toys::spinner
