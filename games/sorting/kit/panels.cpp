/*
 * Implements the panels shared by both sorting games, along with the settings, rating and sound
 * logic behind them. Panels build on ShowHidable for showing and hiding, persistent choices go
 * through preferences, and SharedUIManager hands out the panels held by its single instance. The
 * sound switch works through an event: a click changes the stored state, and the event then
 * updates the buttons. The template bodies live here, so the instantiations at the end decide
 * which games get which class.
 */
#include "games/sorting/kit/panels.h"

#include <optional>
#include <utility>

#include "engine/log/log.h"

namespace sortkit {

// ---- pop-up ----------------------------------------------------------------

template <typename Copy>
bool PopUpPanelT<Copy>::SetMViewModel(ViewModel model) {
  // Checked before anything is touched, so a refused model leaves the previous title, buttons and
  // handlers in place.
  if (model.Buttons.size() > _buttons.size()) {
    engine::Log::Errorf(ClassName<Copy>("PopUpPanel"), " '", this->gameObject().name(),
                        "': Too Many Buttons");
    return false;
  }
  if (_titleTxt) _titleTxt->text = model.Title;
  if (_messageTxt) _messageTxt->text = model.Message;
  engine::Ref<PopUpPanelT> self(this);
  for (size_t i = 0; i < _buttons.size(); ++i) {
    engine::Button* button = _buttons[i].get();
    if (!button) continue;
    // Buttons beyond the model are switched off: with three authored buttons and one entry, the
    // first is shown and the other two are hidden.
    bool used = i < model.Buttons.size();
    button->gameObject().SetActive(used);
    if (!used) continue;
    // Handlers that code added before go; those authored on the button stay.
    button->onClick.RemoveAllListeners();
    // The handler gets its own copy, because the model is moved away below and _mViewModel can be
    // replaced by a later call.
    Callback callback = model.Buttons[i].Callback;
    button->onClick.AddListener([self, callback] {
      // The hide starts first; the callback does not wait for it to end.
      if (self && self->Showing()) self->Hide(true, {});
      if (callback) callback();
    });
    if (auto* label = button->gameObject().template GetComponentInChildren<engine::Text>(true))
      label->text = model.Buttons[i].Title;
  }
  _mViewModel = std::move(model);
  return true;
}

template <typename Copy>
void PopUpPanelT<Copy>::ShowAsConfirmation(const std::string& title, const std::string& message,
                                           std::function<void(bool)> callback) {
  ViewModel model;
  model.Title = title;
  model.Message = message;
  // The order fixes the placement: "No" goes on the first authored button and "Yes" on the second.
  model.Buttons.push_back({"No", [callback] {
                             if (callback) callback(false);
                           }});
  model.Buttons.push_back({"Yes", [callback] {
                             if (callback) callback(true);
                           }});
  // With fewer than two authored buttons the model is refused; the panel is then not shown and the
  // callback gets no answer.
  if (!SetMViewModel(std::move(model))) return;
  Show(true, {});
}

template <typename Copy>
void PopUpPanelT<Copy>::ShowAsInfo(const std::string& title, const std::string& message,
                                   Callback onClose) {
  ViewModel model;
  model.Title = title;
  model.Message = message;
  // An empty onClose is fine, since the click handler tests the callback before calling it.
  model.Buttons.push_back({"Ok", std::move(onClose)});
  if (!SetMViewModel(std::move(model))) return;
  Show(true, {});
}

template <typename Copy>
void PopUpPanelT<Copy>::OnClickButton(Callback action) {
  this->Hide(true, {});
  if (action) action();
}

template <typename Copy>
void PopUpPanelT<Copy>::Show(bool animate, Callback completed) {
  ShowHidableT<Copy>::Show(animate, std::move(completed));
}

template <typename Copy>
void PopUpPanelT<Copy>::Hide(bool animate, Callback completed) {
  ShowHidableT<Copy>::Hide(animate, std::move(completed));
}

// ---- loading ---------------------------------------------------------------

template <typename Copy>
float LoadingPanelT<Copy>::Speed() const {
  // The animation's own speed wins when there is one; speed_ answers only while no animation is
  // set.
  return this->anim ? this->anim->speed : speed_;
}

template <typename Copy>
void LoadingPanelT<Copy>::SetSpeed(float speed) {
  // Stored in both places, so Speed() returns the value set here with or without an animation.
  speed_ = speed;
  if (this->anim) this->anim->speed = speed;
}

// ---- settings asset and consent --------------------------------------------

namespace {
// The function-local static is built on first use, so registering does not depend on the order in
// which globals are initialised.
std::optional<GameSettings>& RegisteredSettings() {
  static std::optional<GameSettings> settings;
  return settings;
}
}  // namespace

GameSettings GameSettings::Default() {
  // Returns a copy, so changes a caller makes do not reach the registered settings.
  if (RegisteredSettings()) return *RegisteredSettings();
  engine::Log::Errorf("GameSettings: no settings asset named '", DEFAULT_NAME,
                      "' is registered; the privacy-policy button stays hidden");
  return GameSettings{};
}

// A second registration replaces the first; Unregister makes Default() fall back to the error path
// again.
void GameSettings::Register(const GameSettings& settings) { RegisteredSettings() = settings; }
void GameSettings::Unregister() { RegisteredSettings().reset(); }

template <typename Copy>
void ConsentPanelT<Copy>::Awake() {
  // Decided at compile time: in colour sort this Awake does nothing, and the settings are not
  // consulted.
  if constexpr (Copy::kBallSort) {
    if (_privatePolicyBtn)
      _privatePolicyBtn->SetActive(GameSettings::Default()._privatePolicySetting.enable);
  }
}

// ---- rating prompt ---------------------------------------------------------

template <typename Copy>
bool RatingPopUpT<Copy>::Available() {
  // Once the player has rated, the prompt stays away whatever the game count is.
  if (RatingButtonT<Copy>::Rated()) return false;
  int next = PrefManagerT<Copy>::GetInt(kNextMinCountKey, MIN_GAME_COUNT_AT_START);
  // The comparison is strict: with a threshold of 5, five games are not enough and the sixth makes
  // the prompt available.
  return next < PrefManagerT<Copy>::GetInt(kTotalGameCountKey, 0);
}

template <typename Copy>
void RatingPopUpT<Copy>::OnClickRate() {
  // The flag is set before hiding, and Available() returns false from then on.
  RatingButtonT<Copy>::SetRated(true);
  this->Hide(true, {});
}

template <typename Copy>
void RatingPopUpT<Copy>::OnClickLater() {
  // Moves the threshold ahead of the current total. Saturating matters: a sum that wrapped to a
  // negative number would make the prompt available again at once.
  PrefManagerT<Copy>::SetInt(
      kNextMinCountKey,
      engine::mathf::AddSaturated(PrefManagerT<Copy>::GetInt(kTotalGameCountKey, 0),
                                  MIN_GAME_COUNT_AFTER_LATER));
  this->Hide(true, {});
}

// ---- sound switch ----------------------------------------------------------

template <typename Copy>
void AudioManagerT<Copy>::SetIsSoundEnable(bool on) {
  // Setting the current state again writes nothing and raises no event.
  if (on == IsSoundEnable()) return;
  // Stored before the event, so a listener that reads the preference back finds the new value.
  engine::Prefs::SetInt(kSoundKey, on ? 1 : 0);
  SoundStateChanged.Invoke(on);
}

template <typename Copy>
void SoundButtonT<Copy>::Awake() {
  // The button must be looked up before ShowPicture, which uses it to find the image. The first
  // picture is set directly because the event reports changes only.
  _button = this->template GetComponent<engine::Button>();
  ShowPicture(AudioManagerT<Copy>::IsSoundEnable());
}

template <typename Copy>
void SoundButtonT<Copy>::OnEnable() {
  // Keeps this button's picture right when the sound is switched from somewhere else.
  AudioManagerT<Copy>::SoundStateChanged.AddListenerWhileEnabled(
      *this, [this](bool on) { ShowPicture(on); });
}

template <typename Copy>
void SoundButtonT<Copy>::OnClick() {
  // The picture is not changed here; the new state comes back through SoundStateChanged.
  AudioManagerT<Copy>::SetIsSoundEnable(!AudioManagerT<Copy>::IsSoundEnable());
}

template <typename Copy>
void SoundButtonT<Copy>::ShowPicture(bool on) {
  // Entry 0 is the picture for sound on, entry 1 the one for sound off.
  shown_entry_ = on ? 0 : 1;
  engine::Image* image = nullptr;
  // The target graphic may be missing or not an Image; the cast then gives null and the Image on
  // this object is used instead.
  if (_button) image = dynamic_cast<engine::Image*>(_button->targetGraphic());
  if (!image) image = this->template GetComponent<engine::Image>();
  if (image) image->sprite = _soundEnableAndDisableSprites[static_cast<size_t>(shown_entry_)];
}

// ---- holder ----------------------------------------------------------------

template <typename Copy>
ConsentPanelT<Copy>* SharedUIManagerT<Copy>::ConsentPanel() {
  // A missing holder is logged here and in PopUpPanel, while the other getters return null
  // silently. The result can be null even with a holder, when its panel reference is empty, so
  // callers must test it.
  auto* holder = SharedUIManagerT::Instance();
  if (!holder) {
    engine::Log::Error(ClassName<Copy>("SharedUIManager") + ": no holder for the consent panel");
    return nullptr;
  }
  return holder->_consentPanel.get();
}

template <typename Copy>
PopUpPanelT<Copy>* SharedUIManagerT<Copy>::PopUpPanel() {
  auto* holder = SharedUIManagerT::Instance();
  if (!holder) {
    engine::Log::Error(ClassName<Copy>("SharedUIManager") + ": no holder for the pop-up panel");
    return nullptr;
  }
  return holder->_popUpPanel.get();
}

template <typename Copy>
LoadingPanelT<Copy>* SharedUIManagerT<Copy>::LoadingPanel() {
  auto* holder = SharedUIManagerT::Instance();
  return holder ? holder->_loadingPanel.get() : nullptr;
}

template <typename Copy>
RatingPopUpT<Copy>* SharedUIManagerT<Copy>::RatingPopUp() requires(Copy::kBallSort) {
  // The requires clause on this getter limits it to ball sort, and the one on PausePanel limits
  // that to colour sort; calling either for the other game fails to compile.
  auto* holder = SharedUIManagerT::Instance();
  return holder ? holder->_ratingPopUp.get() : nullptr;
}

template <typename Copy>
ShowHidableT<Copy>* SharedUIManagerT<Copy>::PausePanel() requires(!Copy::kBallSort) {
  auto* holder = SharedUIManagerT::Instance();
  return holder ? holder->_pausePanel.get() : nullptr;
}

// Explicit instantiation leaves out members whose requires clause is not met, so both games can be
// instantiated although each lacks one getter.
template class SharedUIManagerT<BallSortCopy>;
template class SharedUIManagerT<ColorSortCopy>;
template class PopUpPanelT<BallSortCopy>;
template class PopUpPanelT<ColorSortCopy>;
template class LoadingPanelT<BallSortCopy>;
template class LoadingPanelT<ColorSortCopy>;
template class ConsentPanelT<BallSortCopy>;
template class ConsentPanelT<ColorSortCopy>;
// Instantiated for ball sort alone, matching the constraint on SharedUIManager's RatingPopUp.
template class RatingPopUpT<BallSortCopy>;
template class AudioManagerT<BallSortCopy>;
template class AudioManagerT<ColorSortCopy>;
template class SoundButtonT<BallSortCopy>;
template class SoundButtonT<ColorSortCopy>;

}  // namespace sortkit
