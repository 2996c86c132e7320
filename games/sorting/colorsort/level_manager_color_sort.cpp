/*
 * Runs one play session of the board as a small state machine. Awake takes the level handed over
 * in LoadGameData, builds the tubes and moves the state from None to Playing. Update then turns a
 * press into a tube and passes it to OnClickHolder, which lifts, lowers or starts a pour as a
 * routine. The pour's callback runs CheckAndGameOver, and a sorted board goes on to OverTheGame,
 * which sets Over and stores the progress. IsTransfer and CurrentState gate the input, while the
 * undo stack keeps a record of each pour for OnClickUndo.
 */
#include "games/sorting/colorsort/level_manager_color_sort.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/event_system.h"
#include "games/sorting/colorsort/game_manager_color_sort.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/data_controller.h"
#include "shell/room/room.h"

namespace GameColorSort {

using engine::Vector2;
using engine::Vector3;
using fennix::GameManagerColorSort;
using shell::DataController;

int LevelCounter(int mode) {
  switch (mode) {
    case 0:
      return DataController::LevelColorSortEasy();
    case 1:
      return DataController::LevelColorSortNormal();
    case 2:
      return DataController::LevelColorSortHard();
    case 3:
      return DataController::LevelColorSortExpert();
    default:
      return 0;
  }
}

void SetLevelCounter(int mode, int value) {
  switch (mode) {
    case 0:
      DataController::SetLevelColorSortEasy(value);
      break;
    case 1:
      DataController::SetLevelColorSortNormal(value);
      break;
    case 2:
      DataController::SetLevelColorSortHard(value);
      break;
    case 3:
      DataController::SetLevelColorSortExpert(value);
      break;
    default:
      break;
  }
}

std::string AnalyticsModeText(int mode) { return "Game_ColorSorting_" + sortkit::ModeName(mode); }

void LevelManagerColorSort::Awake() {
  ClaimInstance();
  GameMode = GameManagerColorSort::LoadGameData.GameMode;
  Level = GameManagerColorSort::LoadGameData.Level;
  if (Level.map.empty()) {
    // Opened without a level to play (straight from a scene list, say): the
    // mode's current level, as its menu button would start it.
    const int mode = static_cast<int>(GameMode);
    // The counter is raised to at least 1, so an unset one still asks for level 1. A counter past
    // the last level gives an empty map and ends in the check further down.
    LevelColorSort current =
        ResourceManagerColorSort::GetLevel(GameMode, std::max(1, LevelCounter(mode)));
    if (!current.map.empty()) {
      engine::Log::Warningf("LevelManagerColorSort: no level was chosen; playing level ",
                            current.no, " of mode ", sortkit::ModeName(mode));
      Level = current;
      // Written back too, because OverTheGame reports the level number from LoadGameData and not
      // from the Level field.
      GameManagerColorSort::LoadGameData.Level = current;
    }
  }
  if (Level.map.empty()) {
    // Still nothing to lay out (every level of the mode won, or no levels):
    // the board stays idle instead of offering a level that cannot be won.
    engine::Log::Errorf("LevelManagerColorSort: level ", Level.no, " of mode ",
                        sortkit::ModeName(GameMode), " has no tubes; nothing to play");
    // CurrentState is still None here, so Update and OnClickUndo return at once.
    return;
  }
  LoadLevel();
  CurrentState = State::Playing;
  shell::room::ShowTopBanner();
}

std::vector<Vector2> LevelManagerColorSort::PositionsForHolders(int count,
                                                                float& expectWidth) const {
  std::vector<Vector2> out;
  const float d = _minXDistanceBetweenHolders;
  const Vector3 p = transform().position();
  // Up to six tubes stand in one centred row. With d = 1.6 and three tubes the x offsets are -1.6,
  // 0 and 1.6, and the width is max(6.4, 4.8) = 6.4.
  if (count <= 6) {
    expectWidth = std::max(4 * d, count * d);
    for (int i = 0; i < count; ++i) out.push_back({p.x - (count - 1) * 0.5f * d + i * d, p.y - 1});
    return out;
  }
  // The upper row takes the odd tube: seven tubes give 4 above and 3 below, each row centred by
  // itself. The width is then 5 steps, one step of margin beyond the outer tube centres of the
  // longer row.
  const int c = (count + 1) / 2;
  expectWidth = std::max(4 * d, (c + 1) * d);
  const float aspect = static_cast<float>(engine::Screen::width()) /
                       static_cast<float>(std::max(1, engine::Screen::height()));
  // The height the camera will show at that width; the rows sit a sixth of it above and below the
  // middle. A width of 8 on a 1080 by 1920 screen gives h = 8 / 0.5625 = 14.2, so about 2.37 each
  // way.
  const float h = expectWidth / aspect;
  for (int i = 0; i < c; ++i) out.push_back({p.x - (c - 1) * 0.5f * d + i * d, p.y + h / 6 - 1});
  for (int i = 0; i < count - c; ++i)
    out.push_back({p.x - (count - c - 1) * 0.5f * d + i * d, p.y - h / 6 - 1});
  return out;
}

void LevelManagerColorSort::LoadLevel() {
  const auto map = LiquidDataMap(Level);
  float width = 0;
  const auto positions = PositionsForHolders(static_cast<int>(map.size()), width);
  // orthographicSize is half the visible height, so half the width is scaled by height over width:
  // 8 units on a 1080 by 1920 screen give 4 * 1.78 = 7.1.
  if (_camera)
    _camera->orthographicSize = width * 0.5f * static_cast<float>(engine::Screen::height()) /
                                static_cast<float>(std::max(1, engine::Screen::width()));
  if (!_holderPrefab) {
    engine::Log::Error("LevelManagerColorSort: no tube template");
    return;
  }
  for (size_t i = 0; i < map.size(); ++i) {
    // Under the board, so the tubes belong to the board's scene.
    engine::GameObject& go =
        engine::Instantiate(_holderPrefab, Vector3{positions[i].x, positions[i].y, 0},
                            engine::Quaternion::Identity(), &transform());
    auto* holder = go.GetComponent<HolderColorSort>();
    if (!holder) {
      engine::Log::Error("LevelManagerColorSort: the tube template has no HolderColorSort");
      engine::Object::Destroy(&go);
      continue;
    }
    holder->Init(map[i]);
    _holders.emplace_back(holder);
  }
}

void LevelManagerColorSort::Update() {
  if (CurrentState != State::Playing) return;
  bool down = engine::Input::GetMouseButtonDown(0);
  int pointer = -1;  // the mouse
  Vector2 screen;
  if (down) {
    Vector3 m = engine::Input::mousePosition();
    screen = {m.x, m.y};
  } else if (engine::Input::touchCount() > 0 &&
             engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    // Only the first touch counts, and only in the frame it begins, so a finger held down does not
    // repeat the tap.
    down = true;
    pointer = engine::Input::GetTouch(0).fingerId;
    screen = engine::Input::GetTouch(0).position;
  }
  if (!down || !_camera) return;
  // A press on a control (a bar button, an open panel) is the control's.
  if (engine::EventSystem::current().IsPointerOverControl(pointer)) return;
  Vector3 world = _camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  if (!hit) return;
  if (auto* holder = hit->GetComponentInParent<HolderColorSort>()) OnClickHolder(holder);
}

void LevelManagerColorSort::OnClickUndo() {
  // A running pour already has its record on the stack, so undoing now would work on layers that
  // are still changing.
  if (CurrentState != State::Playing || IsTransfer || _undoStack.empty()) return;
  MoveData move = _undoStack.back();
  _undoStack.pop_back();
  HolderColorSort* from = move.FromHolder.get();
  HolderColorSort* to = move.ToHolder.get();
  if (!from || !to) return;
  // The board goes back to how it stood before the pour: nothing lifted.
  for (const auto& h : _holders)
    if (h && h->IsPending) h->ClearPending();
  // Liquid.value is the amount poured, not the size of the layer, so units the target held before
  // stay there. After 2 of 3 units went onto a layer of 2, the target drops from 4 back to 2 and
  // the source grows from 1 to 3.
  to->TakeLiquid(move.Liquid.value);
  from->PutLiquid(move.Liquid.groupId, move.Liquid.value);
}

void LevelManagerColorSort::OnClickHolder(HolderColorSort* holder) {
  if (!holder || IsTransfer) return;
  HolderColorSort* pending = nullptr;
  // A tube is lowered below before another is lifted, so the first lifted one found is enough.
  for (const auto& h : _holders)
    if (h && h->IsPending) {
      pending = h.get();
      break;
    }
  if (pending && pending != holder) {
    LiquidColorSort* top = holder->TopLiquid();
    LiquidColorSort* from = pending->TopLiquid();
    // An empty target takes any colour; otherwise the top groups must match and the target must
    // have room. This handler does not lift an empty tube, so the lifted one has a top layer to
    // read when the pour is recorded.
    bool allowed = holder->Liquids().empty() ||
                   (top && from && top->GroupId() == from->GroupId() && !holder->IsFull());
    if (allowed) {
      // Recorded as it starts: undo is refused until the pour has ended.
      _undoStack.push_back({pending, holder, {from->GroupId(), pending->PourAmount(*holder)}});
      // Set before the routine starts, so that no tap or undo slips in; the routine's end callback
      // clears it. The win test runs earlier, while the lock is still held.
      IsTransfer = true;
      // The callbacks run in later frames, when the board may be gone, so they test a Ref instead
      // of using a bare this.
      engine::Ref<LevelManagerColorSort> self(this);
      StartRoutine(SimpleRoutineColorSort::RoutineEnumerator(
          pending->MoveAndTransferLiquid(holder,
                                         [self] {
                                           if (self) self->CheckAndGameOver();
                                         }),
          [self] {
            if (self) self->IsTransfer = false;
          }));
    } else {
      pending->ClearPending();
      holder->StartPending();
    }
    return;
  }
  if (holder->Liquids().empty()) return;
  if (holder->IsPending)
    holder->ClearPending();
  else
    holder->StartPending();
}

// Sorted means that no tube holds more than one layer and no group appears in two tubes. Tubes
// need not be full: two tubes of {9, 9} count group 9 twice and fail, but pass once one is poured
// into the other.
void LevelManagerColorSort::CheckAndGameOver() {
  std::map<int, int> tubesPerGroup;
  for (const auto& h : _holders) {
    if (!h) continue;
    const auto& layers = h->Liquids();
    if (layers.size() > 1) return;
    if (layers.empty() || !layers.front()) continue;
    if (++tubesPerGroup[layers.front()->GroupId()] > 1) return;
  }
  OverTheGame();
}

void LevelManagerColorSort::OverTheGame() {
  // Repeated calls stop here, so the event and the counter step happen once per win.
  if (CurrentState != State::Playing) return;
  PlayClipIfCan(_winClip, kClipVolume);
  // Set before the event is raised, so a listener that looks at the board finds it over.
  CurrentState = State::Over;
  ResourceManagerColorSort::CompleteLevel(GameMode, Level.no);
  LevelCompleted.Invoke();
  const auto& data = GameManagerColorSort::LoadGameData;
  const int mode = static_cast<int>(data.GameMode);
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance())
    analytics->LevelComplete(AnalyticsModeText(mode), data.Level.no);
  // The saturating add keeps a counter at the int maximum where it is; a plain + 1 would overflow.
  SetLevelCounter(mode, engine::mathf::AddSaturated(LevelCounter(mode), 1));
}

void LevelManagerColorSort::PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const {
  if (!clip || !AudioManagerColorSort::IsSoundEnable()) return;
  engine::Camera* cam = engine::Camera::main();
  engine::AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vector3{}, volume);
}

}  // namespace GameColorSort
