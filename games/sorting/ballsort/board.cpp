/*
 * Runs a ball sorting level, from laying out the tubes to recording the win. LevelManager builds
 * tubes and balls from the level's map, then turns each accepted press into a lift, a put-down or
 * a transfer between tubes. A tube's ball list changes at once while the ball's routine glides
 * after it, so the rules read the lists and never the positions. Moves and undos share one
 * transfer method, which ends in the win check. The tutorial sits in front of the tap handling and
 * lets through only the tap its current step expects.
 */
#include "games/sorting/ballsort/board.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/event_system.h"
#include "games/sorting/ballsort/game_manager.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/room/room.h"

namespace Game {

using engine::Vector2;
using engine::Vector3;

void PlayAtCamera(const engine::AudioClipPtr& clip, float volume) {
  if (!clip || !AudioManager::IsSoundEnable()) return;
  engine::Camera* cam = engine::Camera::main();
  // A one-shot on the camera's own source: no temporary object that a
  // scene change in the same frame could take away under the mixer.
  if (engine::AudioSource* source = cam ? cam->GetComponent<engine::AudioSource>() : nullptr) {
    source->PlayOneShot(clip, volume);
    return;
  }
  // Reached when there is no main camera or it carries no source; without a camera the clip plays
  // at the origin.
  engine::AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vector3{}, volume);
}

namespace {

constexpr float kClipVolume = 0.35f;

// A template built into the board's own scene at a world point.
engine::GameObject& MakeInScene(const engine::Prefab& prefab, engine::Scene& scene, Vector3 at) {
  engine::Engine::BuildScope scope(engine::Engine::Current());
  engine::GameObject& go = prefab.build(scene, nullptr);
  go.transform().SetPosition(at);
  return go;
}

}  // namespace

int ReadLevelCounter(GameMode mode) {
  switch (mode) {
    case GameMode::Easy:
      return shell::DataController::LevelBallSortEasy();
    case GameMode::Normal:
      return shell::DataController::LevelBallSortNormal();
    case GameMode::Hard:
      return shell::DataController::LevelBallSortHard();
  }
  return 0;
}

void RaiseLevelCounter(GameMode mode, int next) {
  // Replaying an old level must not lower progress: finishing level 3 with the counter at 8 asks
  // for 4 and writes nothing.
  if (next <= ReadLevelCounter(mode)) return;
  switch (mode) {
    case GameMode::Easy:
      shell::DataController::SetLevelBallSortEasy(next);
      break;
    case GameMode::Normal:
      shell::DataController::SetLevelBallSortNormal(next);
      break;
    case GameMode::Hard:
      shell::DataController::SetLevelBallSortHard(next);
      break;
  }
}

// Gives a level number of at least 1. A bad counter is only replaced in the result; the stored
// value stays as it is.
int StoredLevel(GameMode mode) {
  int counter = ReadLevelCounter(mode);
  if (counter >= 1) return counter;
  engine::Log::Warningf("ball sort: level counter ", counter, " of mode ", sortkit::ModeName(mode),
                        " is below 1; starting at level 1");
  return 1;
}

// ---- Ball ------------------------------------------------------------------

void Ball::SetGroupId(int value) {
  // The id is kept even when it is out of range, so the move rules still see it; only the look
  // stays unchanged. The sprite list sets the valid range in colour mode too, so it needs an entry
  // per group there as well.
  _groupId = value;
  if (value < 0 || value >= static_cast<int>(_groupSprites.size())) {
    engine::Log::Warning("No Color Found for Id");
    return;
  }
  size_t i = static_cast<size_t>(value);
  if (_renderer) {
    if (_useSprites)
      _renderer->SetSprite(_groupSprites[i]);
    else if (i < _groupColors.size())
      _renderer->color = _groupColors[i];
  }
  if (_markRenderer) {
    bool has_mark = i < _groupMarks.size() && _groupMarks[i];
    _markRenderer->SetSprite(has_mark ? _groupMarks[i] : nullptr);
    _markRenderer->SetEnabled(has_mark);
    if (i < _groupMarkColors.size()) _markRenderer->color = _groupMarkColors[i];
  }
}

