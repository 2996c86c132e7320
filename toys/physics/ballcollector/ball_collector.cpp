/*
 * Runs a toy in which coloured balls slide in and are called to the collector of their colour by a
 * tap. The controller places the collectors, tags new balls with the name of one on show and
 * refills when few are left. A tap sets _canMove on the matching balls, which then fly to the
 * collector, and each contact raises its _value until it completes and is replaced. Balls and
 * collectors are tied together by text alone: a ball's tag equals its collector's name, and that
 * name is also its prefab's and one of kColorNames.
 */
#include "toys/physics/ballcollector/ball_collector.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "shell/vibration.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::ballcollector {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// Fewer balls than this on screen: a new batch of this many from each side.
constexpr int kRefillBelow = 50;
constexpr int kBatch = 50;
// Balls slide in from 3 to 6 units out, at 2 units per second, until 1 unit from the middle.
constexpr int kEdgeNear = 3, kEdgeFar = 6;
// Spawn heights are drawn between minus and plus this value.
constexpr float kSpawnHeight = 3.5f;
constexpr float kSlideSpeed = 2;
constexpr float kSlideEnd = 1;
// A called ball outside this box is lost; inside it flies to its collector at this speed.
constexpr float kBoxHalfWidth = 2.5f, kBoxHalfHeight = 5;
constexpr float kCallSpeed = 13;
constexpr int64_t kTapVibration = 30;

// Sorts by a fresh uniform random key per entry.
template <typename T>
void Shuffle(std::vector<T>& list) {
  // Sorts indices instead of the entries, so T needs nothing but copying. Keys 0.7, 0.1 and 0.4
  // put the second entry first, then the third, then the first.
  std::vector<std::pair<float, size_t>> keys(list.size());
  for (size_t i = 0; i < list.size(); ++i) keys[i] = {engine::Random::Value(), i};
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(list.size());
  for (const auto& k : keys) out.push_back(list[k.second]);
  list = std::move(out);
}
}  // namespace

// The index also picks the ball sprite from Colors, so that list has to follow the order of
// kColorNames. Names must match exactly; others give -1.
int ColorIndex(std::string_view name) {
  for (size_t i = 0; i < kColorNames.size(); ++i)
    if (name == kColorNames[i]) return static_cast<int>(i);
  return -1;
}

// ---- the controller ---------------------------------------------------------------

shell::GameplayAdCountdown GameManager_BallBounce::MakeCountdown() {
  shell::GameplayAdCountdown c;
  c.form = shell::GameplayAdCountdown::Form::Timed;
  c.placement = "BallCollector_GamePlay";
  return c;
}

void GameManager_BallBounce::Awake() { instance_ = this; }

void GameManager_BallBounce::OnDestroy() {
  // Clears the pointer only if it still refers to this controller, so the late end of an old one
  // cannot unhook its successor.
  if (instance_.get() == this) instance_ = nullptr;
}

void GameManager_BallBounce::PlayOnChannel(const engine::AudioClipPtr& clip) {
  if (GestoreSuoni* sounds = GestoreSuoni::Instance()) sounds->Play(clip, 1, 0.2f, 1, 0, false);
}

// The result points into ColorButtons, as do the entries of AllButtons, so that list must not grow
// or shrink while the toy runs.
const engine::Prefab* GameManager_BallBounce::TemplateOf(std::string_view name) const {
  for (const engine::Prefab& p : ColorButtons)
    if (p.name == name) return &p;
  return nullptr;
}

