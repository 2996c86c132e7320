// The fruit catch's scene: the bucket along the bottom, the items that fall
// from the top, the floor that takes what falls past, the lives and the
// frame; and its entry.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "shell/room/room.h"
#include "toys/physics/catch/content/catch_look.h"
#include "toys/physics/catch/fruit_catch.h"

namespace catchgames::content {
namespace {

namespace ui = engine::ui;
namespace p = shell::room::palette;
using engine::Color;
using engine::GameObject;
using engine::SpriteRecipe;
using ui::At;

// The label made with the lives below spells out the same number until LifeController::Start
// writes the real one.
constexpr int kStartLives = 3;
constexpr float kFirstWait = 1.5f;  // seconds before the first item
constexpr float kCountdownSeconds = 60;
// With the 0.8 unit high bucket its lower edge is at -4.3, still above the bottom of the view at
// -5.
constexpr float kBucketY = -3.9f;

// One drawn part of an item: a sprite at an offset, turned.
struct Piece {
  // Also the key under which WorldSprite caches the picture, so pieces that share a name must
  // share a recipe, as the heart's two lobes do.
  std::string sprite;
  SpriteRecipe recipe;
  float x = 0, y = 0, angle = 0;
  // Draw order: 5 for bodies and 6 for leaf and fuse on top of them. The bucket uses 8, so items
  // pass behind it.
  int order = 5;
};

SpriteRecipe Round(Color fill, int w, int h) {
  return {.shape = SpriteRecipe::Shape::Circle, .width = w, .height = h, .fill = fill,
          .highlight = true, .image_path = {}};
}

// Wraps a builder, not a finished object: each Instantiate runs the lambda and makes a new item
// with its parts as children. The arguments are captured by copy because the prefab outlives this
// call.
engine::Prefab Item(const std::string& name, const std::string& tag, std::vector<Piece> pieces) {
  return {name, [name, tag, pieces](engine::Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& item = s.Create(name, parent);
            item.SetTag(tag);
            for (const Piece& piece : pieces) {
              GameObject& part = s.Create(piece.sprite, &item.transform());
              part.transform().SetLocalPosition({piece.x, piece.y, 0});
              part.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, piece.angle));
              auto& sprite = part.AddComponent<engine::SpriteRenderer>();
              // Spawns after the first find their sprite in the cache, so no texture is made
              // during play beyond the first of each kind.
              sprite.SetSprite(WorldSprite(piece.sprite, piece.recipe));
              sprite.SetSortingOrder(piece.order);
            }
            // Body, collider and tag all sit on the root object, not on the drawn parts. ItemOf
            // returns the body's object, so the tag check and the removal act on the whole item.
            item.AddComponent<engine::Rigidbody2D>();
            // One radius for all kinds: at 100 pixels a unit, a 62 pixel apple has a radius of
            // 0.31, close to this 0.3.
            item.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
            return item;
          }};
}

Piece Leaf() {
  return {"fruit-leaf",
          {.shape = SpriteRecipe::Shape::Ellipse, .width = 26, .height = 14,
           .fill = {0.22f, 0.62f, 0.26f, 1}, .image_path = {}},
          0.1f, 0.3f, 30, 6};
}

