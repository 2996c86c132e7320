#pragma once
// LevelManagerColorSort: the board of the liquid game. It lays the level's
// tubes out in one or two rows, sizes the board camera to them, turns taps
// into lifts and pours, keeps one pour running at a time (the transfer lock),
// and records a won level: the completion record, the level event, the
// analytics event and the hub's level counter of the mode.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_singleton.h"
#include "games/sorting/colorsort/holder_color_sort.h"
#include "games/sorting/kit/color_sort_kit.h"

namespace GameColorSort {

class LevelManagerColorSort
    : public engine::SceneSingleton<LevelManagerColorSort, engine::SingletonLifetime::Latest> {
 public:
  enum class State { None = 0, Playing = 1, Over = 2 };

  // One pour: from which tube to which, and what moved (its group and units).
  struct MoveData {
    engine::Ref<HolderColorSort> FromHolder;
    engine::Ref<HolderColorSort> ToHolder;
    LiquidData Liquid;
  };

  // Authored.
  float _minXDistanceBetweenHolders = 1.6f;
  engine::Ref<engine::Camera> _camera;
  engine::Prefab _holderPrefab;  // its root carries a HolderColorSort and a 2D collider
  engine::AudioClipPtr _winClip;

  static constexpr float kClipVolume = 0.35f;

  // The board of the current play scene, or null.
  // Raised once for each won level.
  static inline engine::Event<> LevelCompleted;

  GameModeColorSort GameMode{};
  LevelColorSort Level;
  State CurrentState = State::None;
  bool IsTransfer = false;

  bool HaveUndo() const { return !_undoStack.empty(); }
  const std::vector<engine::Ref<HolderColorSort>>& Holders() const { return _holders; }

  void Awake() override;
  void Update() override;

  // Only while playing and no pour runs: takes the last pour back exactly (its
  // units return to the tube they came from, a layer the pour made or emptied
  // is gone or back). Refused like a tap during a pour; nothing after the win.
  void OnClickUndo();
  // The tap rules for a tapped tube.
  void OnClickHolder(HolderColorSort* holder);
  // The win test, run after each pour has moved its liquid.
  void CheckAndGameOver();
  void OverTheGame();
  void PlayClipIfCan(const engine::AudioClipPtr& clip, float volume) const;
  // Tube positions for `count` tubes and the width the camera must show.
  std::vector<engine::Vector2> PositionsForHolders(int count, float& expectWidth) const;
  void LoadLevel();

 private:
  std::vector<engine::Ref<HolderColorSort>> _holders;
  std::vector<MoveData> _undoStack;
};

// The hub's level counter of a mode (0 Easy ... 3 Expert); other modes read 0
// and are not written.
int LevelCounter(int mode);
void SetLevelCounter(int mode, int value);

// "Game_ColorSorting_" + the mode's name ("3" for the Expert mode).
std::string AnalyticsModeText(int mode);

}  // namespace GameColorSort