// A new path replaces the running one and starts from wherever the ball is now. The stopped
// routine never reaches its own decrement, which is why moving_ is set back to 0 here. An empty
// path leaves the current movement running.
void Ball::Move(const std::vector<Vector3>& targetPath) {
  if (targetPath.empty()) return;
  StopAllRoutines();
  moving_ = 0;
  StartRoutine(MoveBallEnumerator(targetPath));
}

engine::Routine Ball::MoveBallEnumerator(Vector3 target) {
  Vector3 start = transform().position();
  engine::Ref<Ball> self(this);
  // The leg is kept in a named routine: a coroutine temporary inside the
  // await expression is not safe to destroy while suspended with this compiler.
  engine::Routine leg = SimpleRoutine::LerpNormalizedEnumerator(
      [self, start, target](float t) {
        // The callbacks hold a Ref instead of a bare pointer, so a ball destroyed in mid-flight is
        // noticed and left alone.
        if (!self) return;
        Vector3 p = start + (target - start) * std::min(t, 1.f);
        p.z = 0;
        self->transform().SetPosition(p);
      },
      [self, target] {
        // Ends the leg exactly on the target, whatever the last step's t was.
        if (self) self->transform().SetPosition({target.x, target.y, 0});
      },
      8.f, 0.f, 1.5f);
  co_await leg;
}

// The path is taken by value because the routine outlives the call: Holder passes temporary lists
// that are gone by the time the second leg starts. The legs run one after the other, and moving_
// stays raised until the last has ended.
engine::Routine Ball::MoveBallEnumerator(std::vector<Vector3> targetPath) {
  ++moving_;
  for (const Vector3& point : targetPath) {
    engine::Routine leg = MoveBallEnumerator(point);
    co_await leg;
  }
  --moving_;
}

// ---- Holder ----------------------------------------------------------------

void Holder::Init(const std::vector<Ball*>& balls) {
  // Balls come in order from bottom to top and are placed without animation. Null entries are
  // skipped before the index is taken, so they leave no gap in the tube. A second call does
  // nothing.
  if (initialized_) return;
  for (Ball* ball : balls) {
    if (!ball) continue;
    _balls.emplace_back(ball);
    Vector3 p = GetBallPosition(static_cast<int>(_balls.size()) - 1);
    p.z = 0;
    ball->transform().SetPosition(p);
  }
  initialized_ = true;
}

Vector3 Holder::GetBallPosition(int index) const {
  // Centres lie one diameter apart, the first a radius above the tube's origin: with a radius of
  // 0.5, index 0 is at local height 0.5 and index 1 at 1.5.
  return transform().TransformPoint({0, (index + 0.5f) * 2 * _ballRadius, 0});
}

// Index _maxBalls is the place just above a full tube's top ball, so a lifted ball clears the tube
// however many balls are in it.
Vector3 Holder::PendingPoint() const { return GetBallPosition(_maxBalls) + Vector3{0, 0.5f, 0}; }

// Lifts or lowers the top ball. A lifted ball stays in _balls, so the tube's count and top group
// still include it, and lowering it sends it back to the last index. An empty tube can't become
// pending.
void Holder::SetIsPending(bool value) {
  if (value == _isPending) return;
  if (_balls.empty()) {
    _isPending = false;
    return;
  }
  if (value) {
    pending_ball_ = TopBall();
    if (Ball* ball = pending_ball_.get()) ball->Move({PendingPoint()});
    PlayClipIfCan(_popClip, kClipVolume);
  } else if (Ball* ball = pending_ball_.get()) {
    ball->Move({GetBallPosition(static_cast<int>(_balls.size()) - 1)});
    PlayClipIfCan(_popClip, kClipVolume);
    pending_ball_.Reset();
  }
  _isPending = value;
}