// Entries 0 to 3 are fruit, 4 the bad item, 5 the heart.
std::vector<engine::Prefab> Items() {
  // The order of the list below is part of the rules: GamePlayFruit::kHeartIndex is 5, and its
  // replacement draw takes entries 0 to 3 as fruit. A new item must keep those positions or change
  // those numbers too.
  const Color red{0.88f, 0.18f, 0.20f, 1}, orange{1.0f, 0.58f, 0.12f, 1},
      lemon{1.0f, 0.88f, 0.22f, 1}, plum{0.50f, 0.24f, 0.62f, 1}, pink{0.95f, 0.30f, 0.50f, 1};
  return {
      Item("Apple", kFruitTag, {{"fruit-apple", Round(red, 62, 58)}, Leaf()}),
      Item("Orange", kFruitTag, {{"fruit-orange", Round(orange, 60, 60)}, Leaf()}),
      Item("Lemon", kFruitTag,
           {{"fruit-lemon", {.shape = SpriteRecipe::Shape::Ellipse, .width = 70, .height = 52,
                             .fill = lemon, .highlight = true, .image_path = {}}}}),
      Item("Plum", kFruitTag, {{"fruit-plum", Round(plum, 54, 60)}, Leaf()}),
      Item("Bomb", "Untagged",
           {{"item-bomb", Round({0.16f, 0.18f, 0.24f, 1}, 62, 62)},
            {"item-bomb-fuse",
             {.shape = SpriteRecipe::Shape::Star, .width = 28, .height = 28, .fill = p::kSun,
              .sides = 6, .inner_ratio = 0.45f, .image_path = {}},
             0.18f, 0.3f, 0, 6}}),
      Item("Heart", kHeartTag,
           {{"item-heart-body", {.shape = SpriteRecipe::Shape::Rect, .width = 40, .height = 40,
                                 .fill = pink, .image_path = {}}, 0, -0.06f, 45, 5},
            {"item-heart-lobe", Round(pink, 40, 40), -0.14f, 0.08f, 0, 5},
            {"item-heart-lobe", Round(pink, 40, 40), 0.14f, 0.08f, 0, 5}}),
  };
}

