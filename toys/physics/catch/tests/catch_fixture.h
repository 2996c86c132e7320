#pragma once
// Fixtures for the catch games' tests: small scenes of both games built in
// code (the frame's buttons and texts, the bucket catch's buckets, points and
// ball, the fruit catch's bucket, floor and items), the title menus, and a
// harness with the hub, the transition and the overlay as stand-ins.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/hub/scene_flow.h"
#include "shell/hub/scene_loaders.h"
#include "shell/testing/shell_harness.h"
#include "toys/physics/catch/bucket_catch.h"
#include "toys/physics/catch/fruit_catch.h"

namespace catchgames::testing {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// The default recipe is enough because tests tell sprites apart by name, as the sound button's
// icons are.
inline engine::SpritePtr Sprite(const std::string& name) {
  return engine::Sprite::Make(name, engine::SpriteRecipe{});
}

// One default sound part makes a clip that can be played; tests compare only its name with the
// last clip of an AudioSource.
inline engine::AudioClipPtr Clip(const std::string& name) {
  return engine::AudioClip::Synthesize({name, {engine::SoundPart{}}});
}

// Half the view's height is 5 units, so on the 1080 x 1920 screen half its width is 5 * 1080 /
// 1920 = 2.8125 units. The bucket's limits and the pointer tests of the fruit catch depend on
// these numbers.
inline void MakeCamera(Scene& s) {
  GameObject& go = s.Create("Main Camera");
  go.SetTag("MainCamera");
  auto& cam = go.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 5;
  go.transform().SetPosition({0, 0, -10});
}

// A button at screen pixels (x, y) of the 1080 x 1920 test screen, 200 x 120.
inline GameObject& MakeButton(Scene& s, engine::Transform& canvas, const std::string& name,
                              float x, float y, const std::string& label = {}) {
  GameObject& go = s.CreateUI(name, &canvas);
  engine::RectTransform& rt = *go.rectTransform();
  // With anchors and pivot in the lower left corner, the anchored position is that corner in
  // pixels: (40, 1600) covers x 40 to 240 and y 1600 to 1720.
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({200, 120});
  go.AddComponent<engine::Image>();
  go.AddComponent<engine::Button>();
  // The label is a child that fills the button, so it is found with GetComponentInChildren on the
  // button. Without a label no text object exists at all.
  if (!label.empty()) {
    GameObject& text = s.CreateUI(name + "Label", &go.transform());
    text.rectTransform()->Stretch();
    text.AddComponent<engine::Text>().text = label;
  }
  return go;
}

inline engine::Text& MakeText(Scene& s, engine::Transform& canvas, const std::string& name) {
  GameObject& go = s.CreateUI(name, &canvas);
  return go.AddComponent<engine::Text>();
}

// The sound button, the panels and texts every catch scene has.
inline engine::Transform& MakeFrame(Scene& s, CatchScene& scene) {
  GameObject& canvas = s.CreateUI("Canvas");
  canvas.AddComponent<engine::Canvas>();
  GameObject& sound = MakeButton(s, canvas.transform(), "SoundButton", 40, 1600, "Sound On");
  scene.SoundButton = &sound;
  scene.On = Sprite("SoundOnIcon");
  scene.Off = Sprite("SoundOffIcon");
  // The listener keeps a reference to the scene component, not a copy. That component must live as
  // long as the button, which holds here because both belong to the same scene.
  sound.GetComponent<engine::Button>()->onClick.AddListener([&scene] { scene.AudioControler(); });
  // A scene that is not a CatchGame, such as a title menu, gets only the canvas and the sound
  // button. For a game, the final score sits under the hidden panel and appears with it, while the
  // running score hangs on the canvas and shows from the start.
  if (auto* game = dynamic_cast<CatchGame*>(&scene)) {
    GameObject& over = s.CreateUI("GameOverPanel", &canvas.transform());
    over.SetActive(false);
    game->GameOver = &over;
    game->Score = &MakeText(s, over.transform(), "FinalScore");
    game->ScoreInGame = &MakeText(s, canvas.transform(), "Score");
    game->tutorialHand = &s.CreateUI("TutorialHand", &canvas.transform());
  }
  return canvas.transform();
}

// Stand-ins for the shell's scenes and the two games at their places. The
// games' game-over counters last the run: a test starts them afresh.
inline shell::testing::ShellHarnessOptions Options(std::vector<engine::SceneEntry> games) {
  GamePlayBasket::adcountBasket = 0;
  GamePlayFruit::adcountFruit = 0;
  shell::testing::ShellHarnessOptions o;
  // Slot i of this list is build index i + 2, hence the subtractions below. The loop pads until
  // the overlay's own slot exists: were its index 9, the list would grow to 8 entries and the
  // overlay would take slot 7. The transition's index must not be above the overlay's, or its slot
  // would lie outside the list.
  while (o.scenes.size() + 2 < static_cast<size_t>(shell::kGameBarOverlayIndex + 1))
    o.scenes.push_back({"", {}});
  o.scenes[shell::kHomeTransitionIndex - 2] = {shell::kHomeTransitionName, [](Scene& s) {
    s.Create("Transition").AddComponent<shell::LoadingBanner>();
  }};
  o.scenes[shell::kGameBarOverlayIndex - 2] = {shell::kGameBarOverlayName, {}};
  // The games go after the overlay so that they cannot shift the two fixed indices; tests load
  // them by name.
  for (auto& g : games) o.scenes.push_back(std::move(g));
  return o;
}

// ---- The bucket catch ---------------------------------------------------------------

inline const char* kColours = "RGBY";

// The name picks the component type, so it must be one of the three Basket names: with another one
// states stays null and the assignment to current_pos fails. The position is passed twice, as a
// state and as a point, and the two have to agree.
inline GameObject& Bucket(Scene& s, const std::string& name, Positions at, Vector3 where) {
  GameObject& go = s.Create(name);
  go.transform().SetPosition(where);
  go.AddComponent<engine::SpriteRenderer>();
  go.AddComponent<engine::BoxCollider2D>().SetSize({1.2f, 1});
  BucketStates* states = nullptr;
  if (name == "Basket_One") states = &go.AddComponent<BucketOne_States>();
  if (name == "Basket_Two") states = &go.AddComponent<BucketTwo_States>();
  if (name == "Basket_Three") states = &go.AddComponent<BucketThree_States>();
  states->current_pos = at;
  s.Create(name + "Cap", &go.transform()).AddComponent<engine::SpriteRenderer>();
  return go;
}

// The function runs for each ball made from the template, so balls share no components. The body
// is kinematic, so gravity does not pull it and the move component's speed sets its pace; the
// trigger circle reports contacts without pushing the buckets.
inline engine::Prefab BallTemplate() {
  return {"Ball", [](Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& ball = s.Create("Ball", parent);
            ball.AddComponent<engine::SpriteRenderer>().SetSprite(Sprite("ball_R"));
            auto& body = ball.AddComponent<engine::Rigidbody2D>();
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            auto& circle = ball.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(0.3f);
            circle.SetIsTrigger(true);
            ball.AddComponent<move>().speed = 2.5f;
            ball.AddComponent<ball_Controller>().clip = Clip("catch");
            ball.AddComponent<engine::AudioSource>();
            return ball;
          }};
}

inline void BuildBucketCatch(Scene& s) {
  MakeCamera(s);
  auto& colours = s.Create("ColorManager").AddComponent<ColorManager>();
  // The three lists grow together, one letter of kColours at a time, so an index means the same
  // colour in all of them: index 1 is ball_G, bucket_G and cap_G.
  for (const char* c = kColours; *c; ++c) {
    colours.Ballcolors.push_back(Sprite(std::string("ball_") + *c));
    colours.Bucketcolors.push_back(Sprite(std::string("bucket_") + *c));
    colours.BucketCaps.push_back(Sprite(std::string("cap_") + *c));
  }
  auto& points = s.Create("Positions").AddComponent<StateRefrences>();
  // These points serve twice, as the targets in StateRefrences and as the buckets' starting
  // places, so the buckets begin exactly where their states say.
  const Vector3 at[] = {{-2, -3, 0}, {0, -3, 0}, {2, -3, 0}};
  engine::Ref<engine::Transform>* slots[] = {&points.state1, &points.state2, &points.state3};
  for (int i = 0; i < 3; ++i) {
    GameObject& p = s.Create("State" + std::to_string(i + 1));
    p.transform().SetPosition(at[i]);
    *slots[i] = &p.transform();
  }
  colours.Basket_One = &Bucket(s, "Basket_One", Positions::state_1, at[0]);
  colours.Basket_Two = &Bucket(s, "Basket_Two", Positions::state_2, at[1]);
  colours.Basket_Three = &Bucket(s, "Basket_Three", Positions::state_3, at[2]);
  s.Create(move::kTargetName).transform().SetPosition({0, -3.2f, 0});
  // This bar spans y -2.0 to -1.8, above the buckets' upper edge at -2.5, so a ball coming down
  // crosses it before it reaches a bucket.
  GameObject& respawn = s.Create(ball_Controller::kRespawnName);
  respawn.transform().SetPosition({0, -1.9f, 0});
  respawn.AddComponent<engine::BoxCollider2D>().SetSize({8, 0.2f});
  GameObject& sink = s.Create("Sink");
  sink.SetTag(ball_Controller::kPlayerTag);
  // The sink's upper edge is at -4.5, a full unit below the buckets' lower edge at -3.5.
  sink.transform().SetPosition({0, -4.6f, 0});
  sink.AddComponent<engine::BoxCollider2D>().SetSize({8, 0.2f});

  auto& game = s.Create("GamePlay").AddComponent<GamePlayBasket>();
  game.ball_Prefab = BallTemplate();
  engine::Transform& canvas = MakeFrame(s, game);
  GameObject& rotate = MakeButton(s, canvas, "RotateButton", 440, 200);
  auto& lock = rotate.AddComponent<Delay>();
  auto* button = rotate.GetComponent<engine::Button>();
  // One press turns all three buckets, which keeps their positions distinct. The pointer is
  // captured by value because the loop variable is gone when the button is pressed.
  for (auto* bucket : {colours.Basket_One.get(), colours.Basket_Two.get(), colours.Basket_Three.get()}) {
    auto* states = bucket->GetComponent<BucketStates>();
    button->onClick.AddListener([states] { states->SwitchState_ClockWise(); });
  }
  // Added last, so the buckets have had their turn before the delay starts. The capture refers to
  // the component itself, not to a local of this function, and stays valid after it returns.
  button->onClick.AddListener([&lock] { lock.delay(); });
}

// ---- The fruit catch ----------------------------------------------------------------

inline engine::Prefab Item(const std::string& name, const std::string& tag) {
  // Name and tag are copied into the function because it runs later, at spawn time. The collider
  // is solid; the triggers are on the bucket and the floor.
  return {name, [name, tag](Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& item = s.Create(name, parent);
            item.SetTag(tag);
            item.AddComponent<engine::SpriteRenderer>();
            item.AddComponent<engine::Rigidbody2D>();
            item.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
            return item;
          }};
}

inline void BuildFruitCatch(Scene& s) {
  MakeCamera(s);
  auto& game = s.Create("GamePlay").AddComponent<GamePlayFruit>();
  // The order matters to tests that drop items by index: 0 is a fruit, 4 the bad item and 5 the
  // heart.
  game.ball_Prefab = {Item("Apple", kFruitTag),  Item("Pear", kFruitTag),
                      Item("Plum", kFruitTag),   Item("Lemon", kFruitTag),
                      Item("Bomb", "Untagged"), Item("Heart", kHeartTag)};
  // This is only the wait before the first item. Once the scene has started, waitTime reads 3, yet
  // the first item still comes after about one second.
  game.waitTime = 1;
  engine::Transform& canvas = MakeFrame(s, game);
  game.PauseButton = &MakeButton(s, canvas, "PauseButton", 860, 1700);
  GameObject& popUp = s.CreateUI("AdPopUp", &canvas);
  popUp.SetActive(false);
  game.countdown.commercialAdPopUp = &popUp;
  game.countdown.delayPopUpDisplay = 20;
  game.countdown.resetTime = 20;

  GameObject& bucket = s.Create("Bucket");
  bucket.transform().SetPosition({0, -4, 0});
  // The sprite's width narrows the bucket's range: at 0.64 units wide it can go 2.8125 - 0.32 =
  // 2.4925 units to either side.
  bucket.AddComponent<engine::SpriteRenderer>().SetSprite(Sprite("bucket"));
  bucket.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto& mouth = bucket.AddComponent<engine::BoxCollider2D>();
  // The mouth spans y -4.3 to -3.7, so an item dropped at -3.8 above the bucket touches it at
  // once.
  mouth.SetSize({1.2f, 0.6f});
  mouth.SetIsTrigger(true);
  bucket.AddComponent<BucketController>();
  auto& catches = bucket.AddComponent<Fruit_Controller>();
  catches.Fruit = Clip("fruit");
  catches.Error = Clip("error");
  bucket.AddComponent<DestroyOnContact>();
  bucket.AddComponent<engine::AudioSource>();

  GameObject& floor = s.Create("Floor");
  // The floor's upper edge is at -5.3, just under the view's lower edge at -5, and it is wider
  // than the view, so a missed item leaves the screen before it counts.
  floor.transform().SetPosition({0, -5.5f, 0});
  auto& sensor = floor.AddComponent<engine::BoxCollider2D>();
  sensor.SetSize({12, 0.4f});
  sensor.SetIsTrigger(true);
  auto& lives = floor.AddComponent<LifeController>();
  lives.TotalLifes = 3;
  lives.Error = Clip("miss");
  lives.Lifes = &MakeText(s, canvas, "Lives");
  // Five hearts match the most lives a player can hold. The lives show as the number of hearts
  // that can be pressed, so with two lives only indices 0 and 1 are interactable.
  for (int i = 0; i < 5; ++i)
    lives.HealthSprites.push_back(
        MakeButton(s, canvas, "Heart" + std::to_string(i), 40.f + 80 * i, 1750)
            .GetComponent<engine::Button>());
  floor.AddComponent<engine::AudioSource>();

  // The keeper adds the game bar a moment after the scene starts, which is how the overlay returns
  // when a restart loads this scene alone.
  s.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
}

// ---- The title menus ----------------------------------------------------------------

template <typename M>
void BuildTitle(Scene& s) {
  // M has to be a CatchScene for MakeFrame and needs a HighScoreText, which tests look up as
  // "Best".
  MakeCamera(s);
  auto& menu = s.Create("Title").AddComponent<M>();
  engine::Transform& canvas = MakeFrame(s, menu);
  menu.HighScoreText = &MakeText(s, canvas, "Best");
}

// The games' names come from their own rules, so a scene is registered under the name its game
// uses.
inline std::vector<engine::SceneEntry> AllScenes() {
  return {{GamePlayBasket::kRules.sceneName, BuildBucketCatch},
          {GamePlayFruit::kRules.sceneName, BuildFruitCatch},
          {"BucketTitle", BuildTitle<Manager>},
          {"FruitTitle", BuildTitle<ManagerFruit>}};
}

}  // namespace catchgames::testing
