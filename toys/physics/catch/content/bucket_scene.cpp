// The bucket catch's scene: three buckets on three points under the flying
// balls, the rotate button, the respawn line and the frame; and its entry.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "shell/room/room.h"
#include "toys/physics/catch/bucket_catch.h"
#include "toys/physics/catch/content/catch_look.h"

namespace catchgames::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::SpriteRecipe;
using engine::Vector3;
using ui::At;

// The ball colours, each named by one character (the last of its sprites'
// names). They differ in lightness as well as hue.
struct Colour {
  char name;
  Color fill;
};
constexpr Colour kColours[] = {{'R', {0.90f, 0.22f, 0.24f, 1}},
                               {'Y', {1.0f, 0.80f, 0.10f, 1}},
                               {'B', {0.20f, 0.38f, 0.90f, 1}},
                               {'G', {0.28f, 0.78f, 0.36f, 1}}};

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The three positions; the middle one is where balls are caught.
constexpr float kBucketY = -2.6f;
constexpr float kPointX[] = {-1.6f, 0, 1.6f};
constexpr float kBallSpeed = 2.5f;  // units per second before the ladder takes over

engine::SpritePtr BallSprite(const Colour& c) {
  return WorldSprite(std::string("ball_") + c.name,
                     {.shape = SpriteRecipe::Shape::Circle, .width = 60, .height = 60,
                      .fill = c.fill, .highlight = true, .image_path = {}});
}
engine::SpritePtr BucketSprite(const Colour& c) {
  return WorldSprite(std::string("bucket_") + c.name,
                     {.shape = SpriteRecipe::Shape::RoundedRect, .width = 100, .height = 90,
                      .fill = c.fill, .fill2 = Darker(c.fill, 0.7f),
                      .gradient = SpriteRecipe::Gradient::Vertical,
                      .outline = Darker(c.fill, 0.55f), .outline_width = 4,
                      .corner_radius = 16, .image_path = {}});
}
engine::SpritePtr CapSprite(const Colour& c) {
  return WorldSprite(std::string("cap_") + c.name,
                     {.shape = SpriteRecipe::Shape::Ellipse, .width = 112, .height = 30,
                      .fill = Darker(c.fill, 0.6f), .outline = Darker(c.fill, 0.4f),
                      .outline_width = 3, .image_path = {}});
}

engine::Prefab BallTemplate() {
  return {"Ball", [](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& ball = s.Create("Ball", parent);
            auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite(BallSprite(kColours[0]));
            sprite.SetSortingOrder(5);
            // Kinematic, so the world's overlap pass reports its trigger
            // meeting the static buckets and lines.
            ball.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
            auto& circle = ball.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(0.28f);
            circle.SetIsTrigger(true);
            ball.AddComponent<move>().speed = kBallSpeed;
            ball.AddComponent<ball_Controller>().clip = Sounds().caught;
            ball.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
            return ball;
          }};
}

GameObject& MakeBucket(engine::Scene& s, const std::string& name, int point) {
  GameObject& go = s.Create(name);
  go.transform().SetPosition({kPointX[point], kBucketY, 0});
  go.AddComponent<engine::SpriteRenderer>().SetSprite(BucketSprite(kColours[point]));
  go.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 0.9f});
  BucketStates* states = nullptr;
  if (point == 0) states = &go.AddComponent<BucketOne_States>();
  if (point == 1) states = &go.AddComponent<BucketTwo_States>();
  if (point == 2) states = &go.AddComponent<BucketThree_States>();
  states->current_pos = static_cast<Positions>(point);
  // The cap is the bucket's first child.
  GameObject& cap = s.Create(name + "Cap", &go.transform());
  cap.transform().SetLocalPosition({0, 0.45f, 0});
  auto& cap_sprite = cap.AddComponent<engine::SpriteRenderer>();
  cap_sprite.SetSprite(CapSprite(kColours[point]));
  cap_sprite.SetSortingOrder(6);
  return go;
}

// A line the balls meet: not drawn.
GameObject& MakeLine(engine::Scene& s, const std::string& name, float y) {
  GameObject& go = s.Create(name);
  go.transform().SetPosition({0, y, 0});
  go.AddComponent<engine::BoxCollider2D>().SetSize({12, 0.2f});
  return go;
}

void BuildBucketCatch(engine::Scene& s) {
  MakeCamera(s, {0.93f, 0.95f, 1.0f, 1});

  auto& colours = s.Create("ColorManager").AddComponent<ColorManager>();
  for (const Colour& c : kColours) {
    colours.Ballcolors.push_back(BallSprite(c));
    colours.Bucketcolors.push_back(BucketSprite(c));
    colours.BucketCaps.push_back(CapSprite(c));
  }
  auto& points = s.Create("Positions").AddComponent<StateRefrences>();
  engine::Ref<engine::Transform>* slots[] = {&points.state1, &points.state2, &points.state3};
  for (int i = 0; i < 3; ++i) {
    GameObject& point = s.Create("State" + std::to_string(i + 1), &points.transform());
    point.transform().SetPosition({kPointX[i], kBucketY, 0});
    *slots[i] = &point.transform();
  }
  colours.Basket_One = &MakeBucket(s, "Basket_One", 0);
  colours.Basket_Two = &MakeBucket(s, "Basket_Two", 1);
  colours.Basket_Three = &MakeBucket(s, "Basket_Three", 2);

  // The balls fly into the middle bucket; crossing the respawn line above the
  // buckets asks for the next ball; the player's sink below takes strays.
  s.Create(move::kTargetName).transform().SetPosition({0, kBucketY - 0.1f, 0});
  MakeLine(s, ball_Controller::kRespawnName, -1.2f);
  MakeLine(s, "Player", -4.6f).SetTag(ball_Controller::kPlayerTag);

  auto& game = s.Create("GamePlay").AddComponent<GamePlayBasket>();
  game.ball_Prefab = BallTemplate();
  engine::Transform& root =
      MakeFrame(s, game,
                {.backTop = {0.86f, 0.93f, 1.0f, 1},
                 .backBottom = {0.98f, 0.94f, 0.86f, 1},
                 .accent = p::kPurple,
                 .hint = "Tap \xE2\x86\xBB to turn the bucket of the ball's colour under it",
                 .hintHeight = 980});

  engine::Button& rotate = MakeButton(s, &root, "RotateButton", At::Bottom({0, 70}, {460, 170}),
                                      p::kPurple, "\xE2\x86\xBB Rotate", 64);
  auto& lock = rotate.gameObject().AddComponent<Delay>();
  for (GameObject* bucket :
       {colours.Basket_One.get(), colours.Basket_Two.get(), colours.Basket_Three.get()})
    rotate.onClick.Bind(*bucket->GetComponent<BucketStates>(), &BucketStates::SwitchState_ClockWise,
                        "BucketStates.SwitchState_ClockWise");
  rotate.onClick.Bind(lock, &Delay::delay, "Delay.delay");
  // The scene ends with the frame's windows on top of everything.
  for (const char* panel : {"PausePanel", "GameOverPanel"})
    if (engine::Transform* t = root.Find(panel)) t->SetAsLastSibling();
}

const shell::room::Registration kBucketCatchEntry{
    {.name = "GamePlaybasket", .recipe = BuildBucketCatch, .label = "Basket Catch"}};

}  // namespace
}  // namespace catchgames::content