Ball* Holder::RemoveTopBall() {
  if (_balls.empty()) {
    engine::Log::Errorf("Holder '", gameObject().name(), "': RemoveTopBall on an empty tube");
    return nullptr;
  }
  Ball* ball = _balls.back().get();
  _balls.pop_back();
  // The lifted state is dropped without lowering the ball, so its flight to the next tube starts
  // from where it hangs.
  pending_ball_.Reset();
  _isPending = false;
  return ball;
}

// Adds the ball on top without checking room or colour; OnClickHolder does that for a player's
// move, and an undo returns a ball to the tube it left.
void Holder::Move(Ball* ball) {
  if (!ball) return;
  // The tube's own lifted ball must go down before the new one is added, since lowering aims at
  // the last index. An undo can arrive at a tube in this state.
  if (_isPending) SetIsPending(false);
  PlayClipIfCan(_putClip, kClipVolume);
  _balls.emplace_back(ball);
  ball->Move(
      {PendingPoint() + Vector3{0, 0.1f, 0}, GetBallPosition(static_cast<int>(_balls.size()) - 1)});
}

void Holder::PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const {
  PlayAtCamera(clip, volume);
}

engine::GameObject* Holder::HintMarker() const {
  // The marker is found by position, as the third child, so the tube template has to keep the
  // order of its children.
  engine::Transform* t = transform().GetChild(2);
  return t ? &t->gameObject() : nullptr;
}

void Holder::ShowHint(bool on) const {
  if (engine::GameObject* marker = HintMarker()) marker->SetActive(on);
}

int TopGroup(const Holder& holder) {
  Ball* top = holder.TopBall();
  // An empty tube gives -1, which is outside the range SetGroupId accepts.
  return top ? top->GroupId() : -1;
}

// ---- LevelManager: set-up --------------------------------------------------

void LevelManager::Awake() {
  ClaimInstance();
  _gameMode = MyGame::GameManager::LoadGameData.GameMode;
  _level = MyGame::GameManager::LoadGameData.Level;
  if (_level.map.empty()) ChooseLevelForDirectStart();
  LoadLevel();
  _currentState = State::Playing;
}

void LevelManager::ChooseLevelForDirectStart() {
  // The play scene was opened without a level chosen in the menu (straight
  // from the hub's list, say): the mode's current level is played, or its
  // last one when every level is done, rather than an empty board.
  const std::vector<Level>& levels = ResourceManager::GetLevels(_gameMode);
  if (levels.empty()) return;
  int counter = StoredLevel(_gameMode);
  // Finishing the last level raises the counter past the list: with 50 levels and a counter of 51,
  // level 50 is played.
  int no = std::min(counter, static_cast<int>(levels.size()));
  _level = ResourceManager::GetLevel(_gameMode, no);
  // Written back because OverTheGame reports the finished level from LoadGameData, not from
  // _level.
  MyGame::GameManager::LoadGameData = {_gameMode, _level};
  engine::Log::Infof("LevelManager: no level was chosen; playing ", sortkit::ModeName(_gameMode),
                     " level ", no);
}

void LevelManager::Start() { shell::room::ShowTopBanner(); }

// Up to six tubes stand in one centred row; more are split into two, the upper taking the odd one.
// With spacing d, 3 tubes stand at -d, 0 and d in a view 4d wide, while 7 become 4 above 3 in a
// view 5d wide.
std::vector<Vector2> LevelManager::PositionsForHolders(int count, float& expectWidth) const {
  const float d = _minXDistanceBetweenHolders;
  const Vector3 p = transform().position();
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(std::max(count, 0)));
  if (count <= 6) {
    expectWidth = std::max(4 * d, count * d);
    for (int i = 0; i < count; ++i)
      points.push_back({p.x - (count - 1) * 0.5f * d + i * d, p.y - 1});
    return points;
  }
  const int c = (count + 1) / 2;
  expectWidth = std::max(4 * d, (c + 1) * d);
  const float aspect = static_cast<float>(engine::Screen::width()) /
                       static_cast<float>(std::max(1, engine::Screen::height()));
  // The world height that this width gives on the current screen, matching the camera size set in
  // LoadLevel. The rows lie a sixth of it above and below their common centre.
  const float h = expectWidth / aspect;
  for (int i = 0; i < c; ++i) points.push_back({p.x - (c - 1) * 0.5f * d + i * d, p.y + h / 6 - 1});
  for (int i = 0; i < count - c; ++i)
    points.push_back({p.x - (count - c - 1) * 0.5f * d + i * d, p.y - h / 6 - 1});
  return points;
}

