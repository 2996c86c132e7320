#pragma once
// The panels every scene of a sorting game shares: the pop-up that asks a
// yes-or-no question or shows a message, the loading panel, the privacy
// consent panel, the tutorial panel, the ball game's rating prompt, the kept
// holder of these panels (SharedUIManager), and the sound switch
// (AudioManager and its SoundButton).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/sorting/kit/copies.h"
#include "games/sorting/kit/pref_manager.h"
#include "games/sorting/kit/show_hidable.h"

namespace sortkit {

// ---- pop-up ----------------------------------------------------------------

template <typename Copy>
class PopUpPanelT : public ShowHidableT<Copy> {
 public:
  struct ViewModel {
    struct Button {
      std::string Title;
      ::sortkit::Callback Callback;
    };
    std::string Title;
    std::string Message;
    std::vector<Button> Buttons;
  };

  // Authored.
  engine::Ref<engine::Text> _titleTxt;
  engine::Ref<engine::Text> _messageTxt;
  std::vector<engine::Ref<engine::Button>> _buttons;

  const ViewModel& MViewModel() const { return _mViewModel; }
  // Lays the model out. A model with more buttons than the panel has is
  // refused with "Too Many Buttons": the panel keeps its content and false
  // is returned.
  bool SetMViewModel(ViewModel model);

  // Buttons "No" and "Yes"; `callback` gets false for No, true for Yes.
  void ShowAsConfirmation(const std::string& title, const std::string& message,
                          std::function<void(bool)> callback);
  // One button "Ok" that calls `onClose`.
  void ShowAsInfo(const std::string& title, const std::string& message, Callback onClose);
  // For authored buttons: an animated hide, then `action`.
  void OnClickButton(Callback action);

  void Show(bool animate = true, Callback completed = {}) override;
  void Hide(bool animate = true, Callback completed = {}) override;

 protected:
  const char* PanelKind() const override { return "PopUpPanel"; }

 private:
  ViewModel _mViewModel;
};

// ---- loading, consent, tutorial --------------------------------------------

template <typename Copy>
class LoadingPanelT : public ShowHidableT<Copy> {
 public:
  // The speed of the panel's animation.
  float Speed() const;
  void SetSpeed(float speed);

 protected:
  const char* PanelKind() const override { return "LoadingPanel"; }

 private:
  float speed_ = 1.f;
};

// What the ball game's settings asset holds that the app reads: whether the
// consent panel offers its privacy-policy button.
struct GameSettings {
  static constexpr const char* DEFAULT_NAME = "GameSettings";
  static constexpr const char* PRIVATE_POLICY_SETTING = "_privatePolicySetting";
  struct PrivatePolicySetting {
    bool enable = false;
    std::string url;  // not read by the app
  };
  PrivatePolicySetting _privatePolicySetting;

  // The asset as the content registered it under DEFAULT_NAME; without one,
  // an asset with the privacy button switched off (and a logged error).
  static GameSettings Default();
  static void Register(const GameSettings& settings);
  static void Unregister();
};

template <typename Copy>
class ConsentPanelT : public ShowHidableT<Copy> {
 public:
  // Ball game only: the privacy-policy button, shown when the settings say so.
  engine::Ref<engine::GameObject> _privatePolicyBtn;

  void OnClickYes() { this->Hide(true, {}); }
  void OnClickNo() { this->Hide(true, {}); }
  void Awake() override;

 protected:
  const char* PanelKind() const override { return "ConsentPanel"; }
};

template <typename Copy>
class TutorialPanelT : public ShowHidableT<Copy> {
 protected:
  const char* PanelKind() const override { return "TutorialPanel"; }
};

// ---- rating prompt (ball game) ---------------------------------------------

template <typename Copy>
class RatingButtonT : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kRatedKey = "Rated";
  static bool Rated() { return PrefManagerT<Copy>::GetBool(kRatedKey, false); }
  static void SetRated(bool rated) { PrefManagerT<Copy>::SetBool(kRatedKey, rated); }
  static void OpenUrl() { SetRated(true); }
  void OnPointerClick(engine::PointerEventData&) override { SetRated(true); }
};

