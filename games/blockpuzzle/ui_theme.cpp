/*
 * Keeps one of two colour themes loaded and has the controls follow it. The manager loads the
 * theme that the stored number selects, then reports changes through a static event. Text and
 * image controls answer by looking up their colour tag in the loaded theme, and the switch button
 * swaps its sprite, so the theme must be loaded before the event is raised.
 */
#include "games/blockpuzzle/ui_theme.h"

#include "engine/prefs/prefs.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

using engine::Prefs;

void UIThemeManagerBlockPuzzle::OnEnable() {
  if (!IsInstance()) return;
  initThemeStatus();
}

void UIThemeManagerBlockPuzzle::LoadNamed(std::string_view name) {
  currentUITheme = LoadTheme(name, textReader ? textReader : ContentReader());
}

void UIThemeManagerBlockPuzzle::initThemeStatus() {
  // With nothing stored this reads 0: the flag becomes true and no event goes out. Listeners
  // therefore also read the manager's state themselves when they are enabled.
  int stored = Prefs::GetInt(kDarkThemeKey, 0);
  isDarkThemeEnabled = stored == 0;
  LoadNamed(ThemeForStoredValue(stored));
  if (stored != 0) OnUIThemeChangedEvent.Invoke(false);
}

void UIThemeManagerBlockPuzzle::ToggleThemeStatus() {
  bool old = isDarkThemeEnabled;
  isDarkThemeEnabled = !old;
  // Leaving the first theme (old is true) loads kThemeTwo and stores 1; toggling back stores 0.
  LoadNamed(old ? kThemeTwo : kThemeOne);
  Prefs::SetInt(kDarkThemeKey, old ? 1 : 0);
  OnUIThemeChangedEvent.Invoke(isDarkThemeEnabled);
}

// ---- Theme-coloured controls ----------------------------------------------------------

void ThemeColorBlockPuzzle::OnEnable() {
  UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.AddListenerWhileEnabled(
      *this, [this](bool) { UpdateColor(); });
  // The event reports changes only, so this delayed call colours a control that was enabled after
  // the last one.
  Invoke(
      "UpdateColor", [this] { UpdateColor(); }, 0.1f);
}

void ThemeColorBlockPuzzle::UpdateColor() {
  engine::Graphic* graphic = control();
  if (!graphic) return;
  auto* manager = UIThemeManagerBlockPuzzle::Instance();
  if (!manager) return;
  // A tag the theme lacks leaves the control's colour as it is.
  if (std::optional<engine::Color> color = manager->currentUITheme.Find(UIColorTag))
    graphic->color = *color;
}

// ---- Theme switch ----------------------------------------------------------------------

void ThemeButtonBlockPuzzle::Start() {
  if (btnTheme) btnTheme->onClick.AddListener(*this, [this] { OnThemeTapped(); });
}

void ThemeButtonBlockPuzzle::OnThemeTapped() {
  if (!CanInput()) return;
  if (auto* manager = UIThemeManagerBlockPuzzle::Instance()) manager->ToggleThemeStatus();
}

void ThemeButtonBlockPuzzle::OnEnable() {
  UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.AddListenerWhileEnabled(
      *this, [this](bool dark) { ShowState(dark); });
  if (auto* manager = UIThemeManagerBlockPuzzle::Instance()) ShowState(manager->isDarkThemeEnabled);
}

void ThemeButtonBlockPuzzle::ShowState(bool isDarkThemeEnabled) {
  if (btnThemeImage)
    btnThemeImage->sprite = isDarkThemeEnabled ? nightModeOnSprite : nightModeOffSprite;
}

}  // namespace blockpuzzle
