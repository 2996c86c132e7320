// "_MainMenu": the hub. One recipe per part of the screen: the backdrop and
// title bar, the tabs, the scrolled list of entry tiles with its scroll bar,
// the tutorial hand, and the options, quit, rate and loading panels.
#include <algorithm>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/scroll_rect.h"
#include "shell/content/hub_catalog.h"
#include "shell/content/scenes.h"
#include "shell/hub/main_menu.h"
#include "shell/hub/scene_flow.h"
#include "shell/room/look.h"
#include "shell/scene_helpers.h"

namespace shell::content {
namespace {

namespace p = room::palette;
namespace ui = engine::ui;
using engine::GameObject;
using engine::Transform;
using ui::At;

// The tabs start at 310 and are 116 high, so they end at 426 and leave 24 free above the list.
constexpr float kListTop = 450;  // the scroll view's top, below the tabs
constexpr float kTileW = 320, kTileH = 410;
constexpr float kTileGapX = 25, kTilePitchY = 450;
constexpr float kListMargin = 30;
// Three columns end at 30 + 3 x 320 + 2 x 25 = 1040, which leaves 16 before the scroll bar at
// 1056. A much wider tile, gap or margin would run under the bar.
constexpr int kColumns = 3;

// Button names have no spaces, so scripts can press them.
std::string ButtonName(const std::string& argument) {
  // "Popit Food" becomes Entry_PopitFood. Two arguments that differ only in spaces would get the
  // same name.
  std::string out = "Entry_";
  for (char c : argument)
    if (c != ' ') out += c;
  return out;
}

// The hub's handlers play the click sound first.
void BindWithClick(engine::Button& button, MainMenu& menu, void (MainMenu::*handler)(),
                   const char* method) {
  button.onClick.Bind(menu, &MainMenu::ClickSound, "MainMenu.ClickSound");
  button.onClick.Bind(menu, handler, method);
}

// ---- the backdrop and the title bar -------------------------------------------

void BuildBackdrop(engine::Scene& scene, Transform* root) {
  ui::MakeImage(scene, root, "Background", At::Fill(),
                {.sprite = room::GradientSprite(p::kSkyTop, p::kSkyBottom)});
  // Soft bubbles in the background.
  engine::SpritePtr bubble = room::ShapeSprite(
      "hub-bubble", ui::Recipe(engine::SpriteRecipe::Shape::Circle, 128, 128, p::kPaper));
  ui::MakeImage(scene, root, "Bubble0", At::TopLeft({-120, -120}, {420, 420}),
                {.sprite = bubble, .color = {1, 1, 1, 0.35f}});
  ui::MakeImage(scene, root, "Bubble1", At::TopLeft({820, -40}, {300, 300}),
                {.sprite = bubble, .color = {1, 0.85f, 0.6f, 0.35f}});
}

// The title and the options button (the top banner sits above them).
void BuildTitleBar(engine::Scene& scene, Transform* root, MainMenu& menu) {
  ui::MakeText(scene, root, "Title", At::TopLeft({60, -170}, {760, 110}),
               {.text = "Casual Games",
                .size = 72,
                .bold = true,
                .color = p::kInk,
                .alignment = engine::TextAnchor::MiddleLeft});
  engine::Button& options =
      ui::MakeButton(scene, root, "OptionsButton", At::TopLeft({920, -170}, {110, 110}),
                     room::ButtonLook(p::kBlue, "\xE2\x9A\x99", 64));
  BindWithClick(options, menu, &MainMenu::BtnOptions, "MainMenu.BtnOptions");
}

void BuildTabs(engine::Scene& scene, Transform* root, MainMenu& menu) {
  engine::SpritePtr selected = room::RoundedSprite(p::kCoral);
  engine::SpritePtr unselected = room::RoundedSprite(p::kPaper);
  // The menu gets the same sprites and text colours that the tabs are built with, so the looks it
  // holds and the ones drawn first cannot drift apart.
  menu.selectedSprite = selected;
  menu.UnselectSprite = unselected;
  menu.selectedTextColor = p::kPaper;
  menu.unSelectTextColor = p::kInkSoft;
  auto tab = [&](const char* name, const char* label, float x, const char* type, bool on) {
    // The face is tinted white so that the sprite's own colour, coral or paper, shows unchanged.
    // With x at 50 and 565 and a width of 465, the outer margins and the gap between the tabs are
    // all 50.
    engine::Button& b = ui::MakeButton(
        scene, root, name, At::TopLeft({x, -310}, {465, 116}),
        room::ButtonLook(engine::Color::White(), label, 46, on ? p::kPaper : p::kInkSoft));
    b.GetComponent<engine::Image>()->sprite = on ? selected : unselected;
    std::string arg = type;
    b.onClick.Bind(menu, &MainMenu::ClickSound, "MainMenu.ClickSound");
    b.onClick.Bind(
        menu, [arg](MainMenu& m) { m.Selection(arg); }, "MainMenu.Selection");
    return &b;
  };
  menu.GameBtn = tab("GameBtn", "Games", 50, "Games", true);
  menu.ToysBtn = tab("ToysBtn", "Toys", 565, "Toys", false);
}

// ---- the list of entries --------------------------------------------------------

void BuildIcon(engine::Scene& scene, Transform* parent, const Icon& parts, Box area,
               const std::string& key) {
  // Parts are laid out on a 200-unit square, and the width alone sets the scale, so area should be
  // square. BuildTile passes {60, 50, 200, 200}, which gives s = 1: a ball at (30, 50) lands at
  // (90, 100) in the tile, and TopLeft gets (90, -100) because its y points up.
  float s = area.w / 200.f;
  int n = 0;
  for (const IconPart& part : parts) {
    Box b{area.x + part.box.x * s, area.y + part.box.y * s, part.box.w * s, part.box.h * s};
    const At at = At::TopLeft({b.x, -b.y}, {b.w, b.h});
    std::string name = "Icon" + std::to_string(n++);
    // Text size is 0.8 of the box height, so a box 70 high gives 56. The continue also skips the
    // turning step below, so an angle on a glyph part has no effect.
    if (!part.glyph.empty()) {
      ui::MakeText(scene, parent, name, at,
                   room::LabelLook(part.glyph, static_cast<int>(b.h * 0.8f), part.color));
      continue;
    }
    // The sprite is made at the part's unscaled size, but at least 8 pixels each way, so a rod 6
    // wide gets a sprite 8 across; the size drawn is still that of b.
    engine::SpriteRecipe r = ui::Recipe(part.shape, std::max(8, static_cast<int>(part.box.w)),
                                        std::max(8, static_cast<int>(part.box.h)), part.color);
    r.highlight = part.highlight;
    r.corner_radius = part.corner;
    r.sides = part.sides;
    r.inner_ratio = part.inner;
    engine::Image& image = ui::MakeImage(
        scene, parent, name, at,
        {.sprite = room::ShapeSprite("icon-" + key + "-" + name, r), .raycast = false});
    // Moving the pivot from the corner to the centre would shift the rect, so the position moves
    // by half the size as well. A 30 x 70 part at (145, -50) goes to (160, -85): it covers the
    // same area as before and then turns in place.
    if (part.angle != 0) {
      // Turn about the part's centre.
      ui::Place(image.gameObject(), at.WithPivot({0.5f, 0.5f}).Moved({b.w / 2, -b.h / 2}))
          .SetLocalEulerAngles({0, 0, part.angle});
    }
  }
}

// One button to be built, with everything resolved: label already has its fallback applied, and
// block is used unchecked as an index into HubBlockTops().
struct Tile {
  std::string argument, scene, label;
  bool toy;
  int block;
  Icon icon;
};

// The entries to offer: the known ones whose scene is built, in the hub's
// order, then any other entry scene of the build (each of its buttons).
std::vector<Tile> TilesForBuild(engine::Engine& engine) {
  std::vector<Tile> tiles;
  std::set<std::string> known;
  for (const HubEntry& e : HubCatalog()) {
    // Recorded before the build check, so the second pass skips every catalog scene, built or not,
    // and a scene with several entries is not added again.
    known.insert(e.scene);
    if (!IsEntryInBuild(engine, e.scene)) continue;
    const EntryScene* reg = EntryScenes::Find(e.scene);
    // A mismatch is only reported. The catalog's flag still decides the tile's tag and handler.
    if (reg && (reg->tab == Tab::Toys) != e.toy)
      engine::Log::Warningf("Hub: '", e.scene, "' is registered under the ",
                            reg->tab == Tab::Toys ? "Toys" : "Games",
                            " tab; the hub lists it under ", e.toy ? "Toys" : "Games");
    std::string label = reg ? reg->LabelFor(e.argument) : std::string();
    tiles.push_back(
        {e.argument, e.scene, label.empty() ? e.argument : label, e.toy, e.block, e.icon});
  }
  int last_block = static_cast<int>(HubBlockTops().size()) - 1;
  for (const engine::SceneEntry& s : engine.buildList()) {
    if (known.count(s.name) || !IsEntryInBuild(engine, s.name)) continue;
    const EntryScene* reg = EntryScenes::Find(s.name);
    // The listed flag is read only in this second pass: it can hide an extra scene, but a catalog
    // entry is offered whatever the flag says.
    if (reg && !reg->listed) continue;
    std::vector<EntryButton> buttons;
    if (reg) buttons = reg->buttons;
    // A scene with no buttons of its own gets one, with the scene name as the argument. Without a
    // registration it counts as a game, shows the scene name as its label and gets the default
    // icon.
    if (buttons.empty()) buttons.push_back({s.name, reg ? reg->label : std::string()});
    for (const EntryButton& b : buttons) {
      std::string label = b.label.empty() ? b.argument : b.label;
      Icon icon = reg && !reg->icon.empty() ? reg->icon : DefaultIcon(label);
      tiles.push_back(
          {b.argument, s.name, label, reg && reg->tab == Tab::Toys, last_block, std::move(icon)});
    }
  }
  return tiles;
}

void BuildTile(engine::Scene& scene, Transform* block, MainMenu& menu, const Tile& tile, int slot) {
  // slot counts from 0 within the block. Slot 4 is column 1, row 1: x = 30 + 345 = 375 and y = 20
  // + 450 = 470, measured from the block's own top-left corner.
  float x = kListMargin + (slot % kColumns) * (kTileW + kTileGapX);
  float y = 20 + (slot / kColumns) * kTilePitchY;
  engine::Button& button = ui::MakeButton(
      scene, block, ButtonName(tile.argument), At::TopLeft({x, -y}, {kTileW, kTileH}),
      {.face = {.sprite = room::RoundedSprite(), .color = p::kPaper},
       .shadow = room::ShadowLook()});
  Transform* t = &button.transform();
  ui::MakeText(scene, t, "Label", At::TopLeft({16, -290}, {kTileW - 32, 104}),
               room::LabelLook(tile.label, 36, p::kInk));
  // A soft disc behind the icon, tinted by the icon's main colour.
  engine::Color tint = tile.icon.empty() ? p::kSkyBottom : tile.icon.front().color;
  // Adds a fifth of the colour to a base of 0.80, so channels from 0 to 1 land between 0.8 and 1
  // and the disc stays pale: 0.5 becomes 0.9.
  tint = {0.80f + tint.r * 0.2f, 0.80f + tint.g * 0.2f, 0.80f + tint.b * 0.2f, 1};
  ui::MakeImage(
      scene, t, "IconBack", At::TopLeft({35, -25}, {250, 250}),
      {.sprite = room::ShapeSprite(
           "icon-disc", ui::Recipe(engine::SpriteRecipe::Shape::Circle, 128, 128, p::kPaper)),
       .color = tint,
       .raycast = false});
  // Disc and icon share the centre (160, 150): 35 + 125 and 25 + 125 for the disc, 60 + 100 and 50
  // + 100 for the icon. The disc has to be made first to lie behind.
  BuildIcon(scene, t, tile.icon, {60, 50, 200, 200}, tile.argument);
  // A small tag telling games from toys.
  engine::Image& tag = ui::MakeImage(scene, t, "Tag", At::TopLeft({kTileW - 132, -16}, {116, 42}),
                                     {.sprite = room::RoundedSprite(),
                                      .color = tile.toy ? p::kTeal : p::kOrange,
                                      .raycast = false});
  ui::MakeText(scene, &tag.transform(), "TagText", At::TopLeft({0, 0}, {116, 42}),
               room::LabelLook(tile.toy ? "TOY" : "GAME", 28));

  // The listener outlives tile, which belongs to a vector local to BuildEntryList, so the lambda
  // captures a copy of the string and not a reference.
  const std::string argument = tile.argument;
  if (tile.toy)
    button.onClick.Bind(
        menu, [argument](MainMenu& m) { m.BtnGotoSceneToys(argument); },
        "MainMenu.BtnGotoSceneToys");
  else
    button.onClick.Bind(
        menu, [argument](MainMenu& m) { m.BtnGotoScene(argument); }, "MainMenu.BtnGotoScene");
}

// The scrolled list: a row block per scroll anchor, each entry's tile in the
// block of its anchor.
engine::ScrollRect& BuildEntryList(engine::Scene& scene, Transform* root, MainMenu& menu) {
  engine::Engine& engine = engine::Engine::Current();
  GameObject& view = ui::MakeRect(scene, root, "ScrollView", At::Fill(0, 0, 0, kListTop));
  view.AddComponent<engine::InvisibleGraphic>();
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  scroll.movementType = engine::ScrollRect::MovementType::Clamped;

  std::vector<Tile> tiles = TilesForBuild(engine);
  const std::vector<float>& tops = HubBlockTops();
  std::vector<int> per_block(tops.size(), 0);
  for (const Tile& t : tiles) per_block[t.block]++;
  // A row block with no entry in the build takes no room: the blocks after it
  // move up, so the hub never opens on empty space. With every entry built,
  // each block sits at its anchor.
  std::vector<float> placed(tops.size(), 0);
  // The room given up by empty blocks so far. If only block 1 is empty, it adds 2852 - 1353 =
  // 1499, so block 2 moves up to 1353 and block 3 from 4334 to 2835. The last block adds nothing,
  // as no block follows it; the bound check also keeps tops[i + 1] in range.
  float collapsed = 0;
  for (size_t i = 0; i < tops.size(); ++i) {
    placed[i] = tops[i] - collapsed;
    if (per_block[i] == 0 && i + 1 < tops.size()) collapsed += tops[i + 1] - tops[i];
  }
  // Maps each fixed anchor to where its block really is, so code that knows only the anchors can
  // still find a block that moved.
  for (size_t i = 0; i < tops.size(); ++i) menu.rowPositions[tops[i]] = placed[i];
  // Rounds up to whole rows: 9 tiles give 3 and 10 give 4. The height below counts at least one
  // row even when the block is empty. With the whole catalog built and nothing extra, it is 6134 +
  // 3 x 450 + 40 = 7524.
  int last_rows = (per_block.back() + kColumns - 1) / kColumns;
  float height = placed.back() + std::max(1, last_rows) * kTilePitchY + 40;

  GameObject& content = scene.CreateUI("ButtonContainer", &view.transform());
  engine::RectTransform& crt = *content.rectTransform();
  // Hangs from the view's top edge at full width, so position 0 shows the start of the list and
  // the height reaches downwards.
  crt.SetAnchors({0, 1}, {1, 1});
  crt.SetPivot({0.5f, 1});
  crt.SetSizeDelta({0, height});
  crt.SetAnchoredPosition({0, 0});
  scroll.SetContent(&crt);
  menu.ButtonContainer = &crt;

  std::vector<Transform*> blocks;
  for (size_t i = 0; i < tops.size(); ++i) {
    GameObject& block =
        ui::MakeRect(scene, &content.transform(), "Row" + std::to_string(static_cast<int>(tops[i])),
                     At::TopLeft({0, -placed[i]}, {1080, kTilePitchY * 6}));
    blocks.push_back(&block.transform());
  }
  // The next free slot of each block; tiles take them in the order TilesForBuild returned.
  std::vector<int> used(tops.size(), 0);
  for (const Tile& t : tiles) BuildTile(scene, blocks[t.block], menu, t, used[t.block]++);
  if (tiles.empty())
    ui::MakeText(scene, &content.transform(), "Empty", At::TopLeft({90, -420}, {900, 200}),
                 room::LabelLook("New games and toys are on their way!", 44, p::kInkSoft));
  return scroll;
}

// The scroll bar on the list's right edge; the tabs move it.
void BuildScrollbar(engine::Scene& scene, engine::ScrollRect& scroll, MainMenu& menu) {
  engine::Image& bar =
      ui::MakeImage(scene, &scroll.transform(), "Scrollbar", At::TopLeft({1056, -20}, {16, 1400}),
                    {.sprite = room::RoundedSprite(), .color = {0.6f, 0.7f, 0.85f, 0.35f}});
  // Anchors the bar to both the top and the bottom of the view, so its height follows the view:
  // -40 with the top at -20 leaves 20 free at each end, and the 1400 above no longer counts. The
  // bar's parent is the view, not the content, so it stays put while the list scrolls.
  engine::RectTransform& rt = *bar.gameObject().rectTransform();
  rt.SetAnchors({0, 0}, {0, 1});
  rt.SetSizeDelta({16, -40});
  rt.SetAnchoredPosition({1056, -20});
  auto& scrollbar = bar.gameObject().AddComponent<engine::Scrollbar>();
  scrollbar.direction = engine::SliderDirection::BottomToTop;
  GameObject& area = ui::MakePanel(scene, &bar.transform(), "SlidingArea");
  engine::Image& handle = ui::MakeImage(
      scene, &area.transform(), "Handle", At::Fill(),
      {.sprite = room::RoundedSprite(), .color = p::kBlue, .type = engine::ImageType::Sliced});
  scrollbar.SetTargetGraphic(&handle);
  scrollbar.SetHandleRect(handle.gameObject().rectTransform());
  scroll.SetVerticalScrollbar(&scrollbar);
  // With BottomToTop, the value 1 is the top of the list. Setting it without notifying avoids a
  // callback during the build.
  scrollbar.SetValueWithoutNotify(1);
  menu._scrollbar = &scrollbar;
}

// ---- the tutorial hand over the first tile ---------------------------------------

void BuildHand(engine::Scene& scene, Transform* root, MainMenu& menu) {
  // The hand is a child of the root, so it does not scroll with the list. Its corner is at (230,
  // 690), inside the first tile, which covers x 30 to 350 and y 470 to 880 while the list is at
  // its top.
  GameObject& hand =
      ui::MakeRect(scene, root, "Hand", At::TopLeft({230, -(kListTop + 240)}, {150, 190}));
  Transform* h = &hand.transform();
  engine::SpriteRecipe finger =
      ui::Recipe(engine::SpriteRecipe::Shape::Capsule, 40, 110, {1.0f, 0.85f, 0.72f, 1});
  finger.outline = {0.55f, 0.38f, 0.28f, 1};
  finger.outline_width = 4;
  // Copied after the outline is set, so the palm keeps the finger's fill and outline and changes
  // only its shape, size and corners.
  engine::SpriteRecipe palm = finger;
  palm.shape = engine::SpriteRecipe::Shape::RoundedRect;
  palm.width = 110;
  palm.height = 110;
  palm.corner_radius = 40;
  ui::MakeImage(scene, h, "Finger", At::TopLeft({20, 0}, {40, 110}),
                {.sprite = room::ShapeSprite("hand-finger", finger), .raycast = false});
  ui::MakeImage(scene, h, "Palm", At::TopLeft({10, -70}, {110, 110}),
                {.sprite = room::ShapeSprite("hand-palm", palm), .raycast = false});
  hand.SetActive(false);
  menu.Hand = &hand;
}

// ---- panels ------------------------------------------------------------------------

// A hub panel: a window over the whole screen, hidden until its button opens it.
ui::Modal HubPanel(engine::Scene& scene, Transform* root, const std::string& name,
                   engine::Vector2 size, const std::string& title) {
  GameObject& panel = ui::MakePanel(scene, root, name);
  return ui::MakeModal(scene, panel, room::ModalLook(size, title));
}

// A panel's buttons, each bound to its hub handler (with the click first).
struct PanelButton {
  const char* name;
  At at;
  engine::Color fill;
  const char* label;
  int size;
  engine::Color text;
  void (MainMenu::*handler)();
  const char* method;
};

void MakePanelButtons(engine::Scene& scene, const ui::Modal& m, MainMenu& menu,
                      std::initializer_list<PanelButton> buttons) {
  for (const PanelButton& b : buttons)
    BindWithClick(ui::MakeButton(scene, m.content(), b.name, b.at,
                                 room::ButtonLook(b.fill, b.label, b.size, b.text)),
                  menu, b.handler, b.method);
}

void BuildOptionsPanel(engine::Scene& scene, Transform* root, MainMenu& menu) {
  ui::Modal m = HubPanel(scene, root, "OptionsPanel", {820, 900}, "Options");
  MakePanelButtons(scene, m, menu,
                   {{"RateButton", At::TopLeft({110, -190}, {600, 130}), p::kSun, "Rate us", 46,
                     p::kInk, &MainMenu::ShowRateUsPanel, "MainMenu.ShowRateUsPanel"},
                    {"MoreGamesButton", At::TopLeft({110, -360}, {600, 130}), p::kTeal,
                     "More games", 46, p::kPaper, &MainMenu::CustomLink, "MainMenu.CustomLink"},
                    {"QuitButton", At::TopLeft({110, -530}, {600, 130}), p::kCoral, "Quit", 46,
                     p::kPaper, &MainMenu::QuitOptions, "MainMenu.QuitOptions"},
                    {"OptionsBackButton", At::TopLeft({110, -720}, {600, 120}), p::kNavy, "Back",
                     44, p::kPaper, &MainMenu::BtnOptionsBack, "MainMenu.BtnOptionsBack"}});
  // Hidden only once its contents are built; the menu keeps the pointer to reach it later. The
  // other panels follow the same order.
  m.panel->SetActive(false);
  menu.OptionsPanel = m.panel;
}

void BuildQuitPanel(engine::Scene& scene, Transform* root, MainMenu& menu) {
  ui::Modal m = HubPanel(scene, root, "QuitPanel", {820, 640}, "Leaving already?");
  ui::MakeText(scene, m.content(), "Message", At::TopLeft({60, -140}, {700, 120}),
               {.text = "Do you really want to quit?", .size = 40, .color = p::kInkSoft});
  MakePanelButtons(
      scene, m, menu,
      {{"QuitYesButton", At::TopLeft({70, -300}, {320, 130}), p::kCoral, "Quit", 46, p::kPaper,
        &MainMenu::QuitGame, "MainMenu.QuitGame"},
       {"QuitStayButton", At::TopLeft({430, -300}, {320, 130}), p::kGreen, "Play on", 46, p::kPaper,
        &MainMenu::QuitOptionsBack, "MainMenu.QuitOptionsBack"},
       {"QuitBackButton", At::TopLeft({700, -20}, {100, 100}), p::kGrey, "\xE2\x9C\x95", 52,
        p::kPaper, &MainMenu::QuitOptionsBack, "MainMenu.QuitOptionsBack"}});
  m.panel->SetActive(false);
  menu.QuitPanel = m.panel;
}

void BuildRatePanel(engine::Scene& scene, Transform* root, MainMenu& menu) {
  ui::Modal m = HubPanel(scene, root, "RateUsPanel", {820, 700}, "Enjoying the games?");
  engine::SpriteRecipe star = ui::Recipe(engine::SpriteRecipe::Shape::Star, 96, 96, p::kSun);
  star.sides = 5;
  star.inner_ratio = 0.45f;
  engine::SpritePtr star_sprite = room::ShapeSprite("rate-star", star);
  // Five stars of 110 at steps of 130 span 95 to 725, which leaves 95 on both sides of the 820
  // wide card. They are plain images with no handler bound.
  for (int i = 0; i < 5; ++i)
    ui::MakeImage(scene, m.content(), "Star" + std::to_string(i),
                  At::TopLeft({95.f + i * 130, -160}, {110, 110}), {.sprite = star_sprite});
  MakePanelButtons(scene, m, menu,
                   {{"RateUsButton", At::TopLeft({110, -330}, {600, 130}), p::kSun, "Rate us", 46,
                     p::kInk, &MainMenu::RateUs, "MainMenu.RateUs"},
                    {"NoThanksButton", At::TopLeft({110, -500}, {600, 120}), p::kGrey, "No thanks",
                     44, p::kPaper, &MainMenu::NoThanks, "MainMenu.NoThanks"}});
  m.panel->SetActive(false);
  menu.RateUsPanel = m.panel;
}

// The loading card shown while an entry opens: a ring with a turning dot.
void BuildLoadingPanel(engine::Scene& scene, Transform* root, MainMenu& menu) {
  ui::Modal m = HubPanel(scene, root, "LoadingPanel", {640, 420}, "Loading...");
  engine::SpriteRecipe ring =
      ui::Recipe(engine::SpriteRecipe::Shape::Ring, 128, 128, {0.85f, 0.89f, 0.95f, 1});
  ring.inner_ratio = 0.7f;
  ui::MakeImage(scene, m.content(), "Ring", At::TopLeft({250, -170}, {140, 140}),
                {.sprite = room::ShapeSprite("loading-ring", ring)});
  // The centre pivot makes (320, -240) the middle of the spinner, the same point as the ring's
  // centre: 250 + 70 across and 170 + 70 down. If the two differed, the dot would circle off the
  // ring.
  GameObject& spinner = ui::MakeRect(scene, m.content(), "Spinner",
                                     At::TopLeft({320, -240}, {140, 140}).WithPivot({0.5f, 0.5f}));
  spinner.AddComponent<MyRotator>().Speed = -240;
  engine::SpriteRecipe dot = ui::Recipe(engine::SpriteRecipe::Shape::Circle, 64, 64, p::kCoral);
  dot.highlight = true;
  ui::MakeImage(scene, &spinner.transform(), "Dot", At::TopLeft({50, 10}, {40, 40}),
                {.sprite = room::ShapeSprite("loading-dot", dot)});
  m.panel->SetActive(false);
  menu.LoadingPanel = m.panel;
}

void BuildClickSounds(engine::Scene& scene, MainMenu& menu) {
  GameObject& audio = scene.Create("AudioSourceUi");
  auto& source = audio.AddComponent<engine::AudioSource>();
  // Keeps the source silent when the scene opens.
  source.SetPlayOnAwake(false);
  menu.AudioSourceUi = &source;
  menu.AudioClipsUi = {engine::AudioClips::Get("click"), engine::AudioClips::Get("tap")};
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  GameObject& canvas = ui::MakeCanvas(scene, "HubCanvas", 0);
  Transform* root = &canvas.transform();
  // Made before the parts, because each builder after the backdrop's fills in fields of the menu
  // or binds its handlers.
  MainMenu& menu = scene.Create("MainMenu").AddComponent<MainMenu>();
  // Parts are created back to front: the backdrop first, and the panels after the list so that
  // they cover it. BuildScrollbar also needs the ScrollRect that BuildEntryList returns.
  BuildBackdrop(scene, root);
  BuildTitleBar(scene, root, menu);
  BuildTabs(scene, root, menu);
  engine::ScrollRect& list = BuildEntryList(scene, root, menu);
  BuildScrollbar(scene, list, menu);
  BuildHand(scene, root, menu);
  BuildOptionsPanel(scene, root, menu);
  BuildQuitPanel(scene, root, menu);
  BuildRatePanel(scene, root, menu);
  BuildLoadingPanel(scene, root, menu);
  BuildClickSounds(scene, menu);
}

}  // namespace shell::content
