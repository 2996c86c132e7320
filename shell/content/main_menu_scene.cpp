#include <algorithm>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "shell/content/hub_catalog.h"
#include "shell/content/look.h"
#include "shell/content/scenes.h"
#include "shell/hub/main_menu.h"
#include "shell/hub/scene_flow.h"
#include "shell/scene_helpers.h"

namespace shell::content {
namespace {

namespace p = palette;
using engine::GameObject;
using engine::Transform;

constexpr float kListTop = 450;  // the scroll view's top, below the tabs
constexpr float kTileW = 320, kTileH = 410;
constexpr float kTileGapX = 25, kTilePitchY = 450;
constexpr float kListMargin = 30;
constexpr int kColumns = 3;

// Button names have no spaces, so scripts can press them.
std::string ButtonName(const std::string& argument) {
  std::string out = "Entry_";
  for (char c : argument)
    if (c != ' ') out += c;
  return out;
}

void BuildIcon(engine::Scene& scene, Transform* parent, const std::vector<IconPart>& parts,
               Box area, const std::string& key) {
  float s = area.w / 200.f;
  int n = 0;
  for (const IconPart& part : parts) {
    Box b{area.x + part.box.x * s, area.y + part.box.y * s, part.box.w * s, part.box.h * s};
    std::string name = "Icon" + std::to_string(n++);
    if (!part.glyph.empty()) {
      MakeText(scene, parent, name, b, part.glyph, static_cast<int>(b.h * 0.8f), true, part.color);
      continue;
    }
    engine::SpriteRecipe r;
    r.shape = part.shape;
    r.width = std::max(8, static_cast<int>(part.box.w));
    r.height = std::max(8, static_cast<int>(part.box.h));
    r.fill = part.color;
    r.highlight = part.highlight;
    r.corner_radius = part.corner;
    r.sides = part.sides;
    r.inner_ratio = part.inner;
    GameObject& go = MakeImage(scene, parent, name, b, ShapeSprite("icon-" + key + "-" + name, r),
                               engine::Color::White());
    go.GetComponent<engine::Image>()->raycastTarget = false;
    if (part.angle != 0) {
      // Turn about the part's centre.
      engine::RectTransform& rt = *go.rectTransform();
      rt.SetPivot({0.5f, 0.5f});
      rt.SetAnchoredPosition({b.x + b.w / 2, -(b.y + b.h / 2)});
      rt.SetLocalEulerAngles({0, 0, part.angle});
    }
  }
}

struct Tile {
  std::string argument, scene, label;
  bool toy;
  int block;
  std::vector<IconPart> icon;
};

// The entries to offer: the known ones whose scene is built, then any other
// entry scene of the build.
std::vector<Tile> TilesForBuild(engine::Engine& engine) {
  std::vector<Tile> tiles;
  std::set<std::string> known;
  for (const HubEntry& e : HubCatalog()) {
    known.insert(e.scene);
    if (IsEntryInBuild(engine, e.scene))
      tiles.push_back({e.argument, e.scene, e.label, e.toy, e.block, e.icon});
  }
  int last_block = static_cast<int>(HubBlockTops().size()) - 1;
  for (const engine::SceneEntry& s : engine.buildList()) {
    if (known.count(s.name) || !IsEntryInBuild(engine, s.name)) continue;
    const EntryScene* reg = EntryScenes::Find(s.name);
    if (reg && !reg->listed) continue;
    std::string label = reg && !reg->label.empty() ? reg->label : s.name;
    tiles.push_back({s.name, s.name, label, reg && reg->toy, last_block, DefaultIcon(label)});
  }
  return tiles;
}

void BuildTile(engine::Scene& scene, Transform* block, MainMenu& menu, const Tile& tile, int slot) {
  float x = kListMargin + (slot % kColumns) * (kTileW + kTileGapX);
  float y = 20 + (slot / kColumns) * kTilePitchY;
  Box box{x, y, kTileW, kTileH};
  MakeShadow(scene, block, box);
  GameObject& card =
      MakeImage(scene, block, ButtonName(tile.argument), box, RoundedSprite(), p::kPaper);
  auto& button = card.AddComponent<engine::Button>();
  button.SetTargetGraphic(card.GetComponent<engine::Image>());
  Transform* t = &card.transform();
  MakeText(scene, t, "Label", {16, 290, kTileW - 32, 104}, tile.label, 36, true, p::kInk);
  // A soft disc behind the icon, tinted by the icon's main colour.
  engine::Color tint = tile.icon.empty() ? p::kSkyBottom : tile.icon.front().color;
  tint = {0.80f + tint.r * 0.2f, 0.80f + tint.g * 0.2f, 0.80f + tint.b * 0.2f, 1};
  engine::SpriteRecipe disc;
  disc.shape = engine::SpriteRecipe::Shape::Circle;
  disc.width = disc.height = 128;
  GameObject& back =
      MakeImage(scene, t, "IconBack", {35, 25, 250, 250}, ShapeSprite("icon-disc", disc), tint);
  back.GetComponent<engine::Image>()->raycastTarget = false;
  BuildIcon(scene, t, tile.icon, {60, 50, 200, 200}, tile.argument);
  // A small tag telling games from toys.
  GameObject& tag = MakeImage(scene, t, "Tag", {kTileW - 132, 16, 116, 42}, RoundedSprite(),
                              tile.toy ? p::kTeal : p::kOrange);
  tag.GetComponent<engine::Image>()->raycastTarget = false;
  MakeText(scene, &tag.transform(), "TagText", {0, 0, 116, 42}, tile.toy ? "TOY" : "GAME", 28, true,
           p::kPaper);

  engine::Ref<MainMenu> hub(menu);
  const std::string argument = tile.argument;
  if (tile.toy)
    button.onClick.AddPersistentListener(
        [hub, argument] {
          if (hub) hub->BtnGotoSceneToys(argument);
        },
        "MainMenu.BtnGotoSceneToys");
  else
    button.onClick.AddPersistentListener(
        [hub, argument] {
          if (hub) hub->BtnGotoScene(argument);
        },
        "MainMenu.BtnGotoScene");
}

// Binds a hub handler to a button, with the click sound first.
void Bind(engine::Button& button, MainMenu& menu, void (MainMenu::*handler)(), const char* method,
          bool click = true) {
  engine::Ref<MainMenu> hub(menu);
  if (click)
    button.onClick.AddPersistentListener(
        [hub] {
          if (hub) hub->ClickSound();
        },
        "MainMenu.ClickSound");
  button.onClick.AddPersistentListener(
      [hub, handler] {
        if (hub) (hub.get()->*handler)();
      },
      method);
}

GameObject& MakePanel(engine::Scene& scene, Transform* root, const std::string& name) {
  GameObject& panel = scene.CreateUI(name, root);
  panel.rectTransform()->Stretch();
  return panel;
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Current();
  GameObject& canvas = MakeCanvas(scene, "HubCanvas", 0);
  Transform* root = &canvas.transform();
  GameObject& hub_go = scene.Create("MainMenu");
  MainMenu& menu = hub_go.AddComponent<MainMenu>();

  MakeFill(scene, root, "Background", GradientSprite(p::kSkyTop, p::kSkyBottom),
           engine::Color::White());
  // Soft bubbles in the background.
  engine::SpriteRecipe bubble;
  bubble.shape = engine::SpriteRecipe::Shape::Circle;
  bubble.width = bubble.height = 128;
  engine::SpritePtr bubble_sprite = ShapeSprite("hub-bubble", bubble);
  MakeImage(scene, root, "Bubble0", {-120, 120, 420, 420}, bubble_sprite, {1, 1, 1, 0.35f});
  MakeImage(scene, root, "Bubble1", {820, 40, 300, 300}, bubble_sprite, {1, 0.85f, 0.6f, 0.35f});

  // Title bar (the top banner sits above it).
  MakeText(scene, root, "Title", {60, 170, 760, 110}, "Casual Games", 72, true, p::kInk,
           engine::TextAnchor::MiddleLeft);
  engine::Button& options = MakeButton(scene, root, "OptionsButton", {920, 170, 110, 110}, p::kBlue,
                                       "\xE2\x9A\x99", 64, p::kPaper);
  Bind(options, menu, &MainMenu::BtnOptions, "MainMenu.BtnOptions");

  // Tabs.
  engine::SpritePtr selected = RoundedSprite(p::kCoral);
  engine::SpritePtr unselected = RoundedSprite(p::kPaper);
  menu.selectedSprite = selected;
  menu.UnselectSprite = unselected;
  menu.selectedTextColor = p::kPaper;
  menu.unSelectTextColor = p::kInkSoft;
  auto tab = [&](const char* name, const char* label, float x, const char* type, bool on) {
    engine::Button& b = MakeButton(scene, root, name, {x, 310, 465, 116}, engine::Color::White(),
                                   label, 46, on ? p::kPaper : p::kInkSoft);
    b.GetComponent<engine::Image>()->sprite = on ? selected : unselected;
    engine::Ref<MainMenu> hub(menu);
    std::string arg = type;
    b.onClick.AddPersistentListener(
        [hub] {
          if (hub) hub->ClickSound();
        },
        "MainMenu.ClickSound");
    b.onClick.AddPersistentListener(
        [hub, arg] {
          if (hub) hub->Selection(arg);
        },
        "MainMenu.Selection");
    return &b;
  };
  menu.GameBtn = tab("GameBtn", "Games", 50, "Games", true);
  menu.ToysBtn = tab("ToysBtn", "Toys", 565, "Toys", false);

  // The scrolled list.
  GameObject& view = scene.CreateUI("ScrollView", root);
  view.rectTransform()->Stretch(0, 0, 0, kListTop);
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
  float collapsed = 0;
  for (size_t i = 0; i < tops.size(); ++i) {
    placed[i] = tops[i] - collapsed;
    if (per_block[i] == 0 && i + 1 < tops.size()) collapsed += tops[i + 1] - tops[i];
  }
  for (size_t i = 0; i < tops.size(); ++i) menu.rowPositions[tops[i]] = placed[i];
  int last_rows = (per_block.back() + kColumns - 1) / kColumns;
  float height = placed.back() + std::max(1, last_rows) * kTilePitchY + 40;

  GameObject& content = scene.CreateUI("ButtonContainer", &view.transform());
  engine::RectTransform& crt = *content.rectTransform();
  crt.SetAnchors({0, 1}, {1, 1});
  crt.SetPivot({0.5f, 1});
  crt.SetSizeDelta({0, height});
  crt.SetAnchoredPosition({0, 0});
  scroll.SetContent(&crt);
  menu.ButtonContainer = &crt;

  std::vector<Transform*> blocks;
  for (size_t i = 0; i < tops.size(); ++i) {
    GameObject& block =
        scene.CreateUI("Row" + std::to_string(static_cast<int>(tops[i])), &content.transform());
    Place(block, {0, placed[i], 1080, kTilePitchY * 6});
    blocks.push_back(&block.transform());
  }
  std::vector<int> used(tops.size(), 0);
  for (const Tile& t : tiles) BuildTile(scene, blocks[t.block], menu, t, used[t.block]++);
  if (tiles.empty())
    MakeText(scene, &content.transform(), "Empty", {90, 420, 900, 200},
             "New games and toys are on their way!", 44, true, p::kInkSoft);

  // The scroll bar on the right edge; the tabs move it.
  GameObject& bar = MakeImage(scene, &view.transform(), "Scrollbar", {1056, 20, 16, 1400},
                              RoundedSprite(), {0.6f, 0.7f, 0.85f, 0.35f});
  bar.rectTransform()->SetAnchors({0, 0}, {0, 1});
  bar.rectTransform()->SetSizeDelta({16, -40});
  bar.rectTransform()->SetAnchoredPosition({1056, -20});
  auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
  scrollbar.direction = engine::SliderDirection::BottomToTop;
  GameObject& area = scene.CreateUI("SlidingArea", &bar.transform());
  area.rectTransform()->Stretch();
  GameObject& handle = scene.CreateUI("Handle", &area.transform());
  handle.rectTransform()->Stretch();
  auto& handle_image = handle.AddComponent<engine::Image>();
  handle_image.sprite = RoundedSprite();
  handle_image.type = engine::ImageType::Sliced;
  handle_image.color = p::kBlue;
  scrollbar.SetTargetGraphic(&handle_image);
  scrollbar.SetHandleRect(handle.rectTransform());
  scroll.SetVerticalScrollbar(&scrollbar);
  scrollbar.SetValueWithoutNotify(1);
  menu._scrollbar = &scrollbar;

  // Tutorial hand over the first tile.
  GameObject& hand = scene.CreateUI("Hand", root);
  Place(hand, {230, kListTop + 240, 150, 190});
  {
    Transform* h = &hand.transform();
    engine::SpriteRecipe finger;
    finger.shape = engine::SpriteRecipe::Shape::Capsule;
    finger.width = 40;
    finger.height = 110;
    finger.fill = {1.0f, 0.85f, 0.72f, 1};
    finger.outline = {0.55f, 0.38f, 0.28f, 1};
    finger.outline_width = 4;
    engine::SpriteRecipe palm = finger;
    palm.shape = engine::SpriteRecipe::Shape::RoundedRect;
    palm.width = 110;
    palm.height = 110;
    palm.corner_radius = 40;
    MakeImage(scene, h, "Finger", {20, 0, 40, 110}, ShapeSprite("hand-finger", finger),
              engine::Color::White());
    MakeImage(scene, h, "Palm", {10, 70, 110, 110}, ShapeSprite("hand-palm", palm),
              engine::Color::White());
    for (auto* img : hand.GetComponentsInChildren<engine::Image>(true)) img->raycastTarget = false;
  }
  hand.SetActive(false);
  menu.Hand = &hand;

  // Options panel.
  GameObject& options_panel = MakePanel(scene, root, "OptionsPanel");
  {
    GameObject& card = MakeModal(scene, options_panel, 820, 900, "Options");
    Transform* c = &card.transform();
    engine::Button& rate =
        MakeButton(scene, c, "RateButton", {110, 190, 600, 130}, p::kSun, "Rate us", 46, p::kInk);
    Bind(rate, menu, &MainMenu::ShowRateUsPanel, "MainMenu.ShowRateUsPanel");
    engine::Button& more = MakeButton(scene, c, "MoreGamesButton", {110, 360, 600, 130}, p::kTeal,
                                      "More games", 46, p::kPaper);
    Bind(more, menu, &MainMenu::CustomLink, "MainMenu.CustomLink");
    engine::Button& quit =
        MakeButton(scene, c, "QuitButton", {110, 530, 600, 130}, p::kCoral, "Quit", 46, p::kPaper);
    Bind(quit, menu, &MainMenu::QuitOptions, "MainMenu.QuitOptions");
    engine::Button& back = MakeButton(scene, c, "OptionsBackButton", {110, 720, 600, 120}, p::kNavy,
                                      "Back", 44, p::kPaper);
    Bind(back, menu, &MainMenu::BtnOptionsBack, "MainMenu.BtnOptionsBack");
  }
  options_panel.SetActive(false);
  menu.OptionsPanel = &options_panel;

  // Quit panel.
  GameObject& quit_panel = MakePanel(scene, root, "QuitPanel");
  {
    GameObject& card = MakeModal(scene, quit_panel, 820, 640, "Leaving already?");
    Transform* c = &card.transform();
    MakeText(scene, c, "Message", {60, 140, 700, 120}, "Do you really want to quit?", 40, false,
             p::kInkSoft);
    engine::Button& yes = MakeButton(scene, c, "QuitYesButton", {70, 300, 320, 130}, p::kCoral,
                                     "Quit", 46, p::kPaper);
    Bind(yes, menu, &MainMenu::QuitGame, "MainMenu.QuitGame");
    engine::Button& stay = MakeButton(scene, c, "QuitStayButton", {430, 300, 320, 130}, p::kGreen,
                                      "Play on", 46, p::kPaper);
    Bind(stay, menu, &MainMenu::QuitOptionsBack, "MainMenu.QuitOptionsBack");
    engine::Button& cross = MakeButton(scene, c, "QuitBackButton", {700, 20, 100, 100}, p::kGrey,
                                       "\xE2\x9C\x95", 52, p::kPaper);
    Bind(cross, menu, &MainMenu::QuitOptionsBack, "MainMenu.QuitOptionsBack");
  }
  quit_panel.SetActive(false);
  menu.QuitPanel = &quit_panel;

  // Rate panel.
  GameObject& rate_panel = MakePanel(scene, root, "RateUsPanel");
  {
    GameObject& card = MakeModal(scene, rate_panel, 820, 700, "Enjoying the games?");
    Transform* c = &card.transform();
    engine::SpriteRecipe star;
    star.shape = engine::SpriteRecipe::Shape::Star;
    star.width = star.height = 96;
    star.sides = 5;
    star.inner_ratio = 0.45f;
    star.fill = p::kSun;
    engine::SpritePtr star_sprite = ShapeSprite("rate-star", star);
    for (int i = 0; i < 5; ++i)
      MakeImage(scene, c, "Star" + std::to_string(i), {95.f + i * 130, 160, 110, 110}, star_sprite,
                engine::Color::White());
    engine::Button& rate =
        MakeButton(scene, c, "RateUsButton", {110, 330, 600, 130}, p::kSun, "Rate us", 46, p::kInk);
    Bind(rate, menu, &MainMenu::RateUs, "MainMenu.RateUs");
    engine::Button& no = MakeButton(scene, c, "NoThanksButton", {110, 500, 600, 120}, p::kGrey,
                                    "No thanks", 44, p::kPaper);
    Bind(no, menu, &MainMenu::NoThanks, "MainMenu.NoThanks");
  }
  rate_panel.SetActive(false);
  menu.RateUsPanel = &rate_panel;

  // Loading panel.
  GameObject& loading = MakePanel(scene, root, "LoadingPanel");
  {
    GameObject& card = MakeModal(scene, loading, 640, 420, "Loading...");
    Transform* c = &card.transform();
    engine::SpriteRecipe ring;
    ring.shape = engine::SpriteRecipe::Shape::Ring;
    ring.width = ring.height = 128;
    ring.inner_ratio = 0.7f;
    ring.fill = {0.85f, 0.89f, 0.95f, 1};
    MakeImage(scene, c, "Ring", {250, 170, 140, 140}, ShapeSprite("loading-ring", ring),
              engine::Color::White());
    GameObject& spinner = scene.CreateUI("Spinner", c);
    Place(spinner, {250, 170, 140, 140});
    spinner.rectTransform()->SetPivot({0.5f, 0.5f});
    spinner.rectTransform()->SetAnchoredPosition({320, -240});
    spinner.AddComponent<MyRotator>().Speed = -240;
    engine::SpriteRecipe dot;
    dot.shape = engine::SpriteRecipe::Shape::Circle;
    dot.width = dot.height = 64;
    dot.fill = p::kCoral;
    dot.highlight = true;
    MakeImage(scene, &spinner.transform(), "Dot", {50, -10, 40, 40},
              ShapeSprite("loading-dot", dot), engine::Color::White());
  }
  loading.SetActive(false);
  menu.LoadingPanel = &loading;

  // Click sounds.
  GameObject& audio = scene.Create("AudioSourceUi");
  auto& source = audio.AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  menu.AudioSourceUi = &source;
  menu.AudioClipsUi = {engine::AudioClips::Get("click"), engine::AudioClips::Get("tap")};
}

}  // namespace shell::content
