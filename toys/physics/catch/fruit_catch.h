#pragma once
// The fruit catch: a bucket follows the pointer along the bottom; items fall
// from random places at the top. A fruit scores, a heart gives a life (up to
// five), anything else or a fruit that falls past costs one; at no lives the
// game ends. Items come more often and fall faster at fixed scores.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shell/gameplay_ad_countdown.h"
#include "toys/physics/catch/catch_frame.h"

namespace catchgames {

// Tags of the falling items; any other counts as a bad item.
inline constexpr const char* kFruitTag = "Life";
inline constexpr const char* kHeartTag = "Health";

class GamePlayFruit : public CatchGame {
 public:
  static GamePlayFruit* Instance() { return instance_.get(); }
  static const CatchRules kRules;
  static inline int adcountFruit = 0;

  static constexpr int kHeartIndex = 5;
  static constexpr const char* kGameplayPlacement = "FruitCatch_GamePlay";

  // Authored.
  engine::Ref<engine::GameObject> PauseButton;
  std::vector<engine::Prefab> ball_Prefab;  // entry 5 is the heart
  float waitTime = 0;                       // the first wait
  float g = 0;
  // The countdown's pop-up, seconds label and start values are authored;
  // its form and placement are set on creation.
  shell::GameplayAdCountdown countdown;

  bool Gameover = false;

  GamePlayFruit() : CatchGame(kRules, adcountFruit) {}
  void Awake() override;
  void Start() override;
  void Update() override;

  // A fruit caught by the bucket.
  void FruitCaught();
  // One spawn: the pace for the score, then an item at the top.
  void Generate_new_ball();

 protected:
  void StartSpawning() override;
  void OnGameOver() override;

 private:
  engine::Routine SpawnLoop();
  static inline engine::Ref<GamePlayFruit> instance_;
};

// The lives, on the floor sensor: what falls on the floor is removed, and a
// fruit that falls past costs a life.
class LifeController : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static LifeController* instance() { return instance_.get(); }
  static constexpr int kMaxLives = 5;

  // Authored.
  engine::Ref<engine::Text> Lifes;
  int TotalLifes = 3;
  std::vector<engine::Ref<engine::Button>> HealthSprites;
  engine::AudioClipPtr Error;

  void Start() override;
  void Add();
  // One life less, never below none; the last one ends the game.
  void Negate();
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Show();
  static inline engine::Ref<LifeController> instance_;
};

// The bucket: follows the pointer's x while the pointer is down.
class BucketController : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> Camera;  // the main camera when not set
  engine::Ref<engine::Rigidbody2D> rigid;
  bool Move = false;
  float maxWidth = 0;
  engine::Ref<engine::Renderer> rend;

  void Start() override;
  void FixedUpdate() override;
  // Bound to the pointer going down and up.
  void DoMove() { Move = true; }
  void StopMove() { Move = false; }
};

// The bucket's catches.
class Fruit_Controller : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  engine::AudioClipPtr Fruit, Error;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void PlayOnce(const engine::AudioClipPtr& clip);
};

// A zone that makes what falls through it fall a little faster.
class Boost : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static constexpr float kGravityStep = 0.01f;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A zone that removes whatever enters it.
class DestroyOnContact : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// Tints a ball and three baskets with three different colours of its list.
class ColorManagerFruit : public engine::Behaviour {
 public:
  std::vector<engine::Color> colors;
  engine::Ref<engine::SpriteRenderer> Ball;
  engine::Ref<engine::SpriteRenderer> Basket_One, Basket_Two, Basket_Three;
  std::vector<int> unique_Colors;
  void Start() override;
};

// The object an entering collider belongs to (its body's, else its own).
engine::GameObject& ItemOf(engine::Collider2D& collider);

}  // namespace catchgames
