/*
 * Balls pass through a loop here: NewBall delays a spawn, Generate_new_ball places and colours the
 * ball and sets its speed, move carries it to the target, and ball_Controller turns contacts into
 * a catch, a request for the next ball or the end of the game. The pieces reach each other through
 * static instances, which are tested for null before use. A catch needs matching last characters
 * in the sprite names and a bucket whose state is the catching one.
 */
#include "toys/physics/catch/bucket_catch.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"

namespace catchgames {

const CatchRules GamePlayBasket::kRules{
    .sceneName = "GamePlaybasket",
    .restartAddsOverlay = true,
    .tutorialKey = "TutorialBasket",
    .scorePrefixInPlay = "",
    .scorePrefixGameOver = "Score : ",
    .gameOverPlacement = "GamePlayBasketGameOver",
};

void GamePlayBasket::Awake() { instance_ = this; }

void GamePlayBasket::Start() { StartGame(); }

void GamePlayBasket::NewBall() {
  Invoke("Generate_new_ball", [this] { Generate_new_ball(); }, kNewBallDelay);
}

// The steps begin one past each bound: with a template speed of 2.5, score 5 still gives 2.5, 6
// gives 3, 16 gives 3.5 and 26 or more gives 4.
float GamePlayBasket::SpeedFor(int score, float own) {
  if (score <= 5) return own;
  if (score <= 15) return 3;
  if (score <= 25) return 3.5f;
  return 4;
}

void GamePlayBasket::Generate_new_ball() {
  if (!ball_Prefab) return;
  engine::Vector3 at{engine::Random::Range(-2.5f, 2.5f), 6, -1.6f};
  engine::GameObject& ball = engine::Instantiate(ball_Prefab, at, engine::Quaternion::Identity());
  // Ball must name the new ball before Ball_Color runs, since that call paints whatever Ball
  // refers to; the other order would recolour the previous ball.
  if (ColorManager* colours = ColorManager::instance()) {
    colours->Ball = &ball;
    colours->Ball_Color();
  }
  if (auto* mover = ball.GetComponent<move>()) mover->speed = SpeedFor(ScoreValue, mover->speed);
}

void GamePlayBasket::BallCaught() {
  AddScore();
  if (!engine::Prefs::HasKey(rules().tutorialKey) && ScoreValue == ball_Controller::kTutorialScore)
    TutorialSeen();
}

// ---- Colours ------------------------------------------------------------------------

namespace {
void SetSprite(engine::GameObject* go, const std::vector<engine::SpritePtr>& list, int index) {
  if (!go || index < 0 || index >= static_cast<int>(list.size())) return;
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->SetSprite(list[index]);
}
}  // namespace

// "bucket_R" and "ball_R" both give "R". Two pieces without a sprite name both give "", so a
// caller must rule that out before comparing.
std::string ColourOf(const engine::GameObject& piece) {
  auto* r = piece.GetComponent<engine::SpriteRenderer>();
  std::string name = r ? r->spriteName() : std::string();
  return name.empty() ? std::string() : name.substr(name.size() - 1);
}

void ColorManager::Awake() { instance_ = this; }

void ColorManager::Start() { NewSet(); }

void ColorManager::NewSet() {
  int n = static_cast<int>(Ballcolors.size());
  // Each drawn number indexes all three sprite lists, which is why they must share one order: with
  // the scene's R, Y, B, G, a draw of 3, 0, 2 makes the buckets G, R and B.
  unique_Colors = DrawDistinct(kColoursInPlay, n);
  if (unique_Colors.empty()) {
    engine::Log::Errorf("ColorManager: ", n, " ball colours; the round needs ", kColoursInPlay);
    return;
  }
  engine::GameObject* buckets[] = {Basket_One.get(), Basket_Two.get(), Basket_Three.get()};
  for (int k = 0; k < kColoursInPlay; ++k) {
    SetSprite(buckets[k], Bucketcolors, unique_Colors[k]);
    if (buckets[k] && buckets[k]->transform().childCount() > 0)
      SetSprite(&buckets[k]->transform().GetChild(0)->gameObject(), BucketCaps, unique_Colors[k]);
  }
  SetSprite(Ball.get(), Ballcolors, unique_Colors[2]);
}

void ColorManager::Ball_Color() {
  if (static_cast<int>(unique_Colors.size()) < kColoursInPlay) return;
  int k;
  // k is a slot in unique_Colors, not a colour index. It is redrawn until it differs from the last
  // slot; LastColor starts at -1, so the first ball takes its first draw.
  do {
    k = engine::Random::Range(0, kColoursInPlay);
  } while (k == LastColor);
  randomcolor = LastColor = k;
  SetSprite(Ball.get(), Ballcolors, unique_Colors[k]);
}

// ---- Buckets ------------------------------------------------------------------------

void BucketStates::SwitchState_ClockWise() {
  // One press turns all three buckets, so they keep distinct positions: 1, 2, 3 becomes 3, 1, 2
  // and the third bucket is now the catching one. The state changes at once, so a catch during the
  // slide is judged by the new position.
  switch (current_pos) {
    case Positions::state_1:
      current_pos = Positions::state_3;
      break;
    case Positions::state_2:
      current_pos = Positions::state_1;
      break;
    case Positions::state_3:
      current_pos = Positions::state_2;
      break;
  }
  if (StateRefrences* points = StateRefrences::Instance())
    if (engine::Transform* to = points->PointOf(current_pos))
      engine::Tween::Move(transform(), to->position(), kSlideSeconds);
}

void BucketStates::SwitchState_AntiClockWise() {
  switch (current_pos) {
    case Positions::state_1:
      current_pos = Positions::state_2;
      break;
    case Positions::state_2:
      current_pos = Positions::state_3;
      break;
    case Positions::state_3:
      current_pos = Positions::state_1;
      break;
  }
}

void StateRefrences::Start() { instance_ = this; }

engine::Transform* StateRefrences::PointOf(Positions p) const {
  switch (p) {
    case Positions::state_1:
      return state1.get();
    case Positions::state_2:
      return state2.get();
    case Positions::state_3:
      return state3.get();
  }
  return nullptr;
}

void Delay::delay() {
  auto* button = GetComponent<engine::Button>();
  if (!button) return;
  button->SetInteractable(false);
  // The call comes 0.4 seconds later, when the button may be gone, so it holds a Ref and tests it.
  engine::Ref<engine::Button> keep(button);
  Invoke("Interactable", [keep] {
    if (keep) keep->SetInteractable(true);
  }, BucketStates::kSlideSeconds);
}

// ---- Balls --------------------------------------------------------------------------

void move::Start() {
  if (target) return;
  if (engine::GameObject* named = engine::GameObject::Find(kTargetName)) target = &named->transform();
}

void move::Update() {
  if (!target) return;
  engine::Vector3 p = transform().position();
  engine::Vector3 to = target->position();
  // MoveTowards stops at the target rather than passing it. Only x and y are steered; z becomes 0,
  // whatever depth the ball was spawned at.
  engine::Vector2 next = engine::Vector2::MoveTowards({p.x, p.y}, {to.x, to.y},
                                                      speed * engine::Time::deltaTime());
  transform().SetPosition({next.x, next.y, 0});
}

void ball_Controller::OnTriggerEnter2D(engine::Collider2D& other) {
  GamePlayBasket* game = GamePlayBasket::Instance();
  engine::GameObject& hit = other.gameObject();
  std::string mine = ColourOf(gameObject());
  std::string theirs = ColourOf(hit);
  if (!mine.empty() && mine == theirs) {
    const std::string& name = hit.name();
    if (name != "Basket_One" && name != "Basket_Two" && name != "Basket_Three") return;
    auto* states = hit.GetComponent<BucketStates>();
    // The right bucket out of the catching position neither scores nor ends the game, and the ball
    // flies on.
    if (!states || states->current_pos != Positions::state_2) return;
    if (game) game->BallCaught();
    // The ball goes at the end of this frame, and its own source with it: the
    // catch sound is played where the ball was, so it is heard out.
    if (clip) {
      auto* source = GetComponent<engine::AudioSource>();
      engine::AudioSource::PlayClipAtPoint(clip, transform().position(),
                                           source ? source->volume() : 1.f);
    }
    engine::Object::Destroy(&gameObject());
    return;
  }
  if (hit.CompareTag(kPlayerTag)) {
    engine::Object::Destroy(&gameObject());
  } else if (hit.name() == kRespawnName) {
    // The next ball is requested while this one is still in flight, so play doesn't wait for a
    // catch.
    if (game) game->NewBall();
  } else if (game) {
    game->GameOverFunc();
  }
}

}  // namespace catchgames
