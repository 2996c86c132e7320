#pragma once
// Texts and pictures in the player's language: the manager that picks the language and loads
// its string table, the tagged text and image controls, and the language screen.
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "games/blockpuzzle/data/string_table.h"
#include "games/blockpuzzle/data/text_reader.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

inline constexpr const char* kLangCodeKey = "currentLangCode";

class LocalizationManagerBlockPuzzle : public SingletonBlockPuzzle<LocalizationManagerBlockPuzzle> {
 public:
  static inline engine::Event<const std::string&> OnLanguageChangedEvent;

  // The parsed table of the current language; `hasTable` once one was loaded.
  StringTable xDocLocalizedText;
  bool hasTable = false;
  std::string defaultLangCode = std::string(kDefaultLangCode);
  std::string currentLangCode = std::string(kDefaultLangCode);
  std::vector<Langauge> LanguageList;
  // Sprite resources by path: localized images ("LocalizedImages/FR/img-title") and flags.
  std::map<std::string, engine::SpritePtr, std::less<>> spriteResources;
  // Supplies the string tables (the content folder unless a test sets another).
  TextReader textReader;

  // The text of the tag, or null when no table is loaded or no entry matches.
  const std::string* GetLocalizedTextForTag(std::string_view tag) const;
  engine::SpritePtr GetLocalizedImageForTag(std::string_view tag) const;
  void SetLanguage(const std::string& langCode);
  void InitLanguageXML(const std::string& langCode, StringTable& out);
  std::string GetSystemLanguageCode() const;
  const std::string& getCurrentLanguageCode() const { return currentLangCode; }
  engine::SpritePtr FindSprite(std::string_view path) const;

  void Awake() override;
};

struct LocalizationExtentionBlockPuzzle {
  static void SetLocalizedTextForTag(engine::Text* text, std::string_view tag);
  static void SetLocalizedImageForTag(engine::Image* image, std::string_view tag);
};

// Shared shape of the tagged text and image controls.
class LocalizedControlBlockPuzzle : public engine::Behaviour {
 public:
  std::string txtTag;
  void OnEnable() override;
  void Refresh();

 protected:
  virtual void Apply() = 0;
};

class LocalizedTextBlockPuzzle : public LocalizedControlBlockPuzzle {
 public:
  engine::Ref<engine::Text> thisText;
  void Awake() override;

 protected:
  void Apply() override;
};

class LocalizedImageBlockPuzzle : public LocalizedControlBlockPuzzle {
 public:
  engine::Ref<engine::Image> thisImage;
  void Awake() override;

 protected:
  void Apply() override;
};

// One row of the language screen.
class LanguageButtonBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> btnLanguage;
  std::string LanguageCode;
  engine::Ref<engine::Image> checkMarkImage, FlagImage;
  engine::Ref<engine::Text> txtLanguageName;

  void OnLanguageTapped();
  void ShowCurrent(const std::string& code);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
};

class SelectLanguageBlockPuzzle : public engine::Behaviour {
 public:
  engine::Prefab LangaugeButtonTemplate;
  engine::Ref<engine::Transform> langaugeSelectionContent;

  void OnCloseButtonPressed();
  void Start() override;
};

}  // namespace blockpuzzle