void GameManager_BallBounce::Start() {
  _gameplay = false;
  AllButtons.clear();
  GeneratedButtons.clear();
  for (const engine::Prefab& p : ColorButtons) {
    if (ColorIndex(p.name) < 0) {
      engine::Log::Errorf("GameManager_BallBounce: the collector '", p.name,
                          "' is not one of the twelve colours; it is left out");
      continue;
    }
    if (std::find(AllButtons.begin(), AllButtons.end(), &p) == AllButtons.end())
      AllButtons.push_back(&p);
  }
  int colors = MaxColors;
  // The placing loop indexes AllButtons up to colors, so asking for 5 with 4 usable prefabs has to
  // be cut to 4.
  if (colors > static_cast<int>(AllButtons.size())) {
    engine::Log::Errorf("GameManager_BallBounce: ", MaxColors, " collectors asked for but only ",
                        AllButtons.size(), " colours can stand; showing ", AllButtons.size());
    colors = static_cast<int>(AllButtons.size());
  }
  // Shuffling both lists makes the choice of colours and their places random, while the loop below
  // simply takes entries from the front.
  Shuffle(AllButtons);
  Shuffle(ButtonsPos);
  for (int index = 0; index < colors; ++index) PlaceCollector(*AllButtons[index]);
  // Runs after the loop because removing entries during it would shift the indices still to be
  // used.
  DropShownFromPool();
  if (!GeneratedButtons.empty()) {
    genBalls(kBatch, "Left");
    genBalls(kBatch, "Right");
  }
}

void GameManager_BallBounce::Update() {
  // Balls take their colour from a collector, so none are sent without one. At 49 balls a refill
  // adds 50 from each side, giving 149.
  if (!GeneratedButtons.empty() && CountBalls() < kRefillBelow) {
    genBalls(kBatch, "Left");
    genBalls(kBatch, "Right");
  }
  countdown.Tick();
}

int GameManager_BallBounce::CountBalls() {
  // One pass over the active objects rather than one search per tag.
  int n = 0;
  // Balls are recognised by a colour tag, which they get on creation, so those still sliding in
  // are counted too.
  engine::Engine::Current().ForEachObject(
      [&n](GameObject& go) {
        if (ColorIndex(go.tag()) >= 0) ++n;
        return true;
      },
      false);
  return n;
}

void GameManager_BallBounce::PlaceCollector(const engine::Prefab& prefab) {
  GameObject& collector = engine::Instantiate(prefab);
  // The name must be set to the bare prefab name, since tapping, absorbing and the pool all
  // compare against it.
  collector.SetName(prefab.name);
  GeneratedButtons.emplace_back(collector);
  for (auto& slot : ButtonsPos) {
    // A slot counts as free when it has no child. The slots were shuffled by the caller, so the
    // first free one is a random one.
    if (!slot || slot->childCount() > 0) continue;
    collector.transform().SetParent(slot.get(), false);
    // Set after parenting, so that zero means the centre of the slot.
    collector.transform().SetLocalPosition({0, 0, 0});
    return;
  }
}

// Keeps a colour from being on show twice: what stands on screen leaves the pool. Dead references
// go first, and the match is by name because the pool holds prefabs while the list holds their
// instances.
void GameManager_BallBounce::DropShownFromPool() {
  std::erase_if(GeneratedButtons, [](const engine::Ref<GameObject>& g) { return !g; });
  std::erase_if(AllButtons, [this](const engine::Prefab* p) {
    for (const auto& shown : GeneratedButtons)
      if (shown && shown->name() == p->name) return true;
    return false;
  });
}

void GameManager_BallBounce::GenNewButton() {
  if (AllButtons.empty()) {
    engine::Log::Warning("GameManager_BallBounce: no colour is left in the pool");
    return;
  }
  // Drawing the index before the shuffle does no harm, since the shuffle keeps the size. The upper
  // end is excluded.
  int index = engine::Random::Range(0, static_cast<int>(AllButtons.size()));
  Shuffle(AllButtons);
  Shuffle(ButtonsPos);
  PlaceCollector(*AllButtons[index]);
  DropShownFromPool();
}

