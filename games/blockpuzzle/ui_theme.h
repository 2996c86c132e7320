#pragma once
// The two colour themes: the manager, the theme-coloured controls and the theme switch.
#include <string>

#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/blockpuzzle/data/text_reader.h"
#include "games/blockpuzzle/data/theme.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

inline constexpr const char* kDarkThemeKey = "isDarkThemeEnabled";

class UIThemeManagerBlockPuzzle : public SingletonBlockPuzzle<UIThemeManagerBlockPuzzle> {
 public:
  static inline engine::Event<bool> OnUIThemeChangedEvent;

  UIThemeBlockPuzzle currentUITheme;
  // True while "UI Theme-1" is in force, false while "UI Theme-2" is (the stored value's
  // opposite).
  bool isDarkThemeEnabled = true;
  // Supplies the theme files (the content folder unless a test sets another).
  TextReader textReader;

  void initThemeStatus();
  void ToggleThemeStatus();

  void OnEnable() override;

 private:
  void LoadNamed(std::string_view name);
};

class ThemeColorBlockPuzzle : public engine::Behaviour {
 public:
  std::string UIColorTag;
  void OnEnable() override;
  void UpdateColor();

 protected:
  virtual engine::Graphic* control() const = 0;
};

class UIFontColorBlockPuzzle : public ThemeColorBlockPuzzle {
 public:
  engine::Ref<engine::Text> currentText;
  void Awake() override { currentText = GetComponent<engine::Text>(); }

 protected:
  engine::Graphic* control() const override { return currentText.get(); }
};

class UIImageColorBlockPuzzle : public ThemeColorBlockPuzzle {
 public:
  engine::Ref<engine::Image> currentImage;
  void Awake() override { currentImage = GetComponent<engine::Image>(); }

 protected:
  engine::Graphic* control() const override { return currentImage.get(); }
};

class ThemeButtonBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> btnTheme;
  engine::Ref<engine::Image> btnThemeImage;
  engine::SpritePtr nightModeOnSprite, nightModeOffSprite;

  void OnThemeTapped();
  void ShowState(bool isDarkThemeEnabled);

  void Start() override;
  void OnEnable() override;
};

}  // namespace blockpuzzle
