#pragma once
// The level grid: LevelsPanel fills one LevelTileUI per level of its mode,
// with its number, its lock (levels beyond the one after the completion
// record) and its complete mark (levels up to the record). Tapping an
// unlocked tile starts that level through the game's LoadGame.
#include <functional>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "games/sorting/kit/resource_manager.h"
#include "games/sorting/kit/show_hidable.h"

namespace sortkit {

template <typename Copy>
class LevelTileUIT : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  struct ViewModel {
    ::sortlevels::Level Level;
    bool Locked = false;
    bool Completed = false;
  };

  engine::Event<LevelTileUIT*> Clicked;

  // Authored.
  engine::Ref<engine::Text> _txt;
  engine::Ref<engine::GameObject> _completeMark;
  engine::Ref<engine::GameObject> _lockMark;
  engine::Ref<engine::Image> _fillImg;

  const ViewModel& MViewModel() const { return _mViewModel; }
  void SetMViewModel(ViewModel model);

  // The tap handler (also for binding to a button).
  void OnClick() { Clicked.Invoke(this); }
  void OnPointerClick(engine::PointerEventData&) override { OnClick(); }

 private:
  ViewModel _mViewModel;
};

template <typename Copy>
class LevelsPanelT : public ShowHidableT<Copy> {
 public:
  using GameMode = typename KitEnums<Copy>::GameMode;
  using Tile = LevelTileUIT<Copy>;

  // How the grid starts a level: the game manager installs its LoadGame
  // (data, show the loading panel, loading speed) here.
  using LoadGameFunction = std::function<void(const LoadGameDataT<Copy>&, bool, float)>;
  static inline LoadGameFunction LoadGameHandler;

  // Authored: the tile template (its root carries a LevelTileUI) and the
  // layout area the tiles go into.
  engine::Prefab _levelTileUIPrefab;
  engine::Ref<engine::Transform> _content;

  GameMode GetGameMode() const { return _gameMode; }
  // Stores the mode and fills the grid with its levels.
  void SetGameMode(GameMode mode);
  // The tiles' click handler.
  void LevelTileUIOnClicked(Tile* tileUI);

  const std::vector<engine::Ref<Tile>>& tiles() const { return _tiles; }

 protected:
  const char* PanelKind() const override { return "LevelsPanel"; }

 private:
  std::vector<engine::Ref<Tile>> _tiles;
  GameMode _gameMode{};
};

extern template class LevelTileUIT<BallSortCopy>;
extern template class LevelTileUIT<ColorSortCopy>;
extern template class LevelsPanelT<BallSortCopy>;
extern template class LevelsPanelT<ColorSortCopy>;

}  // namespace sortkit
