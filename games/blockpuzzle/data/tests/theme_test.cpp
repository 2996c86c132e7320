#include "games/blockpuzzle/data/theme.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/content.h"

namespace blockpuzzle {
namespace {

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;

TEST(HexColorTest, ReadsSixOrEightHexDigits) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  } cases[] = {
      {"#FFFFFF", Color(1, 1, 1, 1)},
      {"#000000", Color(0, 0, 0, 1)},
      {"#ff000080", Color(1, 0, 0, 128 / 255.f)},
      {"#00Ff00", Color(0, 1, 0, 1)},
      {"FFFFFF", std::nullopt},
      {"#FFF", std::nullopt},
      {"#FFFFFFF", std::nullopt},
      {"#GGGGGG", std::nullopt},
      {"#FFFFFF ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHexColor(c.text), c.color) << c.text;
}

TEST(ThemeTest, FirstEntryOfATagWins) {
  std::optional<UIThemeBlockPuzzle> theme = ParseTheme(R"(<UITheme name="UI Theme-1">
      <UIThemeTag tagName="bg-main" UIColor="#102030"/>
      <UIThemeTag tagName="bg-main" UIColor="#FFFFFF"/>
      <UIThemeTag tagName="overlay" UIColor="#00000080"/>
    </UITheme>)",
                                                       "UI Theme-1");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->name, "UI Theme-1");
  EXPECT_EQ(theme->Find("bg-main"), Color::Hex(0x102030));
  EXPECT_EQ(theme->Find("overlay"), Color(0, 0, 0, 128 / 255.f));
  EXPECT_EQ(theme->Find("missing"), std::nullopt);
}

TEST(ThemeTest, BadThemesAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    const char* xml;
    const char* logged;
  } cases[] = {
      {"malformed", "<UITheme><UIThemeTag tagName=\"a\" UIColor=\"#000000\"></UITheme>",
       "malformed XML"},
      {"other top element", "<Theme/>", "\"Theme\""},
      {"document type", "<!DOCTYPE UITheme><UITheme/>", "document type"},
      {"unknown element", "<UITheme><Colour/></UITheme>", "unexpected element"},
      {"no tag name", "<UITheme><UIThemeTag UIColor=\"#000000\"/></UITheme>", "no tagName"},
      {"bad colour", "<UITheme><UIThemeTag tagName=\"a\" UIColor=\"red\"/></UITheme>",
       "not #RRGGBB"},
      {"no colour", "<UITheme><UIThemeTag tagName=\"a\"/></UITheme>", "not #RRGGBB"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ParseTheme(c.xml, "UI Theme-2")) << c.what;
    EXPECT_TRUE(log.Contains("UI Theme-2", LogLevel::Error)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.what;
  }
}

TEST(ThemeTest, StoredValueChoosesTheTheme) {
  EXPECT_EQ(ThemeForStoredValue(0), kThemeOne);
  EXPECT_EQ(ThemeForStoredValue(1), kThemeTwo);
  EXPECT_EQ(ThemeForStoredValue(-3), kThemeTwo);
  EXPECT_EQ(ThemeContentPath("UI Theme-3"), std::nullopt);
}

TEST(LoadThemeTest, BadThemeFallsBackToThemeOne) {
  const std::string one = R"(<UITheme name="UI Theme-1">
      <UIThemeTag tagName="bg-main" UIColor="#FFFFFF"/></UITheme>)";
  const std::string two = R"(<UITheme name="UI Theme-2">
      <UIThemeTag tagName="bg-main" UIColor="#000000"/></UITheme>)";
  struct Case {
    const char* what;
    std::string_view name;
    std::map<std::string, std::string> files;
    const char* theme;  // name of the theme in force; "" for none
    int errors;
  } cases[] = {
      {"theme two",
       kThemeTwo,
       {{"themes/ui-theme-1.xml", one}, {"themes/ui-theme-2.xml", two}},
       "UI Theme-2",
       0},
      {"theme two missing", kThemeTwo, {{"themes/ui-theme-1.xml", one}}, "UI Theme-1", 1},
      {"theme two broken",
       kThemeTwo,
       {{"themes/ui-theme-1.xml", one}, {"themes/ui-theme-2.xml", "<UITheme>"}},
       "UI Theme-1",
       2},
      {"unknown name", "UI Theme-9", {{"themes/ui-theme-1.xml", one}}, "UI Theme-1", 1},
      {"both missing", kThemeTwo, {}, "", 2},
  };
  for (const Case& c : cases) {
    LogCapture log;
    TextReader read = [&](std::string_view path) -> std::optional<std::string> {
      auto it = c.files.find(std::string(path));
      if (it == c.files.end()) return std::nullopt;
      return it->second;
    };
    UIThemeBlockPuzzle theme = LoadTheme(c.name, read);
    EXPECT_EQ(theme.name, c.theme) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.what;
    if (*c.theme == 0) {
      EXPECT_TRUE(theme.UIStyle.empty()) << c.what;
    }
  }
}

TEST(ShippedThemesTest, BothThemesDefineEveryTagOnce) {
  std::set<std::string_view> tags(ThemeTags().begin(), ThemeTags().end());
  ASSERT_EQ(tags.size(), ThemeTags().size());
  std::map<std::string, engine::Color> backgrounds;
  for (std::string_view name : {kThemeOne, kThemeTwo}) {
    SCOPED_TRACE(std::string(name));
    LogCapture log;
    UIThemeBlockPuzzle theme = LoadTheme(name, ContentReader());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(theme.name, name);
    std::set<std::string> seen;
    for (const UIThemeTag& entry : theme.UIStyle) {
      EXPECT_TRUE(seen.insert(entry.tagName).second) << "repeated " << entry.tagName;
      EXPECT_TRUE(tags.count(entry.tagName)) << "unknown " << entry.tagName;
    }
    for (std::string_view tag : ThemeTags()) EXPECT_TRUE(theme.Find(tag)) << tag;
    backgrounds[std::string(name)] = theme.Find("bg-main").value_or(Color());
  }
  EXPECT_NE(backgrounds["UI Theme-1"], backgrounds["UI Theme-2"]);
}

}  // namespace
}  // namespace blockpuzzle