void LevelManager::LoadLevel() {
  const int count = static_cast<int>(_level.map.size());
  if (count == 0) {
    // The flow never starts a level without tubes; a board asked to do so
    // stays empty and cannot be won by accident.
    engine::Log::Errorf("LevelManager: level ", _level.no, " of mode ",
                        sortkit::ModeName(_gameMode), " has no tubes; nothing to lay out");
  }
  float width = 0;
  std::vector<Vector2> positions = PositionsForHolders(count, width);
  if (_camera) {
    const float sw = static_cast<float>(std::max(1, engine::Screen::width()));
    const float sh = static_cast<float>(engine::Screen::height());
    // The orthographic size is half the view's height: a width of 8 on a 1080 by 1920 screen gives
    // about 7.11.
    _camera->orthographicSize = width * 0.5f * sh / sw;
  }
  if (!_holderPrefab || !_ballPrefab) {
    engine::Log::Error("LevelManager: the tube or ball template is missing");
    return;
  }
  engine::Scene& scene = gameObject().scene();
  for (int i = 0; i < count; ++i) {
    Vector3 at{positions[static_cast<size_t>(i)].x, positions[static_cast<size_t>(i)].y, 0};
    engine::GameObject& tube = MakeInScene(_holderPrefab, scene, at);
    Holder* holder = tube.GetComponent<Holder>();
    if (!holder) {
      engine::Log::Error("LevelManager: the tube template has no Holder");
      // A tube without a Holder is removed and skipped, so _holders can be shorter than the map,
      // while the names keep the map's numbering.
      engine::Object::Destroy(&tube);
      continue;
    }
    tube.SetName("Holder" + std::to_string(i));
    std::vector<Ball*> balls;
    for (int value : _level.map[static_cast<size_t>(i)].values) {
      engine::GameObject& go = MakeInScene(_ballPrefab, scene, at);
      Ball* ball = go.GetComponent<Ball>();
      if (!ball) {
        engine::Log::Error("LevelManager: the ball template has no Ball");
        engine::Object::Destroy(&go);
        continue;
      }
      ball->SetGroupId(value);
      balls.push_back(ball);
    }
    holder->Init(balls);
    holder->ShowHint(false);
    _holders.emplace_back(holder);
  }
  // The tutorial level is recognised by its layout, not by its number or mode.
  tutorial_level_ = !_tutorialMap.empty() && _level.map == _tutorialMap;
  if (TutorialPending()) {
    for (const auto& ref : _holders) {
      Holder* h = ref.get();
      // Marks the tubes that fit the gate of the first tutorial step: four balls with group 0 on
      // top.
      if (h && h->Balls().size() == 4 && TopGroup(*h) == 0) h->ShowHint(true);
    }
  }
}

// ---- LevelManager: play ----------------------------------------------------

bool LevelManager::TutorialPending() const {
  return tutorial_level_ && !engine::Prefs::HasKey(kTutorialKey);
}

Holder* LevelManager::HolderAtScreenPoint(Vector2 screen) const {
  engine::Camera* cam = _camera ? _camera.get() : engine::Camera::main();
  if (!cam) return nullptr;
  Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  if (!hit) return nullptr;
  // The Holder is looked up on the object that owns the collider, so the template needs both on
  // the same object.
  return hit->gameObject().GetComponent<Holder>();
}