// The word gives the direction of travel: balls sent "Left" start at positive x and slide left,
// those sent "Right" mirror them.
void GameManager_BallBounce::genBalls(int ballsNum, const std::string& dir) {
  const bool left = dir == "Left";
  if (!left && dir != "Right") {
    engine::Log::Errorf("GameManager_BallBounce: no side '", dir, "' to send balls from");
    return;
  }
  std::vector<GameObject*> collectors;
  for (const auto& g : GeneratedButtons)
    if (g) collectors.push_back(g.get());
  if (collectors.empty() || !BallPrefab) return;
  for (int n = 0; n < ballsNum; ++n) {
    // The integer range excludes its upper end, so + 1 makes 6 possible and x is one of 3, 4, 5 or
    // 6.
    float x = static_cast<float>(engine::Random::Range(kEdgeNear, kEdgeFar + 1));
    if (!left) x = -x;
    float y = engine::Random::Range(-kSpawnHeight, kSpawnHeight);
    GameObject& ball = engine::Instantiate(BallPrefab);
    ball.transform().SetPosition({x, y, 0});
    // Choosing among the collectors on show means a new ball has a target at the moment it
    // appears.
    const std::string& colour =
        collectors[engine::Random::Range(0, static_cast<int>(collectors.size()))]->name();
    ball.SetTag(colour);
    int k = ColorIndex(colour);
    // A colour without a sprite in Colors keeps the look of the prefab.
    if (k >= 0 && k < static_cast<int>(Colors.size()))
      if (auto* sprite = ball.GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(Colors[k]);
    if (auto* move = ball.GetComponent<BallMovement>()) {
      // BallMovement::Start leaves these two flags alone, so values set here survive until the
      // slide ends.
      move->_moveLeft = left;
      move->_moveRight = !left;
    }
  }
  // Lets balls be pushed about again after a tap has switched this off.
  _gameplay = true;
}

// ---- collectors -------------------------------------------------------------------

void Collector::Start() {
  // With an empty list the goal stays at the value max_value already has.
  if (!randomvalues.empty())
    max_value = randomvalues[engine::Random::Range(0, static_cast<int>(randomvalues.size()))];
}

void Collector::Tap() {
  // Calls the balls that exist now; ones of this colour that arrive later wait for another tap.
  for (GameObject* ball : GameObject::FindGameObjectsWithTag(name())) {
    if (auto* move = ball->GetComponent<BallMovement>()) move->_canMove = true;
    if (engine::Transform* mark = ball->transform().GetChild(0)) mark->gameObject().SetActive(true);
  }
  GameManager_BallBounce* game = GameManager_BallBounce::instance();
  if (game && game->_vibrate && !game->_vibrate->isOn()) {
    engine::Log::Info("Vib");
    shell::Vibration::Vibrate(kTapVibration);
  }
  if (game) {
    // Stops new random pushes until the next batch arrives. Balls already in motion keep their
    // speed.
    game->_gameplay = false;
    GameManager_BallBounce::PlayOnChannel(game->ClickAudio);
  }
}

void Collector::Update() {
  if (valueText) valueText->text = std::to_string(max_value - _value);
  // Several balls may land between two updates, taking the count from 9 to 11 for a goal of 10,
  // hence the comparison with >=. The flag keeps the completion from running twice.
  if (_value >= max_value && !completed_) Complete();
}

// The order matters: the colour goes back to the pool and this collector leaves GeneratedButtons
// before GenNewButton runs. Otherwise DropShownFromPool would still see it on show and take its
// colour out again. The replacement may therefore have the same colour.
void Collector::Complete() {
  completed_ = true;
  GameManager_BallBounce* game = GameManager_BallBounce::instance();
  if (game) {
    if (const engine::Prefab* tmpl = game->TemplateOf(name())) {
      auto& pool = game->AllButtons;
      if (std::find(pool.begin(), pool.end(), tmpl) == pool.end()) pool.push_back(tmpl);
    }
  }
  // The remaining balls of this colour go as well, since their collector is about to disappear.
  for (GameObject* ball : GameObject::FindGameObjectsWithTag(name())) engine::Object::Destroy(ball);
  if (game && game->DestroyEffect)
    engine::Instantiate(game->DestroyEffect, transform().position(),
                        engine::Quaternion::Identity());
  if (game) {
    std::erase_if(game->GeneratedButtons,
                  [this](const engine::Ref<GameObject>& g) { return g.get() == &gameObject(); });
    GameManager_BallBounce::PlayOnChannel(game->ClapAudio);
  }
  engine::Object::Destroy(&gameObject());
  if (game) game->GenNewButton();
}

// ---- balls ------------------------------------------------------------------------

Vector2 BallMovement::DrawForce() {
  // Whole numbers with the upper end excluded: x runs from -50 to 49 and y from -100 to 99.
  return {static_cast<float>(engine::Random::Range(-50, 50)),
          static_cast<float>(engine::Random::Range(-100, 100))};
}

void BallMovement::Start() {
  _canMove = false;
  ballInitialForce = DrawForce();
  ballIsActive = false;
  ballPosition = transform().position();
}

// Slides the ball in by moving its transform, with the collider off so that it touches nothing on
// the way. From x = 3 the way to 1 takes about one second, from 6 about two and a half. The
// collider comes back on when the slide ends.
void BallMovement::Update() {
  auto* collider = GetComponent<engine::Collider2D>();
  const float step = kSlideSpeed * engine::Time::deltaTime();
  const float x = transform().position().x;
  if (_moveLeft) {
    if (x > kSlideEnd) {
      transform().Translate({-step, 0, 0});
      if (collider) collider->SetEnabled(false);
    } else {
      if (collider) collider->SetEnabled(true);
      _moveLeft = false;
    }
  }
  if (_moveRight) {
    if (x < -kSlideEnd) {
      transform().Translate({step, 0, 0});
      if (collider) collider->SetEnabled(false);
    } else {
      if (collider) collider->SetEnabled(true);
      _moveRight = false;
    }
  }
}

void BallMovement::Push() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    // Forces act on dynamic bodies only, so the type has to be set before AddForce.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForce(ballInitialForce, engine::ForceMode2D::Force);
  }
}

