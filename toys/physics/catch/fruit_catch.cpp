/*
 * Runs the falling-item game with small components that meet through static instances and trigger
 * contacts. The spawn loop waits, drops an item with the current gravity, and the item then
 * crosses the boost zone and ends either in the bucket or on the floor. The bucket scores, gives
 * or takes a life by the item's tag, while the floor takes a life for fruit only. When the last
 * life goes, LifeController ends the game, and the Gameover flag then stops both the spawning and
 * the countdown. The instances are set in Awake and Start, so their users check them for null.
 */
#include "toys/physics/catch/fruit_catch.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/routine/routine.h"

namespace catchgames {

// The scene has its own OverlayKeeper for the game bar, hence restartAddsOverlay is false.
const CatchRules GamePlayFruit::kRules{
    .sceneName = "GamePlayFruit",
    .restartAddsOverlay = false,
    .tutorialKey = "TutorialFruit",
    .scorePrefixInPlay = "SCORE : ",
    .scorePrefixGameOver = "SCORE : ",
    .gameOverPlacement = "FruitCatchGameOver",
};

namespace {

// The pace steps: at these scores the wait between items and their gravity change.
struct PaceStep {
  // Compared for equality at each spawn, so a step is taken when the score stands exactly on it.
  int score;
  float waitTime;
  float gravity;
};
constexpr PaceStep kPace[] = {{10, 2, 0.1f}, {25, 1.5f, 0.3f}, {50, 1, 0.5f}, {70, 0.5f, 0.5f}};
constexpr float kStartWait = 3;
constexpr float kStartGravity = 0.05f;
// Items start within 2.48 units of the middle and at height 6, one unit above the top of the view.
constexpr float kSpawnHalfWidth = 2.48f;
constexpr float kSpawnHeight = 6;

}  // namespace

engine::GameObject& ItemOf(engine::Collider2D& collider) {
  if (engine::Rigidbody2D* body = collider.attachedRigidbody()) return body->gameObject();
  return collider.gameObject();
}

void GamePlayFruit::Awake() {
  instance_ = this;
  Gameover = false;
  countdown.form = shell::GameplayAdCountdown::Form::Timed;
  countdown.placement = kGameplayPlacement;
}

void GamePlayFruit::Start() { StartGame(); }

void GamePlayFruit::StartSpawning() {
  // The routine's first wait takes the authored wait; the start pace follows.
  StartRoutine(SpawnLoop());
  // Has to follow StartRoutine: the loop has by then read the authored 1.5 seconds for its first
  // wait. Set earlier, the first item would take 3 seconds to come.
  waitTime = kStartWait;
  g = kStartGravity;
}

engine::Routine GamePlayFruit::SpawnLoop() {
  while (!Gameover) {
    co_await engine::Seconds(waitTime);
    // The game may have ended during the wait; without this second check one more item would drop.
    if (Gameover) break;
    Generate_new_ball();
  }
}

void GamePlayFruit::Update() {
  if (!Gameover) countdown.Tick();
}

void GamePlayFruit::OnGameOver() {
  // Hidden so that the pause window can't be opened once the game is over.
  if (PauseButton) PauseButton->SetActive(false);
  Gameover = true;
}

void GamePlayFruit::FruitCaught() {
  AddScore();
  // The score is tested after the point is added, so the hint goes at a score of 3.
  if (ScoreValue > 2) TutorialSeen();
}

void GamePlayFruit::Generate_new_ball() {
  // Between steps nothing matches and the last values stay: at 10 the wait becomes 2 and the
  // gravity 0.1, and at 11 both are kept until 25.
  for (const PaceStep& step : kPace)
    if (ScoreValue == step.score) {
      waitTime = step.waitTime;
      g = step.gravity;
    }
  if (ball_Prefab.empty()) return;
  float x = engine::Random::Range(-kSpawnHalfWidth, kSpawnHalfWidth);
  int index = engine::Random::Range(0, static_cast<int>(ball_Prefab.size()));
  LifeController* lives = LifeController::instance();
  // At five lives a heart would be of no use, so a fruit is drawn in its place. The new draw
  // leaves out the bomb at entry 4.
  if (index == kHeartIndex && lives && lives->TotalLifes >= LifeController::kMaxLives) {
    engine::Log::Info("HANDLED");
    index = engine::Random::Range(0, 4);
  }
  // Keeps the index inside a list shorter than the usual six entries.
  const engine::Prefab& item = ball_Prefab[std::min<size_t>(index, ball_Prefab.size() - 1)];
  if (!item) return;
  engine::GameObject& made =
      engine::Instantiate(item, {x, kSpawnHeight, 0}, engine::Quaternion::Identity());
  if (auto* body = made.GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(g);
}

// ---- Lives --------------------------------------------------------------------------

void LifeController::Start() {
  instance_ = this;
  Show();
}

void LifeController::Show() {
  if (Lifes) Lifes->text = "LIFE : " + std::to_string(TotalLifes);
  // Button i stands for life i + 1: with 3 lives, buttons 0 to 2 are enabled and 3 and 4 take
  // their disabled colour.
  for (size_t i = 0; i < HealthSprites.size(); ++i)
    if (HealthSprites[i]) HealthSprites[i]->SetInteractable(static_cast<int>(i) < TotalLifes);
}

void LifeController::Add() {
  TotalLifes = std::min(TotalLifes + 1, kMaxLives);
  Show();
}

void LifeController::Negate() {
  // Items may still land after the last life is gone; returning here keeps the count at 0 and the
  // game from being ended twice.
  if (TotalLifes <= 0) return;
  TotalLifes -= 1;
  Show();
  if (TotalLifes == 0)
    if (GamePlayFruit* game = GamePlayFruit::Instance()) game->GameOverFunc();
}

void LifeController::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& item = ItemOf(other);
  if (item.CompareTag(kFruitTag)) {
    if (auto* source = GetComponent<engine::AudioSource>(); source && Error)
      source->PlayOneShot(Error);
    Negate();
  }
  // Outside the tag check, so bombs and hearts are cleared away too, at no cost.
  engine::Object::Destroy(&item);
}

// ---- The bucket ---------------------------------------------------------------------

void BucketController::Start() {
  if (!Camera) Camera = engine::Camera::main();
  if (!rigid) rigid = GetComponent<engine::Rigidbody2D>();
  if (!rend) rend = GetComponent<engine::Renderer>();
  if (!Camera) return;
  float right =
      Camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0, 0}).x;
  // Half the bucket's width is taken off so its edge, not its middle, stops at the screen's side.
  // With a right edge at 2.8 and a 1.4 unit bucket the limit is 2.1. FixedUpdate mirrors it for
  // the left, which relies on the camera standing at x 0.
  maxWidth = right - (rend ? rend->bounds().extents.x : 0.f);
}