// The order of building matters: the game comes first because MakeFrame writes into its fields,
// then the frame because the touch area, lives and countdown hang under its root, and last the
// windows are raised above all of these.
void BuildFruitCatch(engine::Scene& s) {
  MakeCamera(s, {0.90f, 0.97f, 0.92f, 1});

  auto& game = s.Create("GamePlay").AddComponent<GamePlayFruit>();
  game.ball_Prefab = Items();
  // Used for the first item only; StartSpawning replaces it with the start pace once the loop is
  // waiting.
  game.waitTime = kFirstWait;
  engine::Transform& root =
      MakeFrame(s, game,
                {.backTop = {0.80f, 0.93f, 1.0f, 1},
                 .backBottom = {0.86f, 0.96f, 0.80f, 1},
                 .accent = p::kGreen,
                 .hint = "Hold and slide to move the bucket: catch the fruit, not the bombs",
                 .hintHeight = 620});
  // Replaces the bare 0 of the shared frame, at a smaller size as the text is longer. The wording
  // matches scorePrefixInPlay in the game's rules.
  game.ScoreInGame->text = "SCORE : 0";
  game.ScoreInGame->fontSize = 72;
  // Found by the name MakeFrame gave it. If that name changes this becomes null, and the game then
  // skips hiding the button when it ends.
  game.PauseButton = root.Find("PauseButton") ? &root.Find("PauseButton")->gameObject() : nullptr;

  // The bucket follows the pointer while it is down anywhere behind the buttons.
  GameObject& bucket = s.Create("Bucket");
  bucket.transform().SetPosition({0, kBucketY, 0});
  auto& bucket_sprite = bucket.AddComponent<engine::SpriteRenderer>();
  bucket_sprite.SetSprite(WorldSprite(
      "fruit-bucket", {.shape = SpriteRecipe::Shape::RoundedRect, .width = 140, .height = 80,
                       .fill = p::kBrown, .fill2 = {0.45f, 0.29f, 0.17f, 1},
                       .gradient = SpriteRecipe::Gradient::Vertical,
                       .outline = {0.36f, 0.22f, 0.12f, 1}, .outline_width = 4,
                       .corner_radius = 18, .image_path = {}}));
  bucket_sprite.SetSortingOrder(8);
  // Kinematic, so gravity leaves the bucket at its height and only MovePosition moves it.
  bucket.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto& mouth = bucket.AddComponent<engine::BoxCollider2D>();
  mouth.SetSize({1.3f, 0.6f});
  // As a trigger it reports items without pushing them, so they neither bounce off nor pile up.
  mouth.SetIsTrigger(true);
  auto& mover = bucket.AddComponent<BucketController>();
  auto& catches = bucket.AddComponent<Fruit_Controller>();
  catches.Fruit = Sounds().caught;
  catches.Error = Sounds().error;
  // Fruit_Controller only judges an item; this component removes it. Without it a caught fruit
  // would fall on to the floor and cost a life as well.
  bucket.AddComponent<DestroyOnContact>();
  bucket.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);

  GameObject& touch = ui::MakeRect(s, &root, "TouchArea", At::Fill());
  // Covers the whole canvas. As first sibling it lies beneath the other controls, which keep their
  // own presses.
  touch.transform().SetAsFirstSibling();
  // Fully transparent, but it gives the rect a graphic for the pointer to hit.
  ui::AddImage(touch, {.color = {1, 1, 1, 0}});
  auto& trigger = touch.AddComponent<engine::EventTrigger>();
  trigger.On(engine::EventTriggerType::PointerDown)
      .Bind(mover, &BucketController::DoMove, "BucketController.DoMove");
  trigger.On(engine::EventTriggerType::PointerUp)
      .Bind(mover, &BucketController::StopMove, "BucketController.StopMove");

  // Halfway down, whatever falls gets a little faster.
  GameObject& boost = s.Create("Boost");
  boost.transform().SetPosition({0, 0.5f, 0});
  auto& zone = boost.AddComponent<engine::BoxCollider2D>();
  zone.SetSize({12, 0.3f});
  zone.SetIsTrigger(true);
  boost.AddComponent<Boost>();

  // The floor, below the screen, takes what falls past the bucket.
  GameObject& floor = s.Create("Floor");
  floor.transform().SetPosition({0, -5.6f, 0});
  auto& sensor = floor.AddComponent<engine::BoxCollider2D>();
  // Its top edge is at -5.4, below the view's bottom at -5, and its 14 units reach far past the
  // spawn range of 2.48 to each side.
  sensor.SetSize({14, 0.4f});
  sensor.SetIsTrigger(true);
  auto& lives = floor.AddComponent<LifeController>();
  lives.TotalLifes = kStartLives;
  lives.Error = Sounds().error;
  floor.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  lives.Lifes = &ui::MakeText(s, &root, "Lifes", At::TopLeft({40, -330}, {320, 80}),
                              {.text = "LIFE : 3", .size = 44, .bold = true, .color = p::kInk,
                               .alignment = engine::TextAnchor::MiddleLeft});
  // The offset makes heart 0 the leftmost, at -424, and heart 4 the rightmost, at -40.
  // LifeController::Show lights the first TotalLifes of them, so lives run out from the right.
  for (int i = 0; i < LifeController::kMaxLives; ++i) {
    // Taken from the ui namespace directly, without the click sound, since these buttons are only
    // indicators with an invisible face that ignores the pointer.
    engine::Button& heart = ui::MakeButton(
        s, &root, "Heart" + std::to_string(i), At::TopRight({-40.f - 96 * (4 - i), -320}, {90, 90}),
        {.face = {.color = {1, 1, 1, 0}, .raycast = false},
         .label = shell::room::LabelLook("\xE2\x99\xA5", 80, {0.95f, 0.30f, 0.50f, 1})});
    // A lost life's heart greys out.
    if (engine::Text* glyph = ui::ButtonLabel(heart)) heart.SetTargetGraphic(glyph);
    heart.colors.disabledColor = {0.45f, 0.45f, 0.50f, 0.35f};
    lives.HealthSprites.push_back(&heart);
  }

  shell::room::MakeAdCountdownPopUp(s, &root, game.countdown,
                                    engine::ui::At::Top({0, -330}, {520, 120}));
  // The delay and the reset value are both set, so the first countdown and the ones after a reset
  // start from the same 60 seconds.
  game.countdown.delayPopUpDisplay = kCountdownSeconds;
  game.countdown.resetTime = kCountdownSeconds;

  // The touch area, lives and countdown joined the canvas after the windows were made and would
  // draw over them. Moving both to the end puts them in front again, game over topmost.
  for (const char* panel : {"PausePanel", "GameOverPanel"})
    if (engine::Transform* t = root.Find(panel)) t->SetAsLastSibling();
  // A restart loads this scene alone: the keeper adds the game bar back.
  s.Create("OverlayKeeper").AddComponent<shell::LoadsceneAdditive>();
}

// The name equals sceneName in GamePlayFruit::kRules; change the two together.
const shell::room::Registration kFruitCatchEntry{
    {.name = "GamePlayFruit", .recipe = BuildFruitCatch, .label = "Fruit Catch"}};

}  // namespace
}  // namespace catchgames::content
