#pragma once
// The hub: a scrolled list of entry buttons under two tabs (Games, Toys),
// with options, quit and rate panels, a tutorial hand and a loading panel.
// Its entry buttons open an entry's scene with the game bar overlay on top.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"

namespace shell {

class MainMenu : public engine::Behaviour {
 public:
  // The hub of the loaded hub scene (found on first use), or null.
  static MainMenu* Instance();

  // Authored.
  engine::Ref<engine::RectTransform> ButtonContainer;
  // Where each row of the scroll table really starts: rows with no entry in
  // the build take no room, so later rows move up (authored by the scene).
  std::map<float, float> rowPositions;
  engine::Ref<engine::GameObject> OptionsPanel, QuitPanel, RateUsPanel, Hand, LoadingPanel;
  std::vector<engine::AudioClipPtr> AudioClipsUi;
  engine::Ref<engine::AudioSource> AudioSourceUi;
  engine::Ref<engine::Button> GameBtn, ToysBtn;
  engine::SpritePtr selectedSprite, UnselectSprite;
  engine::Color selectedTextColor, unSelectTextColor;
  engine::Ref<engine::Scrollbar> _scrollbar;

  // State.
  bool isScrolling = false;
  float targetScrollValue = 0;

  // The list position that shows the row of an entry's scene (0 for any
  // name that has no row of its own).
  static float ScrollAnchorFor(const std::string& sceneName);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Bound to authored controls.
  void BtnGotoScene(const std::string& sceneName);
  void BtnGotoSceneToys(const std::string& sceneName);
  void Selection(const std::string& type);
  void BtnOptions();
  void BtnOptionsBack();
  void QuitOptions();
  void QuitOptionsBack();
  void QuitGame();
  void ShowRateUsPanel();
  void RateUs();
  void NoThanks();
  void CustomLink();
  void ClickSound();
  void BannerDisplay();
  void SliderValueChanged() {}

 private:
  engine::Routine TutorialHand();
  engine::Routine LoadingIEnumerator(std::string name);
  engine::Routine ScrollAnimation();
  engine::Routine RateUsPanelDelayed();
  // False, with a logged error, for a scene that is not in the build.
  bool CanOpen(const std::string& sceneName) const;
  static void SetActive(const engine::Ref<engine::GameObject>& go, bool on);
  void SetTabLook(engine::Button* button, bool selected);

  static inline engine::Ref<MainMenu> instance_;
};

}  // namespace shell
