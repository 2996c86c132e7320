/*
 * Holds one string table for the current language and hands its texts, and sprites found by path,
 * to tagged controls. Awake picks the stored or system language code and loads its table.
 * SetLanguage swaps the table, stores the code and then raises OnLanguageChangedEvent, on which
 * enabled controls refresh themselves and the rows of the language screen move their check mark.
 * Controls keep a tag rather than a text and look up the live manager at each refresh, through the
 * static helpers.
 */
#include "games/blockpuzzle/localization.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/navigation.h"

namespace blockpuzzle {

using engine::Prefs;

namespace {

// Works byte by byte, so it suits plain ASCII codes: "fr" gives "FR". The cast to unsigned char is
// needed because std::toupper is undefined for negative char values.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// ---- Manager -------------------------------------------------------------------------

void LocalizationManagerBlockPuzzle::Awake() {
  // A duplicate manager stops here, before it reads the settings or loads a table.
  if (!ClaimInstance()) return;
  if (!textReader) textReader = ContentReader();
  // A stored choice wins over the system language. The system code is not stored here, so the game
  // follows the device until SetLanguage writes a choice.
  std::string code = Prefs::HasKey(kLangCodeKey) ? Prefs::GetString(kLangCodeKey, defaultLangCode)
                                                 : GetSystemLanguageCode();
  if (!StringTableAsset(code)) {
    // A stored code that names no offered language (an old or damaged value): English.
    engine::Log::Warningf("stored language code ", engine::Log::Quote(code),
                          " is not offered; using ", defaultLangCode);
    code = defaultLangCode;
  }
  currentLangCode = code;
  InitLanguageXML(code, xDocLocalizedText);
  // An empty table counts as none, so each lookup then answers null.
  hasTable = !xDocLocalizedText.empty();
}

void LocalizationManagerBlockPuzzle::InitLanguageXML(const std::string& langCode,
                                                     StringTable& out) {
  out = LoadStringTable(langCode, textReader ? textReader : ContentReader());
}

// The table and the code must both be in place before the event is raised: listeners read them
// back through the manager while it runs, texts from the table and images by currentLangCode.
void LocalizationManagerBlockPuzzle::SetLanguage(const std::string& langCode) {
  InitLanguageXML(langCode, xDocLocalizedText);
  hasTable = !xDocLocalizedText.empty();
  Prefs::SetString(kLangCodeKey, langCode);
  currentLangCode = langCode;
  OnLanguageChangedEvent.Invoke(langCode);
}

std::string LocalizationManagerBlockPuzzle::GetSystemLanguageCode() const {
  return std::string(SystemLanguageCode(engine::Application::systemLanguage()));
}

// The result points into the table that the next SetLanguage overwrites, so copy the text instead
// of keeping the pointer.
const std::string* LocalizationManagerBlockPuzzle::GetLocalizedTextForTag(
    std::string_view tag) const {
  if (!hasTable) return nullptr;
  return xDocLocalizedText.Find(tag);
}

engine::SpritePtr LocalizationManagerBlockPuzzle::FindSprite(std::string_view path) const {
  auto it = spriteResources.find(path);
  return it == spriteResources.end() ? nullptr : it->second;
}

engine::SpritePtr LocalizationManagerBlockPuzzle::GetLocalizedImageForTag(
    std::string_view tag) const {
  return FindSprite("LocalizedImages/" + Upper(currentLangCode) + "/" + std::string(tag));
}

// A tag without an entry empties the control, while the image version below keeps the sprite it
// already shows.
void LocalizationExtentionBlockPuzzle::SetLocalizedTextForTag(engine::Text* text,
                                                              std::string_view tag) {
  if (!text) return;
  auto* manager = LocalizationManagerBlockPuzzle::Instance();
  const std::string* found = manager ? manager->GetLocalizedTextForTag(tag) : nullptr;
  text->text = found ? *found : std::string();
}

void LocalizationExtentionBlockPuzzle::SetLocalizedImageForTag(engine::Image* image,
                                                               std::string_view tag) {
  if (!image) return;
  auto* manager = LocalizationManagerBlockPuzzle::Instance();
  if (engine::SpritePtr sprite = manager ? manager->GetLocalizedImageForTag(tag) : nullptr)
    image->sprite = sprite;
}

// ---- Tagged controls -------------------------------------------------------------------

void LocalizedControlBlockPuzzle::OnEnable() {
  // The listener is dropped while the control is disabled, so a language change can pass it by.
  // The refresh queued below on each enabling catches up with it.
  LocalizationManagerBlockPuzzle::OnLanguageChangedEvent.AddListenerWhileEnabled(
      *this, [this](const std::string&) { Refresh(); });
  Invoke(
      "Refresh", [this] { Refresh(); }, 0.01f);
}

void LocalizedControlBlockPuzzle::Refresh() {
  // Leaves an untagged control as it was set up; without this check the failed lookup would blank
  // its text.
  if (IsBlank(txtTag)) return;
  Apply();
}

void LocalizedTextBlockPuzzle::Awake() { thisText = GetComponent<engine::Text>(); }
void LocalizedTextBlockPuzzle::Apply() {
  LocalizationExtentionBlockPuzzle::SetLocalizedTextForTag(thisText.get(), txtTag);
}

void LocalizedImageBlockPuzzle::Awake() { thisImage = GetComponent<engine::Image>(); }
void LocalizedImageBlockPuzzle::Apply() {
  LocalizationExtentionBlockPuzzle::SetLocalizedImageForTag(thisImage.get(), txtTag);
}

// ---- Language screen ---------------------------------------------------------------------

void SelectLanguageBlockPuzzle::Start() {
  auto* manager = LocalizationManagerBlockPuzzle::Instance();
  if (!manager || !LangaugeButtonTemplate || !langaugeSelectionContent) return;
  for (const Langauge& language : manager->LanguageList) {
    if (!language.isAvailable) continue;
    engine::GameObject& row =
        engine::Instantiate(LangaugeButtonTemplate, langaugeSelectionContent.get());
    row.SetName("btn-" + std::string(language.LanguageName));
    // The row's own Start compares LanguageCode with the current language, so the code has to be
    // filled in here, before that runs.
    if (auto* button = row.GetComponent<LanguageButtonBlockPuzzle>()) {
      button->LanguageCode = std::string(language.LangaugeCode);
      if (button->FlagImage) button->FlagImage->sprite = manager->FindSprite(language.imgFlag);
      if (button->txtLanguageName)
        button->txtLanguageName->text = std::string(language.LanguageName);
    }
    row.transform().SetLocalScale({1, 1, 1});
    row.SetActive(true);
  }
}

void SelectLanguageBlockPuzzle::OnCloseButtonPressed() {
  // CanInput also locks touch for a moment when it succeeds, so a quick second tap on the button
  // is ignored.
  if (!CanInput()) return;
  PlayClick();
  ExtentionMethodsBlockPuzzle::Deactivate(&gameObject());
}

void LanguageButtonBlockPuzzle::Awake() { btnLanguage = GetComponent<engine::Button>(); }

void LanguageButtonBlockPuzzle::Start() {
  if (auto* manager = LocalizationManagerBlockPuzzle::Instance())
    ShowCurrent(manager->getCurrentLanguageCode());
}

void LanguageButtonBlockPuzzle::OnEnable() {
  if (btnLanguage)
    // Dropped as the row is hidden, so a row shown again answers a tap once.
    btnLanguage->onClick.AddListenerWhileEnabled(*this, [this] { OnLanguageTapped(); });
  LocalizationManagerBlockPuzzle::OnLanguageChangedEvent.AddListenerWhileEnabled(
      *this, [this](const std::string& code) { ShowCurrent(code); });
}

// Only the current row moves, and the others keep their order: with rows A, B, C, choosing C gives
// C, A, B, and choosing B next gives B, C, A.
void LanguageButtonBlockPuzzle::ShowCurrent(const std::string& code) {
  bool current = code == LanguageCode;
  if (current) transform().SetAsFirstSibling();
  if (checkMarkImage) checkMarkImage->gameObject().SetActive(current);
}

void LanguageButtonBlockPuzzle::OnLanguageTapped() {
  if (!CanInput()) return;
  PlayClick();
  // The row does not mark itself; SetLanguage raises the event, and through it each enabled row
  // sets or clears its own mark.
  if (auto* manager = LocalizationManagerBlockPuzzle::Instance())
    manager->SetLanguage(LanguageCode);
}

}  // namespace blockpuzzle
