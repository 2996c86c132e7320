/*
 * Builds the level grid and turns taps into level starts. SetGameMode takes the levels and the
 * completion record from the resource manager, creates the tiles that are still lacking and gives
 * each one a view model; a tap travels from the tile's Clicked event to LevelTileUIOnClicked and
 * on to LoadGameHandler. Tiles are kept between calls, and tile i shows level i.
 */
#include "games/sorting/kit/levels_panel.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "games/sorting/kit/extensions.h"

namespace sortkit {

template <typename Copy>
void LevelTileUIT<Copy>::SetMViewModel(ViewModel model) {
  if (_txt) _txt->text = std::to_string(model.Level.no);
  // Locking changes the alpha alone, so the authored fill colour returns when the tile is
  // unlocked.
  if (_fillImg) _fillImg->color = WithAlpha(_fillImg->color, model.Locked ? 0.f : 1.f);
  if (_completeMark) _completeMark->SetActive(model.Completed);
  if (_lockMark) _lockMark->SetActive(model.Locked);
  _mViewModel = std::move(model);
}

template <typename Copy>
void LevelsPanelT<Copy>::SetGameMode(GameMode mode) {
  using Store = ResourceManagerT<Copy>;
  _gameMode = mode;
  const std::vector<Level>& levels = Store::GetLevels(mode);
  int record = Store::GetCompletedLevel(mode);
  engine::Ref<LevelsPanelT> self(this);
  for (size_t i = 0; i < levels.size(); ++i) {
    if (_tiles.size() < i + 1) {
      if (!_levelTileUIPrefab) {
        engine::Log::Errorf(ClassName<Copy>("LevelsPanel"), " '", this->gameObject().name(),
                            "': no tile template; the grid shows ", _tiles.size(), " of ",
                            levels.size(), " levels");
        break;
      }
      engine::GameObject& go = engine::Instantiate(_levelTileUIPrefab, _content.get());
      Tile* tile = go.template GetComponentInChildren<Tile>(true);
      if (!tile) {
        engine::Log::Errorf(ClassName<Copy>("LevelsPanel"), ": the tile template '",
                            _levelTileUIPrefab.name, "' has no ", ClassName<Copy>("LevelTileUI"));
        // Without a tile component the instance could not be tracked in _tiles, so it is removed
        // from the grid.
        engine::Object::Destroy(&go);
        break;
      }
      // The listener holds a Ref and tests it, so a tap after the panel is gone does nothing.
      tile->Clicked.AddListener([self](Tile* t) {
        if (self) self->LevelTileUIOnClicked(t);
      });
      if constexpr (Copy::kShowNewTiles) go.SetActive(true);
      _tiles.emplace_back(tile);
    }
    Tile* tile = _tiles[i].get();
    // An empty entry keeps its slot, so later tiles still match their levels.
    if (!tile) continue;
    const Level& level = levels[i];
    // With a record of 3, level 3 is completed, level 4 is open and level 5 is locked because 3 +
    // 1 < 5. The saturated addition keeps a record at the int maximum from overflowing.
    tile->SetMViewModel(
        {level, engine::mathf::AddSaturated(record, 1) < level.no, record >= level.no});
  }
}

template <typename Copy>
void LevelsPanelT<Copy>::LevelTileUIOnClicked(Tile* tileUI) {
  // Locked tiles raise Clicked too; this is where their taps are dropped.
  if (!tileUI || tileUI->MViewModel().Locked) return;
  if (!LoadGameHandler) {
    engine::Log::Errorf(ClassName<Copy>("LevelsPanel"), ": no game manager to start level ",
                        tileUI->MViewModel().Level.no);
    return;
  }
  LoadGameHandler(LoadGameDataT<Copy>{_gameMode, tileUI->MViewModel().Level}, true, 1.f);
}

template class LevelTileUIT<BallSortCopy>;
template class LevelTileUIT<ColorSortCopy>;
template class LevelsPanelT<BallSortCopy>;
template class LevelsPanelT<ColorSortCopy>;

}  // namespace sortkit
