/*
 * Checks on the booted game scene that tagged texts, tagged images and coloured controls follow
 * the chosen language and theme, and that stored choices take effect at the next start. The tests
 * press the game's own buttons by object name, then compare what the live components hold with the
 * string table or the current theme. A stored preference has to be written before booting, because
 * it is read during the start. The theme event is static and outlives a test's locals, so a test
 * that adds a listener also removes it.
 */
#include <gtest/gtest.h>

#include "games/blockpuzzle/content/sprites.h"
#include "games/blockpuzzle/data/content.h"
#include "games/blockpuzzle/localization.h"
#include "games/blockpuzzle/tests/scene_fixture.h"
#include "games/blockpuzzle/ui_theme.h"

namespace blockpuzzle::testing {
namespace {

using engine::Prefs;

std::vector<LocalizedTextBlockPuzzle*> TaggedTexts() {
  return engine::FindObjectsOfType<LocalizedTextBlockPuzzle>();
}

// Gives "?" when the object or its Text component is missing, so an expectation fails with a
// readable value instead of reading through null.
std::string TextOf(const char* object_name) {
  engine::GameObject* go = engine::GameObject::Find(object_name);
  return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text : "?";
}

TEST_F(TilewickTest, ALanguageChangeRefreshesEveryTaggedTextAndImageAndSurvivesARestart) {
  Boot();
  EXPECT_EQ(TextOf("Subtitle"), "Block Puzzle");
  // A tagged image with a French picture and one without.
  auto* manager = LocalizationManagerBlockPuzzle::Instance();
  // The flag sprite serves as the French picture; it only has to differ from the original. Its key
  // joins the language code FR and the tag img-title, and nothing is registered for img-missing.
  engine::SpritePtr french_title = content::FlagSprite("flag-fr");
  manager->spriteResources["LocalizedImages/FR/img-title"] = french_title;
  engine::SpritePtr original = content::PanelSprite();
  auto& canvas = *engine::GameObject::Find("UICanvas");
  engine::GameObject* images[2];
  for (int i = 0; i < 2; ++i) {
    auto& go =
        h.engine().activeScene()->CreateUI(i ? "NoFrench" : "Title-Image", &canvas.transform());
    go.AddComponent<engine::Image>().sprite = original;
    go.AddComponent<LocalizedImageBlockPuzzle>().txtTag = i ? "img-missing" : "img-title";
    images[i] = &go;
  }
  // Lets the components added above run before the language changes.
  h.Frames(3);

  // The scene opens with the mode selection on top, so it is closed before the options are used.
  Press("btn-close-mode");
  Press("btn-options-language");
  h.Advance(0.2);
  // Stops the test here if the language list did not appear, since everything below depends on
  // this row.
  ASSERT_TRUE(engine::GameObject::Find("btn-Français"));
  Press("btn-Français");

  EXPECT_EQ(Prefs::GetString(kLangCodeKey), "FR");
  EXPECT_EQ(manager->getCurrentLanguageCode(), "FR");
  // The expected strings come from the same content table, so no translation is copied into the
  // test. The table name is lower-case "fr", while the stored code is "FR".
  StringTable french = LoadStringTable("fr", ContentReader());
  // Only texts active in the hierarchy are compared; the test demands nothing of hidden ones.
  for (LocalizedTextBlockPuzzle* t : TaggedTexts())
    if (t->gameObject().activeInHierarchy()) {
      EXPECT_EQ(t->thisText->text, french.Text(t->txtTag)) << t->txtTag;
    }
  EXPECT_EQ(images[0]->GetComponent<engine::Image>()->sprite, french_title);
  EXPECT_EQ(images[1]->GetComponent<engine::Image>()->sprite, original);

  // The French row moves to the top with the check mark; the others lose theirs.
  auto rows = engine::FindObjectsOfType<LanguageButtonBlockPuzzle>();
  ASSERT_EQ(rows.size(), LanguageList().size());
  for (LanguageButtonBlockPuzzle* row : rows) {
    bool french_row = row->LanguageCode == "FR";
    EXPECT_EQ(row->checkMarkImage->gameObject().activeSelf(), french_row) << row->LanguageCode;
    if (french_row) {
      EXPECT_EQ(row->transform().GetSiblingIndex(), 0);
    }
  }

  // Nothing chooses a language after this restart, so FR can only come from the stored key.
  h.Restart();
  h.engine().SetBuildList(SceneOptions().build_list);
  h.Boot();
  h.Advance(0.1);
  EXPECT_EQ(LocalizationManagerBlockPuzzle::Instance()->getCurrentLanguageCode(), "FR");
  EXPECT_EQ(TextOf("Subtitle"), french.Text("txt-game-subtitle"));
}

TEST_F(TilewickTest, ABadStoredLanguageCodeFallsBackToEnglish) {
  Prefs::SetString(kLangCodeKey, "../../etc/passwd");
  Boot();
  auto* manager = LocalizationManagerBlockPuzzle::Instance();
  EXPECT_EQ(manager->getCurrentLanguageCode(), "en");
  // The table's source is checked as well as the code, to show that the English strings were
  // really loaded and not just reported.
  EXPECT_EQ(manager->xDocLocalizedText.source(), "strings-en");
  EXPECT_EQ(TextOf("Subtitle"), "Block Puzzle");
  // What the player stored is left alone.
  EXPECT_EQ(Prefs::GetString(kLangCodeKey), "../../etc/passwd");
}

// A 10 MB stored language code costs the log one short line at each start, not 10 MB.
TEST_F(TilewickTest, AHugeStoredLanguageCodeIsLoggedAsABoundedPrefix) {
  // 10 << 20 is 10,485,760 characters.
  Prefs::SetString(kLangCodeKey, std::string(10 << 20, 'Q'));
  // Capturing begins before Boot(), because the warning is written during the start.
  engine::LogCapture log;
  Boot();
  EXPECT_EQ(LocalizationManagerBlockPuzzle::Instance()->getCurrentLanguageCode(), "en");
  bool warned = false;
  for (const auto& line : log.lines()) {
    // The limit holds for every captured line, not only the warning. The failure message is cut to
    // 80 characters so that it stays short itself.
    EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 80);
    warned = warned || line.text.find("stored language code \"QQQQ") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

TEST_F(TilewickTest, ABlankTagIsNeverTouchedAndAMissingTagShowsNothing) {
  Boot();
  auto& canvas = *engine::GameObject::Find("UICanvas");
  auto& blank = h.engine().activeScene()->CreateUI("Blank", &canvas.transform());
  blank.AddComponent<engine::Text>().text = "kept";
  // A tag made only of spaces counts as blank, so the component leaves the text alone.
  blank.AddComponent<LocalizedTextBlockPuzzle>().txtTag = "   ";
  auto& missing = h.engine().activeScene()->CreateUI("Missing", &canvas.transform());
  missing.AddComponent<engine::Text>().text = "old";
  // A tag that the table lacks is still looked up: the empty result replaces "old".
  missing.AddComponent<LocalizedTextBlockPuzzle>().txtTag = "txt-no-such-tag";
  h.Frames(3);
  EXPECT_EQ(blank.GetComponent<engine::Text>()->text, "kept");
  EXPECT_EQ(missing.GetComponent<engine::Text>()->text, "");
}

TEST_F(TilewickTest, TheThemeSwitchTogglesTheThemeAndItsStoredKey) {
  Boot();
  auto* themes = UIThemeManagerBlockPuzzle::Instance();
  // Three values move together: kThemeOne goes with isDarkThemeEnabled true and a stored 0,
  // kThemeTwo with false and a stored 1.
  EXPECT_TRUE(themes->isDarkThemeEnabled);
  EXPECT_EQ(themes->currentUITheme.name, kThemeOne);
  // Records the argument of each theme event. Two presses must leave exactly {false, true}, which
  // also shows that opening the settings raises nothing.
  std::vector<bool> raised;
  auto id = UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.AddListener(
      [&](bool v) { raised.push_back(v); });

  Press("btn-close-mode");
  Press("btn-options-settings");
  h.Advance(0.2);
  auto& button = *engine::FindObjectOfType<ThemeButtonBlockPuzzle>();
  // While the flag is true the button shows nightModeOnSprite, and that field holds the
  // "night-off" picture.
  EXPECT_EQ(button.btnThemeImage->sprite, button.nightModeOnSprite);
  engine::Text& title = *engine::GameObject::Find("Title")->GetComponent<engine::Text>();

  // What the player sees: night mode off in the light theme, on in the dark one.
  EXPECT_EQ(button.btnThemeImage->sprite, content::SwitchSprite("night-off"));

  Press("btn-theme");
  EXPECT_FALSE(themes->isDarkThemeEnabled);
  EXPECT_EQ(themes->currentUITheme.name, kThemeTwo);
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(Prefs::GetInt(kDarkThemeKey, -1), 1);
  EXPECT_EQ(button.btnThemeImage->sprite, button.nightModeOffSprite);
  EXPECT_EQ(button.btnThemeImage->sprite, content::SwitchSprite("night-on"));
  EXPECT_EQ(title.color, *themes->currentUITheme.Find("text-title"));

  Press("btn-theme");
  EXPECT_TRUE(themes->isDarkThemeEnabled);
  EXPECT_EQ(themes->currentUITheme.name, kThemeOne);
  EXPECT_EQ(Prefs::GetInt(kDarkThemeKey, -1), 0);
  EXPECT_EQ(button.btnThemeImage->sprite, button.nightModeOnSprite);
  EXPECT_EQ(title.color, *themes->currentUITheme.Find("text-title"));
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));
  UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.RemoveListener(id);
}

TEST_F(TilewickTest, AStoredDarkThemeIsInForceFromTheStart) {
  Prefs::SetInt(kDarkThemeKey, 1);
  int raised = 0;
  // Added before booting, to catch the event raised during the start. Each false adds 1 and each
  // true adds 100, so a total of 1 means a single call with false; two such calls would give 2.
  auto id = UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.AddListener(
      [&](bool v) { raised += v ? 100 : 1; });
  // Calls the harness directly, because the fixture's Boot() would run another 0.3 s before the
  // count is read.
  h.Boot();
  auto* themes = UIThemeManagerBlockPuzzle::Instance();
  EXPECT_EQ(themes->currentUITheme.name, kThemeTwo);
  EXPECT_FALSE(themes->isDarkThemeEnabled);
  EXPECT_EQ(raised, 1);  // once, with false
  h.Advance(0.12);       // coloured controls update within 0.1 s of being enabled
  engine::Text& title = *engine::GameObject::Find("Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title.color, *themes->currentUITheme.Find("text-title"));
  // The listener holds a reference to the local counter, so it must go before the test returns.
  UIThemeManagerBlockPuzzle::OnUIThemeChangedEvent.RemoveListener(id);
}

}  // namespace
}  // namespace blockpuzzle::testing
