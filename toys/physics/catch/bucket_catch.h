#pragma once
// The bucket catch: three buckets of three colours stand on three positions
// and turn one step round them at each press of the rotate button; balls of
// those colours fly one at a time to the catching point, and a ball caught by
// the bucket of its colour in the catching position scores.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "toys/physics/catch/catch_frame.h"

namespace catchgames {

class GamePlayBasket : public CatchGame {
 public:
  static GamePlayBasket* Instance() { return instance_.get(); }
  static const CatchRules kRules;
  static inline int adcountBasket = 0;

  // Seconds from NewBall to the ball.
  static constexpr float kNewBallDelay = 0.01f;

  // Authored.
  engine::Prefab ball_Prefab;

  GamePlayBasket() : CatchGame(kRules, adcountBasket) {}
  void Awake() override;
  void Start() override;

  // Asks for the next ball.
  void NewBall();
  // A ball caught by the right bucket in the catching position.
  void BallCaught();
  // The speed of a ball made at `score`; `own` is the template's speed.
  static float SpeedFor(int score, float own);

 protected:
  void StartSpawning() override { NewBall(); }

 private:
  void Generate_new_ball();
  static inline engine::Ref<GamePlayBasket> instance_;
};

// The colours of the round: three of the ball colours, one per bucket, and a
// colour for each new ball that differs from the last one.
class ColorManager : public engine::Behaviour {
 public:
  static ColorManager* instance() { return instance_.get(); }
  static constexpr int kColoursInPlay = 3;

  // Authored: one sprite per colour in each list, in the same order.
  std::vector<engine::SpritePtr> Ballcolors, Bucketcolors, BucketCaps;
  engine::Ref<engine::GameObject> Ball;
  engine::Ref<engine::GameObject> Basket_One, Basket_Two, Basket_Three;

  int LastColor = -1;
  std::vector<int> unique_Colors;
  int randomcolor = 0;

  void Awake() override;
  void Start() override;
  // Draws the round's three colours and dresses the buckets (and the ball).
  void NewSet();
  // Colours the current ball.
  void Ball_Color();

 private:
  static inline engine::Ref<ColorManager> instance_;
};

// The colour of a piece: the last character of its sprite's name ("" when none).
std::string ColourOf(const engine::GameObject& piece);

enum class Positions { state_1 = 0, state_2 = 1, state_3 = 2 };

// Where a bucket stands; state_2 is the catching position.
class BucketStates : public engine::Behaviour {
 public:
  static constexpr float kSlideSeconds = 0.4f;
  Positions current_pos = Positions::state_1;  // authored
  // One step on: state_1 to state_3, state_2 to state_1, state_3 to state_2,
  // sliding to the new position's point.
  void SwitchState_ClockWise();
  // One step the other way, without moving.
  void SwitchState_AntiClockWise();
};
class BucketOne_States : public BucketStates {};
class BucketTwo_States : public BucketStates {};
class BucketThree_States : public BucketStates {};

// The points of the three positions.
class StateRefrences : public engine::Behaviour {
 public:
  static StateRefrences* Instance() { return instance_.get(); }
  engine::Ref<engine::Transform> state1, state2, state3;
  void Start() override;
  engine::Transform* PointOf(Positions p) const;

 private:
  static inline engine::Ref<StateRefrences> instance_;
};

// Flies its object straight toward the target in x and y.
class move : public engine::Behaviour {
 public:
  static constexpr const char* kTargetName = "Target";
  engine::Ref<engine::Transform> target;  // the object named "Target" when not set
  float speed = 1;                        // units per second
  void Start() override;
  void Update() override;
};

// A ball's contacts: a catch, the respawn line, the player's sink, or a
// bucket of another colour, which ends the game.
class ball_Controller : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  static constexpr const char* kRespawnName = "Respawn";
  static constexpr const char* kPlayerTag = "Player";
  static constexpr int kTutorialScore = 3;
  engine::AudioClipPtr clip;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// On the rotate button: not interactable while the buckets slide.
class Delay : public engine::Behaviour {
 public:
  void delay();
};

}  // namespace catchgames