void BallMovement::FixedUpdate() {
  GameManager_BallBounce* game = GameManager_BallBounce::instance();
  // Gives a ball its first push once; ballIsActive then blocks this branch, and further pushes
  // come from collisions.
  if (game && game->_gameplay && !_canMove && !ballIsActive) {
    Push();
    ballIsActive = !ballIsActive;
  }
  if (!_canMove) return;
  auto* collider = GetComponent<engine::Collider2D>();
  // A tap can catch a ball in mid-slide with its collider off. It must be on for the contact that
  // absorbs the ball, and the slide flags are cleared so that Update does not switch it off again.
  if (collider) collider->SetEnabled(true);
  _moveLeft = _moveRight = false;
  Vector3 p = transform().position();
  // A ball called at x = 3, before its slide has brought it to 2.5, is lost without being counted.
  if (std::fabs(p.x) > kBoxHalfWidth || std::fabs(p.y) > kBoxHalfHeight) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  // The collector of its colour, looked up by name once and kept while it lives.
  if (!collector_) collector_ = GameObject::Find(tag());
  // While no collector of this colour is found, a called ball is not steered and the lookup is
  // repeated on the next step.
  if (GameObject* collector = collector_.get()) {
    Vector3 to = collector->transform().position();
    // MoveTowards stops at the target instead of overshooting. A step of 0.02 seconds covers 0.26
    // units, and z is held at 0.
    transform().SetPosition(Vector3::MoveTowards({p.x, p.y, 0}, {to.x, to.y, 0},
                                                 kCallSpeed * engine::Time::deltaTime()));
  }
}

void BallMovement::OnCollisionEnter2D(const engine::Collision2D& c) {
  GameManager_BallBounce* game = GameManager_BallBounce::instance();
  // Each contact redraws the force, which keeps free balls wandering. Called balls are left out so
  // that they hold their course.
  if (game && game->_gameplay && !_canMove) {
    ballInitialForce = DrawForce();
    ballPosition = transform().position();
    Push();
    ballIsActive = true;
  }
  Absorb(c);
}

void BallMovement::Absorb(const engine::Collision2D& c) {
  // Destruction is not immediate, so a ball with two contacts in one step would count twice
  // without the pending check.
  if (!_canMove || !c.gameObject || gameObject().destroy_pending()) return;
  // On its way a called ball may hit other balls or collectors of another colour; those contacts
  // are ignored.
  if (c.gameObject->name() != tag()) return;
  engine::Object::Destroy(&gameObject());
  // Only the count changes here; the collector notices a reached goal in its own Update.
  if (auto* collector = c.gameObject->GetComponent<Collector>()) collector->_value += 1;
}

}  // namespace toys::ballcollector