void LevelManager::Update() {
  if (_currentState != State::Playing) return;
  bool down = engine::Input::GetMouseButtonDown(0);
  Vector2 at{engine::Input::mousePosition().x, engine::Input::mousePosition().y};
  // Touch is consulted only when no mouse press was seen this frame, so one press is handled once.
  // Only the first touch counts, and only in the frame it begins.
  if (!down && engine::Input::touchCount() > 0) {
    engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began) {
      down = true;
      at = t.position;
    }
  }
  if (!down) return;
  // A press on a control of a panel or of the bar belongs to that control,
  // not to the tube drawn under it.
  if (engine::EventSystem::current().IsPointerOverControl()) return;
  if (Holder* holder = HolderAtScreenPoint(at)) OnClickHolder(holder);
}

namespace {
// Mind the order: the gate is group then count, the next mark is count then group. The first row
// accepts a tap on a tube of 4 balls topped by group 0, then marks tubes of 2 balls topped by
// group 0.
struct TutorialStep {
  int gateGroup, gateCount;  // the tapped tube's top group and ball count
  int nextCount, nextGroup;  // the tubes to mark next (-1: none)
};
constexpr TutorialStep kTutorial[LevelManager::kTutorialSteps] = {
    {0, 4, 2, 0}, {0, 2, 4, 0}, {2, 3, 2, 2}, {2, 2, 4, 2}, {2, 4, 3, 2},
    {2, 3, 2, 0}, {0, 2, 3, 0}, {0, 3, 2, 0}, {1, 1, 3, 1}, {1, 3, -1, -1},
};
}  // namespace

void LevelManager::SetHintMarkers(int count, int group) const {
  for (const auto& ref : _holders) {
    Holder* h = ref.get();
    if (!h) continue;
    // A negative count matches no tube, which is how HideHintMarkers turns them all off.
    bool on = count >= 0 && static_cast<int>(h->Balls().size()) == count && TopGroup(*h) == group;
    h->ShowHint(on);
  }
}

void LevelManager::HideHintMarkers() const { SetHintMarkers(-1, -1); }

// Returns whether the tap may go on, and moves the tutorial forward when it fits. Once the steps
// have run out every tap passes, even before the tutorial key is stored.
bool LevelManager::TutorialGate(Holder* holder) {
  if (!TutorialPending() || index < 0 || index >= kTutorialSteps) return true;
  const TutorialStep& step = kTutorial[index];
  if (holder->Balls().empty()) return false;
  if (TopGroup(*holder) != step.gateGroup ||
      static_cast<int>(holder->Balls().size()) != step.gateCount)
    return false;
  ++index;
  // This runs before the tap is carried out, so the table describes the tubes as they stand before
  // the move. The second step marks a tube of 4 topped by group 0; the move takes its top ball,
  // and the third step then expects 3 balls topped by group 2.
  SetHintMarkers(step.nextCount, step.nextGroup);
  return true;
}

void LevelManager::OnClickHolder(Holder* holder) {
  if (!holder || _currentState != State::Playing) return;
  // Read before TutorialGate, which advances index when it accepts the tap.
  const int step = TutorialPending() ? index : -1;
  if (!TutorialGate(holder)) return;

  Holder* pending = nullptr;
  for (const auto& ref : _holders)
    if (ref && ref->IsPending()) {
      pending = ref.get();
      break;
    }

  if (pending && pending != holder) {
    bool allowed =
        holder->Balls().empty() || (TopGroup(*holder) == TopGroup(*pending) && !holder->IsFull());
    if (allowed) {
      // Recorded before the transfer, while the ball is still on top of its old tube. The step
      // kept is that of the lift, not of the drop: a ball lifted at step 0 and dropped at step 1
      // returns the tutorial to step 0 when undone.
      _undoStack.push({pending, holder, pending->TopBall(), step >= 0 ? lift_step_ : -1});
      MoveBallFromOneToAnother(pending, holder);
    } else {
      // The move is refused, so the lift passes to the tapped tube. That tube has a ball to lift,
      // because an empty one would have accepted the move.
      pending->SetIsPending(false);
      holder->SetIsPending(true);
      lift_step_ = step;
    }
    return;
  }
  if (holder->Balls().empty()) return;
  // Tapping the same tube again puts its ball back down.
  holder->SetIsPending(!holder->IsPending());
  if (holder->IsPending()) lift_step_ = step;
}