void BucketController::FixedUpdate() {
  if (!Move || !Camera || !rigid) return;
  float x = Camera->ScreenToWorldPoint(engine::Input::mousePosition()).x;
  x = engine::mathf::Clamp(x, -maxWidth, maxWidth);
  // Goes through the body in the physics step, so contacts are noticed on the way; only x changes.
  rigid->MovePosition({x, rigid->position().y});
}

void Fruit_Controller::PlayOnce(const engine::AudioClipPtr& clip) {
  if (auto* source = GetComponent<engine::AudioSource>(); source && clip) source->PlayOneShot(clip);
}

void Fruit_Controller::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& item = ItemOf(other);
  GamePlayFruit* game = GamePlayFruit::Instance();
  LifeController* lives = LifeController::instance();
  if (item.CompareTag(kFruitTag)) {
    if (game) game->FruitCaught();
    PlayOnce(Fruit);
  } else if (item.CompareTag(kHeartTag)) {
    // At full lives the heart adds nothing but still plays its sound.
    if (lives && lives->TotalLifes <= LifeController::kMaxLives - 1) lives->Add();
    PlayOnce(Fruit);
  } else {
    if (lives) lives->Negate();
    PlayOnce(Error);
  }
}

void Boost::OnTriggerEnter2D(engine::Collider2D& other) {
  // Raises this one item's gravity, say from 0.05 to 0.06; the pace for later spawns is untouched.
  if (engine::Rigidbody2D* body = other.attachedRigidbody())
    body->SetGravityScale(body->gravityScale() + kGravityStep);
}

void DestroyOnContact::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Object::Destroy(&ItemOf(other));
}

void ColorManagerFruit::Start() {
  unique_Colors = DrawDistinct(3, static_cast<int>(colors.size()));
  if (unique_Colors.empty()) return;
  // The ball takes one of the three drawn colours, and each basket gets one of the same three
  // below, so exactly one drawn entry matches the ball.
  if (Ball) Ball->color = colors[unique_Colors[engine::Random::Range(0, 3)]];
  engine::SpriteRenderer* baskets[] = {Basket_One.get(), Basket_Two.get(), Basket_Three.get()};
  for (int k = 0; k < 3; ++k)
    if (baskets[k]) baskets[k]->color = colors[unique_Colors[k]];
}

}  // namespace catchgames