template <typename Copy>
class RatingPopUpT : public ShowHidableT<Copy> {
 public:
  static constexpr const char* kNextMinCountKey = "Rating_NEXT_MIN_COUNT";
  static constexpr const char* kTotalGameCountKey = "TOTAL_GAME_COUNT";
  static constexpr int MIN_GAME_COUNT_AT_START = 5;
  static constexpr int MIN_GAME_COUNT_AFTER_LATER = 50;

  static bool Available();
  void OnClickRate();
  void OnClickLater();

 protected:
  const char* PanelKind() const override { return "RatingPopUp"; }
};

// ---- sound switch ----------------------------------------------------------

template <typename Copy>
class AudioManagerT : public Singleton<Copy, AudioManagerT<Copy>> {
 public:
  static constexpr const char* kSoundKey = "IsSoundEnable";
  // Sound is on while the stored value is 1 (the default). Both games use the
  // same key, so the switch is shared between them.
  static bool IsSoundEnable() { return engine::Prefs::GetInt(kSoundKey, 1) == 1; }
  // Stores the new value and raises SoundStateChanged when it differs.
  static void SetIsSoundEnable(bool on);
  static inline engine::Event<bool> SoundStateChanged;
};

template <typename Copy>
class SoundButtonT : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  // Authored: entry 0 is shown while sound is on, entry 1 while it is off.
  std::array<engine::SpritePtr, 2> _soundEnableAndDisableSprites;

  engine::Button* button() const { return _button.get(); }
  // The picture shown now (0 on, 1 off), for tests and tools.
  int shownEntry() const { return shown_entry_; }

  void Awake() override;
  void OnEnable() override;
  void OnPointerClick(engine::PointerEventData&) override { OnClick(); }
  void OnClick();

 private:
  void ShowPicture(bool on);
  engine::Ref<engine::Button> _button;
  int shown_entry_ = -1;
};

// ---- the kept holder of the shared panels ----------------------------------

template <typename Copy>
class SharedUIManagerT : public Singleton<Copy, SharedUIManagerT<Copy>> {
 public:
  // Authored children of the holder.
  engine::Ref<LoadingPanelT<Copy>> _loadingPanel;
  engine::Ref<PopUpPanelT<Copy>> _popUpPanel;
  engine::Ref<ConsentPanelT<Copy>> _consentPanel;
  engine::Ref<RatingPopUpT<Copy>> _ratingPopUp;  // ball game
  engine::Ref<ShowHidableT<Copy>> _pausePanel;   // colour game

  // The kept holder's panels; none while no holder exists (logged for the
  // two panels every scene needs).
  static ConsentPanelT<Copy>* ConsentPanel();
  static PopUpPanelT<Copy>* PopUpPanel();
  static LoadingPanelT<Copy>* LoadingPanel();
  static RatingPopUpT<Copy>* RatingPopUp() requires(Copy::kBallSort);
  static ShowHidableT<Copy>* PausePanel() requires(!Copy::kBallSort);
};

extern template class SharedUIManagerT<BallSortCopy>;
extern template class SharedUIManagerT<ColorSortCopy>;
extern template class PopUpPanelT<BallSortCopy>;
extern template class PopUpPanelT<ColorSortCopy>;
extern template class LoadingPanelT<BallSortCopy>;
extern template class LoadingPanelT<ColorSortCopy>;
extern template class ConsentPanelT<BallSortCopy>;
extern template class ConsentPanelT<ColorSortCopy>;
extern template class RatingPopUpT<BallSortCopy>;
extern template class AudioManagerT<BallSortCopy>;
extern template class AudioManagerT<ColorSortCopy>;
extern template class SoundButtonT<BallSortCopy>;
extern template class SoundButtonT<ColorSortCopy>;

}  // namespace sortkit