void LevelManager::MoveBallFromOneToAnother(Holder* fromHolder, Holder* toHolder) {
  if (!fromHolder || !toHolder) return;
  Ball* ball = fromHolder->RemoveTopBall();
  if (!ball) return;
  toHolder->Move(ball);
  CheckAndGameOver();
}

void LevelManager::OnClickUndo() {
  if (_currentState != State::Playing || _undoStack.empty()) return;
  MoveData move = _undoStack.top();
  // The entry is used up even if a tube is gone and nothing can be moved back. The reverse
  // transfer pushes nothing, so an undo can't itself be undone.
  _undoStack.pop();
  Holder* from = move.FromHolder.get();
  Holder* to = move.ToHolder.get();
  if (!from || !to || to->Balls().empty()) return;
  const bool tutorial = move.TutorialStep >= 0 && TutorialPending();
  if (tutorial) {
    // The tutorial goes back to before this move's lift: nothing stays lifted.
    for (const auto& ref : _holders)
      if (ref && ref->IsPending()) ref->SetIsPending(false);
  }
  MoveBallFromOneToAnother(to, from);
  if (tutorial) ShowTutorialStep(move.TutorialStep);
}

void LevelManager::ShowTutorialStep(int step) {
  // The value kTutorialSteps is allowed and means the tutorial has run out of steps, so no tube is
  // marked.
  index = std::clamp(step, 0, kTutorialSteps);
  if (index >= kTutorialSteps) {
    HideHintMarkers();
    return;
  }
  // The tube the step asks for, as the board stands now.
  SetHintMarkers(kTutorial[index].gateCount, kTutorial[index].gateGroup);
}

// The level is won when every tube holding balls has a single group and no group is spread over
// two tubes. Two tubes with two balls each of group 3 count as 2 for that group, so play goes on.
// Tubes need not be full.
void LevelManager::CheckAndGameOver() {
  std::map<int, int> tubes_per_group;
  for (const auto& ref : _holders) {
    Holder* h = ref.get();
    if (!h || h->Balls().empty()) continue;
    int bottom = h->Balls().front()->GroupId();
    for (const auto& ball : h->Balls())
      if (!ball || ball->GroupId() != bottom) return;
    ++tubes_per_group[bottom];
  }
  for (const auto& [group, tubes] : tubes_per_group)
    if (tubes != 1) return;
  if (tubes_per_group.empty()) return;  // a board without balls is never won
  OverTheGame();
}

void LevelManager::OverTheGame() {
  if (_currentState != State::Playing) return;
  PlayClipIfCan(_winClip, kClipVolume);
  // Set before the listeners run, so the guard above keeps a further call from completing the
  // level twice.
  _currentState = State::Over;
  ResourceManager::CompleteLevel(_gameMode, _level.no);
  LevelCompleted.Invoke();
  const LoadGameData& played = MyGame::GameManager::LoadGameData;
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance())
    analytics->LevelComplete(MyGame::GameManager::AnalyticsMode(played.GameMode), played.Level.no);
  // The mode resumes at the level after this one; progress never goes back.
  RaiseLevelCounter(_gameMode, _level.no + 1);
  // TutorialPending asks only whether the key exists, so storing 0 ends the tutorial for good.
  // Winning any level does this, not just the tutorial's.
  engine::Prefs::SetInt(kTutorialKey, 0);
  HideHintMarkers();
}

void LevelManager::PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const {
  PlayAtCamera(clip, volume);
}

}  // namespace Game
