#pragma once
// The block puzzle's two colour themes. A theme file is XML of our own:
//   <UITheme name="UI Theme-1">
//     <UIThemeTag tagName="bg-main" UIColor="#F4EFE6"/>      (#RRGGBB or #RRGGBBAA)
//   </UITheme>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "games/blockpuzzle/data/text_reader.h"

namespace blockpuzzle {

inline constexpr std::string_view kThemeOne = "UI Theme-1";  // light; stored 0 or absent
inline constexpr std::string_view kThemeTwo = "UI Theme-2";  // dark; stored 1
inline constexpr size_t kMaxThemeBytes = size_t{64} << 10;

// Every colour tag the block puzzle's controls use; both shipped themes define each.
std::span<const std::string_view> ThemeTags();

struct UIThemeTag {
  std::string tagName;
  engine::Color UIColor;
};

struct UIThemeBlockPuzzle {
  std::string name;  // "UI Theme-1" or "UI Theme-2"; empty for an empty theme
  std::vector<UIThemeTag> UIStyle;
  // The colour of the first entry named `tag`, or none (the control keeps its colour).
  std::optional<engine::Color> Find(std::string_view tag) const;
};

// The theme that goes with the stored "isDarkThemeEnabled" value: "UI Theme-2" when it is
// not 0, else "UI Theme-1".
constexpr std::string_view ThemeForStoredValue(int stored) {
  return stored != 0 ? kThemeTwo : kThemeOne;
}
// "themes/ui-theme-1.xml" or "themes/ui-theme-2.xml" for the two theme names; none otherwise.
std::optional<std::string> ThemeContentPath(std::string_view theme_name);

// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); none for anything else.
std::optional<engine::Color> ParseHexColor(std::string_view text);

// Reads a theme. Too large, malformed, with a document type declaration, a top element other
// than "UITheme", an element other than "UIThemeTag" below it, or an entry with a missing tag
// name or a bad colour: none, with an error logged naming `source` and the reason.
std::optional<UIThemeBlockPuzzle> ParseTheme(std::string_view xml, std::string_view source);

// The theme named `theme_name`; a theme that is missing or bad falls back to "UI Theme-1" with
// a logged error, and when that fails too the result is an empty theme (logged as well).
UIThemeBlockPuzzle LoadTheme(std::string_view theme_name, const TextReader& read);

}  // namespace blockpuzzle
