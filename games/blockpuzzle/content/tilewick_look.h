#pragma once
// The block puzzle's interface pieces, built with the kit (engine/ui/build.h):
// rects placed by their centre in the parent (y up), images and texts that
// follow the UI theme, labels that follow the language, the game's buttons
// and its windows with their open and close animations.
#include <string>

#include "engine/ui/build.h"

namespace blockpuzzle::content {

// Board and shape sizes, in canvas units.
inline constexpr int kRows = 8, kColumns = 8;
inline constexpr int kCell = 110, kGap = 6;
inline constexpr float kPitch = kCell + kGap;

inline constexpr const char* kCrossGlyph = "\xE2\x9C\x95";  // U+2715
inline constexpr const char* kGearGlyph = "\xE2\x9A\x99";   // U+2699

// A rect centred at `pos` in its parent.
engine::GameObject& Rect(engine::Scene& s, engine::Transform* parent, std::string name,
                         engine::Vector2 pos, engine::Vector2 size);
// An image whose colour, with a `theme_tag`, follows the UI theme.
engine::Image& AddImage(engine::GameObject& go, engine::SpritePtr sprite,
                        engine::Color color = engine::Color::White(),
                        const char* theme_tag = nullptr);
// A centred text: its words come from the string table under `tag` (when
// given), its colour from the theme under `theme_tag` (when given).
engine::Text& AddText(engine::GameObject& go, const char* tag, int size, bool bold = false,
                      const char* theme_tag = "text-body");
engine::Text& Label(engine::Scene& s, engine::Transform* parent, std::string name, const char* tag,
                    engine::Vector2 pos, engine::Vector2 size, int font, bool bold = false,
                    const char* theme_tag = "text-body");
// A button of the theme's `colour_tag`: round when square, with a label from
// the string table under `label_tag` (none: no label).
engine::Button& MakeButton(engine::Scene& s, engine::Transform* parent, std::string name,
                           engine::Vector2 pos, engine::Vector2 size, const char* label_tag,
                           const char* colour_tag = "button-primary");
// A picture drawn with a glyph of the interface font (a cross, a gear), in the
// button text colour; it takes no touches.
engine::Text& Glyph(engine::Scene& s, engine::Transform* parent, const char* glyph,
                    engine::Vector2 size, int font);
// A window's close button: a red circle with a cross.
engine::Button& MakeCloseButton(engine::Scene& s, engine::Transform* panel, std::string name,
                                engine::Vector2 pos);

// A window: a dark backdrop and a panel, opened and closed with the pop-up
// animation; hidden until the game opens it.
struct Window {
  engine::GameObject* root;
  engine::Transform* panel;
};
Window MakeWindow(engine::Scene& s, engine::Transform* parent, std::string name,
                  engine::Vector2 panel_size, const char* title_tag);

}  // namespace blockpuzzle::content
