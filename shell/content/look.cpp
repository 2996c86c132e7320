/*
 * Makes the shell's sprites and the UI objects that show them. Callers give a Box in pixels with y
 * down; Place turns it into engine coordinates, and the image, text, shadow and button builders go
 * through it. The larger builders are composed of the smaller ones and create siblings back to
 * front, a shadow before the face or card it belongs to. The rounded sprites are cached here by
 * colour, behind a lock.
 */
#include "shell/content/look.h"

#include <map>
#include <mutex>

#include "engine/ui/canvas.h"

namespace shell::content {

using engine::SpriteRecipe;

namespace {

std::mutex& SpriteMutex() {
  static std::mutex m;
  return m;
}

// The 44 pixel border is wider than the corner radius of 40, so the whole curve stays in the
// unscaled corners and only the middle 128 - 88 = 40 pixels stretch.
engine::SpritePtr MakeRounded(const std::string& name, engine::Color fill) {
  SpriteRecipe r;
  r.shape = SpriteRecipe::Shape::RoundedRect;
  r.width = 128;
  r.height = 128;
  r.corner_radius = 40;
  r.fill = fill;
  auto sprite = engine::Sprite::Make(name, r);
  sprite->SetBorder({44, 44, 44, 44});
  return sprite;
}

// Three decimals decide which colours count as the same: 0.7801 and 0.7802 both give 0.780 and so
// share a cached sprite.
std::string ColorKey(engine::Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

engine::SpritePtr RoundedSprite() { return RoundedSprite(palette::kPaper); }

engine::SpritePtr RoundedSprite(engine::Color fill) {
  static std::map<std::string, engine::SpritePtr> cache;
  std::lock_guard lock(SpriteMutex());
  std::string key = ColorKey(fill);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The lock is taken before the lookup, so two threads cannot both make the same sprite. The
  // right side is evaluated first, so a throw in MakeRounded leaves no null entry in the cache.
  return cache[key] = MakeRounded("rounded-" + key, fill);
}

engine::SpritePtr GradientSprite(engine::Color top, engine::Color bottom) {
  SpriteRecipe r;
  r.shape = SpriteRecipe::Shape::Rect;
  r.width = 8;
  r.height = 256;
  r.gradient = SpriteRecipe::Gradient::Vertical;
  r.fill = top;
  r.fill2 = bottom;
  return engine::Sprite::Make("gradient-" + ColorKey(top) + "-" + ColorKey(bottom), r);
}

engine::SpritePtr ShapeSprite(const std::string& name, SpriteRecipe recipe) {
  return engine::Sprite::Make(name, std::move(recipe));
}

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sorting_order) {
  engine::GameObject& go = scene.CreateUI(name);
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sorting_order;
  return go;
}

// Anchors and pivot are all the top-left corner, so the anchored position is that corner and the
// size delta is the real size. Engine y points up, hence the sign: a box at y 40 goes to -40. The
// object must have a RectTransform.
engine::RectTransform& Place(engine::GameObject& go, Box box) {
  engine::RectTransform& rt = *go.rectTransform();
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetAnchoredPosition({box.x, -box.y});
  rt.SetSizeDelta({box.w, box.h});
  return rt;
}

engine::GameObject& MakeImage(engine::Scene& scene, engine::Transform* parent,
                              const std::string& name, Box box, engine::SpritePtr sprite,
                              engine::Color color) {
  engine::GameObject& go = scene.CreateUI(name, parent);
  Place(go, box);
  auto& image = go.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Sprites with a border, such as the rounded ones, are sliced to keep their corners; a null
  // sprite is allowed and skips the test.
  if (image.sprite && image.sprite->border().x > 0) image.type = engine::ImageType::Sliced;
  return go;
}

engine::GameObject& MakeFill(engine::Scene& scene, engine::Transform* parent,
                             const std::string& name, engine::SpritePtr sprite,
                             engine::Color color) {
  engine::GameObject& go = scene.CreateUI(name, parent);
  go.rectTransform()->Stretch();
  auto& image = go.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  return go;
}

engine::Text& MakeText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                       Box box, const std::string& text, int size, bool bold, engine::Color color,
                       engine::TextAnchor alignment) {
  engine::GameObject& go = scene.CreateUI(name, parent);
  Place(go, box);
  auto& t = go.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t.color = color;
  t.alignment = alignment;
  // Lets a press on a label reach the button underneath.
  t.raycastTarget = false;
  return t;
}

engine::GameObject& MakeShadow(engine::Scene& scene, engine::Transform* parent, Box box) {
  engine::GameObject& shadow =
      MakeImage(scene, parent, "Shadow", {box.x + 4, box.y + 10, box.w, box.h}, RoundedSprite(),
                palette::kShadow);
  shadow.GetComponent<engine::Image>()->raycastTarget = false;
  return shadow;
}

engine::Button& MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           Box box, engine::Color fill, const std::string& label, int text_size,
                           engine::Color text_color) {
  // The shadow is a sibling of the button, not a child, so hiding or moving the button later
  // leaves the shadow as it is.
  MakeShadow(scene, parent, box);
  engine::GameObject& go = MakeImage(scene, parent, name, box, RoundedSprite(), fill);
  auto& button = go.AddComponent<engine::Button>();
  button.SetTargetGraphic(go.GetComponent<engine::Image>());
  MakeText(scene, &go.transform(), "Label", {0, 0, box.w, box.h}, label, text_size, true,
           text_color);
  return button;
}

engine::GameObject& MakeModal(engine::Scene& scene, engine::GameObject& panel, float card_w,
                              float card_h, const std::string& title) {
  panel.rectTransform()->Stretch();
  MakeFill(scene, &panel.transform(), "Dim", nullptr, palette::kDim);
  // Replaces the top-left placement made by MakeShadow and MakeImage but keeps the size they set.
  // It also drops the shadow's own shift, so the call below passes it again as {4, -10}, here with
  // y up.
  auto centre = [](engine::GameObject& go, engine::Vector2 offset) {
    engine::RectTransform& rt = *go.rectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(offset);
  };
  Box card{0, 0, card_w, card_h};
  centre(MakeShadow(scene, &panel.transform(), card), {4, -10});
  engine::GameObject& go =
      MakeImage(scene, &panel.transform(), "Card", card, RoundedSprite(), palette::kPaper);
  centre(go, {0, 0});
  MakeText(scene, &go.transform(), "Title", {40, 40, card_w - 80, 90}, title, 56, true,
           palette::kInk);
  return go;
}

}  // namespace shell::content
