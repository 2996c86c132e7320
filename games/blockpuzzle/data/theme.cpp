#include "games/blockpuzzle/data/theme.h"

#include <array>

#include "engine/assets/xml_untrusted.h"
#include "engine/log/log.h"

namespace blockpuzzle {
namespace {

constexpr std::array<std::string_view, 18> kThemeTags = {
    "bg-main",         // screen background
    "bg-panel",        // windows and panels
    "bg-board",        // the board behind the cells
    "cell-empty",      // an empty cell
    "overlay",         // the dark backdrop behind a window
    "text-title",      // window titles
    "text-body",       // running text
    "text-score",      // score and best score
    "text-button",     // labels on buttons
    "button-primary",  // play, replay, watch video
    "button-secondary",
    "button-danger",  // quit, no thanks
    "icon",           // icons on panels
    "timer-fill",     // the clock's filled bar
    "timer-back",     // the clock's empty bar
    "bomb-counter",   // the counter on a bomb cell
    "alert-bg",       // the out-of-moves alert
    "coin-text",      // the coin balance
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<UIThemeBlockPuzzle> ReadTheme(std::string_view name, const TextReader& read,
                                            std::string* reason) {
  std::optional<std::string> path = ThemeContentPath(name);
  std::optional<std::string> text;
  if (path && read) text = read(*path);
  if (!text) {
    *reason = "the theme is missing";
    return std::nullopt;
  }
  std::optional<UIThemeBlockPuzzle> theme = ParseTheme(*text, name);
  if (!theme) *reason = "the theme does not read";
  return theme;
}

}  // namespace

std::span<const std::string_view> ThemeTags() { return kThemeTags; }

std::optional<engine::Color> UIThemeBlockPuzzle::Find(std::string_view tag) const {
  for (const UIThemeTag& entry : UIStyle) {
    if (entry.tagName == tag) return entry.UIColor;
  }
  return std::nullopt;
}

std::optional<std::string> ThemeContentPath(std::string_view theme_name) {
  if (theme_name == kThemeOne) return "themes/ui-theme-1.xml";
  if (theme_name == kThemeTwo) return "themes/ui-theme-2.xml";
  return std::nullopt;
}

std::optional<engine::Color> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = HexDigit(text[1 + i * 2]);
    int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<UIThemeBlockPuzzle> ParseTheme(std::string_view xml, std::string_view source) {
  pugi::xml_document doc;
  std::string reason;
  if (!engine::ParseUntrustedXml(doc, xml, kMaxThemeBytes, &reason)) {
    engine::Log::Errorf(source, ": ", reason);
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "UITheme") {
    engine::Log::Errorf(source, ": the top element is ", engine::Log::Quote(root.name()),
                        ", not \"UITheme\"");
    return std::nullopt;
  }
  UIThemeBlockPuzzle theme;
  theme.name = root.attribute("name").value();
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (std::string_view(n.name()) != "UIThemeTag") {
      engine::Log::Errorf(source, ": unexpected element ", engine::Log::Quote(n.name()),
                          " at offset ", n.offset_debug());
      return std::nullopt;
    }
    std::string_view tag = n.attribute("tagName").value();
    if (tag.empty()) {
      engine::Log::Errorf(source, ": an entry at offset ", n.offset_debug(), " has no tagName");
      return std::nullopt;
    }
    std::optional<engine::Color> color = ParseHexColor(n.attribute("UIColor").value());
    if (!color) {
      engine::Log::Errorf(source, ": the colour of ", engine::Log::Quote(tag),
                          " is not #RRGGBB or #RRGGBBAA");
      return std::nullopt;
    }
    theme.UIStyle.push_back({std::string(tag), *color});
  }
  return theme;
}

UIThemeBlockPuzzle LoadTheme(std::string_view theme_name, const TextReader& read) {
  std::string reason;
  if (theme_name != kThemeOne) {
    if (std::optional<UIThemeBlockPuzzle> theme = ReadTheme(theme_name, read, &reason)) {
      return *theme;
    }
    engine::Log::Errorf(theme_name, ": ", reason, "; using ", kThemeOne);
  }
  if (std::optional<UIThemeBlockPuzzle> theme = ReadTheme(kThemeOne, read, &reason)) {
    return *theme;
  }
  engine::Log::Errorf(kThemeOne, ": ", reason, "; colours stay as authored");
  return UIThemeBlockPuzzle();
}

}  // namespace blockpuzzle
